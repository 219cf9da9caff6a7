#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// Interval actions that change a node's geometry. Each reads the node's value
// when it starts. The movers stack: several position actions on one node,
// and moves made by other code while they run, add up.

// Rotates to an absolute angle the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float dstAngle);
    static RotateTo* create(float duration, float dstAngleX, float dstAngleY);
    static RotateTo* create(float duration, const Vec3& dstAngle3D);

    bool initWithDuration(float duration, float dstAngleX, float dstAngleY);
    bool initWithDuration(float duration, const Vec3& dstAngle3D);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    RotateTo() = default;

protected:

    void calculateAngles(float& startAngle, float& diffAngle, float dstAngle);

    bool _is3D = false;
    Vec3 _dstAngle;
    Vec3 _startAngle;
    Vec3 _diffAngle;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleZX, float deltaAngleZY);
    static RotateBy* create(float duration, const Vec3& deltaAngle3D);

    bool initWithDuration(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngleZX, float deltaAngleZY);
    bool initWithDuration(float duration, const Vec3& deltaAngle3D);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    RotateBy() = default;

protected:

    bool _is3D = false;
    Vec3 _deltaAngle;
    Vec3 _startAngle;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    static MoveBy* create(float duration, const Vec3& deltaPosition);

    bool initWithDuration(float duration, const Vec2& deltaPosition);
    bool initWithDuration(float duration, const Vec3& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    MoveBy() = default;

protected:

    Vec3 _positionDelta;
    Vec3 _startPosition;
    Vec3 _previousPosition;
};

// A Vec2 end position has z 0.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);

    bool initWithDuration(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec3& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    MoveTo() = default;

protected:

    Vec3 _endPosition;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float t, float sx, float sy);

    bool initWithDuration(float t, float sx, float sy);

    SkewTo* clone() const override;
    SkewTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    SkewTo() = default;

protected:

    float _skewX = 0.0f;
    float _skewY = 0.0f;
    float _startSkewX = 0.0f;
    float _startSkewY = 0.0f;
    float _endSkewX = 0.0f;
    float _endSkewY = 0.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float t, float deltaSkewX, float deltaSkewY);

    bool initWithDuration(float t, float sx, float sy);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    SkewBy() = default;

protected:
};

// Parabolic jumps along the line from the start to start + delta.
class JumpBy : public ActionInterval {
public:
    // Null when jumps is negative.
    static JumpBy* create(float duration, const Vec2& position, float height, int jumps);

    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    JumpBy() = default;

protected:

    Vec2 _startPosition;
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 0;
    Vec2 _previousPos;
};

class JumpTo : public JumpBy {
public:
    // Null when jumps is negative.
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    JumpTo() = default;

protected:

    Vec2 _endPosition;
};

// The end and the two control points of a cubic Bezier path.
struct BezierPoints {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// Follows a cubic Bezier from the start; the points are relative to it.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float t, const BezierPoints& c);

    bool initWithDuration(float t, const BezierPoints& c);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    BezierBy() = default;

protected:

    BezierPoints _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// The points are absolute.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float t, const BezierPoints& c);

    bool initWithDuration(float t, const BezierPoints& c);

    BezierTo* clone() const override;
    BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    BezierTo() = default;

protected:

    BezierPoints _toConfig;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    // The Z scale ends at 1.
    static ScaleTo* create(float duration, float sx, float sy);
    static ScaleTo* create(float duration, float sx, float sy, float sz);

    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy, float sz);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    ScaleTo() = default;

protected:

    float _startScaleX = 1.0f;
    float _startScaleY = 1.0f;
    float _startScaleZ = 1.0f;
    float _endScaleX = 1.0f;
    float _endScaleY = 1.0f;
    float _endScaleZ = 1.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
    float _deltaZ = 0.0f;
};

// The values are factors of the scale at start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    static ScaleBy* create(float duration, float sx, float sy, float sz);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    ScaleBy() = default;

protected:
};

}  // namespace mosaic
