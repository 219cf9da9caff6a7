#include "engine/scripting/js-bindings/auto/ImageBindings.h"

#include <string>

#include "engine/platform/Image.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

// The pixel data has no script form: a parameter of this type never
// converts, so initWithRawData always fails after its other arguments.
struct ImageBindingsRawData {};

}  // namespace

void js_mosaic_Image_register(BindingContext& ctx) {
    ctx.cls<Image>("cc", "Image")
        .constructor()
        .method("initWithImageFile", &Image::initWithImageFile)
        .method("saveToFile", defaults(&Image::saveToFile, true))
        .method("getWidth", &Image::getWidth)
        .method("getHeight", &Image::getHeight)
        .method("getBitPerPixel", &Image::getBitPerPixel)
        .method("getFileType", &Image::getFileType)
        .method("getRenderFormat", &Image::getRenderFormat)
        .method("getNumberOfMipmaps", &Image::getNumberOfMipmaps)
        .method("getDataLen", &Image::getDataLen)
        .method("getFilePath", &Image::getFilePath)
        .method("hasAlpha", &Image::hasAlpha)
        .method("isCompressed", &Image::isCompressed)
        .method("hasPremultipliedAlpha", &Image::hasPremultipliedAlpha)
        // Bytes and mipmap records have no script form: null.
        .method("getData", [](Image&) -> Ref* { return nullptr; })
        .method("getMipmaps", [](Image&) -> Ref* { return nullptr; })
        .method("initWithRawData",
                defaults([](Image&, ImageBindingsRawData, ssize_t, int, int, int, bool) { return false; }, false))
        .staticMethod("setPVRImagesHavePremultipliedAlpha", &Image::setPVRImagesHavePremultipliedAlpha);
}

}  // namespace mosaic
