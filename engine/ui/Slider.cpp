#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/foundation/NumberCast.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/foundation/Touch.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Scale9FrameCopy.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry sliderTypeEntry("Slider", &Slider::createInstance);

Slider::Slider() { setTouchEnabled(true); }

Slider* Slider::create() {
    return initAutoreleased(new (std::nothrow) Slider(), [](Slider& slider) { return slider.init(); });
}

Slider* Slider::create(const std::string& barTextureName, const std::string& normalBallTextureName,
                       TextureResType resType) {
    Slider* slider = create();
    if (!slider) return nullptr;
    slider->loadBarTexture(barTextureName, resType);
    slider->loadSlidBallTextureNormal(normalBallTextureName, resType);
    return slider;
}

Ref* Slider::createInstance() { return create(); }

void Slider::initRenderer() {
    _barRenderer = Scale9Sprite::create();
    _progressBarRenderer = Scale9Sprite::create();
    if (!partsMade({_barRenderer, _progressBarRenderer})) return;
    _barRenderer->setScale9Enabled(false);
    _progressBarRenderer->setScale9Enabled(false);
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(_barRenderer, -2, -1);
    addProtectedChild(_progressBarRenderer, -2, -1);

    _slidBallNormalRenderer = Sprite::create();
    _slidBallPressedRenderer = Sprite::create();
    _slidBallDisabledRenderer = Sprite::create();
    _slidBallRenderer = Node::create();
    if (!partsMade({_slidBallNormalRenderer, _slidBallPressedRenderer, _slidBallDisabledRenderer,
                    _slidBallRenderer}))
        return;
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    _slidBallRenderer->addChild(_slidBallNormalRenderer);
    _slidBallRenderer->addChild(_slidBallPressedRenderer);
    _slidBallRenderer->addChild(_slidBallDisabledRenderer);
    _slidBallRenderer->setCascadeColorEnabled(true);
    _slidBallRenderer->setCascadeOpacityEnabled(true);
    addProtectedChild(_slidBallRenderer, -1, -1);
}

void Slider::loadBarTexture(const std::string& fileName, TextureResType texType) {
    _textureFile = fileName;
    _barTexType = texType;
    if (fileName.empty()) {
        _barRenderer->resetRender();
    } else {
        loadRendererPicture(_barRenderer, fileName, texType);
    }
    if (!_ignoreSize && _customSize.equals(Size::ZERO)) _customSize = _barRenderer->getContentSize();
    applyBarTexture();
}

void Slider::applyBarTexture() {
    updateChildrenDisplayedRGBA();
    _barRendererAdaptDirty = true;
    _progressBarRendererDirty = true;
    updateContentSizeWithTextureSize(_barRenderer->getContentSize());
    _barTextureSize = _barRenderer->getContentSize();
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType texType) {
    _progressBarTextureFile = fileName;
    _progressBarTexType = texType;
    if (fileName.empty()) {
        _progressBarRenderer->resetRender();
    } else {
        loadRendererPicture(_progressBarRenderer, fileName, texType);
    }
    applyProgressBarTexture();
}

void Slider::applyProgressBarTexture() {
    updateChildrenDisplayedRGBA();
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    _progressBarTextureSize = _progressBarRenderer->getContentSize();
    _progressBarRendererDirty = true;
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType texType) {
    loadSlidBallTextureNormal(normal, texType);
    loadSlidBallTexturePressed(pressed, texType);
    loadSlidBallTextureDisabled(disabled, texType);
}

void Slider::loadBallSprite(Sprite* sprite, const std::string& name, TextureResType texType) {
    if (name.empty()) {
        sprite->init();
    } else {
        loadRendererPicture(sprite, name, texType);
    }
    updateChildrenDisplayedRGBA();
}

void Slider::loadSlidBallTextureNormal(const std::string& normal, TextureResType texType) {
    _slidBallNormalTextureFile = normal;
    _ballNTexType = texType;
    loadBallSprite(_slidBallNormalRenderer, normal, texType);
}

void Slider::loadSlidBallTexturePressed(const std::string& pressed, TextureResType texType) {
    _slidBallPressedTextureFile = pressed;
    _ballPTexType = texType;
    _isSliderBallPressedTextureLoaded = !pressed.empty();
    loadBallSprite(_slidBallPressedRenderer, pressed, texType);
}

void Slider::loadSlidBallTextureDisabled(const std::string& disabled, TextureResType texType) {
    _slidBallDisabledTextureFile = disabled;
    _ballDTexType = texType;
    _isSliderBallDisabledTexturedLoaded = !disabled.empty();
    loadBallSprite(_slidBallDisabledRenderer, disabled, texType);
}

ResourceData Slider::getBackFile() { return ResourceData(static_cast<int>(_barTexType), _textureFile, ""); }
ResourceData Slider::getProgressBarFile() {
    return ResourceData(static_cast<int>(_progressBarTexType), _progressBarTextureFile, "");
}
ResourceData Slider::getBallNormalFile() {
    return ResourceData(static_cast<int>(_ballNTexType), _slidBallNormalTextureFile, "");
}
ResourceData Slider::getBallPressedFile() {
    return ResourceData(static_cast<int>(_ballPTexType), _slidBallPressedTextureFile, "");
}
ResourceData Slider::getBallDisabledFile() {
    return ResourceData(static_cast<int>(_ballDTexType), _slidBallDisabledTextureFile, "");
}

void Slider::setPercent(int percent) {
    percent = std::max(0, std::min(percent, std::max(0, _maxPercent)));
    _percent = percent;
    // A maximum of 0 (scripts may set it) gives an empty bar, not a division by zero.
    const float res = _maxPercent > 0 ? static_cast<float>(static_cast<double>(percent) / _maxPercent) : 0.0f;
    const float dis = _barLength * res;
    _slidBallRenderer->setPosition(Vec2(dis, _contentSize.height / 2.0f));
    if (_scale9Enabled) {
        _progressBarRenderer->setPreferredSize(Size(dis, _contentSize.height));
        return;
    }
    Sprite* sprite = _progressBarRenderer->getSprite();
    if (!sprite) return;
    Rect rect = sprite->getTextureRect();
    rect.size.width = _progressBarTextureSize.width * res;
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

bool Slider::hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const {
    const Rect ballRect(0, 0, _slidBallNormalRenderer->getContentSize().width,
                        _slidBallNormalRenderer->getContentSize().height);
    if (screenPointHitsRect(pt, camera, _slidBallNormalRenderer->getWorldToNodeTransform(), ballRect, nullptr))
        return true;
    const Rect barRect(0, 0, _barRenderer->getContentSize().width, _barRenderer->getContentSize().height);
    return screenPointHitsRect(pt, camera, _barRenderer->getWorldToNodeTransform(), barRect, nullptr);
}

float Slider::getPercentWithBallPos(const Vec2& pt) const {
    if (_barLength <= 0.0f) return 0.0f;
    Vec3 p;
    Widget::hitTest(pt, _hittedByCamera, &p);
    const float percent = p.x / _barLength * static_cast<float>(_maxPercent);
    // A point the camera cannot project gives no number to convert.
    return std::isfinite(percent) ? percent : 0.0f;
}

bool Slider::onTouchBegan(Touch* touch, Event* unusedEvent) {
    const bool pass = Widget::onTouchBegan(touch, unusedEvent);
    if (_hitted) {
        setPercent(saturatingCast<int>(getPercentWithBallPos(_touchBeganPosition)));
        percentChangedEvent(EventType::BALL_DOWN);
    }
    return pass;
}

void Slider::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    setPercent(saturatingCast<int>(getPercentWithBallPos(_touchMovePosition)));
    percentChangedEvent(EventType::PERCENT_CHANGED);
}

void Slider::onTouchEnded(Touch* touch, Event* unusedEvent) {
    Widget::onTouchEnded(touch, unusedEvent);
    percentChangedEvent(EventType::PERCENT_CHANGED);
    percentChangedEvent(EventType::BALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* unusedEvent) {
    Widget::onTouchCancelled(touch, unusedEvent);
    percentChangedEvent(EventType::BALL_CANCEL);
}

void Slider::percentChangedEvent(EventType event) {
    retain();
    if (_eventCallback) _eventCallback(this, event);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(EventType::PERCENT_CHANGED));
    release();
}

void Slider::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    _progressBarRenderer->setScale9Enabled(enabled);
    adaptIgnoreSizeToScale9(_scale9Enabled, _prevIgnoreSize);
    setCapInsetsBarRenderer(_capInsetsBarRenderer);
    setCapInsetProgressBarRenderer(_capInsetsProgressBarRenderer);
    _barRendererAdaptDirty = true;
    _progressBarRendererDirty = true;
}

void Slider::ignoreContentAdaptWithSize(bool ignore) {
    if (_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

void Slider::setCapInsets(const Rect& capInsets) {
    setCapInsetsBarRenderer(capInsets);
    setCapInsetProgressBarRenderer(capInsets);
}

void Slider::setCapInsetsBarRenderer(const Rect& capInsets) {
    _capInsetsBarRenderer = Helper::restrictCapInsetRect(capInsets, _barRenderer->getContentSize());
    if (_scale9Enabled) _barRenderer->setCapInsets(_capInsetsBarRenderer);
}

void Slider::setCapInsetProgressBarRenderer(const Rect& capInsets) {
    _capInsetsProgressBarRenderer = Helper::restrictCapInsetRect(capInsets, _progressBarRenderer->getContentSize());
    if (_scale9Enabled) _progressBarRenderer->setCapInsets(_capInsetsProgressBarRenderer);
}

Node* Slider::getVirtualRenderer() { return _barRenderer; }

Size Slider::getVirtualRendererSize() const { return _barRenderer->getContentSize(); }

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    _barRendererAdaptDirty = true;
    _progressBarRendererDirty = true;
}

void Slider::adaptRenderers() {
    if (_barRendererAdaptDirty) {
        barRendererScaleChangedWithSize();
        _barRendererAdaptDirty = false;
    }
    if (_progressBarRendererDirty) {
        progressBarRendererScaleChangedWithSize();
        _progressBarRendererDirty = false;
    }
}

void Slider::barRendererScaleChangedWithSize() {
    if (_unifySize) {
        _barLength = _contentSize.width;
        _barRenderer->setPreferredSize(_contentSize);
    } else if (_ignoreSize) {
        _barRenderer->setScale(1.0f);
        _barLength = _contentSize.width;
    } else {
        _barLength = _contentSize.width;
        if (_scale9Enabled) {
            _barRenderer->setPreferredSize(_contentSize);
            _barRenderer->setScale(1.0f);
        } else if (_barTextureSize.width <= 0.0f || _barTextureSize.height <= 0.0f) {
            _barRenderer->setScale(1.0f);
        } else {
            _barRenderer->setScaleX(_contentSize.width / _barTextureSize.width);
            _barRenderer->setScaleY(_contentSize.height / _barTextureSize.height);
        }
    }
    _barRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    setPercent(_percent);
}

void Slider::progressBarRendererScaleChangedWithSize() {
    const Size& ptextureSize = _progressBarTextureSize;
    if (_unifySize) {
        _progressBarRenderer->setPreferredSize(_contentSize);
    } else if (_ignoreSize) {
        if (!_scale9Enabled) {
            // A missing progress image would give an infinite scale.
            if (ptextureSize.width <= 0.0f || ptextureSize.height <= 0.0f) {
                _progressBarRenderer->setScale(1.0f);
            } else {
                _progressBarRenderer->setScaleX(_contentSize.width / ptextureSize.width);
                _progressBarRenderer->setScaleY(_contentSize.height / ptextureSize.height);
            }
        }
    } else if (_scale9Enabled) {
        _progressBarRenderer->setPreferredSize(_contentSize);
        _progressBarRenderer->setScale(1.0f);
    } else {
        if (ptextureSize.width <= 0.0f || ptextureSize.height <= 0.0f) {
            _progressBarRenderer->setScale(1.0f);
            return;
        }
        _progressBarRenderer->setScaleX(_contentSize.width / ptextureSize.width);
        _progressBarRenderer->setScaleY(_contentSize.height / ptextureSize.height);
    }
    _progressBarRenderer->setPosition(Vec2(0.0f, _contentSize.height / 2.0f));
    setPercent(_percent);
}

void Slider::onPressStateChangedToNormal() {
    _slidBallNormalRenderer->setVisible(true);
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    _slidBallNormalRenderer->setGLProgramState(getNormalGLProgramState());
    _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX, _sliderBallNormalTextureScaleY);
}

void Slider::onPressStateChangedToPressed() {
    _slidBallNormalRenderer->setGLProgramState(getNormalGLProgramState());
    if (!_isSliderBallPressedTextureLoaded) {
        _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX + _zoomScale,
                                          _sliderBallNormalTextureScaleY + _zoomScale);
    } else {
        _slidBallNormalRenderer->setVisible(false);
        _slidBallPressedRenderer->setVisible(true);
        _slidBallDisabledRenderer->setVisible(false);
    }
}

void Slider::onPressStateChangedToDisabled() {
    if (!_isSliderBallDisabledTexturedLoaded) {
        _slidBallNormalRenderer->setGLProgramState(getGrayGLProgramState());
    } else {
        _slidBallNormalRenderer->setVisible(false);
        _slidBallDisabledRenderer->setVisible(true);
    }
    _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX, _sliderBallNormalTextureScaleY);
    _slidBallPressedRenderer->setVisible(false);
}

Widget* Slider::createCloneInstance() { return Slider::create(); }

void Slider::copySpecialProperties(Widget* widget) {
    auto* slider = dynamic_cast<Slider*>(widget);
    if (!slider) return;
    _prevIgnoreSize = slider->_prevIgnoreSize;
    setScale9Enabled(slider->_scale9Enabled);
    copyScale9SpriteFrame(slider->_barRenderer, _barRenderer, [this](SpriteFrame*) { applyBarTexture(); });
    copyScale9SpriteFrame(slider->_progressBarRenderer, _progressBarRenderer,
                          [this](SpriteFrame*) { applyProgressBarTexture(); });
    auto copyBall = [this](Sprite* from, Sprite* to) {
        if (SpriteFrame* frame = from->getSpriteFrame()) to->setSpriteFrame(frame);
        updateChildrenDisplayedRGBA();
    };
    copyBall(slider->_slidBallNormalRenderer, _slidBallNormalRenderer);
    copyBall(slider->_slidBallPressedRenderer, _slidBallPressedRenderer);
    copyBall(slider->_slidBallDisabledRenderer, _slidBallDisabledRenderer);
    setPercent(slider->getPercent());
    _maxPercent = slider->_maxPercent;
    _isSliderBallPressedTextureLoaded = slider->_isSliderBallPressedTextureLoaded;
    _isSliderBallDisabledTexturedLoaded = slider->_isSliderBallDisabledTexturedLoaded;
    _eventCallback = slider->_eventCallback;
    _ccEventCallback = slider->_ccEventCallback;
}

}  // namespace ui
}  // namespace mosaic
