#include "engine/scripting/js-bindings/auto/LabelTTFBindings.h"

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/scene/FontDefinition.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_LabelTTF_register(BindingContext& ctx) {
    using H = TextHAlignment;
    using V = TextVAlignment;
    ctx.cls<LabelTTF>("cc", "LabelTTF")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("enableShadow", defaults(&LabelTTF::enableShadow, true))
        .method("setDimensions", &LabelTTF::setDimensions)
        .method("getFontSize", &LabelTTF::getFontSize)
        .method("getString", [](LabelTTF& l) { return l.getString(); })
        .method("setFlippedY", &LabelTTF::setFlippedY)
        .method("setFlippedX", &LabelTTF::setFlippedX)
        .method("setTextDefinition", &LabelTTF::setTextDefinition)
        .method("setFontName", &LabelTTF::setFontName)
        .method("getHorizontalAlignment", &LabelTTF::getHorizontalAlignment)
        .method("initWithStringAndTextDefinition", &LabelTTF::initWithStringAndTextDefinition)
        .method("setString", [](LabelTTF& l, const std::string& text) { l.setString(text); })
        .method("initWithString", defaults(&LabelTTF::initWithString, Size(0, 0), H::LEFT, V::TOP))
        .method("setFontFillColor", defaults(&LabelTTF::setFontFillColor, true))
        .method("getBlendFunc", [](LabelTTF& l) { return l.getBlendFunc(); })
        .method("enableStroke", defaults(&LabelTTF::enableStroke, true))
        .method("getDimensions", &LabelTTF::getDimensions)
        .method("setVerticalAlignment", &LabelTTF::setVerticalAlignment)
        .method("setFontSize", &LabelTTF::setFontSize)
        .method("getVerticalAlignment", &LabelTTF::getVerticalAlignment)
        .method("getTextDefinition", &LabelTTF::getTextDefinition)
        .method("setBlendFunc", [](LabelTTF& l, const BlendFunc& f) { l.setBlendFunc(f); })
        .method("getFontName", &LabelTTF::getFontName)
        .method("setHorizontalAlignment", &LabelTTF::setHorizontalAlignment)
        .method("disableShadow", defaults(&LabelTTF::disableShadow, true))
        .method("disableStroke", defaults(&LabelTTF::disableStroke, true))
        // The creator centres by default, the init member does not.
        .staticMethod(
            "create",
            overloads([] { return LabelTTF::create(); },
                      [](const std::string& s, const std::string& f, float size) {
                          return LabelTTF::create(s, f, size, Size(0, 0), H::CENTER, V::TOP);
                      },
                      [](const std::string& s, const std::string& f, float size, const Size& d) {
                          return LabelTTF::create(s, f, size, d, H::CENTER, V::TOP);
                      },
                      [](const std::string& s, const std::string& f, float size, const Size& d, H h) {
                          return LabelTTF::create(s, f, size, d, h, V::TOP);
                      },
                      [](const std::string& s, const std::string& f, float size, const Size& d, H h, V v) {
                          return LabelTTF::create(s, f, size, d, h, v);
                      }))
        .staticMethod("createWithFontDefinition", &LabelTTF::createWithFontDefinition);
}

}  // namespace mosaic
