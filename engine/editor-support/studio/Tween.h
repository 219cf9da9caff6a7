#pragma once

#include "engine/editor-support/studio/Datas.h"
#include "engine/editor-support/studio/ProcessBase.h"

namespace mosaic {
namespace studio {

class ArmatureAnimation;
class Bone;

// Walks one bone's key-frame track: eases between the two key frames around
// the current time into the bone's tween data, switches displays, z order and
// blending, starts nested movements and reports frame events.
class Tween : public ProcessBase {
public:
    static Tween* create(Bone* bone);
    Tween() = default;
    ~Tween() override;

    virtual bool init(Bone* bone);

    using ProcessBase::play;
    virtual void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                      int tweenEasing);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    // Retained: the track's movement may be replaced while the tween plays it.
    virtual void setMovementBoneData(MovementBoneData* data) { setRetained(_movementBoneData, data); }
    virtual MovementBoneData* getMovementBoneData() const { return _movementBoneData; }

    // Retained: frame events go to it for as long as the tween plays.
    void setAnimation(ArmatureAnimation* animation);
    ArmatureAnimation* getAnimation() const { return _animation; }

    // Read-outs of the current segment.
    const FrameData* getFrom() const { return _from; }
    const FrameData* getBetween() const { return _between; }
    int getFromIndex() const { return _fromIndex; }
    int getToIndex() const { return _toIndex; }
    int getBetweenDuration() const { return _betweenDuration; }
    easing::TweenType getFrameTweenEasing() const { return _frameTweenEasing; }

protected:
    void updateHandler() override;
    virtual float updateFrameData(float currentPercent);
    virtual void setBetween(FrameData* from, FrameData* to, bool limit = true);
    virtual FrameData* tweenNodeTo(float percent, FrameData* node = nullptr);
    virtual void tweenColorTo(float percent, FrameData* node);
    virtual void arriveKeyFrame(FrameData* keyFrameData);

    void resetSegment();
    void complete();

    MovementBoneData* _movementBoneData = nullptr;
    FrameData* _tweenData = nullptr;
    FrameData* _from = nullptr;
    FrameData* _between = nullptr;
    Bone* _bone = nullptr;
    easing::TweenType _frameTweenEasing = easing::LINEAR;
    int _betweenDuration = 0;
    int _totalDuration = 0;
    int _fromIndex = 0;
    int _toIndex = 0;
    ArmatureAnimation* _animation = nullptr;
    bool _passLastFrame = false;
};

}  // namespace studio
}  // namespace mosaic
