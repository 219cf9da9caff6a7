#pragma once

// A named set of attachments, keyed by slot index and entry name.

#include "engine/editor-support/skeletal/Attachment.h"

extern "C" {

struct spSkeleton;

typedef struct spSkinEntry {
    int slotIndex;
    const char* name;
    spAttachment* attachment;
    struct spSkinEntry* next;
} spSkinEntry;

struct spSkinIndex;

typedef struct spSkin {
    const char* name;
    spSkinEntry* entries;  // newest first
    // The entries by slot and name: a skeleton looks one up for each slot,
    // and a walk of the list for each made 100,000 slots take 23 s to load.
    struct spSkinIndex* index;
} spSkin;

spSkin* spSkin_create(const char* name);
// Disposes the skin with every attachment it holds.
void spSkin_dispose(spSkin* self);
// The skin takes over the attachment (also when it answers 0: no memory to
// list it, and the skin is to be refused).
int spSkin_addAttachment(spSkin* self, int slotIndex, const char* name, spAttachment* attachment);
spAttachment* spSkin_getAttachment(const spSkin* self, int slotIndex, const char* name);
// For each entry of the old skin whose attachment its slot shows, the slot
// gets this skin's attachment of the same slot index and name, when there is one.
void spSkin_attachAll(const spSkin* self, struct spSkeleton* skeleton, const spSkin* oldSkin);

}
