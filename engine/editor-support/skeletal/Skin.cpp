#include "engine/editor-support/skeletal/Skin.h"

#include <cstring>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"
#include "engine/editor-support/skeletal/Slot.h"

using namespace mosaic::skeletal;

spSkin* spSkin_create(const char* name) {
    spSkin* self = allocZeroed<spSkin>();
    self->name = copyText(name);
    return self;
}

void spSkin_dispose(spSkin* self) {
    if (!self) return;
    spSkinEntry* entry = self->entries;
    while (entry) {
        spSkinEntry* next = entry->next;
        spAttachment_dispose(entry->attachment);
        freeText(entry->name);
        std::free(entry);
        entry = next;
    }
    freeText(self->name);
    std::free(self);
}

void spSkin_addAttachment(spSkin* self, int slotIndex, const char* name, spAttachment* attachment) {
    spSkinEntry* entry = allocZeroed<spSkinEntry>();
    entry->slotIndex = slotIndex;
    entry->name = copyText(name);
    entry->attachment = attachment;
    entry->next = self->entries;
    self->entries = entry;
}

spAttachment* spSkin_getAttachment(const spSkin* self, int slotIndex, const char* name) {
    int looked = 0;
    for (const spSkinEntry* entry = self->entries; entry; entry = entry->next) {
        ++looked;
        if (entry->slotIndex == slotIndex && std::strcmp(entry->name, name) == 0) {
            countSearched(looked);
            return entry->attachment;
        }
    }
    countSearched(looked);
    return nullptr;
}

void spSkin_attachAll(const spSkin* self, spSkeleton* skeleton, const spSkin* oldSkin) {
    for (const spSkinEntry* entry = oldSkin->entries; entry; entry = entry->next) {
        // Entries of slots the skeleton lacks name nothing to replace.
        if (entry->slotIndex < 0 || entry->slotIndex >= skeleton->slotsCount) continue;
        spSlot* slot = skeleton->slots[entry->slotIndex];
        if (slot->attachment != entry->attachment) continue;
        if (spAttachment* attachment = spSkin_getAttachment(self, entry->slotIndex, entry->name))
            spSlot_setAttachment(slot, attachment);
    }
}
