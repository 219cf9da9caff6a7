#include "engine/ui/Text.h"

#include <new>

#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry textTypeEntry("Text", &Text::createInstance);

namespace {
Color4B textColorFromFloats(const Color4F& c) {
    return Color4B(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255),
                   static_cast<uint8_t>(c.a * 255));
}
}  // namespace

Text* Text::create() {
    return initAutoreleased(new (std::nothrow) Text(), [](Text& text) { return text.init(); });
}

Text* Text::create(const std::string& textContent, const std::string& fontName, float fontSize) {
    return initAutoreleased(new (std::nothrow) Text(),
                            [&](Text& text) { return text.init(textContent, fontName, fontSize); });
}

Ref* Text::createInstance() { return create(); }

bool Text::init() { return Widget::init(); }

bool Text::init(const std::string& textContent, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    setFontName(fontName);
    setFontSize(fontSize);
    setString(textContent);
    return true;
}

void Text::initRenderer() {
    _labelRenderer = Label::create();
    addProtectedChild(_labelRenderer, -1, -1);
}

void Text::updateSizeFromLabel() {
    updateContentSizeWithTextureSize(_labelRenderer->getContentSize());
    _labelRendererAdaptDirty = true;
}

void Text::setString(const std::string& text) {
    if (text == _labelRenderer->getString()) return;
    _labelRenderer->setString(text);
    updateSizeFromLabel();
}

const std::string& Text::getString() const { return _labelRenderer->getString(); }

int Text::getStringLength() const { return _labelRenderer->getStringLength(); }

void Text::setFontSize(float size) {
    if (_type == Type::SYSTEM) {
        _labelRenderer->setSystemFontSize(size);
    } else {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontSize = size;
        _labelRenderer->setTTFConfig(config);
    }
    _fontSize = size;
    updateSizeFromLabel();
}

void Text::setFontName(const std::string& name) {
    if (FileUtils::getInstance()->isFileExist(name)) {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = _fontSize;
        _labelRenderer->setTTFConfig(config);
        _type = Type::TTF;
    } else {
        _labelRenderer->setSystemFontName(name);
        if (_type == Type::TTF) _labelRenderer->requestSystemFontRefresh();
        _type = Type::SYSTEM;
    }
    _fontName = name;
    updateSizeFromLabel();
}

void Text::setTextAreaSize(const Size& size) {
    _labelRenderer->setDimensions(size.width, size.height);
    if (!_ignoreSize) _customSize = size;
    updateSizeFromLabel();
}

const Size& Text::getTextAreaSize() const { return _labelRenderer->getDimensions(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _labelRenderer->setAlignment(alignment, _labelRenderer->getVerticalAlignment());
}

TextHAlignment Text::getTextHorizontalAlignment() const { return _labelRenderer->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _labelRenderer->setAlignment(_labelRenderer->getHorizontalAlignment(), alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const { return _labelRenderer->getVerticalAlignment(); }

void Text::setTextColor(const Color4B& color) { _labelRenderer->setTextColor(color); }

const Color4B& Text::getTextColor() const { return _labelRenderer->getTextColor(); }

void Text::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _labelRenderer->enableShadow(shadowColor, offset, blurRadius);
}

void Text::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _labelRenderer->enableOutline(outlineColor, outlineSize);
    updateSizeFromLabel();
}

void Text::enableGlow(const Color4B& glowColor) {
    if (_type == Type::TTF) _labelRenderer->enableGlow(glowColor);
}

void Text::disableEffect() {
    _labelRenderer->disableEffect();
    updateSizeFromLabel();
}

void Text::disableEffect(LabelEffect effect) {
    _labelRenderer->disableEffect(effect);
    if (effect == LabelEffect::OUTLINE) updateSizeFromLabel();
}

bool Text::isShadowEnabled() const { return _labelRenderer->isShadowEnabled(); }
Size Text::getShadowOffset() const { return _labelRenderer->getShadowOffset(); }
float Text::getShadowBlurRadius() const { return _labelRenderer->getShadowBlurRadius(); }
Color4B Text::getShadowColor() const { return textColorFromFloats(_labelRenderer->getShadowColor()); }
int Text::getOutlineSize() const { return static_cast<int>(_labelRenderer->getOutlineSize()); }
LabelEffect Text::getLabelEffectType() const { return _labelRenderer->getLabelEffectType(); }
Color4B Text::getEffectColor() const { return textColorFromFloats(_labelRenderer->getEffectColor()); }

Size Text::getAutoRenderSize() {
    if (_ignoreSize) return _labelRenderer->getContentSize();
    _labelRenderer->setDimensions(0, 0);
    Size virtualSize = _labelRenderer->getContentSize();
    _labelRenderer->setDimensions(_contentSize.width, _contentSize.height);
    return virtualSize;
}

Size Text::getVirtualRendererSize() const { return _labelRenderer->getContentSize(); }

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    _labelRendererAdaptDirty = true;
}

void Text::adaptRenderers() {
    if (!_labelRendererAdaptDirty) return;
    labelScaleChangedWithSize();
    _labelRendererAdaptDirty = false;
}

void Text::labelScaleChangedWithSize() {
    const Vec2 centre(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    if (_ignoreSize) {
        _labelRenderer->setScale(1.0f);
        _normalScaleValueX = _normalScaleValueY = 1.0f;
        _labelRenderer->setPosition(centre);
        return;
    }
    _labelRenderer->setDimensions(_contentSize.width, _contentSize.height);
    const Size textureSize = _labelRenderer->getContentSize();
    if (textureSize.width <= 0.0f || textureSize.height <= 0.0f) {
        _labelRenderer->setScale(1.0f);
        return;
    }
    const float scaleX = _contentSize.width / textureSize.width;
    const float scaleY = _contentSize.height / textureSize.height;
    _labelRenderer->setScaleX(scaleX);
    _labelRenderer->setScaleY(scaleY);
    _normalScaleValueX = scaleX;
    _normalScaleValueY = scaleY;
    _labelRenderer->setPosition(centre);
}

void Text::onPressStateChangedToNormal() {
    if (!_touchScaleChangeEnabled) return;
    _labelRenderer->setScaleX(_normalScaleValueX);
    _labelRenderer->setScaleY(_normalScaleValueY);
}

void Text::onPressStateChangedToPressed() {
    if (!_touchScaleChangeEnabled) return;
    _labelRenderer->setScaleX(_normalScaleValueX + _onSelectedScaleOffset);
    _labelRenderer->setScaleY(_normalScaleValueY + _onSelectedScaleOffset);
}

Widget* Text::createCloneInstance() { return Text::create(); }

void Text::copySpecialProperties(Widget* widget) {
    auto* label = dynamic_cast<Text*>(widget);
    if (!label) return;
    setFontName(label->_fontName);
    setFontSize(label->getFontSize());
    setTextColor(label->getTextColor());
    setString(label->getString());
    setTouchScaleChangeEnabled(label->_touchScaleChangeEnabled);
    setTextHorizontalAlignment(label->_labelRenderer->getHorizontalAlignment());
    setTextVerticalAlignment(label->_labelRenderer->getVerticalAlignment());
    setTextAreaSize(label->_labelRenderer->getDimensions());
    setContentSize(label->getContentSize());
    const LabelEffect effect = label->getLabelEffectType();
    if (effect == LabelEffect::OUTLINE) {
        enableOutline(label->getEffectColor(), label->getOutlineSize());
    } else if (effect == LabelEffect::GLOW) {
        enableGlow(label->getEffectColor());
    }
    if (label->isShadowEnabled())
        enableShadow(label->getShadowColor(), label->getShadowOffset(), static_cast<int>(label->getShadowBlurRadius()));
}

}  // namespace ui
}  // namespace mosaic
