#include "engine/scripting/js-bindings/auto/RenderTextureBindings.h"

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_RenderTexture_register(BindingContext& ctx) {
    using Format = Texture2D::PixelFormat;
    // saveToFile is not here: the hand-written core functions add it.
    ctx.cls<RenderTexture>("cc", "RenderTexture")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("setVirtualViewport", &RenderTexture::setVirtualViewport)
        .method("clearStencil", [](RenderTexture& r, int stencil) { r.clearStencil(stencil); })
        .method("getClearDepth", &RenderTexture::getClearDepth)
        .method("getClearStencil", &RenderTexture::getClearStencil)
        .method("end", [](RenderTexture& r) { r.end(); })
        .method("setClearStencil", &RenderTexture::setClearStencil)
        .method("setSprite", &RenderTexture::setSprite)
        .method("getSprite", &RenderTexture::getSprite)
        .method("isAutoDraw", &RenderTexture::isAutoDraw)
        .method("setKeepMatrix", &RenderTexture::setKeepMatrix)
        .method("setClearFlags", [](RenderTexture& r, unsigned int flags) { r.setClearFlags(flags); })
        .method("begin", [](RenderTexture& r) { r.begin(); })
        .method("setAutoDraw", &RenderTexture::setAutoDraw)
        .method("setClearColor", &RenderTexture::setClearColor)
        .method("endToLua", [](RenderTexture& r) { r.end(); })
        .method("beginWithClear",
                overloads([](RenderTexture& t, float r, float g, float b, float a) { t.beginWithClear(r, g, b, a); },
                          [](RenderTexture& t, float r, float g, float b, float a, float depth) {
                              t.beginWithClear(r, g, b, a, depth);
                          },
                          [](RenderTexture& t, float r, float g, float b, float a, float depth, int stencil) {
                              t.beginWithClear(r, g, b, a, depth, stencil);
                          }))
        .method("clearDepth", [](RenderTexture& r, float depth) { r.clearDepth(depth); })
        .method("getClearColor", [](RenderTexture& r) { return r.getClearColor(); })
        .method("clear", &RenderTexture::clear)
        .method("getClearFlags", [](RenderTexture& r) { return static_cast<unsigned int>(r.getClearFlags()); })
        // The image comes with the caller's reference and its script object
        // takes one of its own: the caller's goes to the pool, or every image
        // read back would stay in memory for good.
        .method("newImage", defaults(
                                [](RenderTexture& r, bool flip) {
                                    Image* image = r.newImage(flip);
                                    if (image) image->autorelease();
                                    return image;
                                },
                                true))
        .method("setClearDepth", &RenderTexture::setClearDepth)
        .method("initWithWidthAndHeight",
                overloads([](RenderTexture& r, int w, int h, Format f) { return r.initWithWidthAndHeight(w, h, f); },
                          [](RenderTexture& r, int w, int h, Format f, unsigned int depthStencil) {
                              return r.initWithWidthAndHeight(w, h, f, depthStencil);
                          }))
        .staticMethod("create",
                      overloads([](int w, int h) { return RenderTexture::create(w, h); },
                                [](int w, int h, Format f) { return RenderTexture::create(w, h, f); },
                                [](int w, int h, Format f, unsigned int depthStencil) {
                                    return RenderTexture::create(w, h, f, depthStencil);
                                }));
}

}  // namespace mosaic
