// What a frame leaves with the driver: the software driver keeps every draw
// of a frame until it is presented, so a frame of many draws hands them to
// its rasteriser (glFlush) every so many and waits for it (glFinish) each
// time it has given it the most it may hold, and draws every one of them
// all the same. Real GL on Mesa; the calls are
// counted by the recording layer.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"
#include "renderer/RendererTestSupport.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace renderer_driver_hold_test {

using testing::GLCallRecorder;

constexpr size_t kHeld = ContentLimits::kMostDrawsHeldByDriver;
constexpr size_t kFlushed = ContentLimits::kDrawsBetweenDriverFlushes;

// A frame's draws: `custom` commands that each draw on their own (as a
// layer does), then `runs` quads and `triangles` single triangles whose
// textures alternate, so that the renderer's own batching (streamed quads,
// the shared buffers) draws each as one call.
struct DriverHoldCase {
    const char* name;
    size_t custom;
    size_t runs;
    size_t triangles;
    size_t frames;  // the same draws, frame after frame
    size_t draws() const { return custom + runs + triangles; }
};

class RendererDriverHoldTest : public testing::RendererFixture,
                               public ::testing::WithParamInterface<DriverHoldCase> {
protected:
    void SetUp() override {
        testing::RendererFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        textures[0] = makeTexture(255, 0, 0);
        textures[1] = makeTexture(0, 255, 0);
        quad = testing::rendererTestQuad(-0.5f, -0.5f, 0.5f, 0.5f);
    }

    void TearDown() override {
        quads.clear();
        triangles.clear();
        customs.clear();
        renderer.reset();
        testing::RendererGLFixture::TearDown();
    }

    void queueFrame(const DriverHoldCase& c) {
        for (size_t i = 0; i < c.custom; ++i) {
            customs.emplace_back();
            CustomCommand& command = customs.back();
            command.init(0.0f);
            Renderer* drawn = renderer.get();
            command.func = [drawn] {
                glDrawArrays(GL_TRIANGLES, 0, 0);
                drawn->addDrawnBatches(1);
            };
            renderer->addCommand(&command);
        }
        for (size_t i = 0; i < c.runs; ++i) {
            quads.emplace_back();
            quads.back().init(0.0f, textures[i % 2], programState, BlendFunc::ALPHA_PREMULTIPLIED,
                              &quad, 1, Mat4::IDENTITY, 0);
            renderer->addCommand(&quads.back());
        }
        for (size_t i = 0; i < c.triangles; ++i) {
            TrianglesCommand::Triangles one;
            one.verts = triangle;
            one.vertCount = 3;
            one.indices = triangleIndices;
            one.indexCount = 3;
            triangles.emplace_back();
            triangles.back().init(0.0f, textures[i % 2], programState,
                                  BlendFunc::ALPHA_PREMULTIPLIED, one, Mat4::IDENTITY, 0);
            renderer->addCommand(&triangles.back());
        }
    }

    unsigned short triangleIndices[3] = {0, 1, 2};

    GLuint textures[2] = {0, 0};
    V3F_C4B_T2F_Quad quad;
    V3F_C4B_T2F triangle[3] = {};
    std::deque<QuadCommand> quads;
    std::deque<TrianglesCommand> triangles;
    std::deque<CustomCommand> customs;
};

TEST_P(RendererDriverHoldTest, WaitsForTheDriverEachTimeAFrameGaveItTheMostItHolds) {
    const DriverHoldCase& c = GetParam();
    GLCallRecorder recorder;
    for (size_t frame = 0; frame < c.frames; ++frame) {
        renderer->clearDrawStats();
        queueFrame(c);
        renderer->render();
        // Every draw is made, however many the frame waited for.
        EXPECT_EQ(renderer->getDrawnBatches(), static_cast<int64_t>(c.draws()))
            << "frame " << frame;
    }
    EXPECT_EQ(recorder.count("glDrawArrays"), c.custom * c.frames);
    EXPECT_EQ(recorder.count("glDrawElements"), (c.runs + c.triangles) * c.frames);
    // Each frame counts its own draws from its start; a wait right after
    // the draw that filled the driver's hold, a hand-over after each other
    // run of kFlushed.
    const size_t waits = c.draws() / kHeld;
    EXPECT_EQ(recorder.count("glFinish"), waits * c.frames);
    static_assert(kHeld % kFlushed == 0, "a wait falls where a hand-over would");
    EXPECT_EQ(recorder.count("glFlush"), (c.draws() / kFlushed - waits) * c.frames);
    size_t draws = 0;
    for (const auto& call : recorder.calls()) {
        if (call.name == "glDrawArrays" || call.name == "glDrawElements") ++draws;
        const size_t inFrame = draws % c.draws() ? draws % c.draws() : c.draws();
        if (call.name == "glFinish") {
            EXPECT_EQ(inFrame % kHeld, 0u) << "a wait after " << draws << " draws";
        }
        if (call.name == "glFlush") {
            EXPECT_TRUE(inFrame % kFlushed == 0 && inFrame % kHeld != 0)
                << "a flush after " << draws << " draws";
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererDriverHoldTest,
    mosaic_params::Values(DriverHoldCase{"aGamesFrameNeverWaits", 40, 40, 40, 1},
                          DriverHoldCase{"oneShortOfAHandOver", kFlushed - 1, 0, 0, 1},
                          DriverHoldCase{"handedOverEachRun", 2 * kFlushed + 3, 0, 0, 1},
                          DriverHoldCase{"oneShortOfTheHold", kHeld - 1, 0, 0, 1},
                          DriverHoldCase{"theHoldWaitsOnce", kHeld, 0, 0, 1},
                          DriverHoldCase{"manyLayersWaitEachHold", 3 * kHeld + 5, 0, 0, 1},
                          DriverHoldCase{"streamedQuadRunsCount", 0, kHeld + 1, 0, 1},
                          DriverHoldCase{"sharedBufferTrianglesCount", 0, 0, kHeld + 1, 1},
                          DriverHoldCase{"everyKindSharesTheCount", kHeld / 2, kHeld / 4, kHeld / 4,
                                         1},
                          DriverHoldCase{"framesShortOfItNeverAddUp", kHeld - 1, 0, 0, 3}),
    [](const ::testing::TestParamInfo<DriverHoldCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace renderer_driver_hold_test
}  // namespace mosaic
