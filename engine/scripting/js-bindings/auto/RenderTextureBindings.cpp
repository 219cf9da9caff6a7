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

namespace {

// A script's width or height: a positive whole count of points (NaN, 0 and
// negatives are argument errors, not a refused init deep in the engine).
struct RenderTextureBindingsSide {
    int value = 0;
};

// A script's pixel format: one of the formats the engine defines.
struct RenderTextureBindingsFormat {
    Texture2D::PixelFormat value = Texture2D::PixelFormat::RGBA8888;
};

}  // namespace

template <>
struct JsbArg<RenderTextureBindingsSide> {
    using Storage = RenderTextureBindingsSide;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        double d = 0;
        if (!JS::ToNumber(c.cx, v, &d)) return JsbConv::Abort;
        if (!(d >= 1.0) || d > 2147483647.0) return JsbConv::Failed;
        out.value = static_cast<int>(d);
        return JsbConv::Ok;
    }
    static Storage& pass(Storage& s) { return s; }
};

template <>
struct JsbArg<RenderTextureBindingsFormat> {
    using Storage = RenderTextureBindingsFormat;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        int32_t i = 0;
        if (!jsval_to_int32(c.cx, v, &i)) return JsbConv::Failed;
        if (i < static_cast<int32_t>(Texture2D::PixelFormat::AUTO) ||
            i > static_cast<int32_t>(Texture2D::PixelFormat::ATC_INTERPOLATED_ALPHA))
            return JsbConv::Failed;
        out.value = static_cast<Texture2D::PixelFormat>(i);
        return JsbConv::Ok;
    }
    static Storage& pass(Storage& s) { return s; }
};

void js_mosaic_RenderTexture_register(BindingContext& ctx) {
    using Format = RenderTextureBindingsFormat;
    using Side = RenderTextureBindingsSide;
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
                overloads([](RenderTexture& r, Side w, Side h, Format f) {
                              return r.initWithWidthAndHeight(w.value, h.value, f.value);
                          },
                          [](RenderTexture& r, Side w, Side h, Format f, unsigned int depthStencil) {
                              return r.initWithWidthAndHeight(w.value, h.value, f.value, depthStencil);
                          }))
        .staticMethod("create",
                      overloads([](Side w, Side h) { return RenderTexture::create(w.value, h.value); },
                                [](Side w, Side h, Format f) { return RenderTexture::create(w.value, h.value, f.value); },
                                [](Side w, Side h, Format f, unsigned int depthStencil) {
                                    return RenderTexture::create(w.value, h.value, f.value, depthStencil);
                                }));
}

}  // namespace mosaic
