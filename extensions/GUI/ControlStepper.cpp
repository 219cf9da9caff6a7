/*
 * Steps a number up or down from touches on two halves laid side by side. A touch picks a half and
 * starts a timer, whose ticks step the value while the finger stays inside; lifting the finger
 * inside makes one further step, which is also how a plain tap works. All value changes run
 * through setValueWithSendingEvent, which applies the limits or wraps, colours the labels and
 * optionally sends VALUE_CHANGED. Leaving the control stops the timer and returning starts it
 * afresh.
 */
#include "extensions/GUI/ControlStepper.h"

#include <new>

#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "extensions/GUI/ControlSupport.h"
#include "extensions/GUI/RetainedSlot.h"

namespace mosaic {
namespace extension {

const Color3B ControlStepper::kEnabledLabelColour(55, 55, 55);
const Color3B ControlStepper::kDisabledLabelColour(147, 147, 147);

namespace {
constexpr float kStepperRepeatInterval = 0.15f;
constexpr float kStepperRepeatDelay = 0.45f;
const Color3B kStepperPressedTint(166, 166, 166);

// Centres the label in the half and makes it a child, so it moves with that half. The half must
// not be null, which the initialiser checks beforehand.
Label* stepperLabel(const char* text, const Color3B& colour, Sprite* half) {
    Label* label = Label::createWithSystemFont(text, "CourierNewPSMT", 40);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(half->getContentSize().width / 2, half->getContentSize().height / 2));
    half->addChild(label);
    return label;
}
}  // namespace

ControlStepper* ControlStepper::create(Sprite* minusSprite, Sprite* plusSprite) {
    return initAutoreleased(new (std::nothrow) ControlStepper(), [&](ControlStepper& made) {
        return made.initWithMinusSpriteAndPlusSprite(minusSprite, plusSprite);
    });
}

ControlStepper::ControlStepper() = default;

ControlStepper::~ControlStepper() {
    // Stop the timer before the sprites are released, so that no tick can run on a half-destroyed
    // stepper.
    unscheduleAllCallbacks();
    if (_minusSprite) _minusSprite->release();
    if (_plusSprite) _plusSprite->release();
    if (_minusLabel) _minusLabel->release();
    if (_plusLabel) _plusLabel->release();
}

bool ControlStepper::initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite) {
    // Both halves are measured and drawn.
    if (!minusSprite || !plusSprite) return false;
    if (!Control::init()) return false;

    _autorepeat = true;
    _continuous = true;
    _minimumValue = 0;
    _maximumValue = 100;
    _value = 0;
    _stepValue = 1;
    _wraps = false;
    ignoreAnchorPointForPosition(false);

    const Size minus = minusSprite->getContentSize();
    const Size plus = plusSprite->getContentSize();
    setMinusSprite(minusSprite);
    minusSprite->setPosition(Vec2(minus.width / 2, minus.height / 2));
    addChild(minusSprite);
    // The value starts at the minimum, so minus starts greyed. The colours are given here because
    // setValue is not called during initialisation, and no event is sent.
    setMinusLabel(stepperLabel("-", kDisabledLabelColour, minusSprite));
    if (!_minusLabel) return false;

    setPlusSprite(plusSprite);
    // The plus half begins where the minus half ends and shares its centre line: widths 40 and 50
    // put its centre at x = 65 and make the control 90 wide.
    plusSprite->setPosition(Vec2(minus.width + plus.width / 2, minus.height / 2));
    addChild(plusSprite);
    setPlusLabel(stepperLabel("+", kEnabledLabelColour, plusSprite));
    if (!_plusLabel) return false;

    const Rect both = ControlSupport::unionOfRects(minusSprite->getBoundingBox(), plusSprite->getBoundingBox());
    setContentSize(Size(minus.width + plus.width, both.size.height));
    return true;
}

void ControlStepper::setMinusSprite(Sprite* sprite) { retainIntoSlot(_minusSprite, sprite); }
void ControlStepper::setPlusSprite(Sprite* sprite) { retainIntoSlot(_plusSprite, sprite); }
void ControlStepper::setMinusLabel(Label* label) { retainIntoSlot(_minusLabel, label); }
void ControlStepper::setPlusLabel(Label* label) { retainIntoSlot(_plusLabel, label); }

void ControlStepper::setWraps(bool wraps) {
    _wraps = wraps;
    // While wrapping, both directions stay possible, and setValueWithSendingEvent leaves the
    // colours alone. When wrapping is turned off, the setValue call below colours them by the
    // value again.
    if (_wraps) {
        if (_minusLabel) _minusLabel->setColor(kEnabledLabelColour);
        if (_plusLabel) _plusLabel->setColor(kEnabledLabelColour);
    }
    setValue(_value);
}

void ControlStepper::setMinimumValue(double minimumValue) {
    _minimumValue = minimumValue;
    // Applies the new limit to the current value, and sends an event even if it stays the same. A
    // value now out of range is clamped, or carried to the opposite end when wrapping.
    setValue(_value);
}

void ControlStepper::setMaximumValue(double maximumValue) {
    _maximumValue = maximumValue;
    setValue(_value);
}

void ControlStepper::setValue(double value) { setValueWithSendingEvent(value, true); }

void ControlStepper::setValueWithSendingEvent(double value, bool send) {
    if (value < _minimumValue) {
        // Wrapping lands exactly on the opposite limit and drops the excess: 98 + 5 with a maximum
        // of 100 becomes 0, or 100 without wrapping.
        value = _wraps ? _maximumValue : _minimumValue;
    } else if (value > _maximumValue) {
        value = _wraps ? _minimumValue : _maximumValue;
    }
    _value = value;
    if (!_wraps) {
        // Exact comparison works for a clamped value, because clamping assigned the limit itself.
        if (_minusLabel) _minusLabel->setColor(value == _minimumValue ? kDisabledLabelColour : kEnabledLabelColour);
        if (_plusLabel) _plusLabel->setColor(value == _maximumValue ? kDisabledLabelColour : kEnabledLabelColour);
    }
    if (send) sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlStepper::startAutorepeat() {
    // The first tick raises this to 0, so it makes a step at once.
    _autorepeatCount = -1;
    schedule(scheduleSelector(&ControlStepper::update), kStepperRepeatInterval, kRepeatForever, kStepperRepeatDelay);
}

void ControlStepper::stopAutorepeat() { unschedule(scheduleSelector(&ControlStepper::update)); }

void ControlStepper::update(float dt) {
    _autorepeatCount++;
    // Slow phase: counts 0, 3, 6 and 9 step and the ticks between are skipped, one step per 0.45
    // seconds. From count 12 on every tick steps, one per 0.15 seconds.
    if (_autorepeatCount < 12 && _autorepeatCount % 3 != 0) return;
    if (_touchedPart == TouchedPart::MINUS) {
        // If the stepper is not continuous, repeated steps change the value silently and the step
        // on release sends the event.
        setValueWithSendingEvent(_value - _stepValue, _continuous);
    } else if (_touchedPart == TouchedPart::PLUS) {
        setValueWithSendingEvent(_value + _stepValue, _continuous);
    }
}

void ControlStepper::whitenBothHalves() {
    _minusSprite->setColor(Color3B::WHITE);
    _plusSprite->setColor(Color3B::WHITE);
}

// Chooses the half under the finger; x equal to the minus width already belongs to plus. A half
// whose limit is reached counts as NONE, so it is neither tinted nor repeated.
void ControlStepper::updateLayoutUsingTouchLocation(const Vec2& location) {
    const float minusWidth = _minusSprite->getContentSize().width;
    if (location.x < minusWidth && _value > _minimumValue) {
        _touchedPart = TouchedPart::MINUS;
        _minusSprite->setColor(kStepperPressedTint);
        _plusSprite->setColor(Color3B::WHITE);
    } else if (location.x >= minusWidth && _value < _maximumValue) {
        _touchedPart = TouchedPart::PLUS;
        _minusSprite->setColor(Color3B::WHITE);
        _plusSprite->setColor(kStepperPressedTint);
    } else {
        _touchedPart = TouchedPart::NONE;
        whitenBothHalves();
    }
}

bool ControlStepper::onTouchBegan(Touch* touch, Event* event) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    // The half is chosen before the timer starts, as update reads _touchedPart. The value itself
    // does not change yet.
    updateLayoutUsingTouchLocation(getTouchLocation(touch));
    _touchInsideFlag = true;
    if (_autorepeat) startAutorepeat();
    return true;
}

void ControlStepper::onTouchMoved(Touch* touch, Event* event) {
    if (isTouchInside(touch)) {
        updateLayoutUsingTouchLocation(getTouchLocation(touch));
        // Restart only on re-entry. Doing so on each move would reset the count and delay, and a
        // slightly moving finger would never reach the fast phase.
        if (!_touchInsideFlag) {
            _touchInsideFlag = true;
            if (_autorepeat) startAutorepeat();
        }
        return;
    }
    _touchInsideFlag = false;
    _touchedPart = TouchedPart::NONE;
    whitenBothHalves();
    if (_autorepeat) stopAutorepeat();
}

void ControlStepper::onTouchEnded(Touch* touch, Event* event) {
    whitenBothHalves();
    if (_autorepeat) stopAutorepeat();
    // Lifting the finger outside cancels the final step; steps already repeated remain.
    if (!isTouchInside(touch)) return;
    const Vec2 location = getTouchLocation(touch);
    // Decided by position rather than by _touchedPart, so a tap on a half at its limit still
    // steps, and setValue clamps or wraps the result.
    setValue(_value + (location.x < _minusSprite->getContentSize().width ? -_stepValue : _stepValue));
}

}  // namespace extension
}  // namespace mosaic
