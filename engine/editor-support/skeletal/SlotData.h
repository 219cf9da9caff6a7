#pragma once

// Setup of one slot: where one attachment is drawn on a bone.

#include "engine/editor-support/skeletal/BoneData.h"

extern "C" {

typedef enum { SP_BLEND_MODE_NORMAL = 0, SP_BLEND_MODE_ADDITIVE, SP_BLEND_MODE_MULTIPLY, SP_BLEND_MODE_SCREEN } spBlendMode;

typedef struct spSlotData {
    const char* name;
    const spBoneData* boneData;
    const char* attachmentName;
    float r, g, b, a;
    spBlendMode blendMode;
    // Its place in the skeleton data's slots, as the reader lists it (a
    // search of the list for each slot made 100,000 slots take 23 s).
    int index;
} spSlotData;

spSlotData* spSlotData_create(const char* name, spBoneData* boneData);
void spSlotData_dispose(spSlotData* self);
// Replaces the setup attachment name with a copy; null clears it. 0 when
// there was no memory for the copy.
int spSlotData_setAttachmentName(spSlotData* self, const char* attachmentName);
}
