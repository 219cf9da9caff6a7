#include "engine/scripting/js-bindings/auto/TextFieldTTFBindings.h"

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Label.h"
#include "engine/scene/TextFieldTTF.h"
#include "engine/scripting/js-bindings/auto/Color4BWithAlphaArg.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_TextFieldTTF_register(BindingContext& ctx) {
    using Field = TextFieldTTF;
    ctx.cls<Field>("cc", "TextFieldTTF")
        .parent<Label>()
        .constructor()
        .extendable()
        // A count travels as unsigned long: its decimal text.
        .method("getCharCount", [](Field& f) { return static_cast<unsigned long>(f.getCharCount()); })
        // The cursor is one byte: the low 8 bits of the code.
        .method("setCursorChar", [](Field& f, int code) { f.setCursorChar(static_cast<char>(code & 0xFF)); })
        .method("setSecureTextEntry", [](Field& f, bool secure) { f.setSecureTextEntry(secure); })
        .method("setCursorEnabled", &Field::setCursorEnabled)
        .method("getColorSpaceHolder", [](Field& f) { return f.getColorSpaceHolder(); })
        .method("initWithPlaceHolder",
                overloads(
                    [](Field& f, const std::string& text, const Size& dimensions, TextHAlignment alignment,
                       const std::string& font, float size) {
                        return f.initWithPlaceHolder(text, dimensions, alignment, font, size);
                    },
                    [](Field& f, const std::string& text, const std::string& font, float size) {
                        return f.initWithPlaceHolder(text, font, size);
                    }))
        .method("appendString", [](Field& f, const std::string& text) { f.appendString(text); })
        .method("getPasswordTextStyle", [](Field& f) { return f.getPasswordTextStyle(); })
        .method("setPasswordTextStyle", [](Field& f, const std::string& text) { f.setPasswordTextStyle(text); })
        // The four-component colour when the object has an alpha, else three.
        .method("setColorSpaceHolder",
                overloads([](Field& f, const Color4BWithAlphaArg& c) { f.setColorSpaceHolder(c.color); },
                          [](Field& f, const Color3B& c) { f.setColorSpaceHolder(c); }))
        .method("detachWithIME", [](Field& f) { return f.detachWithIME(); })
        .method("setPlaceHolder", [](Field& f, const std::string& text) { f.setPlaceHolder(text); })
        .method("setCursorFromPoint", &Field::setCursorFromPoint)
        .method("isSecureTextEntry", [](Field& f) { return f.isSecureTextEntry(); })
        .method("getPlaceHolder", [](Field& f) { return f.getPlaceHolder(); })
        .method("setCursorPosition",
                [](Field& f, unsigned long position) { f.setCursorPosition(static_cast<std::size_t>(position)); })
        .method("attachWithIME", [](Field& f) { return f.attachWithIME(); })
        .staticMethod("create", "textFieldWithPlaceHolder",
                      overloads(
                          [](const std::string& text, const std::string& font, float size) {
                              return Field::textFieldWithPlaceHolder(text, font, size);
                          },
                          [](const std::string& text, const Size& dimensions, TextHAlignment alignment,
                             const std::string& font, float size) {
                              return Field::textFieldWithPlaceHolder(text, dimensions, alignment, font, size);
                          }));
}

}  // namespace mosaic
