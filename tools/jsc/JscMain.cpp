// The script precompiler: writes ".jsc" files (SpiderMonkey stencils in the
// engine's checked container) that the script host runs in place of their
// ".js" sources.
//
//   mosaic_jsc [--root DIR] script.js [more.js ...]
//
// Each script is looked up like the host looks it up (relative to the
// resource root) and its ".jsc" is written beside it. Exit status 1 when any
// script fails to compile, 2 on a bad command line.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

int main(int argc, char** argv) {
    std::string root;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--root") && i + 1 < argc) {
            root = argv[++i];
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "mosaic_jsc: unknown option %s\n", argv[i]);
            return 2;
        } else {
            scripts.push_back(argv[i]);
        }
    }
    if (scripts.empty()) {
        std::fprintf(stderr, "usage: mosaic_jsc [--root DIR] script.js [more.js ...]\n");
        return 2;
    }

    mosaic::FileUtils* files = mosaic::FileUtils::getInstance();
    if (!root.empty()) {
        if (root.back() != '/') root += '/';
        files->setDefaultResourceRootPath(root);
        files->setSearchPaths({root});
    }

    mosaic::ScriptingCore* core = mosaic::ScriptingCore::getInstance();
    core->start();
    if (!core->isRunning()) {
        std::fprintf(stderr, "mosaic_jsc: the script host did not start\n");
        return 1;
    }
    int status = 0;
    for (const std::string& script : scripts) {
        const std::string full = files->fullPathForFilename(script);
        if (full.empty() || !files->isFileExist(full)) {
            std::fprintf(stderr, "mosaic_jsc: %s: no such script\n", script.c_str());
            status = 1;
            continue;
        }
        const std::string output = mosaic::ScriptingCore::bytecodePathFor(full);
        core->clearLastError();
        if (!core->precompileScript(script, output)) {
            std::fprintf(stderr, "mosaic_jsc: %s: %s\n", script.c_str(),
                         core->getLastError().empty() ? "does not compile"
                                                      : core->getLastError().c_str());
            status = 1;
            continue;
        }
        std::printf("%s -> %s\n", script.c_str(), output.c_str());
    }
    core->cleanup();
    return status;
}
