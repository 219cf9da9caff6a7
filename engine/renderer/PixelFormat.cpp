/*
 * Answers how a pixel format is uploaded to GL and what it is called. The upload table is built
 * once into a function-local static map that later lookups only read, so the entry pointers they
 * return stay valid as long as the map does. Names come from a separate array indexed by enum
 * value, and the two cover different sets: BGRA8888 has an entry but no name, ETC a name but no
 * entry.
 */
#include "engine/renderer/PixelFormat.h"

#include <GLES2/gl2ext.h>

namespace mosaic {

namespace {

// GLES2 headers do not name the desktop BGRA enumerant the extension reuses.
constexpr GLenum pixelFormatGLBGRA = 0x80E1;
constexpr GLenum pixelFormatNotApplicable = 0xFFFFFFFFu;

PixelFormatInfoMap pixelFormatBuildTable() {
    PixelFormatInfoMap table;
    // OpenGL ES 2.0 wants internal format and format to match for uncompressed uploads, so
    // RGBA8888, RGBA4444 and RGB5A1 differ only in type and bits per pixel. emplace keeps the
    // first entry if a format is added twice.
    auto add = [&table](PixelFormat f, GLenum internalFormat, GLenum format, GLenum type, int bpp, bool compressed,
                        bool alpha) { table.emplace(f, PixelFormatInfo(internalFormat, format, type, bpp, compressed, alpha)); };
    add(PixelFormat::BGRA8888, pixelFormatGLBGRA, pixelFormatGLBGRA, GL_UNSIGNED_BYTE, 32, false, true);
    add(PixelFormat::RGBA8888, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true);
    add(PixelFormat::RGBA4444, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true);
    add(PixelFormat::RGB5A1, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true);
    add(PixelFormat::RGB565, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false);
    add(PixelFormat::RGB888, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false);
    add(PixelFormat::A8, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false);
    add(PixelFormat::I8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false);
    add(PixelFormat::AI88, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true);
    add(PixelFormat::PVRTC2, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, pixelFormatNotApplicable, pixelFormatNotApplicable, 2,
        true, false);
    add(PixelFormat::PVRTC2A, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, pixelFormatNotApplicable,
        pixelFormatNotApplicable, 2, true, true);
    add(PixelFormat::PVRTC4, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, pixelFormatNotApplicable, pixelFormatNotApplicable, 4,
        true, false);
    add(PixelFormat::PVRTC4A, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, pixelFormatNotApplicable,
        pixelFormatNotApplicable, 4, true, true);
    return table;
}

// The order must follow the enum from RGBA8888 (2) on: an enumerator added in the middle needs its
// name at the same place, or the later names shift.
const char* const pixelFormatNames[] = {
    "RGBA8888", "RGB888",  "RGB565",  "A8",        "I8",        "AI88",      "RGBA4444",
    "RGB5A1",   "PVRTC4",  "PVRTC4A", "PVRTC2",    "PVRTC2A",   "ETC",       "S3TC_DXT1",
    "S3TC_DXT3", "S3TC_DXT5", "ATC_RGB", "ATC_EXPLICIT_ALPHA", "ATC_INTERPOLATED_ALPHA",
};

}  // namespace

const PixelFormatInfoMap& pixelFormatInfoMap() {
    // Built on first use; C++11 guarantees a thread-safe initialisation, which
    // the texture loader thread relies on.
    static const PixelFormatInfoMap table = pixelFormatBuildTable();
    return table;
}

const PixelFormatInfo* findPixelFormatInfo(PixelFormat format) {
    const PixelFormatInfoMap& table = pixelFormatInfoMap();
    auto it = table.find(format);
    return it == table.end() ? nullptr : &it->second;
}

const char* pixelFormatName(PixelFormat format) {
    const int value = static_cast<int>(format);
    // Turns away NONE, AUTO and BGRA8888, which lie below the first name, and values past the last
    // before the array is indexed. ETC (14) reads index 14 - 2 = 12.
    if (value < static_cast<int>(PixelFormat::RGBA8888) || value > static_cast<int>(PixelFormat::ATC_INTERPOLATED_ALPHA))
        return nullptr;
    return pixelFormatNames[value - static_cast<int>(PixelFormat::RGBA8888)];
}

}  // namespace mosaic
