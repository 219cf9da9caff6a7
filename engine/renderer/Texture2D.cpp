/*
 * Turns raw pixels, images and rendered text into GL textures, and draws or filters them
 * afterwards. The init methods all upload through initWithMipmaps; images and text first pass
 * through convertDataToFormat when another pixel format is wanted. Two pieces of state must stay
 * in step: the GL name, and the byte count charged to the process-wide content account, which
 * releasePixels gives back. Drawing, updating and filtering bind the current GL name, so they come
 * after a successful init.
 */
#include "engine/renderer/Texture2D.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Data.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/StringUtils.h"
#include "engine/platform/Device.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scene/FontDefinition.h"

namespace mosaic {

namespace {

// Shared by the whole process. The one-argument initWithImage and initWithString read it at each
// call, so a change affects later textures and leaves existing ones alone. AUTO keeps an image's
// own format, and RGBA8888 for text.
Texture2D::PixelFormat texture2DDefaultAlphaPixelFormat = Texture2D::PixelFormat::AUTO;

// --- pixel conversions: whole pixels only, 16-bit results in machine order ---

inline unsigned char texture2DLuminance(unsigned int r, unsigned int g, unsigned int b) {
    // The weights add up to 1000 and the 500 rounds to nearest. Pure red (255, 0, 0) gives (76245
    // + 500) / 1000 = 76, and white gives exactly 255, so the cast cannot overflow.
    return static_cast<unsigned char>((299u * r + 587u * g + 114u * b + 500u) / 1000u);
}
// Keeps the top 5, 6 and 5 bits, red highest. (255, 128, 64) becomes 31, 32 and 8, packed as
// 0xFC08.
inline uint16_t texture2DPack565(unsigned int r, unsigned int g, unsigned int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
// Keeps the top four bits of each channel, so (255, 128, 64, 32) becomes 0xF842.
inline uint16_t texture2DPack4444(unsigned int r, unsigned int g, unsigned int b, unsigned int a) {
    return static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
}
// Alpha keeps only its top bit: 127 and below become transparent, 128 and above opaque.
inline uint16_t texture2DPack5551(unsigned int r, unsigned int g, unsigned int b, unsigned int a) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
}

// Bytes per pixel of the formats conversions read or write; 0 for the rest.
int texture2DBytesPerPixel(Texture2D::PixelFormat format) {
    switch (format) {
        case Texture2D::PixelFormat::RGBA8888: return 4;
        case Texture2D::PixelFormat::RGB888: return 3;
        case Texture2D::PixelFormat::RGB565:
        case Texture2D::PixelFormat::RGBA4444:
        case Texture2D::PixelFormat::RGB5A1:
        case Texture2D::PixelFormat::AI88: return 2;
        case Texture2D::PixelFormat::A8:
        case Texture2D::PixelFormat::I8: return 1;
        default: return 0;
    }
}

// Reads pixel i of a source as (r, g, b, a); returns false for an origin
// without conversions.
bool texture2DReadPixel(Texture2D::PixelFormat origin, const unsigned char* p, unsigned int* r, unsigned int* g,
                        unsigned int* b, unsigned int* a) {
    // For one-byte and two-byte grey sources the intensity is repeated in r, g and b, so the
    // writer can treat all origins alike. Origins without alpha report 255, fully opaque.
    switch (origin) {
        case Texture2D::PixelFormat::I8: *r = *g = *b = p[0]; *a = 255; return true;
        case Texture2D::PixelFormat::AI88: *r = *g = *b = p[0]; *a = p[1]; return true;
        case Texture2D::PixelFormat::RGB888: *r = p[0]; *g = p[1]; *b = p[2]; *a = 255; return true;
        case Texture2D::PixelFormat::RGBA8888: *r = p[0]; *g = p[1]; *b = p[2]; *a = p[3]; return true;
        default: return false;
    }
}

// The gate for convertDataToFormat. A pair accepted here needs a reader case for the origin, a
// writer case for the target and a non-zero pixel size for both, so a new pair has to be added in
// all of those places.
bool texture2DConversionSupported(Texture2D::PixelFormat origin, Texture2D::PixelFormat target) {
    using PF = Texture2D::PixelFormat;
    switch (origin) {
        case PF::I8:
            return target == PF::RGBA8888 || target == PF::RGB888 || target == PF::RGB565 || target == PF::AI88 ||
                   target == PF::RGBA4444 || target == PF::RGB5A1;
        case PF::AI88:
            return target == PF::RGBA8888 || target == PF::RGB888 || target == PF::RGB565 || target == PF::A8 ||
                   target == PF::I8 || target == PF::RGBA4444 || target == PF::RGB5A1;
        case PF::RGB888:
            return target == PF::RGBA8888 || target == PF::RGB565 || target == PF::A8 || target == PF::I8 ||
                   target == PF::AI88 || target == PF::RGBA4444 || target == PF::RGB5A1;
        case PF::RGBA8888:
            return target == PF::RGB888 || target == PF::RGB565 || target == PF::A8 || target == PF::I8 ||
                   target == PF::AI88 || target == PF::RGBA4444 || target == PF::RGB5A1;
        default: return false;
    }
}

// The grey sources carry their intensity as is; colour sources reduce to luminance.
void texture2DWritePixel(Texture2D::PixelFormat origin, Texture2D::PixelFormat target, unsigned int r,
                         unsigned int g, unsigned int b, unsigned int a, unsigned char* out) {
    using PF = Texture2D::PixelFormat;
    // For grey origins r already is the intensity, so it is copied as it stands and the luminance
    // formula is skipped.
    const bool grey = origin == PF::I8 || origin == PF::AI88;
    uint16_t packed = 0;
    switch (target) {
        case PF::RGBA8888:
            out[0] = static_cast<unsigned char>(r);
            out[1] = static_cast<unsigned char>(g);
            out[2] = static_cast<unsigned char>(b);
            out[3] = static_cast<unsigned char>(a);
            return;
        case PF::RGB888:
            out[0] = static_cast<unsigned char>(r);
            out[1] = static_cast<unsigned char>(g);
            out[2] = static_cast<unsigned char>(b);
            return;
        // Only RGB888 puts luminance here. The other origins store their alpha, so an RGBA8888
        // pixel (10, 20, 30, 200) becomes the single byte 200 and loses its colour.
        case PF::A8:
            // From RGB888 the alpha channel is the luminance.
            out[0] = origin == PF::RGB888 ? texture2DLuminance(r, g, b) : static_cast<unsigned char>(a);
            return;
        case PF::I8: out[0] = grey ? static_cast<unsigned char>(r) : texture2DLuminance(r, g, b); return;
        case PF::AI88:
            out[0] = grey ? static_cast<unsigned char>(r) : texture2DLuminance(r, g, b);
            out[1] = static_cast<unsigned char>(a);
            return;
        case PF::RGB565: packed = texture2DPack565(r, g, b); break;
        case PF::RGBA4444: packed = texture2DPack4444(r, g, b, a); break;
        case PF::RGB5A1: packed = texture2DPack5551(r, g, b, a); break;
        default: return;
    }
    // Reached only by the three 16-bit targets; the byte formats return inside the switch. Copying
    // the value whole keeps the machine's byte order, which GL expects for its packed 16-bit
    // types.
    std::memcpy(out, &packed, sizeof(packed));
}

GLProgram* texture2DDefaultProgram() {
    GLProgramCache* cache = GLProgramCache::getInstance();
    return cache ? cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE) : nullptr;
}

}  // namespace

Texture2D::Texture2D() = default;

// Gives back the content charge, the reference on the program and the inset table, then deletes
// the GL name. A name of 0 means there is no GL texture to delete, as after releaseGLTexture.
Texture2D::~Texture2D() {
    releasePixels();
    safeRelease(_shaderProgram);
    delete _ninePatchInfo;
    _ninePatchInfo = nullptr;
    if (_name) ccGLDeleteTexture(_name);
}

std::string Texture2D::getDescription() const {
    return StringUtils::format("<Texture2D | Name = %u | Dimensions = %ld x %ld | Coordinates = (%.2f, %.2f)>",
                               _name, static_cast<long>(_pixelsWide), static_cast<long>(_pixelsHigh),
                               static_cast<double>(_maxS), static_cast<double>(_maxT));
}

// ---------------------------------------------------------------- formats

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { texture2DDefaultAlphaPixelFormat = format; }

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return texture2DDefaultAlphaPixelFormat; }

const Texture2D::PixelFormatInfoMap& Texture2D::getPixelFormatInfoMap() { return pixelFormatInfoMap(); }

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) {
    const PixelFormatInfo* info = findPixelFormatInfo(format);
    return info ? static_cast<unsigned int>(info->bpp) : 0u;
}

unsigned int Texture2D::getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(_pixelFormat); }

const char* Texture2D::getStringForFormat() const { return pixelFormatName(_pixelFormat); }

// The outputs point at the input before anything else happens, so every early return leaves the
// caller with usable data in originFormat. Callers must upload with the returned format, not the
// one they asked for, and free *outData only when it differs from data.
Texture2D::PixelFormat Texture2D::convertDataToFormat(const unsigned char* data, ssize_t dataLen,
                                                      PixelFormat originFormat, PixelFormat format,
                                                      unsigned char** outData, ssize_t* outDataLen) {
    *outData = const_cast<unsigned char*>(data);
    *outDataLen = dataLen;
    if (format == originFormat || format == PixelFormat::AUTO) return originFormat;
    if (!texture2DConversionSupported(originFormat, format) || data == nullptr || dataLen <= 0)
        return originFormat;

    // Both sizes are non-zero here because the pair passed texture2DConversionSupported, so the
    // division below is valid. Trailing bytes that do not fill a pixel are dropped: 10 bytes of
    // RGB888 are 3 pixels, which become 6 bytes of RGB565.
    const int inBytes = texture2DBytesPerPixel(originFormat);
    const int outBytes = texture2DBytesPerPixel(format);
    const ssize_t pixels = dataLen / inBytes;
    const ssize_t length = pixels * outBytes;
    // An input shorter than one pixel still yields a (zero-length) buffer of
    // its own, so the caller's "differs from the input" test stays simple.
    unsigned char* out = static_cast<unsigned char*>(
        MemoryRanOut::allocate(length > 0 ? static_cast<size_t>(length) : 1u));
    // Without a buffer the conversion is skipped rather than reported: the outputs still hold the
    // input, and the caller goes on in the original format.
    if (!out) return originFormat;

    for (ssize_t i = 0; i < pixels; ++i) {
        unsigned int r = 0, g = 0, b = 0, a = 0;
        texture2DReadPixel(originFormat, data + i * inBytes, &r, &g, &b, &a);
        texture2DWritePixel(originFormat, format, r, g, b, a, out + i * outBytes);
    }
    *outData = out;
    *outDataLen = length;
    return format;
}

// Picks the largest alignment that divides the length of a tightly packed row; with a larger one
// GL would expect padding bytes between rows. At 24 bits per pixel, a width of 4 gives 12 bytes
// and alignment 4, a width of 6 gives 18 and 2, and a width of 3 gives 9 and 1.
GLint Texture2D::unpackAlignmentFor(PixelFormat format, int pixelsWide) {
    const unsigned int bytesPerRow = static_cast<unsigned int>(pixelsWide) * getBitsPerPixelForFormat(format) / 8u;
    if (bytesPerRow % 8 == 0) return 8;
    if (bytesPerRow % 4 == 0) return 4;
    if (bytesPerRow % 2 == 0) return 2;
    return 1;
}

// ---------------------------------------------------------------- uploads

size_t Texture2D::chargeFor(size_t pixelBytes) {
    return pixelBytes + pixelBytes * ContentCosts::kDrawnTextureDriverPercent / 100;
}

// The amount is recorded only once the account accepts it, so releasePixels returns exactly what
// was taken. Any earlier charge must be released first, because the record is overwritten and not
// added to.
bool Texture2D::chargePixels(size_t bytes, const std::string& name) {
    if (!ContentAccount::process().charge(bytes, name, "its pixels")) return false;
    _pixelBytesCharged = bytes;
    return true;
}

// Clearing the record makes repeated calls harmless, which matters because failed uploads,
// releaseGLTexture and the destructor all come through here.
void Texture2D::releasePixels() {
    if (_pixelBytesCharged == 0) return;
    ContentAccount::process().release(_pixelBytesCharged);
    _pixelBytesCharged = 0;
}

// Wraps the pixels as a single mipmap level. The const is cast away only to fit MipmapInfo; the
// upload reads the bytes and does not write them. With an uncompressed format, null data reserves
// storage that updateWithData can fill later.
bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                             int pixelsHigh, const Size& /*contentSize*/) {
    MipmapInfo mipmap;
    mipmap.address = static_cast<unsigned char*>(const_cast<void*>(data));
    mipmap.len = static_cast<int>(dataLen);
    return initWithMipmaps(&mipmap, 1, pixelFormat, pixelsWide, pixelsHigh);
}

// The central upload: it checks the arguments, charges the content account, makes a new GL
// texture, uploads level by level and records the result. The fields describing the texture are
// written only after the last level went through.
bool Texture2D::initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, int pixelsWide,
                                int pixelsHigh) {
    if (mipmapsNum < 1 || mipmaps == nullptr) return false;
    const PixelFormatInfo* info = findPixelFormatInfo(pixelFormat);
    if (!info) return false;
    // GL rejects these sizes anyway; refusing them here keeps the recorded
    // size honest.
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;

    Configuration* configuration = Configuration::getInstance();
    if (info->compressed && !configuration->supportsPVRTC() && !configuration->supportsETC() &&
        !configuration->supportsS3TC() && !configuration->supportsATITC())
        return false;

    // The driver holds every level's pixels while the texture lives, and
    // more once it draws from them: many pictures meet the limit of all
    // content one large one does.
    size_t bytes = 0;
    // Each level halves both sides, never below 1, as GL expects of a mipmap chain. An 8 x 2
    // texture with four levels has 8x2, 4x1, 2x1 and 1x1, together 23 pixels, or 92 bytes at 32
    // bits per pixel. Compressed levels count their given length instead, a negative one as 0.
    for (int i = 0, w = pixelsWide, h = pixelsHigh; i < mipmapsNum; ++i) {
        bytes += info->compressed ? size_t(std::max(mipmaps[i].len, 0))
                                  : size_t(w) * size_t(h) * size_t(info->bpp) / 8;
        w = w > 1 ? w >> 1 : 1;
        h = h > 1 ? h >> 1 : 1;
    }
    bytes = chargeFor(bytes);
    // The charge of an earlier init goes first, so that initialising the same texture again does
    // not count its pixels twice.
    releasePixels();
    // The name tells the account whose pixels these are: the image's path if there is one, else
    // the size, such as "a texture of 64x32".
    const std::string name = !_filePath.empty() ? _filePath
                                                : "a texture of " + std::to_string(pixelsWide) +
                                                      "x" + std::to_string(pixelsHigh);
    if (!chargePixels(bytes, name)) return false;

    // An alignment of 1 suits tightly packed rows of any length. It stays for mipmap chains
    // because the row length changes from level to level while the setting is made only once.
    GLint alignment = 1;
    if (mipmapsNum == 1 && !info->compressed) alignment = unpackAlignmentFor(pixelFormat, pixelsWide);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    if (_name != 0) {
        ccGLDeleteTexture(_name);
        _name = 0;
    }
    glGenTextures(1, &_name);
    ccGLBindTexture2D(_name);

    // A minification filter that uses mipmaps would leave a texture with a single level
    // incomplete, and GL would not sample it properly. Hence the mipmap filters are chosen only
    // when there are several levels.
    if (mipmapsNum == 1)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _antialiasEnabled ? GL_LINEAR : GL_NEAREST);
    else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        _antialiasEnabled ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, _antialiasEnabled ? GL_LINEAR : GL_NEAREST);
    // OpenGL ES 2.0 requires clamping to the edge for textures whose sides are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Reading the error also clears it, so an error from the set-up calls is logged here and not
    // mistaken for a failure of the first level's upload below.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR)
        log("OpenGL error 0x%04X in %s %s %d\n", static_cast<unsigned int>(err), __FILE__, "initWithMipmaps",
            __LINE__);

    int width = pixelsWide;
    int height = pixelsHigh;
    // Level i must get the size that the charging loop above worked out for it, so the two halving
    // rules have to stay the same.
    for (int i = 0; i < mipmapsNum; ++i) {
        unsigned char* data = mipmaps[i].address;
        const GLsizei dataLen = mipmaps[i].len;
        // GL reads width × height pixels from the pointer whatever the length
        // says: a short level would be read past its end. (Null data only
        // reserves storage and is fine.)
        if (!info->compressed && data != nullptr &&
            static_cast<long long>(dataLen) <
                static_cast<long long>(width) * height * info->bpp / 8) {
            releasePixels();
            return false;
        }
        if (info->compressed)
            glCompressedTexImage2D(GL_TEXTURE_2D, i, info->internalFormat, width, height, 0, dataLen, data);
        else
            glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(info->internalFormat), width, height, 0, info->format,
                         info->type, data);
        err = glGetError();
        if (err != GL_NO_ERROR) {
            releasePixels();
            return false;
        }
        width = width > 1 ? width >> 1 : 1;
        height = height > 1 ? height >> 1 : 1;
    }

    _contentSize = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _pixelFormat = pixelFormat;
    // The whole texture is in use after an upload. A caller that wants only part of it sets
    // smaller values afterwards, since each init resets them.
    _maxS = 1.0f;
    _maxT = 1.0f;
    // Raw pixels carry no word on premultiplication. initWithImage and initWithString therefore
    // set the real value after this method returns; set earlier, it would be lost here.
    _hasPremultipliedAlpha = false;
    _hasMipmaps = mipmapsNum > 1;
    setGLProgram(texture2DDefaultProgram());
    return true;
}

// The data must already be in the texture's own format, as nothing is converted here. Compressed
// textures are refused because their blocks cannot go through glTexSubImage2D.
bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height) {
    if (_name == 0) return false;
    const PixelFormatInfo* info = findPixelFormatInfo(_pixelFormat);
    if (!info || info->compressed) return false;
    ccGLBindTexture2D(_name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, info->format, info->type, data);
    return true;
}

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, texture2DDefaultAlphaPixelFormat); }

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (image == nullptr) return false;
    // Stored before the upload because initWithMipmaps uses the path to name the charge.
    _filePath = image->getFilePath();

    const int imageWidth = image->getWidth();
    const int imageHeight = image->getHeight();
    const int maxTextureSize = Configuration::getInstance()->getMaxTextureSize();
    if (imageWidth > maxTextureSize || imageHeight > maxTextureSize) return false;

    const PixelFormat renderFormat = image->getRenderFormat();
    // NONE and AUTO both mean the format the image was decoded to.
    const PixelFormat wanted = (format == PixelFormat::NONE || format == PixelFormat::AUTO) ? renderFormat : format;

    unsigned char* tempData = image->getData();
    const ssize_t tempDataLen = image->getDataLen();
    bool uploaded = false;

    // Mipmap chains and compressed images are uploaded as they are, in the image's render format;
    // the requested format counts only for a plain single-level image.
    if (image->getNumberOfMipmaps() > 1) {
        uploaded = initWithMipmaps(image->getMipmaps(), image->getNumberOfMipmaps(), renderFormat, imageWidth,
                                   imageHeight);
    } else if (image->isCompressed()) {
        uploaded = initWithData(tempData, tempDataLen, renderFormat, imageWidth, imageHeight,
                                Size(static_cast<float>(imageWidth), static_cast<float>(imageHeight)));
    } else {
        unsigned char* outTempData = nullptr;
        ssize_t outTempDataLen = 0;
        const PixelFormat uploadFormat =
            convertDataToFormat(tempData, tempDataLen, renderFormat, wanted, &outTempData, &outTempDataLen);
        uploaded = initWithData(outTempData, outTempDataLen, uploadFormat, imageWidth, imageHeight,
                                Size(static_cast<float>(imageWidth), static_cast<float>(imageHeight)));
        // GL has copied the pixels by now, so a converted buffer can go. When nothing was
        // converted the pointer is the image's own data, which must not be freed here.
        if (outTempData != nullptr && outTempData != tempData) std::free(outTempData);
    }

    // A failed upload must not pass for a usable texture.
    if (!uploaded) return false;
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    return true;
}

// Fills in a font definition with white text and neither shadow nor stroke, then takes the general
// path. The font size is clamped first, and the cast drops any fraction that is left.
bool Texture2D::initWithString(const char* text, const std::string& fontName, float fontSize, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment) {
    FontDefinition definition;
    definition._fontName = fontName;
    definition._fontSize = static_cast<int>(Device::clampFontSize(fontSize));
    definition._dimensions = dimensions;
    definition._alignment = hAlignment;
    definition._vertAlignment = vAlignment;
    definition._fontFillColor = Color3B::WHITE;
    definition._shadow._shadowEnabled = false;
    definition._stroke._strokeEnabled = false;
    return initWithString(text, definition);
}

bool Texture2D::initWithString(const char* text, const FontDefinition& textDefinition) {
    // Null or empty text is refused before anything is touched, so a texture made earlier stays as
    // it was.
    if (text == nullptr || text[0] == '\0') return false;

    int vertical = 0;
    switch (textDefinition._vertAlignment) {
        case TextVAlignment::TOP: vertical = 0; break;
        case TextVAlignment::CENTER: vertical = 1; break;
        case TextVAlignment::BOTTOM: vertical = 2; break;
        default: return false;
    }
    // Indexed by vertical row, then horizontal column: BOTTOM with CENTER is row 2, column 1,
    // which gives BOTTOM.
    static const Device::TextAlign texture2DAlignments[3][3] = {
        {Device::TextAlign::TOP_LEFT, Device::TextAlign::TOP, Device::TextAlign::TOP_RIGHT},
        {Device::TextAlign::LEFT, Device::TextAlign::CENTER, Device::TextAlign::RIGHT},
        {Device::TextAlign::BOTTOM_LEFT, Device::TextAlign::BOTTOM, Device::TextAlign::BOTTOM_RIGHT},
    };
    // Any horizontal alignment other than LEFT and CENTER counts as right, whereas an unknown
    // vertical one fails above.
    int horizontal = 2;
    if (textDefinition._alignment == TextHAlignment::LEFT)
        horizontal = 0;
    else if (textDefinition._alignment == TextHAlignment::CENTER)
        horizontal = 1;
    const Device::TextAlign align = texture2DAlignments[vertical][horizontal];

    Director* director = Director::getInstance();
    // Text is rendered in pixels while the definition is in points. At a scale of 2, dimensions of
    // 100 x 20 become 200 x 40 and a stroke of 1.5 becomes 3. The scaling works on a copy, so the
    // caller's definition does not change.
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    FontDefinition scaled = textDefinition;
    scaled._fontSize = static_cast<int>(Device::clampFontSize(static_cast<float>(scaled._fontSize) * scale));
    scaled._dimensions.width *= scale;
    scaled._dimensions.height *= scale;
    scaled._stroke._strokeSize *= scale;
    // The shadow is switched off whatever the caller asked for, so its other settings need no
    // scaling.
    scaled._shadow._shadowEnabled = false;

    int width = 0;
    int height = 0;
    bool premultiplied = false;
    Data data = Device::getTextureDataForText(text, scaled, align, width, height, premultiplied);
    if (data.isNull()) return false;

    unsigned char* pixels = data.getBytes();
    // The rendered text is taken as RGBA, four bytes per pixel, so a 50 x 10 result is 2000 bytes.
    const ssize_t pixelsLen = static_cast<ssize_t>(width) * height * 4;
    PixelFormat uploadFormat = PixelFormat::RGBA8888;
    unsigned char* outData = pixels;
    ssize_t outDataLen = pixelsLen;
    if (texture2DDefaultAlphaPixelFormat != PixelFormat::AUTO &&
        texture2DDefaultAlphaPixelFormat != PixelFormat::RGBA8888)
        uploadFormat = convertDataToFormat(pixels, pixelsLen, PixelFormat::RGBA8888, texture2DDefaultAlphaPixelFormat,
                                           &outData, &outDataLen);
    const bool ok = initWithData(outData, outDataLen, uploadFormat, width, height,
                                 Size(static_cast<float>(width), static_cast<float>(height)));
    // A converted buffer is separate from the one that data holds, so only it is freed by hand.
    if (outData != pixels) std::free(outData);
    // Has to follow initWithData, which resets the flag to false.
    _hasPremultipliedAlpha = premultiplied;
    return ok;
}

// ---------------------------------------------------------------- drawing

void Texture2D::drawQuad(const GLfloat* vertices, const GLfloat* coordinates) {
    ccGLEnableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_TEX_COORD);
    if (_shaderProgram) {
        _shaderProgram->use();
        _shaderProgram->setUniformsForBuiltins();
    }
    ccGLBindTexture2D(_name);
    // Client-side arrays: no vertex buffer may be bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    // The strip makes two triangles of the four corners, so callers pass them as bottom left,
    // bottom right, top left, top right. GL reads client-side arrays during this call, which is
    // why they may live on the caller's stack.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Draws at pixel size with the point as the lower left corner. The lower corners take _maxT
// because the first row of the data is the top of the picture. A 64 x 32 texture in full use,
// drawn at (10, 20), reaches to (74, 52).
void Texture2D::drawAtPoint(const Vec2& point) {
    const GLfloat coordinates[] = {0.0f, _maxT, _maxS, _maxT, 0.0f, 0.0f, _maxS, 0.0f};
    const GLfloat width = static_cast<GLfloat>(_pixelsWide) * _maxS;
    const GLfloat height = static_cast<GLfloat>(_pixelsHigh) * _maxT;
    const GLfloat vertices[] = {point.x,         point.y,          width + point.x, point.y,
                                point.x,         height + point.y, width + point.x, height + point.y};
    drawQuad(vertices, coordinates);
}

// Same corner order as drawAtPoint, but the used part of the texture is stretched to fill the
// rectangle.
void Texture2D::drawInRect(const Rect& rect) {
    const GLfloat coordinates[] = {0.0f, _maxT, _maxS, _maxT, 0.0f, 0.0f, _maxS, 0.0f};
    const GLfloat vertices[] = {rect.origin.x, rect.origin.y,
                                rect.origin.x + rect.size.width, rect.origin.y,
                                rect.origin.x, rect.origin.y + rect.size.height,
                                rect.origin.x + rect.size.width, rect.origin.y + rect.size.height};
    drawQuad(vertices, coordinates);
}

// ---------------------------------------------------------------- filtering

void Texture2D::setTexParameters(const TexParams& texParams) {
    ccGLBindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams.wrapT));
}

void Texture2D::setAntiAliasTexParameters() {
    // The flag mirrors the filter in use, so a repeated call costs no GL work. Without a GL
    // texture only the flag changes, and initWithMipmaps picks the filters from it later.
    if (_antialiasEnabled) return;
    _antialiasEnabled = true;
    if (_name == 0) return;
    ccGLBindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture2D::setAliasTexParameters() {
    if (!_antialiasEnabled) return;
    _antialiasEnabled = false;
    if (_name == 0) return;
    ccGLBindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Texture2D::generateMipmap() {
    ccGLBindTexture2D(_name);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Makes later switches between the smooth and the aliased filters choose the mipmap variants.
    // The minification filter in force is not changed here.
    _hasMipmaps = true;
}

void Texture2D::releaseGLTexture() {
    if (_name) ccGLDeleteTexture(_name);
    // A name of 0 keeps the destructor from deleting the same texture again. The size and format
    // fields keep their values.
    _name = 0;
    releasePixels();
}

// ---------------------------------------------------------------- accessors

Size Texture2D::getContentSize() const {
    Director* director = Director::getInstance();
    // Without a director the scale is 1, so points equal pixels. At a scale of 2, a 200 x 100
    // pixel texture reports 100 x 50.
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    return Size(_contentSize.width / scale, _contentSize.height / scale);
}

// The texture holds one reference on its program. The new program is retained before the old one
// is released, so it stays alive even if the old one held the last other reference to it. Null
// just drops the current program.
void Texture2D::setGLProgram(GLProgram* program) {
    if (program == _shaderProgram) return;
    if (program) program->retain();
    if (_shaderProgram) _shaderProgram->release();
    _shaderProgram = program;
}

// ---------------------------------------------------------------- nine-slice insets

void Texture2D::setFrameCapInsets(SpriteFrame* spriteFrame, const Rect& capInsets) {
    // The table is created on first use, so hasNinePatchInfo stays false for textures that never
    // had insets. Frames are keyed by bare pointer and not retained.
    if (!_ninePatchInfo) _ninePatchInfo = new NinePatchInsetInfo();
    if (spriteFrame == nullptr)
        _ninePatchInfo->capInsetSize = capInsets;
    else
        _ninePatchInfo->capInsetMap[spriteFrame] = capInsets;
}

Rect Texture2D::getFrameCapInsets(SpriteFrame* spriteFrame) const {
    // Callers check hasNinePatchInfo first; without it there is nothing to give.
    if (!_ninePatchInfo) return Rect::ZERO;
    // A frame without an entry falls through to the default insets, and so does a null frame.
    if (spriteFrame) {
        auto it = _ninePatchInfo->capInsetMap.find(spriteFrame);
        if (it != _ninePatchInfo->capInsetMap.end()) return it->second;
    }
    return _ninePatchInfo->capInsetSize;
}

// Call this before a frame goes away: its pointer would otherwise stay as a key, and a new frame
// at the same address would pick up the old insets. A frame without an entry is simply ignored.
void Texture2D::removeFrameCapInsets(SpriteFrame* spriteFrame) {
    if (_ninePatchInfo) _ninePatchInfo->capInsetMap.erase(spriteFrame);
}

}  // namespace mosaic
