#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/ZipUtils.h"
#include "foundation/GeneratedFixtures.h"

namespace mosaic {
namespace zip_utils_test {

using ZipBytes = std::vector<unsigned char>;

ZipBytes zipTestRead(const std::string& dir, const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return ZipBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The payload the python generators compress: bytes i * 7 mod 251.
ZipBytes zipTestPattern(size_t n) {
    ZipBytes v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 7) % 251);
    return v;
}

const char* const kZipTestStreams = R"PY(
import gzip, sys, zlib, os
d = sys.argv[1]
payload = bytes((i * 7) % 251 for i in range(1 << 20))
open(os.path.join(d, "mib.zlib"), "wb").write(zlib.compress(payload, 6))
gz = gzip.compress(payload)
open(os.path.join(d, "mib.gz"), "wb").write(gz)
open(os.path.join(d, "truncated.gz"), "wb").write(gz[: len(gz) // 2])
small = b"hello, mosaic" * 3
open(os.path.join(d, "small.zlib"), "wb").write(zlib.compress(small))
)PY";

class ZipUtilsStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir = generated_fixtures::generate("ziputils", kZipTestStreams); }
    static ZipBytes read(const char* name) { return zipTestRead(dir, name); }
    static inline std::string dir;
    void TearDown() override {
        if (out != sentinel()) free(out);
    }
    static unsigned char* sentinel() { return reinterpret_cast<unsigned char*>(&sentinelByte); }
    static inline unsigned char sentinelByte = 0;
    // Every call must overwrite it: with the result or with null.
    unsigned char* out = sentinel();
};

TEST_F(ZipUtilsStreamTest, ZlibStreamGrowsFromHintToExactLength) {
    ZipBytes in = read("mib.zlib");
    ASSERT_FALSE(in.empty());
    ssize_t n = ZipUtils::inflateMemoryWithHint(in.data(), ssize_t(in.size()), &out, 256 * 1024);
    ASSERT_EQ(n, ssize_t(1) << 20);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(ZipBytes(out, out + n), zipTestPattern(size_t(n)));
}

TEST_F(ZipUtilsStreamTest, GzipStreamIsDetectedAndInflated) {
    ZipBytes in = read("mib.gz");
    ASSERT_TRUE(ZipUtils::isGZipBuffer(in.data(), ssize_t(in.size())));
    ssize_t n = ZipUtils::inflateMemory(in.data(), ssize_t(in.size()), &out);
    ASSERT_EQ(n, ssize_t(1) << 20);
    EXPECT_EQ(ZipBytes(out, out + n), zipTestPattern(size_t(n)));
}

TEST_F(ZipUtilsStreamTest, TruncatedGzipGivesZeroAndNull) {
    ZipBytes in = read("truncated.gz");
    ASSERT_FALSE(in.empty());
    EXPECT_EQ(ZipUtils::inflateMemory(in.data(), ssize_t(in.size()), &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ZipUtilsStreamTest, CorruptStreamGivesZeroAndNull) {
    ZipBytes in = read("mib.zlib");
    for (size_t i = 10; i < 40; ++i) in[i] ^= 0x5A;
    EXPECT_EQ(ZipUtils::inflateMemory(in.data(), ssize_t(in.size()), &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ZipUtilsStreamTest, NotAStreamGivesZeroAndNull) {
    const unsigned char junk[] = "definitely not deflate data";
    EXPECT_EQ(ZipUtils::inflateMemory(junk, sizeof(junk), &out), 0);
    EXPECT_EQ(out, nullptr);
    out = sentinel();
    EXPECT_EQ(ZipUtils::inflateMemory(nullptr, 10, &out), 0);
    EXPECT_EQ(out, nullptr);
}

// A hint of 0 used to leave nothing to double.
TEST_F(ZipUtilsStreamTest, ZeroHintStillInflates) {
    ZipBytes in = read("small.zlib");
    ssize_t n = ZipUtils::inflateMemoryWithHint(in.data(), ssize_t(in.size()), &out, 0);
    std::string expected;
    for (int i = 0; i < 3; ++i) expected += "hello, mosaic";
    ASSERT_EQ(n, ssize_t(expected.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(n)), expected);
}

TEST(ZipUtilsBombTest, OutputBeyondTheCapFails) {
    // 300 MiB of zeros compress to a few hundred KiB.
    std::string dir = generated_fixtures::generate("ziputils", R"PY(
import sys, zlib, os
c = zlib.compressobj(9)
chunk = bytes(1 << 20)
parts = [c.compress(chunk) for _ in range(300)]
parts.append(c.flush())
open(os.path.join(sys.argv[1], "bomb.zlib"), "wb").write(b"".join(parts))
)PY");
    ZipBytes in = zipTestRead(dir, "bomb.zlib");
    ASSERT_FALSE(in.empty());
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::inflateMemory(in.data(), ssize_t(in.size()), &out), 0);
    EXPECT_EQ(out, nullptr);
}

struct ZipMagicCase {
    ZipBytes bytes;
    bool gzip;
    bool ccz;
};

// Readable, stable test names instead of raw bytes.
void PrintTo(const ZipMagicCase& c, std::ostream* os) {
    *os << c.bytes.size() << " bytes";
    for (size_t i = 0; i < c.bytes.size() && i < 4; ++i) *os << " " << int(c.bytes[i]);
}

class ZipUtilsMagicTest : public ::testing::TestWithParam<ZipMagicCase> {};

ZipBytes zipTestBytes(const std::string& prefix, size_t total) {
    ZipBytes v(prefix.begin(), prefix.end());
    v.resize(total, 0);
    return v;
}

TEST_P(ZipUtilsMagicTest, RecognisesContainers) {
    const ZipMagicCase& c = GetParam();
    EXPECT_EQ(ZipUtils::isGZipBuffer(c.bytes.data(), ssize_t(c.bytes.size())), c.gzip);
    EXPECT_EQ(ZipUtils::isCCZBuffer(c.bytes.data(), ssize_t(c.bytes.size())), c.ccz);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, ZipUtilsMagicTest,
    mosaic_params::Values(ZipMagicCase{{0x1F}, false, false}, ZipMagicCase{{0x1F, 0x8B}, true, false},
                      ZipMagicCase{{0x1F, 0x00, 0x08}, false, false}, ZipMagicCase{{}, false, false},
                      ZipMagicCase{zipTestBytes("CCZ!", 15), false, false},
                      ZipMagicCase{zipTestBytes("CCZ!", 16), false, true},
                      ZipMagicCase{zipTestBytes("CCZp", 16), false, true},
                      ZipMagicCase{zipTestBytes("CCZx", 32), false, false}));

TEST(ZipUtilsMagicNullTest, NullBuffersAreNothing) {
    EXPECT_FALSE(ZipUtils::isGZipBuffer(nullptr, 10));
    EXPECT_FALSE(ZipUtils::isCCZBuffer(nullptr, 32));
}

// A CCZ container: header fields as given, then the zlib stream of payload.
ZipBytes zipTestCCZ(const char* signature, uint16_t type, uint16_t version, uint32_t declaredLength,
                    const ZipBytes& payload) {
    uLongf bound = compressBound(uLong(payload.size()));
    ZipBytes stream(bound);
    EXPECT_EQ(compress(stream.data(), &bound, payload.data(), uLong(payload.size())), Z_OK);
    stream.resize(bound);
    ZipBytes v(signature, signature + 4);
    v.push_back(uint8_t(type >> 8));
    v.push_back(uint8_t(type));
    v.push_back(uint8_t(version >> 8));
    v.push_back(uint8_t(version));
    v.insert(v.end(), 4, 0);
    for (int shift = 24; shift >= 0; shift -= 8) v.push_back(uint8_t(declaredLength >> shift));
    v.insert(v.end(), stream.begin(), stream.end());
    return v;
}

struct CCZCase {
    const char* name;
    uint16_t type;
    uint16_t version;
    // Declared length relative to the payload's real length, or an absolute
    // value when absolute is set.
    int64_t lengthDelta;
    bool absolute;
    size_t truncateBy;
    bool ok;
};

void PrintTo(const CCZCase& c, std::ostream* os) {
    *os << c.name;
}

class ZipUtilsCCZTest : public ::testing::TestWithParam<CCZCase> {};

TEST_P(ZipUtilsCCZTest, PlainContainer) {
    const CCZCase& c = GetParam();
    ZipBytes payload = zipTestPattern(5000);
    uint32_t declared = c.absolute ? uint32_t(c.lengthDelta) : uint32_t(int64_t(payload.size()) + c.lengthDelta);
    ZipBytes buffer = zipTestCCZ("CCZ!", c.type, c.version, declared, payload);
    buffer.resize(buffer.size() - c.truncateBy);
    unsigned char sentinel = 0;
    unsigned char* out = &sentinel;
    int n = ZipUtils::inflateCCZBuffer(buffer.data(), ssize_t(buffer.size()), &out);
    if (c.ok) {
        ASSERT_EQ(n, int(payload.size()));
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(ZipBytes(out, out + n), payload);
    } else {
        EXPECT_EQ(n, -1);
        EXPECT_EQ(out, nullptr);
    }
    if (out != &sentinel) free(out);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ZipUtilsCCZTest,
    mosaic_params::Values(CCZCase{"version0", 0, 0, 0, false, 0, true}, CCZCase{"version2", 0, 2, 0, false, 0, true},
                      CCZCase{"version3", 0, 3, 0, false, 0, false},
                      CCZCase{"compressionType1", 1, 0, 0, false, 0, false},
                      CCZCase{"declaredShorter", 0, 0, -1, false, 0, false},
                      CCZCase{"declaredLonger", 0, 0, 1, false, 0, false},
                      CCZCase{"declaredHuge", 0, 0, 0x7FFFFFFF, true, 0, false},
                      CCZCase{"truncatedStream", 0, 0, 0, false, 100, false}),
    [](const ::testing::TestParamInfo<CCZCase>& info) { return std::string(info.param.name); });

TEST(ZipUtilsCCZShortTest, HeaderOnlyOrShorterFails) {
    ZipBytes buffer = zipTestBytes("CCZ!", 15);
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::inflateCCZBuffer(buffer.data(), ssize_t(buffer.size()), &out), -1);
    EXPECT_EQ(out, nullptr);
    ZipBytes wrong = zipTestBytes("PK\x03\x04", 64);
    EXPECT_EQ(ZipUtils::inflateCCZBuffer(wrong.data(), ssize_t(wrong.size()), &out), -1);
}

class ZipUtilsCipherTest : public ::testing::Test {
protected:
    void SetUp() override { ZipUtils::setPvrEncryptionKey(0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u); }
    // An enciphered container made the way a packer would: plain, then the
    // key stream applied from offset 12.
    ZipBytes enciphered(const ZipBytes& payload, uint16_t version = 0) {
        ZipBytes buffer = zipTestCCZ("CCZp", 0, version, uint32_t(payload.size()), payload);
        EXPECT_TRUE(ZipUtils::cipherCCZBuffer(buffer.data(), ssize_t(buffer.size())));
        return buffer;
    }
};

TEST_F(ZipUtilsCipherTest, EncipheredContainerInflatesAndInputStaysIntact) {
    ZipBytes payload = zipTestPattern(20000);
    ZipBytes buffer = enciphered(payload);
    ZipBytes before = buffer;
    unsigned char* out = nullptr;
    int n = ZipUtils::inflateCCZBuffer(buffer.data(), ssize_t(buffer.size()), &out);
    ASSERT_EQ(n, int(payload.size()));
    EXPECT_EQ(ZipBytes(out, out + n), payload);
    free(out);
    EXPECT_EQ(buffer, before);
    // A second pass over the same bytes reads the same.
    n = ZipUtils::inflateCCZBuffer(buffer.data(), ssize_t(buffer.size()), &out);
    EXPECT_EQ(n, int(payload.size()));
    free(out);
}

TEST_F(ZipUtilsCipherTest, KeyStreamActuallyChangesTheBytes) {
    ZipBytes payload = zipTestPattern(1000);
    ZipBytes plain = zipTestCCZ("CCZp", 0, 0, uint32_t(payload.size()), payload);
    ZipBytes buffer = enciphered(payload);
    ASSERT_EQ(plain.size(), buffer.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 12, buffer.begin()));
    EXPECT_FALSE(std::equal(plain.begin() + 12, plain.end(), buffer.begin() + 12));
}

TEST_F(ZipUtilsCipherTest, WrongKeyFails) {
    ZipBytes buffer = enciphered(zipTestPattern(4000));
    ZipUtils::setPvrEncryptionKeyPart(2, 0x0fedcbaau);
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::inflateCCZBuffer(buffer.data(), ssize_t(buffer.size()), &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ZipUtilsCipherTest, EncipheredVersionOtherThanZeroFails) {
    ZipBytes buffer = enciphered(zipTestPattern(100), 1);
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::inflateCCZBuffer(buffer.data(), ssize_t(buffer.size()), &out), -1);
    EXPECT_EQ(out, nullptr);
}

const char* const kZipTestArchive = R"PY(
import sys, zipfile, os
d = sys.argv[1]
payload = bytes((i * 7) % 251 for i in range(70000))
with zipfile.ZipFile(os.path.join(d, "bundle.zip"), "w") as z:
    z.writestr(zipfile.ZipInfo("a.txt"), b"alpha", compress_type=zipfile.ZIP_STORED)
    z.writestr("dir/b.bin", payload, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("empty.txt", b"")
# The same archive with the deflated entry's data damaged: its CRC no
# longer matches.
raw = bytearray(open(os.path.join(d, "bundle.zip"), "rb").read())
with zipfile.ZipFile(os.path.join(d, "bundle.zip")) as z:
    info = z.getinfo("dir/b.bin")
start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
for i in range(start + 200, start + 260):
    raw[i] ^= 0x21
open(os.path.join(d, "damaged.zip"), "wb").write(bytes(raw))
open(os.path.join(d, "notazip.zip"), "wb").write(b"plain text, no archive here")
)PY";

class ZipUtilsArchiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir = generated_fixtures::generate("ziputils", kZipTestArchive); }
    std::string path(const char* name) { return dir + "/" + name; }
    static inline std::string dir;
};

TEST_F(ZipUtilsArchiveTest, ReadsStoredAndDeflatedEntries) {
    ssize_t size = -1;
    unsigned char* data = ZipUtils::getFileDataFromZip(path("bundle.zip"), "a.txt", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size_t(size)), "alpha");
    free(data);

    data = ZipUtils::getFileDataFromZip(path("bundle.zip"), "dir/b.bin", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ZipBytes(data, data + size), zipTestPattern(70000));
    free(data);

    data = ZipUtils::getFileDataFromZip(path("bundle.zip"), "empty.txt", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0);
    free(data);
}

TEST_F(ZipUtilsArchiveTest, MissingThingsGiveNullAndZeroSize) {
    struct {
        std::string archive;
        const char* entry;
    } cases[] = {
        {path("bundle.zip"), "A.txt"},        // names compare case-sensitively
        {path("bundle.zip"), "missing"},
        {path("nothere.zip"), "a.txt"},
        {path("notazip.zip"), "a.txt"},
        {"", "a.txt"},
        {path("damaged.zip"), "dir/b.bin"},  // CRC mismatch
    };
    for (const auto& c : cases) {
        ssize_t size = 99;
        unsigned char* data = ZipUtils::getFileDataFromZip(c.archive, c.entry, &size);
        EXPECT_EQ(data, nullptr) << c.archive << " " << c.entry;
        EXPECT_EQ(size, 0) << c.archive << " " << c.entry;
        free(data);
    }
}

}  // namespace zip_utils_test
}  // namespace mosaic
