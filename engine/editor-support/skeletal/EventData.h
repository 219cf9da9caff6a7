#pragma once

// Definition of a named event; event keys copy its values as defaults.

extern "C" {

typedef struct spEventData {
    const char* name;
    int intValue;
    float floatValue;
    const char* stringValue;
} spEventData;

spEventData* spEventData_create(const char* name);
void spEventData_dispose(spEventData* self);

}
