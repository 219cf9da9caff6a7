#pragma once

#include "engine/foundation/Event.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

// A mouse button, move or scroll. Points are view coordinates; the GL-space
// getters convert through the director.
class EventMouse : public Event {
public:
    enum class MouseEventType {
        MOUSE_NONE = 0,
        MOUSE_DOWN = 1,
        MOUSE_UP = 2,
        MOUSE_MOVE = 3,
        MOUSE_SCROLL = 4,
    };

    explicit EventMouse(MouseEventType mouseEventCode);

    MouseEventType getMouseEventType() const { return _mouseEventType; }

    // Unlike a touch, the first position does not reset the previous point,
    // which still holds (0, 0) afterwards.
    void setCursorPosition(float x, float y);
    void setScrollData(float scrollX, float scrollY) {
        _scrollX = scrollX;
        _scrollY = scrollY;
    }
    void setMouseButton(int button) { _mouseButton = button; }

    int getMouseButton() const { return _mouseButton; }
    float getCursorX() const { return _x; }
    float getCursorY() const { return _y; }
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }

    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // Current minus previous, in GL coordinates (moving down gives negative y).
    Vec2 getDelta() const;

private:
    MouseEventType _mouseEventType;
    int _mouseButton = -1;
    float _x = 0.0f;
    float _y = 0.0f;
    float _scrollX = 0.0f;
    float _scrollY = 0.0f;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
};

}  // namespace mosaic
