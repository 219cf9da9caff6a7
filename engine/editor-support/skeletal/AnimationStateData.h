#pragma once

// Mix durations per pair of animations, with a default.

#include "engine/editor-support/skeletal/Animation.h"
#include "engine/editor-support/skeletal/SkeletonData.h"

extern "C" {

typedef struct spAnimationStateDataToEntry {
    spAnimation* animation;
    float duration;
    struct spAnimationStateDataToEntry* next;
} spAnimationStateDataToEntry;

typedef struct spAnimationStateDataFromEntry {
    spAnimation* animation;
    spAnimationStateDataToEntry* toEntries;
    struct spAnimationStateDataFromEntry* next;
} spAnimationStateDataFromEntry;

typedef struct spAnimationStateData {
    spSkeletonData* skeletonData;
    float defaultMix;
    spAnimationStateDataFromEntry* entries;  // newest first
} spAnimationStateData;

spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData);
void spAnimationStateData_dispose(spAnimationStateData* self);
// 0 when an animation is not found or there is no memory for the pair.
int spAnimationStateData_setMixByName(spAnimationStateData* self, const char* fromName,
                                      const char* toName, float duration);
int spAnimationStateData_setMix(spAnimationStateData* self, spAnimation* from, spAnimation* to,
                                float duration);
// The pair's duration, else the default mix.
float spAnimationStateData_getMix(const spAnimationStateData* self, const spAnimation* from, const spAnimation* to);

}
