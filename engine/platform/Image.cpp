/*
 * Turns the bytes of a picture into pixels or GPU-ready blocks held by an Image, and writes such
 * pixels back out as PNG or JPEG. Data flows from a file or buffer through optional CCZ or gzip
 * unpacking and format detection to one decoder, which checks the header's size against the limits
 * before it allocates. Container decoders gather mip levels in an ImageLevelSet and then hand them
 * to the image, while the others set the pixel fields directly. A refused decode leaves its reason
 * in thread-local variables, which initWithImageData clears beforehand and logs afterwards. Saving
 * goes through a temporary file that is renamed at the end.
 */
#include "engine/platform/Image.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// Only the message codes are wanted; drop libjpeg's internal helper macros.
#undef ERREXIT
#undef ERREXIT1
#undef ERREXIT2
#undef ERREXIT3
#undef ERREXIT4
#undef ERREXIT6
#undef ERREXITS
#undef MAKESTMT
#undef TRACEMS
#undef TRACEMS1
#undef TRACEMS2
#undef TRACEMS3
#undef TRACEMS4
#undef TRACEMS5
#undef TRACEMS8
#undef TRACEMSS
#undef WARNMS
#undef WARNMS1
#undef WARNMS2
// clang-format on
#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/decode.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Data.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/TgaImage.h"
#include "engine/foundation/ZipUtils.h"
#include "engine/platform/ATITCDecoder.h"
#include "engine/platform/ETC1Decoder.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PVRTCDecoder.h"
#include "engine/platform/S3TCDecoder.h"

namespace mosaic {

namespace {

// Applies to version 2 PVR files alone; version 3 files carry a flag of their own. It is atomic
// because a setter may run while another thread decodes.
std::atomic<bool> imagePVRHavePremultipliedAlpha{false};

// Stands in for the texture limit while Configuration reports none greater than 0.
constexpr int imageDefaultMaxDimension = 16384;

// Builds the value byte by byte, so it works at unaligned addresses and on a machine of either
// byte order. The bytes 00 02 00 00 give 2 << 8 = 512. The caller must have checked that four
// bytes are there.
inline uint32_t imageReadLE32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The low half comes first in the data, then the high half; eight bytes must be readable.
inline uint64_t imageReadLE64(const unsigned char* p) {
    return uint64_t(imageReadLE32(p)) | (uint64_t(imageReadLE32(p + 4)) << 32);
}

// Subtracting 1 flips the lowest set bit and the zeros below it, so the AND is 0 only when a
// single bit was set: 64 & 63 is 0, but 96 & 95 is 64. Zero needs its own test, since 0 would
// otherwise pass.
inline bool imageIsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// 67,108,864 pixels, which is 256 MiB once decoded to four bytes per pixel. The long long type
// keeps the product and later comparisons out of int range trouble.
constexpr long long imageDefaultMaxPixels = 8192LL * 8192LL;
std::atomic<long long> imageMaxPixels{imageDefaultMaxPixels};

// Why the decode under way on this thread refused its data, for the one
// line initWithImageData says; empty when a decoder failed without a reason
// of its own.
thread_local std::string imageRefusal;
// Whether that reason is memory running out: the account counts it then, so
// the script that asked for the image is told.
thread_local bool imageRanOut = false;

// Width and height a decoder may allocate for.
inline bool imageSizeAcceptable(uint64_t width, uint64_t height) {
    // Both limits are read at call time, so a changed pixel limit applies from the next decode on.
    const uint64_t limit = uint64_t(Image::getMaxDecodeDimension());
    const uint64_t most = uint64_t(Image::getMaxDecodePixels());
    // The sides are tested before the product, and both are then at most an int's maximum, so the
    // 64-bit multiplication cannot overflow. With the default limits 16384 x 4096 passes at
    // exactly 67,108,864 pixels, while 16384 x 16384 is refused although each side fits.
    if (width >= 1 && height >= 1 && width <= limit && height <= limit && width * height <= most)
        return true;
    imageRefusal = "its header states " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels; an image may have " + std::to_string(limit) + " a side and " +
                   std::to_string(most) + " in all";
    return false;
}

// The decoded image's memory (or a level's, a row table's): when there is
// none to be had, the reason said is memory, not the data.
inline void* imageAllocate(size_t bytes) {
    // Blocks obtained here end up being released with free(), either by the decoder that failed or
    // by releaseDecoded, so the allocator has to stay compatible with it.
    void* block = MemoryRanOut::allocate(bytes);
    if (!block) {
        imageRefusal = "its " + std::to_string(bytes) +
                       " bytes of decoded image found no memory (out of memory)";
        // Kept apart from the text because initWithImageData reports a memory shortage to the
        // content account as well as to the log.
        imageRanOut = true;
    }
    return block;
}

// Whether `dataLen` compressed bytes can hold `rawBytes` of image at all:
// no stream of the format packs more than `bytesPerByte` into one byte, so
// a header that claims more than its data could carry is refused before the
// image is allocated.
inline bool imageDataCanHold(uint64_t rawBytes, size_t dataLen, uint64_t bytesPerByte) {
    // Dividing instead of multiplying dataLen avoids an overflow, and rounding down errs on the
    // side of accepting. With 100 bytes at 1032 per byte, 103,200 raw bytes give 100 and pass,
    // while 104,232 give 101 and are refused.
    if (rawBytes / bytesPerByte <= uint64_t(dataLen)) return true;
    imageRefusal = "its " + std::to_string(dataLen) + " bytes cannot hold the " +
                   std::to_string(rawBytes) + " bytes of image its header states";
    return false;
}

// The levels a container decoder builds before handing them to the image;
// whatever is still held when it goes out of scope is freed.
struct ImageLevelSet {
    unsigned char* block = nullptr;  // one allocation holding every level
    ssize_t blockLen = 0;
    // Has room for MIPMAP_MAX entries, so whoever fills it must bound its level count by that
    // number.
    MipmapInfo levels[Image::MIPMAP_MAX];
    int count = 0;
    // When this is false, the level addresses point into `block` and must not be freed one by one.
    bool unpack = false;  // levels[i].address are allocations of their own

    ImageLevelSet() = default;
    // Copying is ruled out because two sets holding the same pointers would free them twice.
    ImageLevelSet(const ImageLevelSet&) = delete;
    ImageLevelSet& operator=(const ImageLevelSet&) = delete;
    // Covers the early returns of the decoders: a failure at the third level frees the two already
    // stored, and `count` keeps the loop away from entries that were never filled.
    ~ImageLevelSet() {
        if (unpack) {
            for (int i = 0; i < count; ++i) free(levels[i].address);
        }
        free(block);
    }
    // Forgets the memory without freeing it. It has to follow adoptLevels, otherwise the
    // destructor would free what the image now owns.
    void release() {
        block = nullptr;
        count = 0;
        unpack = false;
    }
};

// Picks the format the image will hold on this device. The fallbacks matter beyond this function:
// imageReadPVRLevels takes RGBA8888 for a PVRTC file, or RGB888 for an ETC file, as the sign that
// it must decode in software, so the two have to be changed together.
PixelFormat imageDevicePixelFormat(PixelFormat format) {
    const Configuration* conf = Configuration::getInstance();
    switch (format) {
        case PixelFormat::PVRTC4:
        case PixelFormat::PVRTC4A:
        case PixelFormat::PVRTC2:
        case PixelFormat::PVRTC2A:
            return conf->supportsPVRTC() ? format : PixelFormat::RGBA8888;
        case PixelFormat::ETC:
            return conf->supportsETC() ? format : PixelFormat::RGB888;
        default:
            return format;
    }
}

// ---- PVR format tables ----------------------------------------------------

enum : uint32_t {
    // These codes are compared with the low byte of the flags word in a version 2 header.
    imagePVR2BGRA8888 = 0x1A,
    imagePVR2RGBA8888 = 0x12,
    imagePVR2RGBA4444 = 0x10,
    imagePVR2RGBA5551 = 0x11,
    imagePVR2RGB565 = 0x13,
    imagePVR2RGB888 = 0x15,
    imagePVR2A8 = 0x1B,
    imagePVR2I8 = 0x16,
    imagePVR2AI88 = 0x17,
    imagePVR2PVRTC2BPP = 0x18,
    imagePVR2PVRTC4BPP = 0x19,
};

struct ImagePVR2Entry {
    uint32_t code;
    PixelFormat format;
};

// Both PVRTC codes map to the variants with alpha here, whereas the version 3 table has separate
// codes for the variants without it.
const ImagePVR2Entry imagePVR2Table[] = {
    {imagePVR2BGRA8888, PixelFormat::BGRA8888}, {imagePVR2RGBA8888, PixelFormat::RGBA8888},
    {imagePVR2RGBA4444, PixelFormat::RGBA4444}, {imagePVR2RGBA5551, PixelFormat::RGB5A1},
    {imagePVR2RGB565, PixelFormat::RGB565},     {imagePVR2RGB888, PixelFormat::RGB888},
    {imagePVR2A8, PixelFormat::A8},             {imagePVR2I8, PixelFormat::I8},
    {imagePVR2AI88, PixelFormat::AI88},         {imagePVR2PVRTC2BPP, PixelFormat::PVRTC2A},
    {imagePVR2PVRTC4BPP, PixelFormat::PVRTC4A},
};

// Version 3 headers name the format in a 64-bit field, and the lookup compares the whole field, so
// a layout that is not listed exactly is refused.
constexpr uint64_t imagePVR3PVRTC2RGB = 0;
constexpr uint64_t imagePVR3PVRTC2RGBA = 1;
constexpr uint64_t imagePVR3PVRTC4RGB = 2;
constexpr uint64_t imagePVR3PVRTC4RGBA = 3;
constexpr uint64_t imagePVR3ETC1 = 6;
constexpr uint64_t imagePVR3DXT1 = 7;
constexpr uint64_t imagePVR3DXT3 = 9;
constexpr uint64_t imagePVR3DXT5 = 11;
constexpr uint64_t imagePVR3BGRA8888 = 0x0808080861726762ULL;

struct ImagePVR3Entry {
    uint64_t code;
    PixelFormat format;
};

// The DXT codes are left out on purpose of this table, so such a file finds no entry and is
// refused whatever the device supports.
const ImagePVR3Entry imagePVR3Table[] = {
    {imagePVR3BGRA8888, PixelFormat::BGRA8888},
    {0x0808080861626772ULL, PixelFormat::RGBA8888},
    {0x0404040461626772ULL, PixelFormat::RGBA4444},
    {0x0105050561626772ULL, PixelFormat::RGB5A1},
    {0x0005060500626772ULL, PixelFormat::RGB565},
    {0x0008080800626772ULL, PixelFormat::RGB888},
    {0x0000000800000061ULL, PixelFormat::A8},
    {0x000000080000006CULL, PixelFormat::I8},
    {0x000008080000616CULL, PixelFormat::AI88},
    {imagePVR3PVRTC2RGB, PixelFormat::PVRTC2},
    {imagePVR3PVRTC2RGBA, PixelFormat::PVRTC2A},
    {imagePVR3PVRTC4RGB, PixelFormat::PVRTC4},
    {imagePVR3PVRTC4RGBA, PixelFormat::PVRTC4A},
    {imagePVR3ETC1, PixelFormat::ETC},
};

// Bytes of one PVR level. PVRTC needs at least 2 × 2 blocks; ETC1 covers the
// level with whole 4 × 4 blocks; every other format is exactly w × h pixels.
uint64_t imagePVRLevelSize(PixelFormat tableFormat, uint64_t w, uint64_t h, int bpp) {
    // The size follows the format in the file, not the decoded one, because it is used to step
    // through the payload. A 4 x 4 PVRTC4 level still takes 2 * 2 * 8 = 32 bytes through the
    // minimum of two blocks a side, and a 5 x 5 ETC level rounds up to 2 * 2 blocks, also 32
    // bytes.
    switch (tableFormat) {
        case PixelFormat::PVRTC2:
        case PixelFormat::PVRTC2A:
            return std::max<uint64_t>(w / 8, 2) * std::max<uint64_t>(h / 4, 2) * (32 * 2 / 8);
        case PixelFormat::PVRTC4:
        case PixelFormat::PVRTC4A:
            return std::max<uint64_t>(w / 4, 2) * std::max<uint64_t>(h / 4, 2) * (16 * 4 / 8);
        case PixelFormat::ETC:
            return ((w + 3) / 4) * ((h + 3) / 4) * (16 * 4 / 8);
        default:
            return w * h * uint64_t(bpp) / 8;
    }
}

// Reads the levels of a PVR payload (either version) into a level set.
// tableFormat is the file's format, renderFormat what the image will hold.
bool imageReadPVRLevels(const unsigned char* payload, uint64_t payloadLen, uint64_t declaredLen, bool untilLength,
                        int levelCount, PixelFormat tableFormat, PixelFormat renderFormat, int width, int height,
                        ImageLevelSet& set) {
    // Copies the payload, then walks it from the largest level down, halving the sides each time.
    // Levels the device can use stay as pointers into the copy, while PVRTC and ETC without device
    // support are decoded into allocations of their own. On failure the set keeps what was built
    // so far, and its destructor frees it.
    const PixelFormatInfo* info = findPixelFormatInfo(renderFormat);
    if (!info) return false;
    const bool isPVRTC2 = tableFormat == PixelFormat::PVRTC2 || tableFormat == PixelFormat::PVRTC2A;
    const bool isPVRTC4 = tableFormat == PixelFormat::PVRTC4 || tableFormat == PixelFormat::PVRTC4A;
    const bool isETC = tableFormat == PixelFormat::ETC;
    // The file format and the render format differ in just this way when imageDevicePixelFormat
    // fell back, which is what selects the software decoder.
    const bool softwarePVRTC = (isPVRTC2 || isPVRTC4) && renderFormat == PixelFormat::RGBA8888;
    const bool softwareETC = isETC && renderFormat == PixelFormat::RGB888;
    int bpp = info->bpp;
    if (softwarePVRTC) bpp = isPVRTC2 ? 2 : 4;
    if (softwareETC) bpp = 4;

    // The declared length cannot reach past the bytes that are there.
    const uint64_t limit = std::min(declaredLen, payloadLen);
    // An empty payload still asks for one byte, because a null result for zero bytes would be
    // taken for memory running out. The loop below then refuses such a file.
    set.block =
        static_cast<unsigned char*>(imageAllocate(size_t(std::max<uint64_t>(payloadLen, 1))));
    if (!set.block) return false;
    if (payloadLen) std::memcpy(set.block, payload, size_t(payloadLen));
    set.blockLen = ssize_t(payloadLen);
    // Set before the first level is stored, so that an early return already makes the destructor
    // free decoded levels individually.
    set.unpack = softwarePVRTC || softwareETC;

    uint64_t offset = 0;
    uint64_t w = uint64_t(width), h = uint64_t(height);
    for (int level = 0; level < Image::MIPMAP_MAX; ++level) {
        // Version 2 files are read until their declared length is used up, version 3 files by
        // level count. A 4 x 4 RGBA8888 file declaring 84 bytes yields levels of 64, 16 and 4
        // bytes: the offset reaches 84 and the loop stops with three levels.
        if (untilLength ? offset >= declaredLen : level >= levelCount) break;
        const uint64_t size = imagePVRLevelSize(tableFormat, w, h, bpp);
        // A level that reaches past the data fails the image: an upload or a
        // software decode would read beyond the buffer.
        if (size == 0 || size > limit - std::min(offset, limit)) return false;
        // The decoders below read from this copy without being told its length, so the size test
        // above has to come first.
        unsigned char* source = set.block + offset;
        if (softwarePVRTC) {
            const size_t outLen = size_t(w * h * 4);
            auto* out = static_cast<unsigned char*>(imageAllocate(outLen));
            // Returning here leaves the levels decoded so far in the set, whose destructor frees
            // them together with the copied payload.
            if (!out) return false;
            pvrtc_decode(source, int(w), int(h), out, isPVRTC2);
            set.levels[set.count++] = MipmapInfo{out, int(outLen)};
        } else if (softwareETC) {
            const size_t outLen = size_t(w * h * 3);
            auto* out = static_cast<unsigned char*>(imageAllocate(outLen));
            if (!out) return false;
            if (etc1_decode_image(source, out, etc1_uint32(w), etc1_uint32(h), 3, etc1_uint32(w * 3)) != 0) {
                // This buffer is not in the set yet, so it has to be freed by hand before
                // returning.
                free(out);
                return false;
            }
            set.levels[set.count++] = MipmapInfo{out, int(outLen)};
        } else {
            set.levels[set.count++] = MipmapInfo{source, int(size)};
        }
        offset += size;
        // A side stops at 1 while the other goes on shrinking, so 8 x 2 is followed by 4 x 1, 2 x
        // 1 and 1 x 1.
        w = std::max<uint64_t>(w >> 1, 1);
        h = std::max<uint64_t>(h >> 1, 1);
    }
    // The image takes its data from the first level, so a set without one is a failure.
    if (set.count == 0) return false;
    if (set.unpack) {
        // The decoded levels replace the copied payload.
        free(set.block);
        // Cleared so that the set's destructor does not free the payload again, and so that
        // adoptLevels sees only the separate levels.
        set.block = nullptr;
        set.blockLen = 0;
    }
    return true;
}

// ---- PNG ------------------------------------------------------------------

struct ImagePngSource {
    // Borrowed from the caller, who must keep it alive until the png struct is destroyed.
    const unsigned char* data;
    size_t size;
    size_t offset;
};

// Feeds libpng from memory. The offset grows only by lengths that were checked, so it never passes
// the size and the subtraction below cannot wrap around.
void imagePngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<ImagePngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) {
        // Ends in imagePngError, which jumps back to the setjmp in imagePngDecodeInto, so a
        // cut-off file fails there instead of being read past its end.
        png_error(png, "pngReaderCallback failed");
        return;
    }
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Errors leave through the jump buffer; nothing is printed.
void imagePngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Doing nothing lets libpng carry on after a warning.
void imagePngWarning(png_structp, png_const_charp) {}

// Lives in the caller's frame, outside the function that calls setjmp. Pointers stored before an
// error jump are therefore still valid there, and the caller can free them.
struct ImagePngDecode {
    unsigned char* pixels = nullptr;
    png_bytep* rows = nullptr;
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    int colorType = 0;
};

// Runs under libpng's jump buffer; only memory reached through `out` changes.
bool imagePngDecodeInto(png_structp png, png_infop info, size_t dataLen, ImagePngDecode* out) {
    // Returns 0 when the jump is set up and non-zero when imagePngError jumps back. Objects with
    // destructors must not be created between here and a possible jump, since it would skip them.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!imageSizeAcceptable(width, height)) return false;
    // Deflate packs at most 1032 bytes into one; each row has a filter byte.
    const uint64_t rawBytes = (uint64_t(png_get_rowbytes(png, info)) + 1) * height;
    // The row size still describes the packed file layout at this point. A 100 x 50 picture with
    // 8-bit RGB has (300 + 1) * 50 = 15,050 raw bytes, so at least 14 bytes of data are needed.
    if (!imageDataCanHold(rawBytes, dataLen, 1032)) return false;
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    // The requests up to the update call reduce the many PNG layouts to 8 bits per channel in
    // grey, grey with alpha, RGB or RGBA. A transparency chunk adds an alpha channel, so a palette
    // picture with one comes out as RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (bitDepth < 8) png_set_packing(png);
    // Makes libpng report the layout after the conversions. A row of ten 4-bit palette pixels with
    // transparency takes 5 bytes before this call and 40 after it, so a buffer sized earlier would
    // be overrun.
    png_read_update_info(png, info);

    out->width = int(width);
    out->height = int(height);
    out->colorType = png_get_color_type(png, info);
    out->rowBytes = png_get_rowbytes(png, info);
    // Stored through `out` at once, so the caller frees both blocks even if the second allocation
    // fails or the read below jumps out.
    out->pixels = static_cast<unsigned char*>(imageAllocate(out->rowBytes * height));
    out->rows = static_cast<png_bytep*>(imageAllocate(sizeof(png_bytep) * height));
    if (!out->pixels || !out->rows) return false;
    for (png_uint_32 y = 0; y < height; ++y) out->rows[y] = out->pixels + out->rowBytes * y;
    // Reads the whole picture, including the several passes of an interlaced file, which is why it
    // needs a pointer for every row at once.
    png_read_image(png, out->rows);
    return true;
}

// Multiplies colour by alpha in place. Using alpha + 1 with a shift by 8 replaces a division by
// 255 and keeps the ends exact: alpha 255 leaves a colour as it is and alpha 0 gives 0. A colour
// of 200 at alpha 127 becomes 200 * 128 >> 8 = 100.
void imagePremultiplyRGBA(unsigned char* data, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, data += 4) {
        const unsigned a = data[3] + 1u;
        data[0] = static_cast<unsigned char>((data[0] * a) >> 8);
        data[1] = static_cast<unsigned char>((data[1] * a) >> 8);
        data[2] = static_cast<unsigned char>((data[2] * a) >> 8);
    }
}

// ---- JPEG -----------------------------------------------------------------

struct ImageJpegError {
    // Must stay the first member: libjpeg passes back a pointer to this manager, and the callbacks
    // cast it to the whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
    // Has no default value, so it must be set to false before libjpeg is used.
    bool corrupt;
};

// libjpeg does not expect this callback to return, so control leaves through the jump set by the
// decode or encode function. Nothing is freed here; the caller destroys the libjpeg object
// afterwards.
void imageJpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<ImageJpegError*>(info->err);
    longjmp(error->jump, 1);
}

// Warnings are not printed. libjpeg only warns of a stream that ends early
// (at the end of the data or at a marker) or of corrupt scan data, and goes
// on with padding; such a stream is remembered so the decode fails instead
// of returning a padded image.
void imageJpegEmitMessage(j_common_ptr info, int level) {
    auto* error = reinterpret_cast<ImageJpegError*>(info->err);
    // Negative levels are warnings; zero and above are trace messages of no interest here.
    if (level >= 0) return;
    switch (error->manager.msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_MUST_RESYNC:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_NOT_SEQUENTIAL:
            error->corrupt = true;
            break;
        default:
            // Other warnings do not mark the picture as damaged, so decoding goes on.
            break;
    }
}

// Kept in the caller's frame for the same reason as its PNG counterpart: the pixel pointer
// survives an error jump and can be freed.
struct ImageJpegDecode {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int components = 0;
};

bool imageJpegDecodeInto(jpeg_decompress_struct* cinfo, ImageJpegError* error, const unsigned char* data,
                         size_t dataLen, ImageJpegDecode* out) {
    // Set before the object is created, because creation can report an error too. The caller has
    // zeroed cinfo, so destroying it is harmless even if creation never finished.
    if (setjmp(error->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(dataLen));
    jpeg_read_header(cinfo, TRUE);
    // Limits the output to one or three components, matching I8 and RGB888. A colour space libjpeg
    // cannot convert to RGB, such as CMYK, ends in the error callback and the decode fails.
    cinfo->out_color_space = cinfo->jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    // Fills in output_width and output_height before decompression starts, so the size can be
    // refused before libjpeg allocates its large buffers.
    jpeg_calc_output_dimensions(cinfo);
    if (!imageSizeAcceptable(cinfo->output_width, cinfo->output_height)) return false;
    // An 8 x 8 block costs at least a fraction of a bit even arithmetic
    // coded: no stream carries more than 16384 pixels per byte.
    if (!imageDataCanHold(uint64_t(cinfo->image_width) * cinfo->image_height, dataLen, 16384)) return false;
    jpeg_start_decompress(cinfo);
    // A progressive stream is read whole here.
    if (error->corrupt) return false;
    out->width = int(cinfo->output_width);
    out->height = int(cinfo->output_height);
    out->components = cinfo->output_components;
    const size_t rowBytes = size_t(out->width) * size_t(out->components);
    out->pixels = static_cast<unsigned char*>(imageAllocate(rowBytes * size_t(out->height)));
    if (!out->pixels) return false;
    // One row at a time, with the damage mark tested after each, so a cut-off stream is given up
    // at the first row that raised a warning.
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = out->pixels + rowBytes * cinfo->output_scanline;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
        if (error->corrupt) return false;
    }
    return !error->corrupt;
}

// ---- TIFF -----------------------------------------------------------------

struct ImageTiffSource {
    const unsigned char* data;
    toff_t size;
    toff_t offset;
};

// Delivers the requested bytes in full or none of them. libtiff takes the 0 for a failed read, and
// the offset stays where it was.
tmsize_t imageTiffRead(thandle_t handle, void* buffer, tmsize_t size) {
    auto* source = static_cast<ImageTiffSource*>(handle);
    if (size < 0 || source->offset > source->size || toff_t(size) > source->size - source->offset) return 0;
    std::memcpy(buffer, source->data + source->offset, size_t(size));
    source->offset += toff_t(size);
    return size;
}

// The file is opened for reading only, so nothing is ever accepted for writing.
tmsize_t imageTiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t imageTiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<ImageTiffSource*>(handle);
    // toff_t is unsigned; relative moves can be negative in two's complement.
    int64_t target;
    switch (whence) {
        case SEEK_SET:
            target = int64_t(offset);
            break;
        case SEEK_CUR:
            // A move back by 8 arrives as 2^64 - 8 and the cast turns it into -8 again, so from
            // offset 100 the target is 92.
            target = int64_t(source->offset) + int64_t(offset);
            break;
        case SEEK_END:
            target = int64_t(source->size) + int64_t(offset);
            break;
        default:
            return toff_t(-1);
    }
    // Rejects a target outside the data and leaves the old offset in place. The sign is tested
    // first, because the unsigned comparison would turn a negative target into a huge one.
    if (target < 0 || uint64_t(target) >= source->size) return toff_t(-1);
    source->offset = toff_t(target);
    return source->offset;
}

toff_t imageTiffSize(thandle_t handle) { return static_cast<ImageTiffSource*>(handle)->size; }

// The bytes belong to the caller of initWithTiffData, so there is nothing to release.
int imageTiffClose(thandle_t) { return 0; }

// Returning 0 declines memory mapping, which makes libtiff use the read and seek callbacks
// instead.
int imageTiffMap(thandle_t, void**, toff_t*) { return 0; }

void imageTiffUnmap(thandle_t, void*, toff_t) {}

// The non-zero result tells libtiff that the message has been dealt with, so its global handlers
// print nothing.
int imageTiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Every strip or tile must lie inside the buffer. Decoding errors do not stop
// the raster read, so without this a cut-off file would "succeed" with rows
// left blank.
bool imageTiffStrilesInside(TIFF* tif, toff_t size) {
    // Works from the tables of offsets and byte counts alone, without decoding anything, so it
    // runs before the raster is allocated.
    const uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    if (count == 0) return false;
    for (uint32_t i = 0; i < count; ++i) {
        int error = 0;
        // This variant reports a table that cannot be read through `error`; a plain 0 could not be
        // told apart from a stored value.
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &error);
        if (error) return false;
        const uint64_t length = TIFFGetStrileByteCountWithErr(tif, i, &error);
        if (error) return false;
        // A strip or tile of no bytes holds none of its pixels.
        if (length == 0 || offset > size || length > size - offset) return false;
    }
    return true;
}

// ---- TGA ------------------------------------------------------------------

// TGA rows arrive bottom row first; images hold the top row first.
void imageFlipRows(unsigned char* data, int width, int height, int bytesPerPixel) {
    // Swaps rows from the outside in through one spare row, so no second image is needed. With
    // five rows, 0 and 4 trade places, then 1 and 3, and row 2 stays.
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    std::vector<unsigned char> row(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = data + rowBytes * size_t(top);
        unsigned char* b = data + rowBytes * size_t(bottom);
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
}

// ---- Saving ---------------------------------------------------------------

// A file written next to its destination and renamed over it at the end, so
// readers never see half an image.
class ImageAtomicFile {
public:
    // The temporary name sits in the same directory as the destination, so the final rename stays
    // within one file system and replaces the old file in one step.
    explicit ImageAtomicFile(const std::string& path) : _path(path), _temp(path + ".XXXXXX") {
        // mkstemp writes the chosen name into the string in place of the X characters, so _temp
        // holds the real name from here on.
        int fd = mkstemp(&_temp[0]);
        if (fd < 0) return;
        _file = fdopen(fd, "wb");
        if (!_file) {
            // Without a stream the destructor does nothing, so the descriptor and the empty file
            // are cleaned up here.
            close(fd);
            unlink(_temp.c_str());
        }
    }
    // Discards a file that was not committed, which lets the save functions simply return on an
    // error. After commit the stream is null and this does nothing.
    ~ImageAtomicFile() {
        if (_file) {
            fclose(_file);
            unlink(_temp.c_str());
        }
    }
    ImageAtomicFile(const ImageAtomicFile&) = delete;
    ImageAtomicFile& operator=(const ImageAtomicFile&) = delete;

    // Null when the temporary file could not be created; callers test this before writing.
    FILE* file() const { return _file; }

    // Finishes the file and puts it in place. It closes the stream whatever happens, so it can
    // succeed only once.
    bool commit() {
        if (!_file) return false;
        // The contents are forced to disk before the rename; otherwise a crash could leave the
        // final name on a file whose data never arrived.
        bool ok = fflush(_file) == 0 && fsync(fileno(_file)) == 0;
        // fclose stands on the left of the && so that the stream is closed even when flushing has
        // failed.
        ok = (fclose(_file) == 0) && ok;
        _file = nullptr;
        if (ok && rename(_temp.c_str(), _path.c_str()) == 0) return true;
        // Reached on any failure; the previous file under the destination name is left as it was.
        unlink(_temp.c_str());
        return false;
    }

private:
    std::string _path;
    std::string _temp;
    FILE* _file = nullptr;
};

// The rows to save: 3 or 4 bytes per pixel, top row first, straight alpha.
bool imageRowsForSaving(const unsigned char* data, ssize_t dataLen, int width, int height, PixelFormat format,
                        bool premultiplied, bool keepAlpha, std::vector<unsigned char>& rows) {
    // Stays 0 for formats other than RGBA8888 and RGB888, and the test below then refuses to save.
    // Compressed and 16-bit images therefore cannot be saved through here.
    int sourceBytes = 0;
    if (format == PixelFormat::RGBA8888) sourceBytes = 4;
    if (format == PixelFormat::RGB888) sourceBytes = 3;
    if (!data || sourceBytes == 0 || width < 1 || height < 1) return false;
    const size_t pixels = size_t(width) * size_t(height);
    // Guards the copy loop, since the stored length is independent of the stated width and height.
    if (dataLen < 0 || size_t(dataLen) < pixels * size_t(sourceBytes)) return false;
    // Alpha is written only when it is both asked for and present in the source.
    const int outBytes = keepAlpha && sourceBytes == 4 ? 4 : 3;
    rows.resize(pixels * size_t(outBytes));
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* s = data + i * size_t(sourceBytes);
        unsigned char* d = rows.data() + i * size_t(outBytes);
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        // With three output bytes the colours are copied just as they are stored, without any
        // division by alpha.
        if (outBytes == 4) {
            const unsigned a = s[3];
            d[3] = s[3];
            // PNG stores straight alpha.
            if (premultiplied) {
                // Undoes the multiplication with rounding: a stored 100 at alpha 128 gives (25,500
                // + 64) / 128 = 199. Alpha 0 has no colour to recover and would divide by zero, so
                // it gives 0. A colour larger than its alpha would pass 255, hence the limit: 200
                // at alpha 100 computes to 510.
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (s[c] * 255u + a / 2) / a));
            }
        }
    }
    return true;
}

// Expects tightly packed rows of three or four bytes per pixel, as imageRowsForSaving makes them.
// Success means only that libpng reported no error; the stream is flushed later by commit.
bool imageWritePng(FILE* file, const unsigned char* rows, int width, int height, bool alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, imagePngError, imagePngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, so an error jump does not bypass its destructor.
    std::vector<png_bytep> pointers(static_cast<size_t>(height));
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
    // libpng asks for pointers to non-const rows here but only reads them.
    for (int y = 0; y < height; ++y) pointers[size_t(y)] = const_cast<png_bytep>(rows + rowBytes * size_t(y));
    png_bytepp rowPointers = pointers.data();
    // Changes only after the last call that can jump, so its value is still well defined when an
    // error lands back at the setjmp.
    bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rowPointers);
        png_write_end(png, info);
        ok = true;
    }
    // Reached after success and after an error jump alike, so the structs are freed on both paths.
    png_destroy_write_struct(&png, &info);
    return ok;
}

bool imageJpegEncode(jpeg_compress_struct* cinfo, ImageJpegError* error, FILE* file, const unsigned char* rows,
                     int width, int height) {
    // Any libjpeg error from here on, a failed disk write included, comes back to this point and
    // returns false. The caller then destroys the object.
    if (setjmp(error->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_stdio_dest(cinfo, file);
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    // Three bytes per pixel match the rows the JPEG save asks for with alpha turned off.
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // Derives its settings from in_color_space, so that has to be set first. The quality call
    // comes afterwards because the defaults would overwrite it.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, 100, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    const size_t rowBytes = size_t(width) * 3;
    // libjpeg advances next_scanline itself with each row written, which both selects the row and
    // ends the loop.
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows + rowBytes * cinfo->next_scanline);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    // Writes out what is still buffered and the end marker; without it the file would be
    // incomplete.
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

Image::Image() = default;

Image::~Image() { releaseDecoded(); }

// Returns the image to its empty state. The file path is deliberately not touched, because
// decodeImageData calls this first and the path is needed later to name a refused file.
void Image::releaseDecoded() {
    // With separate levels, _data is merely the address of level 0, so freeing it as well would
    // free it twice. Otherwise the levels point into _data, and that one block is freed.
    if (_unpack) {
        for (int i = 0; i < _numberOfMipmaps; ++i) free(_mipmaps[i].address);
    } else {
        free(_data);
    }
    _data = nullptr;
    _dataLen = 0;
    _width = 0;
    _height = 0;
    _unpack = false;
    _fileType = Format::UNKNOWN;
    _renderFormat = PixelFormat::NONE;
    for (auto& level : _mipmaps) level = MipmapInfo{};
    _numberOfMipmaps = 0;
    _hasPremultipliedAlpha = true;
}

// Takes over the memory of a finished level set. It frees nothing the image held before, so it
// relies on releaseDecoded having run, and the caller must release the set right afterwards. The
// count must be between 1 and MIPMAP_MAX.
void Image::adoptLevels(unsigned char* block, ssize_t blockLen, const MipmapInfo* levels, int count, bool unpack) {
    _unpack = unpack;
    _numberOfMipmaps = count;
    for (int i = 0; i < count; ++i) _mipmaps[i] = levels[i];
    if (unpack) {
        // _data and _dataLen describe only level 0 here, whereas in the shared case they cover the
        // whole block with its mip levels.
        _data = _mipmaps[0].address;
        _dataLen = _mipmaps[0].len;
    } else {
        _data = block;
        _dataLen = blockLen;
    }
}

// Zero or a negative number brings back the default limit rather than switching the check off.
void Image::setMaxDecodePixels(long long pixels) { imageMaxPixels = pixels > 0 ? pixels : imageDefaultMaxPixels; }

long long Image::getMaxDecodePixels() { return imageMaxPixels.load(); }

int Image::getMaxDecodeDimension() {
    // The limit follows the device, so a picture that could not be uploaded as a texture is
    // refused before it is decoded.
    const int maxTextureSize = Configuration::getInstance()->getMaxTextureSize();
    return maxTextureSize > 0 ? maxTextureSize : imageDefaultMaxDimension;
}

void Image::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    // Read when a version 2 PVR file is decoded, so images already loaded keep the flag they were
    // given.
    imagePVRHavePremultipliedAlpha = haveAlphaPremultiplied;
}

int Image::getBitPerPixel() const {
    const PixelFormatInfo* info = findPixelFormatInfo(_renderFormat);
    // Returns 0 when the current format has no description.
    return info ? info->bpp : 0;
}

bool Image::hasAlpha() const {
    const PixelFormatInfo* info = findPixelFormatInfo(_renderFormat);
    return info && info->alpha;
}

bool Image::isCompressed() const {
    const PixelFormatInfo* info = findPixelFormatInfo(_renderFormat);
    return info && info->compressed;
}

// ---- entry points ---------------------------------------------------------

bool Image::initWithImageFile(const std::string& path) {
    // Resolved first and stored, so a later refusal is logged under the full path.
    _filePath = FileUtils::getInstance()->fullPathForLoading(path);
    Data data = FileUtils::getInstance()->getDataFromFile(_filePath);
    if (data.isNull()) {
        // A missing file also drops the picture held before, so a failed load never leaves old
        // pixels behind.
        releaseDecoded();
        return false;
    }
    // The file buffer is freed when this function returns, which works because the decoders copy
    // whatever they keep.
    return initWithImageData(data.getBytes(), data.getSize());
}

bool Image::initWithImageFileThreadSafe(const std::string& fullpath) {
    // Takes the path as given, without the lookup initWithImageFile performs, so the caller has to
    // pass a complete one.
    _filePath = fullpath;
    Data data = FileUtils::getInstance()->getDataFromFile(fullpath);
    if (data.isNull()) {
        releaseDecoded();
        return false;
    }
    return initWithImageData(data.getBytes(), data.getSize());
}

// Judges by leading bytes alone and ignores the file name. Each test checks the length first, so
// short data falls through without being read past its end. The result only selects a decoder,
// which validates the header again.
Image::Format Image::detectFormat(const unsigned char* data, ssize_t n) {
    static const unsigned char pngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (!data || n <= 0) return Format::UNKNOWN;
    if (n > 8 && std::memcmp(data, pngSignature, 8) == 0) return Format::PNG;
    if (n > 4 && data[0] == 0xFF && data[1] == 0xD8) return Format::JPG;
    if (n > 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 0x2A && data[3] == 0x00) ||
                  (data[0] == 'M' && data[1] == 'M' && data[2] == 0x00 && data[3] == 0x2A)))
        return Format::TIFF;
    if (n > 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) return Format::WEBP;
    // The marks of the two versions lie in different places: version 2 has its tag at byte 44,
    // version 3 starts with its mark. Both headers are 52 bytes long.
    if (n >= 52 && (std::memcmp(data + 44, "PVR!", 4) == 0 ||
                    (data[0] == 0x50 && data[1] == 0x56 && data[2] == 0x52 && data[3] == 0x03)))
        return Format::PVR;
    if (n >= ETC_PKM_HEADER_SIZE && etc1_pkm_is_valid(data)) return Format::ETC;
    if (n >= 3 && std::memcmp(data, "DDS", 3) == 0) return Format::S3TC;
    // The comparison starts at the second byte, because the first one is not a letter of the name.
    if (n >= 4 && std::memcmp(data + 1, "KTX", 3) == 0) return Format::ATITC;
    // Does not mean failure yet; decodeImageData goes on to try such data as TGA.
    return Format::UNKNOWN;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    // These variables outlive a call, so without clearing them a failure could be reported with
    // the reason of an earlier picture.
    imageRefusal.clear();
    imageRanOut = false;
    const bool ok = decodeImageData(data, dataLen);
    // Null or empty input fails without a log line, since there was no picture to refuse.
    if (!ok && data && dataLen > 0) {
        // A refused picture becomes a placeholder wherever it is drawn: say
        // which file it was and why, as a missing file is named.
        const std::string source =
            _filePath.empty() ? "an image of " + std::to_string(dataLen) + " bytes" : _filePath;
        log("Image: %s is not loaded: %s; refused", source.c_str(),
            imageRefusal.empty()
                ? "its data is damaged, cut short or of a kind the engine does not read"
                : imageRefusal.c_str());
        if (imageRanOut) ContentAccount::process().sayOutOfMemory(source, "its decoded image");
    }
    return ok;
}

// Unpacks, detects and decodes. On failure the image is empty except for the detected type. It
// logs nothing itself; that is left to initWithImageData.
bool Image::decodeImageData(const unsigned char* data, ssize_t dataLen) {
    releaseDecoded();
    if (!data || dataLen <= 0) return false;

    // Owned by this function only when the data was wrapped. Otherwise it is the caller's own
    // buffer, which must not be freed.
    unsigned char* unpacked = nullptr;
    ssize_t unpackedLen = 0;
    const bool wrapped = ZipUtils::isCCZBuffer(data, dataLen) || ZipUtils::isGZipBuffer(data, dataLen);
    if (ZipUtils::isCCZBuffer(data, dataLen)) {
        unpackedLen = ZipUtils::inflateCCZBuffer(data, dataLen, &unpacked);
    } else if (ZipUtils::isGZipBuffer(data, dataLen)) {
        unpackedLen = ZipUtils::inflateMemory(data, dataLen, &unpacked);
    } else {
        unpacked = const_cast<unsigned char*>(data);
        unpackedLen = dataLen;
    }
    if (!unpacked || unpackedLen <= 0) {
        // An inflater that failed may still have left a buffer behind; freeing null is harmless if
        // it did not.
        if (wrapped) free(unpacked);
        return false;
    }

    // Looks at the unpacked bytes, so a compressed PVR is treated just like a plain one.
    const Format detected = detectFormat(unpacked, unpackedLen);
    using Decoder = bool (Image::*)(const unsigned char*, ssize_t);
    static const std::pair<Format, Decoder> decoders[] = {
        {Format::PNG, &Image::initWithPngData},     {Format::JPG, &Image::initWithJpgData},
        {Format::TIFF, &Image::initWithTiffData},   {Format::WEBP, &Image::initWithWebpData},
        {Format::PVR, &Image::initWithPVRData},     {Format::ETC, &Image::initWithETCData},
        {Format::S3TC, &Image::initWithS3TCData},   {Format::ATITC, &Image::initWithATITCData},
    };
    bool ok = false;
    bool decoded = false;
    // At most one decoder runs. `decoded` records that one was tried, so a broken PNG fails as a
    // PNG and is not tried again as TGA.
    for (const auto& entry : decoders) {
        if (entry.first != detected) continue;
        ok = (this->*entry.second)(unpacked, unpackedLen);
        decoded = true;
        break;
    }
    if (!decoded) {
        // TGA has no magic number: whatever else is left is tried as TGA.
        TgaImage* tga = tgaLoadBuffer(unpacked, long(unpackedLen));
        // On success initWithTGAData takes the pixel buffer and clears the pointer in the struct,
        // so destroying the struct next leaves the image's pixels alone.
        if (tga && tga->status == TGA_OK) ok = initWithTGAData(tga);
        tgaDestroy(tga);
    }
    // Comes after decoding in both outcomes; nothing in the image may point into this buffer.
    if (wrapped) free(unpacked);

    if (!ok) {
        // Clears fields a decoder set before it failed. The type is assigned after this call,
        // because the call resets it.
        releaseDecoded();
        _fileType = detected;
        return false;
    }
    // For data of unknown kind the TGA decoder has already set the type, and it must not be
    // overwritten here.
    if (detected != Format::UNKNOWN) _fileType = detected;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                            int bitsPerComponent, bool preMulti) {
    releaseDecoded();
    if (!data || width <= 0 || height <= 0) return false;
    // Four bytes for each pixel whatever the source was: 2 x 3 pixels need 24 bytes. A longer
    // buffer is accepted and the rest ignored.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // The caller's buffer must really hold the pixels it claims.
    if (dataLen < 0 || size_t(dataLen) < bytes) return false;
    _data = static_cast<unsigned char*>(imageAllocate(bytes));
    if (!_data) return false;
    std::memcpy(_data, data, bytes);
    _dataLen = ssize_t(bytes);
    _width = width;
    _height = height;
    _renderFormat = PixelFormat::RGBA8888;
    _fileType = Format::RAW_DATA;
    // Only recorded, not applied: the pixels are stored exactly as they were passed in.
    _hasPremultipliedAlpha = preMulti;
    return true;
}

// ---- library formats ------------------------------------------------------

bool Image::initWithPngData(const unsigned char* data, ssize_t dataLen) {
    if (dataLen < 8 || png_sig_cmp(const_cast<png_bytep>(data), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, imagePngError, imagePngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Lives on this stack frame, so the read struct holding its address must be destroyed before
    // the function returns.
    ImagePngSource source{data, size_t(dataLen), 0};
    png_set_read_fn(png, &source, imagePngRead);
    ImagePngDecode decoded;
    const bool ok = imagePngDecodeInto(png, info, size_t(dataLen), &decoded);
    // Done before the result is looked at, so libpng's memory is freed on success and failure
    // alike.
    png_destroy_read_struct(&png, &info, nullptr);
    // The row table is needed only while reading; the pixels it points to are a separate block.
    free(decoded.rows);
    if (!ok) {
        free(decoded.pixels);
        return false;
    }

    // This is the colour type after the conversions, so palette pictures arrive here as RGB or
    // RGBA.
    switch (decoded.colorType) {
        case PNG_COLOR_TYPE_GRAY:
            _renderFormat = PixelFormat::I8;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            _renderFormat = PixelFormat::AI88;
            break;
        case PNG_COLOR_TYPE_RGB:
            _renderFormat = PixelFormat::RGB888;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            _renderFormat = PixelFormat::RGBA8888;
            break;
        default:
            free(decoded.pixels);
            return false;
    }
    _data = decoded.pixels;
    _dataLen = ssize_t(decoded.rowBytes * size_t(decoded.height));
    _width = decoded.width;
    _height = decoded.height;
    // Only RGBA pixels are multiplied by alpha. Grey with alpha keeps its straight values, and its
    // flag says so.
    if (_renderFormat == PixelFormat::RGBA8888) {
        imagePremultiplyRGBA(_data, size_t(_width) * size_t(_height));
        _hasPremultipliedAlpha = true;
    } else {
        _hasPremultipliedAlpha = false;
    }
    return true;
}

bool Image::initWithJpgData(const unsigned char* data, ssize_t dataLen) {
    jpeg_decompress_struct cinfo;
    ImageJpegError error;
    // Zeroed so that destroying it works even if creation failed early.
    std::memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = jpeg_std_error(&error.manager);
    // Replaces the library's standard handlers, which would print and end the process. It must
    // come after jpeg_std_error, which fills in the whole manager.
    error.manager.error_exit = imageJpegErrorExit;
    error.manager.emit_message = imageJpegEmitMessage;
    error.corrupt = false;
    ImageJpegDecode decoded;
    const bool ok = imageJpegDecodeInto(&cinfo, &error, data, size_t(dataLen), &decoded);
    // Runs on both paths, and only after the jump target's function has returned, so no libjpeg
    // call may follow it.
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        free(decoded.pixels);
        return false;
    }
    // One component means a greyscale stream; the decode function asks for RGB in the other cases.
    _renderFormat = decoded.components == 1 ? PixelFormat::I8 : PixelFormat::RGB888;
    _data = decoded.pixels;
    _dataLen = ssize_t(size_t(decoded.width) * size_t(decoded.height) * size_t(decoded.components));
    _width = decoded.width;
    _height = decoded.height;
    _hasPremultipliedAlpha = false;
    return true;
}

bool Image::initWithTiffData(const unsigned char* data, ssize_t dataLen) {
    // Must outlive the TIFF handle, because the callbacks read through its address until
    // TIFFClose.
    ImageTiffSource source{data, toff_t(dataLen), 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options, imageTiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, imageTiffQuiet, nullptr);
    TIFF* tif = TIFFClientOpenExt("file.tif", "r", &source, imageTiffRead, imageTiffWrite, imageTiffSeek,
                                  imageTiffClose, imageTiffSize, imageTiffMap, imageTiffUnmap, options);
    // Needed only while opening; libtiff keeps its own copy of the handlers.
    TIFFOpenOptionsFree(options);
    if (!tif) return false;

    bool ok = false;
    // Starting at 0 makes a file without these tags fail the size check below.
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // The strip check reads tables only, so both tests finish before any pixel memory is
    // requested.
    if (imageSizeAcceptable(width, height) && imageTiffStrilesInside(tif, source.size)) {
        const size_t bytes = size_t(width) * size_t(height) * 4;
        auto* raster = static_cast<uint32_t*>(imageAllocate(bytes));
        // Asking for a top-left origin gives the top row first, as the image expects, so no flip
        // is needed afterwards. The final 0 tells libtiff not to stop at decoding errors.
        if (raster && TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 0)) {
            // The raster's 32-bit words hold R in the low byte: in memory R, G, B, A.
            _data = reinterpret_cast<unsigned char*>(raster);
            _dataLen = ssize_t(bytes);
            _width = int(width);
            _height = int(height);
            _renderFormat = PixelFormat::RGBA8888;
            // libtiff's RGBA reader multiplies unassociated alpha into the colours, so the result
            // counts as premultiplied.
            _hasPremultipliedAlpha = true;
            ok = true;
        } else {
            // Also reached when the allocation failed, where the pointer is null and free does
            // nothing.
            free(raster);
        }
    }
    TIFFClose(tif);
    return ok;
}

namespace {

// WebP streams pack pixels too well for a fixed bytes-per-pixel bound (a
// lossless one-colour image needs no bits per pixel), so a header that
// claims far more image than its bytes plainly hold is first decoded at a
// small scale, which walks the whole stream with buffers of a few rows.
// Only a stream that decodes that way gets its full-size allocation.
bool imageWebpStreamDecodesWhole(const unsigned char* data, size_t dataLen, const WebPBitstreamFeatures& features,
                                 size_t fullBytes) {
    constexpr size_t plainRatio = 1024;
    constexpr size_t smallImageBytes = size_t{4} << 20;
    // Skips the trial for outputs up to 4 MiB and for streams with at least one byte per 1024 of
    // output. A 4096 x 4096 image with alpha is 67,108,864 bytes, so 65,536 bytes of stream are
    // enough to go straight to the full decode.
    if (fullBytes <= smallImageBytes || fullBytes / plainRatio <= dataLen) return true;
    WebPDecoderConfig probe;
    if (!WebPInitDecoderConfig(&probe)) return false;
    probe.input = features;
    probe.options.use_scaling = 1;
    // Capped at 64 but never enlarged: a picture 30 pixels wide is tried at 30.
    probe.options.scaled_width = std::min(features.width, 64);
    probe.options.scaled_height = std::min(features.height, 64);
    probe.output.colorspace = MODE_RGBA;
    const VP8StatusCode status = WebPDecode(data, dataLen, &probe);
    // The library allocated this small output itself, so it is freed whatever the status was.
    WebPFreeDecBuffer(&probe.output);
    return status == VP8_STATUS_OK;
}

}  // namespace

bool Image::initWithWebpData(const unsigned char* data, ssize_t dataLen) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return false;
    // Reads only the header, filling in size and alpha before any memory is requested.
    if (WebPGetFeatures(data, size_t(dataLen), &config.input) != VP8_STATUS_OK) return false;
    const int width = config.input.width, height = config.input.height;
    if (width == 0 || height == 0 || !imageSizeAcceptable(uint64_t(width), uint64_t(height))) return false;
    const bool alpha = config.input.has_alpha != 0;
    const int bytesPerPixel = alpha ? 4 : 3;
    const size_t stride = size_t(width) * size_t(bytesPerPixel);
    const size_t bytes = stride * size_t(height);
    if (!imageWebpStreamDecodesWhole(data, size_t(dataLen), config.input, bytes)) {
        imageRefusal = "a WebP stream of " + std::to_string(dataLen) + " bytes does not hold the " +
                       std::to_string(width) + " x " + std::to_string(height) +
                       " image its header claims";
        return false;
    }
    // Allocated here rather than by the library, so the block can be kept by the image and freed
    // with free() later.
    auto* pixels = static_cast<unsigned char*>(imageAllocate(bytes));
    if (!pixels) return false;
    // The mode with the small rgb letters delivers colours already multiplied by alpha, which is
    // why the premultiplied flag below equals `alpha`.
    config.output.colorspace = alpha ? MODE_rgbA : MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels;
    config.output.u.RGBA.stride = int(stride);
    // Tells the decoder how large the buffer is, so it cannot write past it.
    config.output.u.RGBA.size = bytes;
    const VP8StatusCode status = WebPDecode(data, size_t(dataLen), &config);
    // Leaves the external pixels alone, so they still have to be freed by hand if decoding failed.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        free(pixels);
        return false;
    }
    _data = pixels;
    _dataLen = ssize_t(bytes);
    _width = width;
    _height = height;
    _renderFormat = alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    _hasPremultipliedAlpha = alpha;
    return true;
}

// ---- PVR ------------------------------------------------------------------

bool Image::initWithPVRData(const unsigned char* data, ssize_t dataLen) {
    // Version 2 is tried first. It changes nothing in the image when it fails, so version 3 starts
    // from the same empty state.
    return initWithPVRv2Data(data, dataLen) || initWithPVRv3Data(data, dataLen);
}

bool Image::initWithPVRv2Data(const unsigned char* data, ssize_t dataLen) {
    constexpr ssize_t headerSize = 52;
    // The length is tested before the tag and covers every header field read below.
    if (dataLen < headerSize || std::memcmp(data + 44, "PVR!", 4) != 0) return false;
    const Configuration* conf = Configuration::getInstance();
    const uint32_t height = imageReadLE32(data + 4);
    const uint32_t width = imageReadLE32(data + 8);
    const uint32_t flags = imageReadLE32(data + 16);
    const uint32_t declaredLen = imageReadLE32(data + 20);
    // Only the low byte of the flags names the format.
    const uint32_t formatCode = flags & 0xFF;

    // Looks at the original size, before any fallback, and applies only to this version of the
    // container.
    if (!conf->supportsNPOT() && (!imageIsPowerOfTwo(width) || !imageIsPowerOfTwo(height))) return false;
    const ImagePVR2Entry* entry = nullptr;
    for (const auto& e : imagePVR2Table) {
        // The codes in the table differ from one another, so at most one entry matches.
        if (e.code == formatCode) entry = &e;
    }
    if (!entry) return false;
    if (formatCode == imagePVR2BGRA8888 && !conf->supportsBGRA8888()) return false;
    // From here two formats are carried along: the file's, for measuring levels, and this one, for
    // what the image will hold.
    const PixelFormat renderFormat = imageDevicePixelFormat(entry->format);
    if (!findPixelFormatInfo(renderFormat)) return false;
    if (!imageSizeAcceptable(width, height)) return false;

    ImageLevelSet set;
    // Reads levels until the declared length is used up, so the count of 0 is not looked at.
    if (!imageReadPVRLevels(data + headerSize, uint64_t(dataLen - headerSize), declaredLen, true, 0, entry->format,
                            renderFormat, int(width), int(height), set))
        return false;
    adoptLevels(set.block, set.blockLen, set.levels, set.count, set.unpack);
    // Ownership has just moved to the image; without this line the set's destructor would free it
    // on return.
    set.release();
    _width = int(width);
    _height = int(height);
    _renderFormat = renderFormat;
    // Taken from the global setting, unlike version 3, which reads it from its flags.
    _hasPremultipliedAlpha = imagePVRHavePremultipliedAlpha;
    return true;
}

bool Image::initWithPVRv3Data(const unsigned char* data, ssize_t dataLen) {
    constexpr ssize_t headerSize = 52;
    if (dataLen < headerSize || !(data[0] == 0x50 && data[1] == 0x56 && data[2] == 0x52 && data[3] == 0x03))
        return false;
    const Configuration* conf = Configuration::getInstance();
    const uint32_t flags = imageReadLE32(data + 4);
    const uint64_t formatCode = imageReadLE64(data + 8);
    const uint32_t height = imageReadLE32(data + 24);
    const uint32_t width = imageReadLE32(data + 28);
    const uint32_t mipmapCount = imageReadLE32(data + 44);
    const uint32_t metadataLen = imageReadLE32(data + 48);

    // S3TC would need driver support this platform never reports, and the
    // table has no entry for it either.
    if (formatCode == imagePVR3DXT1 || formatCode == imagePVR3DXT3 || formatCode == imagePVR3DXT5) {
        if (!conf->supportsS3TC()) return false;
    }
    if (formatCode == imagePVR3BGRA8888 && !conf->supportsBGRA8888()) return false;
    const ImagePVR3Entry* entry = nullptr;
    for (const auto& e : imagePVR3Table) {
        if (e.code == formatCode) entry = &e;
    }
    // Covers the DXT codes as well, which have no entry even on a device that supports them.
    if (!entry) return false;
    const PixelFormat renderFormat = imageDevicePixelFormat(entry->format);
    if (!findPixelFormatInfo(renderFormat)) return false;
    if (!imageSizeAcceptable(width, height)) return false;
    // Must come before the offsets are computed: it keeps the payload length from wrapping below
    // zero.
    if (uint64_t(metadataLen) > uint64_t(dataLen - headerSize)) return false;

    // The metadata block sits between header and levels and is skipped: with 15 bytes of it the
    // payload starts at 52 + 15 = 67.
    const uint64_t payloadOffset = uint64_t(headerSize) + metadataLen;
    const uint64_t payloadLen = uint64_t(dataLen) - payloadOffset;
    // A count of 0 still means the base level.
    const int levels = int(std::min<uint32_t>(std::max<uint32_t>(mipmapCount, 1), MIPMAP_MAX));
    ImageLevelSet set;
    // The actual payload length is passed as the declared one too, since here the level count
    // decides when to stop.
    if (!imageReadPVRLevels(data + payloadOffset, payloadLen, payloadLen, false, levels, entry->format, renderFormat,
                            int(width), int(height), set))
        return false;
    adoptLevels(set.block, set.blockLen, set.levels, set.count, set.unpack);
    set.release();
    _width = int(width);
    _height = int(height);
    _renderFormat = renderFormat;
    // The file itself states whether its colours are premultiplied, so the global setting plays no
    // part.
    _hasPremultipliedAlpha = (flags & 2) != 0;
    return true;
}

// ---- ETC1 (PKM) -----------------------------------------------------------

bool Image::initWithETCData(const unsigned char* data, ssize_t dataLen) {
    if (dataLen < ETC_PKM_HEADER_SIZE || !etc1_pkm_is_valid(data)) return false;
    const etc1_uint32 width = etc1_pkm_get_width(data);
    const etc1_uint32 height = etc1_pkm_get_height(data);
    if (!imageSizeAcceptable(width, height)) return false;
    // No hardware ETC path exists here.
    if (Configuration::getInstance()->supportsETC()) return false;
    // The decoder is given no input length, so the encoded size has to be checked here. A 5 x 5
    // picture is padded to 8 x 8 and needs four blocks of 8 bytes, 32 in total.
    const uint64_t encoded = etc1_get_encoded_data_size(width, height);
    if (encoded > uint64_t(dataLen - ETC_PKM_HEADER_SIZE)) return false;

    const size_t bytes = size_t(width) * size_t(height) * 3;
    auto* pixels = static_cast<unsigned char*>(imageAllocate(bytes));
    if (!pixels) return false;
    // Writes three bytes per pixel with rows packed tightly, matching the RGB888 layout and the
    // size allocated above.
    if (etc1_decode_image(data + ETC_PKM_HEADER_SIZE, pixels, width, height, 3, width * 3) != 0) {
        free(pixels);
        return false;
    }
    _data = pixels;
    _dataLen = ssize_t(bytes);
    _width = int(width);
    _height = int(height);
    _renderFormat = PixelFormat::RGB888;
    _hasPremultipliedAlpha = false;
    return true;
}

// ---- S3TC (DDS) and ATITC (KTX) ----------------------------------------

namespace {

// One level of a block-compressed container: where its blocks are and the
// size of its decoded pixels.
struct ImageBlockLevel {
    // Counted from the start of the payload, not of the file.
    uint64_t offset;
    uint64_t encodedSize;
    int width;
    int height;
};

// Lays out `count` levels starting at `firstOffset`, `gap` bytes between
// levels; fails when any level reaches past `available` bytes.
bool imageLayoutBlockLevels(int width, int height, int count, int blockSize, uint64_t firstOffset, uint64_t gap,
                            uint64_t available, std::vector<ImageBlockLevel>& levels) {
    // Computes positions only and touches no data, so a broken layout is found before anything is
    // allocated. For 8 x 2 with 8-byte blocks and a gap of 4, the levels 8 x 2, 4 x 1, 2 x 1 and 1
    // x 1 take 16, 8, 8 and 8 bytes at offsets 0, 20, 32 and 44.
    uint64_t offset = firstOffset;
    int w = width, h = height;
    // Stops once both sides have been shifted down to 0, that is after the 1 x 1 level, even if
    // the header claims more levels.
    for (int i = 0; i < count && (w > 0 || h > 0); ++i) {
        const int lw = std::max(w, 1), lh = std::max(h, 1);
        const uint64_t size = uint64_t((lw + 3) / 4) * uint64_t((lh + 3) / 4) * uint64_t(blockSize);
        // The offset is compared first, so the subtraction cannot wrap around.
        if (offset > available || size > available - offset) return false;
        levels.push_back({offset, size, lw, lh});
        offset += size + gap;
        w >>= 1;
        h >>= 1;
    }
    return !levels.empty();
}

// Decodes every level into one RGBA8888 block, levels one after the other.
template <typename Decode>
bool imageDecodeBlockLevels(const unsigned char* data, const std::vector<ImageBlockLevel>& layout, Decode decode,
                            ImageLevelSet& set) {
    // Adds up the decoded sizes first, so that one allocation holds the whole chain and the image
    // can free it as one block.
    uint64_t total = 0;
    for (const auto& level : layout) total += uint64_t(level.width) * uint64_t(level.height) * 4;
    // Zero-filled, so pixels a decoder does not write are transparent black rather than leftover
    // memory.
    set.block = static_cast<unsigned char*>(MemoryRanOut::allocateZeroed(size_t(total), 1));
    if (!set.block) return false;
    set.blockLen = ssize_t(total);
    uint64_t out = 0;
    for (const auto& level : layout) {
        const uint64_t len = uint64_t(level.width) * uint64_t(level.height) * 4;
        decode(data + level.offset, set.block + out, level.width, level.height);
        // Cannot run past the array, because both callers limit the layout to MIPMAP_MAX levels.
        set.levels[set.count++] = MipmapInfo{set.block + out, int(len)};
        out += len;
    }
    return true;
}

}  // namespace

bool Image::initWithS3TCData(const unsigned char* data, ssize_t dataLen) {
    constexpr ssize_t headerSize = 128;
    if (dataLen < headerSize) return false;
    const uint32_t height = imageReadLE32(data + 12);
    const uint32_t width = imageReadLE32(data + 16);
    const uint32_t mipmapCount = imageReadLE32(data + 28);
    S3TCDecodeFlag flag;
    PixelFormat compressedFormat;
    // Picks both the software decoder's mode and the format to keep when the device reads the
    // blocks itself.
    if (std::memcmp(data + 84, "DXT1", 4) == 0) {
        flag = S3TCDecodeFlag::DXT1;
        compressedFormat = PixelFormat::S3TC_DXT1;
    } else if (std::memcmp(data + 84, "DXT3", 4) == 0) {
        flag = S3TCDecodeFlag::DXT3;
        compressedFormat = PixelFormat::S3TC_DXT3;
    } else if (std::memcmp(data + 84, "DXT5", 4) == 0) {
        flag = S3TCDecodeFlag::DXT5;
        compressedFormat = PixelFormat::S3TC_DXT5;
    } else {
        // Another FourCC (uncompressed, DX10, ...) cannot be decoded here.
        return false;
    }
    if (!imageSizeAcceptable(width, height)) return false;
    // A count of 0 is taken as the base level alone, and larger counts are cut to what the level
    // table holds.
    const int count = int(std::min<uint32_t>(std::max<uint32_t>(mipmapCount, 1), MIPMAP_MAX));
    // DXT1 stores a 4 x 4 block in 8 bytes; the other two add 8 bytes of alpha.
    const int blockSize = flag == S3TCDecodeFlag::DXT1 ? 8 : 16;
    const uint64_t payloadLen = uint64_t(dataLen - headerSize);
    std::vector<ImageBlockLevel> layout;
    // Runs for both branches below, so neither the copy nor the decoder can be pointed past the
    // payload.
    if (!imageLayoutBlockLevels(int(width), int(height), count, blockSize, 0, 0, payloadLen, layout)) return false;

    const unsigned char* payload = data + headerSize;
    ImageLevelSet set;
    if (Configuration::getInstance()->supportsS3TC()) {
        // With device support the blocks are kept compressed: the payload is copied once and the
        // levels point into the copy.
        set.block = static_cast<unsigned char*>(imageAllocate(size_t(payloadLen)));
        if (!set.block) return false;
        std::memcpy(set.block, payload, size_t(payloadLen));
        set.blockLen = ssize_t(payloadLen);
        for (const auto& level : layout)
            set.levels[set.count++] = MipmapInfo{set.block + level.offset, int(level.encodedSize)};
        _renderFormat = compressedFormat;
    } else {
        auto decode = [flag](const unsigned char* in, unsigned char* out, int w, int h) {
            s3tc_decode(in, out, w, h, flag);
        };
        if (!imageDecodeBlockLevels(payload, layout, decode, set)) return false;
        _renderFormat = PixelFormat::RGBA8888;
    }
    // Passes false in both cases, because the levels share a single block even when they were
    // decoded.
    adoptLevels(set.block, set.blockLen, set.levels, set.count, false);
    set.release();
    _width = int(width);
    _height = int(height);
    _hasPremultipliedAlpha = false;
    return true;
}

bool Image::initWithATITCData(const unsigned char* data, ssize_t dataLen) {
    constexpr ssize_t headerSize = 64;
    if (dataLen < headerSize) return false;
    // Only little-endian files: the fields are read that way.
    if (imageReadLE32(data + 12) != 0x04030201) return false;
    const uint32_t internalFormat = imageReadLE32(data + 28);
    const uint32_t width = imageReadLE32(data + 36);
    const uint32_t height = imageReadLE32(data + 40);
    const uint32_t mipmapCount = imageReadLE32(data + 56);
    const uint32_t keyValueLen = imageReadLE32(data + 60);

    ATITCDecodeFlag flag;
    PixelFormat compressedFormat;
    // An unlisted format is refused before its size is even considered.
    switch (internalFormat) {
        case 0x87EE:
            flag = ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA;
            compressedFormat = PixelFormat::ATC_INTERPOLATED_ALPHA;
            break;
        case 0x8C93:
            flag = ATITCDecodeFlag::ATC_EXPLICIT_ALPHA;
            compressedFormat = PixelFormat::ATC_EXPLICIT_ALPHA;
            break;
        case 0x8C92:
            flag = ATITCDecodeFlag::ATC_RGB;
            compressedFormat = PixelFormat::ATC_RGB;
            break;
        default:
            return false;
    }
    if (!imageSizeAcceptable(width, height)) return false;
    const int count = int(std::min<uint32_t>(std::max<uint32_t>(mipmapCount, 1), MIPMAP_MAX));
    const int blockSize = flag == ATITCDecodeFlag::ATC_RGB ? 8 : 16;
    // Each level is preceded by its 4-byte image size.
    const uint64_t start = uint64_t(headerSize) + keyValueLen + 4;
    // `start` is computed in 64 bits, so a huge key-value length cannot wrap around and slip past
    // this test. With no key-value data it is 64 + 0 + 4 = 68, just behind the first level's size
    // field.
    if (start > uint64_t(dataLen)) return false;
    const uint64_t available = uint64_t(dataLen) - start;
    std::vector<ImageBlockLevel> layout;
    // The gap of 4 steps over the size field in front of each following level. The stored sizes
    // are not read; they are computed from the dimensions instead.
    if (!imageLayoutBlockLevels(int(width), int(height), count, blockSize, 0, 4, available, layout)) return false;

    const unsigned char* payload = data + start;
    ImageLevelSet set;
    if (Configuration::getInstance()->supportsATITC()) {
        set.block =
            static_cast<unsigned char*>(imageAllocate(size_t(std::max<uint64_t>(available, 1))));
        if (!set.block) return false;
        // Copies the size fields between the levels too, so that the computed offsets stay valid
        // in the copy.
        std::memcpy(set.block, payload, size_t(available));
        set.blockLen = ssize_t(available);
        for (const auto& level : layout)
            set.levels[set.count++] = MipmapInfo{set.block + level.offset, int(level.encodedSize)};
        _renderFormat = compressedFormat;
    } else {
        // The decoder writes B, G, R, A; the image holds RGBA8888.
        auto decode = [flag](const unsigned char* in, unsigned char* out, int w, int h) {
            atitc_decode(in, out, w, h, flag);
            // Exchanges the first and third byte of each pixel: 10, 20, 30, 255 becomes 30, 20,
            // 10, 255.
            for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) std::swap(out[i * 4], out[i * 4 + 2]);
        };
        if (!imageDecodeBlockLevels(payload, layout, decode, set)) return false;
        _renderFormat = PixelFormat::RGBA8888;
    }
    adoptLevels(set.block, set.blockLen, set.levels, set.count, false);
    set.release();
    _width = int(width);
    _height = int(height);
    _hasPremultipliedAlpha = false;
    return true;
}

// ---- TGA ------------------------------------------------------------------

bool Image::initWithTGAData(TgaImage* tga) {
    // Takes the pixel buffer out of the struct on success and frees it on refusal. Either way the
    // pointer in the struct ends up null, and the caller still destroys the struct itself.
    if (!tga) return false;
    bool ok = false;
    int bytesPerPixel = 0;
    // Type 2 is true-colour and type 10 its run-length coded form; type 3 further down is
    // greyscale.
    if (tga->type == 2 || tga->type == 10) {
        switch (tga->pixelDepth) {
            case 32:
                _renderFormat = PixelFormat::RGBA8888;
                ok = true;
                break;
            case 24:
                _renderFormat = PixelFormat::RGB888;
                ok = true;
                break;
            case 16:
                _renderFormat = PixelFormat::RGB5A1;
                ok = true;
                break;
            default:
                break;
        }
    } else if (tga->type == 3 && tga->pixelDepth == 8) {
        _renderFormat = PixelFormat::I8;
        ok = true;
    }
    // A supported type is not enough: the rows are flipped in place below, which needs a buffer
    // and positive sides.
    if (ok && (!tga->imageData || tga->width <= 0 || tga->height <= 0)) ok = false;
    if (!ok) {
        free(tga->imageData);
        // Cleared so that destroying the struct afterwards does not free the buffer again.
        tga->imageData = nullptr;
        _renderFormat = PixelFormat::NONE;
        return false;
    }

    bytesPerPixel = tga->pixelDepth / 8;
    _width = tga->width;
    _height = tga->height;
    _data = tga->imageData;
    // The image owns the buffer from here on, so the struct must let go of it.
    tga->imageData = nullptr;
    _dataLen = ssize_t(size_t(_width) * size_t(_height) * size_t(bytesPerPixel));
    imageFlipRows(_data, _width, _height, bytesPerPixel);
    if (bytesPerPixel == 2) {
        // TGA stores A1 R5 G5 B5 little-endian; RGB5A1 uploads want R5 G5 B5 A1
        // in the machine's order.
        for (ssize_t i = 0; i < _dataLen; i += 2) {
            // Assembled from bytes, so the value is right whatever the machine's byte order.
            const uint16_t argb = uint16_t(_data[i] | (_data[i + 1] << 8));
            // Rotates the word left by one bit, moving alpha from the top to the bottom. Opaque
            // red 0xFC00 becomes 0xF800 | 1 = 0xF801, with the cast dropping the bit shifted out.
            const uint16_t rgba = uint16_t((argb << 1) | (argb >> 15));
            std::memcpy(_data + i, &rgba, 2);
        }
    }
    // Set here because detection returned no type for this data.
    _fileType = Format::TGA;
    _hasPremultipliedAlpha = false;
    return true;
}

// ---- saving ---------------------------------------------------------------

bool Image::saveToFile(const std::string& filename, bool isToRGB) {
    // Used only for testing the extension, so SHOT.PNG is saved as PNG; the file is written under
    // the name as given.
    std::string lower = filename;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find(".png") != std::string::npos) return saveImageToPNG(filename, isToRGB);
    return saveImageToJPG(filename);
}

bool Image::saveImageToPNG(const std::string& filePath, bool isToRGB) {
    // Asking for RGB drops the alpha channel, and an image without one is written as RGB anyway.
    const bool keepAlpha = hasAlpha() && !isToRGB;
    std::vector<unsigned char> rows;
    // Comes before the file is opened, so an image that cannot be saved creates no temporary file.
    if (!imageRowsForSaving(_data, _dataLen, _width, _height, _renderFormat, _hasPremultipliedAlpha, keepAlpha, rows))
        return false;
    ImageAtomicFile out(filePath);
    if (!out.file()) return false;
    // Returning without commit lets the destructor of `out` remove the half-written file.
    if (!imageWritePng(out.file(), rows.data(), _width, _height, keepAlpha)) return false;
    return out.commit();
}

bool Image::saveImageToJPG(const std::string& filePath) {
    std::vector<unsigned char> rows;
    // Alpha is always dropped, since JPEG has no channel for it.
    if (!imageRowsForSaving(_data, _dataLen, _width, _height, _renderFormat, _hasPremultipliedAlpha, false, rows))
        return false;
    ImageAtomicFile out(filePath);
    if (!out.file()) return false;
    jpeg_compress_struct cinfo;
    ImageJpegError error;
    std::memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = jpeg_std_error(&error.manager);
    // The encoder shares the decoder's callback, so an error jumps back into imageJpegEncode
    // instead of ending the process.
    error.manager.error_exit = imageJpegErrorExit;
    error.manager.emit_message = imageJpegEmitMessage;
    error.corrupt = false;
    const bool ok = imageJpegEncode(&cinfo, &error, out.file(), rows.data(), _width, _height);
    // Done before commit closes the stream, because the libjpeg object still refers to it.
    jpeg_destroy_compress(&cinfo);
    // After a failed encode commit is not called, so the old file stays and the temporary one is
    // removed by the destructor.
    return ok && out.commit();
}

}  // namespace mosaic
