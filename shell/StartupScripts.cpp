/*
 * Makes sure the start-up scripts can be found before a launch, and says where they come from.
 * locate() puts the engine's script folder last in the search paths, hands the built-in copies to
 * ScriptingCore, then looks up each name: a file on the search paths wins, and a built-in copy
 * counts only when there is none. The chosen engine folder and the list of built-in copies are
 * state shared by the whole program, so setEngineFolder and setBuiltIn take effect at the next
 * locate(). A script found nowhere is logged and makes locate() return false.
 */
#include "shell/StartupScripts.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>

#include "engine/foundation/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/linux/ProgramFolder.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

// Where `make install` puts the scripts: relative to the installed program
// (a prefix moved as a whole) and as configured.
#ifndef MOSAIC_STARTUP_SCRIPTS_FROM_BINDIR
#define MOSAIC_STARTUP_SCRIPTS_FROM_BINDIR "../share/mosaic/startup-scripts"
#endif
#ifndef MOSAIC_STARTUP_SCRIPTS_INSTALLED
#define MOSAIC_STARTUP_SCRIPTS_INSTALLED ""
#endif

namespace mosaic {

namespace {

std::string& startupScriptsChosenFolder() {
    static std::string folder;
    return folder;
}

std::vector<StartupScriptBuiltIn>& startupScriptsBuiltIn() {
    // Starts as a copy of the table compiled into the program, so setBuiltIn can replace the list
    // and later restore it from that table.
    static std::vector<StartupScriptBuiltIn> copies(kStartupScriptsBuiltIn,
                                                    kStartupScriptsBuiltIn + kStartupScriptsBuiltInCount);
    return copies;
}

std::string startupScriptsWithSlash(std::string path) {
    // An empty path stays empty; adding the slash would turn it into the file-system root.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The folder as an absolute path ending in "/" when it holds the boot
// script, else empty.
std::string startupScriptsUsable(const std::string& folder) {
    if (folder.empty()) return "";
    char resolved[PATH_MAX];
    // Fails for a folder that does not exist. The absolute result with its final slash is also
    // what locate() needs to compare path prefixes.
    if (!realpath(folder.c_str(), resolved)) return "";
    const std::string out = startupScriptsWithSlash(resolved);
    struct stat st;
    // A directory of that name does not count, only a regular file or a link to one.
    return stat((out + "script/jsb_boot.js").c_str(), &st) == 0 && S_ISREG(st.st_mode) ? out : "";
}

// Where a script is found first down the search paths (its bytecode or
// its source), or empty.
std::string startupScriptsFind(FileUtils* files, const std::string& name) {
    const std::vector<FileUtils::FoundFile> found =
        files->fullPathsForFilenames({ScriptingCore::bytecodePathFor(name), name});
    return found.empty() ? "" : found.front().fullPath;
}

}  // namespace

const std::vector<std::string>& StartupScripts::names() {
    // locate() checks the names in this order, so the first one missing is the one logged.
    static const std::vector<std::string> list = {"script/jsb_prepare.js", "script/jsb_boot.js", "main.js"};
    return list;
}

void StartupScripts::setEngineFolder(const std::string& folder) { startupScriptsChosenFolder() = folder; }

std::string StartupScripts::engineFolder() {
    // A folder set by hand is the only one considered: when it lacks the boot script the result is
    // empty, and the usual places are not tried.
    if (!startupScriptsChosenFolder().empty()) return startupScriptsUsable(startupScriptsChosenFolder());
    const std::string program = runningProgramFolder();
    std::vector<std::string> candidates;
    // Candidates go from nearest to farthest: beside the program, relative to the program, then
    // the configured install path. The first that holds the boot script wins.
    if (!program.empty()) {
        candidates.push_back(program + "startup-scripts");
        candidates.push_back(program + MOSAIC_STARTUP_SCRIPTS_FROM_BINDIR);
    }
    candidates.push_back(MOSAIC_STARTUP_SCRIPTS_INSTALLED);
    for (const std::string& candidate : candidates) {
        const std::string usable = startupScriptsUsable(candidate);
        if (!usable.empty()) return usable;
    }
    return "";
}

const std::vector<StartupScriptBuiltIn>& StartupScripts::builtIn() { return startupScriptsBuiltIn(); }

void StartupScripts::setBuiltIn(std::vector<StartupScriptBuiltIn> copies, bool useProgramCopies) {
    // The flag matters only for an empty list: with true the program's own copies come back, with
    // false there are none at all.
    if (useProgramCopies && copies.empty())
        copies.assign(kStartupScriptsBuiltIn, kStartupScriptsBuiltIn + kStartupScriptsBuiltInCount);
    startupScriptsBuiltIn() = std::move(copies);
}

bool StartupScripts::locate() {
    FileUtils* files = FileUtils::getInstance();
    const std::string engine = engineFolder();
    // Last, whatever the game did to the search paths since the last launch.
    // (Setting the paths adds the resource root when they lack it, so the
    // engine's folder is added after.)
    std::vector<std::string> paths = files->getSearchPaths();
    // Taking the folder out first and adding it again below moves it to the end on a repeated
    // launch, without listing it twice. Files in the game's folders are then found before the
    // engine's.
    paths.erase(std::remove(paths.begin(), paths.end(), engine), paths.end());
    files->setSearchPaths(paths);
    if (!engine.empty()) files->addSearchPath(engine);
    // Lookups remembered from the previous search paths could name files that the new order would
    // not pick.
    files->purgeCachedEntries();
    std::unordered_map<std::string, ScriptingCore::BuiltInScript> copies;
    // When two copies share a name, the later one in the list is kept.
    for (const StartupScriptBuiltIn& copy : builtIn())
        copies[copy.name] = {reinterpret_cast<const char*>(copy.bytes), copy.size};
    ScriptingCore* core = ScriptingCore::getInstance();
    // Has to come before the loop, which asks the core whether it holds a copy of a script.
    core->setBuiltInScripts(copies);

    std::string fromEngine, fromProgram;
    for (const std::string& name : names()) {
        const std::string found = startupScriptsFind(files, name);
        if (found.empty() && core->hasBuiltInScript(name)) {
            fromProgram += (fromProgram.empty() ? "" : ", ") + name;
            continue;
        }
        if (found.empty()) {
            std::string searched;
            for (const std::string& path : files->getSearchPaths()) searched += (searched.empty() ? "" : ", ") + path;
            log("tessaro: %s is missing: it is in none of the folders searched (%s)", name.c_str(), searched.c_str());
            return false;
        }
        // The final slash in engine makes this a whole-folder match: "/opt/a/" does not match
        // "/opt/ab/main.js". A script found elsewhere, such as in the game's own folder, goes into
        // neither list and is not reported.
        if (!engine.empty() && found.compare(0, engine.size(), engine) == 0)
            fromEngine += (fromEngine.empty() ? "" : ", ") + name;
    }
    // Kept between calls so that relaunching with the same sources does not log the same line
    // again. A launch that uses no engine or built-in script stores an empty report, so the next
    // one that does is logged.
    static std::string lastReported;
    std::string report = fromEngine.empty() ? "" : fromEngine + ", from " + engine;
    if (!fromProgram.empty()) report += (report.empty() ? "" : "; ") + fromProgram + ", built into the program";
    if (!report.empty() && report != lastReported) log("tessaro: the engine's start-up scripts run (%s)", report.c_str());
    lastReported = report;
    return true;
}

}  // namespace mosaic
