/*
 * Creates and frees a bone's setup data, which owns its name but not its parent.
 */
#include "engine/editor-support/skeletal/BoneData.h"

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

using namespace mosaic::skeletal;

spBoneData* spBoneData_create(const char* name, spBoneData* parent) {
    spBoneData* self = allocZeroed<spBoneData>();
    if (!self) return nullptr;
    self->name = copyText(name);
    if (!copied(name, self->name)) {
        std::free(self);
        return nullptr;
    }
    self->parent = parent;
    // Zeroed scales would collapse the bone, so a new one starts unscaled and inherits from its
    // parent.
    self->scaleX = 1;
    self->scaleY = 1;
    self->inheritScale = 1;
    self->inheritRotation = 1;
    return self;
}

void spBoneData_dispose(spBoneData* self) {
    if (!self) return;
    freeText(self->name);
    std::free(self);
}
