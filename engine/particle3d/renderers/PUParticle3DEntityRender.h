#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/renderers/PUParticleMesh.h"
#include "engine/particle3d/renderers/PURender.h"

namespace mosaic {

class GLProgramState;
class IndexBuffer;
class MeshCommand;
class Texture2D;
class VertexBuffer;

// Base of the renderers that build one mesh of all live particles per frame,
// drawn in as many draws as its 16-bit indices need.
class PUParticle3DEntityRender : public PURender {
public:
    bool initRender(const std::string& texFile);
    void reset() override { initRender(_texFile); }

    const std::vector<VertexInfo>& getVertices() const { return _vertices; }
    const std::vector<unsigned short>& getIndices() const { return _indices; }
    Texture2D* getTexture() const { return _mesh.texture; }
    const std::string& getTextureFile() const { return _texFile; }
    RenderState::StateBlock* getDrawStateBlock() const { return _mesh.stateBlock; }
    // The indices the last render submitted, every draw's together.
    size_t getQueuedIndexCount() const { return _mesh.queuedIndices; }

protected:
    PUParticle3DEntityRender();
    ~PUParticle3DEntityRender() override;

    // Owned: the command is deleted and the rest released with the renderer.
    ParticleMeshDraw _mesh;
    std::vector<VertexInfo> _vertices;
    std::vector<unsigned short> _indices;
    std::string _texFile;
};

}  // namespace mosaic
