/*
 * Holds the draw state for renderers that build their own mesh: the constructor makes the state
 * block, which initRender() needs, and the destructor releases the draw.
 */
#include "engine/particle3d/renderers/PUParticle3DEntityRender.h"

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
        // A texture that fails to load leaves the renderer on the untextured program.
        textured = _mesh.texture != nullptr;
    }
    resetParticleDraw(_mesh, textured, _depthTest, _depthWrite);
    return _mesh.programState != nullptr && _mesh.command != nullptr;
}

}  // namespace mosaic
