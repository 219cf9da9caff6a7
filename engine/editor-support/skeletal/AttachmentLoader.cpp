/*
 * Calls a loader through its vtable and keeps its error state, which is reset before each new
 * attachment.
 */
#include "engine/editor-support/skeletal/AttachmentLoader.h"

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

namespace mosaic {
namespace skeletal {

void clearAttachmentLoaderErrors(spAttachmentLoader* self) {
    freeText(self->error1);
    freeText(self->error2);
    // Nulled so that the next clear does not free the same text twice.
    self->error1 = nullptr;
    self->error2 = nullptr;
    self->outOfMemory = 0;
}

void setAttachmentLoaderError(spAttachmentLoader* self, const char* error1, const char* error2) {
    clearAttachmentLoaderErrors(self);
    // Copied, so callers may pass a temporary string.
    self->error1 = copyText(error1);
    self->error2 = copyText(error2);
}

}  // namespace skeletal
}  // namespace mosaic

using namespace mosaic::skeletal;

void spAttachmentLoader_dispose(spAttachmentLoader* self) {
    if (!self) return;
    // This must release only what the loader holds, since the struct itself is freed next.
    self->vtable->dispose(self);
    std::free(self);
}

spAttachment* spAttachmentLoader_newAttachment(spAttachmentLoader* self, struct spSkin* skin, spAttachmentType type,
                                               const char* name, const char* path) {
    clearAttachmentLoaderErrors(self);
    return self->vtable->newAttachment(self, skin, type, name, path);
}
