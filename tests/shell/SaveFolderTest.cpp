/*
 * Pins how a game folder's path becomes the folder that holds its saves. A table of paths goes
 * through SaveFolder::nameFor, to check the readable part, the hash after it and the characters
 * used, and through SaveFolder::forGame, to check where that name lands. The last test works on
 * real folders and links in a scratch directory, since it is about different spellings that lead
 * to one folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "shell/SaveFolder.h"
#include "shell/ShellTestSupport.h"

namespace mosaic {
namespace save_folder_test {

// Passes ASCII letters, digits, '-', '_' and '.' alone. An empty name or a leading dot fails,
// which also rules out "." and "..". The ranges are spelt out, so the locale has no say.
bool saveFolderNameIsSafe(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

struct NameCase {
    const char* label;
    std::string gameFolder;
    std::string namePart;  // what the name holds before "-<hash>"
};

class SaveFolderNameTest : public ::testing::TestWithParam<NameCase> {};

// The name keeps what can be kept of the folder's own name, never anything
// that could lead out of games/ or hide the folder.
TEST_P(SaveFolderNameTest, NamesTheGameSafely) {
    const NameCase& c = GetParam();
    const std::string name = SaveFolder::nameFor(c.gameFolder);
    EXPECT_TRUE(saveFolderNameIsSafe(name)) << name;
    const std::string expected = c.namePart + "-";
    // Fatal, as the checks below cut the name at expected.size(). The hash is the 8 characters
    // left: "mygame" gives 6 + 1 + 8 = 15.
    ASSERT_EQ(name.size(), expected.size() + 8) << name;
    EXPECT_EQ(name.substr(0, expected.size()), expected);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", expected.size()), std::string::npos) << name;
    EXPECT_EQ(SaveFolder::nameFor(c.gameFolder), name) << "the same folder gives the same name every run";
    const std::string dataFolder = "/data/tessaro/";
    const std::string save = SaveFolder::forGame(c.gameFolder, "/nowhere/res/", dataFolder);
    EXPECT_EQ(save, dataFolder + "games/" + name + "/");
}

// Each byte that is not kept turns into one '_', so a two-byte letter gives "__". A leading dot is
// replaced too: ".." ends as "_.".
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFolderNameTest,
    mosaic_params::Values(NameCase{"plain", "/home/ann/games/mygame", "mygame"},
                      NameCase{"final_slash", "/home/ann/games/mygame/", "mygame"},
                      NameCase{"kept_punctuation", "/g/Card-Game_2.1", "Card-Game_2.1"},
                      NameCase{"space_and_quote", "/g/my game's", "my_game_s"},
                      NameCase{"control_characters", "/g/a\nb\tc\x01", "a_b_c_"},
                      NameCase{"dot_dot", "/g/..", "_."},
                      NameCase{"hidden", "/g/.secret", "_secret"},
                      NameCase{"backslash", "/g/a\\..\\b", "a_.._b"},
                      NameCase{"not_ascii", "/g/jeu-\xc3\xa9t\xc3\xa9", "jeu-__t__"},
                      NameCase{"root", "/", "game"},
                      NameCase{"long", "/g/" + std::string(100, 'x'), std::string(SaveFolder::kSaveFolderNameMax, 'x')}),
    [](const ::testing::TestParamInfo<NameCase>& i) { return std::string(i.param.label); });

TEST(SaveFolderTest, TwoFoldersOfTheSameNameDoNotShare) {
    const std::string a = SaveFolder::nameFor("/home/ann/a/game");
    const std::string b = SaveFolder::nameFor("/home/ann/b/game");
    EXPECT_EQ(a.substr(0, 5), "game-");
    EXPECT_EQ(b.substr(0, 5), "game-");
    // The readable parts are equal, so the hash has to depend on more of the path than its last
    // part.
    EXPECT_NE(a, b);
}

// The shell's own game keeps the data folder itself, however its folder is
// spelt (a link to it, a final slash); any other folder gets games/.
TEST(SaveFolderTest, TheShellsOwnGameKeepsTheDataFolder) {
    const std::string base = shellTestScratchDir("save_folder");
    // symlink fails when the name is taken, so links left by an earlier run have to go first.
    shellTestEmptyDir(base);
    shellTestMkdirs(base + "bin/res");
    shellTestMkdirs(base + "other");
    ASSERT_EQ(symlink((base + "bin/res").c_str(), (base + "link").c_str()), 0);
    const std::string own = base + "bin/res/";
    const std::string data = base + "data/tessaro/";
    EXPECT_EQ(SaveFolder::forGame(own, own, data), data);
    // Neither the game's folder nor the data folder has its final slash here, yet the result must
    // end in one.
    EXPECT_EQ(SaveFolder::forGame(base + "bin/res", own, base + "data/tessaro"), data);
    EXPECT_EQ(SaveFolder::forGame(base + "link/", own, data), data);
    EXPECT_EQ(SaveFolder::forGame(base + "bin/../bin/res", own, data), data);
    const std::string other = SaveFolder::forGame(base + "other", own, data);
    EXPECT_EQ(other.rfind(data + "games/other-", 0), 0u) << other;
    // A link to another game's folder is that game: its saves.
    ASSERT_EQ(symlink((base + "other").c_str(), (base + "other-link").c_str()), 0);
    EXPECT_EQ(SaveFolder::forGame(base + "other-link", own, data), other);
}

}  // namespace save_folder_test
}  // namespace mosaic
