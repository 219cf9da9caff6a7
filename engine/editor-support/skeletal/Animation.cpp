/*
 * Builds keyed timelines, groups them into animations and applies them to a skeleton at a given
 * time. spAnimation_mix folds looping times into one lap and calls each timeline through its
 * vtable; the apply functions find the neighbouring keys, ease between them where the type has
 * curves, and write to bones, slots, constraints, the draw order or the fired event list. Key
 * times must never fall from one key to the next, since searchFrame is a binary search.
 * framesCount counts floats in rotate, translate, scale, colour, IK and flip timelines, but keys
 * in the others.
 */
#include "engine/editor-support/skeletal/Animation.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"

using namespace mosaic::skeletal;

namespace {

// The curve type is kept as the first float of a curve. Linear has to stay 0, because curves start
// out zeroed and one that was never set must read as linear.
constexpr int curveLinear = 0;
constexpr int curveStepped = 1;
constexpr int curveBezier = 2;
constexpr int bezierSegments = 10;
// One type float and nine x, y points: 10 * 2 - 1 = 19. The end points (0, 0) and (1, 1) are
// implied, so ten segments need only nine stored points.
constexpr int curveSize = bezierSegments * 2 - 1;
// A time past every key: what a looped timeline applies to finish the lap.
const float pastEveryKey = float(INT_MAX);

// Brings an angle difference into [-180, 180]. A file's huge or infinite
// angle would keep a subtract-360 loop going forever, so fmod does the laps.
float wrapDegrees(float degrees) {
    // NaN and infinity count as no turn, which keeps them from spreading into bone->rotation.
    if (!std::isfinite(degrees)) return 0;
    degrees = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so both sides need a correction: 350 becomes -10 and -190 becomes 170,
    // while 180 and -180 stay as they are.
    if (degrees > 180)
        degrees -= 360;
    else if (degrees < -180)
        degrees += 360;
    return degrees;
}

float clampPercent(float percent) { return percent < 0 ? 0 : (percent > 1 ? 1 : percent); }

// The index of the first frame after frame 0 whose time exceeds time; only
// asked for times at or after the first frame's and before the last's.
int searchFrame(const float* values, int valuesLength, float time, int step) {
    // low and high number the frame before the answer. With times 0, 1, 2, 3, step 1 and time 1.5,
    // the range 0..2 narrows to 0..1 and then to 1, and the result is index 2.
    int low = 0;
    int high = valuesLength / step - 2;
    // With two frames or fewer the second frame is the only possible answer.
    if (high <= 0) return step;
    while (low != high) {
        const int probe = (low + high) / 2;
        if (values[(probe + 1) * step] <= time)
            low = probe + 1;
        else
            high = probe;
    }
    // The result is an index into the float array, not a frame number, and points at the time
    // field of the frame.
    return (low + 1) * step;
}

void initTimeline(spTimeline* self, spTimelineType type, const spTimelineVtable* vtable) {
    self->type = type;
    self->vtable = vtable;
}

// A curve belongs to the gap between two frames, so 4 frames get 3 curves, or 57 floats. The
// allocation is not checked here; the create functions test curves and dispose of the timeline if
// it is null.
void initCurveTimeline(spCurveTimeline* self, spTimelineType type, const spTimelineVtable* vtable, int framesCount) {
    initTimeline(&self->super, type, vtable);
    self->curvesCount = framesCount > 1 ? framesCount - 1 : 0;
    self->curves = allocZeroed<float>(self->curvesCount * curveSize);
}

// --- rotate, translate, scale -------------------------------------------

void disposeBaseTimeline(spTimeline* timeline) {
    // The vtable hands over a plain spTimeline pointer. Casting it back and freeing the whole
    // block through it requires super to be the first member at each level.
    auto* self = reinterpret_cast<spBaseTimeline*>(timeline);
    std::free(self->super.curves);
    std::free(self->frames);
    std::free(self);
}

// Shared by rotate (frameSize 2) and translate and scale (frameSize 3). The stored framesCount is
// the float total, so 4 rotate frames give 8.
spBaseTimeline* createBaseTimeline(int framesCount, int frameSize, spTimelineType type,
                                   const spTimelineVtable* vtable) {
    spBaseTimeline* self = allocZeroed<spBaseTimeline>();
    if (!self) return nullptr;
    initCurveTimeline(&self->super, type, vtable, framesCount);
    self->framesCount = framesCount * frameSize;
    self->frames = allocZeroed<float>(self->framesCount);
    // Either array may have failed. The disposer can take the half-built timeline, since free
    // accepts null.
    if (!self->frames || !self->super.curves) {
        disposeBaseTimeline(&self->super.super);
        return nullptr;
    }
    return self;
}

// The percent between the frame before frameIndex and frameIndex, eased.
float easedPercent(const spCurveTimeline* curve, const float* frames, int frameIndex, int frameSize, float time) {
    const float frameTime = frames[frameIndex];
    const float previousTime = frames[frameIndex - frameSize];
    // With keys at 1 and 3 and time 1.5 this is 1 - (-1.5 / -2) = 0.25. The clamp keeps a time
    // outside the gap from overshooting either key.
    const float percent = clampPercent(1 - (time - frameTime) / (previousTime - frameTime));
    // Dividing by frameSize turns the float index into a frame number; the curve for a gap carries
    // the number of the frame that starts it.
    return spCurveTimeline_getCurvePercent(curve, frameIndex / frameSize - 1, percent);
}

void applyRotate(const spTimeline* timeline, spSkeleton* skeleton, float, float time, spEvent**, int*, float alpha) {
    auto* self = reinterpret_cast<const spRotateTimeline*>(timeline);
    // Before the first key the bone is left untouched, and a timeline without a whole frame does
    // nothing.
    if (self->framesCount < 2 || time < self->frames[0]) return;
    spBone* bone = skeleton->bones[self->boneIndex];
    const int n = self->framesCount;
    if (time >= self->frames[n - 2]) {
        // Keyed angles are offsets from the setup rotation in bone->data. Wrapping the remaining
        // difference makes the bone turn the short way round, and alpha takes that share of it.
        const float amount = wrapDegrees(bone->data->rotation + self->frames[n - 1] - bone->rotation);
        bone->rotation += amount * alpha;
        return;
    }
    const int frameIndex = searchFrame(self->frames, n, time, 2);
    // Frames are time, angle pairs, so the float just before this frame's time is the previous
    // frame's angle.
    const float previous = self->frames[frameIndex - 1];
    const float percent = easedPercent(&self->super, self->frames, frameIndex, 2, time);
    // Interpolates along the shorter arc: from 170 to -170 the raw difference is -340, which wraps
    // to 20, so the halfway angle is 180 and not 0.
    const float delta = wrapDegrees(self->frames[frameIndex + 1] - previous);
    const float amount = wrapDegrees(bone->data->rotation + (previous + delta * percent) - bone->rotation);
    bone->rotation += amount * alpha;
}

// The x, y pair of a three-float timeline at time; false before the first frame.
bool pairAt(const spBaseTimeline* self, float time, float* x, float* y) {
    const int n = self->framesCount;
    // When this returns false, x and y are left unset, so callers must stop there.
    if (n < 3 || time < self->frames[0]) return false;
    // From the last key on its values are held. This also keeps searchFrame within its allowed
    // range of times.
    if (time >= self->frames[n - 3]) {
        *x = self->frames[n - 2];
        *y = self->frames[n - 1];
        return true;
    }
    const int frameIndex = searchFrame(self->frames, n, time, 3);
    const float percent = easedPercent(&self->super, self->frames, frameIndex, 3, time);
    // frameIndex points at a time, so with three floats per frame the previous x and y lie at -2
    // and -1, and the next ones at +1 and +2.
    const float previousX = self->frames[frameIndex - 2];
    const float previousY = self->frames[frameIndex - 1];
    *x = previousX + (self->frames[frameIndex + 1] - previousX) * percent;
    *y = previousY + (self->frames[frameIndex + 2] - previousY) * percent;
    return true;
}

void applyTranslate(const spTimeline* timeline, spSkeleton* skeleton, float, float time, spEvent**, int*,
                    float alpha) {
    auto* self = reinterpret_cast<const spTranslateTimeline*>(timeline);
    float x, y;
    if (!pairAt(self, time, &x, &y)) return;
    spBone* bone = skeleton->bones[self->boneIndex];
    // Keyed positions are offsets from the setup position. With setup x 10, key 5, current x 11
    // and alpha 0.5 the bone moves to 13; alpha 1 takes it to 15.
    bone->x += (bone->data->x + x - bone->x) * alpha;
    bone->y += (bone->data->y + y - bone->y) * alpha;
}

void applyScale(const spTimeline* timeline, spSkeleton* skeleton, float, float time, spEvent**, int*, float alpha) {
    auto* self = reinterpret_cast<const spScaleTimeline*>(timeline);
    float x, y;
    if (!pairAt(self, time, &x, &y)) return;
    spBone* bone = skeleton->bones[self->boneIndex];
    // Unlike a translation, a keyed scale multiplies the setup scale, so a key of 1 means the
    // setup size.
    bone->scaleX += (bone->data->scaleX * x - bone->scaleX) * alpha;
    bone->scaleY += (bone->data->scaleY * y - bone->scaleY) * alpha;
}

// The order in these tables is apply, then dispose. Rotate, translate and scale share a disposer
// because they share one struct layout.
const spTimelineVtable rotateVtable = {applyRotate, disposeBaseTimeline};
const spTimelineVtable translateVtable = {applyTranslate, disposeBaseTimeline};
const spTimelineVtable scaleVtable = {applyScale, disposeBaseTimeline};

// --- colour -------------------------------------------------------------

void disposeColorTimeline(spTimeline* timeline) {
    auto* self = reinterpret_cast<spColorTimeline*>(timeline);
    std::free(self->super.curves);
    std::free(self->frames);
    std::free(self);
}

void applyColor(const spTimeline* timeline, spSkeleton* skeleton, float, float time, spEvent**, int*, float alpha) {
    auto* self = reinterpret_cast<const spColorTimeline*>(timeline);
    const int n = self->framesCount;
    // A colour frame is five floats: time, r, g, b, a.
    if (n < 5 || time < self->frames[0]) return;
    float value[4];
    if (time >= self->frames[n - 5]) {
        for (int c = 0; c < 4; ++c) value[c] = self->frames[n - 4 + c];
    } else {
        const int frameIndex = searchFrame(self->frames, n, time, 5);
        const float percent = easedPercent(&self->super, self->frames, frameIndex, 5, time);
        for (int c = 0; c < 4; ++c) {
            // The previous frame's channels lie at -4 to -1 from this frame's time, and the next
            // ones at +1 to +4.
            const float previous = self->frames[frameIndex - 4 + c];
            value[c] = previous + (self->frames[frameIndex + 1 + c] - previous) * percent;
        }
    }
    spSlot* slot = skeleton->slots[self->slotIndex];
    float* channels[4] = {&slot->r, &slot->g, &slot->b, &slot->a};
    for (int c = 0; c < 4; ++c) {
        // Colours are absolute and take no part of the setup colour. At full alpha the value is
        // assigned outright, so it is exactly the computed one with no rounding from the blend.
        if (alpha < 1)
            *channels[c] += (value[c] - *channels[c]) * alpha;
        else
            *channels[c] = value[c];
    }
}

const spTimelineVtable colorVtable = {applyColor, disposeColorTimeline};

// --- attachment, flip: keyed steps ---------------------------------------

// The frame whose key applies at time, or -1 when nothing is to be done
// (before the first key, or a key already applied since lastTime). A wrap
// (lastTime > time) first finishes the previous lap through `finish`.
template <typename Finish>
int steppedFrame(const float* frames, int length, int step, float lastTime, float time, Finish finish) {
    // Covers an empty timeline, whose frames must not be read.
    if (length < step) return -1;
    if (time < frames[0]) {
        // The new lap has not reached its first key, so the old lap's last key must still take
        // effect. finish passes pastEveryKey as the time, which no longer counts as a wrap, so the
        // recursion ends after one call.
        if (lastTime > time) finish();
        return -1;
    }
    // The new lap already has a key to apply, and it would overwrite the old lap's result, so
    // finish is not needed. -1 makes a key at time 0 count as new.
    if (lastTime > time) lastTime = -1;
    // searchFrame gives the frame after time, and stepping back one frame gives the key in force.
    const int frameIndex =
        (time >= frames[length - step] ? length - step : searchFrame(frames, length, time, step) - step);
    // With keys at 0, 1 and 2, going from 0.9 to 1.5 applies key 1, while going from 1.2 to 1.5
    // does nothing. This lets changes made elsewhere since the key stand. A key exactly at
    // lastTime is applied again.
    if (frames[frameIndex] < lastTime) return -1;
    return frameIndex;
}

void disposeAttachmentTimeline(spTimeline* timeline) {
    auto* self = reinterpret_cast<spAttachmentTimeline*>(timeline);
    // Names are copies owned by the timeline. The loop relies on framesCount staying 0 until both
    // arrays exist.
    for (int i = 0; i < self->framesCount; ++i) freeText(self->attachmentNames[i]);
    std::free(self->attachmentNames);
    std::free(self->frames);
    std::free(self);
}

void applyAttachment(const spTimeline* timeline, spSkeleton* skeleton, float lastTime, float time, spEvent**, int*,
                     float) {
    auto* self = reinterpret_cast<const spAttachmentTimeline*>(timeline);
    const int frameIndex = steppedFrame(self->frames, self->framesCount, 1, lastTime, time, [&] {
        // The null event arguments and the zero alpha are harmless, since this function ignores
        // them.
        applyAttachment(timeline, skeleton, lastTime, pastEveryKey, nullptr, nullptr, 0);
    });
    if (frameIndex < 0) return;
    // A null name is a real key: it clears the slot's attachment. There is one float per key, so
    // frameIndex also indexes the names.
    const char* name = self->attachmentNames[frameIndex];
    spSlot_setAttachment(skeleton->slots[self->slotIndex],
                         name ? spSkeleton_getAttachmentForSlotIndex(skeleton, self->slotIndex, name) : nullptr);
}

const spTimelineVtable attachmentVtable = {applyAttachment, disposeAttachmentTimeline};

void disposeFlipTimeline(spTimeline* timeline) {
    auto* self = reinterpret_cast<spFlipTimeline*>(timeline);
    std::free(self->frames);
    std::free(self);
}

void applyFlip(const spTimeline* timeline, spSkeleton* skeleton, float lastTime, float time, spEvent**, int*, float) {
    auto* self = reinterpret_cast<const spFlipTimeline*>(timeline);
    const int frameIndex = steppedFrame(self->frames, self->framesCount, 2, lastTime, time, [&] {
        applyFlip(timeline, skeleton, lastTime, pastEveryKey, nullptr, nullptr, 0);
    });
    if (frameIndex < 0) return;
    spBone* bone = skeleton->bones[self->boneIndex];
    // The flag is stored as a float next to its time, and self->x picks the axis it is written to.
    const int flip = int(self->frames[frameIndex + 1]);
    if (self->x)
        bone->flipX = flip;
    else
        bone->flipY = flip;
}

const spTimelineVtable flipVtable = {applyFlip, disposeFlipTimeline};

// --- events -------------------------------------------------------------

void disposeEventTimeline(spTimeline* timeline) {
    auto* self = reinterpret_cast<spEventTimeline*>(timeline);
    // The timeline owns its events, so pointers handed out through firedEvents are valid only
    // while it lives.
    for (int i = 0; i < self->framesCount; ++i) spEvent_dispose(self->events[i]);
    std::free(self->events);
    std::free(self->frames);
    std::free(self);
}

// Fires the keys after lastTime up to and including time, appending from *eventsCount on. The
// caller sets the starting count and provides room. A wrap fires the end of the old lap and the
// start of the new one, two stretches that do not overlap, so one call adds at most n events.
void applyEvent(const spTimeline* timeline, spSkeleton* skeleton, float lastTime, float time, spEvent** firedEvents,
                int* eventsCount, float alpha) {
    auto* self = reinterpret_cast<const spEventTimeline*>(timeline);
    const int n = self->framesCount;
    if (!firedEvents || n < 1) return;
    if (lastTime > time) {
        applyEvent(timeline, skeleton, lastTime, pastEveryKey, firedEvents, eventsCount, alpha);
        // Below any key time of 0 or more, so a key at 0 fires when the new lap begins.
        lastTime = -1;
    } else if (lastTime >= self->frames[n - 1]) {
        return;
    }
    if (time < self->frames[0]) return;
    int frameIndex;
    if (lastTime < self->frames[0]) {
        frameIndex = 0;
    } else {
        frameIndex = searchFrame(self->frames, n, lastTime, 1);
        const float frameTime = self->frames[frameIndex];
        // Keys sharing a time all fire together.
        while (frameIndex > 0 && self->frames[frameIndex - 1] == frameTime) --frameIndex;
    }
    // With keys at 0, 0.5, 0.5 and 1, going from 0.2 to 0.6 starts at index 1 and fires indexes 1
    // and 2.
    for (; frameIndex < n && time >= self->frames[frameIndex]; ++frameIndex)
        firedEvents[(*eventsCount)++] = self->events[frameIndex];
}

const spTimelineVtable eventVtable = {applyEvent, disposeEventTimeline};

// --- draw order ----------------------------------------------------------

void disposeDrawOrderTimeline(spTimeline* timeline) {
    auto* self = reinterpret_cast<spDrawOrderTimeline*>(timeline);
    // A null entry is an ordinary key here, and free accepts it.
    for (int i = 0; i < self->framesCount; ++i) std::free(const_cast<int*>(self->drawOrders[i]));
    std::free(self->drawOrders);
    std::free(self->frames);
    std::free(self);
}

void applyDrawOrder(const spTimeline* timeline, spSkeleton* skeleton, float, float time, spEvent**, int*, float) {
    auto* self = reinterpret_cast<const spDrawOrderTimeline*>(timeline);
    const int n = self->framesCount;
    if (n < 1 || time < self->frames[0]) return;
    // The order holds until the next key, with no blending, so the frame before the one
    // searchFrame finds is used.
    const int frameIndex = time >= self->frames[n - 1] ? n - 1 : searchFrame(self->frames, n, time, 1) - 1;
    const int* order = self->drawOrders[frameIndex];
    // A timeline built for another slot count must not reach past either array.
    const int count = self->slotsCount < skeleton->slotsCount ? self->slotsCount : skeleton->slotsCount;
    // A null order stands for the setup order, which is the order of the slots array itself.
    if (!order) {
        std::memcpy(skeleton->drawOrder, skeleton->slots, sizeof(spSlot*) * size_t(skeleton->slotsCount));
        return;
    }
    // order[i] is the index of the slot drawn at position i. An index out of range leaves that
    // position with the slot it had.
    for (int i = 0; i < count; ++i)
        if (order[i] >= 0 && order[i] < skeleton->slotsCount) skeleton->drawOrder[i] = skeleton->slots[order[i]];
}

const spTimelineVtable drawOrderVtable = {applyDrawOrder, disposeDrawOrderTimeline};

// --- free-form deformation ----------------------------------------------

void disposeFFDTimeline(spTimeline* timeline) {
    auto* self = reinterpret_cast<spFFDTimeline*>(timeline);
    for (int i = 0; i < self->framesCount; ++i) std::free(const_cast<float*>(self->frameVertices[i]));
    std::free(self->frameVertices);
    std::free(self->super.curves);
    std::free(self->frames);
    std::free(self);
}

void applyFFD(const spTimeline* timeline, spSkeleton* skeleton, float, float time, spEvent**, int*, float alpha) {
    auto* self = reinterpret_cast<const spFFDTimeline*>(timeline);
    spSlot* slot = skeleton->slots[self->slotIndex];
    const int n = self->framesCount;
    // The vertices fit one attachment only, so the timeline does nothing while the slot shows a
    // different one.
    if (slot->attachment != self->attachment || n < 1 || time < self->frames[0]) return;
    const int count = self->frameVerticesCount;
    // An existing buffer that is large enough is reused. Otherwise it is replaced, not resized,
    // because its old contents are not blended below.
    if (slot->attachmentVerticesCount < count && slot->attachmentVerticesCapacity < count) {
        std::free(slot->attachmentVertices);
        slot->attachmentVertices = allocZeroed<float>(count);
        slot->attachmentVerticesCapacity = slot->attachmentVertices ? count : 0;
        // No memory for the deformed vertices: the attachment keeps its own.
        if (!slot->attachmentVertices) {
            slot->attachmentVerticesCount = 0;
            return;
        }
    }
    // A different count means the vertices in the buffer belong to another shape, so there is
    // nothing sensible to blend from. After a new allocation the count is still the old, smaller
    // one, so zeroed vertices are not mixed in either.
    if (slot->attachmentVerticesCount != count) alpha = 1;
    slot->attachmentVerticesCount = count;
    float* vertices = slot->attachmentVertices;
    if (time >= self->frames[n - 1]) {
        const float* last = self->frameVertices[n - 1];
        for (int i = 0; i < count; ++i) vertices[i] = alpha < 1 ? vertices[i] + (last[i] - vertices[i]) * alpha : last[i];
        return;
    }
    const int frameIndex = searchFrame(self->frames, n, time, 1);
    const float percent = easedPercent(&self->super, self->frames, frameIndex, 1, time);
    // Read without a null check, so each frame must have been stored by a successful
    // spFFDTimeline_setFrame before the timeline is applied.
    const float* previous = self->frameVertices[frameIndex - 1];
    const float* next = self->frameVertices[frameIndex];
    for (int i = 0; i < count; ++i) {
        const float value = previous[i] + (next[i] - previous[i]) * percent;
        vertices[i] = alpha < 1 ? vertices[i] + (value - vertices[i]) * alpha : value;
    }
}

const spTimelineVtable ffdVtable = {applyFFD, disposeFFDTimeline};

// --- IK constraint --------------------------------------------------------

void disposeIkConstraintTimeline(spTimeline* timeline) {
    auto* self = reinterpret_cast<spIkConstraintTimeline*>(timeline);
    std::free(self->super.curves);
    std::free(self->frames);
    std::free(self);
}

void applyIkConstraint(const spTimeline* timeline, spSkeleton* skeleton, float, float time, spEvent**, int*,
                       float alpha) {
    auto* self = reinterpret_cast<const spIkConstraintTimeline*>(timeline);
    const int n = self->framesCount;
    if (n < 3 || time < self->frames[0]) return;
    // The index is checked against the skeleton in hand, so a timeline naming a constraint it
    // lacks is skipped.
    if (self->ikConstraintIndex < 0 || self->ikConstraintIndex >= skeleton->ikConstraintsCount) return;
    spIkConstraint* constraint = skeleton->ikConstraints[self->ikConstraintIndex];
    if (time >= self->frames[n - 3]) {
        constraint->mix += (self->frames[n - 2] - constraint->mix) * alpha;
        // The bend direction is a choice and not a quantity, so it is set whole, whatever alpha
        // is.
        constraint->bendDirection = int(self->frames[n - 1]);
        return;
    }
    const int frameIndex = searchFrame(self->frames, n, time, 3);
    const float percent = easedPercent(&self->super, self->frames, frameIndex, 3, time);
    const float previousMix = self->frames[frameIndex - 2];
    const float mix = previousMix + (self->frames[frameIndex + 1] - previousMix) * percent;
    constraint->mix += (mix - constraint->mix) * alpha;
    // frameIndex - 1 is the previous frame's third float: the mix glides towards the next key, but
    // the bend direction changes only when that key is reached.
    constraint->bendDirection = int(self->frames[frameIndex - 1]);
}

const spTimelineVtable ikConstraintVtable = {applyIkConstraint, disposeIkConstraintTimeline};

}  // namespace

// Accepts null, so owners can pass empty entries without checking.
void spTimeline_dispose(spTimeline* self) {
    if (self) self->vtable->dispose(self);
}

// Does not check for null, unlike spTimeline_dispose; spAnimation_mix skips empty entries before
// calling it.
void spTimeline_apply(const spTimeline* self, spSkeleton* skeleton, float lastTime, float time, spEvent** firedEvents,
                      int* eventsCount, float alpha) {
    self->vtable->apply(self, skeleton, lastTime, time, firedEvents, eventsCount, alpha);
}

spAnimation* spAnimation_create(const char* name, int timelinesCount) {
    spAnimation* self = allocZeroed<spAnimation>();
    if (!self) return nullptr;
    self->name = copyText(name);
    self->timelines = allocZeroed<spTimeline*>(timelinesCount);
    // A failed name copy or timeline array undoes the whole creation. timelinesCount is still 0 at
    // this point, so the disposer does not walk a missing array.
    if (!copied(name, self->name) || !self->timelines) {
        spAnimation_dispose(self);
        return nullptr;
    }
    self->timelinesCount = timelinesCount;
    return self;
}

// The animation owns its timelines and its copy of the name, so a timeline placed in one animation
// must not be disposed of elsewhere.
void spAnimation_dispose(spAnimation* self) {
    if (!self) return;
    for (int i = 0; i < self->timelinesCount; ++i) spTimeline_dispose(self->timelines[i]);
    std::free(self->timelines);
    freeText(self->name);
    std::free(self);
}

void spAnimation_apply(const spAnimation* self, spSkeleton* skeleton, float lastTime, float time, int loop,
                       spEvent** events, int* eventsCount) {
    // Alpha 1 takes blended values all the way to the keyed pose.
    spAnimation_mix(self, skeleton, lastTime, time, loop, events, eventsCount, 1);
}

void spAnimation_mix(const spAnimation* self, spSkeleton* skeleton, float lastTime, float time, int loop,
                     spEvent** events, int* eventsCount, float alpha) {
    // A zero duration is left alone because fmod by zero gives NaN.
    if (loop && self->duration != 0) {
        // Both times are folded, which is how a wrap becomes visible: with duration 2, going from
        // 1.9 to 2.1 becomes lastTime 1.9 and time about 0.1, and the timelines take lastTime >
        // time as a new lap.
        time = std::fmod(time, self->duration);
        lastTime = std::fmod(lastTime, self->duration);
    }
    for (int i = 0; i < self->timelinesCount; ++i)
        if (self->timelines[i]) spTimeline_apply(self->timelines[i], skeleton, lastTime, time, events, eventsCount, alpha);
}

void spCurveTimeline_setStepped(spCurveTimeline* self, int frameIndex) {
    // The last frame has no gap after it and so no curve, which lets callers set a curve for each
    // frame without treating the last one apart.
    if (frameIndex < 0 || frameIndex >= self->curvesCount) return;
    self->curves[frameIndex * curveSize] = curveStepped;
}

void spCurveTimeline_setCurve(spCurveTimeline* self, int frameIndex, float cx1, float cy1, float cx2, float cy2) {
    if (frameIndex < 0 || frameIndex >= self->curvesCount) return;
    const float subdiv1 = 1.0f / bezierSegments, subdiv2 = subdiv1 * subdiv1, subdiv3 = subdiv2 * subdiv1;
    const float pre1 = 3 * subdiv1, pre2 = 3 * subdiv2, pre4 = 6 * subdiv2, pre5 = 6 * subdiv3;
    const float tmp1x = -cx1 * 2 + cx2, tmp1y = -cy1 * 2 + cy2;
    const float tmp2x = (cx1 - cx2) * 3 + 1, tmp2y = (cy1 - cy2) * 3 + 1;
    // With the start at 0, the first difference is also the value at t = 0.1. For control points
    // at 1/3 and 2/3 both tmp terms vanish, each step is 0.1, and the table is a straight line.
    float dfx = cx1 * pre1 + tmp1x * pre2 + tmp2x * subdiv3;
    float dfy = cy1 * pre1 + tmp1y * pre2 + tmp2y * subdiv3;
    float ddfx = tmp1x * pre4 + tmp2x * pre5;
    float ddfy = tmp1y * pre4 + tmp2y * pre5;
    const float dddfx = tmp2x * pre5;
    const float dddfy = tmp2y * pre5;
    float x = dfx, y = dfy;
    float* curves = self->curves + frameIndex * curveSize;
    curves[0] = curveBezier;
    for (int i = 1; i < curveSize; i += 2) {
        curves[i] = x;
        curves[i + 1] = y;
        // The order matters: the first difference takes the current second difference before that
        // one is advanced by the constant third difference.
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
        x += dfx;
        y += dfy;
    }
}

// frameIndex is the frame that starts the gap. It is not range-checked, so it must be below
// curvesCount.
float spCurveTimeline_getCurvePercent(const spCurveTimeline* self, int frameIndex, float percent) {
    percent = clampPercent(percent);
    const float* curves = self->curves + frameIndex * curveSize;
    const float type = curves[0];
    if (type == curveLinear) return percent;
    // Zero keeps the previous key's value until the next key takes over.
    if (type == curveStepped) return 0;
    float x = 0;
    for (int i = 1; i < curveSize; i += 2) {
        x = curves[i];
        if (x >= percent) {
            // The first segment starts at the implied (0, 0). For control points (0.5, 0) and
            // (0.5, 1) the first stored point is (0.136, 0.028), so a percent of 0.068 gives
            // 0.014.
            const float previousX = i == 1 ? 0 : curves[i - 2];
            const float previousY = i == 1 ? 0 : curves[i - 1];
            return previousY + (curves[i + 1] - previousY) * (percent - previousX) / (x - previousX);
        }
    }
    // percent lies beyond the last stored point, so the final segment runs to the implied (1, 1).
    // As percent is at most 1 and greater than x here, 1 - x is above zero.
    const float y = curves[curveSize - 1];
    return y + (1 - y) * (percent - x) / (1 - x);
}

spRotateTimeline* spRotateTimeline_create(int framesCount) {
    return createBaseTimeline(framesCount, 2, SP_TIMELINE_ROTATE, &rotateVtable);
}

// frameIndex counts frames and is scaled to floats here. As in the other setFrame functions it is
// not range-checked, so it must be below the count given at creation.
void spRotateTimeline_setFrame(spRotateTimeline* self, int frameIndex, float time, float angle) {
    frameIndex *= 2;
    self->frames[frameIndex] = time;
    self->frames[frameIndex + 1] = angle;
}

spTranslateTimeline* spTranslateTimeline_create(int framesCount) {
    return createBaseTimeline(framesCount, 3, SP_TIMELINE_TRANSLATE, &translateVtable);
}

void spTranslateTimeline_setFrame(spTranslateTimeline* self, int frameIndex, float time, float x, float y) {
    frameIndex *= 3;
    self->frames[frameIndex] = time;
    self->frames[frameIndex + 1] = x;
    self->frames[frameIndex + 2] = y;
}

spScaleTimeline* spScaleTimeline_create(int framesCount) {
    return createBaseTimeline(framesCount, 3, SP_TIMELINE_SCALE, &scaleVtable);
}

spColorTimeline* spColorTimeline_create(int framesCount) {
    spColorTimeline* self = allocZeroed<spColorTimeline>();
    if (!self) return nullptr;
    initCurveTimeline(&self->super, SP_TIMELINE_COLOR, &colorVtable, framesCount);
    self->framesCount = framesCount * 5;
    self->frames = allocZeroed<float>(self->framesCount);
    // framesCount is already set here, unlike in the timelines that own an item per key; this
    // disposer does not loop over it.
    if (!self->frames || !self->super.curves) {
        disposeColorTimeline(&self->super.super);
        return nullptr;
    }
    return self;
}

void spColorTimeline_setFrame(spColorTimeline* self, int frameIndex, float time, float r, float g, float b, float a) {
    frameIndex *= 5;
    self->frames[frameIndex] = time;
    self->frames[frameIndex + 1] = r;
    self->frames[frameIndex + 2] = g;
    self->frames[frameIndex + 3] = b;
    self->frames[frameIndex + 4] = a;
}

spAttachmentTimeline* spAttachmentTimeline_create(int framesCount) {
    spAttachmentTimeline* self = allocZeroed<spAttachmentTimeline>();
    if (!self) return nullptr;
    initTimeline(&self->super, SP_TIMELINE_ATTACHMENT, &attachmentVtable);
    self->frames = allocZeroed<float>(framesCount);
    self->attachmentNames = allocZeroed<const char*>(framesCount);
    if (!self->frames || !self->attachmentNames) {
        disposeAttachmentTimeline(&self->super);
        return nullptr;
    }
    // Set last, because the disposer walks attachmentNames up to this count and must see 0 if that
    // array failed.
    self->framesCount = framesCount;
    return self;
}

int spAttachmentTimeline_setFrame(spAttachmentTimeline* self, int frameIndex, float time,
                                  const char* attachmentName) {
    self->frames[frameIndex] = time;
    // Frees the name of an earlier call, so a frame can be set again. The new name is copied and
    // the caller keeps its own string.
    freeText(self->attachmentNames[frameIndex]);
    self->attachmentNames[frameIndex] = copyText(attachmentName);
    // The result tells whether the name was copied. On failure the frame's time has already been
    // written.
    return copied(attachmentName, self->attachmentNames[frameIndex]);
}

spEventTimeline* spEventTimeline_create(int framesCount) {
    spEventTimeline* self = allocZeroed<spEventTimeline>();
    if (!self) return nullptr;
    initTimeline(&self->super, SP_TIMELINE_EVENT, &eventVtable);
    self->frames = allocZeroed<float>(framesCount);
    self->events = allocZeroed<spEvent*>(framesCount);
    if (!self->frames || !self->events) {
        disposeEventTimeline(&self->super);
        return nullptr;
    }
    self->framesCount = framesCount;
    return self;
}

void spEventTimeline_setFrame(spEventTimeline* self, int frameIndex, float time, spEvent* event) {
    self->frames[frameIndex] = time;
    // The timeline takes ownership of event and disposes of the one it replaces, so the caller
    // must not dispose of it afterwards.
    spEvent_dispose(self->events[frameIndex]);
    self->events[frameIndex] = event;
}

spDrawOrderTimeline* spDrawOrderTimeline_create(int framesCount, int slotsCount) {
    spDrawOrderTimeline* self = allocZeroed<spDrawOrderTimeline>();
    if (!self) return nullptr;
    initTimeline(&self->super, SP_TIMELINE_DRAWORDER, &drawOrderVtable);
    self->frames = allocZeroed<float>(framesCount);
    self->drawOrders = allocZeroed<const int*>(framesCount);
    // Sets the length of each order copied later; spDrawOrderTimeline_setFrame reads that many
    // ints from its argument.
    self->slotsCount = slotsCount;
    if (!self->frames || !self->drawOrders) {
        disposeDrawOrderTimeline(&self->super);
        return nullptr;
    }
    self->framesCount = framesCount;
    return self;
}

int spDrawOrderTimeline_setFrame(spDrawOrderTimeline* self, int frameIndex, float time,
                                 const int* drawOrder) {
    self->frames[frameIndex] = time;
    std::free(const_cast<int*>(self->drawOrders[frameIndex]));
    // Cleared before anything can fail, so the frame never keeps a freed pointer. A null drawOrder
    // then succeeds as the setup order, while a failed copy returns 0.
    self->drawOrders[frameIndex] = nullptr;
    if (!drawOrder) return 1;
    int* copy = allocZeroed<int>(self->slotsCount);
    if (!copy) return 0;
    std::memcpy(copy, drawOrder, sizeof(int) * size_t(self->slotsCount));
    self->drawOrders[frameIndex] = copy;
    return 1;
}

spFFDTimeline* spFFDTimeline_create(int framesCount, int frameVerticesCount) {
    spFFDTimeline* self = allocZeroed<spFFDTimeline>();
    if (!self) return nullptr;
    initCurveTimeline(&self->super, SP_TIMELINE_FFD, &ffdVtable, framesCount);
    self->frames = allocZeroed<float>(framesCount);
    self->frameVertices = allocZeroed<const float*>(framesCount);
    // Every frame has the same number of floats, which is also the length applyFFD gives the
    // slot's vertices.
    self->frameVerticesCount = frameVerticesCount;
    if (!self->frames || !self->frameVertices || !self->super.curves) {
        disposeFFDTimeline(&self->super.super);
        return nullptr;
    }
    self->framesCount = framesCount;
    return self;
}

int spFFDTimeline_setFrame(spFFDTimeline* self, int frameIndex, float time, const float* vertices) {
    self->frames[frameIndex] = time;
    std::free(const_cast<float*>(self->frameVertices[frameIndex]));
    float* copy = allocZeroed<float>(self->frameVerticesCount);
    self->frameVertices[frameIndex] = copy;
    if (!copy) return 0;
    // With null vertices the frame keeps its zeroed copy, so it is still a valid key.
    if (vertices) std::memcpy(copy, vertices, sizeof(float) * size_t(self->frameVerticesCount));
    return 1;
}

spIkConstraintTimeline* spIkConstraintTimeline_create(int framesCount) {
    spIkConstraintTimeline* self = allocZeroed<spIkConstraintTimeline>();
    if (!self) return nullptr;
    initCurveTimeline(&self->super, SP_TIMELINE_IKCONSTRAINT, &ikConstraintVtable, framesCount);
    // Three floats per frame: time, mix and bend direction.
    self->framesCount = framesCount * 3;
    self->frames = allocZeroed<float>(self->framesCount);
    if (!self->frames || !self->super.curves) {
        disposeIkConstraintTimeline(&self->super.super);
        return nullptr;
    }
    return self;
}

void spIkConstraintTimeline_setFrame(spIkConstraintTimeline* self, int frameIndex, float time, float mix,
                                     int bendDirection) {
    frameIndex *= 3;
    self->frames[frameIndex] = time;
    self->frames[frameIndex + 1] = mix;
    // Kept as a float to share the array with time and mix; applyIkConstraint casts it back to
    // int.
    self->frames[frameIndex + 2] = float(bendDirection);
}

spFlipTimeline* spFlipTimeline_create(int framesCount, int x) {
    spFlipTimeline* self = allocZeroed<spFlipTimeline>();
    if (!self) return nullptr;
    // x picks the axis for the timeline's whole life: nonzero drives flipX and zero flipY, with
    // the type set to match.
    initTimeline(&self->super, x ? SP_TIMELINE_FLIPX : SP_TIMELINE_FLIPY, &flipVtable);
    self->x = x;
    self->framesCount = framesCount * 2;
    self->frames = allocZeroed<float>(self->framesCount);
    if (!self->frames) {
        disposeFlipTimeline(&self->super);
        return nullptr;
    }
    return self;
}

void spFlipTimeline_setFrame(spFlipTimeline* self, int frameIndex, float time, int flip) {
    frameIndex *= 2;
    self->frames[frameIndex] = time;
    // Stored as a float beside its time, and turned back into an int when applied.
    self->frames[frameIndex + 1] = float(flip);
}
