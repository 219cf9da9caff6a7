/*
 * Cursor positions are stored in view coordinates and converted to GL space by the director on
 * each getter call, so nothing converted is cached.
 */
#include "engine/foundation/EventMouse.h"

#include "engine/foundation/Director.h"

namespace mosaic {

EventMouse::EventMouse(MouseEventType mouseEventCode) : Event(Type::MOUSE), _mouseEventType(mouseEventCode) {}

void EventMouse::setCursorPosition(float x, float y) {
    _x = x;
    _y = y;
    // Shifted before _point is overwritten: positions (10, 20) then (15, 20) leave (10, 20) here.
    _prevPoint = _point;
    _point = Vec2(x, y);
    if (!_startPointCaptured) {
        _startPoint = _point;
        _startPointCaptured = true;
    }
}

Vec2 EventMouse::getLocation() const { return Director::getInstance()->convertToGL(_point); }

Vec2 EventMouse::getPreviousLocation() const { return Director::getInstance()->convertToGL(_prevPoint); }

Vec2 EventMouse::getStartLocation() const { return Director::getInstance()->convertToGL(_startPoint); }

Vec2 EventMouse::getDelta() const { return getLocation() - getPreviousLocation(); }

}  // namespace mosaic
