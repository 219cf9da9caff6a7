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
} spSlotData;

spSlotData* spSlotData_create(const char* name, spBoneData* boneData);
void spSlotData_dispose(spSlotData* self);
// Replaces the setup attachment name with a copy; null clears it.
void spSlotData_setAttachmentName(spSlotData* self, const char* attachmentName);

}
