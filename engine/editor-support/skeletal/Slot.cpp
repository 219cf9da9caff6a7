/*
 * Keeps a slot's live colour and attachment, starting from its setup data and returning to it on
 * request. Attachment changes here go through spSlot_setAttachment, which also resets the deform
 * state.
 */
#include "engine/editor-support/skeletal/Slot.h"

#include "engine/editor-support/skeletal/Bone.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"
#include "engine/editor-support/skeletal/SkeletonData.h"

using namespace mosaic::skeletal;

spSlot* spSlot_create(spSlotData* data, spBone* bone) {
    spSlot* self = allocZeroed<spSlot>();
    if (!self) return nullptr;
    self->data = data;
    self->bone = bone;
    // Needs data and bone set first: it follows the bone to its skeleton for the slot list and the
    // time.
    spSlot_setToSetupPose(self);
    return self;
}

void spSlot_dispose(spSlot* self) {
    if (!self) return;
    // The attachment is not freed here, because the skin that lists it owns it.
    std::free(self->attachmentVertices);
    std::free(self);
}

void spSlot_setAttachment(spSlot* self, spAttachment* attachment) {
    self->attachment = attachment;
    self->attachmentTime = self->bone->skeleton->time;
    // Offsets made for the previous attachment must not bend the new one; the buffer and its
    // capacity stay for reuse.
    self->attachmentVerticesCount = 0;
}

void spSlot_setToSetupPose(spSlot* self) {
    self->r = self->data->r;
    self->g = self->data->g;
    self->b = self->data->b;
    self->a = self->data->a;
    spAttachment* attachment = nullptr;
    if (self->data->attachmentName) {
        spSkeleton* skeleton = self->bone->skeleton;
        int index = self->data->index;
        // The stored index counts only if that place holds this very record; otherwise the list is
        // searched, and -1 remains when nothing matches.
        const bool listed = index >= 0 && index < skeleton->data->slotsCount &&
                            skeleton->data->slots[index] == self->data;
        if (!listed) index = -1;
        for (int i = 0; !listed && i < skeleton->data->slotsCount; ++i)
            if (skeleton->data->slots[i] == self->data) {
                index = i;
                break;
            }
        attachment = spSkeleton_getAttachmentForSlotIndex(skeleton, index, self->data->attachmentName);
    }
    spSlot_setAttachment(self, attachment);
}
