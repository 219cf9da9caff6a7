/*
 * Plays one bone's track of key frames by writing an interpolated pose into the bone's tween data.
 * play first sets up a blend from the present pose to the movement's start; updateHandler advances
 * through that phase and then into the track itself. There updateFrameData finds the segment
 * around the played time, setBetween stores its start in _from and the difference in _between, and
 * tweenNodeTo writes start plus fraction times difference. The cached segment must be reset
 * whenever the time base changes.
 */
#include "engine/editor-support/studio/Tween.h"

#include <cmath>
#include <new>

#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/DisplayManager.h"
#include "engine/editor-support/studio/TransformHelp.h"

namespace mosaic {
namespace studio {

namespace {
// The easing number of a segment that is not interpolated.
constexpr int kTweenEasingHold = 10000;
constexpr float kCombinedDataVersion = 0.3f;
}  // namespace

Tween* Tween::create(Bone* bone) {
    auto* tween = new (std::nothrow) Tween();
    return initAutoreleased(tween, [bone](Tween& t) { return t.init(bone); });
}

// _from and _between are owned here and deleted. The tween data belongs to the bone and is left
// alone.
Tween::~Tween() {
    safeRelease(_animation);
    safeRelease(_movementBoneData);
    delete _from;
    delete _between;
}

bool Tween::init(Bone* bone) {
    // The tween poses its bone's tween data: no bone, nothing to play.
    if (!bone || !bone->getTweenData()) return false;
    // Freeing the old buffers first lets init run again on the same tween.
    delete _from;
    delete _between;
    _from = new FrameData();
    _between = new FrameData();
    _bone = bone;
    _tweenData = _bone->getTweenData();
    _tweenData->displayIndex = -1;
    setAnimation(_bone->getArmature() ? _bone->getArmature()->getAnimation() : nullptr);
    return true;
}

void Tween::setAnimation(ArmatureAnimation* animation) { setRetained(_animation, animation); }

// An empty segment contains no time, so the next updateFrameData searches from the first frame.
void Tween::resetSegment() {
    _totalDuration = 0;
    _betweenDuration = 0;
    _fromIndex = 0;
    _toIndex = 0;
}

void Tween::complete() {
    _currentPercent = 1.0f;
    _isComplete = true;
    _isPlaying = false;
}

void Tween::play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing) {
    if (!_bone) return;
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    _loopType = loop ? LOOP_ENTERING : ONCE_ENTERING;
    resetSegment();

    // Has to be compared before the setter replaces the old movement.
    const bool difMovement = movementBoneData != _movementBoneData;
    setMovementBoneData(movementBoneData);
    // A track without frames has no pose to play.
    if (!movementBoneData || movementBoneData->frameList.empty()) {
        stop();
        return;
    }
    _rawDuration = truncateToInt(movementBoneData->duration);

    FrameData* nextKeyFrame = movementBoneData->getFrameData(0);
    // The blend starts from the tween data itself, and setBetween shows the start's display.
    // Taking over the first frame's index makes the new display appear at once instead of after
    // the blend.
    _tweenData->displayIndex = nextKeyFrame->displayIndex;

    Armature* armature = _bone->getArmature();
    if (armature && armature->getArmatureData() &&
        armature->getArmatureData()->dataVersion >= kCombinedDataVersion) {
        // Takes the bone's base pose out of the current one. Subtracting scales would make equal
        // ones 0, so 1 is added back: 3 over a base of 2 gives 3 - 2 + 1 = 2.
        TransformHelp::nodeSub(*_tweenData, *_bone->getBoneData());
        _tweenData->scaleX += 1.0f;
        _tweenData->scaleY += 1.0f;
    }

    if (_rawDuration == 0) {
        _loopType = SINGLE_FRAME;
        if (durationTo == 0)
            setBetween(nextKeyFrame, nextKeyFrame);
        else
            setBetween(_tweenData, nextKeyFrame);
        _frameTweenEasing = easing::LINEAR;
    } else if (movementBoneData->frameList.size() > 1) {
        _durationTween = truncateToInt(durationTween * double(movementBoneData->scale));
        if (loop && movementBoneData->delay != 0.0f) {
            // A delayed loop starts partway through: a delay of 0.25 blends towards the pose at
            // 0.75 of the track. _between serves as scratch space for that pose before setBetween
            // turns it into a difference.
            setBetween(_tweenData, tweenNodeTo(updateFrameData(1.0f - movementBoneData->delay), _between));
        } else if (!difMovement || durationTo == 0) {
            // Replaying the same movement, or a blend time of 0, starts on the first frame without
            // blending from the old pose.
            setBetween(nextKeyFrame, nextKeyFrame);
        } else {
            setBetween(_tweenData, nextKeyFrame);
        }
    }
    tweenNodeTo(0.0f);
}

void Tween::gotoAndPlay(int frameIndex) {
    ProcessBase::gotoFrame(frameIndex);
    resetSegment();
    _isPlaying = true;
    _isComplete = false;
    _isPause = false;
    // A one-frame movement has no span to divide by: it stands at its start.
    _currentPercent = _rawDuration > 1 ? float(_curFrameIndex / (_rawDuration - 1.0)) : 0.0f;
    _currentFrame = _nextFrameIndex * _currentPercent;
}

void Tween::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // Must follow gotoAndPlay, which clears the pause flag.
    pause();
}

void Tween::updateHandler() {
    if (!_bone) return;
    if (_currentPercent >= 1.0f) {
        switch (_loopType) {
        case SINGLE_FRAME:
        case ONCE: complete(); break;
        case ONCE_ENTERING:
            _loopType = ONCE;
            if (_durationTween <= 0) {
                complete();
                break;
            }
            // The overshoot of the blend is carried into the track: 1.2 of a 10-frame blend is 2
            // frames over, so a 20-frame track starts at 0.1.
            _currentPercent = (_currentPercent - 1.0f) * _nextFrameIndex / _durationTween;
            if (_currentPercent >= 1.0f) {
                complete();
                break;
            }
            _nextFrameIndex = _durationTween;
            _currentFrame = _currentPercent * _nextFrameIndex;
            resetSegment();
            break;
        case LOOP_ENTERING: {
            _loopType = LOOP;
            _nextFrameIndex = _durationTween > 0 ? _durationTween : 1;
            const float delay = _movementBoneData ? _movementBoneData->delay : 0.0f;
            if (delay != 0.0f) {
                // Joins the track where play aimed the blend: delay 0.25 over 40 frames starts at
                // frame 30, fraction 0.75.
                _currentFrame = (1.0f - delay) * _nextFrameIndex;
                _currentPercent = _currentFrame / _nextFrameIndex;
            } else {
                _currentPercent = 0.0f;
                _currentFrame = 0.0f;
            }
            resetSegment();
            break;
        }
        default:
            if (_nextFrameIndex > 0) _currentFrame = std::fmod(_currentFrame, float(_nextFrameIndex));
            break;
        }
    }

    float percent = _currentPercent;
    if (_currentPercent < 1.0f && _loopType < LOOP) {
        // The blend into a movement is eased by a quarter sine wave, fast at first and slow at the
        // end: 0.5 becomes about 0.71.
        _currentPercent = float(std::sin(_currentPercent * 1.5707963267948966));
        percent = _currentPercent;
    }
    if (_loopType >= LOOP) percent = updateFrameData(percent);
    // Under the hold easing the pose stays as setBetween left it.
    if (_frameTweenEasing != kTweenEasingHold) tweenNodeTo(percent);
}

// Converts a fraction of the whole track into a fraction of the current segment, and changes
// segment when the time has left it. With frame IDs 0, 5 and 10 and a raw duration of 11, 0.7 is
// time 7, in the segment from 5 to 10, which gives (7 - 5) / 5 = 0.4 before easing.
float Tween::updateFrameData(float currentPercent) {
    if (!_movementBoneData || _movementBoneData->frameList.empty()) return currentPercent;
    if (currentPercent > 1.0f && _movementBoneData->delay != 0.0f) currentPercent = std::fmod(currentPercent, 1.0f);

    const float playedTime = float((double(_rawDuration) - 1.0) * currentPercent);
    FrameData* from = nullptr;
    FrameData* to = nullptr;

    if (playedTime < _totalDuration || playedTime >= double(_totalDuration) + _betweenDuration) {
        const auto& frames = _movementBoneData->frameList.data();
        const int length = static_cast<int>(frames.size());

        if (playedTime < frames[0]->frameID) {
            from = to = frames[0];
            setBetween(from, to);
            return _currentPercent;
        }
        if (playedTime >= frames[size_t(length - 1)]->frameID) {
            // The first update past the last frame still walks the frames, so that their events
            // fire; following ones settle on the last frame here. Start and end are then the same
            // frame, so the returned fraction has nothing to scale.
            if (_passLastFrame) {
                from = to = frames[size_t(length - 1)];
                setBetween(from, to);
                return _currentPercent;
            }
            _passLastFrame = true;
        } else {
            _passLastFrame = false;
        }

        if (_toIndex < 0 || _toIndex >= length) _toIndex = 0;
        // Ends within one lap whatever the order of the IDs: the first frame
        // is at or before the played time and the last one after it, so some
        // pair of neighbours brackets it.
        do {
            _fromIndex = _toIndex;
            from = frames[size_t(_fromIndex)];
            _totalDuration = from->frameID;
            _toIndex = _fromIndex + 1;
            if (_toIndex >= length) _toIndex = 0;
            to = frames[size_t(_toIndex)];

            // Fires for frames skipped over as well as for the one where the walk stops, so a
            // large time step loses no event on its way.
            if (!from->strEvent.empty() && _animation && !_animation->isIgnoreFrameEvent())
                _animation->frameEvent(_bone, from->strEvent, from->frameID, truncateToInt(playedTime));

            // After the last frame the neighbour is the first one again, and that pair never
            // brackets a time past the end, so the walk has to be stopped explicitly.
            if (playedTime == from->frameID || (_passLastFrame && _fromIndex == length - 1)) break;
        } while (playedTime < from->frameID || playedTime >= to->frameID);

        _betweenDuration = truncateToInt(double(to->frameID) - from->frameID);
        _frameTweenEasing = from->tweenEasing;
        setBetween(from, to, false);
    }

    currentPercent = _betweenDuration == 0 ? 0.0f : (playedTime - _totalDuration) / float(_betweenDuration);

    // The key frame's own easing takes precedence; a linear one falls back to the easing given to
    // play.
    const easing::TweenType type = _frameTweenEasing != easing::LINEAR ? _frameTweenEasing : _tweenEasing;
    if (type != kTweenEasingHold && type != easing::LINEAR && !_passLastFrame)
        currentPercent = easing::tweenTo(currentPercent, type, _from->easingParams, _from->easingParamNumber);
    return currentPercent;
}

// Prepares a segment. A negative display index means nothing is shown, so a hidden end borrows the
// visible end's pose and the difference is zero: the bone appears or vanishes in place rather than
// sliding. As play may pass _between itself as `to`, _from has to be copied before subtract
// overwrites it.
void Tween::setBetween(FrameData* from, FrameData* to, bool limit) {
    if (from->displayIndex < 0 && to->displayIndex >= 0) {
        _from->copy(to);
        _between->subtract(to, to, limit);
    } else if (to->displayIndex < 0 && from->displayIndex >= 0) {
        _from->copy(from);
        _between->subtract(to, to, limit);
    } else {
        _from->copy(from);
        _between->subtract(from, to, limit);
    }
    // A frame that does not tween is posed at once. The flag is set back to true because the tween
    // data can be the start of a later blend, which tweenNodeTo would otherwise pin to its start.
    if (!from->isTween) {
        _tweenData->copy(from);
        _tweenData->isTween = true;
    }
    arriveKeyFrame(from);
}

void Tween::arriveKeyFrame(FrameData* keyFrameData) {
    if (!keyFrameData) return;
    DisplayManager* displayManager = _bone->getDisplayManager();
    // While a display is forced, key frames do not switch it; order, blending and child movements
    // still follow them.
    if (!displayManager->isForceChangeDisplay())
        displayManager->changeDisplayWithIndex(keyFrameData->displayIndex, false);

    // Stored before updateZOrder, so that the bone's update can see the new value.
    _tweenData->zOrder = keyFrameData->zOrder;
    _bone->updateZOrder();
    _bone->setBlendFunc(keyFrameData->blendFunc);

    Armature* childArmature = _bone->getChildArmature();
    if (childArmature && !keyFrameData->strMovement.empty() && childArmature->getAnimation())
        childArmature->getAnimation()->play(keyFrameData->strMovement, -1, -1);
}

// Writes the pose at `percent` to `node`, or to the bone's tween data if none is given. With a
// start x of 10 and a difference of 20, 0.25 gives 15. Each field depends only on its own start
// and difference, so `node` may be _between itself.
FrameData* Tween::tweenNodeTo(float percent, FrameData* node) {
    if (!node) node = _tweenData;
    // A start frame that does not tween holds its pose for the whole segment.
    if (!_from->isTween) percent = 0.0f;
    node->x = _from->x + percent * _between->x;
    node->y = _from->y + percent * _between->y;
    node->scaleX = _from->scaleX + percent * _between->scaleX;
    node->scaleY = _from->scaleY + percent * _between->scaleY;
    node->skewX = _from->skewX + percent * _between->skewX;
    node->skewY = _from->skewY + percent * _between->skewY;
    _bone->setTransformDirty(true);
    if (_between->isUseColorInfo) tweenColorTo(percent, node);
    return node;
}

// Blends the four channels like the position: 200 with a difference of -200 gives 150 at 0.25. The
// bone's colour is refreshed afterwards, once the channels are written.
void Tween::tweenColorTo(float percent, FrameData* node) {
    node->a = truncateToInt(_from->a + percent * _between->a);
    node->r = truncateToInt(_from->r + percent * _between->r);
    node->g = truncateToInt(_from->g + percent * _between->g);
    node->b = truncateToInt(_from->b + percent * _between->b);
    _bone->updateColor();
}

}  // namespace studio
}  // namespace mosaic
