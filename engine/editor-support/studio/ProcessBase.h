#pragma once

#include "engine/actions/TweenFunction.h"
#include "engine/foundation/Ref.h"

namespace mosaic {
namespace studio {

// The loop states of a playing movement; below 0 is the blend-in phase.
enum LoopType : int {
    SINGLE_FRAME = -4,
    ONCE_ENTERING = -3,
    LOOP_ENTERING = -2,
    LOOP_BACK_ENTERING = -1,
    LOOP = 0,
    LOOP_BACK = 1,
    ONCE = 2,
};

// The playback clock of a movement: frame time to progress, with a speed
// factor, a blend-in phase and loop modes.
class ProcessBase : public Ref {
public:
    ProcessBase() = default;
    ~ProcessBase() override = default;

    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    virtual void update(float dt);
    virtual int getCurrentFrameIndex();

    virtual void setProcessScale(float processScale) { _processScale = processScale; }
    virtual float getProcessScale() const { return _processScale; }
    virtual void setIsPause(bool pause) { _isPause = pause; }
    virtual bool isPause() const { return _isPause; }
    virtual void setIsComplete(bool complete) { _isComplete = complete; }
    virtual bool isComplete() const { return _isComplete; }
    virtual void setIsPlaying(bool playing) { _isPlaying = playing; }
    virtual bool isPlaying() const { return _isPlaying; }
    virtual float getCurrentPercent() const { return _currentPercent; }
    virtual int getRawDuration() const { return _rawDuration; }

    // Read-outs of the clock.
    LoopType getLoopType() const { return _loopType; }
    float getCurrentFrame() const { return _currentFrame; }
    int getNextFrameIndex() const { return _nextFrameIndex; }
    int getDurationTween() const { return _durationTween; }
    float getAnimationInterval() const { return _animationInternal; }

protected:
    virtual void gotoFrame(int frameIndex);
    virtual void updateHandler() {}

    float _processScale = 1.0f;
    bool _isPause = true;
    bool _isComplete = true;
    bool _isPlaying = false;
    float _currentPercent = 0.0f;
    int _rawDuration = 0;
    LoopType _loopType = LOOP_BACK;
    easing::TweenType _tweenEasing = easing::LINEAR;
    float _animationInternal = 1.0f / 60.0f;
    int _durationTween = 0;
    float _currentFrame = 0.0f;
    int _curFrameIndex = 0;
    // No value before the first play; 0 keeps update harmless until then.
    int _nextFrameIndex = 0;
    bool _isLoopBack = false;
};

}  // namespace studio
}  // namespace mosaic
