// Writes the script reference (docs/script-api.md) from the live script
// host: the shell's registration functions in their order, the engine's
// start-up scripts, then reference.js, which walks every namespace and asks
// the binding toolkit for each bound function's argument counts.
//
//   mosaic_script_reference --out FILE     write the reference
//   mosaic_script_reference --check FILE   exit 1 when FILE is not what a
//                                          fresh generation writes
//
// The start-up scripts and reference.js are read from the source tree
// (compiled-in paths), so a generation reflects the tree it was built from.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "shell/AppDelegate.h"

namespace mosaic {
namespace {

std::string referenceText;
bool referenceWritten = false;

// __referenceCounts(fn): the argument counts the toolkit accepts for a
// function it bound, as an array, or null for any other function.
bool referenceCounts(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    uint32_t bits = 0;
    if (!args.get(0).isObject() || !jsb_binding_accepted_counts(&args[0].toObject(), &bits)) {
        args.rval().setNull();
        return true;
    }
    JS::RootedValueVector counts(cx);
    for (unsigned n = 0; n < 32; ++n)
        if (bits & (uint32_t(1) << n))
            if (!counts.append(JS::Int32Value(int32_t(n)))) return false;
    JSObject* array = JS::NewArrayObject(cx, counts);
    if (!array) return false;
    args.rval().setObject(*array);
    return true;
}

// __referenceWrite(text): the finished reference.
bool referenceWrite(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.get(0).isString()) {
        JS_ReportErrorASCII(cx, "__referenceWrite needs the reference text");
        return false;
    }
    JS::RootedString text(cx, args[0].toString());
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, text);
    if (!chars) return false;
    referenceText = chars.get();
    referenceWritten = true;
    args.rval().setUndefined();
    return true;
}

void referenceRegister(JSContext* cx, JS::HandleObject global) {
    JS_DefineFunction(cx, global, "__referenceCounts", referenceCounts, 1, 0);
    JS_DefineFunction(cx, global, "__referenceWrite", referenceWrite, 1, 0);
}

std::string referenceWithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool referenceGenerate(std::string* error) {
    char scratch[] = "/tmp/mosaic-script-reference-XXXXXX";
    if (!mkdtemp(scratch)) {
        *error = "cannot make a scratch folder";
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(referenceWithSlash(MOSAIC_REFERENCE_TOOL_DIR));
    files->setSearchPaths({referenceWithSlash(MOSAIC_REFERENCE_TOOL_DIR),
                           referenceWithSlash(MOSAIC_STARTUP_SCRIPTS_DIR)});
    files->setWritablePath(referenceWithSlash(scratch));

    ScriptingCore* core = ScriptingCore::getInstance();
    ScriptEngineManager::getInstance()->setScriptEngine(core);
    for (const AppDelegate::Registration& r : AppDelegate::registrationOrder())
        core->addRegisterCallback(r.fn);
    core->addRegisterCallback(referenceRegister);
    core->start();
    bool ok = core->isRunning() && core->runScript("script/jsb_boot.js") &&
              core->runScript("reference.js");
    if (!ok) *error = "the script host failed: " + core->getLastError();
    if (ok && !referenceWritten) {
        *error = "reference.js wrote nothing";
        ok = false;
    }
    core->cleanup();
    const std::string removeScratch = std::string("rm -rf '") + scratch + "'";
    if (std::system(removeScratch.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", scratch);
    return ok;
}

int referenceRun(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "--out") != 0 && std::strcmp(argv[1], "--check") != 0)) {
        std::fprintf(stderr, "usage: mosaic_script_reference --out FILE | --check FILE\n");
        return 2;
    }
    const bool check = std::strcmp(argv[1], "--check") == 0;
    const std::string path = argv[2];
    std::string error;
    if (!referenceGenerate(&error)) {
        std::fprintf(stderr, "mosaic_script_reference: %s\n", error.c_str());
        return 1;
    }
    if (!check) {
        std::ofstream out(path, std::ios::binary);
        out << referenceText;
        if (!out) {
            std::fprintf(stderr, "mosaic_script_reference: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream committed;
    committed << in.rdbuf();
    if (committed.str() == referenceText) return 0;
    // The first line that differs, so the failure says what changed.
    std::istringstream a(committed.str()), b(referenceText);
    std::string la, lb;
    int line = 0;
    while (true) {
        ++line;
        const bool ga = bool(std::getline(a, la)), gb = bool(std::getline(b, lb));
        if (!ga && !gb) break;
        if (!ga || !gb || la != lb) {
            std::fprintf(stderr,
                         "%s is out of date at line %d:\n  committed: %s\n  generated: %s\n"
                         "Regenerate it with: cmake --build build --target script_reference\n",
                         path.c_str(), line, ga ? la.c_str() : "(end of file)",
                         gb ? lb.c_str() : "(end of file)");
            break;
        }
    }
    return 1;
}

}  // namespace
}  // namespace mosaic

int main(int argc, char** argv) { return mosaic::referenceRun(argc, argv); }
