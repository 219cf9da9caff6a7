/*
 * Plays one current entry per track, with the entries queued behind it linked through next and the
 * one it is fading out of held in previous. The caller alternates update, which advances the
 * clocks and switches to queued entries, with apply, which poses the skeleton, sends events and
 * completions and then moves lastTime. Update starts queued entries by lastTime, so the queue
 * moves on only as far as apply has played. Listeners run in the middle of these steps and may
 * change the tracks, so the code checks afterwards whether a track still holds the same entry.
 */
#include "engine/editor-support/skeletal/AnimationState.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"

using namespace mosaic::skeletal;

namespace {

constexpr int initialEventsCapacity = 64;

spTrackEntry* createDefaultTrackEntry(spAnimationState* state) { return spTrackEntry_create(state); }

// An entry goes with the entry it was fading out of.
void releaseEntry(spAnimationState* state, spTrackEntry* entry) {
    if (!entry) return;
    // setCurrent detaches the older fade before it links a new one, so this recursion normally
    // goes one level deep.
    releaseEntry(state, entry->previous);
    entry->previous = nullptr;
    // Freed through the state's hook, so an owner that wraps entry creation also sees the release.
    state->disposeTrackEntry(entry);
}

// The entry and every entry queued after it.
void releaseChain(spAnimationState* state, spTrackEntry* entry) {
    while (entry) {
        // Read before the release, because the entry's memory is gone afterwards.
        spTrackEntry* next = entry->next;
        releaseEntry(state, entry);
        entry = next;
    }
}

// False when out of memory for the longer list (the old one stays).
bool ensureTrack(spAnimationState* self, int index) {
    if (index < self->tracksCount) return true;
    spTrackEntry** tracks = allocZeroed<spTrackEntry*>(index + 1);
    if (!tracks) return false;
    // The slots between the old count and the new index stay null, which the loops over the tracks
    // skip as empty. Asking for track 3 with one track in use gives four slots, two of them empty
    // in between.
    if (self->tracks) std::memcpy(tracks, self->tracks, sizeof(spTrackEntry*) * size_t(self->tracksCount));
    std::free(self->tracks);
    self->tracks = tracks;
    self->tracksCount = index + 1;
    return true;
}

// Room for every event key the animation has: each fires at most once per
// apply. False when out of memory for it (the apply then fires none).
bool ensureEventRoom(spAnimationState* self, const spAnimation* animation) {
    // The keys of all event timelines are summed, since one apply of the animation can fire from
    // several of them into the same array.
    int needed = 0;
    for (int i = 0; i < animation->timelinesCount; ++i) {
        const spTimeline* timeline = animation->timelines[i];
        if (timeline && timeline->type == SP_TIMELINE_EVENT)
            needed += reinterpret_cast<const spEventTimeline*>(timeline)->framesCount;
    }
    if (needed <= self->eventsCapacity) return true;
    spEvent** events = allocZeroed<spEvent*>(needed);
    if (!events) return false;
    // The old contents need no copy: the array holds events just during one track's turn in apply,
    // and this runs before that turn fires any.
    std::free(self->events);
    self->events = events;
    self->eventsCapacity = needed;
    return true;
}

// The entry's own listener hears of it before the state's listener.
void notify(spAnimationState* self, int trackIndex, spTrackEntry* entry, spEventType type, spEvent* event,
            int loopCount) {
    if (entry->listener) entry->listener(self, trackIndex, type, event, loopCount);
    if (self->listener) self->listener(self, trackIndex, type, event, loopCount);
}

// Makes entry the playing one on the track, ending the current one and setting up the fade between
// them. The index must already be within the list, and entry must not be linked into the track, or
// the releases here could free it.
void setCurrent(spAnimationState* self, int index, spTrackEntry* entry) {
    spTrackEntry* current = self->tracks[index];
    if (current) {
        spTrackEntry* previous = current->previous;
        // Detached first, so that releasing current does not also free the older entry, which may
        // still be needed as the source of the new fade.
        current->previous = nullptr;
        if (current->listener) current->listener(self, index, SP_ANIMATION_END, nullptr, 0);
        if (self->listener) self->listener(self, index, SP_ANIMATION_END, nullptr, 0);
        // A listener may have replaced or cleared the track meanwhile.
        if (self->tracks[index] != current) {
            // The listener already replaced or cleared the track: what it
            // left there (which may hold the old entry) gives way to this one.
            releaseEntry(self, previous);
            releaseChain(self, self->tracks[index]);
            self->tracks[index] = nullptr;
        } else {
            entry->mixDuration = spAnimationStateData_getMix(self->data, current->animation, entry->animation);
            if (entry->mixDuration > 0) {
                entry->mixTime = 0;
                // When current was less than half faded in, the older entry still dominates the
                // pose, so the new fade starts from it and current is dropped. With mixTime 0.1 of
                // mixDuration 0.4 the ratio is 0.25 and the older entry stays; at 0.3 it is 0.75
                // and current becomes the source.
                if (previous && current->mixDuration > 0 && current->mixTime / current->mixDuration < 0.5f) {
                    entry->previous = previous;
                    releaseEntry(self, current);
                } else {
                    entry->previous = current;
                    releaseEntry(self, previous);
                }
            } else {
                // No mix time for this pair means a hard switch, so neither old entry is needed
                // any more.
                releaseEntry(self, current);
                releaseEntry(self, previous);
            }
        }
    }
    self->tracks[index] = entry;
    if (entry->listener) {
        entry->listener(self, index, SP_ANIMATION_START, nullptr, 0);
        // The listener put something else on the track, so entry may be freed already and the
        // state's listener is not told of its start.
        if (index >= self->tracksCount || self->tracks[index] != entry) return;
    }
    if (self->listener) self->listener(self, index, SP_ANIMATION_START, nullptr, 0);
}

// Callers have checked that animation is not null. The end time is copied into the entry, so
// changing it there affects this one playback and not the shared animation.
spTrackEntry* newEntry(spAnimationState* self, spAnimation* animation, int loop) {
    spTrackEntry* entry = self->createTrackEntry(self);
    if (!entry) return nullptr;
    entry->animation = animation;
    entry->loop = loop;
    entry->endTime = animation->duration;
    return entry;
}

}  // namespace

spTrackEntry* spTrackEntry_create(spAnimationState* state) {
    spTrackEntry* self = allocZeroed<spTrackEntry>();
    if (!self) return nullptr;
    self->state = state;
    self->timeScale = 1;
    // Lies before time 0, so the first apply counts as coming from before the start. An animation
    // of duration 0 that does not loop thereby still completes: -1 is below its end time 0 and
    // time has reached it.
    self->lastTime = -1;
    self->mix = 1;
    return self;
}

void spTrackEntry_dispose(spTrackEntry* self) { std::free(self); }

spAnimationState* spAnimationState_create(spAnimationStateData* data) {
    if (!data) return nullptr;
    spAnimationState* self = allocZeroed<spAnimationState>();
    if (!self) return nullptr;
    self->data = data;
    self->timeScale = 1;
    self->events = allocZeroed<spEvent*>(initialEventsCapacity);
    if (!self->events) {
        std::free(self);
        return nullptr;
    }
    self->eventsCapacity = initialEventsCapacity;
    self->createTrackEntry = createDefaultTrackEntry;
    self->disposeTrackEntry = spTrackEntry_dispose;
    return self;
}

void spAnimationState_dispose(spAnimationState* self) {
    if (!self) return;
    std::free(self->events);
    // Entries are released without an END notification, together with their queues and fade
    // sources.
    for (int i = 0; i < self->tracksCount; ++i) releaseChain(self, self->tracks[i]);
    std::free(self->tracks);
    std::free(self);
}

void spAnimationState_update(spAnimationState* self, float delta) {
    // The state's scale and the entry's scale multiply: a delta of 0.1 with scales 2 and 0.5
    // advances the entry by 0.1.
    delta *= self->timeScale;
    for (int i = 0; i < self->tracksCount; ++i) {
        spTrackEntry* current = self->tracks[i];
        if (!current) continue;
        current->time += delta * current->timeScale;
        if (current->previous) {
            // The fade runs on the clock of the entry being left, so slowing that entry down also
            // lengthens the fade.
            const float previousDelta = delta * current->previous->timeScale;
            current->previous->time += previousDelta;
            current->mixTime += previousDelta;
        }
        if (spTrackEntry* next = current->next) {
            // The queued entry takes over the overshoot, so no time is lost at the switch: with
            // lastTime 1.25 and delay 1 it starts at 0.25. Before the first apply lastTime is -1,
            // which keeps a delay of 0 from skipping the current entry altogether.
            next->time = current->lastTime - next->delay;
            if (next->time >= 0) {
                // Unlinked before the switch, because releasing the old entry's chain in
                // setCurrent or from a listener would free next along with it.
                current->next = nullptr;
                setCurrent(self, i, next);
            }
        } else if (!current->loop && current->lastTime >= current->endTime) {
            // With nothing queued, a finished entry leaves the track here, in an update after the
            // apply that reached its end, so its last pose has been applied once.
            spAnimationState_clearTrack(self, i);
        }
    }
}

void spAnimationState_apply(spAnimationState* self, spSkeleton* skeleton) {
    for (int i = 0; i < self->tracksCount; ++i) {
        spTrackEntry* current = self->tracks[i];
        if (!current) continue;
        spEvent** events = ensureEventRoom(self, current->animation) ? self->events : nullptr;
        // Starts over for each track, as they all fill the same array.
        int eventsCount = 0;
        float time = current->time;
        // Holds the last pose once the end is passed; a looping entry hands its growing time on
        // and leaves the wrapping to the animation.
        if (!current->loop && time > current->endTime) time = current->endTime;

        spTrackEntry* previous = current->previous;
        if (!previous) {
            if (current->mix == 1)
                spAnimation_apply(current->animation, skeleton, current->lastTime, time,
                                  current->loop, events, &eventsCount);
            else
                spAnimation_mix(current->animation, skeleton, current->lastTime, time,
                                current->loop, events, &eventsCount, current->mix);
        } else {
            // The share of the current animation: mixTime 0.1 of mixDuration 0.4 with mix 1 gives
            // 0.25. Without a mix duration the fade counts as finished at once.
            float alpha = current->mixDuration > 0 ? current->mixTime / current->mixDuration * current->mix : 1;
            float previousTime = previous->time;
            if (!previous->loop && previousTime > previous->endTime) previousTime = previous->endTime;
            // The animation being left is applied in full first, and the current one is then mixed
            // over it. It gets no event array, so an entry that is fading out no longer notifies
            // anyone of its events.
            spAnimation_apply(previous->animation, skeleton, previousTime, previousTime, previous->loop, nullptr,
                              nullptr);
            if (alpha >= 1) {
                alpha = 1;
                // The fade is over: previous has posed the skeleton for the last time and from the
                // next apply on the entry plays alone.
                current->previous = nullptr;
                releaseEntry(self, previous);
            }
            spAnimation_mix(current->animation, skeleton, current->lastTime, time, current->loop,
                            events, &eventsCount, alpha);
        }

        bool replaced = false;
        for (int e = 0; e < eventsCount && !replaced; ++e) {
            spEvent* event = self->events[e];
            if (current->listener) {
                current->listener(self, i, SP_ANIMATION_EVENT, event, 0);
                // Compared by pointer, without touching current, since the listener may have
                // caused it to be freed. The count is checked first because clearing all tracks
                // sets it to 0.
                if (i >= self->tracksCount || self->tracks[i] != current) {
                    replaced = true;
                    break;
                }
            }
            if (self->listener) {
                self->listener(self, i, SP_ANIMATION_EVENT, event, 0);
                if (i >= self->tracksCount || self->tracks[i] != current) replaced = true;
            }
        }
        // Skips the completion and the lastTime update as well, both of which would read or write
        // an entry that may be gone.
        if (replaced) continue;

        // A loop completes when the position within the lap jumps back: with end time 2, going
        // from 1.9 to 2.1 compares 1.9 with 0.1. Without looping it completes on the one apply
        // that crosses the end time.
        const bool completed =
            current->loop ? current->endTime > 0 &&
                                std::fmod(current->lastTime, current->endTime) > std::fmod(time, current->endTime)
                          : (current->lastTime < current->endTime && time >= current->endTime);
        if (completed) {
            // An entry without duration completes once; the count stays an int.
            const float laps = current->endTime > 0 ? time / current->endTime : 1;
            // float(INT_MAX) rounds up to 2147483648, so a float below it is at most 2147483520
            // and converts to int without overflow.
            const int loopCount = laps < float(INT_MAX) ? int(laps) : INT_MAX;
            if (current->listener) {
                current->listener(self, i, SP_ANIMATION_COMPLETE, nullptr, loopCount);
                if (i >= self->tracksCount || self->tracks[i] != current) continue;
            }
            if (self->listener) {
                self->listener(self, i, SP_ANIMATION_COMPLETE, nullptr, loopCount);
                if (i >= self->tracksCount || self->tracks[i] != current) continue;
            }
        }
        // Stores the unclamped time. For an entry that does not loop this puts lastTime at or past
        // the end, which prevents a second completion and lets update clear the track or start a
        // queued entry.
        current->lastTime = current->time;
    }
}

void spAnimationState_clearTracks(spAnimationState* self) {
    for (int i = 0; i < self->tracksCount; ++i) spAnimationState_clearTrack(self, i);
    // The array itself stays allocated; the next ensureTrack replaces it and copies nothing over.
    self->tracksCount = 0;
}

void spAnimationState_clearTrack(spAnimationState* self, int trackIndex) {
    if (trackIndex < 0 || trackIndex >= self->tracksCount) return;
    spTrackEntry* current = self->tracks[trackIndex];
    if (!current) return;
    notify(self, trackIndex, current, SP_ANIMATION_END, nullptr, 0);
    // The listener may have changed the track; release what was there.
    if (trackIndex < self->tracksCount && self->tracks[trackIndex] == current) self->tracks[trackIndex] = nullptr;
    // Frees the queue and the fade source too, so clearing a track also cancels what was to
    // follow.
    releaseChain(self, current);
}

spTrackEntry* spAnimationState_setAnimation(spAnimationState* self, int trackIndex, spAnimation* animation, int loop) {
    if (trackIndex < 0 || !animation || !ensureTrack(self, trackIndex)) return nullptr;
    // Out of memory for the entry: the track plays on as it was.
    spTrackEntry* entry = newEntry(self, animation, loop);
    if (!entry) return nullptr;
    spTrackEntry* current = self->tracks[trackIndex];
    if (current) {
        // Setting an animation discards the queue but keeps current, which setCurrent may still
        // need to fade out of.
        releaseChain(self, current->next);
        current->next = nullptr;
    }
    setCurrent(self, trackIndex, entry);
    return entry;
}

spTrackEntry* spAnimationState_addAnimation(spAnimationState* self, int trackIndex, spAnimation* animation, int loop,
                                            float delay) {
    if (trackIndex < 0 || !animation || !ensureTrack(self, trackIndex)) return nullptr;
    spTrackEntry* entry = newEntry(self, animation, loop);
    if (!entry) return nullptr;
    spTrackEntry* last = self->tracks[trackIndex];
    if (last) {
        while (last->next) last = last->next;
        last->next = entry;
    } else {
        // On an empty track the entry becomes current directly, without going through setCurrent,
        // so no START is sent for it.
        self->tracks[trackIndex] = entry;
    }
    // A delay of zero or less counts back from the moment the fade must begin for it to finish
    // with the last entry. With end time 2 and mix 0.2, delay 0 becomes 1.8 and -0.5 becomes 1.3.
    if (delay <= 0) {
        if (last)
            delay += last->endTime - spAnimationStateData_getMix(self->data, last->animation, animation);
        else
            delay = 0;
    }
    entry->delay = delay;
    return entry;
}

spTrackEntry* spAnimationState_getCurrent(spAnimationState* self, int trackIndex) {
    if (trackIndex < 0 || trackIndex >= self->tracksCount) return nullptr;
    return self->tracks[trackIndex];
}
