/*
 * Drives an Animation3D over time as an interval action, sampling translation, rotation and scale
 * curves for bones or for plain nodes. Each instance keeps its own speed, weight, quality and
 * curve lookups, while three static tables keyed by node are shared by all instances and hold the
 * running, fading-in and fading-out actions. The curves in the lookups belong to the Animation3D,
 * which deletes them when it is destroyed, so they are usable only while that animation lives.
 */
#pragma once

#include <unordered_map>

#include "engine/3d/Animation3D.h"
#include "engine/actions/ActionInterval.h"
#include "engine/foundation/Value.h"

namespace mosaic {

// Only pointers to these two types appear below, so their headers need not be included here.
class Bone3D;
class EventCustom;

// Plays an Animation3D on a sprite's bones, or on the descendants of any
// node whose names match the animation's bones; starting another on the
// same target cross-fades from the old to the new one.
class Animate3D : public ActionInterval {
public:
    enum class State { FADE_IN = 0, FADE_OUT = 1, RUNNING = 2 };
    enum class Quality { NONE = 0, LOW = 1, HIGH = 2 };

    struct DisplayedEventInfo {
        int frame = 0;
        Node* target = nullptr;
        const ValueMap* userInfo = nullptr;
    };

    static const char* const EVENT_DISPLAYED;

    // Null without an animation (a missing file, passed straight on).
    static Animate3D* create(Animation3D* animation);
    static Animate3D* create(Animation3D* animation, float fromTime, float duration);
    static Animate3D* createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate = 30);

    bool init(Animation3D* animation);
    bool init(Animation3D* animation, float fromTime, float duration);
    bool initWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate);

    void setSpeed(float speed);
    // Direction and magnitude are stored apart: an _absSpeed of 2 with _playReverse set reads back
    // as -2.
    float getSpeed() const { return _playReverse ? -_absSpeed : _absSpeed; }
    void setWeight(float weight);
    float getWeight() const { return _weight; }
    void setQuality(int quality);
    int getQuality() const { return _quality; }
    void setOriginInterval(float interval) { _originInterval = interval; }
    float getOriginInterval() const { return _originInterval; }
    void setKeyFrameUserInfo(int keyFrame, const ValueMap& userInfo);
    // Returned by pointer, so a caller can tell a frame with no user info from one with an empty
    // map.
    const ValueMap* getKeyFrameUserInfo(int keyFrame) const;
    State getState() const { return _state; }
    float getStartFraction() const { return _start; }
    float getLastFraction() const { return _last; }

    // The transition time is static: changing it affects every Animate3D, not one instance.
    static void setTransitionTime(float transitionTime);
    static float getTransitionTime() { return s_transitionTime; }

    void removeFromMap();

    Animate3D* clone() const override;
    Animate3D* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override { ActionInterval::step(dt); }
    void update(float t) override;

protected:
    Animate3D() = default;
    ~Animate3D() override;

private:
    static Node* findChildByNameRecursively(Node* node, const std::string& name);

    State _state = State::RUNNING;
    Animation3D* _animation = nullptr;
    float _absSpeed = 1.0f;
    float _weight = 1.0f;
    // Fractions of the animation's length; the defaults 0 and 1 span all of it.
    float _start = 0.0f;
    float _last = 1.0f;
    bool _playReverse = false;
    float _accTransTime = 0.0f;
    float _lastTime = 0.0f;
    float _originInterval = 0.0f;
    float _frameRate = 30.0f;
    AnimationCurve<3>::EvaluateType _translateEvaluate = AnimationCurve<3>::EvaluateType::LINEAR;
    // Rotation defaults to slerp because blending quaternion components linearly would not keep
    // unit length; translation and scale have no such constraint.
    AnimationCurve<4>::EvaluateType _roteEvaluate = AnimationCurve<4>::EvaluateType::QUAT_SLERP;
    AnimationCurve<3>::EvaluateType _scaleEvaluate = AnimationCurve<3>::EvaluateType::LINEAR;
    int _quality = static_cast<int>(Quality::HIGH);
    // Raw pointers to curves owned by _animation; releasing the last reference to that animation
    // leaves them dangling.
    std::unordered_map<Bone3D*, Animation3D::Curve*> _boneCurves;
    std::unordered_map<Node*, Animation3D::Curve*> _nodeCurves;
    std::unordered_map<int, ValueMap> _keyFrameUserInfos;
    std::unordered_map<int, EventCustom*> _keyFrameEvent;
    std::unordered_map<int, DisplayedEventInfo> _displayedEventInfo;

    static float s_transitionTime;
    // Each table holds at most one action per node, and its raw pointers keep neither the node nor
    // the action alive, so entries must be taken out before either is destroyed.
    static std::unordered_map<Node*, Animate3D*> s_runningAnimates;
    static std::unordered_map<Node*, Animate3D*> s_fadeInAnimates;
    static std::unordered_map<Node*, Animate3D*> s_fadeOutAnimates;
};

}  // namespace mosaic
