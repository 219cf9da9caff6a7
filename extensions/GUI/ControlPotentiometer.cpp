/*
 * Implements a rotary knob whose value runs between a minimum and a maximum. A touch inside the
 * circle stores its location, and each move adds the angle turned since the last one, scaled to
 * the range. Changes of value go through setValue, which clamps, turns the thumb, fills the
 * progress timer and sends VALUE_CHANGED.
 */
#include "extensions/GUI/ControlPotentiometer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/foundation/Touch.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "extensions/GUI/RetainedSlot.h"

namespace mosaic {
namespace extension {

ControlPotentiometer* ControlPotentiometer::create(const char* backgroundFile, const char* progressFile,
                                                   const char* thumbFile) {
    return initAutoreleased(
        new (std::nothrow) ControlPotentiometer(), [&](ControlPotentiometer& made) {
            Sprite* track = backgroundFile ? Sprite::create(backgroundFile) : nullptr;
            Sprite* thumb = thumbFile ? Sprite::create(thumbFile) : nullptr;
            Sprite* progressSprite = progressFile ? Sprite::create(progressFile) : nullptr;
            // A file name that is null or does not load ends up as a null part, which the init
            // below refuses.
            ProgressTimer* progress =
                progressSprite ? ProgressTimer::create(progressSprite) : nullptr;
            return made.initWithTrackSprite_ProgressTimer_ThumbSprite(track, progress, thumb);
        });
}

ControlPotentiometer::ControlPotentiometer() = default;

ControlPotentiometer::~ControlPotentiometer() {
    if (_thumbSprite) _thumbSprite->release();
    if (_progressTimer) _progressTimer->release();
}

bool ControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* trackSprite,
                                                                         ProgressTimer* progressTimer,
                                                                         Sprite* thumbSprite) {
    // All three parts are drawn and measured; an image that did not load fails.
    if (!trackSprite || !progressTimer || !thumbSprite) return false;
    if (!Control::init()) return false;

    setProgressTimer(progressTimer);
    setThumbSprite(thumbSprite);
    // The progress timer's position is the knob's centre: the thumb sits on it, and touches are
    // measured from it.
    thumbSprite->setPosition(progressTimer->getPosition());

    addChild(thumbSprite, 2);
    addChild(progressTimer, 1);
    addChild(trackSprite);

    // The track's size also sets how far from the centre a touch counts, in isTouchInside.
    setContentSize(trackSprite->getContentSize());
    _minimumValue = 0.0f;
    _maximumValue = 1.0f;
    // Comes after the range, since setValue clamps against it, and brings the thumb and progress
    // timer to their starting positions.
    setValue(_minimumValue);
    return true;
}

void ControlPotentiometer::setThumbSprite(Sprite* sprite) { retainIntoSlot(_thumbSprite, sprite); }
void ControlPotentiometer::setProgressTimer(ProgressTimer* timer) { retainIntoSlot(_progressTimer, timer); }

void ControlPotentiometer::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

// Sends VALUE_CHANGED even when the value stays the same. In a range of 0 to 10, 2.5 is a quarter:
// 25 per cent of the progress and 90 degrees of thumb rotation.
void ControlPotentiometer::setValue(float value) {
    value = std::max(value, _minimumValue);
    value = std::min(value, _maximumValue);
    _value = value;
    const float range = _maximumValue - _minimumValue;
    // An empty range would divide by zero, so it counts as no progress.
    const float percent = range != 0.0f ? (value - _minimumValue) / range : 0.0f;
    if (_progressTimer) _progressTimer->setPercentage(percent * 100.0f);
    if (_thumbSprite) _thumbSprite->setRotation(percent * 360.0f);
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlPotentiometer::setMinimumValue(float minimumValue) {
    _minimumValue = minimumValue;
    // Keeps the range from being empty or reversed: a minimum of 5 with a maximum of 1 moves the
    // maximum to 6.
    if (_minimumValue >= _maximumValue) _maximumValue = _minimumValue + 1.0f;
    setValue(_maximumValue);
}

void ControlPotentiometer::setMaximumValue(float maximumValue) {
    _maximumValue = maximumValue;
    // The mirror case: a maximum of -3 with a minimum of 0 moves the minimum to -4.
    if (_maximumValue <= _minimumValue) _minimumValue = _maximumValue - 1.0f;
    setValue(_minimumValue);
}

// Tests a circle, not the node's rectangle, so the corners do not react. A content size of 100 x
// 80 gives a radius of 40.
bool ControlPotentiometer::isTouchInside(Touch* touch) {
    if (!_progressTimer) return false;
    const Vec2 location = getTouchLocation(touch);
    const float distance = distanceBetweenPointAndPoint(_progressTimer->getPosition(), location);
    return distance < std::min(getContentSize().width / 2, getContentSize().height / 2);
}

bool ControlPotentiometer::onTouchBegan(Touch* touch, Event* event) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    // The first move measures its angle from here; an old location would make the value jump.
    _previousLocation = getTouchLocation(touch);
    potentiometerBegan(_previousLocation);
    return true;
}

void ControlPotentiometer::onTouchMoved(Touch* touch, Event* event) { potentiometerMoved(getTouchLocation(touch)); }

void ControlPotentiometer::onTouchEnded(Touch* touch, Event* event) { potentiometerEnded(Vec2::ZERO); }

float ControlPotentiometer::distanceBetweenPointAndPoint(const Vec2& point1, const Vec2& point2) {
    const float dx = point1.x - point2.x;
    const float dy = point1.y - point2.y;
    return std::sqrt(dx * dx + dy * dy);
}

// atan2 takes x before y here, so angles start at the +y axis and grow towards +x. From (0, 10) to
// (10, 0) around the origin the result is +90. The difference of two such angles can lie beyond
// 180 either way, which the caller corrects.
float ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
    const Vec2& beginLineA, const Vec2& endLineA, const Vec2& beginLineB, const Vec2& endLineB) {
    const float a = static_cast<float>(std::atan2(endLineA.x - beginLineA.x, endLineA.y - beginLineA.y));
    const float b = static_cast<float>(std::atan2(endLineB.x - beginLineB.x, endLineB.y - beginLineB.y));
    return (a - b) * 180.0f / static_cast<float>(M_PI);
}

// Uses _thumbSprite unchecked, which relies on init having refused a null part.
void ControlPotentiometer::potentiometerBegan(const Vec2& location) {
    setSelected(true);
    _thumbSprite->setColor(Color3B(166, 166, 166));
}

void ControlPotentiometer::potentiometerMoved(const Vec2& location) {
    const Vec2 centre = _progressTimer->getPosition();
    float angle = angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(centre, location, centre,
                                                                                     _previousLocation);
    // Crossing the line straight down must not jump a whole turn.
    if (angle > 180) angle -= 360;
    // From 170 to -170 degrees the raw difference is -340, which becomes +20, the short way round.
    if (angle < -180) angle += 360;
    // A quarter turn in a range of 0 to 1 adds 0.25.
    setValue(_value + angle / 360.0f * (_maximumValue - _minimumValue));
    // Moves on even when setValue has clamped, so after turning past the end the knob answers at
    // once when turned back.
    _previousLocation = location;
}

void ControlPotentiometer::potentiometerEnded(const Vec2& location) {
    _thumbSprite->setColor(Color3B::WHITE);
    setSelected(false);
}

}  // namespace extension
}  // namespace mosaic
