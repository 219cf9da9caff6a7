/*
 * Connects the shared edit box logic to EditBoxLinuxControl, a node added to the box that takes
 * the typing. Sizes are turned from view units into pixels on the way to the control, and most
 * hooks do nothing without one. The control calls back into the base class when editing begins,
 * changes or ends, so its owner pointer must be cleared before this object goes.
 */
#include "engine/ui/EditBoxImplLinux.h"

#include <string>

#include "engine/foundation/Director.h"
#include "engine/foundation/NumberCast.h"
#include "engine/platform/GLView.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxLinuxControl.h"

namespace mosaic {
namespace ui {

namespace {

// Drawn over the inactive labels (9999) while editing.
const int kEditBoxControlZOrder = 10000;

// Without a director or a view the scale is 1, so sizes pass through unchanged.
float editBoxViewScaleX() {
    Director* director = Director::peekInstance();
    GLView* view = director ? director->getOpenGLView() : nullptr;
    return view ? view->getScaleX() : 1.0f;
}

float editBoxViewScaleY() {
    Director* director = Director::peekInstance();
    GLView* view = director ? director->getOpenGLView() : nullptr;
    return view ? view->getScaleY() : 1.0f;
}

// "fonts/Marker Felt.ttf" names the family "Marker Felt".
std::string editBoxFontFamily(const std::string& name) {
    std::string family = name;
    const size_t slash = family.find_last_of('/');
    if (slash != std::string::npos) family = family.substr(slash + 1);
    // Only the last extension goes, and a name that starts with its only dot stays whole:
    // "A.B.ttf" gives "A.B", ".ttf" stays ".ttf".
    const size_t dot = family.find_last_of('.');
    if (dot != std::string::npos && dot > 0) family = family.substr(0, dot);
    return family;
}

}  // namespace

EditBoxImplLinux::EditBoxImplLinux(EditBox* editBox) : EditBoxImplCommon(editBox) {}

EditBoxImplLinux::~EditBoxImplLinux() {
    if (!_control) return;
    // Going away is not an end of editing the delegate should hear about.
    _control->setOwner(nullptr);
    // With the owner gone this ends editing silently. The box's reference is then dropped by
    // removeFromParent and the one taken in nativeCreate by release.
    _control->closeKeyboard();
    _control->removeFromParent();
    _control->release();
    _control = nullptr;
}

bool EditBoxImplLinux::nativeCreate(const Rect& frame) {
    // At a view scale of 1.5, a 200 by 40 box gives a control of 300 by 60 pixels.
    const Rect pixels(0, 0, frame.size.width * editBoxViewScaleX(), frame.size.height * editBoxViewScaleY());
    _control = EditBoxLinuxControl::create(this, pixels);
    if (!_control) return false;
    // Our own reference keeps the pointer valid even if the box drops its children.
    _control->retain();
    _control->setVisible(false);
    // The control has no parent until now, so it could not place itself while being created;
    // nativeUpdateFrame does that later.
    _editBox->addChild(_control, kEditBoxControlZOrder);
    return true;
}

bool EditBoxImplLinux::isEditing() { return _control && _control->isEditing(); }

const char* EditBoxImplLinux::getText() { return _control ? _control->getText().c_str() : _text.c_str(); }

// Moves nothing: the elapsed time drives the blinking of the caret.
void EditBoxImplLinux::updatePosition(float dt) {
    if (_control) _control->tick(dt);
}

void EditBoxImplLinux::nativeSetFont(const char* fontName, int fontSize) {
    if (!_control) return;
    // -1 must stay unscaled; the control takes a size that is not positive as a request to derive
    // one from its frame's height. Otherwise 20 at a scale of 1.5 becomes 30.
    const int pixels = fontSize == -1 ? -1 : saturatingCast<int>(static_cast<float>(fontSize) * editBoxViewScaleX());
    _control->setFont(editBoxFontFamily(fontName ? fontName : ""), pixels);
}

void EditBoxImplLinux::nativeSetFontColor(const Color4B& color) {
    if (_control) _control->setTextColor(color);
}

void EditBoxImplLinux::nativeSetInputMode(int inputMode) {
    // Every mode but ANY gives a single line, where Enter ends editing.
    if (_control) _control->setMultiLine(inputMode == static_cast<int>(EditBox::InputMode::ANY));
}

void EditBoxImplLinux::nativeSetInputFlag(int inputFlag) {
    // Capitalisation and autocorrection belong to on-screen keyboards; a
    // desktop keyboard types what is pressed.
    if (_control) _control->setSecureTextEntry(inputFlag == static_cast<int>(EditBox::InputFlag::PASSWORD));
}

void EditBoxImplLinux::nativeSetText(const char* text) {
    // Equal text is skipped, which saves the control a new layout.
    if (_control && text && _control->getText() != text) _control->setText(text);
}

void EditBoxImplLinux::nativeSetPlaceHolder(const char* text) {
    if (_control && text) _control->setPlaceholder(text);
}

void EditBoxImplLinux::nativeSetVisible(bool visible) {
    // Outside editing the labels stand for the control.
    if (_control) _control->setVisible(visible && _control->isEditing());
}

void EditBoxImplLinux::nativeUpdateFrame(const Rect& rect) {
    if (_control) _control->updateFrame(rect);
}

const char* EditBoxImplLinux::nativeDefaultFontName() { return _control ? _control->getFontName().c_str() : ""; }

void EditBoxImplLinux::nativeOpenKeyboard() {
    if (!_control) return;
    _control->setVisible(true);
    _control->openKeyboard();
}

void EditBoxImplLinux::nativeCloseKeyboard() {
    // Editing ends inside this call, and the delegate may release the box during the report, so no
    // member may be used after it.
    if (_control) _control->closeKeyboard();
}

}  // namespace ui
}  // namespace mosaic
