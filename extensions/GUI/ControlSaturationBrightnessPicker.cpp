/*
 * Turns a marker position into a saturation and a brightness, and back. Four sprites are added to
 * a target node, and the stored start position is the origin for all the geometry. A touch inside
 * the circle moves the marker, recomputes both values and then sends VALUE_CHANGED; placing the
 * marker from a colour takes the same path through moveSliderTo but sends nothing. The circle
 * limits where the marker can go, while a smaller box inside the background gives the values.
 */
#include "extensions/GUI/ControlSaturationBrightnessPicker.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/scene/Sprite.h"

namespace mosaic {
namespace extension {

ControlSaturationBrightnessPicker* ControlSaturationBrightnessPicker::create(Node* target, Vec2 pos) {
    return initAutoreleased(new (std::nothrow) ControlSaturationBrightnessPicker(),
                            [&](ControlSaturationBrightnessPicker& made) {
                                return made.initWithTargetAndPos(target, pos);
                            });
}

ControlSaturationBrightnessPicker::ControlSaturationBrightnessPicker() = default;

ControlSaturationBrightnessPicker::~ControlSaturationBrightnessPicker() {
    removeAllChildrenWithCleanup(true);
    // The sprites belong to the node they were added to.
    _background = nullptr;
    _overlay = nullptr;
    _shadow = nullptr;
    _slider = nullptr;
}

bool ControlSaturationBrightnessPicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!Control::init()) return false;
    // With a null target each of these calls returns null, so the check below also covers that
    // case.
    _background = ControlSupport::addSpriteFromFrame("colourPickerBackground.png", target, pos, Vec2::ZERO);
    _overlay = ControlSupport::addSpriteFromFrame("colourPickerOverlay.png", target, pos, Vec2::ZERO);
    _shadow = ControlSupport::addSpriteFromFrame("colourPickerShadow.png", target, pos, Vec2::ZERO);
    _slider = ControlSupport::addSpriteFromFrame("colourPicker.png", target, pos, Vec2(0.5f, 0.5f));
    // The background and the marker are measured and moved: without them the
    // picker cannot work.
    if (!_background || !_slider) return false;
    _startPos = pos;
    _boxPos = 35;
    // Half the background width: a background 200 wide gives a box of 100 that starts 35 in from
    // the start position.
    _boxSize = static_cast<int>(_background->getContentSize().width / 2);
    return true;
}

void ControlSaturationBrightnessPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

void ControlSaturationBrightnessPicker::tintBackgroundForHsv(const HsvColour& hsv) {
    if (!_background) return;
    HsvColour pure = hsv;
    // Only the hue is kept, so hue 120 gives pure green (0, 255, 0) however pale or dark the
    // colour is.
    pure.s = 1;
    pure.v = 1;
    const RgbaColour rgb = ControlSupport::rgbFromHsv(pure);
    _background->setColor(ControlSupport::bytesOf(rgb));
}

void ControlSaturationBrightnessPicker::placeSliderForHsv(const HsvColour& hsv) {
    // Saturation runs from right to left, brightness upwards. With start (0, 0) and a box of 100,
    // saturation 0.25 and brightness 0.5 give (110, 85), and moveSliderTo reads the same two
    // values back from there.
    const Vec2 position(_startPos.x + _boxPos + _boxSize * (1 - static_cast<float>(hsv.s)),
                        _startPos.y + _boxPos + _boxSize * static_cast<float>(hsv.v));
    moveSliderTo(position);
}

void ControlSaturationBrightnessPicker::moveSliderTo(Vec2 location) {
    if (!_background || !_slider) return;
    const Rect box = _background->getBoundingBox();
    const Vec2 centre(_startPos.x + box.size.width * 0.5f, _startPos.y + box.size.height * 0.5f);
    const float limit = box.size.width * 0.5f;
    const float dx = location.x - centre.x;
    const float dy = location.y - centre.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A point outside the circle is pulled to the rim in the same direction from the centre. This
    // matters for placeSliderForHsv, since trySliderPosition has already refused such points.
    if (distance > limit) {
        const float angle = std::atan2(dy, dx);
        location = Vec2(centre.x + limit * std::cos(angle), centre.y + limit * std::sin(angle));
    }
    _slider->setPosition(location);

    // The marker is already placed. From here location is only clamped to the box to read the
    // values, so the marker can stand outside the box while the values stay at its edge.
    const float minX = _startPos.x + _boxPos;
    const float minY = _startPos.y + _boxPos;
    // Stopping one unit short of the right edge keeps the saturation at 1 / _boxSize or more: 0.01
    // for a box of 100.
    location.x = std::max(minX, std::min(location.x, minX + _boxSize - 1));
    location.y = std::max(minY, std::min(location.y, minY + _boxSize));
    _saturation = 1.0f - std::fabs((minX - location.x) / static_cast<float>(_boxSize));
    _brightness = std::fabs((minY - location.y) / static_cast<float>(_boxSize));
}

bool ControlSaturationBrightnessPicker::trySliderPosition(const Vec2& location) {
    const Rect box = _background->getBoundingBox();
    const Vec2 centre(_startPos.x + box.size.width * 0.5f, _startPos.y + box.size.height * 0.5f);
    const float dx = location.x - centre.x;
    const float dy = location.y - centre.y;
    // A refused point leaves the marker and values as they were and sends no event; onTouchBegan
    // passes the refusal on, so such a touch is not claimed.
    if (std::sqrt(dx * dx + dy * dy) > box.size.width * 0.5f) return false;
    // Move first, so that handlers of the event read the new values.
    moveSliderTo(location);
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
    return true;
}

bool ControlSaturationBrightnessPicker::onTouchBegan(Touch* touch, Event* event) {
    if (!isEnabled() || !isVisible() || !_background) return false;
    return trySliderPosition(getTouchLocation(touch));
}

void ControlSaturationBrightnessPicker::onTouchMoved(Touch* touch, Event* event) {
    if (!_background) return;
    trySliderPosition(getTouchLocation(touch));
}

}  // namespace extension
}  // namespace mosaic
