/*
 * Exposes the text field widget as ccui.TextField and the lower-level input field as
 * ccui.UICCTextField. The widget's rows mostly forward directly. The input field's text calls take
 * a string together with a byte length, so they pass through uiTextFieldByteLength, which brings
 * the script's length within the string and onto a character boundary before the native code reads
 * the bytes.
 */
#include <algorithm>
#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/TextFieldTTF.h"
#include "engine/scripting/js-bindings/auto/Color4BWithAlphaArg.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UICCTextField.h"

namespace mosaic {

// A length given by a script next to its text never reaches past the text's
// own bytes (the natives read exactly that many), and a length inside a
// character stops before it, so the field never holds half a character.
inline size_t uiTextFieldByteLength(const std::string& text, unsigned long length) {
    // Capping first keeps the index in the next line inside the text: for 3 bytes and a length of
    // 10, n becomes 3 and the loop is skipped, since a cut at the very end splits nothing.
    size_t n = std::min<size_t>(text.size(), length);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // UTF-8 continuation bytes have 10 as their top two bits, and the loop steps back while the
    // first byte left out is one. For "aé" (61 C3 A9) and length 2, byte 2 is A9, so n drops to 1;
    // byte 1 is C3, a lead byte, and the result is 1, just "a". A length of 0 stays 0.
    return n;
}

// Registers the widget under ui::Widget with a script constructor and extend support, so scripts
// can subclass it.
void js_mosaic_ui_TextField_register(BindingContext& ctx) {
    using T = ui::TextField;
    // The two setPlaceHolderColor forms take one argument each and are told apart by its type. The
    // form with alpha receives a Color4BWithAlphaArg wrapper, whose color member is what the
    // native setter is given.
    ctx.cls<T>("ccui", "TextField")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("setAttachWithIME", &T::setAttachWithIME)
        .method("getFontSize", &T::getFontSize)
        .method("getString", &T::getString)
        .method("setPasswordStyleText", &T::setPasswordStyleText)
        .method("getDeleteBackward", &T::getDeleteBackward)
        .method("getTextColor", &T::getTextColor)
        .method("getPlaceHolder", &T::getPlaceHolder)
        .method("getAttachWithIME", &T::getAttachWithIME)
        .method("setFontName", &T::setFontName)
        .method("getInsertText", &T::getInsertText)
        .method("setInsertText", &T::setInsertText)
        .method("setString", &T::setString)
        .method("getDetachWithIME", &T::getDetachWithIME)
        .method("setTextVerticalAlignment", &T::setTextVerticalAlignment)
        .method("addEventListener", &T::addEventListener)
        .method("didNotSelectSelf", &T::didNotSelectSelf)
        .method("getFontName", &T::getFontName)
        .method("setTextAreaSize", &T::setTextAreaSize)
        .method("attachWithIME", &T::attachWithIME)
        .method("getStringLength", &T::getStringLength)
        .method("getAutoRenderSize", &T::getAutoRenderSize)
        .method("setPasswordEnabled", &T::setPasswordEnabled)
        .method("getPlaceHolderColor", &T::getPlaceHolderColor)
        .method("getPasswordStyleText", &T::getPasswordStyleText)
        .method("setMaxLengthEnabled", &T::setMaxLengthEnabled)
        .method("isPasswordEnabled", &T::isPasswordEnabled)
        .method("setDeleteBackward", &T::setDeleteBackward)
        .method("setCursorPosition", &T::setCursorPosition)
        .method("getTextHorizontalAlignment", &T::getTextHorizontalAlignment)
        .method("setFontSize", &T::setFontSize)
        .method("setPlaceHolder", &T::setPlaceHolder)
        .method("setCursorFromPoint", &T::setCursorFromPoint)
        .method("setPlaceHolderColor", overloads(
            [](T& t, const Color4BWithAlphaArg& c) { t.setPlaceHolderColor(c.color); },
            [](T& t, const Color3B& c) { t.setPlaceHolderColor(c); }))
        .method("setTextHorizontalAlignment", &T::setTextHorizontalAlignment)
        .method("setTextColor", &T::setTextColor)
        .method("setCursorChar", &T::setCursorChar)
        .method("getMaxLength", &T::getMaxLength)
        .method("isMaxLengthEnabled", &T::isMaxLengthEnabled)
        .method("setDetachWithIME", &T::setDetachWithIME)
        .method("getTextVerticalAlignment", &T::getTextVerticalAlignment)
        .method("setTouchAreaEnabled", &T::setTouchAreaEnabled)
        .method("setMaxLength", &T::setMaxLength)
        .method("setCursorEnabled", &T::setCursorEnabled)
        .method("setTouchSize", &T::setTouchSize)
        .method("getTouchSize", &T::getTouchSize)
        .staticMethod("create", overloads(
            [] { return T::create(); },
            [](const std::string& placeholder, const std::string& fontName, int fontSize) {
                // All three values are needed in this form; create with no arguments is the other
                // choice, and a placeholder alone matches neither.
                return T::create(placeholder, fontName, fontSize);
            }));
}

// Registers the input field under TextFieldTTF rather than ui::Widget, so the widget methods are
// not inherited by ccui.UICCTextField. Unlike TextField it is not marked extendable.
void js_mosaic_ui_UICCTextField_register(BindingContext& ctx) {
    using F = ui::UICCTextField;
    // The three calls that pair a text with a length have lambdas, because the natives take a raw
    // character pointer plus a count, which a script string cannot supply by itself.
    ctx.cls<F>("ccui", "UICCTextField")
        .parent<TextFieldTTF>()
        .constructor()
        .method("onTextFieldAttachWithIME", &F::onTextFieldAttachWithIME)
        .method("setPasswordText", &F::setPasswordText)
        .method("setAttachWithIME", &F::setAttachWithIME)
        .method("getDeleteBackward", &F::getDeleteBackward)
        .method("getAttachWithIME", &F::getAttachWithIME)
        .method("onTextFieldDeleteBackward",
                [](F& f, TextFieldTTF* sender, const std::string& text, unsigned long length) {
                    // The count is in bytes, not characters: for "é" a length of 2 covers the
                    // whole character, and a length of 1 is cut back to 0. The native's answer is
                    // returned to the script.
                    return f.onTextFieldDeleteBackward(sender, text.c_str(), uiTextFieldByteLength(text, length));
                })
        .method("getInsertText", &F::getInsertText)
        .method("deleteBackward", &F::deleteBackward)
        .method("setInsertText", &F::setInsertText)
        .method("getDetachWithIME", &F::getDetachWithIME)
        // A count travels as unsigned long: its decimal text.
        .method("getCharCount", [](F& f) { return static_cast<unsigned long>(f.getCharCount()); })
        .method("closeIME", &F::closeIME)
        .method("setPasswordEnabled", &F::setPasswordEnabled)
        .method("setMaxLengthEnabled", &F::setMaxLengthEnabled)
        .method("isPasswordEnabled", &F::isPasswordEnabled)
        .method("insertText", [](F& f, const std::string& text, unsigned long length) {
            // The character pointer belongs to text and is valid for the duration of this call.
            f.insertText(text.c_str(), uiTextFieldByteLength(text, length));
        })
        .method("setPasswordStyleText", &F::setPasswordStyleText)
        .method("onTextFieldInsertText",
                [](F& f, TextFieldTTF* sender, const std::string& text, unsigned long length) {
                    // Uses the same length rule as insertText, so the event call and the direct
                    // call see the same bytes for the same script arguments.
                    return f.onTextFieldInsertText(sender, text.c_str(), uiTextFieldByteLength(text, length));
                })
        .method("onTextFieldDetachWithIME", &F::onTextFieldDetachWithIME)
        .method("getMaxLength", &F::getMaxLength)
        .method("isMaxLengthEnabled", &F::isMaxLengthEnabled)
        .method("openIME", &F::openIME)
        .method("setDetachWithIME", &F::setDetachWithIME)
        .method("setMaxLength", &F::setMaxLength)
        .method("setDeleteBackward", &F::setDeleteBackward)
        .staticMethod("create", &F::create);
}

}  // namespace mosaic
