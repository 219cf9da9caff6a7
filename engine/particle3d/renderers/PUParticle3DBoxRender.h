#pragma once

#include <string>

#include "engine/particle3d/renderers/PUParticle3DEntityRender.h"

namespace mosaic {

class ParticleSystem3D;

// Draws every live particle as an axis-aligned box of its own size.
class PUParticle3DBoxRender : public PUParticle3DEntityRender {
public:
    static PUParticle3DBoxRender* create(const std::string& texFile = "");

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    PUParticle3DBoxRender* clone() override;
    PUCost costPerParticle() const override { return particleMeshCost(8, 36, 1); }

    // Sizes the storage for the quota and writes the index pattern once;
    // the boxes the storage holds.
    size_t prepareStorage(size_t quota);
    // Writes the vertices of the live particles; the number of boxes written.
    size_t buildGeometry(ParticleSystem3D* particleSystem, const Mat4& cameraWorld);

    PUParticle3DBoxRender() = default;

private:
    size_t _capacity = 0;
};

}  // namespace mosaic
