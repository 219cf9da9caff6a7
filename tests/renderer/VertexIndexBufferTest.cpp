/*
 * Checks vertex and index buffers, vertex streams and primitives mainly by the GL calls they
 * issue. A buffer is created and attached to a vertex data object as a stream, and a primitive
 * draws that data with or without an index buffer. Most tests start a GLCallRecorder after the
 * setup calls, so only the update, use or draw under test is recorded. Objects come from the
 * autorelease pool and need no release unless a test retains them. The fixture resets the shared
 * configuration and cached GL state around each test.
 */
#include "engine/renderer/VertexIndexBuffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Primitive.h"
#include "engine/renderer/VertexIndexData.h"
#include "support/GLCallRecorder.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace vertex_index_buffer_test {

using testing::GLCallRecorder;

class VertexIndexBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Attribute arrays are toggled on VAO 0 only: no VAOs here.
        Configuration::GPUInfo info;
        // A default-made info offers no array objects, whatever an earlier test may have put into
        // the shared configuration.
        Configuration::getInstance()->applyGPUInfo(info);
        GL::invalidateStateCache();
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        // An empty mask switches off attribute arrays that a test left on, such as 0 and 2 after
        // the two-stream test. The cache is reset after that, so the next test starts without
        // leftovers.
        GL::enableVertexAttribs(0);
        GL::invalidateStateCache();
    }
};

struct BufferSizeCase {
    int sizePerVertex;
    int count;
    // Whether create must return a buffer; false expects null.
    bool created;
};

class VertexBufferCreateTest : public VertexIndexBufferTest, public ::testing::WithParamInterface<BufferSizeCase> {};

TEST_P(VertexBufferCreateTest, ZeroOrNegativeSizesGiveNull) {
    MOSAIC_REQUIRE_GL(gl);
    const BufferSizeCase& c = GetParam();
    VertexBuffer* buffer = VertexBuffer::create(c.sizePerVertex, c.count, GL_STATIC_DRAW);
    EXPECT_EQ(buffer != nullptr, c.created);
    if (buffer) {
        EXPECT_NE(buffer->getVBO(), 0u);
        EXPECT_TRUE(glIsBuffer(buffer->getVBO()));
        // The size is asked of GL itself and not of the wrapper, so this proves that storage was
        // really allocated. For 24 bytes and 10 vertices it must be 240.
        glBindBuffer(GL_ARRAY_BUFFER, buffer->getVBO());
        GLint size = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        EXPECT_EQ(size, c.sizePerVertex * c.count);
    }
}

// Each factor is tried at zero and below zero with the other one valid. One byte for one vertex is
// the smallest size that is accepted.
INSTANTIATE_TEST_SUITE_P(Sizes, VertexBufferCreateTest,
                         mosaic_params::Values(BufferSizeCase{24, 0, false}, BufferSizeCase{0, 10, false},
                                           BufferSizeCase{-24, 10, false}, BufferSizeCase{24, -1, false},
                                           BufferSizeCase{24, 10, true}, BufferSizeCase{1, 1, true}));

TEST_F(VertexIndexBufferTest, IndexBufferNeedsAtLeastOneIndex) {
    MOSAIC_REQUIRE_GL(gl);
    EXPECT_EQ(IndexBuffer::create(IndexBuffer::IndexType::INDEX_16_BIT, 0), nullptr);
    IndexBuffer* shorts = IndexBuffer::create(IndexBuffer::IndexType::INDEX_16_BIT, 6);
    IndexBuffer* ints = IndexBuffer::create(IndexBuffer::IndexType::INDEX_32_BIT, 6);
    ASSERT_NE(shorts, nullptr);
    ASSERT_NE(ints, nullptr);
    // Two bytes for 16-bit and four for 32-bit indices. The update and draw tests below depend on
    // these sizes for their byte offsets.
    EXPECT_EQ(shorts->getSizePerIndex(), 2);
    EXPECT_EQ(ints->getSizePerIndex(), 4);
    EXPECT_EQ(ints->getIndexNumber(), 6);
}

// begin and count are the range asked for, in vertices. The last two fields are the range that
// should reach GL after cutting, also in vertices.
struct UpdateRangeCase {
    int begin;
    int count;
    bool result;
    // Kept apart from result because a range starting at the end of the buffer succeeds without
    // uploading anything.
    bool uploads;
    long long offsetVertices;
    long long countVertices;
};

class VertexBufferUpdateTest : public VertexIndexBufferTest,
                               public ::testing::WithParamInterface<UpdateRangeCase> {};

TEST_P(VertexBufferUpdateTest, RangeIsCutToTheBuffer) {
    MOSAIC_REQUIRE_GL(gl);
    const UpdateRangeCase& c = GetParam();
    constexpr int kStride = 24;
    VertexBuffer* buffer = VertexBuffer::create(kStride, 10);
    ASSERT_NE(buffer, nullptr);
    // Room for 20 vertices, twice what the buffer holds, so the source data covers each requested
    // count.
    std::vector<unsigned char> data(kStride * 20, 0x5A);
    GLCallRecorder rec;
    EXPECT_EQ(buffer->updateVertices(data.data(), c.count, c.begin), c.result);
    auto uploads = rec.named("glBufferSubData");
    ASSERT_EQ(uploads.size(), c.uploads ? 1u : 0u) << rec.dump();
    if (c.uploads) {
        EXPECT_EQ(uploads[0].args[0], GL_ARRAY_BUFFER);
        // GL takes bytes: a start at vertex 8 becomes 8 * 24 = 192, and the two vertices that
        // still fit become 48.
        EXPECT_EQ(uploads[0].args[1], c.offsetVertices * kStride);
        EXPECT_EQ(uploads[0].args[2], c.countVertices * kStride);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// A negative begin moves to 0 and keeps its count, so -3 with 5 writes vertices 0 to 4. A range
// past the end is shortened: 8 with 5 leaves 10 - 8 = 2. Counts of zero or less return false.
INSTANTIATE_TEST_SUITE_P(Ranges, VertexBufferUpdateTest,
                         mosaic_params::Values(UpdateRangeCase{-3, 5, true, true, 0, 5},
                                           UpdateRangeCase{8, 5, true, true, 8, 2},
                                           UpdateRangeCase{0, 10, true, true, 0, 10},
                                           UpdateRangeCase{10, 1, true, false, 0, 0},
                                           UpdateRangeCase{0, 0, false, false, 0, 0},
                                           UpdateRangeCase{0, -2, false, false, 0, 0}));

TEST_F(VertexIndexBufferTest, UpdateWithoutDataDoesNothing) {
    MOSAIC_REQUIRE_GL(gl);
    VertexBuffer* vertices = VertexBuffer::create(8, 4);
    IndexBuffer* indices = IndexBuffer::create(IndexBuffer::IndexType::INDEX_16_BIT, 4);
    GLCallRecorder rec;
    EXPECT_FALSE(vertices->updateVertices(nullptr, 2, 0));
    EXPECT_FALSE(indices->updateIndices(nullptr, 2, 0));
    EXPECT_TRUE(rec.calls().empty()) << rec.dump();
    const unsigned short values[] = {1, 2, 3, 4, 5};
    // Five indices from position 2 do not fit into four, so two are written. The offset is 2 * 2 =
    // 4 bytes and the size is also 2 * 2 = 4 bytes.
    EXPECT_TRUE(indices->updateIndices(values, 5, 2));
    auto uploads = rec.named("glBufferSubData");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].args[0], GL_ELEMENT_ARRAY_BUFFER);
    EXPECT_EQ(uploads[0].args[1], 4);
    EXPECT_EQ(uploads[0].args[2], 4);
}

TEST_F(VertexIndexBufferTest, DestructorDeletesTheBuffer) {
    MOSAIC_REQUIRE_GL(gl);
    VertexBuffer* buffer = VertexBuffer::create(8, 4);
    // Adds a second reference, so clearing the pool leaves the buffer alive and the release below
    // is the one that destroys it.
    buffer->retain();
    const GLuint name = buffer->getVBO();
    PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_TRUE(glIsBuffer(name));
    buffer->release();
    EXPECT_FALSE(glIsBuffer(name));
}

TEST_F(VertexIndexBufferTest, TwoStreamsOfOneBufferBindItOnce) {
    MOSAIC_REQUIRE_GL(gl);
    VertexBuffer* buffer = VertexBuffer::create(20, 3);
    VertexData* data = VertexData::create();
    // The arguments are byte offset, attribute index, type and component count. Three floats at 0
    // and two floats at 12 fill the 20-byte vertex exactly.
    ASSERT_TRUE(data->setStream(buffer, VertexStreamAttribute(0, 0, GL_FLOAT, 3)));
    ASSERT_TRUE(data->setStream(buffer, VertexStreamAttribute(12, 2, GL_FLOAT, 2)));
    EXPECT_FALSE(data->setStream(nullptr, VertexStreamAttribute(0, 1, GL_FLOAT, 4)));

    GLCallRecorder rec;
    data->use();
    // Attributes 0 and 2 are on: 1 + 4 = 5.
    EXPECT_EQ(GL::getCachedVertexAttribs(), 5u);
    auto binds = rec.named("glBindBuffer");
    // The second stream finds its buffer already bound and must not bind it again.
    ASSERT_EQ(binds.size(), 1u) << rec.dump();
    EXPECT_EQ(binds[0].args[1], static_cast<long long>(buffer->getVBO()));
    auto pointers = rec.named("glVertexAttribPointer");
    ASSERT_EQ(pointers.size(), 2u) << rec.dump();
    // index, size, type, normalized, stride, offset
    EXPECT_EQ(pointers[0].args, (std::vector<long long>{0, 3, GL_FLOAT, GL_FALSE, 20, 0}));
    EXPECT_EQ(pointers[1].args, (std::vector<long long>{2, 2, GL_FLOAT, GL_FALSE, 20, 12}));
    EXPECT_EQ(rec.count("glEnableVertexAttribArray"), 2u);
}

TEST_F(VertexIndexBufferTest, ReplacingAStreamReleasesItsBuffer) {
    MOSAIC_REQUIRE_GL(gl);
    VertexBuffer* first = VertexBuffer::create(16, 2);
    VertexBuffer* second = VertexBuffer::create(16, 2);
    VertexData* data = VertexData::create();
    // Taken after creation, so the checks look only at what the vertex data adds or gives back.
    const unsigned int before = first->getReferenceCount();
    data->setStream(first, VertexStreamAttribute(0, 1, GL_UNSIGNED_BYTE, 4, true));
    EXPECT_EQ(first->getReferenceCount(), before + 1);
    // Uses attribute index 1 again, so this stream takes the place of the first instead of being
    // added next to it. The stream count stays at 1.
    data->setStream(second, VertexStreamAttribute(0, 1, GL_UNSIGNED_BYTE, 4, true));
    EXPECT_EQ(first->getReferenceCount(), before);
    EXPECT_EQ(data->getStreamBuffer(1), second);
    EXPECT_EQ(data->getVertexStreamCount(), 1);
}

TEST_F(VertexIndexBufferTest, IndexedPrimitiveDrawsAtTheByteOffset) {
    MOSAIC_REQUIRE_GL(gl);
    VertexBuffer* buffer = VertexBuffer::create(12, 24);
    VertexData* data = VertexData::create();
    data->setStream(buffer, VertexStreamAttribute(0, 0, GL_FLOAT, 3));
    IndexBuffer* indices = IndexBuffer::create(IndexBuffer::IndexType::INDEX_32_BIT, 18);
    Primitive* primitive = Primitive::create(data, indices, GL_TRIANGLES);
    ASSERT_NE(primitive, nullptr);
    // The start is counted in indices, but glDrawElements wants bytes: 6 * 4 = 24 for 32-bit
    // indices. Together with a count of 12 this reaches exactly to the last of the 18 indices.
    primitive->setStart(6);
    primitive->setCount(12);
    GLCallRecorder rec;
    primitive->draw();
    auto draws = rec.named("glDrawElements");
    ASSERT_EQ(draws.size(), 1u) << rec.dump();
    EXPECT_EQ(draws[0].args, (std::vector<long long>{GL_TRIANGLES, 12, GL_UNSIGNED_INT, 24}));
    // Ends with both buffers unbound.
    const auto& calls = rec.calls();
    // Guards the access to the last two calls below.
    ASSERT_GE(calls.size(), 2u);
    // The element buffer is unbound first and the array buffer last. This check fixes that order
    // as well as the final state.
    EXPECT_EQ(calls[calls.size() - 2].args, (std::vector<long long>{GL_ELEMENT_ARRAY_BUFFER, 0}));
    EXPECT_EQ(calls.back().args, (std::vector<long long>{GL_ARRAY_BUFFER, 0}));
}

TEST_F(VertexIndexBufferTest, PrimitiveWithoutIndicesDrawsArrays) {
    MOSAIC_REQUIRE_GL(gl);
    // Vertex data is required, while the index buffer may be null, as the rest of this test shows.
    EXPECT_EQ(Primitive::create(nullptr, nullptr, GL_TRIANGLES), nullptr);
    VertexBuffer* buffer = VertexBuffer::create(8, 6);
    VertexData* data = VertexData::create();
    data->setStream(buffer, VertexStreamAttribute(0, 0, GL_FLOAT, 2));
    Primitive* primitive = Primitive::create(data, nullptr, GL_TRIANGLE_STRIP);
    primitive->setStart(2);
    primitive->setCount(4);
    GLCallRecorder rec;
    primitive->draw();
    auto draws = rec.named("glDrawArrays");
    ASSERT_EQ(draws.size(), 1u) << rec.dump();
    // Without indices the start goes to GL as a vertex number and not as a byte offset: vertices 2
    // to 5 of the six.
    EXPECT_EQ(draws[0].args, (std::vector<long long>{GL_TRIANGLE_STRIP, 2, 4}));
}

}  // namespace vertex_index_buffer_test
}  // namespace mosaic
