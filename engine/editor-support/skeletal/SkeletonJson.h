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
    // The error was already said in a line of its own (the content budget's).
    int errorSaid;
} spSkeletonJson;

// A reader with scale 1 and an atlas attachment loader of its own.
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
void spSkeletonJson_dispose(spSkeletonJson* self);
// New skeleton data (the caller owns it), or null on a fatal error.
// `file` names the document in the lines of the content budget.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* self, const char* json);
spSkeletonData* spSkeletonJson_readSkeletonDataNamed(spSkeletonJson* self, const char* json,
                                                     const char* file);
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* self, const char* path);

}
