/*
 * Sets up and tears down the base fields of an attachment and routes disposal to its kind through
 * the vtable.
 */
#include "engine/editor-support/skeletal/Attachment.h"

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

void spAttachment_dispose(spAttachment* self) {
    if (self) self->vtable->dispose(self);
}

namespace mosaic {
namespace skeletal {

bool initAttachment(spAttachment* self, const char* name, spAttachmentType type,
                    const spAttachmentVtable* vtable) {
    self->name = copyText(name);
    self->type = type;
    // Set even when the name copy failed, so the caller can still dispose the attachment.
    self->vtable = vtable;
    return copied(name, self->name);
}

void deinitAttachment(spAttachment* self) { freeText(self->name); }

}  // namespace skeletal
}  // namespace mosaic
