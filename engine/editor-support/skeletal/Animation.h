#pragma once

// Animations and their timelines. Each timeline changes one property of a
// skeleton from keyed frames (or fires events); applying an animation at a
// time sets the skeleton's local values, mixing blends them by alpha.

#include "engine/editor-support/skeletal/Attachment.h"
#include "engine/editor-support/skeletal/Event.h"

extern "C" {

struct spSkeleton;
struct spTimeline;

typedef enum {
    SP_TIMELINE_SCALE = 0,
    SP_TIMELINE_ROTATE,
    SP_TIMELINE_TRANSLATE,
    SP_TIMELINE_COLOR,
    SP_TIMELINE_ATTACHMENT,
    SP_TIMELINE_EVENT,
    SP_TIMELINE_DRAWORDER,
    SP_TIMELINE_FFD,
    SP_TIMELINE_IKCONSTRAINT,
    SP_TIMELINE_FLIPX,
    SP_TIMELINE_FLIPY
} spTimelineType;

typedef struct spTimelineVtable {
    // firedEvents may be null; it must have room for every event key of the
    // timeline (each fires at most once per apply).
    void (*apply)(const struct spTimeline* self, struct spSkeleton* skeleton, float lastTime, float time,
                  spEvent** firedEvents, int* eventsCount, float alpha);
    void (*dispose)(struct spTimeline* self);
} spTimelineVtable;

typedef struct spTimeline {
    spTimelineType type;
    const spTimelineVtable* vtable;
} spTimeline;

void spTimeline_dispose(spTimeline* self);
void spTimeline_apply(const spTimeline* self, struct spSkeleton* skeleton, float lastTime, float time,
                      spEvent** firedEvents, int* eventsCount, float alpha);

typedef struct spAnimation {
    const char* name;
    float duration;
    int timelinesCount;
    spTimeline** timelines;
} spAnimation;

// Every _create of this runtime answers null when out of memory.
spAnimation* spAnimation_create(const char* name, int timelinesCount);
void spAnimation_dispose(spAnimation* self);
void spAnimation_apply(const spAnimation* self, struct spSkeleton* skeleton, float lastTime, float time, int loop,
                       spEvent** events, int* eventsCount);
void spAnimation_mix(const spAnimation* self, struct spSkeleton* skeleton, float lastTime, float time, int loop,
                     spEvent** events, int* eventsCount, float alpha);

// Curve timelines: per frame interval one curve type (0 linear, 1 stepped,
// 2 bezier) followed by nine sampled bezier points.
typedef struct spCurveTimeline {
    spTimeline super;
    float* curves;
    // The segments between keys the curves are for: one fewer than the keys.
    // A file's curve on the last key has no segment and is not kept.
    int curvesCount;
} spCurveTimeline;

void spCurveTimeline_setStepped(spCurveTimeline* self, int frameIndex);
// Control points of a curve from (0, 0) to (1, 1).
void spCurveTimeline_setCurve(spCurveTimeline* self, int frameIndex, float cx1, float cy1, float cx2, float cy2);
float spCurveTimeline_getCurvePercent(const spCurveTimeline* self, int frameIndex, float percent);

// framesCount counts floats: frames holds the frame count times the frame size.
typedef struct spBaseTimeline {
    spCurveTimeline super;
    int framesCount;
    float* frames;  // time, values...
    int boneIndex;
} spBaseTimeline;

typedef spBaseTimeline spRotateTimeline;  // time, angle
typedef spBaseTimeline spTranslateTimeline;  // time, x, y
typedef spBaseTimeline spScaleTimeline;  // time, x, y

spRotateTimeline* spRotateTimeline_create(int framesCount);
void spRotateTimeline_setFrame(spRotateTimeline* self, int frameIndex, float time, float angle);
spTranslateTimeline* spTranslateTimeline_create(int framesCount);
// Also sets the frames of scale timelines.
void spTranslateTimeline_setFrame(spTranslateTimeline* self, int frameIndex, float time, float x, float y);
spScaleTimeline* spScaleTimeline_create(int framesCount);

typedef struct spColorTimeline {
    spCurveTimeline super;
    int framesCount;
    float* frames;  // time, r, g, b, a
    int slotIndex;
} spColorTimeline;

spColorTimeline* spColorTimeline_create(int framesCount);
void spColorTimeline_setFrame(spColorTimeline* self, int frameIndex, float time, float r, float g, float b, float a);

typedef struct spAttachmentTimeline {
    spTimeline super;
    int framesCount;
    float* frames;  // time
    int slotIndex;
    const char** attachmentNames;
} spAttachmentTimeline;

spAttachmentTimeline* spAttachmentTimeline_create(int framesCount);
// A null name shows no attachment; 0 when out of memory for the name.
int spAttachmentTimeline_setFrame(spAttachmentTimeline* self, int frameIndex, float time,
                                  const char* attachmentName);

typedef struct spEventTimeline {
    spTimeline super;
    int framesCount;
    float* frames;  // time
    spEvent** events;
} spEventTimeline;

spEventTimeline* spEventTimeline_create(int framesCount);
// Takes the event over; the frame's previous event is freed.
void spEventTimeline_setFrame(spEventTimeline* self, int frameIndex, float time, spEvent* event);

typedef struct spDrawOrderTimeline {
    spTimeline super;
    int framesCount;
    float* frames;  // time
    const int** drawOrders;
    int slotsCount;
} spDrawOrderTimeline;

// Null when out of memory; setFrame gives 0 when out of memory for its copy.
spDrawOrderTimeline* spDrawOrderTimeline_create(int framesCount, int slotsCount);
// The order is copied (slotsCount setup indices); null restores the setup order.
int spDrawOrderTimeline_setFrame(spDrawOrderTimeline* self, int frameIndex, float time,
                                 const int* drawOrder);

typedef struct spFFDTimeline {
    spCurveTimeline super;
    int framesCount;
    float* frames;  // time
    int frameVerticesCount;
    const float** frameVertices;
    int slotIndex;
    spAttachment* attachment;
} spFFDTimeline;

// Null when out of memory; setFrame gives 0 when out of memory for its copy.
spFFDTimeline* spFFDTimeline_create(int framesCount, int frameVerticesCount);
// The vertices are copied (frameVerticesCount floats).
int spFFDTimeline_setFrame(spFFDTimeline* self, int frameIndex, float time, const float* vertices);

typedef struct spIkConstraintTimeline {
    spCurveTimeline super;
    int framesCount;
    float* frames;  // time, mix, bend direction
    int ikConstraintIndex;
} spIkConstraintTimeline;

spIkConstraintTimeline* spIkConstraintTimeline_create(int framesCount);
void spIkConstraintTimeline_setFrame(spIkConstraintTimeline* self, int frameIndex, float time, float mix,
                                     int bendDirection);

typedef struct spFlipTimeline {
    spTimeline super;
    int x;
    int framesCount;
    float* frames;  // time, flip
    int boneIndex;
} spFlipTimeline;

spFlipTimeline* spFlipTimeline_create(int framesCount, int x);
void spFlipTimeline_setFrame(spFlipTimeline* self, int frameIndex, float time, int flip);

}
