/*
 * Keeps the draw state of a renderer that builds its own particle mesh. The constructor makes the
 * state block that initRender later sets depth flags on, and the destructor gives back what _mesh
 * holds.
 */
#include "engine/particle3d/PUParticle3DEntityRender.h"

#include <algorithm>

#include "engine/foundation/Log.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/VertexIndexBuffer.h"

namespace mosaic {

PUParticle3DEntityRender::PUParticle3DEntityRender() { _mesh.stateBlock = newParticleStateBlock(); }

PUParticle3DEntityRender::~PUParticle3DEntityRender() { releaseParticleDraw(_mesh); }

bool PUParticle3DEntityRender::initRender(const std::string& texFile) {
    bool textured = false;
    if (!texFile.empty()) {
        _mesh.texture = loadParticleTexture(texFile);
        textured = _mesh.texture != nullptr;
    }
    // A texture that fails to load does not fail the call; the draw falls back to the untextured
    // program.
    resetParticleDraw(_mesh, textured, _depthTest, _depthWrite);
    return _mesh.programState != nullptr && _mesh.command != nullptr;
}

size_t PUParticle3DEntityRender::drawableQuota(size_t quota, size_t perParticleVertices, size_t perParticleIndices,
                                               const char* kind) {
    // Index values name vertices in 16 bits; index positions are kept below
    // 65536 as well, so that counts stay exact in every 16-bit field.
    const size_t limit = std::min(kMaxParticleVertices / perParticleVertices, 65535 / perParticleIndices);
    // With 4 vertices and 6 indices per particle, the limit is min(65536 / 4, 65535 / 6) =
    // min(16384, 10922) = 10922. Both divisors must be above zero.
    if (quota <= limit) return quota;
    if (!_quotaWarned) {
        log("%s renderer: a particle quota of %zu is above the %zu it can draw with 16-bit indices; only %zu are drawn",
            kind, quota, limit, limit);
        _quotaWarned = true;
    }
    return limit;
}
}  // namespace mosaic
