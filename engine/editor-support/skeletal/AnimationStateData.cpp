/*
 * Keeps fade durations in a two-level linked list: one entry per animation being left, each with a
 * list of the animations that can follow it. Setting a pair creates the missing entries or
 * overwrites the stored duration, and looking one up walks the same lists by pointer and falls
 * back to the default. Pairs have a direction, so a duration from walk to run says nothing about
 * run to walk.
 */
#include "engine/editor-support/skeletal/AnimationStateData.h"

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

using namespace mosaic::skeletal;

spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData) {
    spAnimationStateData* self = allocZeroed<spAnimationStateData>();
    if (!self) return nullptr;
    self->skeletonData = skeletonData;
    return self;
}

// Frees both list levels, but neither the animations nor the skeleton data they point to.
void spAnimationStateData_dispose(spAnimationStateData* self) {
    if (!self) return;
    spAnimationStateDataFromEntry* from = self->entries;
    while (from) {
        spAnimationStateDataToEntry* to = from->toEntries;
        while (to) {
            spAnimationStateDataToEntry* nextTo = to->next;
            std::free(to);
            to = nextTo;
        }
        spAnimationStateDataFromEntry* nextFrom = from->next;
        std::free(from);
        from = nextFrom;
    }
    std::free(self);
}

int spAnimationStateData_setMixByName(spAnimationStateData* self, const char* fromName,
                                      const char* toName, float duration) {
    spAnimation* from = spSkeletonData_findAnimation(self->skeletonData, fromName);
    spAnimation* to = spSkeletonData_findAnimation(self->skeletonData, toName);
    // Nothing is stored unless both names are found; the result is then that of setMix.
    return from && to && spAnimationStateData_setMix(self, from, to, duration);
}

int spAnimationStateData_setMix(spAnimationStateData* self, spAnimation* from, spAnimation* to,
                                float duration) {
    spAnimationStateDataFromEntry* fromEntry = self->entries;
    while (fromEntry && fromEntry->animation != from) fromEntry = fromEntry->next;
    if (!fromEntry) {
        fromEntry = allocZeroed<spAnimationStateDataFromEntry>();
        if (!fromEntry) return 0;
        fromEntry->animation = from;
        // Linked in before its pair exists. If the pair's allocation fails below, the entry stays
        // with an empty list, and lookups for it still give the default.
        fromEntry->next = self->entries;
        self->entries = fromEntry;
    }
    // An existing pair is overwritten, so there is no more than one duration per pair and the
    // order of the list does not matter.
    for (spAnimationStateDataToEntry* toEntry = fromEntry->toEntries; toEntry; toEntry = toEntry->next)
        if (toEntry->animation == to) {
            toEntry->duration = duration;
            return 1;
        }
    auto* toEntry = allocZeroed<spAnimationStateDataToEntry>();
    if (!toEntry) return 0;
    toEntry->animation = to;
    toEntry->duration = duration;
    toEntry->next = fromEntry->toEntries;
    fromEntry->toEntries = toEntry;
    return 1;
}

float spAnimationStateData_getMix(const spAnimationStateData* self, const spAnimation* from, const spAnimation* to) {
    for (const spAnimationStateDataFromEntry* fromEntry = self->entries; fromEntry; fromEntry = fromEntry->next) {
        if (fromEntry->animation != from) continue;
        // A stored duration of 0 is returned as it is and forces a hard switch even when the
        // default is larger.
        for (const spAnimationStateDataToEntry* toEntry = fromEntry->toEntries; toEntry; toEntry = toEntry->next)
            if (toEntry->animation == to) return toEntry->duration;
    }
    return self->defaultMix;
}
