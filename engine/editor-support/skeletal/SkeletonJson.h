#pragma once

// Reads a skeleton JSON document into skeleton data, creating attachments
// through an attachment loader and multiplying lengths by its scale.

#include "engine/editor-support/skeletal/Atlas.h"
#include "engine/editor-support/skeletal/AttachmentLoader.h"
#include "engine/editor-support/skeletal/SkeletonData.h"

extern "C" {

typedef struct spSkeletonJson {
    float scale;
    spAttachmentLoader* attachmentLoader;
    const char* error;  // the last error, at most 255 characters
    int ownsLoader;
} spSkeletonJson;

// A reader with scale 1 and an atlas attachment loader of its own.
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
void spSkeletonJson_dispose(spSkeletonJson* self);
// New skeleton data (the caller owns it), or null on a fatal error.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* self, const char* json);
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* self, const char* path);

}
