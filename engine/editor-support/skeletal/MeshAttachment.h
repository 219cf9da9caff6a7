#pragma once

// A textured mesh whose vertices follow one bone.

#include "engine/editor-support/skeletal/Attachment.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"

extern "C" {

struct spSlot;

typedef struct spMeshAttachment {
    spAttachment super;
    const char* path;
    int verticesCount;  // floats, two per vertex
    float* vertices;
    int hullLength;
    float* regionUVs;
    float* uvs;
    int trianglesCount;
    int* triangles;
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
} spMeshAttachment;

spMeshAttachment* spMeshAttachment_create(const char* name);
// 0 when there was no memory for them.
int spMeshAttachment_updateUVs(spMeshAttachment* self);
// Writes verticesCount floats.
void spMeshAttachment_computeWorldVertices(spMeshAttachment* self, struct spSlot* slot, float* worldVertices);

}

namespace mosaic {
namespace skeletal {
// Frees what both mesh kinds own besides their geometry, then the base.
template <typename Mesh>
void disposeMeshShared(Mesh* mesh) {
    freeText(mesh->path);
    std::free(mesh->regionUVs);
    std::free(mesh->uvs);
    std::free(mesh->triangles);
    std::free(mesh->edges);
    deinitAttachment(&mesh->super);
    std::free(mesh);
}
// Region-relative texture coordinates to page coordinates, shared by both
// mesh kinds; null when there was no memory for them.
float* computeMeshUVs(const float* regionUVs, int count, float u, float v, float u2, float v2, int rotate);
}  // namespace skeletal
}  // namespace mosaic
