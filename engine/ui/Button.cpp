#include "engine/ui/Button.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "engine/actions/ActionTransform.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Scale9FrameCopy.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry buttonTypeEntry("Button", &Button::createInstance);

namespace {
bool buttonNameIsBitmapFont(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(".fnt") != std::string::npos;
}
}  // namespace

Button::Button() { setTouchEnabled(true); }

Button* Button::create() {
    return initAutoreleased(new (std::nothrow) Button(), [](Button& button) { return button.init(); });
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    return initAutoreleased(new (std::nothrow) Button(), [&](Button& button) {
        return button.init(normalImage, selectedImage, disableImage, texType);
    });
}

Ref* Button::createInstance() { return create(); }

bool Button::init() { return Widget::init(); }

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType) {
    if (!Widget::init()) return false;
    loadTextures(normalImage, selectedImage, disableImage, texType);
    return true;
}

void Button::initRenderer() {
    _buttonNormalRenderer = Scale9Sprite::create();
    _buttonClickedRenderer = Scale9Sprite::create();
    _buttonDisabledRenderer = Scale9Sprite::create();
    if (!partsMade({_buttonNormalRenderer, _buttonClickedRenderer, _buttonDisabledRenderer}))
        return;
    _buttonClickedRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    _buttonNormalRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    _buttonDisabledRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_buttonNormalRenderer, -2, -1);
    addProtectedChild(_buttonClickedRenderer, -2, -1);
    addProtectedChild(_buttonDisabledRenderer, -2, -1);
}

void Button::ensureTitleRenderer() {
    if (_titleRenderer) return;
    _titleRenderer = Label::create();
    _titleRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_titleRenderer, -1, -1);
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType, bool* loaded) {
    if (name.empty()) {
        renderer->resetRender();
        *loaded = false;
        return;
    }
    loadRendererPicture(renderer, name, texType);
    *loaded = true;
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    _normalFileName = normal;
    _normalTexType = texType;
    bool loaded = false;
    loadInto(_buttonNormalRenderer, normal, texType, &loaded);
    if (!_ignoreSize && _customSize.equals(Size::ZERO)) _customSize = _buttonNormalRenderer->getContentSize();
    applyNormalTexture(loaded);
}

void Button::applyNormalTexture(bool loaded) {
    _normalTextureSize = _buttonNormalRenderer->getContentSize();
    updateChildrenDisplayedRGBA();
    if (!_unifySize)
        updateContentSizeWithTextureSize(_normalTextureSize);
    else if (!_scale9Enabled)
        updateContentSizeWithTextureSize(getNormalSize());
    _normalTextureLoaded = loaded;
    _normalTextureAdaptDirty = true;
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    _clickedFileName = selected;
    _pressedTexType = texType;
    bool loaded = false;
    loadInto(_buttonClickedRenderer, selected, texType, &loaded);
    _pressedTextureSize = _buttonClickedRenderer->getContentSize();
    updateChildrenDisplayedRGBA();
    _pressedTextureLoaded = loaded;
    _pressedTextureAdaptDirty = true;
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    _disabledFileName = disabled;
    _disabledTexType = texType;
    bool loaded = false;
    loadInto(_buttonDisabledRenderer, disabled, texType, &loaded);
    _disabledTextureSize = _buttonDisabledRenderer->getContentSize();
    updateChildrenDisplayedRGBA();
    _disabledTextureLoaded = loaded;
    _disabledTextureAdaptDirty = true;
}

void Button::resetNormalRender() {
    _normalFileName = "";
    _normalTexType = TextureResType::LOCAL;
    _normalTextureSize = Size::ZERO;
    _normalTextureLoaded = false;
    _normalTextureAdaptDirty = false;
    _buttonNormalRenderer->resetRender();
}

void Button::resetPressedRender() {
    _clickedFileName = "";
    _pressedTexType = TextureResType::LOCAL;
    _pressedTextureSize = Size::ZERO;
    _pressedTextureLoaded = false;
    _pressedTextureAdaptDirty = false;
    _buttonClickedRenderer->resetRender();
}

void Button::resetDisabledRender() {
    _disabledFileName = "";
    _disabledTexType = TextureResType::LOCAL;
    _disabledTextureSize = Size::ZERO;
    _disabledTextureLoaded = false;
    _disabledTextureAdaptDirty = false;
    _buttonDisabledRenderer->resetRender();
}

ResourceData Button::getNormalFile() { return ResourceData(static_cast<int>(_normalTexType), _normalFileName, ""); }
ResourceData Button::getPressedFile() {
    return ResourceData(static_cast<int>(_pressedTexType), _clickedFileName, "");
}
ResourceData Button::getDisabledFile() {
    return ResourceData(static_cast<int>(_disabledTexType), _disabledFileName, "");
}

void Button::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const Rect& capInsets) {
    _capInsetsNormal = Helper::restrictCapInsetRect(capInsets, _normalTextureSize);
    if (_scale9Enabled) _buttonNormalRenderer->setCapInsets(_capInsetsNormal);
}

void Button::setCapInsetsPressedRenderer(const Rect& capInsets) {
    _capInsetsPressed = Helper::restrictCapInsetRect(capInsets, _pressedTextureSize);
    if (_scale9Enabled) _buttonClickedRenderer->setCapInsets(_capInsetsPressed);
}

void Button::setCapInsetsDisabledRenderer(const Rect& capInsets) {
    _capInsetsDisabled = Helper::restrictCapInsetRect(capInsets, _disabledTextureSize);
    if (_scale9Enabled) _buttonDisabledRenderer->setCapInsets(_capInsetsDisabled);
}

void Button::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    const auto type = enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE;
    _buttonNormalRenderer->setRenderingType(type);
    _buttonClickedRenderer->setRenderingType(type);
    _buttonDisabledRenderer->setRenderingType(type);
    adaptIgnoreSizeToScale9(_scale9Enabled, _prevIgnoreSize);
    setCapInsetsNormalRenderer(_capInsetsNormal);
    setCapInsetsPressedRenderer(_capInsetsPressed);
    setCapInsetsDisabledRenderer(_capInsetsDisabled);
    _brightStyle = BrightStyle::NONE;
    setBright(_bright);
    _normalTextureAdaptDirty = true;
    _pressedTextureAdaptDirty = true;
    _disabledTextureAdaptDirty = true;
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    if (_unifySize) {
        refreshContentSize();
        return;
    }
    if (!_scale9Enabled || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
        _prevIgnoreSize = ignore;
    }
}

void Button::refreshContentSize() {
    if (_unifySize) {
        ProtectedNode::setContentSize(_scale9Enabled ? _customSize : getNormalSize());
        onSizeChanged();
        return;
    }
    if (_ignoreSize) setContentSize(getVirtualRendererSize());
}

Size Button::getNormalSize() const {
    Size titleSize = _titleRenderer ? _titleRenderer->getContentSize() : Size::ZERO;
    Size imageSize = _buttonNormalRenderer ? _buttonNormalRenderer->getContentSize() : Size::ZERO;
    return Size(std::max(titleSize.width, imageSize.width), std::max(titleSize.height, imageSize.height));
}

Size Button::getVirtualRendererSize() const {
    if (_unifySize) return getNormalSize();
    if (_titleRenderer && !_normalTextureLoaded && !_titleRenderer->getString().empty())
        return _titleRenderer->getContentSize();
    return _normalTextureSize;
}

Node* Button::getVirtualRenderer() {
    if (!_bright) return _buttonDisabledRenderer;
    switch (_brightStyle) {
        case BrightStyle::NORMAL: return _buttonNormalRenderer;
        case BrightStyle::HIGHLIGHT: return _buttonClickedRenderer;
        default: return nullptr;
    }
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    if (_titleRenderer) _titleRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    _normalTextureAdaptDirty = true;
    _pressedTextureAdaptDirty = true;
    _disabledTextureAdaptDirty = true;
}

void Button::adaptRenderers() {
    const Vec2 centre(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    if (_normalTextureAdaptDirty) {
        _buttonNormalRenderer->setPreferredSize(_contentSize);
        _buttonNormalRenderer->setPosition(centre);
        _normalTextureAdaptDirty = false;
    }
    if (_pressedTextureAdaptDirty) {
        _buttonClickedRenderer->setPreferredSize(_contentSize);
        _buttonClickedRenderer->setPosition(centre);
        _pressedTextureAdaptDirty = false;
    }
    if (_disabledTextureAdaptDirty) {
        _buttonDisabledRenderer->setPreferredSize(_contentSize);
        _buttonDisabledRenderer->setPosition(centre);
        _disabledTextureAdaptDirty = false;
    }
}

void Button::onPressStateChangedToNormal() {
    _buttonNormalRenderer->setVisible(true);
    _buttonClickedRenderer->setVisible(false);
    _buttonDisabledRenderer->setVisible(false);
    _buttonNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    if (_pressedTextureLoaded) {
        if (_pressedActionEnabled) {
            _buttonNormalRenderer->stopAllActions();
            _buttonClickedRenderer->stopAllActions();
            _buttonNormalRenderer->setScale(1.0f);
            _buttonClickedRenderer->setScale(1.0f);
            if (_titleRenderer) {
                _titleRenderer->stopAllActions();
                if (_unifySize) {
                    _titleRenderer->runAction(ScaleTo::create(0.05f, 1.0f, 1.0f));
                } else {
                    _titleRenderer->setScaleX(1.0f);
                    _titleRenderer->setScaleY(1.0f);
                }
            }
        }
    } else {
        _buttonNormalRenderer->stopAllActions();
        _buttonNormalRenderer->setScale(1.0f);
        if (_titleRenderer) {
            _titleRenderer->stopAllActions();
            _titleRenderer->setScaleX(1.0f);
            _titleRenderer->setScaleY(1.0f);
        }
    }
}

void Button::onPressStateChangedToPressed() {
    _buttonNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    const float zoom = 1.0f + _zoomScale;
    if (_pressedTextureLoaded) {
        _buttonNormalRenderer->setVisible(false);
        _buttonClickedRenderer->setVisible(true);
        _buttonDisabledRenderer->setVisible(false);
        if (_pressedActionEnabled) {
            _buttonNormalRenderer->stopAllActions();
            _buttonClickedRenderer->stopAllActions();
            _buttonClickedRenderer->runAction(ScaleTo::create(0.05f, zoom, zoom));
            _buttonNormalRenderer->setScale(zoom, zoom);
            if (_titleRenderer) {
                _titleRenderer->stopAllActions();
                _titleRenderer->runAction(ScaleTo::create(0.05f, zoom, zoom));
            }
        }
    } else {
        _buttonNormalRenderer->setVisible(true);
        _buttonClickedRenderer->setVisible(true);
        _buttonDisabledRenderer->setVisible(false);
        _buttonNormalRenderer->stopAllActions();
        _buttonNormalRenderer->setScale(zoom, zoom);
        if (_titleRenderer) {
            _titleRenderer->stopAllActions();
            _titleRenderer->setScaleX(zoom);
            _titleRenderer->setScaleY(zoom);
        }
    }
}

void Button::onPressStateChangedToDisabled() {
    if (_disabledTextureLoaded) {
        _buttonNormalRenderer->setVisible(false);
        _buttonDisabledRenderer->setVisible(true);
    } else if (_normalTextureLoaded) {
        _buttonNormalRenderer->setState(Scale9Sprite::State::GRAY);
    }
    _buttonClickedRenderer->setVisible(false);
    _buttonNormalRenderer->setScale(1.0f);
    _buttonClickedRenderer->setScale(1.0f);
}

// ---------------------------------------------------------------- title

void Button::setTitleText(const std::string& text) {
    if (text == getTitleText()) return;
    ensureTitleRenderer();
    _titleRenderer->setString(text);
    setTitleFontSize(static_cast<float>(_fontSize));
    refreshContentSize();
    _titleRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

std::string Button::getTitleText() const { return _titleRenderer ? _titleRenderer->getString() : ""; }

void Button::setTitleColor(const Color3B& color) {
    ensureTitleRenderer();
    _titleRenderer->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

Color3B Button::getTitleColor() const {
    if (!_titleRenderer) return Color3B::WHITE;
    const Color4B& c = _titleRenderer->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    ensureTitleRenderer();
    // A size from a UI file becomes an integer here.
    _fontSize = static_cast<int>(Device::clampFontSize(size));
    switch (_type) {
        case FontType::TTF: {
            TTFConfig config = _titleRenderer->getTTFConfig();
            config.fontSize = static_cast<float>(_fontSize);
            _titleRenderer->setTTFConfig(config);
            break;
        }
        case FontType::SYSTEM: _titleRenderer->setSystemFontSize(static_cast<float>(_fontSize)); break;
        case FontType::BMFONT: return;
    }
    refreshContentSize();
}

void Button::setTitleFontName(const std::string& fontName) {
    ensureTitleRenderer();
    if (FileUtils::getInstance()->isFileExist(fontName)) {
        if (buttonNameIsBitmapFont(fontName)) {
            _titleRenderer->setBMFontFilePath(fontName, Vec2::ZERO, 0.0f);
            _type = FontType::BMFONT;
        } else {
            TTFConfig config = _titleRenderer->getTTFConfig();
            config.fontFilePath = fontName;
            config.fontSize = static_cast<float>(_fontSize);
            _titleRenderer->setTTFConfig(config);
            _type = FontType::TTF;
        }
    } else {
        _titleRenderer->setSystemFontName(fontName);
        if (_type == FontType::TTF) _titleRenderer->requestSystemFontRefresh();
        _titleRenderer->setSystemFontSize(static_cast<float>(_fontSize));
        _type = FontType::SYSTEM;
    }
    _fontName = fontName;
    refreshContentSize();
}

std::string Button::getTitleFontName() const {
    if (!_titleRenderer) return _fontName;
    switch (_type) {
        case FontType::TTF: return _titleRenderer->getTTFConfig().fontFilePath;
        case FontType::SYSTEM: return _titleRenderer->getSystemFontName();
        case FontType::BMFONT: return _titleRenderer->getBMFontFilePath();
    }
    return "";
}

void Button::setTitleAlignment(TextHAlignment hAlignment) {
    ensureTitleRenderer();
    _titleRenderer->setAlignment(hAlignment, _titleRenderer->getVerticalAlignment());
}

void Button::setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    ensureTitleRenderer();
    _titleRenderer->setAlignment(hAlignment, vAlignment);
}

// ---------------------------------------------------------------- cloning

Widget* Button::createCloneInstance() { return Button::create(); }

void Button::copySpecialProperties(Widget* widget) {
    auto* button = dynamic_cast<Button*>(widget);
    if (!button) return;
    _prevIgnoreSize = button->_prevIgnoreSize;
    setScale9Enabled(button->_scale9Enabled);
    copyScale9SpriteFrame(button->_buttonNormalRenderer, _buttonNormalRenderer,
                          [this](SpriteFrame* frame) { applyNormalTexture(frame != nullptr); });
    copyScale9SpriteFrame(button->_buttonClickedRenderer, _buttonClickedRenderer, [this](SpriteFrame* frame) {
        _pressedTextureSize = _buttonClickedRenderer->getContentSize();
        updateChildrenDisplayedRGBA();
        _pressedTextureLoaded = frame != nullptr;
        _pressedTextureAdaptDirty = true;
    });
    copyScale9SpriteFrame(button->_buttonDisabledRenderer, _buttonDisabledRenderer, [this](SpriteFrame* frame) {
        _disabledTextureSize = _buttonDisabledRenderer->getContentSize();
        updateChildrenDisplayedRGBA();
        _disabledTextureLoaded = frame != nullptr;
        _disabledTextureAdaptDirty = true;
    });
    setCapInsetsNormalRenderer(button->_capInsetsNormal);
    setCapInsetsPressedRenderer(button->_capInsetsPressed);
    setCapInsetsDisabledRenderer(button->_capInsetsDisabled);
    if (button->_titleRenderer) {
        setTitleText(button->getTitleText());
        setTitleFontName(button->getTitleFontName());
        setTitleFontSize(button->getTitleFontSize());
        setTitleColor(button->getTitleColor());
    }
    setPressedActionEnabled(button->_pressedActionEnabled);
    setZoomScale(button->_zoomScale);
}

}  // namespace ui
}  // namespace mosaic
