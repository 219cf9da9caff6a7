#pragma once

// A polygon without texture, in bone space.

#include "engine/editor-support/skeletal/Attachment.h"

extern "C" {

typedef struct spBoundingBoxAttachment {
    spAttachment super;
    int verticesCount;
    float* vertices;
} spBoundingBoxAttachment;

spBoundingBoxAttachment* spBoundingBoxAttachment_create(const char* name);

}
