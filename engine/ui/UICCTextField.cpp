#include "engine/ui/UICCTextField.h"

#include <new>

#include "engine/ui/Helper.h"

namespace mosaic {
namespace ui {

namespace {
// Code points of a UTF-8 string; continuation bytes do not count.
long utf8CharCount(const std::string& text) {
    long count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}
}  // namespace

UICCTextField* UICCTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    auto* field = initAutoreleased(new (std::nothrow) UICCTextField(), [&](UICCTextField& created) {
        return created.initWithPlaceHolder("", fontName, fontSize);
    });
    if (field && !placeholder.empty()) field->setPlaceHolder(placeholder);
    return field;
}

void UICCTextField::onEnter() {
    TextFieldTTF::onEnter();
    setDelegate(this);
}

bool UICCTextField::onTextFieldAttachWithIME(TextFieldTTF*) {
    _attachWithIME = true;
    return false;
}

bool UICCTextField::onTextFieldDetachWithIME(TextFieldTTF*) {
    _detachWithIME = true;
    return false;
}

bool UICCTextField::onTextFieldInsertText(TextFieldTTF*, const char* text, size_t nLen) {
    if (nLen == 1 && text && text[0] == '\n') return false;
    _insertText = true;
    return _maxLengthEnabled && getCharCount() >= _maxLength;
}

bool UICCTextField::onTextFieldDeleteBackward(TextFieldTTF*, const char*, size_t) {
    _deleteBackward = true;
    return false;
}

void UICCTextField::insertText(const char* text, size_t len) {
    if (text == nullptr) return;
    std::string input(text, len);
    if (input != "\n" && _maxLengthEnabled) {
        const long current = utf8CharCount(TextFieldTTF::getString());
        if (current >= _maxLength) {
            if (isSecureTextEntry()) setPasswordText(getString());
            return;
        }
        const long adding = utf8CharCount(input);
        if (current + adding > _maxLength) {
            input = Helper::getSubStringOfUTF8String(input, 0, static_cast<std::string::size_type>(_maxLength - current));
            len = input.size();
        }
    }
    TextFieldTTF::insertText(input.c_str(), len);
    if (isSecureTextEntry() && getCharCount() > 0) setPasswordText(getString());
}

void UICCTextField::deleteBackward() {
    TextFieldTTF::deleteBackward();
    if (getCharCount() > 0 && isSecureTextEntry()) setPasswordText(_inputText);
}

void UICCTextField::setPasswordText(const std::string& text) {
    long count = utf8CharCount(text);
    if (_maxLengthEnabled && count > _maxLength) count = _maxLength;
    std::string shown;
    for (long i = 0; i < count; ++i) shown += getPasswordTextStyle();
    Label::setString(shown);
}

}  // namespace ui
}  // namespace mosaic
