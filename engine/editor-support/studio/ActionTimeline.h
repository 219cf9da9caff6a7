#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/actions/Action.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Protocols.h"

namespace mosaic {
namespace studio {
namespace timeline {

class Frame;
class Timeline;

// A named range of frames of an action timeline, with a callback at its end.
struct AnimationInfo {
    AnimationInfo() = default;
    AnimationInfo(const std::string& otherName, int otherStartIndex, int otherEndIndex)
        : name(otherName), startIndex(otherStartIndex), endIndex(otherEndIndex) {}

    std::string name;
    int startIndex = 0;
    int endIndex = 0;
    std::function<void()> endCallback;
};

// Plays a studio timeline animation: run on the root of a studio scene, it
// binds each timeline to the descendant carrying its action tag, turns the
// elapsed time into a frame index on every tick and moves all timelines to it.
class ActionTimeline : public Action, public PlayableProtocol {
public:
    static ActionTimeline* create();

    ActionTimeline() = default;
    ~ActionTimeline() override;

    ActionTimeline* clone() const override;
    // An action timeline has no reverse.
    ActionTimeline* reverse() const override { return nullptr; }
    // It runs until it is removed.
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    // Pauses; the target stays.
    void stop() override;
    void step(float delta) override;

    virtual void play(const std::string& animationName, bool loop);
    virtual bool init();

    virtual void gotoFrameAndPlay(int startIndex);
    virtual void gotoFrameAndPlay(int startIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    virtual void gotoFrameAndPause(int startIndex);

    virtual void pause() { _playing = false; }
    virtual void resume() { _playing = true; }
    virtual bool isPlaying() const { return _playing; }

    virtual void setTimeSpeed(float speed) { _timeSpeed = speed; }
    virtual float getTimeSpeed() const { return _timeSpeed; }
    virtual void setDuration(int duration) { _duration = duration; }
    virtual int getDuration() const { return _duration; }
    virtual int getStartFrame() const { return _startFrame; }
    virtual int getEndFrame() const { return _endFrame; }
    // Only inside the playing range; the timelines are not moved.
    virtual void setCurrentFrame(int frameIndex);
    virtual int getCurrentFrame() const { return _currentFrame; }

    virtual void addTimeline(Timeline* timeline);
    virtual void removeTimeline(Timeline* timeline);
    virtual const Vector<Timeline*>& getTimelines() const { return _timelineList; }

    virtual void addAnimationInfo(const AnimationInfo& animationInfo);
    virtual void removeAnimationInfo(std::string animationName);
    virtual bool IsAnimationInfoExists(const std::string& animationName);
    // An empty info (no name, frames 0 to 0) for a name that is not present.
    virtual AnimationInfo getAnimationInfo(const std::string& animationName);
    virtual void setAnimationEndCallFunc(const std::string animationName, std::function<void()> func);

    void setFrameEventCallFunc(std::function<void(Frame*)> listener) { _frameEventListener = std::move(listener); }
    void clearFrameEventCallFunc() { _frameEventListener = nullptr; }
    void setLastFrameCallFunc(std::function<void()> listener) { _lastFrameListener = std::move(listener); }
    void clearLastFrameCallFunc() { _lastFrameListener = nullptr; }

    // Runs `func` when a step lands on `frameIndex`; a key already present
    // under that frame is replaced.
    virtual void addFrameEndCallFunc(int frameIndex, const std::string& funcKey, std::function<void()> func);
    virtual void removeFrameEndCallFunc(int frameIndex, const std::string& funcKey);
    virtual void removeFrameEndCallFuncs(int frameIndex);
    virtual void clearFrameEndCallFuncs();

    // PlayableProtocol: start plays from frame 0, looped.
    void start() override { gotoFrameAndPlay(0); }

    // Called by event frames.
    virtual void dispatchFrameEvent(Frame* frame);

    // 1/60 s per frame.
    static constexpr float kFrameInterval = 1.0f / 60.0f;

protected:
    virtual void gotoFrame(int frameIndex);
    virtual void stepToFrame(int frameIndex);
    virtual void emitFrameEndCallFuncs(int frameIndex);

    std::map<int, Vector<Timeline*>> _timelineMap;
    Vector<Timeline*> _timelineList;
    int _duration = 0;
    double _time = 0.0;
    float _timeSpeed = 1.0f;
    float _frameInternal = kFrameInterval;
    bool _playing = false;
    int _currentFrame = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    bool _loop = false;
    std::function<void(Frame*)> _frameEventListener;
    std::function<void()> _lastFrameListener;
    std::map<int, std::map<std::string, std::function<void()>>> _frameEndCallFuncs;
    std::map<std::string, AnimationInfo> _animationInfos;
};

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
