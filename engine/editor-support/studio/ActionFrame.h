#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class ActionInterval;

namespace studio {

// The animated property of an old-format UI key frame.
enum FrameType {
    kKeyframeMove = 0,
    kKeyframeScale,
    kKeyframeRotate,
    kKeyframeTint,
    kKeyframeFade,
    kKeyframeMax,
};

// One key frame of an old-format UI animation: a frame index on the editor's
// time line, a target value (in the kinds below) and an easing. It makes the
// engine action that moves a widget to that value in a given time.
class ActionFrame : public Ref {
public:
    ~ActionFrame() override = default;

    // The base frame has no value: it logs and gives null.
    virtual ActionInterval* getAction(float duration);
    // The same as getAction(duration) except for rotation, which turns by the
    // difference to `srcFrame` when one is given.
    virtual ActionInterval* getAction(float duration, ActionFrame* srcFrame);
    virtual void setEasingParameter(const std::vector<float>& parameter);
    // Wraps the action in the ease of the frame's easing type; null stays null.
    virtual ActionInterval* getEasingAction(ActionInterval* action);

    void setFrameIndex(int index) { _frameIndex = index; }
    int getFrameIndex() const { return _frameIndex; }
    void setEasingType(int easingType) { _easingType = easingType; }
    int getEasingType() const { return _easingType; }
    const std::vector<float>& getEasingParameter() const { return _parameter; }
    int getFrameType() const { return _frameType; }
    void setFrameType(int type) { _frameType = type; }

    // The custom curve needs four control values; with fewer it plays linear.
    static constexpr size_t kBezierParameterCount = 4;

protected:
    ActionFrame() = default;

    int _frameType = 0;
    int _frameIndex = 0;
    int _easingType = 0;
    std::vector<float> _parameter;
};

class ActionMoveFrame : public ActionFrame {
public:
    ActionMoveFrame() { _frameType = kKeyframeMove; }
    void setPosition(const Vec2& position) { _position = position; }
    Vec2 getPosition() const { return _position; }
    ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    Vec2 _position;
};

class ActionScaleFrame : public ActionFrame {
public:
    ActionScaleFrame() { _frameType = kKeyframeScale; }
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }
    ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

class ActionRotationFrame : public ActionFrame {
public:
    ActionRotationFrame() { _frameType = kKeyframeRotate; }
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }
    ActionInterval* getAction(float duration) override;
    ActionInterval* getAction(float duration, ActionFrame* srcFrame) override;

private:
    float _rotation = 0.0f;
};

class ActionFadeFrame : public ActionFrame {
public:
    ActionFadeFrame() { _frameType = kKeyframeFade; }
    void setOpacity(int opacity) { _opacity = opacity; }
    int getOpacity() const { return _opacity; }
    ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    // Kept as read: a float would round the largest ints out of int's range.
    int _opacity = 255;
};

class ActionTintFrame : public ActionFrame {
public:
    ActionTintFrame() { _frameType = kKeyframeTint; }
    void setColor(const Color3B& color) { _color = color; }
    Color3B getColor() const { return _color; }
    ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    Color3B _color{255, 255, 255};
};

}  // namespace studio
}  // namespace mosaic
