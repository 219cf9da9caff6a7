// The byte layout: variable-length integers and floats as the format pins
// them, the relative position, size and scale conversions, and the path
// helpers used for embedded documents.

#include <gtest/gtest.h>

#include <string>

#include "BuilderTestSupport.h"
#include "engine/editor-support/builder/CCBRelativePositioning.h"
#include "engine/editor-support/builder/CCBSequence.h"

namespace mosaic {
namespace ccbi_format_test {

using builder::CCBReader;
using ccbi_test::CcbiWriter;
using ccbi_test::Document;
using ccbi_test::PropRecord;
namespace value = ccbi_test::value;

using FormatTest = ccbi_test::BuilderTest;

// One number with its exact encoding. The value is held in 64 bits so that the full unsigned and
// the full signed 32-bit range fit the same field.
struct VarintCase {
    bool isSigned;
    int64_t value;
    std::string bytes;
};

// Makes GoogleTest name a failing case by kind and number instead of dumping its bytes. It has to
// stay in the namespace of VarintCase, where the lookup by argument type finds it.
std::ostream& operator<<(std::ostream& out, const VarintCase& c) {
    return out << (c.isSigned ? "signed " : "unsigned ") << c.value;
}

class VarintTest : public ccbi_test::BuilderTest, public ::testing::WithParamInterface<VarintCase> {};

TEST_P(VarintTest, WriterGivesThePinnedBytes) {
    CcbiWriter w;
    // The casts bring the value to the writer's width. Nothing is lost, as the widest cases,
    // 4294967295 and -2147483648, fit uint32_t and int32_t exactly.
    if (GetParam().isSigned)
        w.s(int32_t(GetParam().value));
    else
        w.u(uint32_t(GetParam().value));
    EXPECT_EQ(w.body(), GetParam().bytes);
}

// The pinned bytes stand as a sequence's id (unsigned) or chained id (signed)
// of an otherwise plain document; the reader must decode them.
TEST_P(VarintTest, ReaderDecodesThePinnedBytes) {
    // The document is written by hand because the tested bytes must stand in it unchanged. The
    // order is fixed: sequence count, then duration, name, id, chained id and two keyframe counts,
    // then the auto-play id and the root node.
    CcbiWriter w;
    w.u(1);  // one sequence
    w.flt(2.0f);
    w.ref("intro");
    // The id that is not under test gets a plain value, 7 or -1. The fields after the pinned bytes
    // matter too: a decoder that consumes too few or too many bytes would misread them.
    if (GetParam().isSigned) {
        w.u(7);
        w.raw(GetParam().bytes);
    } else {
        w.raw(GetParam().bytes);
        w.s(-1);
    }
    w.u(0);
    w.u(0);
    w.s(-1);  // no auto-play
    ccbi_test::writeNode(w, ccbi_test::NodeRecord(), false);

    auto* reader = newReader();
    Node* root = read(reader, w.finish(false));
    ASSERT_NE(root, nullptr);
    auto& sequences = reader->getAnimationManager()->getSequences();
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_EQ(sequences.at(0)->getDuration(), 2.0f);
    // Ids are stored as signed 32-bit numbers, so the expected unsigned value goes through the
    // same conversion: 4294967295 is compared as -1.
    if (GetParam().isSigned)
        EXPECT_EQ(sequences.at(0)->getChainedSequenceId(), GetParam().value);
    else
        EXPECT_EQ(sequences.at(0)->getSequenceId(), int32_t(uint32_t(GetParam().value)));
}

// Signed and unsigned numbers are encoded differently, so the same bytes can mean two values: \x06
// is 2 unsigned but 1 signed, and the last two cases share all nine bytes. Encodings that contain
// zero bytes are built with an explicit length, since a bare literal would be cut at the first
// one.
INSTANTIATE_TEST_SUITE_P(PinnedBytes, VarintTest,
                         mosaic_params::Values(VarintCase{false, 0, "\x01"}, VarintCase{false, 1, "\x02"},
                                           VarintCase{false, 2, "\x06"}, VarintCase{false, 4, "\x14"},
                                           VarintCase{false, 5, "\x0c"},
                                           VarintCase{false, 300, std::string("\x00\x69\x01", 3)},
                                           VarintCase{true, 0, "\x01"}, VarintCase{true, 1, "\x06"},
                                           VarintCase{true, -1, "\x02"}, VarintCase{true, 2, "\x14"},
                                           VarintCase{true, -2, "\x04"}, VarintCase{true, -5, "\x28"},
                                           // The widest values still fit 32 bits.
                                           VarintCase{false, 0xFFFFFFFFll, std::string("\x00\x00\x00\x00\x01\x00\x00\x00\x00", 9)},
                                           VarintCase{true, -2147483647ll - 1, std::string("\x00\x00\x00\x00\x01\x00\x00\x00\x00", 9)}));

// The encoding starts with a byte for the float's type. Some types are complete with that byte,
// others are followed by a payload.
struct FloatCase {
    std::string bytes;
    float expected;
};

class FloatTest : public ccbi_test::BuilderTest, public ::testing::WithParamInterface<FloatCase> {};

// The float stands as the sequence duration.
TEST_P(FloatTest, ReaderDecodesEachFloatType) {
    CcbiWriter w;
    w.u(1);
    // The tested bytes take the place of the duration. The name reference follows at once, so a
    // payload of the wrong length would also spoil the fields behind it.
    w.raw(GetParam().bytes);
    w.ref("s");
    w.u(0);
    w.s(-1);
    w.u(0);
    w.u(0);
    w.s(-1);
    ccbi_test::writeNode(w, ccbi_test::NodeRecord(), false);
    auto* reader = newReader();
    ASSERT_NE(read(reader, w.finish(false)), nullptr);
    EXPECT_FLOAT_EQ(reader->getAnimationManager()->getSequences().at(0)->getDuration(), GetParam().expected);
}

// Types 0 to 3 stand for whole values without payload. Type 4 is followed by a signed
// variable-length integer, and \x28 is the -5 pinned above. Types 5 and 9 are followed by four
// bytes.
INSTANTIATE_TEST_SUITE_P(Types, FloatTest,
                         mosaic_params::Values(FloatCase{std::string("\x00", 1), 0.0f}, FloatCase{"\x01", 1.0f},
                                           FloatCase{"\x02", -1.0f}, FloatCase{"\x03", 0.5f},
                                           FloatCase{"\x04\x28", -5.0f},
                                           FloatCase{std::string("\x05\x00\x00\x20\x41", 5), 10.0f},
                                           FloatCase{std::string("\x09\x00\x00\xc0\x3f", 5), 1.5f}));

struct PositionCase {
    Vec2 point;
    int type;
    Vec2 expected;
};

class PositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionTest, ToAbsolutePosition) {
    // The scale is static and shared by all readers. This suite does not use the BuilderTest
    // fixture, so it puts back 1 itself, right after the conversion.
    CCBReader::setResolutionScale(2.0f);
    const Vec2 result = builder::toAbsolutePosition(GetParam().point, GetParam().type, Size(480, 320), "position");
    CCBReader::setResolutionScale(1.0f);
    EXPECT_FLOAT_EQ(result.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(result.y, GetParam().expected.y);
}

// All cases use a 480 x 320 container and scale 2. Type 1 flips y (320 - 20 = 300), type 3 flips x
// (480 - 10 = 470) and type 2 both. Type 4 is a percentage with the fraction dropped: 33.3 % of
// 480 is 159.84, giving 159. Type 5 multiplies by the scale, and the unknown type 9 gives (0, 0).
// A result too large for an integer stays a float.
INSTANTIATE_TEST_SUITE_P(Types, PositionTest,
                         mosaic_params::Values(PositionCase{{10, 20}, 0, {10, 20}}, PositionCase{{10, 20}, 1, {10, 300}},
                                           PositionCase{{10, 20}, 2, {470, 300}}, PositionCase{{10, 20}, 3, {470, 20}},
                                           PositionCase{{33.3f, 50}, 4, {159, 160}},
                                           PositionCase{{10, 20}, 5, {20, 40}}, PositionCase{{10, 20}, 9, {0, 0}},
                                           PositionCase{{-1e30f, 50}, 4, {480.0f * -1e30f / 100.0f, 160}}));

// Besides the expected size a case says whether the conversion must report an unknown type.
struct SizeCase {
    Size size;
    int type;
    Size expected;
    bool logsUnknown;
};

class SizeTest : public ccbi_test::BuilderTest, public ::testing::WithParamInterface<SizeCase> {};

// A "contentSize" property on the root, whose container is the parent size.
TEST_P(SizeTest, ContentSizeConversion) {
    // Set before the read, because sizes are converted while the property is being read.
    CCBReader::setResolutionScale(2.0f);
    Document doc;
    doc.root.properties = {
        {1, "contentSize", value::size(GetParam().size.width, GetParam().size.height, GetParam().type)}};
    std::string logged;
    Node* root = readLogged(newReader(), doc.bytes(), logged);
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->getContentSize().width, GetParam().expected.width);
    EXPECT_FLOAT_EQ(root->getContentSize().height, GetParam().expected.height);
    // Compares the search result with the expectation, so a known type that logs the message fails
    // just like an unknown type that stays silent.
    EXPECT_EQ(logged.find("Unknown CCB type.") != std::string::npos, GetParam().logsUnknown) << logged;
}

// Type 1 is a percentage of both sides (50 % of 480 is 240), type 3 of the width alone and type 4
// of the height alone. Type 2 subtracts from the container: 480 - 10 = 470. Type 5 multiplies by
// the scale of 2. The unknown type 7 keeps the size as it is, unlike an unknown position type,
// which gives zero.
INSTANTIATE_TEST_SUITE_P(Types, SizeTest,
                         mosaic_params::Values(SizeCase{{10, 10}, 0, {10, 10}, false},
                                           SizeCase{{50, 25}, 1, {240, 80}, false},
                                           SizeCase{{10, 10}, 2, {470, 310}, false},
                                           SizeCase{{50, 10}, 3, {240, 10}, false},
                                           // Far beyond any integer: kept as a float.
                                           SizeCase{{1e30f, 50}, 1, {480.0f * 1e30f / 100.0f, 160}, false},
                                           SizeCase{{10, 50}, 4, {10, 160}, false},
                                           SizeCase{{10, 10}, 5, {20, 20}, false},
                                           SizeCase{{10, 10}, 7, {10, 10}, true}));

TEST_F(FormatTest, ApplyRelativeScaleUsesTheResolutionScaleOnlyForType1) {
    CCBReader::setResolutionScale(2.0f);
    Node* node = Node::create();
    // Type 1 multiplies: 1.5 * 2 = 3. The second call on the same node then expects 1.5, which
    // shows that the scale is replaced and not multiplied onto the old one.
    builder::applyRelativeScale(node, 1.5f, 1.5f, 1, "scale");
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
    builder::applyRelativeScale(node, 1.5f, 1.5f, 0, "scale");
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
}

TEST_F(FormatTest, ScalePropertyKeepsTheReadValuesAsBaseValue) {
    CCBReader::setResolutionScale(2.0f);
    Document doc;
    doc.sequences = {{1.0f, "s", 0, -1, {}, {}}};
    doc.root.sequences = {{0, {{"scale", 4, {{0.0f, 1, 0.0f, value::pair(1.5f, 1.5f)}}}}}};
    doc.root.properties = {{4, "scale", value::scale(1.5f, 1.5f, 1)}};
    auto* reader = newReader();
    Node* root = read(reader, doc.bytes());
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->getScaleX(), 3.0f);
    // The node shows the converted 3.0, while the base value keeps what the file says: 1.5, 1.5
    // and type 1. Storing the converted number with its type would apply the resolution scale
    // again on the next conversion and give 6.
    const ValueVector& base = reader->getAnimationManager()->getBaseValue(root, "scale").asValueVector();
    ASSERT_EQ(base.size(), 3u);
    EXPECT_FLOAT_EQ(base[0].asFloat(), 1.5f);
    EXPECT_FLOAT_EQ(base[1].asFloat(), 1.5f);
    EXPECT_EQ(base[2].asInt(), 1);
}

struct PathCase {
    std::string path;
    std::string stripped;
    std::string last;
};

class PathTest : public ::testing::TestWithParam<PathCase> {};

// Both helpers get the same path, so a case shows how they split it at the last slash.
TEST_P(PathTest, StripExtensionOnlyInTheLastComponent) {
    EXPECT_EQ(CCBReader::stripPathExtension(GetParam().path.c_str()), GetParam().stripped);
    EXPECT_EQ(CCBReader::lastPathComponent(GetParam().path.c_str()), GetParam().last);
}

// The cut happens at the last dot behind the last slash: "a.b.c" loses just ".c", and
// "res.v2/button" keeps the dot in its folder name. A path that ends in a slash is left whole and
// has an empty last component.
INSTANTIATE_TEST_SUITE_P(Paths, PathTest,
                         mosaic_params::Values(PathCase{"parts/button.ccb", "parts/button", "button.ccb"},
                                           PathCase{"res.v2/button", "res.v2/button", "button"},
                                           PathCase{"res.v2/parts/button.ccb", "res.v2/parts/button", "button.ccb"},
                                           PathCase{"a.b.c", "a.b", "a.b.c"}, PathCase{"plain", "plain", "plain"},
                                           PathCase{"", "", ""}, PathCase{"dir/", "dir/", ""}));

TEST(CcbiEndsWith, IsExactAndCaseSensitive) {
    EXPECT_TRUE(CCBReader::endsWith("hero.ccbi", ".ccbi"));
    EXPECT_FALSE(CCBReader::endsWith("hero.CCBI", ".ccbi"));
    // A name shorter than the ending cannot match: two characters against five give false.
    EXPECT_FALSE(CCBReader::endsWith("bi", ".ccbi"));
}

}  // namespace ccbi_format_test
}  // namespace mosaic
