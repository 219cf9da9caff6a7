#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/TextFieldTTF.h"

namespace mosaic {
namespace ui {

// The text field widget's renderer: a TextFieldTTF that is its own delegate.
// It cuts typed text at a maximum length counted in UTF-8 characters, keeps
// the password mask on screen, and records which input events happened so
// that the widget can report them on the next frame.
class UICCTextField : public TextFieldTTF, public TextFieldDelegate {
public:
    UICCTextField() = default;

    static UICCTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);

    void onEnter() override;

    // Keyboard text; also reached through the IME delegate.
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;

    bool onTextFieldAttachWithIME(TextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(TextFieldTTF* sender) override;
    bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t nLen) override;
    bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, size_t nLen) override;

    void openIME() { attachWithIME(); }
    void closeIME() { detachWithIME(); }

    void setMaxLengthEnabled(bool enable) { _maxLengthEnabled = enable; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }

    void setPasswordEnabled(bool enable) { setSecureTextEntry(enable); }
    bool isPasswordEnabled() const { return isSecureTextEntry(); }
    void setPasswordStyleText(const std::string& styleText) { setPasswordTextStyle(styleText); }
    // Shows one style text per character of `text` (at most max length of
    // them); the input text is left alone.
    void setPasswordText(const std::string& text);

    void setAttachWithIME(bool attach) { _attachWithIME = attach; }
    bool getAttachWithIME() const { return _attachWithIME; }
    void setDetachWithIME(bool detach) { _detachWithIME = detach; }
    bool getDetachWithIME() const { return _detachWithIME; }
    void setInsertText(bool insert) { _insertText = insert; }
    bool getInsertText() const { return _insertText; }
    void setDeleteBackward(bool deleteBackward) { _deleteBackward = deleteBackward; }
    bool getDeleteBackward() const { return _deleteBackward; }

private:
    bool _maxLengthEnabled = false;
    int _maxLength = 0;
    bool _attachWithIME = false;
    bool _detachWithIME = false;
    bool _insertText = false;
    bool _deleteBackward = false;
};

}  // namespace ui
}  // namespace mosaic
