#include "engine/renderer/QuadRunCommand.h"

#include <algorithm>

#include "engine/platform/GLCallRouting.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/VertexTransform.h"

namespace mosaic {

void QuadRunCommand::start(GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType) {
    _quadCount = 0;
    // The storage a render thread is still uploading from stays as it is:
    // the run writes one it has given back, or a new one. The render thread
    // runs at most a frame behind, so a run settles on two.
    _current = _storages.size();
    for (size_t i = 0; i < _storages.size(); ++i) {
        if (!gl::isLentOut(_storages[i])) {
            _current = i;
            break;
        }
    }
    if (_current == _storages.size()) _storages.push_back(std::make_shared<Storage>());
    // The quads are in world space already: the identity is their model-view.
    init(0.0f, textureID, glProgramState, blendType, Triangles(), Mat4::IDENTITY, 0);
    _triangles.indices = const_cast<unsigned short*>(QuadCommand::getQuadIndexPattern());
}

bool QuadRunCommand::hasMaterial(GLuint textureID, const GLProgramState* glProgramState, BlendFunc blendType) const {
    return _textureID == textureID && _glProgramState == glProgramState && _blendType == blendType &&
           _glProgram == glProgramState->getGLProgram();
}

void QuadRunCommand::append(const V3F_C4B_T2F* quad, const Mat4& transform) {
    Storage& quads = *_storages[_current];
    if (static_cast<size_t>(_quadCount) == quads.size()) {
        // Grown here only: a run reused frame after frame keeps its storage.
        quads.resize(quads.empty() ? 64 : std::min<size_t>(quads.size() * 2, MAX_QUADS));
    }
    V3F_C4B_T2F* dst = reinterpret_cast<V3F_C4B_T2F*>(&quads[static_cast<size_t>(_quadCount)]);
    copyTransformedVertices(transform.m, quad, dst, 4);
    ++_quadCount;
    _triangles.verts = reinterpret_cast<V3F_C4B_T2F*>(quads.data());
    _triangles.vertCount = _quadCount * 4;
    _triangles.indexCount = _quadCount * 6;
}

std::shared_ptr<const void> QuadRunCommand::getVerticesOwner() const {
    if (_current >= _storages.size()) return nullptr;
    return _storages[_current];
}

}  // namespace mosaic
