#include "engine/ui/EditBoxLinuxControl.h"

#include <algorithm>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/IMEDispatcher.h"
#include "engine/foundation/NumberCast.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/EditBoxImplLinux.h"
#include "engine/ui/Layout.h"

namespace mosaic {
namespace ui {

namespace {

const char* const kEditBoxControlBullet = "\xe2\x97\x8f";  // U+25CF
const Color3B kEditBoxControlPlaceholderGrey(166, 166, 166);
const float kEditBoxCaretBlinkPeriod = 1.0f;
const float kEditBoxCaretWidth = 2.0f;

// The length in bytes of the well-formed UTF-8 sequence at `pos`, 0 when
// the bytes there are not one.
size_t editBoxUtf8SequenceAt(const std::string& s, size_t pos) {
    const unsigned char lead = static_cast<unsigned char>(s[pos]);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (pos + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[pos + i]);
        if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return 0;
    }
    return n;
}

// UTF-16 units of well-formed UTF-8 text: characters past U+FFFF take two.
int editBoxUtf16Length(const std::string& s) {
    int units = 0;
    for (size_t pos = 0; pos < s.size();) {
        const size_t n = editBoxUtf8SequenceAt(s, pos);
        if (n == 0) {
            ++pos;
            continue;
        }
        units += n == 4 ? 2 : 1;
        pos += n;
    }
    return units;
}

GLView* editBoxControlView() {
    Director* director = Director::peekInstance();
    return director ? director->getOpenGLView() : nullptr;
}

}  // namespace

EditBoxLinuxControl* EditBoxLinuxControl::create(EditBoxImplLinux* owner, const Rect& frame) {
    return initAutoreleased(new (std::nothrow) EditBoxLinuxControl(),
                            [&](EditBoxLinuxControl& c) { return c.init(owner, frame); });
}

EditBoxLinuxControl::~EditBoxLinuxControl() {
    if (_measure) _measure->release();
}

bool EditBoxLinuxControl::init(EditBoxImplLinux* owner, const Rect& frame) {
    if (!Node::init()) return false;
    _owner = owner;
    _frame = frame;

    // Text longer than the frame scrolls inside it, never over the box's
    // neighbours. The scissor's type first: a stencil would be made, and
    // charged, to be dropped.
    _clip = Layout::create();
    if (!_clip) return false;
    _clip->setClippingType(Layout::ClippingType::SCISSOR);
    _clip->setClippingEnabled(true);
    addChild(_clip);

    _label = Label::create();
    _placeholderLabel = Label::create();
    // Held at once: a making that fails below is released whole, and the
    // destructor gives back what it holds.
    _measure = Label::create();
    if (_measure) _measure->retain();
    _caret = LayerColor::create(_textColor);
    if (!_label || !_placeholderLabel || !_measure || !_caret) return false;
    _placeholderLabel->setColor(kEditBoxControlPlaceholderGrey);
    _clip->addChild(_placeholderLabel);
    _clip->addChild(_label);
    _clip->addChild(_caret);
    _fontName = _label->getSystemFontName();

    // A touch that lands outside the control ends editing, as tapping away
    // from a text field does.
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!_editing || !touch) return false;
        const Vec2 local = convertToNodeSpace(touch->getLocation());
        if (!Rect(0, 0, _frame.size.width, _frame.size.height).containsPoint(local)) closeKeyboard();
        return false;
    };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);

    placeFrame();
    layoutContent();
    return true;
}

float EditBoxLinuxControl::scaleX() const {
    GLView* view = editBoxControlView();
    return view ? view->getScaleX() : 1.0f;
}

float EditBoxLinuxControl::inset() const { return 5.0f * scaleX(); }

float EditBoxLinuxControl::getFontPixelSize() const {
    if (_fontSize > 0) return static_cast<float>(_fontSize);
    return std::max(1.0f, static_cast<float>(saturatingCast<int>(_frame.size.height * 2.0f / 3.0f)));
}

void EditBoxLinuxControl::setFont(const std::string& name, int pixelSize) {
    if (!name.empty()) _fontName = name;
    _fontSize = pixelSize;
    layoutContent();
}

void EditBoxLinuxControl::setTextColor(const Color4B& color) {
    _textColor = color;
    layoutContent();
}

void EditBoxLinuxControl::setText(const std::string& text) {
    _text = text;
    layoutContent();
}

void EditBoxLinuxControl::setPlaceholder(const std::string& placeholder) {
    _placeholder = placeholder;
    layoutContent();
}

void EditBoxLinuxControl::setMultiLine(bool multiLine) {
    _multiLine = multiLine;
    layoutContent();
}

void EditBoxLinuxControl::setSecureTextEntry(bool secure) {
    _secure = secure;
    layoutContent();
}

void EditBoxLinuxControl::updateFrame(const Rect& frame) {
    _frame = frame;
    placeFrame();
    layoutContent();
}

std::string EditBoxLinuxControl::getDisplayedText() const {
    if (!_secure) return _text;
    // While typing, one bullet per character.
    std::string bullets;
    for (size_t pos = 0; pos < _text.size();) {
        const size_t n = editBoxUtf8SequenceAt(_text, pos);
        pos += n ? n : 1;
        bullets += kEditBoxControlBullet;
    }
    return bullets;
}

// The control's own units are the frame's pixels, y up from the frame's
// lower edge: whatever the box's transform, the control covers exactly the
// frame it was given.
void EditBoxLinuxControl::placeFrame() {
    Director* director = Director::peekInstance();
    GLView* view = editBoxControlView();
    Node* parent = getParent();
    if (!director || !view || !parent) return;
    const float sx = view->getScaleX() > 0 ? view->getScaleX() : 1.0f;
    const float sy = view->getScaleY() > 0 ? view->getScaleY() : 1.0f;
    const Size frameSize = view->getFrameSize();
    const Size winSize = director->getWinSize();
    const float left = winSize.width / 2.0f + (_frame.origin.x - frameSize.width / 2.0f) / sx;
    const float bottom = winSize.height / 2.0f - (_frame.getMaxY() - frameSize.height / 2.0f) / sy;
    Mat4 frameToWorld;
    Mat4::createTranslation(left, bottom, 0.0f, &frameToWorld);
    frameToWorld.scale(1.0f / sx, 1.0f / sy, 1.0f);
    setNodeToParentTransform(parent->getWorldToNodeTransform() * frameToWorld);
}

void EditBoxLinuxControl::layoutContent() {
    if (!_label) return;
    const float pad = inset();
    const float width = std::max(0.0f, _frame.size.width - 2.0f * pad);
    const float height = std::max(0.0f, _frame.size.height - 2.0f * pad);
    const float fontSize = getFontPixelSize();
    _clip->setContentSize(_frame.size);

    for (Label* label : {_label, _placeholderLabel, _measure}) {
        label->setSystemFontName(_fontName);
        label->setSystemFontSize(fontSize);
    }
    _label->setTextColor(_textColor);
    _label->setString(getDisplayedText());
    _placeholderLabel->setString(_placeholder);
    _placeholderLabel->setVisible(_text.empty() && !_placeholder.empty());

    float caretX = pad;
    float caretY = 0.0f;
    if (_multiLine) {
        // Wrapped at the frame; the newest line stays in sight.
        _label->setDimensions(width, 0.0f);
        _placeholderLabel->setDimensions(width, 0.0f);
        _label->setAnchorPoint(Vec2(0.0f, 1.0f));
        _placeholderLabel->setAnchorPoint(Vec2(0.0f, 1.0f));
        const std::string shown = getDisplayedText();
        const float textHeight = _text.empty() ? 0.0f : _label->getContentSize().height;
        // The label measures a closing line break's empty line too: the
        // caret sits on the last line either way.
        const float usedHeight = std::max(textHeight, fontSize);
        const float top = usedHeight > height ? pad + usedHeight : _frame.size.height - pad;
        _label->setPosition(Vec2(pad, top));
        _placeholderLabel->setPosition(Vec2(pad, _frame.size.height - pad));
        const size_t lineStart = shown.find_last_of('\n');
        _measure->setString(lineStart == std::string::npos ? shown : shown.substr(lineStart + 1));
        const float lineWidth = _measure->getString().empty() ? 0.0f : _measure->getContentSize().width;
        caretX = pad + std::min(lineWidth, width);
        caretY = std::max(top - usedHeight, 0.0f);
    } else {
        _label->setDimensions(0.0f, 0.0f);
        _placeholderLabel->setDimensions(0.0f, 0.0f);
        _label->setAnchorPoint(Vec2(0.0f, 0.5f));
        _placeholderLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
        const float textWidth = _text.empty() ? 0.0f : _label->getContentSize().width;
        // Past the frame's width the text slides left, keeping the caret in.
        const float x = textWidth + kEditBoxCaretWidth > width ? pad + width - textWidth - kEditBoxCaretWidth : pad;
        _label->setPosition(Vec2(x, _frame.size.height / 2.0f));
        _placeholderLabel->setPosition(Vec2(pad, _frame.size.height / 2.0f));
        caretX = x + textWidth;
        caretY = (_frame.size.height - fontSize) / 2.0f;
    }
    _caret->setColor(Color3B(_textColor));
    _caret->setOpacity(_textColor.a);
    _caret->setContentSize(Size(kEditBoxCaretWidth, fontSize));
    _caret->setPosition(Vec2(caretX, caretY));
    _caret->setVisible(_editing && _blink < kEditBoxCaretBlinkPeriod / 2.0f);
}

void EditBoxLinuxControl::showCaret() {
    _blink = 0.0f;
    if (_caret) _caret->setVisible(_editing);
}

void EditBoxLinuxControl::tick(float dt) {
    if (!_editing) return;
    _blink += dt;
    while (_blink >= kEditBoxCaretBlinkPeriod) _blink -= kEditBoxCaretBlinkPeriod;
    _caret->setVisible(_blink < kEditBoxCaretBlinkPeriod / 2.0f);
}

void EditBoxLinuxControl::openKeyboard() {
    if (_editing) return;
    if (!attachWithIME()) return;
    if (GLView* view = editBoxControlView()) view->setIMEKeyboardState(true);
}

void EditBoxLinuxControl::closeKeyboard() {
    IMEDispatcher* dispatcher = IMEDispatcher::sharedDispatcher();
    const bool attached = dispatcher->getAttachedDelegate() == this;
    if (attached) detachWithIME();
    endEditing();
    // The keyboard is this control's to close only while it typed into it.
    if (!attached || dispatcher->getAttachedDelegate()) return;
    if (GLView* view = editBoxControlView()) view->setIMEKeyboardState(false);
}

void EditBoxLinuxControl::didAttachWithIME() { beginEditing(); }

// Also reached when another text client takes the keyboard.
void EditBoxLinuxControl::didDetachWithIME() { endEditing(); }

void EditBoxLinuxControl::beginEditing() {
    if (_editing) return;
    _editing = true;
    setVisible(true);
    showCaret();
    layoutContent();
    if (_owner) _owner->onEditingBegan();
}

void EditBoxLinuxControl::endEditing() {
    if (!_editing || _ending) return;
    _ending = true;
    _editing = false;
    if (_caret) _caret->setVisible(false);
    // Reports may release the box and this control with it.
    retain();
    if (_owner) {
        if (_multiLine) _owner->refreshInactiveLabels();
        _owner->onEditingEnded(_text);
    }
    _ending = false;
    release();
}

void EditBoxLinuxControl::insertText(const char* text, size_t len) {
    if (!_editing || !text || len == 0) return;
    const std::string typed(text, len);
    if (_multiLine) {
        insertLine(typed);
        return;
    }
    // One line: Enter ends editing, as the return key resigns a text field.
    const size_t newline = typed.find('\n');
    // The change report may release the box and this control with it.
    retain();
    insertLine(typed.substr(0, newline));
    if (newline != std::string::npos) closeKeyboard();
    release();
}

void EditBoxLinuxControl::insertLine(const std::string& typed) {
    const int maxLength = _owner ? _owner->getMaxLength() : -1;
    int units = editBoxUtf16Length(_text);
    std::string accepted;
    for (size_t pos = 0; pos < typed.size();) {
        const size_t n = editBoxUtf8SequenceAt(typed, pos);
        if (n == 0) {
            // Bytes that are no character are dropped, not stored.
            ++pos;
            continue;
        }
        const int width = n == 4 ? 2 : 1;
        // Whole characters only: a pair that would pass the limit stays out.
        if (maxLength >= 0 && units + width > maxLength) break;
        accepted.append(typed, pos, n);
        units += width;
        pos += n;
    }
    if (accepted.empty()) return;
    _text += accepted;
    showCaret();
    layoutContent();
    if (_owner) _owner->onTextChanged(_text);
}

void EditBoxLinuxControl::deleteBackward() {
    if (!_editing || _text.empty()) return;
    size_t cut = _text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
    _text.erase(cut);
    showCaret();
    layoutContent();
    if (_owner) _owner->onTextChanged(_text);
}

}  // namespace ui
}  // namespace mosaic
