/*
 * Builds, frees and poses meshes whose vertices each blend several bones. The bones and weights
 * arrays are read side by side, so their layouts must agree. World vertices come from the bones'
 * current world matrices, so the skeleton has to be posed before they are computed.
 */
#include "engine/editor-support/skeletal/SkinnedMeshAttachment.h"

#include "engine/editor-support/skeletal/Bone.h"
#include "engine/editor-support/skeletal/MeshAttachment.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"
#include "engine/editor-support/skeletal/Slot.h"

using namespace mosaic::skeletal;

namespace {

void disposeSkinnedMeshAttachment(spAttachment* attachment) {
    auto* self = reinterpret_cast<spSkinnedMeshAttachment*>(attachment);
    std::free(self->bones);
    std::free(self->weights);
    disposeMeshShared(self);
}

const spAttachmentVtable skinnedMeshAttachmentVtable = {disposeSkinnedMeshAttachment};

}  // namespace

spSkinnedMeshAttachment* spSkinnedMeshAttachment_create(const char* name) {
    spSkinnedMeshAttachment* self = allocZeroed<spSkinnedMeshAttachment>();
    if (!self) return nullptr;
    if (!initAttachment(&self->super, name, SP_ATTACHMENT_SKINNED_MESH,
                        &skinnedMeshAttachmentVtable)) {
        // The record starts zeroed and freeing null does nothing, so a half-made attachment can go
        // through the normal dispose.
        spAttachment_dispose(&self->super);
        return nullptr;
    }
    self->r = self->g = self->b = self->a = 1;
    return self;
}

int spSkinnedMeshAttachment_updateUVs(spSkinnedMeshAttachment* self) {
    // Old coordinates go first, so this can be repeated after the region changes; on failure uvs
    // is left null.
    std::free(self->uvs);
    self->uvs = computeMeshUVs(self->regionUVs, self->uvsCount, self->regionU, self->regionV, self->regionU2,
                               self->regionV2, self->regionRotate);
    return self->uvs != nullptr;
}

void spSkinnedMeshAttachment_computeWorldVertices(spSkinnedMeshAttachment* self, spSlot* slot,
                                                  float* worldVertices) {
    spSkeleton* skeleton = slot->bone->skeleton;
    // The reader checked the layout (counts, bone indices) against the data;
    // the walk still stops at the ends of both arrays.
    const bool deformed = slot->attachmentVerticesCount != 0;
    const int deformCount = slot->attachmentVerticesCount;
    int w = 0, b = 0, f = 0;
    for (int v = 0; v + 1 < self->uvsCount && b < self->bonesCount; v += 2) {
        float wx = 0, wy = 0;
        // With uvsCount 4 and bones {2, 0, 3, 1, 5}, the first vertex blends bones 0 and 3, the
        // second follows bone 5 alone, and weights holds nine floats.
        const int influences = self->bones[b++];
        for (int i = 0; i < influences && b < self->bonesCount && w + 2 < self->weightsCount; ++i, w += 3) {
            const int index = self->bones[b++];
            if (index < 0 || index >= skeleton->bonesCount) continue;
            const spBone* bone = skeleton->bones[index];
            float vx = self->weights[w];
            float vy = self->weights[w + 1];
            // Deform offsets come in pairs per influence, not per vertex, and are added in bone
            // space before the matrix is applied.
            if (deformed && f + 1 < deformCount) {
                vx += slot->attachmentVertices[f];
                vy += slot->attachmentVertices[f + 1];
            }
            if (deformed) f += 2;
            const float weight = self->weights[w + 2];
            // Weights are not normalised: x results of 10 at 0.75 and 20 at 0.25 give 12.5, but
            // only a sum of 1 keeps the position unscaled.
            wx += (vx * bone->m00 + vy * bone->m01 + bone->worldX) * weight;
            wy += (vx * bone->m10 + vy * bone->m11 + bone->worldY) * weight;
        }
        // Bone positions are relative to the skeleton, so its own position is added once, after
        // the blend.
        worldVertices[v] = wx + skeleton->x;
        worldVertices[v + 1] = wy + skeleton->y;
    }
}
