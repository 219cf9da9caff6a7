/*
 * Keeps an edit box's text and settings, passes each change to the native hooks, and draws the
 * idle box with two labels, one for text and one for the placeholder. Opening the keyboard hides
 * both labels and hands display to the native control. The control then reports back through the
 * onEditing and onTextChanged methods, which update the kept text, tell the delegate and finally
 * bring the right label back.
 */
#include "engine/ui/EditBoxImplCommon.h"

#include "engine/foundation/NumberCast.h"
#include "engine/scene/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"

namespace mosaic {
namespace ui {

namespace {

// Above the background and anything a script adds to the box.
const int kEditBoxLabelZOrder = 9999;
const char* const kEditBoxPasswordBullet = "\xe2\x97\x8f";  // U+25CF

// The label's scale along x in the world: font sizes on the platform side
// are in screen units.
float editBoxLabelWorldScaleX(Label* label) { return label ? label->getNodeToWorldTransform().m[0] : 1.0f; }

}  // namespace

EditBoxImplCommon::EditBoxImplCommon(EditBox* editBox) : EditBoxImpl(editBox) {}

EditBoxImplCommon::~EditBoxImplCommon() = default;

// The control comes first because createInactiveLabels asks it for the default font and sends
// fonts to it. The size comes last because setContentSize places labels that must already exist.
bool EditBoxImplCommon::initWithSize(const Size& size) {
    // A box without its control or its labels is not made.
    if (!nativeCreate(Rect(0, 0, size.width, size.height)) || !createInactiveLabels(size))
        return false;
    setContentSize(size);
    return true;
}

bool EditBoxImplCommon::createInactiveLabels(const Size& size) {
    // Copied, because the font calls below may replace the string that the hook's pointer refers
    // to.
    const std::string name = nativeDefaultFontName() ? nativeDefaultFontName() : "";

    _label = Label::create();
    _labelPlaceHolder = Label::create();
    if (!_label || !_labelPlaceHolder) return false;
    _label->setAnchorPoint(Vec2(0.0f, 0.5f));
    _label->setColor(Color3B::WHITE);
    _label->setVisible(false);
    _editBox->addChild(_label, kEditBoxLabelZOrder);

    _labelPlaceHolder->setAnchorPoint(Vec2(0.0f, 0.5f));
    _labelPlaceHolder->setColor(Color3B(166, 166, 166));
    _editBox->addChild(_labelPlaceHolder, kEditBoxLabelZOrder);

    // Two thirds of the height: a box 60 high starts with size 40.
    const int fontSize = saturatingCast<int>(size.height * 2.0f / 3.0f);
    setFont(name.c_str(), fontSize);
    setPlaceholderFont(name.c_str(), fontSize);
    return true;
}

// A null or empty name keeps the label's font, and a size below 1 keeps its size. The label takes
// the size as given, since its node is scaled anyway; the control gets it multiplied, so 20 under
// a world scale of 1.5 is sent as 30.
void EditBoxImplCommon::setFont(const char* fontName, int fontSize) {
    const char* name = fontName ? fontName : "";
    nativeSetFont(name, saturatingCast<int>(static_cast<float>(fontSize) * editBoxLabelWorldScaleX(_label)));
    if (!_label) return;
    if (name[0] != '\0') _label->setSystemFontName(name);
    if (fontSize >= 1) _label->setSystemFontSize(static_cast<float>(fontSize));
}

void EditBoxImplCommon::setPlaceholderFont(const char* fontName, int fontSize) {
    const char* name = fontName ? fontName : "";
    nativeSetPlaceholderFont(name,
                             saturatingCast<int>(static_cast<float>(fontSize) * editBoxLabelWorldScaleX(_labelPlaceHolder)));
    if (!_labelPlaceHolder) return;
    if (name[0] != '\0') _labelPlaceHolder->setSystemFontName(name);
    if (fontSize >= 1) _labelPlaceHolder->setSystemFontSize(static_cast<float>(fontSize));
}

void EditBoxImplCommon::setFontColor(const Color4B& color) {
    nativeSetFontColor(color);
    if (_label) _label->setTextColor(color);
}

void EditBoxImplCommon::setPlaceholderFontColor(const Color4B& color) {
    nativeSetPlaceholderFontColor(color);
    if (_labelPlaceHolder) _labelPlaceHolder->setTextColor(color);
}

void EditBoxImplCommon::setInputMode(int inputMode) {
    _editBoxInputMode = inputMode;
    nativeSetInputMode(inputMode);
}

void EditBoxImplCommon::setInputFlag(int inputFlag) {
    // Kept here as well because showInactiveText reads it to choose between text and bullets.
    _editBoxInputFlag = inputFlag;
    nativeSetInputFlag(inputFlag);
}

void EditBoxImplCommon::setReturnType(int returnType) {
    _keyboardReturnType = returnType;
    nativeSetReturnType(returnType);
}

void EditBoxImplCommon::setMaxLength(int maxLength) {
    _maxLength = maxLength;
    nativeSetMaxLength(maxLength);
}

// Null changes nothing, while "" clears the text and brings the placeholder back. The delegate is
// not called from here.
void EditBoxImplCommon::setText(const char* text) {
    if (!text) return;
    nativeSetText(text);
    _text = text;
    refreshInactiveLabels();
}

void EditBoxImplCommon::setPlaceHolder(const char* text) {
    if (!text) return;
    _placeHolder = text;
    if (_labelPlaceHolder) {
        // The placeholder may appear only while there is no text; otherwise just its string is
        // updated for later.
        if (!_placeHolder.empty() && _text.empty()) _labelPlaceHolder->setVisible(true);
        _labelPlaceHolder->setString(_placeHolder);
    }
    nativeSetPlaceHolder(text);
}

void EditBoxImplCommon::setContentSize(const Size& size) {
    _contentSize = size;
    // With the labels' anchor at the middle of their left edge, this centres them vertically: a
    // height of 40 gives (5, 20).
    const Vec2 at(5.0f, size.height / 2.0f);
    if (_label) _label->setPosition(at);
    if (_labelPlaceHolder) _labelPlaceHolder->setPosition(at);
}

void EditBoxImplCommon::setVisible(bool visible) { nativeSetVisible(visible); }

void EditBoxImplCommon::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Zero flags leave the native frame where it is, so the conversion to screen coordinates is
    // not repeated on such draws.
    if (flags) nativeUpdateFrame(Helper::convertBoundingBoxToScreen(_editBox));
}

void EditBoxImplCommon::onEnter() {
    // Goes through the virtual getText, so a platform that overrides it supplies its control's own
    // text.
    const char* text = getText();
    if (text) showInactiveText(text);
}

void EditBoxImplCommon::openKeyboard() {
    // Both labels go before the control opens, or they would show along with the text being typed.
    // onEditingEnded brings one back.
    if (_label) _label->setVisible(false);
    if (_labelPlaceHolder) _labelPlaceHolder->setVisible(false);
    nativeOpenKeyboard();
}

void EditBoxImplCommon::closeKeyboard() { nativeCloseKeyboard(); }

void EditBoxImplCommon::showInactiveText(const std::string& text) {
    if (!_label) return;
    if (_editBoxInputFlag == static_cast<int>(EditBox::InputFlag::PASSWORD)) {
        // One bullet per byte: the length shows, the characters do not.
        std::string bullets;
        // The bullet takes three bytes in UTF-8, so five bytes of text need fifteen.
        bullets.reserve(text.size() * 3);
        for (size_t i = 0; i < text.size(); ++i) bullets += kEditBoxPasswordBullet;
        _label->setString(bullets);
    } else {
        _label->setString(text);
    }
    // Measured after the new string is set. In a 200 by 40 box, text 260 wide is confined to 200
    // by 40.
    const Size& shown = _label->getContentSize();
    const Size& box = _editBox->getContentSize();
    if (shown.width > box.width || shown.height > box.height) _label->setDimensions(box.width, box.height);
}

// Exactly one label is left visible: the text's when there is text, the placeholder's when there
// is none.
void EditBoxImplCommon::refreshInactiveLabels() {
    showInactiveText(_text);
    if (_label) _label->setVisible(!_text.empty());
    if (_labelPlaceHolder) _labelPlaceHolder->setVisible(_text.empty());
}

void EditBoxImplCommon::showInactiveState(const std::string& text) {
    nativeSetVisible(false);
    if (!text.empty()) {
        if (_label) _label->setVisible(true);
        if (_labelPlaceHolder) _labelPlaceHolder->setVisible(false);
        showInactiveText(text);
    } else {
        if (_label) _label->setVisible(false);
        if (_labelPlaceHolder) _labelPlaceHolder->setVisible(true);
    }
}

void EditBoxImplCommon::onEditingBegan() {
    if (_delegate) _delegate->editBoxEditingDidBegin(_editBox);
}

void EditBoxImplCommon::onTextChanged(const std::string& text) {
    // Stored before the delegate is told, so the kept text is already current during the call.
    _text = text;
    if (_delegate) _delegate->editBoxTextChanged(_editBox, text);
}

void EditBoxImplCommon::onEditingEnded(const std::string& text) {
    _text = text;
    refreshInactiveLabels();
    // The box may be released by a delegate call; hold it for the rest.
    _editBox->retain();
    if (_delegate) _delegate->editBoxEditingDidEnd(_editBox);
    // Tested again because the call before it may have cleared the delegate.
    if (_delegate) _delegate->editBoxReturn(_editBox);
    // Uses the member, not the parameter: if the delegate cleared the text in its calls, the
    // placeholder must now show.
    showInactiveState(_text);
    // This may destroy the box and, with it, this object, so it has to stay the last statement.
    _editBox->release();
}

}  // namespace ui
}  // namespace mosaic
