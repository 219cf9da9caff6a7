#pragma once

// Plays animations on a skeleton over time, on numbered tracks, with
// cross-fades between the entries of a track and listener notifications.

#include "engine/editor-support/skeletal/AnimationStateData.h"
#include "engine/editor-support/skeletal/Event.h"

extern "C" {

struct spSkeleton;
struct spAnimationState;
struct spTrackEntry;

typedef enum {
    SP_ANIMATION_START = 0,
    SP_ANIMATION_END,
    SP_ANIMATION_COMPLETE,
    SP_ANIMATION_EVENT
} spEventType;

typedef void (*spAnimationStateListener)(struct spAnimationState* state, int trackIndex, spEventType type,
                                         spEvent* event, int loopCount);

typedef struct spTrackEntry {
    struct spAnimationState* state;
    struct spTrackEntry* next;
    struct spTrackEntry* previous;
    spAnimation* animation;
    int loop;
    float delay, time, lastTime, endTime, timeScale;
    spAnimationStateListener listener;
    float mixTime, mixDuration, mix;
    void* rendererObject;
} spTrackEntry;

typedef struct spAnimationState {
    spAnimationStateData* data;
    float timeScale;
    spAnimationStateListener listener;
    int tracksCount;
    spTrackEntry** tracks;
    void* rendererObject;
    // Events fired during one track's apply; grown to the animation's
    // number of event keys, so no apply runs out of room.
    spEvent** events;
    int eventsCapacity;
    spTrackEntry* (*createTrackEntry)(struct spAnimationState* self);
    void (*disposeTrackEntry)(spTrackEntry* entry);
} spAnimationState;

// The state data is not owned by the state.
// Null for null data, and when out of memory.
spAnimationState* spAnimationState_create(spAnimationStateData* data);
void spAnimationState_dispose(spAnimationState* self);
void spAnimationState_update(spAnimationState* self, float delta);
void spAnimationState_apply(spAnimationState* self, struct spSkeleton* skeleton);
void spAnimationState_clearTracks(spAnimationState* self);
void spAnimationState_clearTrack(spAnimationState* self, int trackIndex);
// Null (the track as it was) when out of memory for the entry.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* self, int trackIndex, spAnimation* animation, int loop);
spTrackEntry* spAnimationState_addAnimation(spAnimationState* self, int trackIndex, spAnimation* animation, int loop,
                                            float delay);
spTrackEntry* spAnimationState_getCurrent(spAnimationState* self, int trackIndex);

// The default entry maker and releaser, for owners that wrap them.
spTrackEntry* spTrackEntry_create(spAnimationState* state);
void spTrackEntry_dispose(spTrackEntry* self);

}
