#include "engine/ui/EditBox.h"

#include <new>

#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/ui/EditBoxImpl.h"
#include "engine/ui/EditBoxImplLinux.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {
namespace ui {

namespace {

const float kEditBoxPositionTick = 0.1f;
// Keeps a box's lower edge off the keyboard's upper edge.
const float kEditBoxKeyboardMargin = 4.0f;

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                         Scale9Sprite* disabledSprite) {
    return initAutoreleased(new (std::nothrow) EditBox(), [&](EditBox& box) {
        return box.initWithSizeAndBackgroundSprite(size, normalSprite);
    });
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
    return initAutoreleased(new (std::nothrow) EditBox(), [&](EditBox& box) {
        return box.initWithSizeAndBackgroundSprite(size, normalImage, texType);
    });
}

EditBox::EditBox() = default;

EditBox::~EditBox() {
    // The control reports to this box: it goes first.
    _editBoxImpl.reset();
}

std::unique_ptr<EditBoxImpl> EditBox::createEditBoxImpl() { return std::make_unique<EditBoxImplLinux>(this); }

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                              TextureResType texType) {
    Scale9Sprite* background = texType == TextureResType::LOCAL ? Scale9Sprite::create(normalImage)
                                                                : Scale9Sprite::createWithSpriteFrameName(normalImage);
    return initWithSizeAndBackgroundSprite(size, background);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite) {
    // Without a background there is nothing to size and place; an image that
    // could not be loaded ends here too.
    if (!normalSprite) return false;
    // A sprite shown elsewhere would not become the box's child, and the box
    // would be left resizing a sprite it does not own.
    if (normalSprite->getParent()) return false;
    // A second initialisation would leave two controls on one box.
    if (_editBoxImpl) return false;
    if (!Widget::init()) return false;

    _editBoxImpl = createEditBoxImpl();
    if (!_editBoxImpl) return false;
    if (!_editBoxImpl->initWithSize(size)) return false;
    _editBoxImpl->setInputMode(static_cast<int>(InputMode::ANY));
    _editBoxImpl->setDelegate(_delegate);

    _backgroundSprite = normalSprite;
    setContentSize(size);
    setPosition(Vec2(0, 0));
    _backgroundSprite->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    _backgroundSprite->setContentSize(size);
    addProtectedChild(_backgroundSprite);

    setTouchEnabled(true);
    if (!isTouchEnabled()) return false;
    addTouchEventListener([this](Ref* sender, TouchEventType type) { touchDownAction(sender, type); });
    return true;
}

void EditBox::touchDownAction(Ref* sender, TouchEventType controlEvent) {
    if (controlEvent != TouchEventType::ENDED) return;
    if (_editBoxImpl) _editBoxImpl->openKeyboard();
}

void EditBox::setDelegate(EditBoxDelegate* delegate) {
    _delegate = delegate;
    if (_editBoxImpl) _editBoxImpl->setDelegate(delegate);
}

void EditBox::setText(const char* text) {
    if (!text) return;
    _text = text;
    if (_editBoxImpl) _editBoxImpl->setText(text);
}

const char* EditBox::getText() const {
    if (!_editBoxImpl) return "";
    const char* text = _editBoxImpl->getText();
    return text ? text : "";
}

void EditBox::setFont(const char* fontName, int fontSize) {
    _fontName = fontName ? fontName : "";
    _fontSize = fontSize;
    if (fontName && _editBoxImpl) _editBoxImpl->setFont(fontName, fontSize);
}

void EditBox::setFontName(const char* fontName) {
    _fontName = fontName ? fontName : "";
    if (_editBoxImpl) _editBoxImpl->setFont(_fontName.c_str(), _fontSize);
}

void EditBox::setFontSize(int fontSize) {
    _fontSize = fontSize;
    if (_editBoxImpl) _editBoxImpl->setFont(_fontName.c_str(), _fontSize);
}

void EditBox::setFontColor(const Color3B& color) { setFontColor(Color4B(color)); }

void EditBox::setFontColor(const Color4B& color) {
    _colText = color;
    if (_editBoxImpl) _editBoxImpl->setFontColor(color);
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
    _placeholderFontName = fontName ? fontName : "";
    _placeholderFontSize = fontSize;
    if (fontName && _editBoxImpl) _editBoxImpl->setPlaceholderFont(fontName, fontSize);
}

void EditBox::setPlaceholderFontName(const char* fontName) {
    _placeholderFontName = fontName ? fontName : "";
    if (_editBoxImpl) _editBoxImpl->setPlaceholderFont(_placeholderFontName.c_str(), _placeholderFontSize);
}

void EditBox::setPlaceholderFontSize(int fontSize) {
    _placeholderFontSize = fontSize;
    if (_editBoxImpl) _editBoxImpl->setPlaceholderFont(_placeholderFontName.c_str(), _placeholderFontSize);
}

void EditBox::setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color)); }

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _colPlaceHolder = color;
    if (_editBoxImpl) _editBoxImpl->setPlaceholderFontColor(color);
}

void EditBox::setPlaceHolder(const char* placeholder) {
    if (!placeholder) return;
    _placeHolder = placeholder;
    if (_editBoxImpl) _editBoxImpl->setPlaceHolder(placeholder);
}

void EditBox::setInputMode(InputMode inputMode) {
    _editBoxInputMode = inputMode;
    if (_editBoxImpl) _editBoxImpl->setInputMode(static_cast<int>(inputMode));
}

void EditBox::setInputFlag(InputFlag inputFlag) {
    _editBoxInputFlag = inputFlag;
    if (_editBoxImpl) _editBoxImpl->setInputFlag(static_cast<int>(inputFlag));
}

void EditBox::setMaxLength(int maxLength) {
    _maxLength = maxLength;
    if (_editBoxImpl) _editBoxImpl->setMaxLength(maxLength);
}

void EditBox::setReturnType(KeyboardReturnType returnType) {
    if (_editBoxImpl) _editBoxImpl->setReturnType(static_cast<int>(returnType));
}

void EditBox::setPosition(const Vec2& pos) {
    Widget::setPosition(pos);
    if (_editBoxImpl) _editBoxImpl->setPosition(pos);
}

void EditBox::setVisible(bool visible) {
    Widget::setVisible(visible);
    if (_editBoxImpl) _editBoxImpl->setVisible(visible);
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (_editBoxImpl) _editBoxImpl->setContentSize(size);
}

void EditBox::setAnchorPoint(const Vec2& anchorPoint) {
    Widget::setAnchorPoint(anchorPoint);
    if (_editBoxImpl) _editBoxImpl->setAnchorPoint(anchorPoint);
}

void EditBox::adaptRenderers() {
    if (!_contentSizeDirty || !_backgroundSprite) return;
    _backgroundSprite->setContentSize(_contentSize);
    _backgroundSprite->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
}

void EditBox::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Widget::draw(renderer, transform, flags);
    if (_editBoxImpl) _editBoxImpl->draw(renderer, transform, flags & FLAG_TRANSFORM_DIRTY);
}

void EditBox::onEnter() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Widget::onEnter();
    if (_editBoxImpl) _editBoxImpl->onEnter();
    schedule([this](float dt) { tickNativePosition(dt); }, kEditBoxPositionTick, "tickNativePosition");
}

void EditBox::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit))
        return;
    Widget::onExit();
    if (_editBoxImpl) _editBoxImpl->closeKeyboard();
}

void EditBox::tickNativePosition(float dt) {
    if (_editBoxImpl) _editBoxImpl->updatePosition(dt);
}

void EditBox::keyboardWillShow(KeyboardNotificationInfo& info) {
    Rect rect(0, 0, _contentSize.width, _contentSize.height);
    rect = RectApplyTransform(rect, getNodeToWorldTransform());
    rect.origin.y -= kEditBoxKeyboardMargin;
    if (!rect.intersectsRect(info.end)) return;
    _adjustHeight = info.end.getMaxY() - rect.getMinY();
    if (_editBoxImpl) _editBoxImpl->doAnimationWhenKeyboardMove(info.duration, _adjustHeight);
}

void EditBox::keyboardDidShow(KeyboardNotificationInfo& info) {}

void EditBox::keyboardWillHide(KeyboardNotificationInfo& info) {
    // Only a box that moved the view moves it back, once: a stale adjustment
    // would displace the view again on every later hide.
    if (_adjustHeight == 0.0f) return;
    const float distance = _adjustHeight;
    _adjustHeight = 0.0f;
    if (_editBoxImpl) _editBoxImpl->doAnimationWhenKeyboardMove(info.duration, -distance);
}

void EditBox::keyboardDidHide(KeyboardNotificationInfo& info) {}

}  // namespace ui
}  // namespace mosaic
