#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/renderers/PUParticle3DEntityRender.h"

namespace mosaic {

class ParticleSystem3D;

// Draws every live particle as a UV sphere of its width, turned by its orientation.
class PUSphereRender : public PUParticle3DEntityRender {
public:
    static PUSphereRender* create(const std::string& texFile = "");

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    PUSphereRender* clone() override;
    // Every live sphere is a copy of the unit sphere, moved vertex by vertex.
    PUCost costPerParticle() const override {
        return particleMeshCost(verticesPerSphere(), indicesPerSphere(), verticesPerSphere());
    }

    // Grows the storage to hold `count` spheres; the spheres it holds.
    size_t prepareStorage(size_t count);
    size_t buildGeometry(ParticleSystem3D* particleSystem, const Mat4& cameraWorld);

    size_t verticesPerSphere() const { return size_t(_numberOfRings + 1) * (_numberOfSegments + 1); }
    size_t indicesPerSphere() const { return size_t(_numberOfRings) * (_numberOfSegments + 1) * 6; }

    PUSphereRender() = default;

private:
    unsigned short _numberOfRings = 16;
    unsigned short _numberOfSegments = 16;
    // One unit sphere and its triangles' indices.
    std::vector<VertexInfo> _vertexTemplate;
    std::vector<unsigned short> _sphereIndices;
    size_t _capacity = 0;
};

}  // namespace mosaic
