// A picture whose decoded pixels find no memory is refused for memory, not
// for its data, and the account counts it so a script that asked is told.
// Decoded while the address space may grow by a little only.

#include <gtest/gtest.h>
#include <malloc.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/platform/Image.h"
#include "support/AddressSpaceLeft.h"
#include "support/ChildOfThisBinary.h"

namespace mosaic {
namespace image_out_of_memory_test {

void appendChunk(std::vector<unsigned char>& png, const char* kind,
                 const std::vector<unsigned char>& data) {
    const uint32_t n = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back((unsigned char)(n >> shift));
    std::vector<unsigned char> typed(kind, kind + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    const uint32_t crc = uint32_t(crc32(0, typed.data(), uInt(typed.size())));
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back((unsigned char)(crc >> shift));
}

// A black RGBA PNG of side x side: a few hundred KiB that decode to side² x 4.
std::vector<unsigned char> blackPng(uint32_t side) {
    std::vector<unsigned char> rows(size_t(side) * (size_t(side) * 4 + 1), 0);
    uLongf packedLen = compressBound(uLong(rows.size()));
    std::vector<unsigned char> packed(packedLen);
    if (compress2(packed.data(), &packedLen, rows.data(), uLong(rows.size()), 9) != Z_OK) return {};
    packed.resize(packedLen);
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    for (uint32_t v : {side, side})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back((unsigned char)(v >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

constexpr uint32_t kSide = 8192;  // 256 MiB decoded, the most a decoder allocates for
constexpr uint32_t kSmallSide = 64;
constexpr size_t kRoomBesideMapped = size_t(24) << 20;

// Played in a child of this binary: once the heap met the address-space
// limit, glibc grows it by mappings for the rest of the process, which later
// cases that measure the heap's pages would see.
TEST(ImageOutOfMemory, DISABLED_DecodedInARoomTooSmall) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    {
        // The pictures made so decode: what the child meets is memory.
        const std::vector<unsigned char> small = blackPng(kSmallSide);
        Image whole;
        ASSERT_TRUE(whole.initWithImageData(small.data(), ssize_t(small.size())));
        EXPECT_EQ(whole.getWidth(), int(kSmallSide));
    }
    const std::vector<unsigned char> png = blackPng(kSide);
    ASSERT_FALSE(png.empty());
    const size_t refusals = ContentAccount::process().refusals();
    // What the heap keeps free would otherwise be room for the pixels.
    ::malloc_trim(0);
    ::testing::internal::CaptureStdout();
    Image image;
    const bool decoded = testing::withAddressSpaceLeft(kRoomBesideMapped, [&] {
        return image.initWithImageData(png.data(), ssize_t(png.size()));
    });
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(decoded);
    EXPECT_NE(ContentAccount::process().refusals(), refusals) << out;
    EXPECT_NE(out.find("found no memory (out of memory)"), std::string::npos) << out;
    EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
    EXPECT_NE(out.find("ran out of memory"), std::string::npos) << out;
}

TEST(ImageOutOfMemory, IsRefusedForMemoryAndCountedByTheAccount) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    int status = -1;
    const std::string out = testing::runInAChildOfThisBinary(
        "ImageOutOfMemory.DISABLED_DecodedInARoomTooSmall", "", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

}  // namespace image_out_of_memory_test
}  // namespace mosaic
