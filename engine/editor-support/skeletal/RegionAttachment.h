/*
 * Declares the quad's data and the functions that create it, set its texture coordinates, bake its
 * corners and pose them.
 */
#pragma once

// A textured quad placed on a bone.

#include "engine/editor-support/skeletal/Attachment.h"

extern "C" {

struct spBone;

typedef enum {
    SP_VERTEX_X1 = 0, SP_VERTEX_Y1, SP_VERTEX_X2, SP_VERTEX_Y2,
    SP_VERTEX_X3, SP_VERTEX_Y3, SP_VERTEX_X4, SP_VERTEX_Y4
} spVertexIndex;

typedef struct spRegionAttachment {
    // Has to stay first, since disposal casts the spAttachment pointer back to this struct.
    spAttachment super;
    const char* path;
    float x, y, scaleX, scaleY, rotation, width, height;
    float r, g, b, a;
    void* rendererObject;
    int regionOffsetX, regionOffsetY;
    int regionWidth, regionHeight;
    int regionOriginalWidth, regionOriginalHeight;
    // Corners in the bone's space, still all zero until updateOffset runs.
    float offset[8];
    float uvs[8];
} spRegionAttachment;

spRegionAttachment* spRegionAttachment_create(const char* name);
void spRegionAttachment_setUVs(spRegionAttachment* self, float u, float v, float u2, float v2, int rotate);
void spRegionAttachment_updateOffset(spRegionAttachment* self);
void spRegionAttachment_computeWorldVertices(spRegionAttachment* self, struct spBone* bone, float* vertices);

}
