/*
 * Builds mesh attachments, maps their texture coordinates onto the atlas page and poses their
 * vertices by a bone. A new mesh has no geometry: its arrays and region fields have to be filled
 * in before the UVs are updated, and the mesh then owns those arrays and frees them on disposal.
 * Posing reads either the slot's deformed vertices or the mesh's own and writes to the caller's
 * buffer.
 */
#include "engine/editor-support/skeletal/MeshAttachment.h"

#include "engine/editor-support/skeletal/Bone.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"
#include "engine/editor-support/skeletal/Slot.h"

using namespace mosaic::skeletal;

namespace {

void disposeMeshAttachment(spAttachment* attachment) {
    auto* self = reinterpret_cast<spMeshAttachment*>(attachment);
    // Has to come first, because disposeMeshShared frees the struct itself.
    std::free(self->vertices);
    disposeMeshShared(self);
}

const spAttachmentVtable meshAttachmentVtable = {disposeMeshAttachment};

}  // namespace

namespace mosaic {
namespace skeletal {

float* computeMeshUVs(const float* regionUVs, int count, float u, float v, float u2, float v2, int rotate) {
    float* uvs = allocZeroed<float>(count);
    if (!uvs) return nullptr;
    const float width = u2 - u;
    const float height = v2 - v;
    for (int i = 0; i + 1 < count; i += 2) {
        if (rotate) {
            // A rotated region swaps the axes and flips v: with a page rectangle of 0 to 0.5 by 0
            // to 1, the point (0.25, 0.5) lands at u 0.25 and v 0.75.
            uvs[i] = u + regionUVs[i + 1] * width;
            uvs[i + 1] = v + height - regionUVs[i] * height;
        } else {
            uvs[i] = u + regionUVs[i] * width;
            uvs[i + 1] = v + regionUVs[i + 1] * height;
        }
    }
    return uvs;
}

}  // namespace skeletal
}  // namespace mosaic

spMeshAttachment* spMeshAttachment_create(const char* name) {
    spMeshAttachment* self = allocZeroed<spMeshAttachment>();
    if (!self) return nullptr;
    if (!initAttachment(&self->super, name, SP_ATTACHMENT_MESH, &meshAttachmentVtable)) {
        spAttachment_dispose(&self->super);
        return nullptr;
    }
    self->r = self->g = self->b = self->a = 1;
    return self;
}

int spMeshAttachment_updateUVs(spMeshAttachment* self) {
    // The old array goes first, so after a failed allocation uvs is null rather than dangling.
    std::free(self->uvs);
    self->uvs = computeMeshUVs(self->regionUVs, self->verticesCount, self->regionU, self->regionV, self->regionU2,
                               self->regionV2, self->regionRotate);
    return self->uvs != nullptr;
}

void spMeshAttachment_computeWorldVertices(spMeshAttachment* self, spSlot* slot, float* worldVertices) {
    const spBone* bone = slot->bone;
    const float x = bone->skeleton->x + bone->worldX;
    const float y = bone->skeleton->y + bone->worldY;
    // Deformed vertices of another length belong to another attachment.
    const float* vertices =
        slot->attachmentVerticesCount == self->verticesCount ? slot->attachmentVertices : self->vertices;
    for (int i = 0; i + 1 < self->verticesCount; i += 2) {
        const float vx = vertices[i];
        const float vy = vertices[i + 1];
        worldVertices[i] = vx * bone->m00 + vy * bone->m01 + x;
        worldVertices[i + 1] = vx * bone->m10 + vy * bone->m11 + y;
    }
}
