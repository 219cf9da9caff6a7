/*
 * Runs the movements of one armature by keeping a movement clock and the tweens of the bones that
 * have key frames in step. A call to play looks the movement up, starts the inherited clock and
 * refills the tween list, which pausing, stopping, seeking and updating then walk. When a phase of
 * the clock ends, updateHandler picks the next phase, queues a movement event and, after a
 * movement that does not loop, lets updateMovementList start the next entry of a list. Queued
 * events reach the listeners from update, after the clock and the tweens have moved.
 */
#include "engine/editor-support/studio/ArmatureAnimation.h"

#include <cmath>
#include <new>

#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/DisplayManager.h"
#include "engine/editor-support/studio/Tween.h"

namespace mosaic {
namespace studio {

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new (std::nothrow) ArmatureAnimation();
    return initAutoreleased(animation, [armature](ArmatureAnimation& a) { return a.init(armature); });
}

// The armature is not released: it owns this animation, so _armature is a plain back pointer, and
// retaining it would make a cycle.
ArmatureAnimation::~ArmatureAnimation() {
    safeRelease(_movementData);
    safeRelease(_animationData);
    safeRelease(_userObject);
}

bool ArmatureAnimation::init(Armature* armature) {
    _armature = armature;
    _tweenList.clear();
    return true;
}

void ArmatureAnimation::pause() {
    for (Tween* tween : _tweenList) tween->pause();
    ProcessBase::pause();
}

void ArmatureAnimation::resume() {
    for (Tween* tween : _tweenList) tween->resume();
    ProcessBase::resume();
}

void ArmatureAnimation::stop() {
    for (Tween* tween : _tweenList) tween->stop();
    // With the list empty, a later resume or seek moves no tween until play fills it again.
    _tweenList.clear();
    ProcessBase::stop();
}

void ArmatureAnimation::setSpeedScale(float speedScale) {
    if (speedScale == _speedScale) return;
    _speedScale = speedScale;
    // The movement's own scale multiplies the caller's: speed 2 with a movement scale of 0.5 gives
    // 1. Without a movement the speed stands alone, and play multiplies the scale in later.
    _processScale = _movementData ? _speedScale * _movementData->scale : _speedScale;
    if (!_armature) return;
    for (const auto& entry : _armature->getBoneDic()) {
        Bone* bone = entry.second;
        bone->getTween()->setProcessScale(_processScale);
        // A child armature takes the product as its speed and multiplies in its own movement's
        // scale: 1.5 here and a child movement scaled 2 run the child at 3.
        if (Armature* child = bone->getChildArmature())
            if (child->getAnimation()) child->getAnimation()->setSpeedScale(_processScale);
    }
}

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    if (animationName.empty() || !_animationData || !_armature) return;
    // Retained while it plays: a script may replace the animation's movement
    // of that name, or the animation data itself.
    setRetained(_movementData, _animationData->getMovement(animationName));
    if (!_movementData) return;

    _rawDuration = _movementData->duration;
    _movementID = animationName;
    _processScale = _speedScale * _movementData->scale;

    durationTo = durationTo == -1 ? _movementData->durationTo : durationTo;
    // A stored durationTween of 0 means the raw length: a movement of 30 frames then takes 30,
    // while a durationTween of 60 stretches it over 60.
    const int durationTween = _movementData->durationTween == 0 ? _rawDuration : _movementData->durationTween;
    const easing::TweenType tweenEasing = _movementData->tweenEasing;
    // A negative loop takes the movement's own flag; 0 or more overrides it.
    loop = loop < 0 ? (_movementData->loop ? 1 : 0) : loop;

    // A direct play ends list playback; updateMovementList sets the flag again after its own call.
    _onMovementList = false;
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);

    // A movement without length has no phases to enter and completes the first time the clock
    // reaches its end. The others first enter over durationTo, then run over durationTween.
    if (_rawDuration == 0) {
        _loopType = SINGLE_FRAME;
    } else {
        _durationTween = durationTween;
        _loopType = loop ? LOOP_ENTERING : ONCE_ENTERING;
    }

    _tweenList.clear();
    for (const auto& entry : _armature->getBoneDic()) {
        Bone* bone = entry.second;
        MovementBoneData* movementBoneData = _movementData->getMovementBoneData(bone->getName());
        Tween* tween = bone->getTween();
        if (movementBoneData && !movementBoneData->frameList.empty()) {
            _tweenList.push_back(tween);
            // The bone's record, not a copy, takes the length of the whole movement, so the tween
            // works with the same length as the clock.
            movementBoneData->duration = static_cast<float>(_movementData->duration);
            tween->play(movementBoneData, durationTo, durationTween, loop, tweenEasing);
            tween->setProcessScale(_processScale);
            if (Armature* child = bone->getChildArmature())
                if (child->getAnimation()) child->getAnimation()->setSpeedScale(_processScale);
        } else if (!bone->isIgnoreMovementBoneData()) {
            // A bone without keys here would otherwise keep the display and tween of the movement
            // before. Bones that ignore movement data keep both.
            bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
            tween->stop();
        }
    }
    _armature->update(0.0f);
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    if (!_animationData) return;
    const std::vector<std::string>& names = _animationData->movementNames;
    if (animationIndex < 0 || static_cast<size_t>(animationIndex) >= names.size()) return;
    play(names[static_cast<size_t>(animationIndex)], durationTo, loop);
}

void ArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    _movementList = movementNames;
    _movementListLoop = loop;
    _movementListDurationTo = durationTo;
    _onMovementList = true;
    // Index and flag come before updateMovementList, which returns at once unless the flag is set
    // and starts the entry at the index.
    _movementIndex = 0;
    updateMovementList();
}

void ArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    if (_animationData) {
        const std::vector<std::string>& all = _animationData->movementNames;
        // Indexes outside the movement names are left out.
        for (int index : movementIndexes)
            if (index >= 0 && static_cast<size_t>(index) < all.size()) names.push_back(all[static_cast<size_t>(index)]);
    }
    // With three movement names, the indexes 0, 5 and 2 give a list of the first and third.
    // Without animation data the list is empty and nothing starts.
    playWithNames(names, durationTo, loop);
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!_movementData || frameIndex < 0 || frameIndex >= _movementData->duration) return;
    const bool ignoreFrameEvent = _ignoreFrameEvent;
    // Raised while the tweens seek, so that isIgnoreFrameEvent tells them the jump is not normal
    // playback.
    _ignoreFrameEvent = true;
    _isPlaying = true;
    _isComplete = false;
    _isPause = false;

    ProcessBase::gotoFrame(frameIndex);
    // A one-frame movement has no span to divide by: it stands at its start.
    const int span = _movementData->duration - 1;
    // With a duration of 11 and _curFrameIndex at 5, the span is 10 and the percent 0.5.
    _currentPercent = span > 0 ? float(_curFrameIndex / double(span)) : 0.0f;
    _currentFrame = _nextFrameIndex * _currentPercent;

    for (Tween* tween : _tweenList) tween->gotoAndPlay(frameIndex);
    if (_armature) _armature->update(0.0f);
    // The earlier value goes back, not false: a frame listener that seeks is itself called with
    // the flag raised.
    _ignoreFrameEvent = ignoreFrameEvent;
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // Pausing comes second because a seek clears the pause. An index out of range leaves the
    // position alone but still pauses.
    pause();
}

ssize_t ArmatureAnimation::getMovementCount() const {
    return _animationData ? _animationData->getMovementCount() : 0;
}

std::string ArmatureAnimation::getCurrentMovementID() const { return _isComplete ? std::string() : _movementID; }

void ArmatureAnimation::setAnimationData(AnimationData* data) { setRetained(_animationData, data); }

void ArmatureAnimation::setUserObject(Ref* userObject) { setRetained(_userObject, userObject); }

void ArmatureAnimation::update(float dt) {
    ProcessBase::update(dt);
    // A listener may stop the animation: walk a copy.
    const std::vector<Tween*> tweens = _tweenList;
    for (Tween* tween : tweens) tween->update(dt);

    // A listener may drop the last reference to the armature, and with it this animation. The
    // autoreleased retain keeps both alive until the pool drains, past the loops below.
    if (_armature && (!_frameEventQueue.empty() || !_movementEventQueue.empty())) {
        _armature->retain();
        _armature->autorelease();
    }

    while (!_frameEventQueue.empty()) {
        FrameEvent event = std::move(_frameEventQueue.front());
        // The event leaves the queue before the listener runs, so events queued by the listener
        // join the end and are delivered in this same loop.
        _frameEventQueue.pop_front();
        _ignoreFrameEvent = true;
        if (_frameEventListener)
            _frameEventListener(event.bone, event.frameEventName, event.originFrameIndex, event.currentFrameIndex);
        _ignoreFrameEvent = false;
    }
    while (!_movementEventQueue.empty()) {
        MovementEvent event = std::move(_movementEventQueue.front());
        _movementEventQueue.pop_front();
        if (_movementEventListener) _movementEventListener(event.armature, event.movementType, event.movementID);
    }
}

void ArmatureAnimation::updateHandler() {
    if (_currentPercent < 1.0f) return;
    switch (_loopType) {
    case ONCE_ENTERING:
        _loopType = ONCE;
        // The overshoot carries into the movement: entering over 10 frames and reaching 1.2 leaves
        // frame 2, which is 0.1 of a durationTween of 20.
        _currentFrame = (_currentPercent - 1.0f) * _nextFrameIndex;
        _currentPercent = _durationTween > 0 ? _currentFrame / _durationTween : 1.0f;
        if (_currentPercent >= 1.0f) break;
        _nextFrameIndex = _durationTween;
        movementEvent(_armature, MOVEMENT_START, _movementID);
        break;
    case ONCE:
    case SINGLE_FRAME:
        _currentPercent = 1.0f;
        _isComplete = true;
        _isPlaying = false;
        // Queued before updateMovementList, whose play replaces _movementID with the next name.
        movementEvent(_armature, MOVEMENT_COMPLETE, _movementID);
        updateMovementList();
        break;
    case LOOP_ENTERING:
        _loopType = LOOP;
        // Only the part past the end is kept, so 1.25 continues at 0.25 and no time is lost
        // between the phases.
        _currentPercent = std::fmod(_currentPercent, 1.0f);
        // Entering over 0 frames leaves nothing to divide by, and fmod with 0 would give NaN.
        _currentFrame = _nextFrameIndex == 0 ? 0.0f : std::fmod(_currentFrame, float(_nextFrameIndex));
        _nextFrameIndex = _durationTween > 0 ? _durationTween : 1;
        movementEvent(_armature, MOVEMENT_START, _movementID);
        break;
    default:
        // Frame 23 of a 20-frame loop continues at 3.
        if (_nextFrameIndex > 0) _currentFrame = std::fmod(_currentFrame, float(_nextFrameIndex));
        movementEvent(_armature, MOVEMENT_LOOP_COMPLETE, _movementID);
        break;
    }
}

void ArmatureAnimation::updateMovementList() {
    if (!_onMovementList) return;
    if (_movementListLoop) {
        if (_movementList.empty()) return;
        if (_movementIndex >= _movementList.size()) _movementIndex = 0;
        // Loop 0 makes each entry end, since only the completion branch of updateHandler moves the
        // list on; a looping entry would hold it forever.
        play(_movementList[_movementIndex], _movementListDurationTo, 0);
        ++_movementIndex;
        // The index names the next entry, not the playing one: three entries run 0, 1, 2 and then
        // 0 again.
        if (_movementIndex >= _movementList.size()) _movementIndex = 0;
    } else {
        if (_movementIndex >= _movementList.size()) return;
        play(_movementList[_movementIndex], _movementListDurationTo, 0);
        ++_movementIndex;
    }
    // The play above cleared the flag; without this the list would stop after one entry.
    _onMovementList = true;
}

void ArmatureAnimation::frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex,
                                   int currentFrameIndex) {
    if (!_frameEventListener) return;
    // Queued, not called, because this runs while the tweens are being walked; the listener hears
    // of it once they have all moved.
    _frameEventQueue.push_back(FrameEvent{bone, frameEventName, originFrameIndex, currentFrameIndex});
}

void ArmatureAnimation::movementEvent(Armature* armature, MovementEventType type, const std::string& movementID) {
    if (!_movementEventListener) return;
    _movementEventQueue.push_back(MovementEvent{armature, type, movementID});
}

}  // namespace studio
}  // namespace mosaic
