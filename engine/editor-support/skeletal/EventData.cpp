/*
 * Creates and frees event definitions, which start with a name and zeroed default values.
 */
#include "engine/editor-support/skeletal/EventData.h"

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

using namespace mosaic::skeletal;

spEventData* spEventData_create(const char* name) {
    spEventData* self = allocZeroed<spEventData>();
    if (!self) return nullptr;
    self->name = copyText(name);
    if (!copied(name, self->name)) {
        std::free(self);
        return nullptr;
    }
    return self;
}

void spEventData_dispose(spEventData* self) {
    if (!self) return;
    freeText(self->name);
    // Owned as well, so it must hold text that freeText can release.
    freeText(self->stringValue);
    std::free(self);
}
