/*
 * Feeds malformed lists to PropertyList and checks that they are refused, then reads well-formed
 * ones to show that the limits leave ordinary input alone. Inputs come from fixture files or are
 * assembled byte by byte, and they reach the parser as raw memory. A refused parse has to return
 * false and leave a null value, while the map reader has to return an empty map.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/foundation/Value.h"
#include "engine/platform/PropertyList.h"
#include "tests/platform/FilesTestSupport.h"

namespace property_list_hostile_test {

using mosaic::PropertyList;
using mosaic::Value;
using mosaic::ValueMap;
using mosaic::ValueVector;

std::string plistFixture(const std::string& name) {
    return mosaic::filestest::readRaw(std::string(MOSAIC_FIXTURES_DIR) + "/plist/" + name);
}

bool plistParse(const std::string& bytes, Value* out) {
    return PropertyList::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
}

// A binary list of the given objects (each a byte string), one-byte offsets
// and references; the root is object 0.
std::string plistBinary(const std::vector<std::string>& objects) {
    // The header fills bytes 0 to 7, so object 0 starts at 8. Since an offset is one byte, header
    // and objects together must stay below 256 bytes: 40 doubling levels put the table at 8 + 40 *
    // 3 + 2 = 130.
    std::string b = "bplist00";
    std::string offsets;
    for (const std::string& object : objects) {
        offsets += char(uint8_t(b.size()));
        b += object;
    }
    const size_t table = b.size();
    b += offsets;
    // Trailer numbers are big-endian, so the 8-byte object count and table offset have their low
    // bytes at 15 and 31. Bytes 16 to 23 stay zero, which selects object 0 as root.
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = char(objects.size());
    trailer[31] = char(uint8_t(table));
    return b + trailer;
}

// Object i is an array holding object i + 1 twice: a few bytes that stand
// for 2^levels values.
std::string plistSharedDoubling(int levels) {
    std::vector<std::string> objects;
    // 0xA2 is an array of two references. With 40 levels there are only 41 objects, but expanding
    // them all would produce 2^40 leaves.
    for (int i = 0; i < levels; ++i) objects.push_back({char(0xA2), char(i + 1), char(i + 1)});
    objects.push_back({char(0x10), char(7)});
    return plistBinary(objects);
}

struct HostilePlist {
    const char* label;
    std::string bytes;
};

class PropertyListHostileFileTest : public ::testing::TestWithParam<HostilePlist> {};

TEST_P(PropertyListHostileFileTest, FailsCleanly) {
    const std::string& bytes = GetParam().bytes;
    // Empty input is refused as well, so a fixture that read as empty would otherwise pass without
    // testing its case.
    ASSERT_FALSE(bytes.empty());
    // Starts non-null, so the null check below proves that a failed parse overwrites the output.
    Value value(5);
    EXPECT_FALSE(plistParse(bytes, &value));
    EXPECT_TRUE(value.isNull());
    EXPECT_TRUE(PropertyList::valueMapFromData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                               GetParam().label)
                    .empty());
}

INSTANTIATE_TEST_SUITE_P(
    PropertyListHostile, PropertyListHostileFileTest,
    mosaic_params::Values(
        // A dictionary key that is a UTF-16 string holding U+0000, at the
        // root and one dictionary down.
        HostilePlist{"Utf16KeyWithNul", plistFixture("hostile/plist_utf16_key_nul.bplist")},
        HostilePlist{"NestedUtf16KeyWithNul", plistFixture("hostile/plist_utf16_key_nul_nested.bplist")},
        HostilePlist{"AsciiKeyWithNul", plistBinary({{char(0xD1), 1, 2}, {0x52, 'a', 0}, {0x09}})},
        HostilePlist{"IntegerKey", plistBinary({{char(0xD1), 1, 2}, {0x10, 3}, {0x09}})},
        HostilePlist{"SharedObjectsDoubling40Times", plistSharedDoubling(40)},
        HostilePlist{"ReferencePastTheObjects", plistBinary({{char(0xA1), 9}})},
        HostilePlist{"StringLongerThanTheFile", plistBinary({{0x5F, 0x12, char(0x7F), char(0xFF), char(0xFF),
                                                              char(0xFF), 'a'}})},
        HostilePlist{"ArrayCountPastTheEnd", plistBinary({{char(0xAF), 0x10, char(0xF0), 0}})},
        HostilePlist{"UnknownMarker", plistBinary({{char(0x70)}})}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PropertyListBinaryReaderTest, ReadsWhatPythonWroteLikeTheXmlList) {
    Value binary, xml;
    ASSERT_TRUE(plistParse(plistFixture("sprite_sheet.bplist"), &binary));
    ASSERT_TRUE(plistParse(plistFixture("sprite_sheet.plist"), &xml));
    EXPECT_EQ(binary, xml);
    const ValueMap& root = binary.asValueMap();
    const ValueMap& metadata = root.at("metadata").asValueMap();
    EXPECT_EQ(metadata.at("name"), Value("h\xc3\xa9llo \xf0\x9f\x98\x80"));
    EXPECT_EQ(metadata.at("scale"), Value(1.5));
    EXPECT_EQ(root.at("list"), Value(ValueVector{Value(1), Value(-2), Value(1)}));
    EXPECT_EQ(root.at("frames").asValueMap().at("card.png").asValueMap().at("rotated"), Value(false));
}

TEST(PropertyListBinaryReaderTest, SharedObjectsWithinTheBudgetRead) {
    Value value;
    ASSERT_TRUE(plistParse(plistSharedDoubling(4), &value));
    // Builds the expected tree from the leaf up: one pass gives [7, 7], four passes give 16
    // sevens.
    Value leaf(7);
    for (int i = 0; i < 4; ++i) leaf = Value(ValueVector{leaf, leaf});
    EXPECT_EQ(value, leaf);
}

}  // namespace property_list_hostile_test
