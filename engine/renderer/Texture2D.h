#pragma once

#include "engine/platform/GLCalls.h"
#include <sys/types.h>

#include <string>
#include <unordered_map>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/renderer/PixelFormat.h"

namespace mosaic {

class GLProgram;
class Image;
class SpriteFrame;
struct FontDefinition;

// One OpenGL ES 2D texture: its GL name, pixel format, size, the texture
// coordinates in use, premultiplication, mipmaps, filtering and the program
// of its direct draws. Created from an image, raw pixels, mipmap levels or
// rendered text; normally obtained from the texture cache. GL work happens on
// the main thread with the view's context current.
class Texture2D : public Ref {
public:
    using PixelFormat = mosaic::PixelFormat;
    using PixelFormatInfo = mosaic::PixelFormatInfo;
    using PixelFormatInfoMap = mosaic::PixelFormatInfoMap;

    struct TexParams {
        GLuint minFilter;
        GLuint magFilter;
        GLuint wrapS;
        GLuint wrapT;
    };

    // Cap insets of the nine-slice sprite frames cut from this texture.
    struct NinePatchInsetInfo {
        Rect capInsetSize;
        std::unordered_map<SpriteFrame*, Rect> capInsetMap;
    };

    Texture2D();
    ~Texture2D() override;

    virtual std::string getDescription() const;

    // --- process-wide settings ---
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    static const PixelFormatInfoMap& getPixelFormatInfoMap();
    // The table's bits per pixel; 0 for NONE, AUTO and formats without entry.
    static unsigned int getBitsPerPixelForFormat(PixelFormat format);

    // Converts whole pixels from originFormat to format. The answer is the
    // format the output holds. When nothing is converted (same format, AUTO,
    // an unsupported pair) *outData is data itself; otherwise it is a new
    // buffer from malloc that the caller frees.
    static PixelFormat convertDataToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat originFormat,
                                           PixelFormat format, unsigned char** outData, ssize_t* outDataLen);

    // The unpack alignment an upload of one level of that width uses.
    static GLint unpackAlignmentFor(PixelFormat format, int pixelsWide);
    // What a texture of `pixelBytes` (all its levels) is charged to the
    // content account: its pixels and what the driver holds once it draws
    // from them.
    static size_t chargeFor(size_t pixelBytes);

    // --- creation ---
    // One level; contentSize is not used (the content size is the pixel size).
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    bool initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, int pixelsWide,
                         int pixelsHigh);
    // Replaces a rectangle of level 0 in the texture's own format.
    bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);

    bool initWithString(const char* text, const FontDefinition& textDefinition);
    bool initWithString(const char* text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP);

    // --- direct drawing, bypassing the render queue ---
    void drawAtPoint(const Vec2& point);
    void drawInRect(const Rect& rect);

    // --- filtering ---
    void setTexParameters(const TexParams& texParams);
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    void generateMipmap();
    bool hasMipmaps() const { return _hasMipmaps; }
    bool isAntialiased() const { return _antialiasEnabled; }

    // Deletes the GL texture through the state cache; the name becomes 0.
    void releaseGLTexture();

    // --- accessors ---
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    GLuint getName() const { return _name; }
    // In points: the pixel size over the director's content scale factor.
    Size getContentSize() const;
    const Size& getContentSizeInPixels() const { return _contentSize; }
    GLfloat getMaxS() const { return _maxS; }
    void setMaxS(GLfloat maxS) { _maxS = maxS; }
    GLfloat getMaxT() const { return _maxT; }
    void setMaxT(GLfloat maxT) { _maxT = maxT; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    GLProgram* getGLProgram() const { return _shaderProgram; }
    void setGLProgram(GLProgram* program);
    const std::string& getPath() const { return _filePath; }
    bool isValid() const { return _valid; }
    void setValid(bool valid) { _valid = valid; }

    // The display name of the texture's format; null outside RGBA8888 ..
    // ATC_INTERPOLATED_ALPHA.
    const char* getStringForFormat() const;
    unsigned int getBitsPerPixelForFormat() const;

    // --- nine-slice insets ---
    // A null frame sets the default insets.
    void setFrameCapInsets(SpriteFrame* spriteFrame, const Rect& capInsets);
    bool hasNinePatchInfo() const { return _ninePatchInfo != nullptr; }
    // The frame's own insets, else the default ones; only with nine-patch info.
    Rect getFrameCapInsets(SpriteFrame* spriteFrame) const;
    void removeFrameCapInsets(SpriteFrame* spriteFrame);

protected:
    // For subclasses that build their GL texture themselves (cube maps): the
    // name is deleted with the texture like any other.
    void setGLName(GLuint name) { _name = name; }

private:
    void drawQuad(const GLfloat* vertices, const GLfloat* coordinates);

    PixelFormat _pixelFormat = PixelFormat::AUTO;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    GLuint _name = 0;
    GLfloat _maxS = 0.0f;
    GLfloat _maxT = 0.0f;
    Size _contentSize;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
    GLProgram* _shaderProgram = nullptr;
    bool _antialiasEnabled = true;
    NinePatchInsetInfo* _ninePatchInfo = nullptr;
    bool _valid = true;
    std::string _filePath;
    // The bytes of the pixels the graphics driver holds for this texture,
    // charged to all loaded content while they are held.
    size_t _pixelBytesCharged = 0;
    bool chargePixels(size_t bytes, const std::string& name);
    void releasePixels();
};

}  // namespace mosaic
