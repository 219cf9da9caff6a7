// A flush of more sprite quads than one stream chunk: the quads go to the GL
// in chunks through stream buffers of each frame's own, a run of one material that
// crosses a chunk boundary is split there, and what is drawn is what one
// draw of all quads would show. Real GL on Mesa, with and without vertex
// array objects.

#include <gtest/gtest.h>

#include <algorithm>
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

class RendererQuadChunkTest : public testing::RendererFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool rendererWantsVAO() const override { return GetParam(); }

    void SetUp() override {
        testing::RendererFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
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

// The array buffers the recorded calls uploaded to, in order.
std::vector<long long> uploadTargets(const GLCallRecorder& recorder) {
    std::vector<long long> targets;
    long long boundArray = 0;
    for (const GLCall& call : recorder.calls()) {
        if (call.name == "glBindBuffer" && call.args[0] == GL_ARRAY_BUFFER) boundArray = call.args[1];
        if (call.name == "glBufferSubData" && call.args[0] == GL_ARRAY_BUFFER) targets.push_back(boundArray);
    }
    return targets;
}

TEST_P(RendererQuadChunkTest, RunsSplitAtChunkBoundariesIntoBuffersOfTheirOwn) {
    // Every set of stream buffers has grown to the three chunks once.
    for (int set = 0; set < QuadStreamBuffers::kFrameSets; ++set) renderBoth();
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
    // One upload per chunk, each into a buffer of its own, none re-allocated,
    // and nothing flushed between them: the frame's fence bounds the queue.
    const std::vector<long long> targets = uploadTargets(recorder);
    EXPECT_EQ(targets.size(), 3u);
    EXPECT_EQ(std::set<long long>(targets.begin(), targets.end()).size(), 3u);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), 0LL), 0);
    EXPECT_EQ(recorder.count("glFlush"), 0u);
    EXPECT_EQ(recorder.count("glBufferData"), 0u);
}

TEST_P(RendererQuadChunkTest, NoFrameWritesABufferTheFramesBeforeItMayStillRead) {
    // Frames of a steady scene, one render each: each writes buffers the
    // previous kFrameSets - 1 frames did not, and after the first round no
    // buffer is made any more.
    std::vector<std::set<long long>> written;
    size_t buffersMadeAfterFirstRound = 0;
    for (int frame = 0; frame < 3 * QuadStreamBuffers::kFrameSets; ++frame) {
        GLCallRecorder recorder;
        renderBoth();
        const std::vector<long long> targets = uploadTargets(recorder);
        written.emplace_back(targets.begin(), targets.end());
        if (frame >= QuadStreamBuffers::kFrameSets) buffersMadeAfterFirstRound += recorder.count("glBufferData");
        EXPECT_EQ(pixelAt(0.7f, 0.0f), testing::rendererTestRGBA(0, 255, 0)) << "frame " << frame;
    }
    for (size_t f = 1; f < written.size(); ++f) {
        for (size_t back = 1; back < QuadStreamBuffers::kFrameSets && back <= f; ++back) {
            for (long long buffer : written[f])
                EXPECT_EQ(written[f - back].count(buffer), 0u) << "frame " << f << " writes a buffer of frame "
                                                                 << f - back;
        }
    }
    EXPECT_EQ(written[QuadStreamBuffers::kFrameSets], written[0]);
    EXPECT_EQ(buffersMadeAfterFirstRound, 0u);
}

TEST_P(RendererQuadChunkTest, AHugeRenderReusesItsSetInsteadOfGrowingWithoutBound) {
    // More chunks in one render than a set may hold: the set stops growing
    // at its cap, its buffers are used in turn, and every quad is drawn.
    std::vector<V3F_C4B_T2F_Quad> many(QuadCommand::MAX_QUADS, testing::rendererTestQuad(0.0f, 0.0f, 0.0f, 0.0f));
    many.back() = testing::rendererTestQuad(0.4f, -1.0f, 1.0f, 1.0f);
    const int chunksPerCommand = static_cast<int>(QuadCommand::MAX_QUADS) / kChunk;
    std::vector<QuadCommand> commands(QuadStreamBuffers::kMaxChunksPerSet / chunksPerCommand + 1);
    for (QuadCommand& command : commands) {
        command.init(0.0f, white, programState, BlendFunc::ALPHA_PREMULTIPLIED, many.data(),
                     static_cast<ssize_t>(many.size()), Mat4::IDENTITY, 0);
        renderer->addCommand(&command);
    }
    // The last one's marker quad is green.
    QuadCommand last;
    last.init(0.0f, green, programState, BlendFunc::ALPHA_PREMULTIPLIED, &many.back(), 1, Mat4::IDENTITY, 0);
    renderer->addCommand(&last);
    GLCallRecorder recorder;
    renderer->render();
    const int set = renderer->getQuadStream().getCurrentSet();
    EXPECT_EQ(renderer->getQuadStream().getBufferCount(set), QuadStreamBuffers::kMaxChunksPerSet);
    EXPECT_EQ(recorder.named("glDrawElements").size(), commands.size() * chunksPerCommand + 1);
    EXPECT_EQ(pixelAt(0.7f, 0.0f), testing::rendererTestRGBA(0, 255, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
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

INSTANTIATE_TEST_SUITE_P(VertexArrays, RendererQuadChunkTest, mosaic_params::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "withVAO" : "withoutVAO");
                         });

}  // namespace renderer_quad_chunk_test
}  // namespace mosaic
