#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/renderer/GLProgramState.h"

namespace mosaic {

class MeshIndexData;

// Connects a sub-mesh's vertex and index buffers to the vertex attributes of
// a program state's program. Where the platform has vertex array objects the
// layout is recorded once in one, and binding is a single call; otherwise
// every bind sends the buffers and attribute pointers again. Bindings are
// shared: every pass that draws the same sub-mesh with the same program
// state gets the same live binding. Main (GL) thread only.
class VertexAttribBinding : public Ref {
public:
    // The live binding of the pair (returned as it is), or a new one,
    // autoreleased and cached while it lives. Null for a null argument, a
    // sub-mesh whose vertex data is gone, or when GL reports no vertex
    // attributes.
    static VertexAttribBinding* create(MeshIndexData* meshIndexData, GLProgramState* glProgramState);

    // Points the program's attribute of that name (if it has one) at the
    // layout and sets its bit in the attribute mask; other names do nothing.
    void setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                GLsizei stride, GLvoid* pointer);

    // Makes the buffers and attribute layout current for a draw.
    void bind();
    void unbind();

    // Bit i for each vertex attribute index i the mesh feeds.
    uint32_t getVertexAttribsFlags() const { return _vertexAttribsFlags; }
    // The vertex array object, 0 without one.
    GLuint getVAO() const { return _handle; }
    MeshIndexData* getMeshIndexData() const { return _meshIndexData; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    // The attribute value under the program's attribute name, or null.
    VertexAttribValue* getVertexAttribValue(const std::string& name);

    // How many bindings are alive (and so cached).
    static std::size_t getCachedBindingCount();

    ~VertexAttribBinding() override;

protected:
    VertexAttribBinding() = default;
    bool init(MeshIndexData* meshIndexData, GLProgramState* glProgramState);
    void parseAttributes();
    // Whether _handle may be bound now.
    bool usesVAO() const;

    GLuint _handle = 0;
    MeshIndexData* _meshIndexData = nullptr;
    GLProgramState* _glProgramState = nullptr;
    std::unordered_map<std::string, VertexAttribValue> _attributes;
    uint32_t _vertexAttribsFlags = 0;
};

}  // namespace mosaic
