#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "engine/3d/AABB.h"

namespace mosaic {

// One vertex attribute of a model mesh as a file describes it.
struct MeshVertexAttrib {
    // Number of components (3 for a position, 2 for texture coordinates...).
    GLint componentCount = 0;
    // GL component type.
    GLenum glType = 0;
    // The program's vertex attribute index the data feeds (GLProgram::VERTEX_ATTRIB_*),
    // -1 for an attribute the file names but the engine does not know.
    GLint attributeSlot = 0;
    // Bytes the attribute takes in one vertex (readers store componentCount * 4).
    GLint byteSize = 0;
};

// One model mesh: an interleaved vertex array shared by several index lists,
// one per mesh part. Plain data, no GL objects, so readers can fill it on a
// worker thread.
struct MeshData {
    using IndexArray = std::vector<unsigned short>;

    // Each vertex holds the attributes in the order of `attributes`; its first
    // three floats are the position.
    std::vector<float> vertices;
    // Float count as the file states it (0 where the reader does not set it);
    // consumers size buffers from `vertices` itself.
    int vertexFloatCount = 0;
    std::vector<IndexArray> partIndices;
    // May be shorter than partIndices: missing ids are "".
    std::vector<std::string> partIds;
    std::vector<AABB> partBoxes;
    int partCount = 0;
    std::vector<MeshVertexAttrib> attributes;
    int attributeCount = 0;

    MeshData() = default;
    MeshData(const MeshData&) = default;
    MeshData& operator=(const MeshData&) = default;
    ~MeshData() { resetData(); }

    // Bytes per vertex: the sum of the attributes' byteSize.
    int getPerVertexSize() const {
        int size = 0;
        for (const MeshVertexAttrib& attrib : attributes) size += attrib.byteSize;
        return size;
    }

    // Empties everything but the part ids.
    void resetData() {
        vertices.clear();
        partIndices.clear();
        partBoxes.clear();
        attributes.clear();
        vertexFloatCount = 0;
        partCount = 0;
        attributeCount = 0;
    }
};

}  // namespace mosaic
