#pragma once

// Turns a skin entry of a skeleton file into an attachment.

#include "engine/editor-support/skeletal/Attachment.h"

extern "C" {

struct spSkin;
struct spAttachmentLoader;

typedef struct spAttachmentLoaderVtable {
    spAttachment* (*newAttachment)(struct spAttachmentLoader* self, struct spSkin* skin, spAttachmentType type,
                                   const char* name, const char* path);
    void (*dispose)(struct spAttachmentLoader* self);
} spAttachmentLoaderVtable;

typedef struct spAttachmentLoader {
    const char* error1;  // the message of the last error
    const char* error2;  // its value
    int outOfMemory;     // the last attachment failed for want of memory
    const spAttachmentLoaderVtable* vtable;
} spAttachmentLoader;

// Calls the loader's dispose operation and frees the loader.
void spAttachmentLoader_dispose(spAttachmentLoader* self);
// Clears the two error texts, then asks the loader; null when it cannot.
spAttachment* spAttachmentLoader_newAttachment(spAttachmentLoader* self, struct spSkin* skin, spAttachmentType type,
                                               const char* name, const char* path);

}

namespace mosaic {
namespace skeletal {
// For loader implementations: records the error pair.
void setAttachmentLoaderError(spAttachmentLoader* self, const char* error1, const char* error2);
void clearAttachmentLoaderErrors(spAttachmentLoader* self);
}  // namespace skeletal
}  // namespace mosaic
