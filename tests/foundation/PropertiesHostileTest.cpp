/*
 * Feeds Properties files built to exhaust the stack, memory or time, and expects loading to answer
 * null instead of crashing. The inputs are stored fixtures or texts generated into a scratch
 * directory, and each goes through createNonRefCounted. Further tests pin the other side of the
 * limits: nesting exactly at the limit and a short inheritance chain still load, and overlong
 * variable names are cut rather than refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/foundation/Properties.h"

namespace properties_hostile_test {

using mosaic::Properties;
using PropertiesPtr = std::unique_ptr<Properties>;

std::string hostileFixture(const std::string& name) {
    return std::string(MOSAIC_FIXTURES_DIR) + "/properties/hostile/" + name;
}

std::string hostileScratch(const std::string& name, const std::string& text) {
    std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/properties_hostile";
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a string.
    EXPECT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    std::string path = dir + "/" + name;
    // The stream closes when this function returns, so the text is fully written before the caller
    // opens the path.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

// depth blocks, each inside the one before, the innermost holding "deepest".
std::string nestedBlocks(int depth) {
    std::string text;
    // Ids count from the outside: depth 3 gives n0 holding n1 holding n2, so the innermost id is
    // depth - 1.
    for (int i = 0; i < depth; ++i) text += "b n" + std::to_string(i) + "\n{\n";
    text += "deepest = 1\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    return text;
}

// a0 : a1, a1 : a2, ... : a chain of parents length blocks long.
std::string inheritanceChain(int length) {
    std::string text;
    // A length of 2 writes a0 : a1, a1 : a2 and then a plain a2, which makes length + 1 blocks.
    // Since "end" stands in the last one alone, a0 can answer it only if the whole chain was
    // followed.
    for (int i = 0; i < length; ++i) text += "b a" + std::to_string(i) + " : a" + std::to_string(i + 1) + "\n{\n}\n";
    text += "b a" + std::to_string(length) + "\n{\n    end = 1\n}\n";
    return text;
}

struct HostileFile {
    const char* name;
    // A fixture under properties/hostile/, or text written at test time.
    bool fixture;
    // Null for fixtures, where it is not called. It is a plain function pointer, so the lambdas in
    // the table cannot capture anything.
    std::string (*make)();
};

class PropertiesHostileFileTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(PropertiesHostileFileTest, IsRefusedWithoutCrashing) {
    const HostileFile& file = GetParam();
    std::string path = file.fixture ? hostileFixture(file.name) : hostileScratch(file.name, file.make());
    PropertiesPtr root(Properties::createNonRefCounted(path));
    EXPECT_EQ(root, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    PropertiesHostile, PropertiesHostileFileTest,
    mosaic_params::Values(
        // Its third block's parent id is a NUL, which finds the first block:
        // each block then inherits from its own descendant or ancestor.
        HostileFile{"inherits_own_ancestor_and_descendant.properties", true, nullptr},
        // 22 levels, each holding two copies of the level below: 2^22 blocks.
        HostileFile{"inheritance_doubles_each_level.properties", true, nullptr},
        HostileFile{"nested_40000_deep.properties", false, [] { return nestedBlocks(40000); }},
        HostileFile{"nested_one_past_the_limit.properties", false,
                    [] { return nestedBlocks(Properties::kMaxNesting + 1); }},
        HostileFile{"unclosed_40000_deep.properties", false, [] {
                        std::string text;
                        for (int i = 0; i < 40000; ++i) text += "b{\n";
                        return text;
                    }},
        HostileFile{"inheritance_chain_100000_long.properties", false, [] { return inheritanceChain(100000); }}),
    [](const ::testing::TestParamInfo<HostileFile>& info) {
        std::string name = info.param.name;
        // Test names may not contain a dot, so the name is cut at the first one, which drops the
        // extension.
        return name.substr(0, name.find('.'));
    });

TEST(PropertiesNestingLimitTest, FileNestedToTheLimitLoadsWhole) {
    PropertiesPtr root(Properties::createNonRefCounted(hostileScratch("at_limit.properties",
                                                                       nestedBlocks(Properties::kMaxNesting))));
    ASSERT_NE(root, nullptr);
    // Ids start at n0, so a file kMaxNesting deep ends at kMaxNesting - 1. The search goes down
    // through all levels from the root.
    Properties* deepest = root->getNamespace(("n" + std::to_string(Properties::kMaxNesting - 1)).c_str());
    ASSERT_NE(deepest, nullptr);
    EXPECT_STREQ(deepest->getString("deepest"), "1");
}

TEST(PropertiesNestingLimitTest, ShortInheritanceChainStillResolves) {
    PropertiesPtr root(Properties::createNonRefCounted(hostileScratch("chain.properties", inheritanceChain(32))));
    ASSERT_NE(root, nullptr);
    Properties* first = root->getNamespace("a0");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getString("end"), "1");
}

TEST(PropertiesVariableNameTest, NamesLongerThan255CharactersAreCut) {
    // 300 characters are past the cut, and the second name agrees with the first in exactly the
    // 255 that are kept. Definition, reference and getVariable must all cut alike, or the lookups
    // below would miss.
    const std::string longName(300, 'v');
    const std::string sameFirst255 = std::string(255, 'v') + "different tail";
    std::string text = "${" + longName + "} = red\n" + "whole = ${" + longName + "}\n" + "cut = ${" + sameFirst255 +
                       "}\n";
    PropertiesPtr root(Properties::createNonRefCounted(hostileScratch("long_variable.properties", text)));
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getString("whole"), "red");
    EXPECT_STREQ(root->getString("cut"), "red");
    EXPECT_STREQ(root->getVariable(longName.c_str()), "red");
    EXPECT_STREQ(root->getVariable(std::string(255, 'v').c_str()), "red");
    // One character fewer is a different name, which shows that names are compared whole after the
    // cut and not by prefix.
    EXPECT_EQ(root->getVariable(std::string(254, 'v').c_str()), nullptr);
}

}  // namespace properties_hostile_test
