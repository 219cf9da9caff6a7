#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "shell/ShellTestSupport.h"
#include "shell/StartupScripts.h"
#include "support/SharedState.h"

namespace mosaic {
namespace startup_script_lookup_test {

// Which files a game folder and an engine folder hold, and what the lookup
// must make of them: true, or the one line it logs.
struct LookupCase {
    const char* name;
    std::vector<const char*> game;    // under the game's folder
    std::vector<const char*> engine;  // under the engine's folder
    std::vector<const char*> program;  // the copies the program carries
    bool found;
    const char* logged;  // a part of the log, with ENGINE and GAME for the folders
};

class StartupScriptLookupTest : public ::testing::Test {
protected:
    // Gives back the search paths and writable path the case sets.
    ::mosaic::testing::SharedStateReset sharedStateReset;
    void SetUp() override {
        base = shellTestScratchDir("lookup");
        shellTestEmptyDir(base);
        game = base + "game/";
        engine = base + "engine/";
        shellTestMkdirs(game);
        shellTestMkdirs(engine);
        FileUtils* files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(game);
        files->setSearchPaths({game});
        files->purgeCachedEntries();
        StartupScripts::setEngineFolder(engine);
        StartupScripts::setBuiltIn({});
    }
    void TearDown() override {
        StartupScripts::setEngineFolder(shellTestStartupDir());
        StartupScripts::setBuiltIn({}, true);
        ScriptingCore::getInstance()->setBuiltInScripts({});
    }

    void put(const std::string& folder, const char* name) {
        const std::string path = folder + name;
        shellTestMkdirs(path.substr(0, path.rfind('/')));
        std::ofstream(path) << "// " << name << "\n";
    }

    std::string expand(std::string text) {
        for (const auto& [word, folder] : {std::pair<std::string, std::string>{"ENGINE", engine}, {"GAME", game}}) {
            for (size_t at; (at = text.find(word)) != std::string::npos;) text.replace(at, word.size(), folder);
        }
        return text;
    }

    std::string base, game, engine;
};

class StartupScriptLookupTableTest : public StartupScriptLookupTest,
                                    public ::testing::WithParamInterface<LookupCase> {};

TEST_P(StartupScriptLookupTableTest, FindsEveryScriptOrNamesTheMissingOne) {
    const LookupCase& c = GetParam();
    for (const char* f : c.game) put(game, f);
    for (const char* f : c.engine) put(engine, f);
    static const unsigned char kText[] = "// a copy the program carries\n";
    std::vector<StartupScriptBuiltIn> copies;
    for (const char* f : c.program) copies.push_back({f, kText, sizeof(kText) - 1});
    StartupScripts::setBuiltIn(copies);
    ::testing::internal::CaptureStdout();
    const bool found = StartupScripts::locate();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(found, c.found) << out;
    EXPECT_NE(out.find(expand(c.logged)), std::string::npos) << out;
    if (!c.found) {
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line: " << out;
    }
}

#define MOSAIC_BOTH "script/jsb_prepare.js", "script/jsb_boot.js"
const LookupCase kLookupCases[] = {
    {"main_js_alone", {"main.js"}, {MOSAIC_BOTH}, {}, true,
     "the engine's start-up scripts run (script/jsb_prepare.js, script/jsb_boot.js, from ENGINE)\n"},
    {"own_boot_wins", {"main.js", "script/jsb_boot.js"}, {MOSAIC_BOTH}, {}, true,
     "start-up scripts run (script/jsb_prepare.js, from ENGINE)\n"},
    // Bytecode stands for its source.
    {"own_boot_as_bytecode", {"main.js", "script/jsb_boot.jsc"}, {MOSAIC_BOTH}, {}, true,
     "start-up scripts run (script/jsb_prepare.js, from ENGINE)\n"},
    {"no_main_js", {}, {MOSAIC_BOTH}, {}, false,
     "tessaro: main.js is missing: it is in none of the folders searched (GAME, ENGINE)\n"},
    {"engine_without_prepare", {"main.js"}, {"script/jsb_boot.js"}, {}, false,
     "tessaro: script/jsb_prepare.js is missing: it is in none of the folders searched (GAME, ENGINE)\n"},
    // Without the boot script the folder is not the engine's: only the game's is searched.
    {"no_engine_scripts", {"main.js", "script/jsb_prepare.js"}, {}, {}, false,
     "tessaro: script/jsb_boot.js is missing: it is in none of the folders searched (GAME)\n"},
    // The program's own copies stand in only where no folder has the script.
    {"program_copies_alone", {"main.js"}, {}, {MOSAIC_BOTH}, true,
     "the engine's start-up scripts run (script/jsb_prepare.js, script/jsb_boot.js, built into the program)\n"},
    {"engine_folder_before_program", {"main.js"}, {MOSAIC_BOTH}, {MOSAIC_BOTH}, true,
     "the engine's start-up scripts run (script/jsb_prepare.js, script/jsb_boot.js, from ENGINE)\n"},
    {"own_boot_before_program", {"main.js", "script/jsb_boot.js"}, {}, {MOSAIC_BOTH}, true,
     "the engine's start-up scripts run (script/jsb_prepare.js, built into the program)\n"},
    {"engine_folder_and_program", {"main.js"}, {"script/jsb_boot.js"}, {MOSAIC_BOTH}, true,
     "the engine's start-up scripts run (script/jsb_boot.js, from ENGINE; script/jsb_prepare.js, built into the "
     "program)\n"},
    // main.js is the game's: no copy stands in for it.
    {"no_main_js_with_program_copies", {}, {}, {MOSAIC_BOTH}, false,
     "tessaro: main.js is missing: it is in none of the folders searched (GAME)\n"},
};
#undef MOSAIC_BOTH

INSTANTIATE_TEST_SUITE_P(Cases, StartupScriptLookupTableTest, mosaic_params::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// Each launch (a restart runs the lookup again) leaves the engine's folder
// once, last, even after the game set its own search paths; the same set
// of engine scripts is logged once in a run.
TEST_F(StartupScriptLookupTest, RelaunchKeepsTheEngineFolderLastAndLogsOnce) {
    put(game, "main.js");
    put(engine, "script/jsb_prepare.js");
    put(engine, "script/jsb_boot.js");
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(StartupScripts::locate());
    FileUtils::getInstance()->setSearchPaths({base + "extra/", game});
    ASSERT_TRUE(StartupScripts::locate());
    ASSERT_TRUE(StartupScripts::locate());
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::vector<std::string> paths = FileUtils::getInstance()->getSearchPaths();
    EXPECT_EQ(paths, (std::vector<std::string>{base + "extra/", game, engine}));
    size_t lines = 0;
    for (size_t at = 0; (at = out.find("start-up scripts run", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1u) << out;
}

}  // namespace startup_script_lookup_test
}  // namespace mosaic
