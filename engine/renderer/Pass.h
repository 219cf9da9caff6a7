#pragma once

#include <cstdint>

#include "engine/foundation/Mat4.h"
#include "engine/renderer/RenderState.h"

namespace mosaic {

class GLProgramState;
class Node;
class Technique;
class VertexAttribBinding;

// One drawing of a mesh: a program state (or, without one, the material's
// target node's) plus the render state of the chain pass -> technique ->
// material. Its parent is its technique.
class Pass : public RenderState {
    friend class Material;
    friend class Technique;

public:
    static Pass* create(Technique* parent);
    static Pass* createWithGLProgramState(Technique* parent, GLProgramState* programState);

    GLProgramState* getGLProgramState() const { return _glProgramState; }
    void setGLProgramState(GLProgramState* glProgramState);

    // The mesh-to-attribute binding bound before each draw (retained; may be null).
    VertexAttribBinding* getVertexAttributeBinding() const { return _vertexAttribBinding; }
    void setVertexAttribBinding(VertexAttribBinding* binding);

    // Program, uniforms and render state for a draw.
    void bind(const Mat4& modelView);
    void bind(const Mat4& modelView, bool bindAttributes);
    // Puts every GL state back to the defaults and unbinds the vertex binding.
    void unbind();

    // Clone of the program state, copy of the render state, the same
    // vertex binding.
    Pass* clone() const;

    // Program name ^ texture name (0xFFFFFFFF without) ^ state block hash.
    uint32_t getHash() const;

    // The node of the material this pass belongs to; null when there is
    // no technique, material or target.
    Node* getTarget() const;

    ~Pass() override;

protected:
    Pass() = default;
    bool init(Technique* parent);
    bool initWithGLProgramState(Technique* parent, GLProgramState* glProgramState);
    // The program state a draw uses.
    GLProgramState* resolveGLProgramState() const;

    GLProgramState* _glProgramState = nullptr;
    VertexAttribBinding* _vertexAttribBinding = nullptr;
};

}  // namespace mosaic
