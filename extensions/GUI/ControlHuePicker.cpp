/*
 * Turns a touch on a ring into a hue and a hue into a marker position. A touch goes through
 * checkSliderPosition, which accepts only a band of distances, then updateSliderPosition, which
 * takes the angle, sets the hue and sends VALUE_CHANGED. setHue and setHuePercentage move the
 * marker without sending an event, so an owner can call them from its own handler without a loop.
 */
#include "extensions/GUI/ControlHuePicker.h"

#include <cmath>
#include <new>

#include "engine/scene/Sprite.h"
#include "extensions/GUI/ControlSupport.h"
#include "extensions/GUI/RetainedSlot.h"

namespace mosaic {
namespace extension {

ControlHuePicker* ControlHuePicker::create(Node* target, Vec2 pos) {
    return initAutoreleased(new (std::nothrow) ControlHuePicker(), [&](ControlHuePicker& made) {
        return made.initWithTargetAndPos(target, pos);
    });
}

ControlHuePicker::ControlHuePicker() = default;

ControlHuePicker::~ControlHuePicker() {
    removeAllChildrenWithCleanup(true);
    if (_background) _background->release();
    if (_slider) _slider->release();
}

bool ControlHuePicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!Control::init()) return false;
    // Anchored at zero, so pos is the ring's corner, and the centre is later found as _startPos
    // plus half its size.
    setBackground(ControlSupport::addSpriteFromFrame("huePickerBackground.png", target, pos, Vec2::ZERO));
    setSlider(ControlSupport::addSpriteFromFrame("colourPicker.png", target, pos, Vec2(0.5f, 0.5f)));
    // Both are measured and moved below: a missing frame fails the picker.
    if (!_background || !_slider) return false;
    _slider->setPosition(Vec2(pos.x, pos.y + _background->getBoundingBox().size.height * 0.5f));
    _startPos = pos;
    _hue = 0.0f;
    _huePercentage = 0.0f;
    return true;
}

void ControlHuePicker::setBackground(Sprite* sprite) { retainIntoSlot(_background, sprite); }
void ControlHuePicker::setSlider(Sprite* sprite) { retainIntoSlot(_slider, sprite); }

void ControlHuePicker::setHue(float hueValue) {
    // No hue (NaN, infinite) places no marker: the ring keeps the one it has.
    if (!std::isfinite(hueValue)) return;
    _hue = hueValue;
    setHuePercentage(_hue / 360.0f);
}

// The value is a fraction of a turn, where 1 is 360 degrees, and is not clamped. The 180 taken off
// here mirrors the 180 added in updateSliderPosition. A hue of 270 gives 0.75 and an angle of 90
// degrees, so the marker sits on the +y side.
void ControlHuePicker::setHuePercentage(float hueValueInPercent) {
    _huePercentage = hueValueInPercent;
    _hue = _huePercentage * 360.0f;
    if (!_background || !_slider) return;
    const Rect box = _background->getBoundingBox();
    const Vec2 centre(_startPos.x + box.size.width * 0.5f, _startPos.y + box.size.height * 0.5f);
    const float radius = box.size.width * 0.5f - 15.0f;
    const float angle = (_huePercentage * 360.0f - 180.0f) * static_cast<float>(M_PI) / 180.0f;
    _slider->setPosition(Vec2(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)));
}

void ControlHuePicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

// atan2 gives -180 to 180 degrees and the added 180 moves that to 0 to 360: a touch on the +x side
// gives 180. Callers check _background first.
void ControlHuePicker::updateSliderPosition(const Vec2& location) {
    const Rect box = _background->getBoundingBox();
    const Vec2 centre(_startPos.x + box.size.width * 0.5f, _startPos.y + box.size.height * 0.5f);
    const float angleDegrees =
        static_cast<float>(std::atan2(location.y - centre.y, location.x - centre.x)) * 57.29578f + 180.0f;
    setHue(angleDegrees);
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

// The band is measured from the fixed point (-10, 0), not from the background, so new artwork or
// another position means new numbers. (60, 0) is 70 away and accepted; (45, 0) is 55 away and
// refused, leaving the hue alone.
bool ControlHuePicker::checkSliderPosition(const Vec2& location) {
    const double dx = location.x + 10.0;
    const double dy = location.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (!(distance > 59.0 && distance < 80.0)) return false;
    updateSliderPosition(location);
    return true;
}

bool ControlHuePicker::onTouchBegan(Touch* touch, Event* event) {
    if (!isEnabled() || !isVisible() || !_background) return false;
    return checkSliderPosition(getTouchLocation(touch));
}

void ControlHuePicker::onTouchMoved(Touch* touch, Event* event) {
    if (!_background) return;
    checkSliderPosition(getTouchLocation(touch));
}

}  // namespace extension
}  // namespace mosaic
