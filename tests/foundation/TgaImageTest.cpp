/*
 * Loads small generated TGA files, compares the resulting record with a table, and feeds the
 * parser truncated input. A Python script builds the files once per suite, and the table names
 * each file with the status and pixels it must give. Colours are expected with red first and rows
 * in one fixed order, whatever the file's own row order. Damaged data must still yield a record
 * that carries an error status and no pixels. Each record obtained is handed back to tgaDestroy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/TgaImage.h"
#include "foundation/GeneratedFixtures.h"

namespace mosaic {
namespace tga_image_test {

using TgaBytes = std::vector<unsigned char>;

// Hand-built TGA files: the 18-byte header packed with struct, then pixel
// bytes in the file's B, G, R(, A) order.
const char* const kTgaTestFixtures = R"PY(
import os, struct, sys
d = sys.argv[1]
def hdr(kind, w, h, depth, desc=0):
    return struct.pack("<BBBHHBHHHHBB", 0, 0, kind, 0, 0, 0, 0, 0, w & 0xFFFF, h & 0xFFFF, depth, desc)
def put(name, data):
    open(os.path.join(d, name + ".tga"), "wb").write(data)
px24 = bytes([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])
put("raw24", hdr(2, 2, 2, 24) + px24)
put("raw24_flipped", hdr(2, 2, 2, 24, 0x20) + px24)
put("raw32", hdr(2, 1, 2, 32) + bytes([1, 2, 3, 4, 5, 6, 7, 8]))
put("gray8", hdr(3, 3, 1, 8) + bytes([10, 20, 30]))
put("raw16", hdr(2, 2, 1, 16) + bytes([1, 2, 3, 4]))
put("rle_run", hdr(10, 4, 1, 24) + bytes([0x83, 1, 2, 3]))
put("rle_mixed", hdr(10, 3, 2, 24) + bytes([0x01, 1, 2, 3, 4, 5, 6, 0x83, 7, 8, 9]))
put("rle_flipped", hdr(10, 1, 2, 32, 0x20) + bytes([0x00, 1, 2, 3, 4, 0x80, 5, 6, 7, 8]))
# Packets that claim more pixels than the image has left.
put("rle_overrun_run", hdr(10, 2, 1, 24) + bytes([0xFF, 1, 2, 3]))
put("rle_overrun_literal", hdr(10, 2, 1, 24) + bytes([0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 9]))
put("rle_overrun_then_more", hdr(10, 2, 2, 24) + bytes([0x85, 1, 2, 3, 0x85, 9, 9, 9]))
put("rle_truncated", hdr(10, 4, 1, 24) + bytes([0x81, 1, 2, 3]))
put("rle_truncated_pixel", hdr(10, 4, 1, 24) + bytes([0x83, 1, 2]))
put("rle_truncated_literal", hdr(10, 4, 1, 24) + bytes([0x03, 1, 2, 3, 4, 5]))
put("raw_truncated", hdr(2, 2, 2, 24) + px24[:6])
put("indexed", hdr(1, 2, 2, 8) + bytes(4))
put("type9", hdr(9, 2, 2, 8) + bytes(4))
put("short17", hdr(2, 2, 2, 24)[:17])
put("header_only", hdr(2, 1, 1, 24))
put("width0", hdr(2, 0, 2, 24) + px24)
put("negative_height", hdr(2, 2, -1, 24) + px24)
put("depth15", hdr(2, 2, 2, 15) + px24)
put("huge_rle", hdr(10, 32767, 32767, 32) + bytes([0xFF, 1, 2, 3, 4]))
put("huge_raw", hdr(2, 32767, 32767, 32) + bytes(64))
)PY";

// Copies the raw bytes without skipping white space. A file that cannot be opened gives an empty
// vector, which the caller has to check.
TgaBytes tgaTestRead(const std::string& dir, const std::string& name) {
    std::ifstream in(dir + "/" + name + ".tga", std::ios::binary);
    return TgaBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TgaCase {
    const char* file;
    // Error rows leave the size fields at 0 because those are compared only for TGA_OK.
    int status;
    int width;
    int height;
    int depth;
    TgaBytes pixels;  // expected when status is TGA_OK
};

void PrintTo(const TgaCase& c, std::ostream* os) {
    *os << c.file;
}

class TgaImageTest : public ::testing::TestWithParam<TgaCase> {
protected:
    // Runs before the first test of a suite and again for the suite derived from this class. The
    // directory is static because GoogleTest creates a new fixture object for each test.
    static void SetUpTestSuite() { dir = generated_fixtures::generate("tga", kTgaTestFixtures); }
    static inline std::string dir;
};

// A failed parse still returns a record: the status holds the reason and the pixel pointer is
// null.
TEST_P(TgaImageTest, ParsesToExpectedRecord) {
    const TgaCase& c = GetParam();
    TgaBytes bytes = tgaTestRead(dir, c.file);
    ASSERT_FALSE(bytes.empty());
    TgaImage* image = tgaLoadBuffer(bytes.data(), long(bytes.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->status, c.status);
    if (c.status == TGA_OK) {
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->pixelDepth, c.depth);
        // Stays 0 even for files with descriptor bit 0x20, since their rows have already been
        // reordered during loading.
        EXPECT_EQ(image->flipped, 0);
        ASSERT_NE(image->imageData, nullptr);
        // Only as many bytes as the row lists are compared, so a new row must list width * height
        // * depth / 8 values to cover the whole image.
        EXPECT_EQ(TgaBytes(image->imageData, image->imageData + c.pixels.size()), c.pixels);
    } else {
        EXPECT_EQ(image->imageData, nullptr);
    }
    tgaDestroy(image);
}

// In rle_mixed, 0x01 introduces two literal pixels and 0x83 repeats one pixel four times, which
// fills 3 x 2 and crosses a row end. A packet that claims too much is clipped: in
// rle_overrun_then_more, 0x85 means six pixels but four fit, and the second packet is ignored. Too
// little data is an error, as in rle_truncated, where 0x81 supplies two pixels of four. Red and
// blue are swapped at 24 and 32 bits, while raw16 and gray8 keep their bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, TgaImageTest,
    mosaic_params::Values(
        TgaCase{"raw24", TGA_OK, 2, 2, 24, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        TgaCase{"raw24_flipped", TGA_OK, 2, 2, 24, {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        TgaCase{"raw32", TGA_OK, 1, 2, 32, {3, 2, 1, 4, 7, 6, 5, 8}},
        TgaCase{"gray8", TGA_OK, 3, 1, 8, {10, 20, 30}},
        TgaCase{"raw16", TGA_OK, 2, 1, 16, {1, 2, 3, 4}},
        TgaCase{"rle_run", TGA_OK, 4, 1, 24, {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
        TgaCase{"rle_mixed", TGA_OK, 3, 2, 24, {3, 2, 1, 6, 5, 4, 9, 8, 7, 9, 8, 7, 9, 8, 7, 9, 8, 7}},
        TgaCase{"rle_flipped", TGA_OK, 1, 2, 32, {7, 6, 5, 8, 3, 2, 1, 4}},
        TgaCase{"rle_overrun_run", TGA_OK, 2, 1, 24, {3, 2, 1, 3, 2, 1}},
        TgaCase{"rle_overrun_literal", TGA_OK, 2, 1, 24, {3, 2, 1, 6, 5, 4}},
        TgaCase{"rle_overrun_then_more", TGA_OK, 2, 2, 24, {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
        TgaCase{"rle_truncated", TGA_ERROR_READING_FILE, 0, 0, 0, {}},
        TgaCase{"rle_truncated_pixel", TGA_ERROR_READING_FILE, 0, 0, 0, {}},
        TgaCase{"rle_truncated_literal", TGA_ERROR_READING_FILE, 0, 0, 0, {}},
        TgaCase{"raw_truncated", TGA_ERROR_READING_FILE, 0, 0, 0, {}},
        TgaCase{"header_only", TGA_ERROR_READING_FILE, 0, 0, 0, {}},
        TgaCase{"indexed", TGA_ERROR_INDEXED_COLOR, 0, 0, 0, {}},
        TgaCase{"type9", TGA_ERROR_UNSUPPORTED_TYPE, 0, 0, 0, {}},
        TgaCase{"short17", TGA_ERROR_MEMORY, 0, 0, 0, {}},
        TgaCase{"width0", TGA_ERROR_MEMORY, 0, 0, 0, {}},
        TgaCase{"negative_height", TGA_ERROR_MEMORY, 0, 0, 0, {}},
        TgaCase{"depth15", TGA_ERROR_MEMORY, 0, 0, 0, {}},
        TgaCase{"huge_rle", TGA_ERROR_READING_FILE, 0, 0, 0, {}},
        TgaCase{"huge_raw", TGA_ERROR_READING_FILE, 0, 0, 0, {}}),
    [](const ::testing::TestParamInfo<TgaCase>& info) { return std::string(info.param.file); });

// Derives from the parameterized fixture only to reuse its generated directory. Tests declared
// with TEST_F get no parameter, so GetParam must not be called in them.
class TgaImageFileTest : public TgaImageTest {};

TEST_F(TgaImageFileTest, LoadsAFileThroughFileUtils) {
    TgaImage* image = tgaLoad((dir + "/rle_run.tga").c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->status, TGA_OK);
    EXPECT_EQ(image->width, 4);
    ASSERT_NE(image->imageData, nullptr);
    // The file stores 1, 2, 3 as blue, green, red, so the first byte in memory is the red 3.
    EXPECT_EQ(image->imageData[0], 3);
    tgaDestroy(image);
    // A file that cannot be read gives null, not a record with an error status, so callers of
    // tgaLoad have to check both.
    EXPECT_EQ(tgaLoad((dir + "/missing.tga").c_str()), nullptr);
    EXPECT_EQ(tgaLoad(nullptr), nullptr);
}

TEST(TgaImageNullTest, NullBufferGivesNoRecordAndDestroyIgnoresNull) {
    const unsigned char* none = nullptr;
    EXPECT_EQ(tgaLoadBuffer(none, 100), nullptr);
    tgaDestroy(nullptr);
}

// Every prefix of a valid run-length file must fail cleanly: never read past
// the bytes it was given (the sanitizer build checks the reads).
TEST(TgaImageTruncationTest, EveryPrefixOfAnRLEFileIsHandled) {
    // The 18 header bytes describe 3 x 2 pixels of 32 bits. The packet 0x02 holds three literal
    // pixels in 12 bytes and 0x82 repeats one pixel three times, which makes 36 bytes in total.
    TgaBytes full = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, 0x20,
                     0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x82, 13, 14, 15, 16};
    // Length 0 is included. Its buffer still gets one byte, because malloc(0) may return null and
    // a null buffer yields no record, which the assertion below would reject.
    for (size_t n = 0; n <= full.size(); ++n) {
        // A fresh allocation of exactly n bytes, so any overread is caught.
        auto* copy = static_cast<unsigned char*>(malloc(n > 0 ? n : 1));
        std::copy(full.begin(), full.begin() + long(n), copy);
        TgaImage* image = tgaLoadBuffer(copy, long(n));
        ASSERT_NE(image, nullptr);
        // Below 18 bytes the header is incomplete and the status is TGA_ERROR_MEMORY. From 18 to
        // 35 the pixels are incomplete, and only all 36 bytes load.
        EXPECT_EQ(image->status, n == full.size() ? TGA_OK : (n < 18 ? TGA_ERROR_MEMORY : TGA_ERROR_READING_FILE))
            << n;
        tgaDestroy(image);
        free(copy);
    }
}

}  // namespace tga_image_test
}  // namespace mosaic
