/*
 * Creates, changes and frees a slot's setup record, which owns copies of its name and attachment
 * name but only borrows the bone data.
 */
#include "engine/editor-support/skeletal/SlotData.h"

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

using namespace mosaic::skeletal;

spSlotData* spSlotData_create(const char* name, spBoneData* boneData) {
    spSlotData* self = allocZeroed<spSlotData>();
    if (!self) return nullptr;
    self->name = copyText(name);
    if (!copied(name, self->name)) {
        std::free(self);
        return nullptr;
    }
    self->boneData = boneData;
    // Opaque white by default; the other fields stay zero, meaning no attachment name and normal
    // blending.
    self->r = self->g = self->b = self->a = 1;
    return self;
}

void spSlotData_dispose(spSlotData* self) {
    if (!self) return;
    freeText(self->name);
    freeText(self->attachmentName);
    std::free(self);
}

int spSlotData_setAttachmentName(spSlotData* self, const char* attachmentName) {
    // The old name is gone even when the copy fails.
    freeText(self->attachmentName);
    self->attachmentName = copyText(attachmentName);
    return copied(attachmentName, self->attachmentName);
}
