#include "engine/scripting/js-bindings/auto/LayerBindings.h"

#include "engine/foundation/Color.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_Layer_register(BindingContext& ctx) {
    ctx.cls<Layer>("cc", "Layer").parent<Node>().constructor().extendable().staticMethod("create", &Layer::create);
}

void js_mosaic___LayerRGBA_register(BindingContext& ctx) {
    ctx.cls<__LayerRGBA>("cc", "LayerRGBA", "__LayerRGBA")
        .parent<Layer>()
        .constructor()
        .staticMethod("create", &__LayerRGBA::create);
}

void js_mosaic_LayerColor_register(BindingContext& ctx) {
    ctx.cls<LayerColor>("cc", "LayerColor")
        .parent<Layer>()
        .constructor()
        .extendable()
        .method("changeWidthAndHeight", &LayerColor::changeWidthAndHeight)
        .method("getBlendFunc", [](LayerColor& l) { return l.getBlendFunc(); })
        .method("setBlendFunc", [](LayerColor& l, const BlendFunc& f) { l.setBlendFunc(f); })
        .method("changeWidth", &LayerColor::changeWidth)
        .method("init", "initWithColor",
                overloads([](LayerColor& l, const Color4B& c, float w, float h) { return l.initWithColor(c, w, h); },
                          [](LayerColor& l, const Color4B& c) { return l.initWithColor(c); }))
        .method("changeHeight", &LayerColor::changeHeight)
        .staticMethod("create",
                      overloads([] { return LayerColor::create(); }, [](const Color4B& c) { return LayerColor::create(c); },
                                [](const Color4B& c, float w, float h) { return LayerColor::create(c, w, h); }));
}

void js_mosaic_LayerGradient_register(BindingContext& ctx) {
    // Opacities are single bytes: the low 8 bits of the 16-bit number.
    ctx.cls<LayerGradient>("cc", "LayerGradient")
        .parent<LayerColor>()
        .constructor()
        .extendable()
        .method("getStartColor", &LayerGradient::getStartColor)
        .method("isCompressedInterpolation", &LayerGradient::isCompressedInterpolation)
        .method("getStartOpacity", [](LayerGradient& l) { return static_cast<unsigned int>(l.getStartOpacity()); })
        .method("setVector", &LayerGradient::setVector)
        .method("setStartOpacity",
                [](LayerGradient& l, unsigned short o) { l.setStartOpacity(static_cast<uint8_t>(o & 0xFF)); })
        .method("setCompressedInterpolation", &LayerGradient::setCompressedInterpolation)
        .method("setEndOpacity",
                [](LayerGradient& l, unsigned short o) { l.setEndOpacity(static_cast<uint8_t>(o & 0xFF)); })
        .method("getVector", &LayerGradient::getVector)
        .method("setEndColor", &LayerGradient::setEndColor)
        .method("initWithColor",
                overloads([](LayerGradient& l, const Color4B& a, const Color4B& b) { return l.initWithColor(a, b); },
                          [](LayerGradient& l, const Color4B& a, const Color4B& b, const Vec2& v) {
                              return l.initWithColor(a, b, v);
                          }))
        .method("getEndColor", &LayerGradient::getEndColor)
        .method("getEndOpacity", [](LayerGradient& l) { return static_cast<unsigned int>(l.getEndOpacity()); })
        .method("setStartColor", &LayerGradient::setStartColor)
        .staticMethod("create", overloads([] { return LayerGradient::create(); },
                                          [](const Color4B& a, const Color4B& b, const Vec2& v) {
                                              return LayerGradient::create(a, b, v);
                                          },
                                          [](const Color4B& a, const Color4B& b) { return LayerGradient::create(a, b); }));
}

void js_mosaic_LayerMultiplex_register(BindingContext& ctx) {
    // The list holds layers only: a null layer is not added. Indexes that
    // name no layer are ignored by the multiplexer.
    ctx.cls<LayerMultiplex>("cc", "LayerMultiplex")
        .parent<Layer>()
        .constructor()
        .extendable()
        .method("initWithArray", &LayerMultiplex::initWithArray)
        .method("switchToAndReleaseMe", &LayerMultiplex::switchToAndReleaseMe)
        .method("addLayer", [](LayerMultiplex& m, Layer* layer) {
            if (layer) m.addLayer(layer);
        })
        .method("switchTo", &LayerMultiplex::switchTo);
}

}  // namespace mosaic
