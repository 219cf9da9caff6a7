/*
 * Builds attachments for skin entries by looking up each textured one in the atlas and copying the
 * region's placement into it. Calls arrive through the vtable at the bottom, after
 * spAttachmentLoader_newAttachment has cleared the previous errors. A failure returns null and
 * leaves either the error text pair or outOfMemory set on the loader, so the caller can tell the
 * two apart.
 */
#include "engine/editor-support/skeletal/AtlasAttachmentLoader.h"

#include <string>

#include "engine/editor-support/skeletal/BoundingBoxAttachment.h"
#include "engine/editor-support/skeletal/MeshAttachment.h"
#include "engine/editor-support/skeletal/RegionAttachment.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/SkinnedMeshAttachment.h"

using namespace mosaic::skeletal;

namespace {

// The region and its offset and sizes, which every textured kind keeps.
template <typename Attachment>
void bindToRegion(Attachment* attachment, spAtlasRegion* region) {
    // A pointer into the atlas, not a copy, so the region must stay alive as long as anything
    // reads rendererObject.
    attachment->rendererObject = region;
    attachment->regionOffsetX = region->offsetX;
    attachment->regionOffsetY = region->offsetY;
    attachment->regionWidth = region->width;
    attachment->regionHeight = region->height;
    attachment->regionOriginalWidth = region->originalWidth;
    attachment->regionOriginalHeight = region->originalHeight;
}

// Only stores the UV bounds and the rotate flag on the mesh, while the region case computes its
// UVs at once through spRegionAttachment_setUVs.
template <typename Mesh>
void bindMeshToRegion(Mesh* mesh, spAtlasRegion* region) {
    bindToRegion(mesh, region);
    mesh->regionU = region->uMin;
    mesh->regionV = region->vMin;
    mesh->regionU2 = region->uMax;
    mesh->regionV2 = region->vMax;
    mesh->regionRotate = region->rotate;
}

spAttachment* newAtlasAttachment(spAttachmentLoader* loader, spSkin*, spAttachmentType type, const char* name,
                                 const char* path) {
    auto* self = reinterpret_cast<spAtlasAttachmentLoader*>(loader);
    // Handled before the atlas lookup because a bounding box has no texture; it works even with a
    // null atlas.
    if (type == SP_ATTACHMENT_BOUNDING_BOX) {
        spBoundingBoxAttachment* box = spBoundingBoxAttachment_create(name);
        if (!box) loader->outOfMemory = 1;
        return box ? &box->super : nullptr;
    }
    // Rejecting other types here lets the default case below stand for skinned meshes alone. Type
    // 7 would give the pair "Unknown attachment type: " and "7".
    if (type != SP_ATTACHMENT_REGION && type != SP_ATTACHMENT_MESH && type != SP_ATTACHMENT_SKINNED_MESH) {
        setAttachmentLoaderError(loader, "Unknown attachment type: ", std::to_string(int(type)).c_str());
        return nullptr;
    }
    // The lookup goes by path, not by name, so differently named attachments can share one region.
    // A null atlas is reported as a region not found.
    spAtlasRegion* region = self->atlas ? spAtlas_findRegion(self->atlas, path) : nullptr;
    if (!region) {
        setAttachmentLoaderError(loader, "Region not found: ", path);
        return nullptr;
    }
    switch (type) {
    case SP_ATTACHMENT_REGION: {
        spRegionAttachment* attachment = spRegionAttachment_create(name);
        if (!attachment) break;
        bindToRegion(attachment, region);
        spRegionAttachment_setUVs(attachment, region->uMin, region->vMin, region->uMax, region->vMax, region->rotate);
        return &attachment->super;
    }
    case SP_ATTACHMENT_MESH: {
        spMeshAttachment* attachment = spMeshAttachment_create(name);
        if (!attachment) break;
        bindMeshToRegion(attachment, region);
        return &attachment->super;
    }
    default: {
        spSkinnedMeshAttachment* attachment = spSkinnedMeshAttachment_create(name);
        if (!attachment) break;
        bindMeshToRegion(attachment, region);
        return &attachment->super;
    }
    }
    // Reached only through the breaks above, when a create function returned null.
    loader->outOfMemory = 1;
    return nullptr;
}

// Frees just the error texts: spAttachmentLoader_dispose frees the struct afterwards, and the
// atlas is not owned.
void disposeAtlasAttachmentLoader(spAttachmentLoader* loader) { clearAttachmentLoaderErrors(loader); }

const spAttachmentLoaderVtable atlasAttachmentLoaderVtable = {newAtlasAttachment, disposeAtlasAttachmentLoader};

}  // namespace

spAtlasAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas) {
    // The first clearAttachmentLoaderErrors frees whatever the error pointers hold, so they have
    // to start out null.
    spAtlasAttachmentLoader* self = allocZeroed<spAtlasAttachmentLoader>();
    if (!self) return nullptr;
    self->super.vtable = &atlasAttachmentLoaderVtable;
    self->atlas = atlas;
    return self;
}
