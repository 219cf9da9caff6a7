#include "engine/editor-support/skeletal/Skin.h"

#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"
#include "engine/editor-support/skeletal/Slot.h"

using namespace mosaic::skeletal;

// Keyed by the slot index's four bytes and the entry's name; the newest entry
// of a key is the one found, as a walk of the list newest first finds it.
struct spSkinIndex {
    std::unordered_map<std::string, spAttachment*> byKey;

    static std::string key(int slotIndex, const char* name) {
        std::string k(reinterpret_cast<const char*>(&slotIndex), sizeof slotIndex);
        k += name;
        return k;
    }
};

spSkin* spSkin_create(const char* name) {
    spSkin* self = allocZeroed<spSkin>();
    if (!self) return nullptr;
    self->name = copyText(name);
    if (!copied(name, self->name)) {
        std::free(self);
        return nullptr;
    }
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
    delete self->index;
    freeText(self->name);
    std::free(self);
}

int spSkin_addAttachment(spSkin* self, int slotIndex, const char* name, spAttachment* attachment) {
    spSkinEntry* entry = allocZeroed<spSkinEntry>();
    if (!entry) {
        spAttachment_dispose(attachment);
        return 0;
    }
    entry->slotIndex = slotIndex;
    entry->name = copyText(name);
    entry->attachment = attachment;
    entry->next = self->entries;
    self->entries = entry;
    if (!copied(name, entry->name)) return 0;
    // The index's node and key are allocations too (one a test can fail).
    if (allocationRefused()) return 0;
    try {
        if (!self->index) self->index = new spSkinIndex;
        self->index->byKey[spSkinIndex::key(slotIndex, name ? name : "")] = attachment;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

spAttachment* spSkin_getAttachment(const spSkin* self, int slotIndex, const char* name) {
    if (!self->index || !name) return nullptr;
    // One record looked at: the index finds it without a walk.
    countSearched(1);
    auto it = self->index->byKey.find(spSkinIndex::key(slotIndex, name));
    return it == self->index->byKey.end() ? nullptr : it->second;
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
