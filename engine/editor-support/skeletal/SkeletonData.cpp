/*
 * Creates, searches and frees the setup data that skeletons are built on. The finders share one
 * linear search by name and report its cost to the common counter. Disposal frees the records list
 * by list and relies on the counts to say how many there are.
 */
#include "engine/editor-support/skeletal/SkeletonData.h"

#include <cstring>

#include "engine/editor-support/skeletal/Animation.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skin.h"

using namespace mosaic::skeletal;

namespace {

// Works for any record type with a name member, which must not be null in a listed record. Of two
// records with the same name the first is found. A null name returns -1 and is not counted as a
// search.
template <typename T>
int findNamedIndex(T* const* items, int count, const char* name) {
    if (!name) return -1;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(items[i]->name, name) == 0) {
            countSearched(i + 1);
            return i;
        }
    }
    countSearched(count);
    return -1;
}

// Turns the -1 of a miss into null, so it is never used as an index.
template <typename T>
T* findNamed(T* const* items, int count, const char* name) {
    const int index = findNamedIndex(items, count, name);
    return index < 0 ? nullptr : items[index];
}

}  // namespace

// Zeroed memory gives counts of 0 and null arrays, so a record that a load gives up on early can
// go straight to disposal.
spSkeletonData* spSkeletonData_create(void) { return allocZeroed<spSkeletonData>(); }

void spSkeletonData_dispose(spSkeletonData* self) {
    if (!self) return;
    // A count must not exceed the length of its array, as this loop and those below read that many
    // items.
    for (int i = 0; i < self->bonesCount; ++i) spBoneData_dispose(self->bones[i]);
    std::free(self->bones);
    for (int i = 0; i < self->slotsCount; ++i) spSlotData_dispose(self->slots[i]);
    std::free(self->slots);
    // defaultSkin is not disposed separately, so it has to be in this list as well to be freed,
    // and to be freed once.
    for (int i = 0; i < self->skinsCount; ++i) spSkin_dispose(self->skins[i]);
    std::free(self->skins);
    for (int i = 0; i < self->eventsCount; ++i) spEventData_dispose(self->events[i]);
    std::free(self->events);
    for (int i = 0; i < self->animationsCount; ++i) spAnimation_dispose(self->animations[i]);
    std::free(self->animations);
    for (int i = 0; i < self->ikConstraintsCount; ++i) spIkConstraintData_dispose(self->ikConstraints[i]);
    std::free(self->ikConstraints);
    freeText(self->hash);
    freeText(self->version);
    std::free(self);
}

spBoneData* spSkeletonData_findBone(const spSkeletonData* self, const char* boneName) {
    return findNamed(self->bones, self->bonesCount, boneName);
}

int spSkeletonData_findBoneIndex(const spSkeletonData* self, const char* boneName) {
    return findNamedIndex(self->bones, self->bonesCount, boneName);
}

// The index also serves as the slot index for skin lookups, so the slot order must not change once
// skins are filled.
int spSkeletonData_findSlotIndex(const spSkeletonData* self, const char* slotName) {
    return findNamedIndex(self->slots, self->slotsCount, slotName);
}

spSkin* spSkeletonData_findSkin(const spSkeletonData* self, const char* skinName) {
    return findNamed(self->skins, self->skinsCount, skinName);
}

spEventData* spSkeletonData_findEvent(const spSkeletonData* self, const char* eventName) {
    return findNamed(self->events, self->eventsCount, eventName);
}

spAnimation* spSkeletonData_findAnimation(const spSkeletonData* self, const char* animationName) {
    return findNamed(self->animations, self->animationsCount, animationName);
}

spIkConstraintData* spSkeletonData_findIkConstraint(const spSkeletonData* self, const char* ikConstraintName) {
    return findNamed(self->ikConstraints, self->ikConstraintsCount, ikConstraintName);
}
