/*
 * Drives a skeleton node with an animation state. Once the base class has loaded a skeleton,
 * initialize() makes the state and hooks C callbacks into it; until then the playing methods do
 * nothing or return null. Each update advances the tracks, writes their values into the skeleton
 * and then recomputes the world transforms. Notifications come back through the callbacks, which
 * find the node in the state's rendererObject, while an entry's rendererObject holds that entry's
 * own listeners.
 */
#include "engine/editor-support/skeletal/SkeletonAnimation.h"

#include <new>

#include "engine/foundation/Log.h"

namespace mosaic {
namespace skeletal {

namespace {

// The four listeners a track entry may carry in its renderer object.
struct TrackEntryListeners {
    // A fresh record holds four empty functions. Dispatch tests a function before calling it, so
    // an entry may set just one of them.
    StartListener startListener;
    EndListener endListener;
    CompleteListener completeListener;
    EventListener eventListener;
};

// The C callback has no argument for the node, so it is recovered from the state, where
// initialize() stored it. The call is virtual, which lets a subclass take over the handling.
void animationStateCallback(spAnimationState* state, int trackIndex, spEventType type, spEvent* event,
                            int loopCount) {
    static_cast<SkeletonAnimation*>(state->rendererObject)->onAnimationStateEvent(trackIndex, type, event, loopCount);
}

// The node comes from the state here too, not from the entry: an entry's rendererObject is its
// listener record, and casting that to a node would be wrong.
void trackEntryCallback(spAnimationState* state, int trackIndex, spEventType type, spEvent* event, int loopCount) {
    static_cast<SkeletonAnimation*>(state->rendererObject)->onTrackEntryEvent(trackIndex, type, event, loopCount);
}

// The record goes first, because the pointer to it lives in the entry. An entry that was given no
// listener has a null record, which delete ignores.
void disposeTrackEntry(spTrackEntry* entry) {
    delete static_cast<TrackEntryListeners*>(entry->rendererObject);
    spTrackEntry_dispose(entry);
}

// Makes the record on first use, so entries without listeners cost nothing extra. The callback is
// hooked up only when the record exists; a failed allocation leaves the entry as it was and
// returns null.
TrackEntryListeners* listenersOf(spTrackEntry* entry) {
    if (!entry->rendererObject) {
        entry->rendererObject = new (std::nothrow) TrackEntryListeners();
        if (entry->rendererObject) entry->listener = trackEntryCallback;
    }
    return static_cast<TrackEntryListeners*>(entry->rendererObject);
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                     float scale) {
    return initAutoreleased(new (std::nothrow) SkeletonAnimation(), [&](SkeletonAnimation& made) {
        // The order matters: initialize() needs the skeleton that initWithFile loads, and && stops
        // at the first step that fails.
        return made.init() && made.initWithFile(skeletonDataFile, atlasFile, scale) &&
               made.initialize();
    });
}

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
    : SkeletonRenderer(skeletonDataFile, atlasFile, scale) {
    // A constructor cannot return failure. When the files gave no skeleton, the node stays without
    // a state and the methods below check for that.
    if (_skeleton) initialize();
}

SkeletonAnimation::~SkeletonAnimation() {
    if (_state) {
        // Read before the state is disposed, since the pointer is stored inside it. The mixing
        // data goes last, and only if this node made it.
        spAnimationStateData* data = _state->data;
        spAnimationState_dispose(_state);
        if (_ownsAnimationStateData) spAnimationStateData_dispose(data);
    }
}

// Calling it again is harmless: an existing state is kept, along with its tracks and mixes.
bool SkeletonAnimation::initialize() {
    if (_state) return true;
    if (!_skeleton) return false;
    spAnimationStateData* data = spAnimationStateData_create(_skeleton->data);
    _state = spAnimationState_create(data);
    if (!_state) {
        // Without a state nothing else holds the mixing data, so it is freed here.
        spAnimationStateData_dispose(data);
        log("Skeleton: out of memory for the animation state of %s", _dataFile.c_str());
        return false;
    }
    _ownsAnimationStateData = true;
    // This raw pointer stays good because the destructor disposes the state along with the node.
    _state->rendererObject = this;
    _state->listener = animationStateCallback;
    _state->disposeTrackEntry = disposeTrackEntry;
    return true;
}

void SkeletonAnimation::update(float deltaTime) {
    SkeletonRenderer::update(deltaTime);
    if (!_state || !_skeleton) return;
    // The base class got the unscaled time; the scale applies to the tracks. With a scale of 0.5 a
    // frame of 0.032 advances them by 0.016, and with 0 the pose is still applied but time stands
    // still.
    deltaTime *= _timeScale;
    spAnimationState_update(_state, deltaTime);
    // Applying writes the bones' local values, so the world transforms must come after it or they
    // would show the previous frame's pose.
    spAnimationState_apply(_state, _skeleton);
    spSkeleton_updateWorldTransform(_skeleton);
}

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration) {
    // Without a state there is nowhere to keep a mix, so the call is dropped; mixes must be set
    // after initialize() has succeeded.
    if (_state) spAnimationStateData_setMixByName(_state->data, fromAnimation.c_str(), toAnimation.c_str(), duration);
}

spTrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    // A missing skeleton, a missing state and an unknown name all end in null. The listener
    // setters below accept that null, so the result can be passed straight on.
    spAnimation* animation = _skeleton ? spSkeletonData_findAnimation(_skeleton->data, name.c_str()) : nullptr;
    if (!animation || !_state) {
        // A skeleton refused for the room of all content was said once.
        if (!_refusedForContent) log("Skeleton: Animation not found: %s", name.c_str());
        return nullptr;
    }
    return spAnimationState_setAnimation(_state, trackIndex, animation, loop);
}

spTrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    spAnimation* animation = _skeleton ? spSkeletonData_findAnimation(_skeleton->data, name.c_str()) : nullptr;
    if (!animation || !_state) {
        // A skeleton refused for the room of all content was said once.
        if (!_refusedForContent) log("Skeleton: Animation not found: %s", name.c_str());
        return nullptr;
    }
    // Differs from setAnimation in handing the delay on, for an entry that is queued.
    return spAnimationState_addAnimation(_state, trackIndex, animation, loop, delay);
}

spTrackEntry* SkeletonAnimation::getCurrent(int trackIndex) {
    return _state ? spAnimationState_getCurrent(_state, trackIndex) : nullptr;
}

void SkeletonAnimation::clearTracks() {
    if (_state) spAnimationState_clearTracks(_state);
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    if (_state) spAnimationState_clearTrack(_state, trackIndex);
}

// The node's own listeners, shared by its tracks and told apart by trackIndex. The loop count goes
// to the complete listener alone and the event record to the event listener alone.
void SkeletonAnimation::onAnimationStateEvent(int trackIndex, spEventType type, spEvent* event, int loopCount) {
    switch (type) {
    case SP_ANIMATION_START:
        if (_startListener) _startListener(trackIndex);
        break;
    case SP_ANIMATION_END:
        if (_endListener) _endListener(trackIndex);
        break;
    case SP_ANIMATION_COMPLETE:
        if (_completeListener) _completeListener(trackIndex, loopCount);
        break;
    case SP_ANIMATION_EVENT:
        if (_eventListener) _eventListener(trackIndex, event);
        break;
    }
}

void SkeletonAnimation::onTrackEntryEvent(int trackIndex, spEventType type, spEvent* event, int loopCount) {
    // The callback brings a track index and no entry, so the listeners used are those of the entry
    // current on that track at this moment.
    spTrackEntry* entry = getCurrent(trackIndex);
    if (!entry || !entry->rendererObject || int(type) >= 4) return;
    // A copy: the listener may replace the entry (and so its record).
    const TrackEntryListeners listeners = *static_cast<TrackEntryListeners*>(entry->rendererObject);
    switch (type) {
    case SP_ANIMATION_START:
        if (listeners.startListener) listeners.startListener(trackIndex);
        break;
    case SP_ANIMATION_END:
        if (listeners.endListener) listeners.endListener(trackIndex);
        break;
    case SP_ANIMATION_COMPLETE:
        if (listeners.completeListener) listeners.completeListener(trackIndex, loopCount);
        break;
    case SP_ANIMATION_EVENT:
        if (listeners.eventListener) listeners.eventListener(trackIndex, event);
        break;
    }
}

// A null entry is ignored, as is a record that cannot be allocated. Passing an empty function
// switches the listener off again.
void SkeletonAnimation::setTrackStartListener(spTrackEntry* entry, const StartListener& listener) {
    if (TrackEntryListeners* listeners = entry ? listenersOf(entry) : nullptr)
        listeners->startListener = listener;
}

void SkeletonAnimation::setTrackEndListener(spTrackEntry* entry, const EndListener& listener) {
    if (TrackEntryListeners* listeners = entry ? listenersOf(entry) : nullptr)
        listeners->endListener = listener;
}

void SkeletonAnimation::setTrackCompleteListener(spTrackEntry* entry, const CompleteListener& listener) {
    if (TrackEntryListeners* listeners = entry ? listenersOf(entry) : nullptr)
        listeners->completeListener = listener;
}

// The listener belongs to this one entry and is deleted with it; another entry, even for the same
// animation, needs its own.
void SkeletonAnimation::setTrackEventListener(spTrackEntry* entry, const EventListener& listener) {
    if (TrackEntryListeners* listeners = entry ? listenersOf(entry) : nullptr)
        listeners->eventListener = listener;
}

}  // namespace skeletal
}  // namespace mosaic
