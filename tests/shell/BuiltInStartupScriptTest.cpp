/*
 * Checks the scripts that the program carries as text inside itself, both how the host runs them
 * and whether they match the source folder. The fixture hands the host a small set of named texts
 * and keeps their storage alive, then the tests run them by name, with and without a file of the
 * same name on disk. The last test needs no host: it compares the real carried copies with the
 * engine's folder in both directions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "shell/ShellTestSupport.h"
#include "shell/StartupScripts.h"

namespace mosaic {
namespace built_in_startup_script_test {

// Scripts the host compiles from text the program carries.
class BuiltInStartupScriptTest : public ShellStartupTest {
protected:
    // Empties the host's table while the texts in kept still exist, since its entries were built
    // from pointers into them.
    void TearDown() override {
        core->setBuiltInScripts({});
        ShellStartupTest::TearDown();
    }
    // Copies the texts into kept first and takes the pointers from there, because the caller's map
    // is usually a temporary that ends with the statement. A second call replaces the earlier set.
    void carry(const std::map<std::string, std::string>& texts) {
        kept = texts;
        std::unordered_map<std::string, ScriptingCore::BuiltInScript> scripts;
        for (const auto& [name, text] : kept) scripts[name] = {text.data(), text.size()};
        core->setBuiltInScripts(scripts);
    }
    std::map<std::string, std::string> kept;
};

TEST_F(BuiltInStartupScriptTest, TheProgramsCopyRunsOnlyWhileNoFolderHasTheScript) {
    carry({{"extra/which.js", "var which = 'program';"}});
    core->start();
    ASSERT_TRUE(core->runScript("extra/which.js")) << core->getLastError();
    EXPECT_EQ(eval("which"), "program");
    EXPECT_TRUE(core->runScript("extra/which.js")) << "a second run takes the compiled copy";
    // Written after the carried copy has been compiled and run twice, so the next run shows that
    // folders are searched before the compiled copy is reused.
    writeFile("extra/which.js", "var which = 'game';");
    ASSERT_TRUE(core->runScript("extra/which.js")) << core->getLastError();
    EXPECT_EQ(eval("which"), "game") << "a folder's file wins over the program's copy";
    EXPECT_FALSE(core->runScript("extra/nowhere.js")) << "a script neither found nor carried does not run";
}

TEST_F(BuiltInStartupScriptTest, AnErrorInTheProgramsCopyNamesIt) {
    carry({{"extra/boom.js", "var a = 1;\nthrow new Error('boom');\n"}});
    core->start();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(core->runScript("extra/boom.js"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The throw stands on the second line of the text, hence the 2 after the name. The "(built
    // in)/" prefix tells a carried script from a file in a folder.
    EXPECT_NE(core->getLastError().find("(built in)/extra/boom.js:2:"), std::string::npos) << core->getLastError();
    EXPECT_NE(out.find("(built in)/extra/boom.js"), std::string::npos) << out;
}

// The copies the program carries are every file of the engine's folder,
// byte for byte as the source tree has them.
TEST(BuiltInStartupScriptCopies, AreTheEnginesFolderAsBuilt) {
    const std::filesystem::path folder = shellTestStartupDir();
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        // Keys are relative paths with forward slashes, the form the carried names use.
        files[std::filesystem::relative(entry.path(), folder).generic_string()] = shellTestRead(entry.path().string());
    }
    // An empty folder would let the loop over files pass without comparing anything.
    ASSERT_FALSE(files.empty());
    std::map<std::string, std::string> carried;
    for (const StartupScriptBuiltIn& copy : StartupScripts::builtIn()) {
        carried[copy.name] = std::string(reinterpret_cast<const char*>(copy.bytes), copy.size);
        // The size leaves out the closing zero byte, so this reads one place past the counted
        // text.
        EXPECT_EQ(copy.bytes[copy.size], 0) << copy.name << " ends with a zero byte";
    }
    // Equal counts, together with finding each file by name below, rule out a carried script that
    // the folder no longer has.
    EXPECT_EQ(carried.size(), files.size());
    for (const auto& [name, text] : files) {
        auto it = carried.find(name);
        ASSERT_NE(it, carried.end()) << name << " is not carried";
        EXPECT_TRUE(it->second == text) << name << " differs from the source tree's";
    }
    for (const char* name : {"script/jsb_prepare.js", "script/jsb_boot.js"})
        EXPECT_EQ(carried.count(name), 1u) << name;
}

}  // namespace built_in_startup_script_test
}  // namespace mosaic
