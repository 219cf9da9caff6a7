/*
 * Makes and frees the definition of one constraint; the record owns its copied name and its bones
 * array, while the target is left alone on disposal.
 */
#include "engine/editor-support/skeletal/IkConstraintData.h"

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

using namespace mosaic::skeletal;

spIkConstraintData* spIkConstraintData_create(const char* name) {
    spIkConstraintData* self = allocZeroed<spIkConstraintData>();
    if (!self) return nullptr;
    self->name = copyText(name);
    if (!copied(name, self->name)) {
        // Nothing but the zeroed struct exists yet, so freeing it is enough.
        std::free(self);
        return nullptr;
    }
    self->bendDirection = 1;
    self->mix = 1;
    return self;
}

void spIkConstraintData_dispose(spIkConstraintData* self) {
    if (!self) return;
    freeText(self->name);
    std::free(self->bones);
    std::free(self);
}
