#pragma once

// One event key of an event timeline, handed to listeners when it fires.
// Listeners must not keep the pointer beyond the call.

#include "engine/editor-support/skeletal/EventData.h"

extern "C" {

typedef struct spEvent {
    const spEventData* data;
    int intValue;
    float floatValue;
    const char* stringValue;
} spEvent;

spEvent* spEvent_create(spEventData* data);
void spEvent_dispose(spEvent* self);

}
