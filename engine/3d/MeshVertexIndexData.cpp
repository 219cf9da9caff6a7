/*
 * Turns a mesh record into GL buffers: one vertex buffer, a stream per known attribute, and an
 * index buffer with a box for each non-empty part. MeshVertexData::init() does the work in that
 * order, since the streams need the vertex buffer and the sub-meshes point back to their owner.
 * Ownership runs from MeshVertexData down to its MeshIndexData objects, and the owner's destructor
 * cuts the back pointers.
 */
#include "engine/3d/MeshVertexIndexData.h"

#include <new>

#include "engine/3d/Bundle3D.h"
#include "engine/renderer/GLProgram.h"

namespace mosaic {

MeshIndexData* MeshIndexData::create(const std::string& id, MeshVertexData* vertexData, IndexBuffer* indexbuffer,
                                     const AABB& aabb) {
    auto* result = new (std::nothrow) MeshIndexData();
    if (!result) return nullptr;
    result->_id = id;
    result->_vertexData = vertexData;
    result->_indexBuffer = indexbuffer;
    if (indexbuffer) indexbuffer->retain();
    result->_aabb = aabb;
    result->autorelease();
    return result;
}

VertexBuffer* MeshIndexData::getVertexBuffer() const {
    return _vertexData ? _vertexData->getVertexBuffer() : nullptr;
}

MeshIndexData::~MeshIndexData() { safeRelease(_indexBuffer); }

MeshVertexData* MeshVertexData::create(const MeshData& meshdata) {
    return initAutoreleased(new (std::nothrow) MeshVertexData(),
                            [&](MeshVertexData& result) { return result.init(meshdata); });
}

bool MeshVertexData::init(const MeshData& meshdata) {
    const int stride = meshdata.getPerVertexSize();
    // Vertex data is a flat array of four-byte floats. With a stride of 32 a vertex is 8 floats,
    // so 100 floats give 12 whole vertices and the last 4 floats are left out. A stride below 4
    // gives 0 here, which the next statement tests before dividing.
    const int floatsPerVertex = stride / 4;
    const int vertexCount =
        floatsPerVertex > 0 ? static_cast<int>(meshdata.vertices.size() / static_cast<size_t>(floatsPerVertex)) : 0;
    // A buffer of no vertices cannot be drawn from; the buffer refuses it too.
    if (vertexCount <= 0) return false;

    _vertexBuffer = VertexBuffer::create(stride, vertexCount, GL_STATIC_DRAW);
    _vertexData = VertexData::create();
    if (!_vertexBuffer || !_vertexData) {
        // Neither object has been retained yet. Left set, the pointers would make the destructor
        // release references that were not taken here.
        _vertexBuffer = nullptr;
        _vertexData = nullptr;
        return false;
    }
    _vertexBuffer->retain();
    _vertexData->retain();

    // Byte position inside one vertex. After a 12-byte attribute and an unknown 16-byte one, the
    // next stream starts at 28.
    int offset = 0;
    for (const MeshVertexAttrib& attrib : meshdata.attributes) {
        // An attribute the engine does not know still takes its room in the
        // vertex, but feeds no stream.
        if (attrib.attributeSlot >= 0 && attrib.attributeSlot < GLProgram::VERTEX_ATTRIB_MAX) {
            _vertexData->setStream(_vertexBuffer, VertexStreamAttribute(offset, attrib.attributeSlot,
                                                                        static_cast<int>(attrib.glType),
                                                                        attrib.componentCount, false));
        }
        offset += attrib.byteSize;
    }
    // Keeps the full list, including attributes that feed no stream, so counts and positions match
    // the source record.
    _vertexAttribs = meshdata.attributes;

    // For 100 floats and a stride of 32 this is 400 bytes, and 400 / 32 gives the same 12 vertices
    // the buffer was made for.
    const size_t bytes = (meshdata.vertices.size() * sizeof(float)) / 4 * 4;
    _vertexBuffer->updateVertices(meshdata.vertices.data(), static_cast<int>(bytes / static_cast<size_t>(stride)),
                                  0);

    // Boxes pair with parts by position, so they are used only when the counts agree. Otherwise
    // each box is computed from the vertices its part indexes.
    const bool boxesGiven = meshdata.partBoxes.size() == meshdata.partIndices.size();
    for (size_t i = 0; i < meshdata.partIndices.size(); ++i) {
        const MeshData::IndexArray& indices = meshdata.partIndices[i];
        // An empty part has nothing to draw, and an index buffer of no
        // indices cannot be made.
        if (indices.empty()) continue;
        IndexBuffer* indexBuffer =
            IndexBuffer::create(IndexBuffer::IndexType::INDEX_16_BIT, static_cast<int>(indices.size()), GL_STATIC_DRAW);
        if (!indexBuffer) return false;
        indexBuffer->updateIndices(indices.data(), static_cast<int>(indices.size()), 0);
        const std::string id = meshdata.partIds.size() > i ? meshdata.partIds[i] : std::string();
        const AABB box =
            boxesGiven ? meshdata.partBoxes[i] : Bundle3D::calculateAABB(meshdata.vertices, stride, indices);
        MeshIndexData* indexData = MeshIndexData::create(id, this, indexBuffer, box);
        if (!indexData) return false;
        // Skipped empty parts leave no gap: if part 0 is empty, part 1 becomes sub-mesh 0. Use the
        // id, not the part number, to find a sub-mesh.
        _indexs.pushBack(indexData);
    }
    return true;
}

MeshVertexData::~MeshVertexData() {
    // A sub-mesh kept alive elsewhere (a cached vertex binding) must not
    // reach through a dead owner.
    for (MeshIndexData* indexData : _indexs) indexData->_vertexData = nullptr;
    // Comes after the loop above, which still needs the list to reach the sub-meshes.
    _indexs.clear();
    safeRelease(_vertexData);
    safeRelease(_vertexBuffer);
}

bool MeshVertexData::hasVertexAttrib(int attrib) const {
    for (const MeshVertexAttrib& vertexAttrib : _vertexAttribs) {
        if (vertexAttrib.attributeSlot == attrib) return true;
    }
    return false;
}

MeshIndexData* MeshVertexData::getMeshIndexDataByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _indexs.size()) return nullptr;
    return _indexs.at(static_cast<size_t>(index));
}

MeshIndexData* MeshVertexData::findMeshIndexData(const std::string& id) const {
    for (MeshIndexData* indexData : _indexs) {
        if (indexData->getId() == id) return indexData;
    }
    return nullptr;
}

}  // namespace mosaic
