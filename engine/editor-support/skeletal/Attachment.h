#pragma once

// Base of every attachment: what skins hold and slots show.

extern "C" {

typedef enum {
    SP_ATTACHMENT_REGION = 0,
    SP_ATTACHMENT_BOUNDING_BOX = 1,
    SP_ATTACHMENT_MESH = 2,
    SP_ATTACHMENT_SKINNED_MESH = 3
} spAttachmentType;

struct spAttachment;

typedef struct spAttachmentVtable {
    void (*dispose)(struct spAttachment* self);
} spAttachmentVtable;

typedef struct spAttachment {
    const char* name;
    spAttachmentType type;
    const spAttachmentVtable* vtable;
} spAttachment;

// Calls the attachment's own dispose operation.
void spAttachment_dispose(spAttachment* self);

}

namespace mosaic {
namespace skeletal {
// Sets the base fields; the kind's dispose must end with deinitAttachment.
// False when there was no memory for the name (the caller disposes).
bool initAttachment(spAttachment* self, const char* name, spAttachmentType type,
                    const spAttachmentVtable* vtable);
void deinitAttachment(spAttachment* self);
}  // namespace skeletal
}  // namespace mosaic
