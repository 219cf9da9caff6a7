/*
 * Exercises FastLZ compression and decompression by round trips, hand-built streams, cut streams
 * and randomly damaged ones, then repeats the main cases through FastLZCompressor and its Detour
 * status codes. Inputs come from a seeded generator, so a failure can be repeated exactly. The
 * plain functions report a byte count, with 0 standing for refusal, and the tests lean on that
 * convention throughout. Most output goes to heap blocks of exactly the permitted size, which lets
 * a memory checker notice a single byte written too far.
 */
#include <gtest/gtest.h>

#include <DetourStatus.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/navmesh/FastLZ.h"
#include "engine/navmesh/FastLZCompressor.h"

namespace mosaic {
namespace fast_lz_test {

using Bytes = std::vector<unsigned char>;

// The standard fixes the number sequence of mt19937 for a given seed, so these bytes are the same
// on every platform. Only the low eight bits of each draw are kept.
Bytes fastlzTestRandom(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b) c = static_cast<unsigned char>(rng());
    return b;
}

// Decompresses into a heap block of exactly `maxout` bytes so the sanitizer
// sees any write past it.
int fastlzTestDecompress(const Bytes& in, int maxout, Bytes* out) {
    // A limit of 0 still allocates one byte, but the decoder is then handed a null output pointer,
    // so that call also covers decoding with no output buffer at all.
    std::unique_ptr<unsigned char[]> buf(new unsigned char[maxout > 0 ? maxout : 1]);
    const int n = fastlzDecompress(in.empty() ? nullptr : in.data(), static_cast<int>(in.size()),
                                   maxout > 0 ? buf.get() : nullptr, maxout);
    // On refusal the caller's vector is left as it was, so tests have to look at the returned
    // count before its contents.
    if (out && n > 0) out->assign(buf.get(), buf.get() + n);
    return n;
}

// One input for the round trip. The name becomes part of the test name, so it has to be unique
// within the table and made of letters, digits or underscores.
struct FastlzRoundTripCase {
    std::string name;
    Bytes data;
    // Set only for highly repetitive data, where the packed form must be under a quarter of the
    // input. For the others no claim about size is made.
    bool expectSmaller;
};

class FastlzRoundTripTest : public ::testing::TestWithParam<FastlzRoundTripCase> {};

TEST_P(FastlzRoundTripTest, DecompressesToTheInput) {
    const Bytes& data = GetParam().data;
    // Random data can grow when packed, because literals need instruction bytes between them, so
    // the buffer is sized by the bound and not by the input.
    const int bound = fastlzCompressBound(static_cast<int>(data.size()));
    std::unique_ptr<unsigned char[]> packed(new unsigned char[bound]);
    const int packedSize = fastlzCompress(data.data(), static_cast<int>(data.size()), packed.get(), bound);
    ASSERT_GT(packedSize, 0);
    ASSERT_LE(packedSize, bound);
    // Compression always writes level 1.
    EXPECT_EQ(packed[0] >> 5, 0);
    if (GetParam().expectSmaller) {
        EXPECT_LT(packedSize, static_cast<int>(data.size()) / 4);
    }

    // Trimmed to the packed size, so the decoder cannot lean on leftover bytes of the larger
    // buffer.
    Bytes packedBytes(packed.get(), packed.get() + packedSize);
    Bytes out;
    ASSERT_EQ(fastlzTestDecompress(packedBytes, static_cast<int>(data.size()), &out),
              static_cast<int>(data.size()));
    EXPECT_EQ(out, data);
    // One byte less room than needed is a failure, not a short result.
    EXPECT_EQ(fastlzTestDecompress(packedBytes, static_cast<int>(data.size()) - 1, nullptr), 0);
}

std::vector<FastlzRoundTripCase> fastlzRoundTripCases() {
    std::vector<FastlzRoundTripCase> cases;
    cases.push_back({"OneByte", Bytes{0x42}, false});
    cases.push_back({"TwoBytes", Bytes{1, 2}, false});
    // Very short inputs exercise the ends of the compressor, where there is hardly any earlier
    // data to match against.
    cases.push_back({"FourEqualBytes", Bytes(4, 7), false});
    cases.push_back({"Random1000", fastlzTestRandom(1000, 1), false});
    // Longer than 65535 bytes, so positions that were kept in 16 bits would wrap and break the
    // round trip.
    cases.push_back({"Random70000", fastlzTestRandom(70000, 2), false});
    cases.push_back({"LongZeroRun", Bytes(100000, 0), true});
    {
        std::string text;
        while (text.size() < 200 * 1024) text += "the quick brown fox jumps over the lazy dog; ";
        cases.push_back({"TextOver64KiB", Bytes(text.begin(), text.end()), true});
    }
    {
        // The same random block again 8000 bytes later: just inside the
        // level-1 window.
        Bytes a = fastlzTestRandom(4000, 3);
        // The gap has its own seed. With the seed of the first block it would repeat that block
        // and offer matches at distance 4000 instead of 8000.
        Bytes gap = fastlzTestRandom(4000, 4);
        Bytes d = a;
        d.insert(d.end(), gap.begin(), gap.end());
        d.insert(d.end(), a.begin(), a.end());
        // No size is expected here: 8000 of the 12000 bytes are random and have no earlier copy,
        // so the result cannot fall below a quarter.
        cases.push_back({"DistantMatch", d, false});
    }
    {
        // A repeat 20000 bytes back is out of reach and stays literal.
        Bytes a = fastlzTestRandom(3000, 5);
        Bytes d = a;
        Bytes gap = fastlzTestRandom(17000, 6);
        d.insert(d.end(), gap.begin(), gap.end());
        d.insert(d.end(), a.begin(), a.end());
        cases.push_back({"BeyondWindow", d, false});
    }
    {
        Bytes d;
        // Gives 0, 9, 9, 3, 9, 9, 6 and so on. The cast wraps i at 256, so the whole pattern
        // repeats every 768 bytes, with many short matches in between.
        for (int i = 0; i < 5000; ++i) d.push_back(static_cast<unsigned char>(i % 3 == 0 ? i : 9));
        cases.push_back({"ShortPeriodicPattern", d, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, FastlzRoundTripTest, mosaic_params::ValuesIn(fastlzRoundTripCases()),
                         [](const ::testing::TestParamInfo<FastlzRoundTripCase>& info) { return info.param.name; });

// Nothing in, nothing out: the result is 0, the same value a refusal gives, so a caller that must
// tell the two apart has to check the input length itself.
TEST(FastlzTest, EmptyInputCompressesAndDecompressesToNothing) {
    unsigned char out[8] = {};
    EXPECT_EQ(fastlzCompress("", 0, out, sizeof(out)), 0);
    EXPECT_EQ(fastlzDecompress(out, 0, out, sizeof(out)), 0);
}

TEST(FastlzTest, CompressionNeverWritesPastTheGivenRoom) {
    const Bytes data = fastlzTestRandom(500, 7);
    // Stored as literals, 500 bytes need 16 instruction bytes more, one per run of up to 32, so
    // even room for 500 is too little. The compressor has to give up with 0 and not return a
    // partial stream.
    for (int room : {1, 10, 499, 500}) {
        std::unique_ptr<unsigned char[]> out(new unsigned char[room]);
        EXPECT_EQ(fastlzCompress(data.data(), 500, out.get(), room), 0) << room;
    }
}

struct FastlzStreamCase {
    std::string name;
    Bytes stream;
    std::string expected;  // empty: the stream must be refused
};

class FastlzStreamTest : public ::testing::TestWithParam<FastlzStreamCase> {};

TEST_P(FastlzStreamTest, DecodesOrRefuses) {
    const FastlzStreamCase& c = GetParam();
    Bytes out;
    // The limit is far above the longest expected output of 9003 bytes, so a refusal here comes
    // from the stream itself and not from lack of room.
    const int n = fastlzTestDecompress(c.stream, 100000, &out);
    if (c.expected.empty()) {
        EXPECT_EQ(n, 0);
    } else {
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    }
}

Bytes fastlzFarMatchStream(std::string* expected) {
    // Level 2: 9000 literal bytes, then three bytes copied from 9000 back
    // through the 16-bit far distance (9000 - 8192 = 0x0328).
    Bytes lit = fastlzTestRandom(9000, 8);
    Bytes s;
    // A literal run holds at most 32 bytes and its instruction byte stores the length minus one.
    // The 9000 bytes become 281 full runs and a last one of 8, stored as 7.
    for (size_t i = 0; i < lit.size(); i += 32) {
        const size_t run = std::min<size_t>(32, lit.size() - i);
        s.push_back(static_cast<unsigned char>(run - 1));
        s.insert(s.end(), lit.begin() + static_cast<long>(i), lit.begin() + static_cast<long>(i + run));
    }
    // The level sits in the top three bits of the first byte only. A literal instruction has those
    // bits clear, so setting bit 5 marks level 2 and leaves the run length of 32 intact.
    s[0] |= 1 << 5;
    s.insert(s.end(), {0x3f, 0xff, 0x03, 0x28});
    expected->assign(lit.begin(), lit.end());
    expected->append(lit.begin(), lit.begin() + 3);
    return s;
}

std::vector<FastlzStreamCase> fastlzStreamCases() {
    // The top three bits of an instruction select a literal run (0), a short match (1 to 6, length
    // plus 2) or a long match (7, length continued in the next byte). The remaining bits and the
    // last byte give the distance minus one: 0x20, 0x02 copies 3 bytes from 3 back. In the first
    // byte the top bits hold the level instead, so every stream opens with literals.
    std::vector<FastlzStreamCase> cases = {
        {"L1Literal", {0x02, 'a', 'b', 'c'}, "abc"},
        {"L1ShortMatch", {0x02, 'a', 'b', 'c', 0x20, 0x02}, "abcabc"},
        // Distance 1 repeats the last byte: overlapping copy.
        {"L1OverlappingRun", {0x00, 'a', 0xe0, 10, 0x00}, std::string(20, 'a')},
        {"L1MatchThenLiteral", {0x01, 'x', 'y', 0x40, 0x01, 0x00, '!'}, "xyxyxy!"},
        // Level 2: 255-continued length: 6 + 255 + 5 + 3 = 269 copied.
        {"L2ExtendedLength", {0x20, 'x', 0xe0, 0xff, 0x05, 0x00}, std::string(270, 'x')},
        {"L2ShortMatch", {0x22, 'a', 'b', 'c', 0x20, 0x02}, "abcabc"},
        {"UnknownLevel", {0x40, 'a'}, ""},
        {"ReferenceBeforeStart", {0x00, 'a', 0x20, 0x05}, ""},
        {"ReferenceInEmptyOutput", {0x00, 'a', 0x20, 0x01}, ""},
        {"TruncatedLiteral", {0x05, 'a', 'b'}, ""},
        {"TruncatedMatchOffset", {0x00, 'a', 0x20}, ""},
        {"TruncatedLongMatch", {0x00, 'a', 0xe0}, ""},
        {"TruncatedL2Length", {0x20, 'a', 0xe0, 0xff}, ""},
        {"TruncatedFarDistance", {0x20, 'a', 0x3f, 0xff, 0x03}, ""},
    };
    std::string expected;
    Bytes far = fastlzFarMatchStream(&expected);
    cases.push_back({"L2FarDistance", far, expected});
    // The same bytes read as level 1: distance 8192 reaches back only 8192.
    Bytes farAsL1 = far;
    // Clears the level bits, turning 0x3f back into 0x1f. The first run still has 32 literals, but
    // the rest is now read by level 1 rules.
    farAsL1[0] &= 31;
    std::string l1(expected.begin(), expected.begin() + 9000);
    l1.append(expected.begin() + (9000 - 8192), expected.begin() + (9000 - 8192) + 3);
    // ... and then the two far-distance bytes become a stray instruction: a
    // literal run of 4 bytes with only one byte left.
    cases.push_back({"L2FarBytesAreCorruptAsL1", farAsL1, ""});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, FastlzStreamTest, mosaic_params::ValuesIn(fastlzStreamCases()),
                         [](const ::testing::TestParamInfo<FastlzStreamCase>& info) { return info.param.name; });

// The match stream yields 1 literal and 10 + 9 = 19 copied bytes, 20 in all. Limits of 19 and 20
// therefore sit on either side of the edge, as 2 and 3 do for the literal run.
TEST(FastlzTest, OutputLimitIsEnforcedForLiteralsAndMatches) {
    Bytes literal = {0x02, 'a', 'b', 'c'};
    EXPECT_EQ(fastlzTestDecompress(literal, 2, nullptr), 0);
    EXPECT_EQ(fastlzTestDecompress(literal, 3, nullptr), 3);
    Bytes match = {0x00, 'a', 0xe0, 10, 0x00};
    EXPECT_EQ(fastlzTestDecompress(match, 19, nullptr), 0);
    EXPECT_EQ(fastlzTestDecompress(match, 20, nullptr), 20);
    EXPECT_EQ(fastlzTestDecompress(match, 0, nullptr), 0);
}

TEST(FastlzTest, EveryTruncationOfARealStreamIsSafe) {
    std::string text;
    while (text.size() < 5000) text += "navigation tiles compress well, mostly. ";
    const int bound = fastlzCompressBound(static_cast<int>(text.size()));
    Bytes packed(static_cast<size_t>(bound));
    const int n = fastlzCompress(text.data(), static_cast<int>(text.size()), packed.data(), bound);
    ASSERT_GT(n, 0);
    packed.resize(static_cast<size_t>(n));
    int refused = 0;
    // Starts at 1 and stops before n, so both the empty and the complete stream are left out.
    for (int len = 1; len < n; ++len) {
        Bytes cut(packed.begin(), packed.begin() + len);
        Bytes out;
        const int got = fastlzTestDecompress(cut, static_cast<int>(text.size()), &out);
        if (got == 0) {
            ++refused;
            continue;
        }
        // A cut at an instruction boundary is a valid shorter stream: it must
        // decode to a prefix of the text.
        ASSERT_LT(got, static_cast<int>(text.size()));
        EXPECT_EQ(std::string(out.begin(), out.end()), text.substr(0, out.size()));
    }
    // Guards against a decoder that accepts every cut. A cut after one byte leaves a literal run
    // without its data, so at least that one has to be refused.
    EXPECT_GT(refused, 0);
}

TEST(FastlzTest, RandomCorruptionNeverEscapesTheBuffers) {
    const Bytes data = fastlzTestRandom(3000, 9);
    Bytes input = data;
    // Repeating the first 2000 bytes at distance 3000 puts matches as well as literals into the
    // packed stream, so damage can hit lengths and distances too.
    input.insert(input.end(), data.begin(), data.begin() + 2000);
    Bytes packed(static_cast<size_t>(fastlzCompressBound(static_cast<int>(input.size()))));
    const int n = fastlzCompress(input.data(), static_cast<int>(input.size()), packed.data(),
                                 static_cast<int>(packed.size()));
    ASSERT_GT(n, 0);
    packed.resize(static_cast<size_t>(n));
    std::mt19937 rng(10);
    for (int round = 0; round < 2000; ++round) {
        Bytes bad = packed;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < flips; ++i) bad[rng() % bad.size()] = static_cast<unsigned char>(rng());
        // The limit runs from 1 to 6000 around the true size of 5000, so some rounds have too
        // little room even where the damage is harmless.
        const int maxout = 1 + static_cast<int>(rng() % 6000);
        // Damaged literals may still decode, so only the range of the count is checked and not the
        // content.
        const int got = fastlzTestDecompress(bad, maxout, nullptr);
        ASSERT_GE(got, 0);
        ASSERT_LE(got, maxout);
    }
}

struct FastlzMaxSizeCase {
    int in;
    int out;
};

class FastlzCompressorMaxSizeTest : public ::testing::TestWithParam<FastlzMaxSizeCase> {};

// The product is cut, not rounded up: 10 gives 10.5 and so 10. For 100 the expected value is 104,
// because 1.05f lies slightly below 1.05 and the product stays just under 105.
TEST_P(FastlzCompressorMaxSizeTest, FivePercentTruncated) {
    FastLZCompressor comp;
    EXPECT_EQ(comp.maxCompressedSize(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, FastlzCompressorMaxSizeTest,
                         mosaic_params::Values(FastlzMaxSizeCase{10, 10}, FastlzMaxSizeCase{20, 21},
                                           FastlzMaxSizeCase{100, 104}, FastlzMaxSizeCase{1000, 1050},
                                           FastlzMaxSizeCase{0, 0}));

TEST(FastlzCompressorTest, RoundTripsThroughTheTileCacheInterface) {
    FastLZCompressor comp;
    Bytes grid(3 * 32 * 32, 0);
    // Mostly zeros with every seventh byte set, so the 3072 bytes pack well within the declared
    // maximum.
    for (size_t i = 0; i < grid.size(); i += 7) grid[i] = static_cast<unsigned char>(i);
    Bytes packed(static_cast<size_t>(comp.maxCompressedSize(static_cast<int>(grid.size()))));
    // Starts at -1 so that a size the compressor never wrote would fail the check below.
    int packedSize = -1;
    ASSERT_TRUE(dtStatusSucceed(comp.compress(grid.data(), static_cast<int>(grid.size()), packed.data(),
                                              static_cast<int>(packed.size()), &packedSize)));
    ASSERT_GT(packedSize, 0);
    Bytes out(grid.size());
    int outSize = -1;
    ASSERT_TRUE(dtStatusSucceed(
        comp.decompress(packed.data(), packedSize, out.data(), static_cast<int>(out.size()), &outSize)));
    EXPECT_EQ(outSize, static_cast<int>(grid.size()));
    EXPECT_EQ(out, grid);
}

TEST(FastlzCompressorTest, IncompressibleSmallInputFailsInsteadOfOverrunning) {
    // Three random bytes need four; the declared worst case allows three.
    FastLZCompressor comp;
    const Bytes data = {0x11, 0x22, 0x33};
    // 3 * 1.05 is 3.15, cut to 3, while the packed form needs one instruction byte and three
    // literals.
    const int room = comp.maxCompressedSize(3);
    std::unique_ptr<unsigned char[]> out(new unsigned char[room]);
    int size = -1;
    EXPECT_TRUE(dtStatusFailed(comp.compress(data.data(), 3, out.get(), room, &size)));
}

TEST(FastlzCompressorTest, CorruptTileIsAFailure) {
    FastLZCompressor comp;
    // Writes one literal, then asks for a copy from 6 back when only one byte exists.
    const Bytes bad = {0x00, 'a', 0x20, 0x05};
    Bytes out(64);
    int size = -1;
    EXPECT_TRUE(dtStatusFailed(comp.decompress(bad.data(), static_cast<int>(bad.size()), out.data(), 64, &size)));
    // The size is written on failure too, replacing the -1 with 0.
    EXPECT_EQ(size, 0);
}

}  // namespace fast_lz_test
}  // namespace mosaic
