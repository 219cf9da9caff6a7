#pragma once

#include "engine/platform/GLCalls.h"

#include <map>

namespace mosaic {

// The engine's pixel formats: the layout of decoded image data and of
// texture uploads. Texture2D exposes it as Texture2D::PixelFormat.
enum class PixelFormat : int {
    NONE = -1,
    AUTO = 0,
    BGRA8888 = 1,
    RGBA8888 = 2,
    RGB888 = 3,
    RGB565 = 4,
    A8 = 5,
    I8 = 6,
    AI88 = 7,
    RGBA4444 = 8,
    RGB5A1 = 9,
    PVRTC4 = 10,
    PVRTC4A = 11,
    PVRTC2 = 12,
    PVRTC2A = 13,
    ETC = 14,
    S3TC_DXT1 = 15,
    S3TC_DXT3 = 16,
    S3TC_DXT5 = 17,
    ATC_RGB = 18,
    ATC_EXPLICIT_ALPHA = 19,
    ATC_INTERPOLATED_ALPHA = 20,
};

// How one format is uploaded. The format and type of compressed entries are
// never read by an upload and hold all bits set.
struct PixelFormatInfo {
    PixelFormatInfo(GLenum anInternalFormat, GLenum aFormat, GLenum aType, int aBpp, bool aCompressed,
                    bool anAlpha)
        : internalFormat(anInternalFormat), format(aFormat), type(aType), bpp(aBpp), compressed(aCompressed),
          alpha(anAlpha) {}

    GLenum internalFormat;
    GLenum format;
    GLenum type;
    int bpp;
    bool compressed;
    bool alpha;
};

using PixelFormatInfoMap = std::map<PixelFormat, const PixelFormatInfo>;

// One mipmap level handed to texture uploads: the bytes and their length.
// Image fills these; Texture2D::initWithMipmaps reads them.
struct MipmapInfo {
    unsigned char* address = nullptr;
    int len = 0;
};

// The formats this platform can upload (13 entries), built once. ETC, S3TC and
// ATC formats have no entry: their data is decoded to plain pixels first.
const PixelFormatInfoMap& pixelFormatInfoMap();

// The entry of a format, or null when the table has none.
const PixelFormatInfo* findPixelFormatInfo(PixelFormat format);

// The display name of formats RGBA8888 to ATC_INTERPOLATED_ALPHA ("RGBA8888",
// "RGB888", ...); null for every other value.
const char* pixelFormatName(PixelFormat format);

}  // namespace mosaic
