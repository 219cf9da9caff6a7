// Image decoding of the GPU texture containers: PVR versions 2 and 3, ETC1 in
// PKM, S3TC in DDS and ATITC in KTX. PVR and KTX files are built by hand (no
// Debian tool writes them); PKM comes from etc1tool and DDS from ImageMagick.
// Bad headers, cut-off levels and huge sizes must fail cleanly.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/platform/ETC1Decoder.h"
#include "engine/platform/Image.h"
#include "engine/platform/PVRTCDecoder.h"
#include "platform/ImageTestSupport.h"

namespace mosaic {
namespace image_containers_test {

using imagetest::Bytes;
using imagetest::LEWriter;
using Px = std::array<int, 4>;

// The copy spans getDataLen() bytes, and how much that covers depends on the path taken: the whole
// level chain for an uncompressed PVR or a DDS file, but only level 0 after a PVRTC software
// decode.
Bytes containerBytes(const Image& image) {
    return Bytes(image.getData(), image.getData() + image.getDataLen());
}

// Reads level 0 and assumes 4 bytes per pixel with no row padding, so it suits the 32-bit formats
// only; RGB888 results are compared byte by byte instead. For x = 3, y = 5 in an 8-pixel-wide
// image the offset is (5 * 8 + 3) * 4 = 172.
Px containerPixel(const Image& image, int x, int y) {
    const unsigned char* p = image.getData() + (size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool containerDecode(Image& image, const Bytes& bytes) {
    return image.initWithImageData(bytes.data(), ssize_t(bytes.size()));
}

// Neighbouring bytes differ, so a payload read from a shifted offset cannot compare equal. Values
// wrap after 255: with the default start, byte 0 is 1, byte 254 is 255 and byte 255 is 0.
Bytes containerSequence(size_t n, int start = 1) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(start + int(i));
    return out;
}

// The GPU capabilities an image decodes for; restored after every test.
class ContainerTest : public ::testing::Test {
protected:
    // GoogleTest calls this even when an ASSERT ended the test early. Without it, the extensions
    // set by gpu() and the process-wide PVR flag would leak into the next test, and many tests
    // here rely on no GPU being described.
    void TearDown() override {
        Configuration::destroyInstance();
        Image::setPVRImagesHavePremultipliedAlpha(false);
    }
    // Has to run before the decode it is meant to affect, because the output format is settled
    // while decoding. The default maxTextureSize of 0 does not stop the small images used here
    // from decoding.
    static void gpu(const std::string& extensions, int maxTextureSize = 0) {
        Configuration::GPUInfo info;
        info.hasExtensions = true;
        info.extensions = extensions;
        info.maxTextureSize = maxTextureSize;
        Configuration::getInstance()->applyGPUInfo(info);
    }
    // Tries the lengths from, from + step and so on, always short of the full size. Starting at 0
    // includes empty input. A file that is invalid as a whole would pass too, so it helps to
    // decode the complete file first, as several callers do.
    void expectPrefixesFail(const Bytes& whole, size_t from, size_t step = 1) {
        for (size_t n = from; n < whole.size(); n += step) {
            // A new image for each length, so that the null data pointer checked below is the
            // result of this one decode and not of an earlier one.
            Image image;
            EXPECT_FALSE(image.initWithImageData(whole.data(), ssize_t(n))) << "prefix " << n;
            EXPECT_EQ(image.getData(), nullptr);
        }
    }
};

// ---- PVR version 2 -------------------------------------------------------------

Bytes pvr2(uint32_t width, uint32_t height, uint32_t formatCode, const Bytes& payload, int64_t dataLength = -1) {
    // Thirteen 4-byte fields make up the 52-byte header, with height ahead of width. A negative
    // dataLength means the real payload size; 0 or a larger value makes the header disagree with
    // the file on purpose.
    LEWriter w;
    // The fourth field stays 0 even for files with several levels, and the tests still expect two
    // or three of them: the level count follows from the data length, not from this field.
    w.u32(52).u32(height).u32(width).u32(0).u32(formatCode);
    w.u32(dataLength < 0 ? uint32_t(payload.size()) : uint32_t(dataLength));
    w.u32(32).u32(0).u32(0).u32(0).u32(0).text("PVR!", 4).u32(1);
    return w.append(payload).bytes;
}

struct Pvr2FormatCase {
    const char* name;
    uint32_t code;
    PixelFormat format;
    int bytesPerPixel;
};

class Pvr2FormatTest : public ContainerTest, public ::testing::WithParamInterface<Pvr2FormatCase> {};

// Uncompressed pixels must come out unchanged, with the single level starting at the image data
// itself. The payload fills exactly one 2 × 2 level, so no second level can appear.
TEST_P(Pvr2FormatTest, UncompressedLevelInPlace) {
    const Pvr2FormatCase& c = GetParam();
    const Bytes payload = containerSequence(size_t(2 * 2 * c.bytesPerPixel));
    Image image;
    ASSERT_TRUE(containerDecode(image, pvr2(2, 2, c.code, payload)));
    EXPECT_EQ(image.getFileType(), Image::Format::PVR);
    EXPECT_EQ(image.getRenderFormat(), c.format);
    EXPECT_EQ(image.getBitPerPixel(), c.bytesPerPixel * 8);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    ASSERT_EQ(image.getNumberOfMipmaps(), 1);
    EXPECT_EQ(image.getMipmaps()[0].address, image.getData());
    EXPECT_EQ(image.getMipmaps()[0].len, 2 * 2 * c.bytesPerPixel);
    EXPECT_EQ(containerBytes(image), payload);
}

// No GPU is described for these cases, so each row must decode without any extension. Code 0x1A
// (BGRA) is left out because it needs one; it has its own test below.
INSTANTIATE_TEST_SUITE_P(Table, Pvr2FormatTest,
                         mosaic_params::Values(Pvr2FormatCase{"RGBA8888", 0x12, PixelFormat::RGBA8888, 4},
                                           Pvr2FormatCase{"RGBA4444", 0x10, PixelFormat::RGBA4444, 2},
                                           Pvr2FormatCase{"RGBA5551", 0x11, PixelFormat::RGB5A1, 2},
                                           Pvr2FormatCase{"RGB565", 0x13, PixelFormat::RGB565, 2},
                                           Pvr2FormatCase{"RGB888", 0x15, PixelFormat::RGB888, 3},
                                           Pvr2FormatCase{"A8", 0x1B, PixelFormat::A8, 1},
                                           Pvr2FormatCase{"I8", 0x16, PixelFormat::I8, 1},
                                           Pvr2FormatCase{"AI88", 0x17, PixelFormat::AI88, 2}),
                         [](const ::testing::TestParamInfo<Pvr2FormatCase>& info) {
                             // GoogleTest appends this to the test name, so each name must be
                             // unique within the table and use only letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

TEST_F(ContainerTest, Pvr2MipmapChainDownToOnePixel) {
    // 4 × 4, 2 × 2 and 1 × 1 RGBA8888 levels: 64 + 16 + 4 bytes.
    const Bytes payload = containerSequence(84);
    Image image;
    ASSERT_TRUE(containerDecode(image, pvr2(4, 4, 0x12, payload)));
    ASSERT_EQ(image.getNumberOfMipmaps(), 3);
    const MipmapInfo* levels = image.getMipmaps();
    EXPECT_EQ(levels[0].len, 64);
    EXPECT_EQ(levels[1].len, 16);
    EXPECT_EQ(levels[2].len, 4);
    // Levels lie back to back: level 1 starts after the 64 bytes of level 0, and level 2 after 64
    // + 16 = 80.
    EXPECT_EQ(levels[1].address, image.getData() + 64);
    EXPECT_EQ(levels[2].address, image.getData() + 80);
    EXPECT_EQ(levels[2].address[0], payload[80]);
    EXPECT_EQ(image.getDataLen(), 84);
}

// The same bytes are decoded twice and only the static setting changes in between, so the result
// comes from that setting and not from the file. The setting is read at decode time, hence the
// order of the calls.
TEST_F(ContainerTest, Pvr2PremultipliedFlagIsProcessWide) {
    const Bytes file = pvr2(1, 1, 0x12, {1, 2, 3, 4});
    Image before, after;
    ASSERT_TRUE(containerDecode(before, file));
    EXPECT_FALSE(before.hasPremultipliedAlpha());
    Image::setPVRImagesHavePremultipliedAlpha(true);
    ASSERT_TRUE(containerDecode(after, file));
    EXPECT_TRUE(after.hasPremultipliedAlpha());
}

// 8 × 8 PVRTC 4 bpp: 2 × 2 blocks for level 0 and again for the 4 × 4 level.
Bytes pvrtcBlocks(int blockCount, uint32_t modulation, uint32_t colours) {
    // Each 8-byte block is a modulation word followed by a colour word. In 0x801FFC00 the low half
    // 0xFC00 is opaque colour A with red at 31, and the high half 0x801F is opaque colour B with
    // blue at 31. Modulation of all zeros picks A, all ones picks B.
    LEWriter w;
    for (int i = 0; i < blockCount; ++i) w.u32(modulation).u32(colours);
    return w.bytes;
}

// The two levels share their colour words but select opposite colours, so decoding level 1 from
// level 0's blocks would give red where blue is expected.
TEST_F(ContainerTest, Pvr2PvrtcWithoutSupportIsDecodedPerLevel) {
    const Bytes level0 = pvrtcBlocks(4, 0x00000000, 0x801FFC00);  // colour A: red
    const Bytes level1 = pvrtcBlocks(4, 0xFFFFFFFF, 0x801FFC00);  // colour B: blue
    Bytes payload = level0;
    payload.insert(payload.end(), level1.begin(), level1.end());
    Image image;
    ASSERT_TRUE(containerDecode(image, pvr2(8, 8, 0x19, payload)));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    ASSERT_EQ(image.getNumberOfMipmaps(), 2);
    EXPECT_EQ(image.getData(), image.getMipmaps()[0].address);
    // After this software decode the data length covers level 0 only (256 bytes), although two
    // levels exist. Level 1 must be reached through its own mipmap entry.
    EXPECT_EQ(image.getDataLen(), 8 * 8 * 4);
    EXPECT_EQ(image.getMipmaps()[1].len, 4 * 4 * 4);
    std::vector<uint8_t> expected(8 * 8 * 4);
    pvrtc_decode(level0.data(), 8, 8, expected.data(), false);
    EXPECT_EQ(containerBytes(image), Bytes(expected.begin(), expected.end()));
    // The comparison above uses the engine's own decoder as reference, so this fixed colour checks
    // the decoder too. All blocks of the level are equal, so blending between neighbours changes
    // nothing and any pixel will do.
    EXPECT_EQ(containerPixel(image, 3, 5), (Px{255, 0, 0, 255}));
    const unsigned char* small = image.getMipmaps()[1].address;
    EXPECT_EQ((Px{small[0], small[1], small[2], small[3]}), (Px{0, 0, 255, 255}));
}

TEST_F(ContainerTest, Pvr2Pvrtc2bppWithoutSupport) {
    // 16 × 8: 2 × 2 blocks of 8 × 4; one level.
    const Bytes payload = pvrtcBlocks(4, 0xFFFFFFFF, 0x801FFC00);
    Image image;
    // Four 8-byte blocks are 32 bytes, which is 16 * 8 * 2 / 8, so level 0 uses up the data and no
    // second level follows.
    ASSERT_TRUE(containerDecode(image, pvr2(16, 8, 0x18, payload)));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image.getNumberOfMipmaps(), 1);
    EXPECT_EQ(image.getDataLen(), 16 * 8 * 4);
    EXPECT_EQ(containerPixel(image, 15, 7), (Px{0, 0, 255, 255}));
}

// With the extension present the blocks pass through untouched. Eight blocks make two levels of 32
// bytes each.
TEST_F(ContainerTest, Pvr2PvrtcWithSupportKeepsTheBlocks) {
    gpu("GL_IMG_texture_compression_pvrtc");
    Bytes payload = pvrtcBlocks(8, 0x12345678, 0x801FFC00);
    Image image;
    ASSERT_TRUE(containerDecode(image, pvr2(8, 8, 0x19, payload)));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::PVRTC4A);
    EXPECT_TRUE(image.isCompressed());
    EXPECT_EQ(image.getBitPerPixel(), 4);
    ASSERT_EQ(image.getNumberOfMipmaps(), 2);
    EXPECT_EQ(image.getMipmaps()[0].len, 32);
    // A 4 × 4 level at 4 bits per pixel would need only 8 bytes, but PVRTC stores at least 2 × 2
    // blocks, so level 1 also takes 32 bytes.
    EXPECT_EQ(image.getMipmaps()[1].address, image.getData() + 32);
    EXPECT_EQ(containerBytes(image), payload);
}

TEST_F(ContainerTest, Pvr2BgraAndNonPowerOfTwoNeedSupport) {
    const Bytes bgra = pvr2(2, 2, 0x1A, containerSequence(16));
    const Bytes npot = pvr2(3, 3, 0x12, containerSequence(36));
    // One image serves all four decodes, so a failed attempt must leave it usable, and a second
    // success must replace the first result.
    Image image;
    EXPECT_FALSE(containerDecode(image, bgra));
    EXPECT_FALSE(containerDecode(image, npot));
    gpu("GL_IMG_texture_format_BGRA888");  // a probed GPU also reports non-power-of-two support
    ASSERT_TRUE(containerDecode(image, bgra));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::BGRA8888);
    ASSERT_TRUE(containerDecode(image, npot));
    EXPECT_EQ(image.getWidth(), 3);
}

// The limit is inclusive: 4 passes and 8 fails. Both payloads fill their level exactly (64 and 256
// bytes), so only the dimensions can cause the failure.
TEST_F(ContainerTest, DimensionsAreCappedByTheMaximumTextureSize) {
    gpu("", 4);
    EXPECT_EQ(Image::getMaxDecodeDimension(), 4);
    Image image;
    EXPECT_TRUE(containerDecode(image, pvr2(4, 4, 0x12, containerSequence(64))));
    EXPECT_FALSE(containerDecode(image, pvr2(8, 8, 0x12, containerSequence(256))));
}

struct BadFileCase {
    const char* name;
    // A function rather than ready bytes, so a file is built when its test runs and not while the
    // tests are being registered.
    std::function<Bytes()> make;
};

class ContainerBadFileTest : public ContainerTest, public ::testing::WithParamInterface<BadFileCase> {};

// Shared by the PVR, PKM, DDS and KTX tables below. Besides returning false, a failed decode must
// leave no data pointer, length or level count behind. No GPU is described, so formats that depend
// on an extension belong here as well.
TEST_P(ContainerBadFileTest, FailsWithoutData) {
    const Bytes file = GetParam().make();
    Image image;
    EXPECT_FALSE(containerDecode(image, file));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getDataLen(), 0);
    EXPECT_EQ(image.getNumberOfMipmaps(), 0);
}

// ---- PVR version 3 -------------------------------------------------------------

constexpr uint64_t kPvr3RGBA8888 = 0x0808080861626772ULL;

// Unlike version 2, this header declares its level count, so mipmaps can disagree with the
// payload. A negative metadataLength means the real size of the metadata.
Bytes pvr3(uint32_t width, uint32_t height, uint64_t format, const Bytes& payload, uint32_t flags = 0,
           uint32_t mipmaps = 1, const Bytes& metadata = {}, int64_t metadataLength = -1) {
    LEWriter w;
    w.u8(0x50).u8(0x56).u8(0x52).u8(0x03).u32(flags).u64(format).u32(0).u32(0);
    // Height again comes before width. The fixed part ends with the metadata length and is 52
    // bytes long; metadata follows it, then the pixels.
    w.u32(height).u32(width).u32(1).u32(1).u32(1).u32(mipmaps);
    w.u32(metadataLength < 0 ? uint32_t(metadata.size()) : uint32_t(metadataLength));
    return w.append(metadata).append(payload).bytes;
}

struct Pvr3Case {
    const char* name;
    // Uncompressed codes hold the channel letters in the low four bytes and their bit widths in
    // the high four. 0x0005060500626772 reads r, g, b with 5, 6, 5 bits. Small numbers such as 6
    // for ETC1 name compressed formats instead.
    uint64_t code;
    uint32_t flags;
    PixelFormat format;
    int bytesPerPixel;
    // Follows the bit of value 2 in flags, not the process-wide setting that version 2 uses.
    bool premultiplied;
};

class Pvr3FormatTest : public ContainerTest, public ::testing::WithParamInterface<Pvr3Case> {};

TEST_P(Pvr3FormatTest, FormatAndPremultipliedFlag) {
    const Pvr3Case& c = GetParam();
    const Bytes payload = containerSequence(size_t(2 * 2 * c.bytesPerPixel));
    // The byte 0xEE cannot occur in the payload, which holds at most the values 1 to 16, so
    // reading metadata as pixels would show in the comparison.
    const Bytes metadata(12, 0xEE);
    Image image;
    ASSERT_TRUE(containerDecode(image, pvr3(2, 2, c.code, payload, c.flags, 1, metadata)));
    EXPECT_EQ(image.getRenderFormat(), c.format);
    EXPECT_EQ(image.hasPremultipliedAlpha(), c.premultiplied);
    EXPECT_EQ(image.getNumberOfMipmaps(), 1);
    // The metadata block is skipped.
    EXPECT_EQ(containerBytes(image), payload);
}

// The row with flags 0xFFFFFFFD sets every bit except the one of value 2, so it proves that no
// other bit turns premultiplied alpha on.
INSTANTIATE_TEST_SUITE_P(
    Table, Pvr3FormatTest,
    mosaic_params::Values(Pvr3Case{"flags0", kPvr3RGBA8888, 0, PixelFormat::RGBA8888, 4, false},
                      Pvr3Case{"flags2", kPvr3RGBA8888, 2, PixelFormat::RGBA8888, 4, true},
                      Pvr3Case{"otherFlagBits", kPvr3RGBA8888, 0xFFFFFFFD, PixelFormat::RGBA8888, 4, false},
                      Pvr3Case{"RGB565", 0x0005060500626772ULL, 0, PixelFormat::RGB565, 2, false},
                      Pvr3Case{"RGB888", 0x0008080800626772ULL, 0, PixelFormat::RGB888, 3, false},
                      Pvr3Case{"RGBA4444", 0x0404040461626772ULL, 0, PixelFormat::RGBA4444, 2, false},
                      Pvr3Case{"RGBA5551", 0x0105050561626772ULL, 0, PixelFormat::RGB5A1, 2, false},
                      Pvr3Case{"A8", 0x0000000800000061ULL, 0, PixelFormat::A8, 1, false},
                      Pvr3Case{"L8", 0x000000080000006CULL, 0, PixelFormat::I8, 1, false},
                      Pvr3Case{"LA88", 0x000008080000616CULL, 2, PixelFormat::AI88, 2, true}),
    [](const ::testing::TestParamInfo<Pvr3Case>& info) { return std::string(info.param.name); });

// Two ETC1 blocks per row, two rows: an 8 × 8 level.
Bytes containerEtcBlocks(int count) {
    // The two blocks alternate, starting with the first. Bit 1 of a block's fourth byte selects
    // differential colours: it is clear in 0x1C and set in 0x2B, so any even count covers both
    // ways of storing ETC1 colours.
    static const unsigned char blocks[16] = {0xF0, 0x80, 0x0F, 0x1C, 0x82, 0x00, 0x80, 0x01,
                                             0x84, 0xF8, 0x03, 0x2B, 0x00, 0x00, 0x00, 0x00};
    Bytes out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), blocks + (i % 2) * 8, blocks + (i % 2) * 8 + 8);
    return out;
}

TEST_F(ContainerTest, Pvr3Etc1IsDecodedToRgb) {
    const Bytes payload = containerEtcBlocks(4);
    Image image;
    ASSERT_TRUE(containerDecode(image, pvr3(8, 8, 6, payload)));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGB888);
    ASSERT_EQ(image.getDataLen(), 8 * 8 * 3);
    EXPECT_EQ(image.getData(), image.getMipmaps()[0].address);
    std::vector<unsigned char> expected(8 * 8 * 3);
    // A stride of 24 is 8 pixels of 3 bytes, so the reference rows are packed just like the
    // image's. The decoder returns 0 on success.
    ASSERT_EQ(etc1_decode_image(payload.data(), expected.data(), 8, 8, 3, 24), 0);
    EXPECT_EQ(containerBytes(image), Bytes(expected.begin(), expected.end()));
}

TEST_F(ContainerTest, Pvr3KeepsAtMostSixteenLevels) {
    // 1 × 1 RGBA8888, 20 levels declared and present.
    Image image;
    // Halving stops at one pixel, so each of the 20 levels takes 4 bytes, 80 in all. Levels past
    // the limit are dropped without failing the decode; the last one kept, number 15, starts at 15
    // * 4 = 60.
    ASSERT_TRUE(containerDecode(image, pvr3(1, 1, kPvr3RGBA8888, containerSequence(80), 0, 20)));
    EXPECT_EQ(image.getNumberOfMipmaps(), Image::MIPMAP_MAX);
    EXPECT_EQ(image.getMipmaps()[15].address, image.getData() + 60);

    // A declared count of 0 is read as one level.
    Image zeroLevels;
    ASSERT_TRUE(containerDecode(zeroLevels, pvr3(1, 1, kPvr3RGBA8888, containerSequence(4), 0, 0)));
    EXPECT_EQ(zeroLevels.getNumberOfMipmaps(), 1);
}

TEST_F(ContainerTest, Pvr3TruncationFails) {
    // Three levels of 64 + 16 + 4 bytes sit behind 8 bytes of metadata. Since the header declares
    // all three, even a file cut exactly between two levels must fail instead of yielding a
    // shorter chain.
    const Bytes whole = pvr3(4, 4, kPvr3RGBA8888, containerSequence(84), 0, 3, Bytes(8, 1));
    Image image;
    ASSERT_TRUE(containerDecode(image, whole));
    expectPrefixesFail(whole, 0);
    const Bytes pvrtc = pvr3(8, 8, 3, pvrtcBlocks(4, 0, 0x801FFC00));
    expectPrefixesFail(pvrtc, 0);
}

// Sizes are chosen with care. In v2HugeSize, 2^30 * 2^30 * 4 is 2^62, which would wrap to 0 in 32
// bits and seem to fit any file. v2LevelCutShort gives 60 of the 64 bytes needed, and
// v2PvrtcCutShort three of four blocks.
INSTANTIATE_TEST_SUITE_P(
    Pvr, ContainerBadFileTest,
    mosaic_params::Values(
        BadFileCase{"v2UnknownFormat", [] { return pvr2(2, 2, 0x20, containerSequence(16)); }},
        BadFileCase{"v2NoDataLength", [] { return pvr2(2, 2, 0x12, containerSequence(16), 0); }},
        BadFileCase{"v2DataLengthPastTheFile", [] { return pvr2(2, 2, 0x12, containerSequence(16), 32); }},
        BadFileCase{"v2LevelCutShort", [] { return pvr2(4, 4, 0x12, containerSequence(60)); }},
        BadFileCase{"v2ZeroWidth", [] { return pvr2(0, 4, 0x12, containerSequence(16)); }},
        BadFileCase{"v2HugeSize", [] { return pvr2(1u << 30, 1u << 30, 0x12, containerSequence(64)); }},
        BadFileCase{"v2PvrtcCutShort", [] { return pvr2(8, 8, 0x19, pvrtcBlocks(3, 0, 0)); }},
        BadFileCase{"v2BadTag",
                    [] {
                        Bytes b = pvr2(2, 2, 0x12, containerSequence(16));
                        // Offset 44 is the first letter of the "PVR!" tag, after eleven 4-byte
                        // fields. The rest of the file stays valid, so only the tag can cause the
                        // failure.
                        b[44] = 'X';
                        return b;
                    }},
        BadFileCase{"v3Dxt1WithoutS3tc", [] { return pvr3(4, 4, 7, containerSequence(8)); }},
        BadFileCase{"v3Dxt5WithoutS3tc", [] { return pvr3(4, 4, 11, containerSequence(16)); }},
        BadFileCase{"v3Bgra", [] { return pvr3(2, 2, 0x0808080861726762ULL, containerSequence(16)); }},
        BadFileCase{"v3UnknownFormat", [] { return pvr3(2, 2, 0x0808080861626773ULL, containerSequence(16)); }},
        BadFileCase{"v3MetadataPastTheFile",
                    [] { return pvr3(2, 2, kPvr3RGBA8888, containerSequence(16), 0, 1, {}, 1000); }},
        BadFileCase{"v3HugeSize", [] { return pvr3(0x7FFFFFFF, 2, kPvr3RGBA8888, containerSequence(16)); }},
        BadFileCase{"v3ZeroHeight", [] { return pvr3(2, 0, kPvr3RGBA8888, containerSequence(16)); }},
        BadFileCase{"v3EtcCutShort", [] { return pvr3(8, 8, 6, containerEtcBlocks(3)); }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// ---- ETC1 in PKM ---------------------------------------------------------------

Bytes pkm(int width, int height, const Bytes& blocks) {
    Bytes out = {'P', 'K', 'M', ' ', '1', '0', 0, 0};
    // The header carries the size rounded up to whole 4 × 4 blocks as well as the real one: a
    // width of 6 gives (6 + 3) & ~3 = 8.
    const int ew = (width + 3) & ~3, eh = (height + 3) & ~3;
    for (int v : {ew, eh, width, height}) {
        // PKM stores these 16-bit values high byte first, unlike the little-endian headers of the
        // other containers here.
        out.push_back(static_cast<unsigned char>(v >> 8));
        out.push_back(static_cast<unsigned char>(v));
    }
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

// The tool decodes its own PKM to a PNG, and that PNG is the reference. Encoding losses are thus
// in both images, and the bytes can be compared for exact equality.
TEST_F(ContainerTest, PkmFromEtc1toolMatchesItsOwnDecode) {
    MOSAIC_REQUIRE_TOOL(imagetest::kEtc1tool);
    const std::string dir = imagetest::scratchDir();
    Bytes rgb;
    // A 6 × 6 image takes 2 × 2 blocks with the right and bottom ones only partly used, so the
    // decoder has to crop. The ramp reaches at most 45 + 25 = 70, and 120 + 70 = 190 still fits a
    // byte.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Brightness ramps, which ETC1's per-pixel modifiers represent well.
            const int v = x * 9 + y * 5;
            rgb.insert(rgb.end(), {uint8_t(120 + v), uint8_t(70 + v), uint8_t(40 + v)});
        }
    imagetest::makePng(dir, dir + "src.png", 6, 6, 2, 8, rgb);
    ASSERT_EQ(imagetest::run(std::string(imagetest::kEtc1tool) + " " + imagetest::quote(dir + "src.png") +
                             " --encode -o " + imagetest::quote(dir + "src.pkm")),
              0);
    ASSERT_EQ(imagetest::run(std::string(imagetest::kEtc1tool) + " " + imagetest::quote(dir + "src.pkm") +
                             " --decode -o " + imagetest::quote(dir + "ref.png")),
              0);
    Image ours, reference;
    ASSERT_TRUE(containerDecode(ours, imagetest::readBytes(dir + "src.pkm")));
    ASSERT_TRUE(containerDecode(reference, imagetest::readBytes(dir + "ref.png")));
    EXPECT_EQ(ours.getFileType(), Image::Format::ETC);
    EXPECT_EQ(ours.getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(ours.getWidth(), 6);
    EXPECT_EQ(ours.getHeight(), 6);
    EXPECT_EQ(ours.getDataLen(), 6 * 6 * 3);
    // Must hold before the bytes are compared, since another pixel layout in the reference would
    // make that comparison meaningless.
    ASSERT_EQ(reference.getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(containerBytes(ours), containerBytes(reference));
    // The top-left block is whole, so it stays near the source.
    EXPECT_NEAR(int(ours.getData()[0]), int(rgb[0]), 16);
}

TEST_F(ContainerTest, PkmHandBuiltAlwaysRgb888) {
    Image image;
    ASSERT_TRUE(containerDecode(image, pkm(4, 4, containerEtcBlocks(1))));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGB888);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    // PKM holds a single image, and no mipmap entry is recorded for it, whereas PVR, DDS and KTX
    // files report at least one.
    EXPECT_EQ(image.getNumberOfMipmaps(), 0);
    const unsigned char* p = image.getData();
    // The first half of the block has 4-bit colours 15, 8, 0, which expand to 255, 136, 0. Pixel 0
    // adds 8: red clamps at 255, green becomes 144 and blue 8. The fourth value only fills up Px,
    // as RGB888 has no alpha.
    EXPECT_EQ((Px{p[0], p[1], p[2], 0}), (Px{255, 144, 8, 0}));
    expectPrefixesFail(pkm(8, 8, containerEtcBlocks(4)), 0);
}

// An 8 × 4 image needs two blocks, so the second case is one block short.
INSTANTIATE_TEST_SUITE_P(Pkm, ContainerBadFileTest,
                         mosaic_params::Values(BadFileCase{"zeroSize", [] { return pkm(0, 0, containerEtcBlocks(1)); }},
                                           BadFileCase{"blocksMissing",
                                                       [] { return pkm(8, 4, containerEtcBlocks(1)); }}),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- S3TC in DDS ---------------------------------------------------------------

Bytes dds(uint32_t width, uint32_t height, uint32_t mipmaps, const char* fourCC, const Bytes& payload) {
    // The magic and the fields up to the four-character code take 88 bytes; the zeros after it
    // fill the header up to 128, where the blocks begin.
    LEWriter w;
    w.text("DDS ", 4).u32(124).u32(0x000A1007).u32(height).u32(width).u32(0).u32(0).u32(mipmaps);
    w.zeros(44).u32(32).u32(4).text(fourCC, 4);
    w.zeros(128 - w.bytes.size());
    return w.append(payload).bytes;
}

// Two 5:6:5 colours, then a 2-bit index per pixel with pixel 0 in the lowest bits. The same layout
// serves as the colour half of DXT5 blocks and for the ATC blocks below.
Bytes dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices) {
    LEWriter w;
    w.u16(c0).u16(c1).u32(indices);
    return w.bytes;
}

struct DdsToolCase {
    const char* name;
    const char* compression;
    const char* colour;
    int alpha;
};

class DdsToolTest : public ContainerTest, public ::testing::WithParamInterface<DdsToolCase> {};

TEST_P(DdsToolTest, ImageMagickMipmapsDecodeToRgba) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    const DdsToolCase& c = GetParam();
    const std::string dir = imagetest::scratchDir();
    const std::string out = dir + "t.dds";
    // ImageMagick counts the mipmaps after the base image, so asking for 3 gives the four levels
    // 8, 4, 2 and 1 pixels wide that are checked below.
    ASSERT_EQ(imagetest::run(std::string(imagetest::kConvert) + " -size 8x8 " + imagetest::quote(c.colour) +
                             " -define dds:compression=" + c.compression + " -define dds:mipmaps=3 " +
                             imagetest::quote(out)),
              0);
    Image image;
    ASSERT_TRUE(containerDecode(image, imagetest::readBytes(out)));
    EXPECT_EQ(image.getFileType(), Image::Format::S3TC);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    ASSERT_EQ(image.getNumberOfMipmaps(), 4);
    // Decoded RGBA sizes. The 2 × 2 and 1 × 1 levels still occupy a whole 4 × 4 block in the file,
    // but only the pixels they cover are written, hence 16 and 4 bytes.
    const int lengths[4] = {256, 64, 16, 4};
    const unsigned char* next = image.getData();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.getMipmaps()[i].len, lengths[i]);
        EXPECT_EQ(image.getMipmaps()[i].address, next);
        next += lengths[i];
    }
    EXPECT_EQ(image.getDataLen(), 256 + 64 + 16 + 4);
    // A flat colour survives block compression within the 5:6:5 endpoints
    // and the decoder's one-third mixes.
    for (int i = 0; i < 4; ++i) {
        const unsigned char* p = image.getMipmaps()[i].address;
        EXPECT_NEAR(p[0], 200, 12) << "level " << i;
        EXPECT_NEAR(p[1], 100, 12) << "level " << i;
        EXPECT_NEAR(p[2], 50, 12) << "level " << i;
        // DXT3 stores alpha in 4 bits, in steps of 17. The neighbours of 128 are 119 and 136, so a
        // tolerance of 9 admits either rounding.
        EXPECT_NEAR(p[3], c.alpha, 9) << "level " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Compressions, DdsToolTest,
                         mosaic_params::Values(DdsToolCase{"dxt1", "dxt1", "xc:rgb(200,100,50)", 255},
                                           DdsToolCase{"dxt3", "dxt3", "xc:rgba(200,100,50,0.5)", 128},
                                           DdsToolCase{"dxt5", "dxt5", "xc:rgba(200,100,50,0.5)", 128}),
                         [](const ::testing::TestParamInfo<DdsToolCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ContainerTest, DdsDxt5FourLevelsOfEightByEight) {
    // 8 × 8 with 4 levels: 4 + 1 + 1 + 1 blocks of 16 bytes.
    Bytes payload;
    for (int i = 0; i < 7; ++i) {
        // With the first alpha end (0) not above the second (255), index 7 means a fixed 255 and
        // index 0 the first end. Only pixel 0 has index 7; the other pixels have alpha 0.
        const Bytes alpha = {0, 255, 0x07, 0, 0, 0, 0, 0};  // pixel 0: index 7 = 255
        payload.insert(payload.end(), alpha.begin(), alpha.end());
        const Bytes colour = dxt1Block(0xF800, 0x0000, 0);
        payload.insert(payload.end(), colour.begin(), colour.end());
    }
    Image image;
    ASSERT_TRUE(containerDecode(image, dds(8, 8, 4, "DXT5", payload)));
    ASSERT_EQ(image.getNumberOfMipmaps(), 4);
    EXPECT_EQ(image.getMipmaps()[0].len, 256);
    EXPECT_EQ(image.getMipmaps()[1].len, 64);
    EXPECT_EQ(image.getMipmaps()[2].len, 16);
    EXPECT_EQ(image.getMipmaps()[3].len, 4);
    // Red 31 becomes 31 * 8 = 248, not 255, because the 5-bit value is shifted up without filling
    // the low bits.
    EXPECT_EQ(containerPixel(image, 0, 0), (Px{248, 0, 0, 255}));
    EXPECT_EQ(containerPixel(image, 1, 0), (Px{248, 0, 0, 0}));
    // The 1 × 1 level keeps only pixel 0 of its block, the one with alpha 255.
    const unsigned char* last = image.getMipmaps()[3].address;
    EXPECT_EQ((Px{last[0], last[1], last[2], last[3]}), (Px{248, 0, 0, 255}));
}

// Writers may leave the count at 0 when there are no mipmaps, so 0 and 1 must give the same
// result.
TEST_F(ContainerTest, DdsMipmapCountBelowTwoIsOneLevel) {
    for (uint32_t count : {0u, 1u}) {
        Image image;
        ASSERT_TRUE(containerDecode(image, dds(4, 4, count, "DXT1", dxt1Block(0x001F, 0, 0))));
        EXPECT_EQ(image.getNumberOfMipmaps(), 1);
        EXPECT_EQ(containerPixel(image, 3, 3), (Px{0, 0, 248, 255}));
    }
}

TEST_F(ContainerTest, DdsTruncatedLevelsFail) {
    // Three levels of 8 × 8 DXT1: 32 + 8 + 8 bytes; any cut fails.
    Bytes payload;
    for (int i = 0; i < 6; ++i) {
        const Bytes b = dxt1Block(0xFFFF, 0, 0);
        payload.insert(payload.end(), b.begin(), b.end());
    }
    const Bytes whole = dds(8, 8, 3, "DXT1", payload);
    Image image;
    ASSERT_TRUE(containerDecode(image, whole));
    expectPrefixesFail(whole, 0);
}

// The huge 2^30 sizes would wrap to 0 in 32-bit arithmetic. The tall, narrow case is one block
// wide, so its width alone looks harmless, and adding 3 to its height to round up to blocks
// already exceeds a signed 32-bit int. secondLevelMissing holds level 0 in full but declares two
// levels.
INSTANTIATE_TEST_SUITE_P(
    Dds, ContainerBadFileTest,
    mosaic_params::Values(BadFileCase{"unknownFourCC", [] { return dds(4, 4, 1, "ABCD", Bytes(16, 0)); }},
                      BadFileCase{"uncompressed", [] { return dds(4, 4, 1, "\0\0\0\0", Bytes(64, 0)); }},
                      BadFileCase{"hugeSize", [] { return dds(1u << 30, 1u << 30, 1, "DXT1", Bytes(64, 0)); }},
                      BadFileCase{"hugeHeightSmallWidth", [] { return dds(4, 0x7FFFFFFF, 1, "DXT5", Bytes(64, 0)); }},
                      BadFileCase{"zeroWidth", [] { return dds(0, 4, 1, "DXT1", Bytes(8, 0)); }},
                      BadFileCase{"secondLevelMissing",
                                  [] { return dds(8, 8, 2, "DXT3", Bytes(4 * 16, 0)); }},
                      BadFileCase{"headerOnlyPart", [] { return Bytes{'D', 'D', 'S', ' ', 124, 0, 0, 0}; }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// ---- ATITC in KTX ----------------------------------------------------------------

constexpr uint32_t kAtcRgb = 0x8C92, kAtcExplicit = 0x8C93, kAtcInterpolated = 0x87EE;

// A negative levelCount means the real number of levels; passing a larger one declares levels that
// the file does not hold.
Bytes ktx(uint32_t width, uint32_t height, uint32_t internalFormat, const std::vector<Bytes>& levels,
          const Bytes& keyValues = {}, uint32_t endianness = 0x04030201, int64_t levelCount = -1) {
    LEWriter w;
    // These 12 identifier bytes and thirteen 4-byte fields make a 64-byte header. The key-value
    // length is its last field, at offset 60.
    w.u8(0xAB).text("KTX 11", 6).u8(0xBB).u8('\r').u8('\n').u8(0x1A).u8('\n');
    w.u32(endianness).u32(0).u32(1).u32(0).u32(internalFormat).u32(0x1907);
    w.u32(width).u32(height).u32(0).u32(0).u32(1);
    w.u32(levelCount < 0 ? uint32_t(levels.size()) : uint32_t(levelCount)).u32(uint32_t(keyValues.size()));
    w.append(keyValues);
    // Each level is preceded by its own 4-byte size. ATC blocks are 8 or 16 bytes, so the levels
    // need no padding between them.
    for (const Bytes& level : levels) w.u32(uint32_t(level.size())).append(level);
    return w.bytes;
}

// c0 = 0x7C00 and c1 = 0x001F; pixels 0..3 take palette entries 0..3.
const Bytes kAtcColourBlock = dxt1Block(0x7C00, 0x001F, 0xE4);

TEST_F(ContainerTest, KtxAtcRgbDecodesToRgba) {
    Image image;
    // The 16 key-value bytes lie between header and levels, so the colours only come out right if
    // that block is skipped.
    ASSERT_TRUE(containerDecode(image, ktx(4, 4, kAtcRgb, {kAtcColourBlock}, Bytes(16, 0x42))));
    EXPECT_EQ(image.getFileType(), Image::Format::ATITC);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    ASSERT_EQ(image.getNumberOfMipmaps(), 1);
    // ATC keeps red in the top bits of its endpoints, as 565 colours do.
    EXPECT_EQ(containerPixel(image, 0, 0), (Px{248, 0, 0, 255}));
    // Entries 1 and 2 lie about one third and two thirds of the way from c0 to c1. Exact thirds of
    // 248 would be 165 and 82; the expected 162 and 81 fix the decoder's own integer result.
    EXPECT_EQ(containerPixel(image, 1, 0), (Px{162, 0, 81, 255}));
    EXPECT_EQ(containerPixel(image, 2, 0), (Px{81, 0, 162, 255}));
    EXPECT_EQ(containerPixel(image, 3, 0), (Px{0, 0, 248, 255}));
}

TEST_F(ContainerTest, KtxAtcAlphaFormats) {
    // Explicit alpha has 4 bits per pixel, low half of the byte first. In 0x5F pixel 0 gets 15 *
    // 17 = 255 and pixel 1 gets 5 * 17 = 85. The alpha half comes before the colour half.
    Bytes explicitBlock = {0x5F, 0, 0, 0, 0, 0, 0, 0};
    explicitBlock.insert(explicitBlock.end(), kAtcColourBlock.begin(), kAtcColourBlock.end());
    Image explicitAlpha;
    ASSERT_TRUE(containerDecode(explicitAlpha, ktx(4, 4, kAtcExplicit, {explicitBlock})));
    EXPECT_EQ(containerPixel(explicitAlpha, 0, 0), (Px{248, 0, 0, 255}));
    EXPECT_EQ(containerPixel(explicitAlpha, 1, 0), (Px{162, 0, 81, 85}));

    // The same alpha coding as in the DXT5 test: index 7 gives pixel 0 an alpha of 255, and index
    // 0 gives the rest the first end, 0.
    Bytes interpolatedBlock = {0, 255, 0x07, 0, 0, 0, 0, 0};
    interpolatedBlock.insert(interpolatedBlock.end(), kAtcColourBlock.begin(), kAtcColourBlock.end());
    Image interpolated;
    ASSERT_TRUE(containerDecode(interpolated, ktx(4, 4, kAtcInterpolated, {interpolatedBlock})));
    EXPECT_EQ(containerPixel(interpolated, 0, 0)[3], 255);
    EXPECT_EQ(containerPixel(interpolated, 1, 0)[3], 0);
}

TEST_F(ContainerTest, KtxLevelsEachWithTheirSize) {
    // 8 × 8 (four blocks of c0) and 4 × 4 (one block of c1).
    Bytes level0;
    for (int i = 0; i < 4; ++i) level0.insert(level0.end(), kAtcColourBlock.begin(), kAtcColourBlock.end());
    // Index 3 everywhere selects c1, so this level is all blue and cannot be mistaken for level 0.
    const Bytes level1 = dxt1Block(0x7C00, 0x001F, 0xFFFFFFFF);
    const Bytes file = ktx(8, 8, kAtcRgb, {level0, level1});
    Image image;
    ASSERT_TRUE(containerDecode(image, file));
    ASSERT_EQ(image.getNumberOfMipmaps(), 2);
    EXPECT_EQ(image.getMipmaps()[0].len, 256);
    EXPECT_EQ(image.getMipmaps()[1].len, 64);
    // Decoded levels are packed back to back; the size words of the file do not appear in the
    // output.
    EXPECT_EQ(image.getMipmaps()[1].address, image.getData() + 256);
    // Pixel (4, 0) is the first pixel of the second block, so this checks the step from one block
    // to the next.
    EXPECT_EQ(containerPixel(image, 4, 0), (Px{248, 0, 0, 255}));
    const unsigned char* small = image.getMipmaps()[1].address;
    EXPECT_EQ((Px{small[0], small[1], small[2], small[3]}), (Px{0, 0, 248, 255}));
    expectPrefixesFail(file, 0);
}

TEST_F(ContainerTest, KtxWithAtitcSupportKeepsTheBlocks) {
    gpu("GL_AMD_compressed_ATC_texture");
    Bytes level0;
    for (int i = 0; i < 4; ++i) level0.insert(level0.end(), kAtcColourBlock.begin(), kAtcColourBlock.end());
    Image image;
    ASSERT_TRUE(containerDecode(image, ktx(8, 8, kAtcRgb, {level0, kAtcColourBlock}, Bytes(8, 1))));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::ATC_RGB);
    ASSERT_EQ(image.getNumberOfMipmaps(), 2);
    EXPECT_EQ(image.getMipmaps()[0].len, 32);
    EXPECT_EQ(image.getMipmaps()[1].len, 8);
    // Level 1 follows level 0 and the 4-byte size in front of it.
    EXPECT_EQ(image.getMipmaps()[1].address, image.getData() + 36);
    EXPECT_EQ(Bytes(image.getData(), image.getData() + 8), kAtcColourBlock);
}

// bigEndian swaps only the marker, so the marker alone must cause the refusal.
// declaredLevelMissing holds all 32 bytes of its 8 × 8 level but announces a second one.
INSTANTIATE_TEST_SUITE_P(
    Ktx, ContainerBadFileTest,
    mosaic_params::Values(BadFileCase{"unknownInternalFormat", [] { return ktx(4, 4, 0x1234, {kAtcColourBlock}); }},
                      BadFileCase{"bigEndian",
                                  [] { return ktx(4, 4, kAtcRgb, {kAtcColourBlock}, {}, 0x01020304); }},
                      BadFileCase{"hugeSize", [] { return ktx(1u << 30, 1u << 30, kAtcRgb, {kAtcColourBlock}); }},
                      BadFileCase{"zeroHeight", [] { return ktx(4, 0, kAtcRgb, {kAtcColourBlock}); }},
                      BadFileCase{"declaredLevelMissing",
                                  [] { return ktx(8, 8, kAtcRgb, {Bytes(32, 0)}, {}, 0x04030201, 2); }},
                      BadFileCase{"keyValuesPastTheFile",
                                  [] {
                                      Bytes b = ktx(4, 4, kAtcRgb, {kAtcColourBlock});
                                      // Sets the key-value length at offset 60 to 0xFFFF, or 65535
                                      // bytes, far past the end of this 76-byte file.
                                      b[60] = 0xFF;
                                      b[61] = 0xFF;
                                      return b;
                                  }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

}  // namespace image_containers_test
}  // namespace mosaic
