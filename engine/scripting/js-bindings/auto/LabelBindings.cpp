#include "engine/scripting/js-bindings/auto/LabelBindings.h"

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/Sprite.h"
#include "engine/scripting/js-bindings/manual/AccountRefusalCheck.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {
namespace {

// A value with no script form: as a result the script receives null; as a
// parameter (the TrueType configuration) no argument converts to it.
struct LabelBindingsNoScriptForm {};

}  // namespace

void js_mosaic_Label_register(BindingContext& ctx) {
    using H = TextHAlignment;
    using V = TextVAlignment;
    ctx.cls<Label>("cc", "Label")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("isClipMarginEnabled", &Label::isClipMarginEnabled)
        .method("enableShadow", defaults(&Label::enableShadow, Color4B::BLACK, Size(2, -2), 0))
        .method("setDimensions", &Label::setDimensions)
        .method("getWidth", &Label::getWidth)
        .method("getString", &Label::getString)
        .method("getHeight", &Label::getHeight)
        .method("disableEffect", overloads([](Label& l) { l.disableEffect(); },
                                           [](Label& l, LabelEffect effect) { l.disableEffect(effect); }))
        .method("getTextColor", &Label::getTextColor)
        .method("getBlendFunc", &Label::getBlendFunc)
        .method("enableWrap", &Label::enableWrap)
        .method("setWidth", "setDimensions", [](Label& l, float width) { l.setDimensions(width, l.getHeight()); })
        .method("getAdditionalKerning", &Label::getAdditionalKerning)
        .method("getBMFontSize", &Label::getBMFontSize)
        .method("getMaxLineWidth", &Label::getMaxLineWidth)
        .method("getHorizontalAlignment", &Label::getHorizontalAlignment)
        .method("getShadowOffset", &Label::getShadowOffset)
        .method("getLineSpacing", &Label::getLineSpacing)
        .method("setClipMarginEnabled", &Label::setClipMarginEnabled)
        // A text whose letters the account refuses (its line said) is the
        // script's to catch; the label keeps the text it held.
        .method("setString", [](Label& l, const std::string& text) {
            return jsbRefusedByAccount([&] { l.setString(text); });
        })
        .method("setSystemFontName", &Label::setSystemFontName)
        .method("isWrapEnabled", &Label::isWrapEnabled)
        .method("getOutlineSize", [](Label& l) { return static_cast<int>(l.getOutlineSize()); })
        .method("setBMFontFilePath", defaults(&Label::setBMFontFilePath, Vec2::ZERO, 0.0f))
        // The configuration forms have no script conversion here: two
        // arguments never take a form (createWithTTF / setTTFConfig do).
        .method("initWithTTF",
                overloads(
                    [](Label&, LabelBindingsNoScriptForm, const std::string&) { return false; },
                    [](Label& l, const std::string& text, const std::string& font, float size) {
                        return l.initWithTTF(text, font, size, Size(0, 0), H::LEFT, V::TOP);
                    },
                    [](Label& l, const std::string& text, const std::string& font, float size, const Size& dim) {
                        return l.initWithTTF(text, font, size, dim, H::LEFT, V::TOP);
                    },
                    [](Label& l, const std::string& text, const std::string& font, float size, const Size& dim,
                       H h) { return l.initWithTTF(text, font, size, dim, h, V::TOP); },
                    [](Label& l, const std::string& text, const std::string& font, float size, const Size& dim, H h,
                       V v) { return l.initWithTTF(text, font, size, dim, h, v); }))
        .method("setLineHeight", &Label::setLineHeight)
        .method("setSystemFontSize", &Label::setSystemFontSize)
        .method("setOverflow", &Label::setOverflow)
        .method("enableStrikethrough", &Label::enableStrikethrough)
        .method("updateContent", &Label::updateContent)
        .method("getStringLength", &Label::getStringLength)
        .method("setLineBreakWithoutSpace", &Label::setLineBreakWithoutSpace)
        .method("getStringNumLines", &Label::getStringNumLines)
        .method("enableOutline", defaults(&Label::enableOutline, -1))
        .method("getShadowBlurRadius", &Label::getShadowBlurRadius)
        .method("getEffectColor", &Label::getEffectColor)
        .method("removeAllChildrenWithCleanup", [](Label& l, bool cleanup) { l.removeAllChildrenWithCleanup(cleanup); })
        // The texture form first: a string (or anything that is no bound
        // texture) goes on to the image-file form. The engine names its
        // character-map entry after the texture, so a null texture is refused.
        .method("setCharMap",
                overloads([](Label& l, const std::string& plist) { return l.setCharMap(plist); },
                          [](Label& l, Texture2D* texture, int w, int h, int first) {
                              return texture ? l.setCharMap(texture, w, h, first) : false;
                          },
                          [](Label& l, const std::string& file, int w, int h, int first) {
                              return l.setCharMap(file, w, h, first);
                          }))
        .method("getDimensions", &Label::getDimensions)
        .method("setMaxLineWidth", &Label::setMaxLineWidth)
        .method("getSystemFontName", &Label::getSystemFontName)
        .method("setVerticalAlignment", "setAlignment",
                [](Label& l, V v) { l.setAlignment(l.getHorizontalAlignment(), v); })
        .method("setLineSpacing", &Label::setLineSpacing)
        .method("getLineHeight", &Label::getLineHeight)
        .method("getShadowColor", &Label::getShadowColor)
        .method("getTTFConfig", [](Label& l) {
            (void)l.getTTFConfig();
            return LabelBindingsNoScriptForm{};
        })
        .method("enableItalics", &Label::enableItalics)
        .method("setTextColor", &Label::setTextColor)
        .method("getLetter", [](Label& l, int index) -> Sprite* { return l.getLetter(index); })
        .method("setHeight", "setDimensions", [](Label& l, float height) { l.setDimensions(l.getWidth(), height); })
        .method("isShadowEnabled", &Label::isShadowEnabled)
        .method("enableGlow", &Label::enableGlow)
        .method("getOverflow", &Label::getOverflow)
        .method("getVerticalAlignment", &Label::getVerticalAlignment)
        .method("setAdditionalKerning", &Label::setAdditionalKerning)
        .method("getSystemFontSize", &Label::getSystemFontSize)
        .method("setBlendFunc", [](Label& l, const BlendFunc& f) { l.setBlendFunc(f); })
        .method("getTextAlignment", &Label::getTextAlignment)
        .method("getBMFontFilePath", &Label::getBMFontFilePath)
        .method("setHorizontalAlignment", "setAlignment",
                [](Label& l, H h) { l.setAlignment(h, l.getVerticalAlignment()); })
        .method("enableBold", &Label::enableBold)
        .method("enableUnderline", &Label::enableUnderline)
        .method("getLabelEffectType", &Label::getLabelEffectType)
        .method("setAlignment", overloads([](Label& l, H h) { l.setAlignment(h, l.getVerticalAlignment()); },
                                          [](Label& l, H h, V v) { l.setAlignment(h, v); }))
        .method("requestSystemFontRefresh", &Label::requestSystemFontRefresh)
        .method("setBMFontSize", &Label::setBMFontSize)
        .staticMethod("createWithBMFont", defaults(&Label::createWithBMFont, H::LEFT, 0, Vec2::ZERO))
        .staticMethod("create", [] { return Label::create(); })
        .staticMethod("createWithCharMap",
                      overloads([](const std::string& plist) { return Label::createWithCharMap(plist); },
                                [](Texture2D* texture, int w, int h, int first) -> Label* {
                                    return texture ? Label::createWithCharMap(texture, w, h, first) : nullptr;
                                },
                                [](const std::string& file, int w, int h, int first) {
                                    return Label::createWithCharMap(file, w, h, first);
                                }))
        .staticMethod("createWithSystemFont",
                      defaults(&Label::createWithSystemFont, Size(0, 0), H::LEFT, V::TOP));
}

}  // namespace mosaic
