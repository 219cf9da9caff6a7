#include "engine/particle3d/PUParticle3DEntityRender.h"

#include <algorithm>

#include "engine/foundation/Log.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/VertexIndexBuffer.h"

namespace mosaic {

PUParticle3DEntityRender::PUParticle3DEntityRender() : _drawStateBlock(newParticleStateBlock()) {}

PUParticle3DEntityRender::~PUParticle3DEntityRender() {
    delete _meshCommand;
    safeRelease(_drawStateBlock);
    safeRelease(_glProgramState);
    safeRelease(_indexBuffer);
    safeRelease(_vertexBuffer);
}

bool PUParticle3DEntityRender::initRender(const std::string& texFile) {
    bool textured = false;
    if (!texFile.empty()) {
        _texture = loadParticleTexture(texFile);
        textured = _texture != nullptr;
    }
    safeRelease(_glProgramState);
    _glProgramState = createParticleProgramState(textured);
    delete _meshCommand;
    _meshCommand = createParticleMeshCommand();
    _drawStateBlock->setDepthTest(_depthTest);
    _drawStateBlock->setDepthWrite(_depthWrite);
    _drawStateBlock->setCullFaceSide(GL_BACK);
    _drawStateBlock->setCullFace(true);
    return _glProgramState != nullptr && _meshCommand != nullptr;
}

size_t PUParticle3DEntityRender::drawableQuota(size_t quota, size_t perParticleVertices, size_t perParticleIndices,
                                               const char* kind) {
    // Index values name vertices in 16 bits; index positions are kept below
    // 65536 as well, so that counts stay exact in every 16-bit field.
    const size_t limit = std::min(kMaxParticleVertices / perParticleVertices, 65535 / perParticleIndices);
    if (quota <= limit) return quota;
    if (!_quotaWarned) {
        log("%s renderer: a particle quota of %zu is above the %zu it can draw with 16-bit indices; only %zu are drawn",
            kind, quota, limit, limit);
        _quotaWarned = true;
    }
    return limit;
}

ParticleMeshDraw PUParticle3DEntityRender::meshDraw() const {
    ParticleMeshDraw draw;
    draw.command = _meshCommand;
    draw.programState = _glProgramState;
    draw.stateBlock = _drawStateBlock;
    draw.texture = _texture;
    draw.vertexBuffer = _vertexBuffer;
    draw.indexBuffer = _indexBuffer;
    return draw;
}

}  // namespace mosaic
