#pragma once

#include "engine/platform/GLCalls.h"

#include <string>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"
#include "engine/renderer/VertexIndexBuffer.h"
#include "engine/renderer/VertexIndexData.h"

namespace mosaic {

class MeshVertexData;

// One sub-mesh: its own index buffer (16-bit indices) over the vertex buffer
// of the MeshVertexData that owns it, with the part's id and model-space box.
class MeshIndexData : public Ref {
    friend class MeshVertexData;

public:
    // Retains only the index buffer: the owner holds its sub-meshes, and a
    // back reference would close a cycle.
    static MeshIndexData* create(const std::string& id, MeshVertexData* vertexData, IndexBuffer* indexbuffer,
                                 const AABB& aabb);

    IndexBuffer* getIndexBuffer() const { return _indexBuffer; }
    // The owner's vertex buffer; null once the owner is gone.
    VertexBuffer* getVertexBuffer() const;
    // Null once the owner is gone.
    MeshVertexData* getMeshVertexData() const { return _vertexData; }
    const AABB& getAABB() const { return _aabb; }
    const std::string& getId() const { return _id; }
    GLenum getPrimitiveType() const { return _primitiveType; }

    ~MeshIndexData() override;

protected:
    MeshIndexData() = default;

    IndexBuffer* _indexBuffer = nullptr;
    MeshVertexData* _vertexData = nullptr;  // not retained
    AABB _aabb;
    std::string _id;
    GLenum _primitiveType = GL_TRIANGLES;
};

// The GL side of a model mesh: one vertex buffer for the whole mesh, the
// stream description of its attributes, and one MeshIndexData per mesh part.
// Immutable once made.
class MeshVertexData : public Ref {
public:
    // Null when the record gives no whole vertex (no attributes, or fewer
    // floats than one vertex) or GL objects cannot be made. Index lists that
    // are empty give no sub-mesh.
    static MeshVertexData* create(const MeshData& meshdata);

    VertexBuffer* getVertexBuffer() const { return _vertexBuffer; }
    VertexData* getVertexData() const { return _vertexData; }
    // Bytes per vertex.
    int getSizePerVertex() const { return _vertexBuffer ? _vertexBuffer->getSizePerVertex() : 0; }

    const std::vector<MeshVertexAttrib>& getMeshVertexAttribs() const { return _vertexAttribs; }
    int getMeshVertexAttribCount() const { return static_cast<int>(_vertexAttribs.size()); }
    // The attribute at the position (which must be below the count).
    const MeshVertexAttrib& getMeshVertexAttrib(int index) const { return _vertexAttribs.at(index); }
    // Whether some attribute feeds that vertex attribute index.
    bool hasVertexAttrib(int attrib) const;

    const Vector<MeshIndexData*>& getMeshIndexDatas() const { return _indexs; }
    int getMeshIndexDataCount() const { return static_cast<int>(_indexs.size()); }
    // The sub-mesh at the position, null past the end.
    MeshIndexData* getMeshIndexDataByIndex(int index) const;
    // The first sub-mesh with that id, or null.
    MeshIndexData* findMeshIndexData(const std::string& id) const;

    ~MeshVertexData() override;

protected:
    MeshVertexData() = default;
    bool init(const MeshData& meshdata);

    VertexData* _vertexData = nullptr;
    VertexBuffer* _vertexBuffer = nullptr;
    Vector<MeshIndexData*> _indexs;
    std::vector<MeshVertexAttrib> _vertexAttribs;
};

}  // namespace mosaic
