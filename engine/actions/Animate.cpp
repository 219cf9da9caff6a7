/*
 * Turns the progress of an interval into frame switches on a sprite. Initialising stretches the
 * action over all loops and works out at which fraction of a loop each frame starts; update folds
 * the overall progress into progress within the loop and shows the frames whose moment has come.
 * _nextFrame and _executedLoops carry the position from one update to the next, and
 * startWithTarget resets them. The action owns a reference to its animation, the saved original
 * frame and the reused event, and gives them up in the destructor.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/Animation.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {

namespace {

Sprite* animateSpriteOf(Node* target) { return target ? dynamic_cast<Sprite*>(target) : nullptr; }

}  // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return initAutoreleased(new (std::nothrow) Animate(),
                            [&](Animate& animate) { return animate.initWithAnimation(animation); });
}

Animate::~Animate() {
    safeRelease(_animation);
    safeRelease(_origFrame);
    safeRelease(_frameDisplayedEvent);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    const float singleDuration = animation->getDuration();
    // The action spans all loops: a loop of 0.5 seconds played 3 times makes 1.5 seconds.
    initWithDuration(singleDuration * static_cast<float>(animation->getLoops()));
    _nextFrame = 0;
    setAnimation(animation);
    safeRelease(_origFrame);
    _executedLoops = 0;
    // setAnimation returns early when it is given the animation already held, so the moments are
    // rebuilt here as well, in case its frames have changed since.
    rebuildSplitTimes();
    return true;
}

// Each entry is the start of a frame as a fraction of one loop, from 0 up. Units of 1, 2 and 1 at
// 0.1 seconds per unit make a loop of 0.4 seconds and the moments 0, 0.25 and 0.75.
void Animate::rebuildSplitTimes() {
    _splitTimes.clear();
    if (!_animation) return;
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    _splitTimes.reserve(frames.size());

    const float singleDuration = _animation->getDuration();
    const float totalUnits = _animation->getTotalDelayUnits();
    const float unit = totalUnits != 0.0f ? singleDuration / totalUnits : 0.0f;
    float accumulated = 0.0f;
    for (AnimationFrame* frame : frames) {
        float split = 0.0f;
        if (singleDuration > 0.0f) split = (accumulated * unit) / singleDuration;
        // A loop of no length: place the frames by their units alone.
        else if (totalUnits != 0.0f) split = accumulated / totalUnits;
        _splitTimes.push_back(split);
        // Added after the push, so a frame starts when the ones before it have ended and the first
        // starts at 0.
        accumulated += frame->getDelayUnits();
    }
}

void Animate::setAnimation(Animation* animation) {
    if (_animation == animation) return;
    setRetained(_animation, animation);
    // The frame moments belong to the animation; stale ones would index
    // past its frames.
    rebuildSplitTimes();
}

Animate* Animate::clone() const {
    if (!_animation) return nullptr;
    return Animate::create(_animation->clone());
}

Animate* Animate::reverse() const {
    if (!_animation) return nullptr;
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    Vector<AnimationFrame*> reversed(frames.size());
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        AnimationFrame* frame = *it;
        if (!frame) break;
        reversed.pushBack(frame->clone());
    }
    // The delay units travel with their frames: units 1 and 3 start at 0 and 0.25, reversed they
    // start at 0 and 0.75. The restore flag is no argument of create and is copied separately
    // below.
    Animation* animation = Animation::create(reversed, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!animation) return nullptr;
    animation->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    Sprite* sprite = animateSpriteOf(target);
    if (target && !sprite) {
        // Shared by all Animate objects, so the message is logged once per run of the program and
        // not at every start.
        static bool animateWarned = false;
        if (!animateWarned) {
            animateWarned = true;
            log("Animate: the target is not a Sprite; the action does nothing");
        }
    }

    // Drops the frame saved by an earlier run before the one now on the sprite is saved.
    safeRelease(_origFrame);
    if (sprite && _animation && _animation->getRestoreOriginalFrame()) {
        _origFrame = sprite->getSpriteFrame();
        if (_origFrame) _origFrame->retain();
    }
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::stop() {
    if (_animation && _animation->getRestoreOriginalFrame()) {
        // Done before the base class stops, because the sprite is still reached through _target.
        if (Sprite* sprite = animateSpriteOf(_target)) sprite->setSpriteFrame(_origFrame);
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    Sprite* sprite = animateSpriteOf(_target);
    if (!sprite || !_animation) return;

    if (t < 1.0f) {
        // With 3 loops a progress of 0.5 becomes 1.5: loop number 1 exceeds the 0 loops executed,
        // so the frames restart, and fmod leaves 0.5 within that loop. A progress of 1 skips this
        // block; folded, it would become 0 and the last frames would not be reached.
        t *= static_cast<float>(_animation->getLoops());
        const auto loopNumber = static_cast<unsigned int>(t);
        if (loopNumber > _executedLoops) {
            _nextFrame = 0;
            _executedLoops++;
        }
        t = std::fmod(t, 1.0f);
    }

    // Listeners of the announcement may change the animation or stop this
    // action; keep both alive and re-read the frame list every time.
    Animation* animation = _animation;
    animation->retain();
    retain();
    for (int i = _nextFrame; _target; ++i) {
        const Vector<AnimationFrame*>& frames = animation->getFrames();
        // A listener that calls setAnimation has _splitTimes rebuilt for another animation while
        // this loop still walks the old one, so the shorter length bounds both.
        const std::size_t count = std::min(frames.size(), _splitTimes.size());
        if (i < 0 || static_cast<std::size_t>(i) >= count) break;
        if (_splitTimes[static_cast<std::size_t>(i)] > t) break;

        AnimationFrame* frame = frames.at(static_cast<std::size_t>(i));
        _currentFrameIndex = i;
        sprite->setSpriteFrame(frame->getSpriteFrame());
        // Saved before the dispatch, so the next update goes on after this frame. One update may
        // pass several frames when progress jumps.
        _nextFrame = i + 1;

        const ValueMap& userInfo = frame->getUserInfo();
        if (!userInfo.empty()) {
            if (!_frameDisplayedEvent) {
                _frameDisplayedEvent = new (std::nothrow) EventCustom(FRAME_DISPLAYED_NOTIFICATION);
            }
            if (_frameDisplayedEvent) {
                _frameDisplayedEventInfo.target = _target;
                _frameDisplayedEventInfo.userInfo = &userInfo;
                _frameDisplayedEvent->setUserData(&_frameDisplayedEventInfo);
                if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) {
                    // The event data points into the frame's own dictionary, so the frame must
                    // outlive the dispatch even if a listener removes it from the animation.
                    frame->retain();
                    dispatcher->dispatchEvent(_frameDisplayedEvent);
                    frame->release();
                }
            }
        }
    }
    animation->release();
    release();
}

}  // namespace mosaic
