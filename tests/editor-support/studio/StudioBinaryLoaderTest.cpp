/*
 * Builds small binary studio files byte by byte and checks what the loader reads back from them. A
 * test passes leaves, each a type and a text, to leavesFile, which lays out descriptors, nodes and
 * strings and adds the header. The loader reads that buffer, and the test then walks from the root
 * node to its children. Node accessors take the loader as an argument, so the loader must outlive
 * the walk. The last test damages a good file at fixed byte positions, so it depends on the layout
 * made here.
 */
#include <gtest/gtest.h>

#include <string>

#include "ArmatureTestSupport.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace studio_binary_loader_test {

const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// One root object of `count` undescribed children whose type bytes and texts
// the caller gives.
std::string leavesFile(const std::vector<std::pair<int, std::string>>& leaves, bool compress) {
    using W = CsbWriter;
    // Offset 0 holds an empty string, so real texts start at 1. For leaves "hello" and "42" the
    // offsets are 1 and 7, and the shared name "Panel" lands at 10.
    std::string strings(1, '\0');
    std::vector<uint32_t> offsets;
    for (const auto& leaf : leaves) {
        offsets.push_back(static_cast<uint32_t>(strings.size()));
        strings += leaf.second;
        strings.push_back('\0');
    }
    const uint32_t nameOffset = static_cast<uint32_t>(strings.size());
    strings += "Panel";
    strings.push_back('\0');
    std::string body;
    // The single object descriptor takes 12 bytes, so attributeOffset is 12. Two attributes of 8
    // bytes follow, which puts nodeOffset at 28.
    W::appendU32(&body, 0);
    W::appendU32(&body, nameOffset);
    W::appendU32(&body, 0);
    const uint32_t attributeOffset = static_cast<uint32_t>(body.size());
    // attribute 0: letter P ("true"), attribute 1: letter O ("false")
    body.push_back('P');
    body.append(3, '\0');
    W::appendU32(&body, nameOffset);
    body.push_back('O');
    body.append(3, '\0');
    W::appendU32(&body, nameOffset);
    const uint32_t nodeOffset = static_cast<uint32_t>(body.size());
    // Writes one 16-byte node: two 16-bit indexes, one count byte, three bytes of padding, then
    // value and children. With d at -1 the node has no descriptor, and the last fields change
    // meaning: the count byte carries the type and the children field carries the name offset.
    auto node = [&body](int16_t d, int16_t a, uint8_t count, uint32_t value, uint32_t children) {
        W::appendU16(&body, static_cast<uint16_t>(d));
        W::appendU16(&body, static_cast<uint16_t>(a));
        body.push_back(static_cast<char>(count));
        body.append(3, '\0');
        W::appendU32(&body, value);
        W::appendU32(&body, children);
    };
    // The root's child list starts at 16, counted from the first node, which is just past the root
    // itself. The count is one byte, so a file can hold at most 255 leaves.
    node(0, -1, static_cast<uint8_t>(leaves.size()), 0, 16);
    for (size_t i = 0; i < leaves.size(); ++i) {
        const int type = leaves[i].first;
        if (type >= 100)  // described member of attribute (type - 100)
            node(0, static_cast<int16_t>(type - 100), 0, offsets[i], 0);
        else
            node(-1, 0, static_cast<uint8_t>(type), offsets[i], nameOffset);
    }
    const uint32_t stringOffset = static_cast<uint32_t>(body.size());
    body += strings;
    return W::withHeader(body, attributeOffset, nodeOffset, stringOffset, compress);
}

}  // namespace studio_binary_loader_test

using namespace studio_binary_loader_test;

TEST(StudioBinaryLoaderContainer, StoredAndCompressedBodiesReadTheSame) {
    for (bool compress : {false, true}) {
        const std::string file = leavesFile({{5, "hello"}, {6, "42"}}, compress);
        StudioBinaryLoader loader;
        ASSERT_TRUE(loader.readBinaryBuffer(bytesOf(file), file.size())) << compress;
        StudioBinaryNode* root = loader.getRootNode();
        EXPECT_EQ(root->getType(&loader), 3);
        EXPECT_STREQ(root->getName(&loader), "Panel");  // described object without a value: its descriptor name
        ASSERT_EQ(root->getChildCount(), 2);
        EXPECT_STREQ(root->getChild(&loader, 0)->getValue(&loader), "hello");
        EXPECT_EQ(root->getChild(&loader, 1)->getType(&loader), 6);
        EXPECT_STREQ(root->getChild(&loader, 1)->getName(&loader), "Panel");
        // An undescribed value has no children.
        EXPECT_EQ(root->getChild(&loader, 0)->getChildren(&loader), nullptr);
    }
}

TEST(StudioBinaryLoaderContainer, SecondReadKeepsTheFirstBody) {
    const std::string first = leavesFile({{5, "a"}}, false);
    const std::string second = leavesFile({{5, "b"}, {5, "c"}}, false);
    StudioBinaryLoader loader;
    ASSERT_TRUE(loader.readBinaryBuffer(bytesOf(first), first.size()));
    StudioBinaryNode* root = loader.getRootNode();
    // The second read reports success although its body is not taken: the root pointer stays the
    // same and still has one child, not two.
    EXPECT_TRUE(loader.readBinaryBuffer(bytesOf(second), second.size()));
    EXPECT_EQ(loader.getRootNode(), root);
    EXPECT_EQ(root->getChildCount(), 1);
}

TEST(StudioBinaryLoaderContainer, NullStringsReadEmptyEveryTime) {
    const std::string file = leavesFile({{5, "null"}, {0, "null"}}, false);
    StudioBinaryLoader loader;
    ASSERT_TRUE(loader.readBinaryBuffer(bytesOf(file), file.size()));
    StudioBinaryNode* text = loader.getRootNode()->getChild(&loader, 0);
    // Text "null" reads as empty for type 5 but stays "null" for type 0. It is read twice because
    // the first read must not change what the second returns.
    EXPECT_STREQ(text->getValue(&loader), "");
    EXPECT_STREQ(text->getValue(&loader), "");
    EXPECT_STREQ(loader.getRootNode()->getChild(&loader, 1)->getValue(&loader), "null");
}

struct BooleanRow {
    int type;  // 100 + attribute for described members, else the type byte
    const char* text;
    int expected;
};

class StudioBinaryLoaderBooleans : public ::testing::TestWithParam<BooleanRow> {};

// The text outranks the declared kind: "0" gives type 1 and "1" gives type 2, even when the
// attribute letter or type byte says the opposite. Type 5 with text "0" stays 5, so the rule is
// limited to booleans.
TEST_P(StudioBinaryLoaderBooleans, ValueTextDecidesTrueOrFalse) {
    const std::string file = leavesFile({{GetParam().type, GetParam().text}}, false);
    StudioBinaryLoader loader;
    ASSERT_TRUE(loader.readBinaryBuffer(bytesOf(file), file.size()));
    EXPECT_EQ(loader.getRootNode()->getChild(&loader, 0)->getType(&loader), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StudioBinaryLoaderBooleans,
                         mosaic_params::Values(BooleanRow{100, "0", 1}, BooleanRow{101, "1", 2}, BooleanRow{1, "1", 2},
                                           BooleanRow{2, "0", 1}, BooleanRow{5, "0", 5}));

TEST(StudioBinaryLoaderContainer, RefusesBuffersThatPointOutsideTheBody) {
    const std::string good = leavesFile({{5, "x"}}, false);
    // One loader takes the whole run of refused buffers, so isLoaded at the end also shows that no
    // failed read left it half loaded.
    StudioBinaryLoader none;
    EXPECT_FALSE(none.readBinaryBuffer(nullptr, 0));
    // The header is 88 bytes, so 87 is one byte short of it.
    EXPECT_FALSE(none.readBinaryBuffer(bytesOf(good), 87));
    std::string shortBody = good.substr(0, good.size() - 3);
    EXPECT_FALSE(none.readBinaryBuffer(bytesOf(shortBody), shortBody.size()));
    std::string badNodes = good;
    // Byte 80 of the header is the low byte of nodeOffset. It changes from 28 to 127, while this
    // body is only 69 bytes long: 60 up to the strings and 9 of strings.
    badNodes[80] = '\x7f';
    EXPECT_FALSE(none.readBinaryBuffer(bytesOf(badNodes), badNodes.size()));
    EXPECT_FALSE(none.isLoaded());
    // A string offset past the body reads as empty text instead of stray memory.
    std::string badValue = good;
    const uint32_t nodeOffset = uint8_t(good[80]);
    // Skips the header (88), the bytes before the nodes (28) and the root (16); the value field
    // sits 8 bytes into the leaf, at index 140. Setting its two low bytes makes the offset 0x7f7f,
    // or 32639, far past the body.
    badValue[88 + nodeOffset + 16 + 8] = '\x7f';
    badValue[88 + nodeOffset + 16 + 9] = '\x7f';
    StudioBinaryLoader loader;
    ASSERT_TRUE(loader.readBinaryBuffer(bytesOf(badValue), badValue.size()));
    EXPECT_STREQ(loader.getRootNode()->getChild(&loader, 0)->getValue(&loader), "");
}
