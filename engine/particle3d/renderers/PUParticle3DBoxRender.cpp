/*
 * Turns live particles into boxes in one shared vertex and index list and queues them for drawing.
 * render() calls buildGeometry(), which first has prepareStorage() size the lists and lay down the
 * indices, then rewrites eight vertices per particle each frame. The box count it returns decides
 * how much of the lists is drawn, so vertices left over from a fuller frame stay unused.
 */
#include "engine/particle3d/renderers/PUParticle3DBoxRender.h"

#include <cmath>
#include <new>

#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

namespace {

struct BoxCorner {
    float x, y, z, u, v;
};
// Signs of the half extents and the texture coordinates before turning.
const BoxCorner kBoxCorners[8] = {
    {-1, -1, 1, 0.0f, 0.75f}, {1, -1, 1, 0.0f, 0.25f}, {1, 1, 1, 0.5f, 0.25f},  {-1, 1, 1, 0.5f, 0.75f},
    {1, -1, -1, 0.0f, 0.0f},  {-1, -1, -1, 0.0f, 1.0f}, {-1, 1, -1, 0.5f, 1.0f}, {1, 1, -1, 0.5f, 0.0f},
};
const unsigned short kBoxTriangles[36] = {0, 2, 3, 0, 1, 2, 1, 7, 2, 1, 4, 7, 4, 6, 7, 4, 5, 6,
                                          5, 3, 6, 5, 0, 3, 3, 7, 6, 3, 2, 7, 5, 1, 0, 5, 4, 1};

}  // namespace

PUParticle3DBoxRender* PUParticle3DBoxRender::create(const std::string& texFile) {
    return initAutoreleased(new (std::nothrow) PUParticle3DBoxRender(), [&](PUParticle3DBoxRender& render) {
        render.initRender(texFile);
        render._texFile = texFile;
        return true;
    });
}

size_t PUParticle3DBoxRender::prepareStorage(size_t quota) {
    // The first quota above zero fixes the capacity, and later calls return it whatever they ask
    // for. After a quota of 0 the list is still empty, so the next call sizes it again.
    if (!_vertices.empty()) return _capacity;
    _capacity = quota;
    _vertices.assign(_capacity * 8, VertexInfo());
    _indices.resize(_capacity * 36);
    // Each draw's indices count from its own first box.
    const size_t boxesPerDraw = itemsPerParticleDraw(8, 36);
    for (size_t box = 0; box < _capacity; ++box) {
        // 65535 / 36 allows at most 1820 boxes a draw; with that many, box 1820 starts again at
        // vertex 0. The step has to match splitParticleItems(boxes, 8, 36) in render().
        const size_t base = (box % boxesPerDraw) * 8;
        for (int i = 0; i < 36; ++i) _indices[box * 36 + i] = static_cast<unsigned short>(base + kBoxTriangles[i]);
    }
    return _capacity;
}

size_t PUParticle3DBoxRender::buildGeometry(ParticleSystem3D* particleSystem, const Mat4& cameraWorld) {
    prepareStorage(particleSystem->getVisualCapacity());
    const Vec3 axis(cameraWorld.m[8], cameraWorld.m[9], cameraWorld.m[10]);
    size_t k = 0;
    for (Particle3D* item : particleSystem->getParticlePool().getActiveDataList()) {
        // The storage does not grow with the pool, so particles past the capacity are left out.
        if (k == _capacity) break;
        auto* particle = static_cast<PUParticle3D*>(item);
        Mat4 turn;
        // The turn about the camera's z axis goes into the texture coordinates alone; the corners
        // stay aligned to the axes.
        Mat4::createRotation(axis, particle->zRotation, &turn);
        const Vec3 half(particle->width * 0.5f, particle->height * 0.5f, particle->depth * 0.5f);
        for (int j = 0; j < 8; ++j) {
            const BoxCorner& c = kBoxCorners[j];
            VertexInfo& vertex = _vertices[k * 8 + j];
            vertex.position = particle->position + Vec3(c.x * half.x, c.y * half.y, c.z * half.z);
            vertex.uv = turnTextureCoordinate(turn, c.u, c.v);
            vertex.color = particle->colour;
        }
        ++k;
    }
    return k;
}

void PUParticle3DBoxRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    if (!_isVisible || !particleSystem || particleSystem->getParticlePool().empty()) return;
    const size_t boxes = buildGeometry(particleSystem, visitingCameraTransform());
    queueParticleMeshRanges(_mesh, renderer, transform, particleSystem->getBlendFunc(), _vertices, _indices,
                            splitParticleItems(boxes, 8, 36), particleSystem);
}

PUParticle3DBoxRender* PUParticle3DBoxRender::clone() {
    PUParticle3DBoxRender* render = create(_texFile);
    if (render) PURender::copyAttributesTo(render);
    return render;
}

}  // namespace mosaic
