/*
 * Creates and disposes the untextured polygon attachment, which starts with no vertices.
 */
#include "engine/editor-support/skeletal/BoundingBoxAttachment.h"

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

using namespace mosaic::skeletal;

namespace {

void disposeBoundingBoxAttachment(spAttachment* attachment) {
    // Valid because super is the first member and shares the struct's address.
    auto* self = reinterpret_cast<spBoundingBoxAttachment*>(attachment);
    // The attachment owns this array.
    std::free(self->vertices);
    deinitAttachment(attachment);
    std::free(self);
}

const spAttachmentVtable boundingBoxAttachmentVtable = {disposeBoundingBoxAttachment};

}  // namespace

spBoundingBoxAttachment* spBoundingBoxAttachment_create(const char* name) {
    spBoundingBoxAttachment* self = allocZeroed<spBoundingBoxAttachment>();
    if (!self) return nullptr;
    if (!initAttachment(&self->super, name, SP_ATTACHMENT_BOUNDING_BOX,
                        &boundingBoxAttachmentVtable)) {
        // Works on a half-made attachment because initAttachment sets the vtable even when it
        // fails.
        spAttachment_dispose(&self->super);
        return nullptr;
    }
    return self;
}
