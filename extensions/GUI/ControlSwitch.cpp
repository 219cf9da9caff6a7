#include "extensions/GUI/ControlSwitch.h"

#include <new>

#include "engine/foundation/Touch.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "extensions/GUI/RetainedSlot.h"

namespace mosaic {
namespace extension {

ControlSwitchSprite* ControlSwitchSprite::create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite,
                                                 Sprite* thumbSprite, Label* onLabel, Label* offLabel) {
    return initAutoreleased(new (std::nothrow) ControlSwitchSprite(),
                            [&](ControlSwitchSprite& made) {
                                return made.initWithMaskSprite(maskSprite, onSprite, offSprite,
                                                               thumbSprite, onLabel, offLabel);
                            });
}

ControlSwitchSprite::ControlSwitchSprite() = default;

ControlSwitchSprite::~ControlSwitchSprite() {
    if (_onSprite) _onSprite->release();
    if (_offSprite) _offSprite->release();
    if (_thumbSprite) _thumbSprite->release();
    if (_onLabel) _onLabel->release();
    if (_offLabel) _offLabel->release();
    if (_maskTexture) _maskTexture->release();
    if (_clipperStencil) _clipperStencil->release();
}

bool ControlSwitchSprite::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite,
                                             Sprite* thumbSprite, Label* onLabel, Label* offLabel) {
    // The images are all measured below; the labels are optional.
    if (!maskSprite || !maskSprite->getTexture() || !onSprite || !offSprite || !thumbSprite) return false;
    if (!Sprite::initWithTexture(maskSprite->getTexture())) return false;

    _onPosition = 0;
    _offPosition = thumbSprite->getContentSize().width / 2 - onSprite->getContentSize().width;
    _sliderXPosition = _onPosition;

    setOnSprite(onSprite);
    setOffSprite(offSprite);
    setThumbSprite(thumbSprite);
    setOnSideLabel(onLabel);
    setOffSideLabel(offLabel);

    ClippingNode* clipper = ClippingNode::create();
    retainIntoSlot(_clipperStencil, Sprite::createWithTexture(maskSprite->getTexture()));
    // A switch without its clipped face is not made.
    if (!clipper || !_clipperStencil) return false;
    clipper->setAlphaThreshold(0.1f);
    clipper->setStencil(_clipperStencil);

    clipper->addChild(onSprite);
    clipper->addChild(offSprite);
    if (onLabel) clipper->addChild(onLabel);
    if (offLabel) clipper->addChild(offLabel);
    clipper->addChild(thumbSprite);
    addChild(clipper);

    setMaskTexture(maskSprite->getTexture());
    setContentSize(_maskTexture->getContentSize());
    needsLayout();
    return true;
}

void ControlSwitchSprite::needsLayout() {
    const float s = _sliderXPosition;
    const Size on = _onSprite->getContentSize();
    const Size off = _offSprite->getContentSize();
    const Size thumb = _thumbSprite->getContentSize();
    const Size mask = _maskTexture->getContentSize();
    _onSprite->setPosition(Vec2(on.width / 2 + s, on.height / 2));
    _offSprite->setPosition(Vec2(on.width + off.width / 2 + s, off.height / 2));
    _thumbSprite->setPosition(Vec2(on.width + s, mask.height / 2));
    _clipperStencil->setPosition(Vec2(mask.width / 2, mask.height / 2));
    if (_onLabel) {
        _onLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _onLabel->setPosition(Vec2(_onSprite->getPositionX() - thumb.width / 6, on.height / 2));
    }
    if (_offLabel) {
        _offLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _offLabel->setPosition(Vec2(_offSprite->getPositionX() + thumb.width / 6, off.height / 2));
    }
    setFlippedY(true);
}

void ControlSwitchSprite::setSliderXPosition(float sliderXPosition) {
    if (sliderXPosition <= _offPosition) {
        sliderXPosition = _offPosition;
    } else if (sliderXPosition >= _onPosition) {
        sliderXPosition = _onPosition;
    }
    _sliderXPosition = sliderXPosition;
    needsLayout();
}

void ControlSwitchSprite::setMaskTexture(Texture2D* texture) { retainIntoSlot(_maskTexture, texture); }
void ControlSwitchSprite::setOnSprite(Sprite* sprite) { retainIntoSlot(_onSprite, sprite); }
void ControlSwitchSprite::setOffSprite(Sprite* sprite) { retainIntoSlot(_offSprite, sprite); }
void ControlSwitchSprite::setThumbSprite(Sprite* sprite) { retainIntoSlot(_thumbSprite, sprite); }
void ControlSwitchSprite::setOnSideLabel(Label* label) { retainIntoSlot(_onLabel, label); }
void ControlSwitchSprite::setOffSideLabel(Label* label) { retainIntoSlot(_offLabel, label); }

ControlSwitch* ControlSwitch::create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite) {
    return create(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

ControlSwitch* ControlSwitch::create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                     Label* onLabel, Label* offLabel) {
    return initAutoreleased(new (std::nothrow) ControlSwitch(), [&](ControlSwitch& made) {
        return made.initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel,
                                       offLabel);
    });
}

ControlSwitch::ControlSwitch() = default;

ControlSwitch::~ControlSwitch() {
    if (_switchSprite) _switchSprite->release();
}

bool ControlSwitch::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite) {
    return initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

bool ControlSwitch::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                       Label* onLabel, Label* offLabel) {
    if (!Control::init()) return false;
    ControlSwitchSprite* sprite =
        ControlSwitchSprite::create(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel);
    if (!sprite) return false;
    _on = true;
    retainIntoSlot(_switchSprite, sprite);
    _switchSprite->setPosition(Vec2(_switchSprite->getContentSize().width / 2,
                                    _switchSprite->getContentSize().height / 2));
    addChild(_switchSprite);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(_switchSprite->getContentSize());
    return true;
}

void ControlSwitch::setOn(bool isOn) { setOn(isOn, false); }

void ControlSwitch::setOn(bool isOn, bool animated) {
    _on = isOn;
    // A switch made with `new` and never initialised has no sprite to move.
    if (!_switchSprite) {
        sendActionsForControlEvents(EventType::VALUE_CHANGED);
        return;
    }
    const float target = _on ? _switchSprite->getOnPosition() : _switchSprite->getOffPosition();
    if (animated) {
        _switchSprite->runAction(
            ActionTween::create(0.2f, "sliderXPosition", _switchSprite->getSliderXPosition(), target));
    } else {
        _switchSprite->setSliderXPosition(target);
    }
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSwitch::setEnabled(bool enabled) {
    _enabled = enabled;
    if (_switchSprite) _switchSprite->setOpacity(enabled ? 255 : 128);
}

Vec2 ControlSwitch::locationFromTouch(Touch* touch) { return convertToNodeSpace(touch->getLocation()); }

bool ControlSwitch::onTouchBegan(Touch* touch, Event* event) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    _moved = false;
    const Vec2 location = locationFromTouch(touch);
    _initialTouchXPosition = location.x - _switchSprite->getSliderXPosition();
    _switchSprite->getThumbSprite()->setColor(Color3B(166, 166, 166));
    _switchSprite->needsLayout();
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch, Event* event) {
    const Vec2 location = locationFromTouch(touch);
    _moved = true;
    _switchSprite->setSliderXPosition(location.x - _initialTouchXPosition);
}

void ControlSwitch::settleAfterTouch(Touch* touch) {
    const Vec2 location = locationFromTouch(touch);
    _switchSprite->getThumbSprite()->setColor(Color3B::WHITE);
    if (hasMoved()) {
        setOn(!(location.x < _switchSprite->getContentSize().width / 2), true);
    } else {
        setOn(!_on, true);
    }
}

void ControlSwitch::onTouchEnded(Touch* touch, Event* event) { settleAfterTouch(touch); }

void ControlSwitch::onTouchCancelled(Touch* touch, Event* event) { settleAfterTouch(touch); }

}  // namespace extension
}  // namespace mosaic
