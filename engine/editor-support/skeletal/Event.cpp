/*
 * Creates and frees event keys, which own their string but not their data.
 */
#include "engine/editor-support/skeletal/Event.h"

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

using namespace mosaic::skeletal;

spEvent* spEvent_create(spEventData* data) {
    spEvent* self = allocZeroed<spEvent>();
    if (!self) return nullptr;
    // Only the pointer is set; the defaults are not copied here.
    self->data = data;
    return self;
}

void spEvent_dispose(spEvent* self) {
    if (!self) return;
    freeText(self->stringValue);
    std::free(self);
}
