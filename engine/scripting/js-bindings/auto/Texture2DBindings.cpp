#include "engine/scripting/js-bindings/auto/Texture2DBindings.h"

#include <string>

#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

// The mipmap records have no script form: a parameter of this type never
// converts, so initWithMipmaps always ends in "Error processing arguments"
// after the other arguments were converted.
struct Texture2DBindingsMipmaps {};

}  // namespace

void js_mosaic_Texture2D_register(BindingContext& ctx) {
    using PixelFormat = Texture2D::PixelFormat;
    ctx.cls<Texture2D>("cc", "Texture2D")
        .constructor()
        .method("getShaderProgram", "getGLProgram", &Texture2D::getGLProgram)
        .method("getMaxT", &Texture2D::getMaxT)
        .method("getStringForFormat", &Texture2D::getStringForFormat)
        .method("initWithImage", overloads(
            [](Texture2D& t, Image* image, PixelFormat format) { return t.initWithImage(image, format); },
            [](Texture2D& t, Image* image) { return t.initWithImage(image); }))
        .method("setShaderProgram", "setGLProgram", &Texture2D::setGLProgram)
        .method("getMaxS", &Texture2D::getMaxS)
        .method("releaseGLTexture", &Texture2D::releaseGLTexture)
        .method("hasPremultipliedAlpha", &Texture2D::hasPremultipliedAlpha)
        .method("initWithMipmaps",
                [](Texture2D&, Texture2DBindingsMipmaps, int, PixelFormat, int, int) { return false; })
        .method("getPixelsHigh", &Texture2D::getPixelsHigh)
        .method("getBitsPerPixelForFormat", overloads(
            [](Texture2D& t) { return t.getBitsPerPixelForFormat(); },
            [](Texture2D&, PixelFormat format) { return Texture2D::getBitsPerPixelForFormat(format); }))
        .method("getName", &Texture2D::getName)
        .method("initWithString", overloads(
            [](Texture2D& t, const std::string& text, const FontDefinition& definition) {
                return t.initWithString(text.c_str(), definition);
            },
            defaults(
                [](Texture2D& t, const std::string& text, const std::string& font, float size, const Size& dimensions,
                   TextHAlignment h, TextVAlignment v) {
                    return t.initWithString(text.c_str(), font, size, dimensions, h, v);
                },
                Size(0, 0), TextHAlignment::CENTER, TextVAlignment::TOP)))
        .method("setMaxT", &Texture2D::setMaxT)
        .method("getPath", &Texture2D::getPath)
        .method("drawInRect", &Texture2D::drawInRect)
        .method("getContentSize", &Texture2D::getContentSize)
        .method("setAliasTexParameters", &Texture2D::setAliasTexParameters)
        .method("setAntiAliasTexParameters", &Texture2D::setAntiAliasTexParameters)
        .method("generateMipmap", &Texture2D::generateMipmap)
        .method("getDescription", &Texture2D::getDescription)
        .method("getPixelFormat", &Texture2D::getPixelFormat)
        .method("getContentSizeInPixels", &Texture2D::getContentSizeInPixels)
        .method("getPixelsWide", &Texture2D::getPixelsWide)
        .method("drawAtPoint", &Texture2D::drawAtPoint)
        .method("hasMipmaps", &Texture2D::hasMipmaps)
        .method("setMaxS", &Texture2D::setMaxS)
        .staticMethod("setDefaultAlphaPixelFormat", &Texture2D::setDefaultAlphaPixelFormat)
        .staticMethod("getDefaultAlphaPixelFormat", &Texture2D::getDefaultAlphaPixelFormat);
}

}  // namespace mosaic
