#pragma once

#include <string>
#include <vector>

#include "shell/StartupScriptsBuiltIn.h"

namespace mosaic {

// The scripts a launch runs, and where they come from. A game's folder
// needs only main.js: the engine ships its own "script/jsb_prepare.js" and
// "script/jsb_boot.js" in a folder that is searched after the game's, so a
// game that brings its own copies runs those. The program carries copies of
// them too, used only when no folder has them (a tessaro copied alone).
class StartupScripts {
public:
    // In the order they run ("script/jsb_prepare.js" is run by the script
    // host as it starts).
    static const std::vector<std::string>& names();

    // The engine's folder of start-up scripts, ending in "/": the one set
    // with setEngineFolder, else "startup-scripts/" beside the program (a
    // build tree), else the installed data folder. Empty when none holds
    // them.
    static std::string engineFolder();
    // A program that is not beside the engine's scripts (a test binary)
    // names their folder; an empty path goes back to the search above.
    static void setEngineFolder(const std::string& folder);

    // The copies the program carries: by default those made from the
    // engine's folder when it was built. A test names others (or none); an
    // empty list with useProgramCopies true goes back to the program's own.
    static const std::vector<StartupScriptBuiltIn>& builtIn();
    static void setBuiltIn(std::vector<StartupScriptBuiltIn> copies, bool useProgramCopies = false);

    // Puts the engine's folder last in the search paths, hands the script
    // host the program's copies, and checks that every start-up script is
    // found (as source or bytecode in a folder, else as the program's copy).
    // A missing one gets one line naming it and every folder searched, and
    // false. When some of them are the engine's, the log says which and
    // from where, once for each different set in a run.
    static bool locate();
};

}  // namespace mosaic
