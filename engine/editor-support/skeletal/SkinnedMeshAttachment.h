#pragma once

// A textured mesh whose vertices are weighted over several bones.

#include "engine/editor-support/skeletal/Attachment.h"

extern "C" {

struct spSlot;

typedef struct spSkinnedMeshAttachment {
    spAttachment super;
    const char* path;
    int bonesCount;  // per vertex: n, then n bone indices
    int* bones;
    int weightsCount;  // per influence: x, y, weight
    float* weights;
    int trianglesCount;
    int* triangles;
    int uvsCount;  // floats, two per vertex
    float* regionUVs;
    float* uvs;
    int hullLength;
    float r, g, b, a;
    void* rendererObject;
    int regionOffsetX, regionOffsetY;
    int regionWidth, regionHeight;
    int regionOriginalWidth, regionOriginalHeight;
    float regionU, regionV, regionU2, regionV2;
    int regionRotate;
    int edgesCount;
    int* edges;
    float width, height;
} spSkinnedMeshAttachment;

spSkinnedMeshAttachment* spSkinnedMeshAttachment_create(const char* name);
// 0 when there was no memory for them.
int spSkinnedMeshAttachment_updateUVs(spSkinnedMeshAttachment* self);
// Writes uvsCount floats.
void spSkinnedMeshAttachment_computeWorldVertices(spSkinnedMeshAttachment* self, struct spSlot* slot,
                                                  float* worldVertices);

}
