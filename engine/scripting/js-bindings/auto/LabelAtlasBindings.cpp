#include "engine/scripting/js-bindings/auto/LabelAtlasBindings.h"

#include <string>

#include "engine/renderer/Texture2D.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/Sprite.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_LabelAtlas_register(BindingContext& ctx) {
    // The image-file form before the texture form: a second argument that
    // is a string or a number names a file. Without a texture the label
    // atlas keeps its text and draws nothing.
    ctx.cls<LabelAtlas>("cc", "LabelAtlas")
        .parent<AtlasNode>()
        .constructor()
        .extendable()
        .method("setString", [](LabelAtlas& l, const std::string& text) { l.setString(text); })
        .method("initWithString",
                overloads(
                    [](LabelAtlas& l, const std::string& text, const std::string& file, int w, int h, int first) {
                        return l.initWithString(text, file, w, h, first);
                    },
                    [](LabelAtlas& l, const std::string& text, Texture2D* texture, int w, int h, int first) {
                        return l.initWithString(text, texture, w, h, first);
                    },
                    [](LabelAtlas& l, const std::string& text, const std::string& plist) {
                        return l.initWithString(text, plist);
                    }))
        .method("getString", [](LabelAtlas& l) { return l.getString(); })
        .staticMethod("_create", "create",
                      overloads([] { return LabelAtlas::create(); },
                                [](const std::string& text, const std::string& file, int w, int h, int first) {
                                    return LabelAtlas::create(text, file, w, h, first);
                                },
                                [](const std::string& text, const std::string& plist) {
                                    return LabelAtlas::create(text, plist);
                                }));
}

void js_mosaic_LabelBMFont_register(BindingContext& ctx) {
    using H = TextHAlignment;
    ctx.cls<LabelBMFont>("cc", "LabelBMFont")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("setLineBreakWithoutSpace", &LabelBMFont::setLineBreakWithoutSpace)
        .method("getBlendFunc", [](LabelBMFont& l) { return l.getBlendFunc(); })
        .method("getLetter", [](LabelBMFont& l, int index) -> Sprite* { return l.getLetter(index); })
        .method("getString", [](LabelBMFont& l) { return l.getString(); })
        .method("setBlendFunc", [](LabelBMFont& l, const BlendFunc& f) { l.setBlendFunc(f); })
        .method("setString", [](LabelBMFont& l, const std::string& text) { l.setString(text); })
        .method("initWithString", defaults(&LabelBMFont::initWithString, 0.0f, H::LEFT, Vec2::ZERO))
        .method("getFntFile", &LabelBMFont::getFntFile)
        .method("setFntFile", defaults(&LabelBMFont::setFntFile, Vec2::ZERO))
        .method("setAlignment", &LabelBMFont::setAlignment)
        .method("setWidth", &LabelBMFont::setWidth)
        .staticMethod("create",
                      overloads([] { return LabelBMFont::create(); },
                                [](const std::string& s, const std::string& f) { return LabelBMFont::create(s, f); },
                                [](const std::string& s, const std::string& f, float w) {
                                    return LabelBMFont::create(s, f, w);
                                },
                                [](const std::string& s, const std::string& f, float w, H a) {
                                    return LabelBMFont::create(s, f, w, a);
                                },
                                [](const std::string& s, const std::string& f, float w, H a, const Vec2& offset) {
                                    return LabelBMFont::create(s, f, w, a, offset);
                                }));
}

}  // namespace mosaic
