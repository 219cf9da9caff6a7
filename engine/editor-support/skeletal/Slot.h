/*
 * Joins read-only setup data and a bone to the state that changes while posing; the slot owns only
 * its deform buffer.
 */
#pragma once

// A posed slot: its colour and the attachment it shows.

#include "engine/editor-support/skeletal/Attachment.h"
#include "engine/editor-support/skeletal/SlotData.h"

extern "C" {

struct spBone;

typedef struct spSlot {
    const spSlotData* data;
    struct spBone* bone;
    float r, g, b, a;
    spAttachment* attachment;
    int attachmentVerticesCapacity;
    // Floats in use; 0 means the attachment is drawn undeformed.
    int attachmentVerticesCount;
    float* attachmentVertices;
    float attachmentTime;
} spSlot;

spSlot* spSlot_create(spSlotData* data, struct spBone* bone);
void spSlot_dispose(spSlot* self);
void spSlot_setAttachment(spSlot* self, spAttachment* attachment);
void spSlot_setToSetupPose(spSlot* self);

}
