#include "engine/ui/TextField.h"

#include <new>

#include "engine/foundation/ObjectFactory.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Helper.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry textFieldTypeEntry("TextField", &TextField::createInstance);

namespace {
long textFieldUtf8Count(const std::string& text) {
    long count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}
}  // namespace

TextField::~TextField() { _eventCallback = nullptr; }

TextField* TextField::create() {
    return initAutoreleased(new (std::nothrow) TextField(), [](TextField& field) { return field.init(); });
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize) {
    TextField* field = create();
    if (!field) return nullptr;
    field->setFontName(fontName);
    field->setFontSize(fontSize);
    field->setPlaceHolder(placeholder);
    return field;
}

Ref* TextField::createInstance() { return create(); }

bool TextField::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void TextField::onEnter() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Widget::onEnter();
    scheduleUpdate();
}

void TextField::initRenderer() {
    _textFieldRenderer = UICCTextField::create("input words here", "Thonburi", 20);
    addProtectedChild(_textFieldRenderer, -1, -1);
}

void TextField::updateSizeFromRenderer() {
    _textFieldRendererAdaptDirty = true;
    updateContentSizeWithTextureSize(_textFieldRenderer->getContentSize());
}

// ---------------------------------------------------------------- text

void TextField::setString(const std::string& text) {
    std::string value = text;
    if (isMaxLengthEnabled() && textFieldUtf8Count(value) > getMaxLength()) {
        value = Helper::getSubStringOfUTF8String(value, 0, static_cast<std::string::size_type>(getMaxLength()));
    }
    if (isPasswordEnabled()) {
        _textFieldRenderer->setPasswordText(value);
        _textFieldRenderer->setString("");
        _textFieldRenderer->insertText(value.c_str(), value.size());
    } else {
        _textFieldRenderer->setString(value);
    }
    updateSizeFromRenderer();
}

const std::string& TextField::getString() const { return _textFieldRenderer->getString(); }

int TextField::getStringLength() const { return _textFieldRenderer->getStringLength(); }

void TextField::setPlaceHolder(const std::string& value) {
    _textFieldRenderer->setPlaceHolder(value);
    updateSizeFromRenderer();
}

const std::string& TextField::getPlaceHolder() const { return _textFieldRenderer->getPlaceHolder(); }

void TextField::setPlaceHolderColor(const Color3B& color) { _textFieldRenderer->setColorSpaceHolder(color); }

void TextField::setPlaceHolderColor(const Color4B& color) { _textFieldRenderer->setColorSpaceHolder(color); }

const Color4B& TextField::getPlaceHolderColor() const { return _textFieldRenderer->getColorSpaceHolder(); }

void TextField::setTextColor(const Color4B& textColor) { _textFieldRenderer->setTextColor(textColor); }

const Color4B& TextField::getTextColor() const { return _textFieldRenderer->Label::getTextColor(); }

// ---------------------------------------------------------------- font

void TextField::setFontName(const std::string& name) {
    if (FileUtils::getInstance()->isFileExist(name)) {
        TTFConfig config = _textFieldRenderer->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = static_cast<float>(_fontSize);
        _textFieldRenderer->setTTFConfig(config);
        _fontType = 1;
    } else {
        _textFieldRenderer->setSystemFontName(name);
        if (_fontType == 1) _textFieldRenderer->requestSystemFontRefresh();
        _fontType = 0;
    }
    _fontName = name;
    updateSizeFromRenderer();
}

void TextField::setFontSize(int size) {
    if (_fontType == 1) {
        TTFConfig config = _textFieldRenderer->getTTFConfig();
        config.fontSize = static_cast<float>(size);
        _textFieldRenderer->setTTFConfig(config);
    } else {
        _textFieldRenderer->setSystemFontSize(static_cast<float>(size));
    }
    _fontSize = size;
    updateSizeFromRenderer();
}

// ---------------------------------------------------------------- limits and password

void TextField::setMaxLengthEnabled(bool enable) { _textFieldRenderer->setMaxLengthEnabled(enable); }

bool TextField::isMaxLengthEnabled() const { return _textFieldRenderer->isMaxLengthEnabled(); }

void TextField::setMaxLength(int length) {
    _textFieldRenderer->setMaxLength(length);
    setString(getString());
}

int TextField::getMaxLength() const { return _textFieldRenderer->getMaxLength(); }

void TextField::setPasswordEnabled(bool enable) { _textFieldRenderer->setPasswordEnabled(enable); }

bool TextField::isPasswordEnabled() const { return _textFieldRenderer->isPasswordEnabled(); }

void TextField::setPasswordStyleText(const char* styleText) {
    _textFieldRenderer->setPasswordStyleText(styleText ? styleText : "");
    setString(getString());
}

const char* TextField::getPasswordStyleText() const { return _textFieldRenderer->getPasswordTextStyle().c_str(); }

// ---------------------------------------------------------------- event flags

void TextField::setAttachWithIME(bool attach) { _textFieldRenderer->setAttachWithIME(attach); }
bool TextField::getAttachWithIME() const { return _textFieldRenderer->getAttachWithIME(); }
void TextField::setDetachWithIME(bool detach) { _textFieldRenderer->setDetachWithIME(detach); }
bool TextField::getDetachWithIME() const { return _textFieldRenderer->getDetachWithIME(); }
void TextField::setInsertText(bool insertText) { _textFieldRenderer->setInsertText(insertText); }
bool TextField::getInsertText() const { return _textFieldRenderer->getInsertText(); }
void TextField::setDeleteBackward(bool deleteBackward) { _textFieldRenderer->setDeleteBackward(deleteBackward); }
bool TextField::getDeleteBackward() const { return _textFieldRenderer->getDeleteBackward(); }

// ---------------------------------------------------------------- keyboard and touch

void TextField::attachWithIME() { _textFieldRenderer->attachWithIME(); }

void TextField::didNotSelectSelf() { _textFieldRenderer->detachWithIME(); }

void TextField::setTouchSize(const Size& size) {
    _touchWidth = size.width;
    _touchHeight = size.height;
}

bool TextField::hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const {
    if (!_useTouchArea) return Widget::hitTest(pt, camera, nullptr);
    const Rect area((_contentSize.width - _touchWidth) * _anchorPoint.x,
                    (_contentSize.height - _touchHeight) * _anchorPoint.y, _touchWidth, _touchHeight);
    return screenPointHitsRect(pt, camera, getWorldToNodeTransform(), area, p);
}

bool TextField::onTouchBegan(Touch* touch, Event* unusedEvent) {
    const bool pass = Widget::onTouchBegan(touch, unusedEvent);
    if (_hitted) {
        if (isFocusEnabled()) requestFocus();
        _textFieldRenderer->attachWithIME();
    } else {
        didNotSelectSelf();
    }
    return pass;
}

// ---------------------------------------------------------------- alignment and cursor

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) {
    _textFieldRenderer->setAlignment(alignment, _textFieldRenderer->getVerticalAlignment());
}

TextHAlignment TextField::getTextHorizontalAlignment() const { return _textFieldRenderer->getHorizontalAlignment(); }

void TextField::setTextVerticalAlignment(TextVAlignment alignment) {
    _textFieldRenderer->setAlignment(_textFieldRenderer->getHorizontalAlignment(), alignment);
}

TextVAlignment TextField::getTextVerticalAlignment() const { return _textFieldRenderer->getVerticalAlignment(); }

void TextField::setCursorEnabled(bool enabled) { _textFieldRenderer->setCursorEnabled(enabled); }
void TextField::setCursorChar(char cursor) { _textFieldRenderer->setCursorChar(cursor); }
void TextField::setCursorPosition(std::size_t cursorPosition) { _textFieldRenderer->setCursorPosition(cursorPosition); }
void TextField::setCursorFromPoint(const Vec2& point, const Camera* camera) {
    _textFieldRenderer->setCursorFromPoint(point, camera);
}

// ---------------------------------------------------------------- events

void TextField::update(float) {
    if (getDetachWithIME()) {
        detachWithIMEEvent();
        setDetachWithIME(false);
    }
    if (getAttachWithIME()) {
        attachWithIMEEvent();
        setAttachWithIME(false);
    }
    if (getDeleteBackward()) {
        updateSizeFromRenderer();
        deleteBackwardEvent();
        setDeleteBackward(false);
    }
    if (getInsertText()) {
        updateSizeFromRenderer();
        insertTextEvent();
        setInsertText(false);
    }
}

void TextField::dispatchEvent(EventType type) {
    // A callback may drop the last other reference to the widget.
    retain();
    if (_eventCallback) _eventCallback(this, type);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(type));
    release();
}

void TextField::attachWithIMEEvent() { dispatchEvent(EventType::ATTACH_WITH_IME); }
void TextField::detachWithIMEEvent() { dispatchEvent(EventType::DETACH_WITH_IME); }
void TextField::insertTextEvent() { dispatchEvent(EventType::INSERT_TEXT); }
void TextField::deleteBackwardEvent() { dispatchEvent(EventType::DELETE_BACKWARD); }

// ---------------------------------------------------------------- layout

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    _textFieldRendererAdaptDirty = true;
}

void TextField::adaptRenderers() {
    if (!_textFieldRendererAdaptDirty) return;
    textfieldRendererScaleChangedWithSize();
    _textFieldRendererAdaptDirty = false;
}

void TextField::textfieldRendererScaleChangedWithSize() {
    if (!_ignoreSize) _textFieldRenderer->setDimensions(_contentSize.width, _contentSize.height);
    _textFieldRenderer->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
}

Size TextField::getVirtualRendererSize() const { return _textFieldRenderer->getContentSize(); }

Size TextField::getAutoRenderSize() {
    Size size = _textFieldRenderer->getContentSize();
    if (!_ignoreSize) {
        _textFieldRenderer->setDimensions(0, 0);
        size = _textFieldRenderer->getContentSize();
        _textFieldRenderer->setDimensions(_contentSize.width, _contentSize.height);
    }
    return size;
}

// ---------------------------------------------------------------- cloning

Widget* TextField::createCloneInstance() { return TextField::create(); }

void TextField::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<TextField*>(widget);
    if (!model) return;
    setString(model->_textFieldRenderer->getString());
    setPlaceHolder(model->getPlaceHolder());
    setFontSize(model->_fontSize);
    setFontName(model->_fontName);
    _textFieldRenderer->setMaxLengthEnabled(model->isMaxLengthEnabled());
    _textFieldRenderer->setMaxLength(model->getMaxLength());
    setString(getString());
    setPasswordEnabled(model->isPasswordEnabled());
    setPasswordStyleText(model->getPasswordStyleText());
    setAttachWithIME(model->getAttachWithIME());
    setDetachWithIME(model->getDetachWithIME());
    setInsertText(model->getInsertText());
    setDeleteBackward(model->getDeleteBackward());
    _eventCallback = model->_eventCallback;
    _ccEventCallback = model->_ccEventCallback;
}

}  // namespace ui
}  // namespace mosaic
