/*
 * Turns hand-made MeshData records into MeshVertexData objects and checks the vertex layout, the
 * sub-meshes, their boxes and their lifetime. The tests share a fixture that owns the GL context
 * and empties the autorelease pool at the end, so the raw pointers they hold stay valid only until
 * that pool is cleared. Two parameterised suites cover the layouts that must work and the records
 * that must be refused; the remaining tests use one mesh with easily computed positions.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/3d/MeshVertexIndexData.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/renderer/GLProgram.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace mesh_vertex_data_test {

// The byte size follows from 4-byte floats: 3 components give 12. Zero components give 0, which
// one of the refused cases relies on.
MeshVertexAttrib meshVertexDataTestAttrib(int slot, int components) {
    MeshVertexAttrib attrib;
    attrib.componentCount = components;
    attrib.glType = GL_FLOAT;
    attrib.attributeSlot = slot;
    attrib.byteSize = components * 4;
    return attrib;
}

// Buffers need a current context; the objects made in a test die with the
// pool before the context goes.
class MeshVertexDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << gl.error();
    }
    // The context is a member and is destroyed after TearDown, so buffers released here can still
    // be deleted in it.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Vertices of position + normal + texture coordinate (8 floats), the
    // position of vertex i being (i, 2i, -i).
    static MeshData positionNormalTexMesh(int vertexCount) {
        // The part lists are left empty; each test adds its own, with indices below vertexCount.
        // Vertex 3, for example, lies at (3, 6, -3).
        MeshData mesh;
        mesh.attributes = {meshVertexDataTestAttrib(GLProgram::VERTEX_ATTRIB_POSITION, 3),
                           meshVertexDataTestAttrib(GLProgram::VERTEX_ATTRIB_NORMAL, 3),
                           meshVertexDataTestAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2)};
        for (int i = 0; i < vertexCount; ++i) {
            const float f = static_cast<float>(i);
            mesh.vertices.insert(mesh.vertices.end(), {f, 2 * f, -f, 0, 0, 1, 0.5f, 0.5f});
        }
        return mesh;
    }

    testing::HeadlessGLContext gl;
};

// expectedOffsets lists only the attributes that should become streams. Its length is therefore
// the expected stream count and may be smaller than attributes.size().
struct MeshVertexLayoutCase {
    const char* name;
    std::vector<MeshVertexAttrib> attributes;
    int floatCount;
    int expectedStride;
    int expectedVertices;
    std::vector<std::pair<int, int>> expectedOffsets;  // semantic, byte offset
};

// Test names in the listing, not object bytes.
void PrintTo(const MeshVertexLayoutCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class MeshVertexLayoutTest : public MeshVertexDataFixture,
                             public ::testing::WithParamInterface<MeshVertexLayoutCase> {};

TEST_P(MeshVertexLayoutTest, StrideVertexCountAndStreamOffsets) {
    const MeshVertexLayoutCase& c = GetParam();
    MeshData mesh;
    mesh.attributes = c.attributes;
    // The values do not matter, only how many floats there are.
    mesh.vertices.assign(static_cast<size_t>(c.floatCount), 0.25f);
    // Index 0 exists in any mesh with one whole vertex, so the same part list suits all the cases.
    mesh.partIndices = {{0, 0, 0}};
    MeshVertexData* data = MeshVertexData::create(mesh);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->getVertexBuffer(), nullptr);
    EXPECT_NE(data->getVertexBuffer()->getVBO(), 0u);
    EXPECT_EQ(data->getSizePerVertex(), c.expectedStride);
    EXPECT_EQ(data->getVertexBuffer()->getVertexNumber(), c.expectedVertices);
    EXPECT_EQ(data->getVertexData()->getVertexStreamCount(), static_cast<int>(c.expectedOffsets.size()));
    for (const auto& expected : c.expectedOffsets) {
        SCOPED_TRACE(expected.first);
        const VertexStreamAttribute* stream = data->getVertexData()->getStreamAttribute(expected.first);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->_offset, expected.second);
        // The attributes are interleaved: each stream points into the one vertex buffer and
        // differs only in its offset.
        EXPECT_EQ(data->getVertexData()->getStreamBuffer(expected.first), data->getVertexBuffer());
    }
    // Counts the attributes as given, including one that feeds no stream: the unknown-attribute
    // case has 3 attributes but 2 streams.
    EXPECT_EQ(data->getMeshVertexAttribCount(), static_cast<int>(c.attributes.size()));
}

// Stride is the sum of the attribute sizes, and the vertex count is whole strides only. In the
// first case 80 floats are 320 bytes, and 320 / 32 = 10. In the second, 15 floats hold two
// vertices of 7 with one left over. In the last, (3 + 2 + 4) * 4 = 36 bytes, and slot 1 starts at
// 12 + 8 = 20, behind the unknown attribute.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MeshVertexLayoutTest,
    mosaic_params::Values(
        MeshVertexLayoutCase{"PositionNormalTexCoord",
                             {meshVertexDataTestAttrib(0, 3), meshVertexDataTestAttrib(6, 3),
                              meshVertexDataTestAttrib(2, 2)},
                             80, 32, 10, {{0, 0}, {6, 12}, {2, 24}}},
        // 15 floats of 7-float vertices: the partial vertex is dropped.
        MeshVertexLayoutCase{"PartialLastVertex",
                             {meshVertexDataTestAttrib(0, 3), meshVertexDataTestAttrib(1, 4)},
                             15, 28, 2, {{0, 0}, {1, 12}}},
        MeshVertexLayoutCase{"TexCoordFirst",
                             {meshVertexDataTestAttrib(2, 2), meshVertexDataTestAttrib(0, 3)},
                             10, 20, 2, {{2, 0}, {0, 8}}},
        // An attribute the engine does not know keeps its room but feeds nothing.
        MeshVertexLayoutCase{"UnknownAttributeTakesItsRoom",
                             {meshVertexDataTestAttrib(0, 3), meshVertexDataTestAttrib(-1, 2),
                              meshVertexDataTestAttrib(1, 4)},
                             27, 36, 3, {{0, 0}, {1, 20}}}),
    [](const ::testing::TestParamInfo<MeshVertexLayoutCase>& info) { return info.param.name; });

TEST_F(MeshVertexDataFixture, MissingIdsAreEmptyAndLookupsFindTheFirstMatch) {
    MeshData mesh = positionNormalTexMesh(4);
    mesh.partIndices = {{0, 1, 2}, {1, 2, 3}, {0, 2, 3}, {3, 3, 3}};
    // Three ids for four parts, with "body" twice: this sets up both the missing id and the
    // duplicate.
    mesh.partIds = {"body", "wheel", "body"};
    MeshVertexData* data = MeshVertexData::create(mesh);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getMeshIndexDataCount(), 4);
    EXPECT_EQ(data->getMeshIndexDataByIndex(3)->getId(), "");
    EXPECT_EQ(data->findMeshIndexData("body"), data->getMeshIndexDataByIndex(0));
    EXPECT_EQ(data->findMeshIndexData("wheel"), data->getMeshIndexDataByIndex(1));
    // An empty id is an ordinary key here: it finds the part that was given no id rather than
    // failing.
    EXPECT_EQ(data->findMeshIndexData(""), data->getMeshIndexDataByIndex(3));
    EXPECT_EQ(data->findMeshIndexData("door"), nullptr);
    // 4 is one past the last part and -1 is below the first; both must give null instead of
    // reading outside the list.
    EXPECT_EQ(data->getMeshIndexDataByIndex(4), nullptr);
    EXPECT_EQ(data->getMeshIndexDataByIndex(-1), nullptr);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        MeshIndexData* part = data->getMeshIndexDataByIndex(i);
        // Each part refers back to its owner and uses the owner's vertex buffer, but has an index
        // buffer of its own.
        EXPECT_EQ(part->getMeshVertexData(), data);
        EXPECT_EQ(part->getVertexBuffer(), data->getVertexBuffer());
        ASSERT_NE(part->getIndexBuffer(), nullptr);
        EXPECT_NE(part->getIndexBuffer()->getVBO(), 0u);
        EXPECT_EQ(part->getIndexBuffer()->getIndexNumber(), 3);
        EXPECT_EQ(part->getIndexBuffer()->getType(), IndexBuffer::IndexType::INDEX_16_BIT);
        EXPECT_EQ(part->getPrimitiveType(), static_cast<GLenum>(GL_TRIANGLES));
    }
}

TEST_F(MeshVertexDataFixture, BoxesAreComputedUnlessThereIsOnePerPart) {
    MeshData mesh = positionNormalTexMesh(4);
    mesh.partIndices = {{0, 1}, {2, 3}, {1, 3}};
    // Far larger than any position in the mesh, so a given box cannot be mistaken for a computed
    // one.
    const AABB given(Vec3(-50, -50, -50), Vec3(50, 50, 50));
    // Two boxes for three parts: the counts differ, so even the first two parts must get computed
    // boxes.
    mesh.partBoxes = {given, given};
    MeshVertexData* computed = MeshVertexData::create(mesh);
    ASSERT_NE(computed, nullptr);
    ASSERT_EQ(computed->getMeshIndexDataCount(), 3);
    // Positions (i, 2i, -i).
    const Vec3 expectedMin[3] = {Vec3(0, 0, -1), Vec3(2, 4, -3), Vec3(1, 2, -3)};
    const Vec3 expectedMax[3] = {Vec3(1, 2, 0), Vec3(3, 6, -2), Vec3(3, 6, -1)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(computed->getMeshIndexDataByIndex(i)->getAABB().min, expectedMin[i]);
        EXPECT_EQ(computed->getMeshIndexDataByIndex(i)->getAABB().max, expectedMax[i]);
    }

    // The third box makes the counts equal, and now the given boxes must be taken as they are.
    mesh.partBoxes.push_back(given);
    MeshVertexData* taken = MeshVertexData::create(mesh);
    ASSERT_NE(taken, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken->getMeshIndexDataByIndex(i)->getAABB().min, given.min);
        EXPECT_EQ(taken->getMeshIndexDataByIndex(i)->getAABB().max, given.max);
    }
}

TEST_F(MeshVertexDataFixture, HasVertexAttribAsksTheAttributeList) {
    MeshData mesh = positionNormalTexMesh(1);
    mesh.partIndices = {{0}};
    MeshVertexData* data = MeshVertexData::create(mesh);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_POSITION));
    EXPECT_TRUE(data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_NORMAL));
    EXPECT_TRUE(data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD));
    EXPECT_FALSE(data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_COLOR));
    EXPECT_FALSE(data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT));
}

// Ids belong to positions in the source list, not to the sub-meshes that remain. Once the empty
// part is dropped, the second sub-mesh must still be "c" and not inherit "empty".
TEST_F(MeshVertexDataFixture, AnEmptyPartGivesNoSubMeshAndTheOthersKeepTheirIds) {
    MeshData mesh = positionNormalTexMesh(3);
    mesh.partIndices = {{0, 1, 2}, {}, {2, 1, 0}};
    mesh.partIds = {"a", "empty", "c"};
    MeshVertexData* data = MeshVertexData::create(mesh);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getMeshIndexDataCount(), 2);
    EXPECT_EQ(data->findMeshIndexData("empty"), nullptr);
    ASSERT_NE(data->findMeshIndexData("c"), nullptr);
    // Vertices 0 to 2 reach x = 2 and y = 4, while z runs from 0 down to -2, so the maximum is (2,
    // 4, 0).
    EXPECT_EQ(data->findMeshIndexData("c")->getAABB().max, Vec3(2, 4, 0));
}

struct MeshVertexRefusedCase {
    const char* name;
    std::vector<MeshVertexAttrib> attributes;
    int floatCount;
};

// Test names in the listing, not object bytes.
void PrintTo(const MeshVertexRefusedCase& c, std::ostream* os) { *os << c.name; }

class MeshVertexRefusedTest : public MeshVertexDataFixture,
                              public ::testing::WithParamInterface<MeshVertexRefusedCase> {};

TEST_P(MeshVertexRefusedTest, RecordsWithoutAWholeVertexGiveNull) {
    MeshData mesh;
    mesh.attributes = GetParam().attributes;
    mesh.vertices.assign(static_cast<size_t>(GetParam().floatCount), 1.0f);
    // The part list is valid in itself, so a null result has to come from the attributes or the
    // vertices.
    mesh.partIndices = {{0, 0, 0}};
    EXPECT_EQ(MeshVertexData::create(mesh), nullptr);
}

// In each case not one whole vertex can be formed: there is no layout, no data, 2 floats where 3
// are needed, or a stride of 0 bytes, by which no vertex count can be worked out.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshVertexRefusedTest,
    mosaic_params::Values(MeshVertexRefusedCase{"NoAttributes", {}, 12},
                      MeshVertexRefusedCase{"NoVertices", {meshVertexDataTestAttrib(0, 3)}, 0},
                      MeshVertexRefusedCase{"LessThanOneVertex", {meshVertexDataTestAttrib(0, 3)}, 2},
                      MeshVertexRefusedCase{"ZeroSizedAttributes", {meshVertexDataTestAttrib(0, 0)}, 12}),
    [](const ::testing::TestParamInfo<MeshVertexRefusedCase>& info) { return info.param.name; });

TEST_F(MeshVertexDataFixture, ASubMeshThatOutlivesItsOwnerNoLongerReachesIt) {
    MeshData mesh = positionNormalTexMesh(3);
    mesh.partIndices = {{0, 1, 2}};
    MeshVertexData* data = MeshVertexData::create(mesh);
    ASSERT_NE(data, nullptr);
    MeshIndexData* part = data->getMeshIndexDataByIndex(0);
    // This extra reference is all that keeps the part alive once the pool has dropped its owner.
    // After that, data dangles and must not be used.
    part->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();  // the owner dies
    // The part's link to its owner is not a reference that keeps it alive, so it must be null by
    // now, and the vertex buffer reached through it is gone as well. The index buffer belongs to
    // the part and stays usable.
    EXPECT_EQ(part->getMeshVertexData(), nullptr);
    EXPECT_EQ(part->getVertexBuffer(), nullptr);
    ASSERT_NE(part->getIndexBuffer(), nullptr);
    EXPECT_EQ(part->getIndexBuffer()->getIndexNumber(), 3);
    // Balances the retain while the GL context still exists, so the index buffer can be freed in
    // it.
    part->release();
}

}  // namespace mesh_vertex_data_test
}  // namespace mosaic
