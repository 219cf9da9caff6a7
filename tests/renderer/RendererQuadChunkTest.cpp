// A flush of more sprite quads than one stream chunk: the quads go to the GL
// in chunks through the stream buffers in turn, a run of one material that
// crosses a chunk boundary is split there, and what is drawn is what one
// draw of all quads would show. Real GL on Mesa, with and without vertex
// array objects.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/QuadStreamBuffers.h"
#include "engine/renderer/Renderer.h"
#include "renderer/RendererTestSupport.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace renderer_quad_chunk_test {

using testing::GLCall;
using testing::GLCallRecorder;

constexpr int kChunk = QuadStreamBuffers::kChunkQuads;
// A run of texture A just past the first chunk, then texture B into a third.
constexpr int kQuadsA = kChunk + 10;
constexpr int kQuadsB = kChunk + 90;

class RendererQuadChunkTest : public testing::RendererGLFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool rendererWantsVAO() const override { return GetParam(); }

    void SetUp() override {
        testing::RendererGLFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        renderer = std::make_unique<Renderer>();
        renderer->initGLView();
        // Zero-area quads everywhere but three markers: the last quad of the
        // first chunk (red, left), the first of the second (blue, middle)
        // and the very last (texture B's green, right).
        const V3F_C4B_T2F_Quad hidden = testing::rendererTestQuad(0.0f, 0.0f, 0.0f, 0.0f);
        quadsA.assign(kQuadsA, hidden);
        quadsB.assign(kQuadsB, hidden);
        quadsA[kChunk - 1] = testing::rendererTestQuad(-1.0f, -1.0f, -0.4f, 1.0f, 0.0f, Color4B(255, 0, 0, 255));
        quadsA[kChunk] = testing::rendererTestQuad(-0.3f, -1.0f, 0.3f, 1.0f, 0.0f, Color4B(0, 0, 255, 255));
        quadsB[kQuadsB - 1] = testing::rendererTestQuad(0.4f, -1.0f, 1.0f, 1.0f);
        white = makeTexture(255, 255, 255);
        green = makeTexture(0, 255, 0);
        commandA.init(0.0f, white, programState, BlendFunc::ALPHA_PREMULTIPLIED, quadsA.data(), kQuadsA,
                      Mat4::IDENTITY, 0);
        commandB.init(0.0f, green, programState, BlendFunc::ALPHA_PREMULTIPLIED, quadsB.data(), kQuadsB,
                      Mat4::IDENTITY, 0);
    }

    void TearDown() override {
        renderer.reset();
        testing::RendererGLFixture::TearDown();
    }

    void renderBoth() {
        renderer->addCommand(&commandA);
        renderer->addCommand(&commandB);
        renderer->render();
    }

    std::unique_ptr<Renderer> renderer;
    std::vector<V3F_C4B_T2F_Quad> quadsA, quadsB;
    QuadCommand commandA, commandB;
    GLuint white = 0, green = 0;
};

TEST_P(RendererQuadChunkTest, EachChunkShowsItsOwnQuads) {
    renderBoth();
    EXPECT_EQ(pixelAt(-0.7f, 0.0f), testing::rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.0f, 0.0f), testing::rendererTestRGBA(0, 0, 255));
    EXPECT_EQ(pixelAt(0.7f, 0.0f), testing::rendererTestRGBA(0, 255, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererQuadChunkTest, RunsSplitAtChunkBoundariesIntoBuffersInTurn) {
    GLCallRecorder recorder;
    renderBoth();
    // Chunk 0: A; chunk 1: the rest of A, then B; chunk 2: the rest of B.
    const std::vector<GLCall> draws = recorder.named("glDrawElements");
    ASSERT_EQ(draws.size(), 4u) << recorder.dump();
    const long long counts[4] = {kChunk * 6, 10 * 6, (kChunk - 10) * 6, (kQuadsA + kQuadsB - 2 * kChunk) * 6};
    const long long byteOffsets[4] = {0, 0, 10 * 6 * 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[i].args[1], counts[i]) << "draw " << i;
        EXPECT_EQ(draws[i].args[3], byteOffsets[i]) << "draw " << i;
    }
    // One upload per chunk, each into the next buffer, never re-allocated,
    // and each chunk but the last handed to the GL before the next upload.
    std::set<long long> uploadedTo;
    long long boundArray = 0;
    int uploads = 0;
    int flushesBeforeUpload = 0;
    int flushes = 0;
    for (const GLCall& call : recorder.calls()) {
        if (call.name == "glBindBuffer" && call.args[0] == GL_ARRAY_BUFFER) boundArray = call.args[1];
        if (call.name == "glFlush") ++flushes;
        if (call.name == "glBufferSubData" && call.args[0] == GL_ARRAY_BUFFER) {
            if (uploads > 0 && flushes == uploads) ++flushesBeforeUpload;
            ++uploads;
            uploadedTo.insert(boundArray);
        }
    }
    EXPECT_EQ(uploads, 3);
    EXPECT_EQ(uploadedTo.size(), 3u);
    EXPECT_EQ(uploadedTo.count(0), 0u);
    EXPECT_EQ(flushesBeforeUpload, 2);
    EXPECT_EQ(recorder.count("glBufferData"), 0u);
}

TEST_P(RendererQuadChunkTest, AFlushWithinOneChunkIsOneDrawWithoutHandOver) {
    QuadCommand small;
    small.init(0.0f, green, programState, BlendFunc::ALPHA_PREMULTIPLIED, quadsB.data() + kQuadsB - 1, 1,
               Mat4::IDENTITY, 0);
    GLCallRecorder recorder;
    renderer->addCommand(&small);
    renderer->render();
    EXPECT_EQ(recorder.count("glDrawElements"), 1u);
    EXPECT_EQ(recorder.count("glFlush"), 0u);
    EXPECT_EQ(pixelAt(0.7f, 0.0f), testing::rendererTestRGBA(0, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(VertexArrays, RendererQuadChunkTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "withVAO" : "withoutVAO");
                         });

}  // namespace renderer_quad_chunk_test
}  // namespace mosaic
