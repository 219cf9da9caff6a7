#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/scripting/js-bindings/manual/ScriptConstants.h"
#include "shell/ShellTestSupport.h"

namespace mosaic {
namespace script_constants_test {

// The game's host as the shell starts it: every row of the table is on its
// class or namespace, with the engine's value.
class ScriptConstantsTest : public ShellStartupTest {};

TEST_F(ScriptConstantsTest, EveryConstantHasTheEnginesValueInTheGame) {
    ASSERT_TRUE(launch());
    ASSERT_GT(scriptConstants().size(), 0u);
    for (const ScriptConstant& c : scriptConstants()) {
        const std::string path = std::string(c.target) + "." + c.name;
        ASSERT_EQ(c.value, static_cast<double>(static_cast<long long>(c.value))) << path << ": enumerators are integers";
        EXPECT_EQ(eval("(function () { var v = " + path + "; return typeof v === 'number' ? String(v) : typeof v; })()"),
                  std::to_string(static_cast<long long>(c.value)))
            << path;
    }
}

TEST(ScriptConstantsTable, NamesAreUpperSnakeAndUniquePerTarget) {
    const std::regex upperSnake("[A-Z][A-Z0-9_]*|[0-9][A-Z0-9_]*");
    std::set<std::string> seen;
    for (const ScriptConstant& c : scriptConstants()) {
        const std::string path = std::string(c.target) + "." + c.name;
        EXPECT_TRUE(std::regex_match(c.name, upperSnake)) << path;
        EXPECT_TRUE(seen.insert(path).second) << path << " is defined twice: the second row would replace the first";
    }
}

struct NameCase {
    const char* enumerator;
    const char* name;
};

class ScriptConstantNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ScriptConstantNames, UpperSnakeCase) {
    EXPECT_EQ(scriptConstantName(GetParam().enumerator), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptConstantNames,
                         ::testing::Values(NameCase{"ENDED", "ENDED"}, NameCase{"Left", "LEFT"},
                                           NameCase{"TMXOrientationOrtho", "TMX_ORIENTATION_ORTHO"},
                                           NameCase{"TMXLayerAttribCSV", "TMX_LAYER_ATTRIB_CSV"},
                                           NameCase{"_2D", "2D"}, NameCase{"S3TC_DXT1", "S3TC_DXT1"},
                                           NameCase{"USER1", "USER1"}, NameCase{"Initializing", "INITIALIZING"},
                                           NameCase{"TMXLayerAttribBase64", "TMX_LAYER_ATTRIB_BASE64"}));

}  // namespace script_constants_test
}  // namespace mosaic
