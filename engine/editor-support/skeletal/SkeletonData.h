/*
 * Declares the record that holds one skeleton's setup data, together with its C functions to
 * create, search and dispose it. Arrays come with a count beside them, and the finders scan these
 * by name.
 */
#pragma once

// Everything one skeleton file describes: the setup data that posed
// skeletons are built on. It owns all its records.

#include "engine/editor-support/skeletal/BoneData.h"
#include "engine/editor-support/skeletal/EventData.h"
#include "engine/editor-support/skeletal/IkConstraintData.h"
#include "engine/editor-support/skeletal/SlotData.h"

extern "C" {

// Declared without their contents, because the record below holds just pointers to them.
struct spSkin;
struct spAnimation;

typedef struct spSkeletonData {
    const char* version;
    const char* hash;
    float width, height;
    int bonesCount;
    spBoneData** bones;
    int slotsCount;
    spSlotData** slots;
    int skinsCount;
    struct spSkin** skins;
    // Borrowed: disposal frees skins through the list above. It may be null, and attachment
    // lookups check for that.
    struct spSkin* defaultSkin;
    int eventsCount;
    spEventData** events;
    int animationsCount;
    struct spAnimation** animations;
    int ikConstraintsCount;
    spIkConstraintData** ikConstraints;
} spSkeletonData;

spSkeletonData* spSkeletonData_create(void);
void spSkeletonData_dispose(spSkeletonData* self);
spBoneData* spSkeletonData_findBone(const spSkeletonData* self, const char* boneName);
// Returns -1 for a null or unknown name, where the finders that return a record give null.
int spSkeletonData_findBoneIndex(const spSkeletonData* self, const char* boneName);
int spSkeletonData_findSlotIndex(const spSkeletonData* self, const char* slotName);
struct spSkin* spSkeletonData_findSkin(const spSkeletonData* self, const char* skinName);
spEventData* spSkeletonData_findEvent(const spSkeletonData* self, const char* eventName);
struct spAnimation* spSkeletonData_findAnimation(const spSkeletonData* self, const char* animationName);
spIkConstraintData* spSkeletonData_findIkConstraint(const spSkeletonData* self, const char* ikConstraintName);

}
