#pragma once

// One posed instance of a skeleton's setup data.

#include "engine/editor-support/skeletal/Bone.h"
#include "engine/editor-support/skeletal/IkConstraint.h"
#include "engine/editor-support/skeletal/SkeletonData.h"
#include "engine/editor-support/skeletal/Skin.h"
#include "engine/editor-support/skeletal/Slot.h"

extern "C" {

typedef struct spSkeleton {
    spSkeletonData* data;
    int bonesCount;
    spBone** bones;
    spBone* root;
    int slotsCount;
    spSlot** slots;
    spSlot** drawOrder;
    int ikConstraintsCount;
    spIkConstraint** ikConstraints;
    spSkin* skin;
    float r, g, b, a;
    float time;
    int flipX, flipY;
    float x, y;
    // The update order of bones around the IK constraints.
    int boneCacheCount;
    int* boneCacheCounts;
    spBone*** boneCache;
} spSkeleton;

// Null when out of memory.
spSkeleton* spSkeleton_create(spSkeletonData* data);
void spSkeleton_dispose(spSkeleton* self);
// 0 (and no cache) when out of memory.
int spSkeleton_updateCache(spSkeleton* self);
void spSkeleton_updateWorldTransform(const spSkeleton* self);
void spSkeleton_setToSetupPose(const spSkeleton* self);
void spSkeleton_setBonesToSetupPose(const spSkeleton* self);
void spSkeleton_setSlotsToSetupPose(const spSkeleton* self);
spBone* spSkeleton_findBone(const spSkeleton* self, const char* boneName);
spSlot* spSkeleton_findSlot(const spSkeleton* self, const char* slotName);
void spSkeleton_setSkin(spSkeleton* self, spSkin* skin);
// A null name clears the skin; 0 when the data has no skin of that name.
int spSkeleton_setSkinByName(spSkeleton* self, const char* skinName);
spAttachment* spSkeleton_getAttachmentForSlotName(const spSkeleton* self, const char* slotName,
                                                  const char* attachmentName);
spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* self, int slotIndex, const char* attachmentName);
// 0 when the slot or the attachment is not found; a null name clears the slot.
int spSkeleton_setAttachment(spSkeleton* self, const char* slotName, const char* attachmentName);
void spSkeleton_update(spSkeleton* self, float deltaTime);

}
