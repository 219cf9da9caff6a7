/*
 * Builds a posed skeleton from shared setup data and keeps it ready to pose. Creation makes bones,
 * then slots and draw order, then IK constraints, and ends by sorting the bones into caches, one
 * more than there are constraints. The world transform pass walks those caches in turn and applies
 * one constraint between each pair, so the caches must be rebuilt when constraints or bone parents
 * change. Skins and attachments are looked up by slot index, which works because slots are made in
 * the order of the setup data.
 */
#include "engine/editor-support/skeletal/Skeleton.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"

using namespace mosaic::skeletal;

namespace {

// A linear search where the first match wins. The cost counter is charged with the records really
// looked at: a match at index 2 counts 3, a miss counts the whole list.
int findBoneIndexIn(const spSkeleton* self, const char* boneName) {
    if (!boneName) return -1;
    for (int i = 0; i < self->bonesCount; ++i) {
        if (std::strcmp(self->bones[i]->data->name, boneName) == 0) {
            countSearched(i + 1);
            return i;
        }
    }
    countSearched(self->bonesCount);
    return -1;
}

// Names are read from the setup data behind the slots, so that data must still be alive when a
// search runs.
int findSlotIndexIn(const spSkeleton* self, const char* slotName) {
    if (!slotName) return -1;
    for (int i = 0; i < self->slotsCount; ++i) {
        if (std::strcmp(self->slots[i]->data->name, slotName) == 0) {
            countSearched(i + 1);
            return i;
        }
    }
    countSearched(self->slotsCount);
    return -1;
}
}  // namespace

namespace {

// Makes the skeleton's records; false when out of memory. Each list's count
// is set once it is made and its records are null until made, so a skeleton
// left half made disposes cleanly.
bool fillSkeleton(spSkeleton* self) {
    const spSkeletonData* data = self->data;
    // A count of 0 still allocates one item, so null here means a failed allocation and not an
    // empty skeleton.
    self->bones = allocZeroed<spBone*>(data->bonesCount);
    if (!self->bones) return false;
    self->bonesCount = data->bonesCount;
    // Each bone's parent and each slot's bone found through one map, not a
    // search of the bones before it: a long chain made this quadratic.
    std::unordered_map<const spBoneData*, spBone*> boneOf;
    // Room for every bone up front, so that the map need not rehash while it fills.
    boneOf.reserve(size_t(self->bonesCount));
    for (int i = 0; i < self->bonesCount; ++i) {
        spBoneData* boneData = data->bones[i];
        spBone* parent = nullptr;
        if (boneData->parent) {
            // Only a bone listed before this one can be its parent.
            auto it = boneOf.find(boneData->parent);
            if (it != boneOf.end()) parent = it->second;
        }
        self->bones[i] = spBone_create(boneData, self, parent);
        if (!self->bones[i]) return false;
        // Added after the bone is made, which is what limits the parent lookup above to earlier
        // bones.
        boneOf.emplace(boneData, self->bones[i]);
    }
    self->root = self->bonesCount > 0 ? self->bones[0] : nullptr;

    self->slots = allocZeroed<spSlot*>(data->slotsCount);
    if (!self->slots) return false;
    self->slotsCount = data->slotsCount;
    for (int i = 0; i < self->slotsCount; ++i) {
        spSlotData* slotData = data->slots[i];
        auto it = boneOf.find(slotData->boneData);
        spBone* bone = it == boneOf.end() ? nullptr : it->second;
        // The slot's setup pose looks attachments up through the skeleton,
        // which needs the slot's bone to know its skeleton.
        self->slots[i] = spSlot_create(slotData, bone);
        if (!self->slots[i]) return false;
    }
    // A second array of the same slot pointers: it can be reordered without touching slot indexes,
    // and it owns no slot.
    self->drawOrder = allocZeroed<spSlot*>(self->slotsCount);
    if (!self->drawOrder) return false;
    std::memcpy(self->drawOrder, self->slots, sizeof(spSlot*) * size_t(self->slotsCount));
    // The record came zeroed, which would leave the tint and alpha at 0.
    self->r = self->g = self->b = self->a = 1;

    self->ikConstraints = allocZeroed<spIkConstraint*>(data->ikConstraintsCount);
    if (!self->ikConstraints) return false;
    self->ikConstraintsCount = data->ikConstraintsCount;
    for (int i = 0; i < self->ikConstraintsCount; ++i) {
        self->ikConstraints[i] = spIkConstraint_create(data->ikConstraints[i], self);
        if (!self->ikConstraints[i]) return false;
    }

    // Must come last: the caches are worked out from the finished bones, their parents and the
    // constraints' bone lists.
    return spSkeleton_updateCache(self) != 0;
}

}  // namespace

// The setup data is kept by pointer and not freed with the skeleton, so it must outlive every
// skeleton built on it.
spSkeleton* spSkeleton_create(spSkeletonData* data) {
    spSkeleton* self = allocZeroed<spSkeleton>();
    if (!self) return nullptr;
    self->data = data;
    // Out of memory for any record or for the maps that place them: no
    // skeleton.
    bool made = false;
    // The maps and vectors used while filling report a lack of memory by throwing, the record
    // helpers by null. Both end in the same disposal here, and no exception for it leaves this C
    // function.
    try {
        made = fillSkeleton(self);
    } catch (const std::bad_alloc&) {
        made = false;
    }
    if (made) return self;
    spSkeleton_dispose(self);
    return nullptr;
}

// Accepts null and half-made skeletons. The bone caches and the draw order hold borrowed pointers,
// so their arrays are freed but not what they point to. The setup data and the current skin are
// left alone.
void spSkeleton_dispose(spSkeleton* self) {
    if (!self) return;
    for (int i = 0; i < self->boneCacheCount; ++i) std::free(self->boneCache[i]);
    std::free(self->boneCache);
    std::free(self->boneCacheCounts);
    for (int i = 0; i < self->bonesCount; ++i) spBone_dispose(self->bones[i]);
    std::free(self->bones);
    for (int i = 0; i < self->slotsCount; ++i) spSlot_dispose(self->slots[i]);
    std::free(self->slots);
    for (int i = 0; i < self->ikConstraintsCount; ++i) spIkConstraint_dispose(self->ikConstraints[i]);
    std::free(self->ikConstraints);
    std::free(self->drawOrder);
    std::free(self);
}

// The old caches go first and the fields are reset at once, so a failure further down leaves an
// empty cache and no dangling pointers.
int spSkeleton_updateCache(spSkeleton* self) {
    for (int i = 0; i < self->boneCacheCount; ++i) std::free(self->boneCache[i]);
    std::free(self->boneCache);
    std::free(self->boneCacheCounts);
    self->boneCache = nullptr;
    self->boneCacheCounts = nullptr;
    self->boneCacheCount = 0;

    // The first constraint whose chain (its last bone and that bone's
    // ancestors up to its first) holds a bone: one walk of each chain, not a
    // test of every constraint for every bone. The reader weighs the chains.
    std::unordered_map<const spBone*, int> chainOf;
    for (int c = 0; c < self->ikConstraintsCount; ++c) {
        const spIkConstraint* constraint = self->ikConstraints[c];
        // A constraint without bones claims none, yet it still has its place in the cache
        // numbering.
        if (constraint->bonesCount < 1) continue;
        const spBone* first = constraint->bones[0];
        for (const spBone* chain = constraint->bones[constraint->bonesCount - 1]; chain;
             chain = chain->parent) {
            // emplace keeps an entry that is already there, so a bone shared by the chains of
            // constraints 0 and 2 stays with 0.
            chainOf.emplace(chain, c);
            if (chain == first) break;
        }
    }

    // A bone goes where the first constraint whose chain holds it, or holds
    // its nearest ancestor that one holds, puts it. Parents come before
    // their children, so each bone takes its parent's answer unless it is in
    // a chain itself. Each cache holds what goes into it and no more: one
    // the size of all bones for each constraint took 1.47 GB for 2.1 MB.
    const int cacheCount = self->ikConstraintsCount + 1;
    // -1 marks a bone that no constraint influences. Such a bone is computed once, in the first
    // cache.
    std::vector<int> placement(size_t(self->bonesCount), -1);
    std::vector<int> counts(size_t(cacheCount), 0);
    std::unordered_map<const spBone*, int> boneIndex;
    boneIndex.reserve(size_t(self->bonesCount));
    for (int i = 0; i < self->bonesCount; ++i) {
        spBone* bone = self->bones[i];
        boneIndex.emplace(bone, i);
        int constraint = -1;
        auto chain = chainOf.find(bone);
        if (chain != chainOf.end()) {
            constraint = chain->second;
        } else if (bone->parent) {
            auto parent = boneIndex.find(bone->parent);
            if (parent != boneIndex.end()) constraint = placement[size_t(parent->second)];
        }
        placement[size_t(i)] = constraint;
        if (constraint < 0) {
            ++counts[0];
        } else {
            // An influenced bone is counted twice: in the cache that runs before its constraint,
            // which needs the bone's transform, and in the one after it, which picks up the
            // result. With bones root, arm, hand, tip and one constraint over arm to hand, tip
            // inherits placement 0 from hand, so the counts become 4 and 3.
            ++counts[size_t(constraint)];
            ++counts[size_t(constraint) + 1];
        }
    }

    // The containers above have done their growing by now, so nothing can throw while these raw
    // arrays are held by local pointers alone.
    spBone*** caches = allocZeroed<spBone**>(cacheCount);
    int* cacheCounts = allocZeroed<int>(cacheCount);
    bool ok = caches && cacheCounts;
    for (int i = 0; ok && i < cacheCount; ++i) {
        // An empty cache stays a null pointer with count 0, which the loops over it do not
        // dereference.
        if (counts[size_t(i)] == 0) continue;
        caches[i] = allocZeroed<spBone*>(counts[size_t(i)]);
        ok = caches[i] != nullptr;
    }
    if (!ok) {
        for (int i = 0; caches && i < cacheCount; ++i) std::free(caches[i]);
        std::free(caches);
        std::free(cacheCounts);
        return 0;
    }
    // Repeats the placement of the counting pass, so each cache fills exactly to its counted size.
    // Going in bone order keeps a parent ahead of its children within a cache. The index
    // constraint + 1 is in range because there is one cache more than constraints.
    for (int i = 0; i < self->bonesCount; ++i) {
        spBone* bone = self->bones[i];
        const int constraint = placement[size_t(i)];
        if (constraint < 0) {
            caches[0][cacheCounts[0]++] = bone;
        } else {
            caches[constraint][cacheCounts[constraint]++] = bone;
            caches[constraint + 1][cacheCounts[constraint + 1]++] = bone;
        }
    }
    self->boneCache = caches;
    self->boneCacheCounts = cacheCounts;
    self->boneCacheCount = cacheCount;
    return 1;
}

// Cache i is computed, then constraint i is applied, then cache i + 1 recomputes the bones it
// influenced. Two constraints thus run as cache 0, constraint 0, cache 1, constraint 1, cache 2.
void spSkeleton_updateWorldTransform(const spSkeleton* self) {
    // Each pass starts from the posed rotation. Without this reset the constraints would work on
    // top of what the previous pass left in rotationIK.
    for (int i = 0; i < self->bonesCount; ++i) self->bones[i]->rotationIK = self->bones[i]->rotation;
    for (int i = 0; i < self->boneCacheCount; ++i) {
        for (int b = 0; b < self->boneCacheCounts[i]; ++b) spBone_updateWorldTransform(self->boneCache[i][b]);
        // The last cache has no constraint after it; the index would be one past the end of the
        // list.
        if (i == self->boneCacheCount - 1) break;
        spIkConstraint_apply(self->ikConstraints[i]);
    }
}

void spSkeleton_setToSetupPose(const spSkeleton* self) {
    spSkeleton_setBonesToSetupPose(self);
    spSkeleton_setSlotsToSetupPose(self);
}

void spSkeleton_setBonesToSetupPose(const spSkeleton* self) {
    for (int i = 0; i < self->bonesCount; ++i) spBone_setToSetupPose(self->bones[i]);
    // Animations can change a constraint's bend and mix as well as bones, so the setup values of
    // both are restored here.
    for (int i = 0; i < self->ikConstraintsCount; ++i) {
        spIkConstraint* constraint = self->ikConstraints[i];
        constraint->bendDirection = constraint->data->bendDirection;
        constraint->mix = constraint->data->mix;
    }
}

void spSkeleton_setSlotsToSetupPose(const spSkeleton* self) {
    // Undoes any reordering by copying the slot order back. Both arrays have slotsCount items, so
    // the sizes match.
    std::memcpy(self->drawOrder, self->slots, sizeof(spSlot*) * size_t(self->slotsCount));
    for (int i = 0; i < self->slotsCount; ++i) spSlot_setToSetupPose(self->slots[i]);
}

spBone* spSkeleton_findBone(const spSkeleton* self, const char* boneName) {
    const int index = findBoneIndexIn(self, boneName);
    return index < 0 ? nullptr : self->bones[index];
}

spSlot* spSkeleton_findSlot(const spSkeleton* self, const char* slotName) {
    const int index = findSlotIndexIn(self, slotName);
    return index < 0 ? nullptr : self->slots[index];
}

// With a skin already set, the swap is left to spSkin_attachAll, which is given the old skin. With
// none set, each slot gets the attachment its setup data names, if the new skin has it, and
// otherwise keeps what it shows. A null skin takes nothing off the slots.
void spSkeleton_setSkin(spSkeleton* self, spSkin* newSkin) {
    if (newSkin) {
        if (self->skin) {
            spSkin_attachAll(newSkin, self, self->skin);
        } else {
            for (int i = 0; i < self->slotsCount; ++i) {
                spSlot* slot = self->slots[i];
                if (!slot->data->attachmentName) continue;
                if (spAttachment* attachment = spSkin_getAttachment(newSkin, i, slot->data->attachmentName))
                    spSlot_setAttachment(slot, attachment);
            }
        }
    }
    // Assigned last, since the old skin is still needed above.
    self->skin = newSkin;
}

// An unknown name returns 0 and leaves the current skin in place.
int spSkeleton_setSkinByName(spSkeleton* self, const char* skinName) {
    if (!skinName) {
        spSkeleton_setSkin(self, nullptr);
        return 1;
    }
    spSkin* skin = spSkeletonData_findSkin(self->data, skinName);
    if (!skin) return 0;
    spSkeleton_setSkin(self, skin);
    return 1;
}

// An unknown slot name becomes index -1, which the lookup by index answers with null.
spAttachment* spSkeleton_getAttachmentForSlotName(const spSkeleton* self, const char* slotName,
                                                  const char* attachmentName) {
    return spSkeleton_getAttachmentForSlotIndex(self, spSkeletonData_findSlotIndex(self->data, slotName),
                                                attachmentName);
}

// The current skin is asked first and the default skin fills the gaps, so a skin needs to hold
// just the attachments it changes.
spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* self, int slotIndex, const char* attachmentName) {
    if (slotIndex == -1 || !attachmentName) return nullptr;
    if (self->skin)
        if (spAttachment* attachment = spSkin_getAttachment(self->skin, slotIndex, attachmentName)) return attachment;
    if (self->data->defaultSkin)
        if (spAttachment* attachment = spSkin_getAttachment(self->data->defaultSkin, slotIndex, attachmentName))
            return attachment;
    return nullptr;
}

// An unknown attachment returns 0 before the slot is touched, so the slot keeps showing what it
// had.
int spSkeleton_setAttachment(spSkeleton* self, const char* slotName, const char* attachmentName) {
    const int index = findSlotIndexIn(self, slotName);
    if (index < 0) return 0;
    spSlot* slot = self->slots[index];
    if (!attachmentName) {
        spSlot_setAttachment(slot, nullptr);
        return 1;
    }
    spAttachment* attachment = spSkeleton_getAttachmentForSlotIndex(self, index, attachmentName);
    if (!attachment) return 0;
    spSlot_setAttachment(slot, attachment);
    return 1;
}

// Adds to the clock and nothing else; no bone moves here.
void spSkeleton_update(spSkeleton* self, float deltaTime) { self->time += deltaTime; }
