#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

// One finger's track across a gesture. Points are view coordinates in design
// units (y down); the GL-space getters convert through the director.
class Touch : public Ref {
public:
    Touch() = default;

    // Moves the touch; the first update also fixes the start point, so a new
    // touch has start = previous = current and a zero delta.
    void setTouchInfo(int id, float x, float y);
    void setTouchInfo(int id, float x, float y, float force, float maxForce);

    int getID() const { return _id; }

    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // Current minus previous, in GL coordinates (moving down gives negative y).
    Vec2 getDelta() const;

    float getCurrentForce() const { return _curForce; }
    float getMaxForce() const { return _maxForce; }

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
    float _curForce = 0.0f;
    float _maxForce = 0.0f;
};

}  // namespace mosaic
