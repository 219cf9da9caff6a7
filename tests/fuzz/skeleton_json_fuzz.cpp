// seeds: fixtures/skeletal
// Feeds any bytes to the skeleton JSON reader, then poses, animates and
// computes the world vertices of whatever it accepts: it must read or
// refuse with an error text, never crash or reach outside its arrays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/editor-support/skeletal/skeletal-mosaic.h"

namespace {

// Makes every attachment without an atlas, so no page texture is needed.
spAttachment* newFuzzAttachment(spAttachmentLoader* loader, spSkin*, spAttachmentType type, const char* name,
                                const char*) {
    // Each case returns the address of the new attachment's embedded base. With no default, a type
    // outside these four leaves the switch and yields null.
    switch (type) {
    case SP_ATTACHMENT_REGION: return &spRegionAttachment_create(name)->super;
    case SP_ATTACHMENT_BOUNDING_BOX: return &spBoundingBoxAttachment_create(name)->super;
    case SP_ATTACHMENT_MESH: return &spMeshAttachment_create(name)->super;
    case SP_ATTACHMENT_SKINNED_MESH: return &spSkinnedMeshAttachment_create(name)->super;
    }
    (void)loader;
    return nullptr;
}

void disposeFuzzLoader(spAttachmentLoader*) {}

const spAttachmentLoaderVtable fuzzLoaderVtable = {newFuzzAttachment, disposeFuzzLoader};

// Plays every animation in turn on one skeleton, so each starts from the pose the last one left,
// then computes vertices once, for the final pose. The data stays the caller's to dispose.
void exercise(spSkeletonData* data) {
    spSkeleton* skeleton = spSkeleton_create(data);
    if (!skeleton) return;  // out of memory, said by no one here
    spAnimationStateData* stateData = spAnimationStateData_create(data);
    spAnimationState* state = spAnimationState_create(stateData);
    for (int i = 0; i < data->animationsCount; ++i) {
        // The last argument is the loop flag: animations 0, 2, 4 play once and 1, 3, 5 repeat, all
        // on track 0.
        spAnimationState_setAnimation(state, 0, data->animations[i], i % 2);
        for (int step = 0; step < 4; ++step) {
            // Order matters: time advances, the pose for that time is applied, then bone world
            // transforms follow from the pose. Four steps of 0.37 reach 1.48 seconds, so short
            // animations run past their end.
            spAnimationState_update(state, 0.37f);
            spAnimationState_apply(state, skeleton);
            spSkeleton_updateWorldTransform(skeleton);
        }
    }
    std::vector<float> world;
    for (int i = 0; i < skeleton->slotsCount; ++i) {
        spSlot* slot = skeleton->drawOrder[i];
        if (!slot || !slot->attachment) continue;
        switch (slot->attachment->type) {
        case SP_ATTACHMENT_REGION:
            // Four corners, an x and a y each.
            world.resize(8);
            spRegionAttachment_computeWorldVertices(reinterpret_cast<spRegionAttachment*>(slot->attachment),
                                                    slot->bone, world.data());
            break;
        case SP_ATTACHMENT_MESH: {
            auto* mesh = reinterpret_cast<spMeshAttachment*>(slot->attachment);
            // The count is of floats, not of x, y pairs, so it is not doubled.
            world.resize(size_t(mesh->verticesCount));
            spMeshAttachment_computeWorldVertices(mesh, slot, world.data());
            break;
        }
        case SP_ATTACHMENT_SKINNED_MESH: {
            auto* mesh = reinterpret_cast<spSkinnedMeshAttachment*>(slot->attachment);
            // Sized by the UVs because a skinned mesh's vertex array holds weighted entries per
            // bone; the output is one x, y for each u, v.
            world.resize(size_t(mesh->uvsCount));
            spSkinnedMeshAttachment_computeWorldVertices(mesh, slot, world.data());
            break;
        }
        default: break;
        }
    }
    // Comes after the vertex pass because a skin can change the slots' attachments.
    for (int i = 0; i < data->skinsCount; ++i) spSkeleton_setSkin(skeleton, data->skins[i]);
    // The state goes before the state data it was created from.
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(stateData);
    spSkeleton_dispose(skeleton);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The copy adds the terminating zero that the reader needs, as the input has none. A zero byte
    // inside the input ends the document early.
    const std::string text(reinterpret_cast<const char*>(data), size);
    spSkeletonJson* json = spSkeletonJson_create(nullptr);
    // The default loader is released before its pointer is overwritten below.
    spAttachmentLoader_dispose(json->attachmentLoader);
    auto* loader = static_cast<spAttachmentLoader*>(std::calloc(1, sizeof(spAttachmentLoader)));
    loader->vtable = &fuzzLoaderVtable;
    json->attachmentLoader = loader;
    spSkeletonData* skeletonData = spSkeletonJson_readSkeletonData(json, text.c_str());
    if (skeletonData) {
        exercise(skeletonData);
        spSkeletonData_dispose(skeletonData);
    } else if (!json->error) {
        std::abort();  // a refusal always says why
    }
    spSkeletonJson_dispose(json);
    return 0;
}
