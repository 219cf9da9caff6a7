/*
 * Computes the four corners and texture coordinates of a quad attached to a bone. The work has two
 * stages: updateOffset bakes size, scale, trimming, rotation and position into bone-space corners,
 * and computeWorldVertices merely transforms those by the bone's current pose. After a change to
 * any of the baked fields, updateOffset has to run again, or the quad is posed with its old shape.
 */
#include "engine/editor-support/skeletal/RegionAttachment.h"

#include <cmath>

#include "engine/editor-support/skeletal/Bone.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"

using namespace mosaic::skeletal;

namespace {

void disposeRegionAttachment(spAttachment* attachment) {
    auto* self = reinterpret_cast<spRegionAttachment*>(attachment);
    freeText(self->path);
    deinitAttachment(attachment);
    std::free(self);
}

const spAttachmentVtable regionAttachmentVtable = {disposeRegionAttachment};

}  // namespace

spRegionAttachment* spRegionAttachment_create(const char* name) {
    spRegionAttachment* self = allocZeroed<spRegionAttachment>();
    if (!self) return nullptr;
    if (!initAttachment(&self->super, name, SP_ATTACHMENT_REGION, &regionAttachmentVtable)) {
        spAttachment_dispose(&self->super);
        return nullptr;
    }
    self->scaleX = 1;
    self->scaleY = 1;
    self->r = self->g = self->b = self->a = 1;
    return self;
}

// Without rotation, corners 1 to 4 take (u, v2), (u, v), (u2, v) and (u2, v2). With rotation each
// value moves on by one corner, so corner 2 gets (u, v2) and corner 1 gets (u2, v2).
void spRegionAttachment_setUVs(spRegionAttachment* self, float u, float v, float u2, float v2, int rotate) {
    if (rotate) {
        self->uvs[SP_VERTEX_X2] = u;
        self->uvs[SP_VERTEX_Y2] = v2;
        self->uvs[SP_VERTEX_X3] = u;
        self->uvs[SP_VERTEX_Y3] = v;
        self->uvs[SP_VERTEX_X4] = u2;
        self->uvs[SP_VERTEX_Y4] = v;
        self->uvs[SP_VERTEX_X1] = u2;
        self->uvs[SP_VERTEX_Y1] = v2;
    } else {
        self->uvs[SP_VERTEX_X1] = u;
        self->uvs[SP_VERTEX_Y1] = v2;
        self->uvs[SP_VERTEX_X2] = u;
        self->uvs[SP_VERTEX_Y2] = v;
        self->uvs[SP_VERTEX_X3] = u2;
        self->uvs[SP_VERTEX_Y3] = v;
        self->uvs[SP_VERTEX_X4] = u2;
        self->uvs[SP_VERTEX_Y4] = v2;
    }
}

void spRegionAttachment_updateOffset(spRegionAttachment* self) {
    // An untrimmed size of 0 (an attachment without a region) would divide by
    // zero; such a quad keeps its own size.
    const float originalWidth = self->regionOriginalWidth ? float(self->regionOriginalWidth) : self->width;
    const float originalHeight = self->regionOriginalHeight ? float(self->regionOriginalHeight) : self->height;
    // The original size is still 0 here when width is 0 too; the scale of 0 then avoids a division
    // yielding NaN.
    const float regionScaleX = originalWidth != 0 ? self->width / originalWidth * self->scaleX : 0;
    const float regionScaleY = originalHeight != 0 ? self->height / originalHeight * self->scaleY : 0;
    // The quad is centred on its untrimmed size, then inset to the trimmed part. With width 200,
    // scaleX 1, original width 100, offset 10 and region width 80, the region scale is 2, so
    // localX is -100 + 20 = -80 and localX2 is -80 + 160 = 80.
    const float localX = -self->width / 2 * self->scaleX + self->regionOffsetX * regionScaleX;
    const float localY = -self->height / 2 * self->scaleY + self->regionOffsetY * regionScaleY;
    const float localX2 = localX + self->regionWidth * regionScaleX;
    const float localY2 = localY + self->regionHeight * regionScaleY;
    // Rotation is given in degrees. It turns the corners about the attachment's own origin before
    // x and y are added, so it does not swing the quad around the bone.
    const float radians = self->rotation * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float corners[8] = {localX, localY, localX, localY2, localX2, localY2, localX2, localY};
    for (int i = 0; i < 8; i += 2) {
        const float px = corners[i];
        const float py = corners[i + 1];
        self->offset[i] = px * c - py * s + self->x;
        self->offset[i + 1] = px * s + py * c + self->y;
    }
}

// Writes 8 floats, x and y per corner, in the order of spVertexIndex.
void spRegionAttachment_computeWorldVertices(spRegionAttachment* self, spBone* bone, float* vertices) {
    const float x = bone->skeleton->x + bone->worldX;
    const float y = bone->skeleton->y + bone->worldY;
    for (int i = 0; i < 8; i += 2) {
        const float ox = self->offset[i];
        const float oy = self->offset[i + 1];
        vertices[i] = ox * bone->m00 + oy * bone->m01 + x;
        vertices[i + 1] = ox * bone->m10 + oy * bone->m11 + y;
    }
}
