// A draw node's points reach the software driver in parts, each handed to
// its rasteriser (glFlush) before the next is binned: the driver draws a
// point as two triangles of its own and holds their bins until it has drawn
// them, so one draw of a node's hundreds of thousands of points held all of
// their bins at once. Every point is drawn all the same. Real GL on Mesa;
// the calls are counted by the recording layer.

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "support/GLCallRecorder.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace draw_node_driver_parts_test {

using testing::GLCallRecorder;
using testing::Rgba;
using testing::SceneRenderHarness;

constexpr int kPart = ContentLimits::kDrawNodePointsPerDriverFlush;

struct PartsCase {
    const char* name;
    int points;
    int parts;  // written out: the draws the points take
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

class DrawNodeDriverPartsTest : public ::testing::TestWithParam<PartsCase> {};

TEST_P(DrawNodeDriverPartsTest, PointsGoToTheDriverInFlushedParts) {
    const PartsCase& c = GetParam();
    SceneRenderHarness harness{64, 48};
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Scene* scene = Scene::create();
    DrawNode* node = DrawNode::create();
    ASSERT_NE(node, nullptr);
    // Blue points over the lower rows, the last one red above them alone:
    // it is in the last part, drawn only if every part is.
    for (int i = 0; i + 1 < c.points; ++i)
        node->drawPoint(Vec2(float(i % 64) + 0.5f, float(i / 64 % 24) + 0.5f), 1,
                        Color4F(0, 0, 1, 1));
    node->drawPoint(Vec2(40.5f, 40.5f), 3, Color4F(1, 0, 0, 1));
    ASSERT_EQ(node->refusedShapes(), 0u);
    scene->addChild(node);
    harness.run(scene, 2);

    GLCallRecorder recorder;
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->clearDrawStats();
    harness.step(1);
    recorder.setPaused(true);
    // The points' draws, in order, one after another over all of them,
    // none of more than a part; a hand-over between each two.
    int next = 0;
    int draws = 0;
    int flushesBetween = 0;
    bool inPoints = false;
    for (const auto& call : recorder.calls()) {
        if (call.name == "glDrawArrays" && call.args[0] == GL_POINTS) {
            EXPECT_EQ(call.args[1], next) << recorder.dump();
            EXPECT_LE(call.args[2], kPart);
            next += int(call.args[2]);
            ++draws;
            inPoints = next < c.points;
        } else if (call.name == "glFlush" && inPoints) {
            ++flushesBetween;
        }
    }
    EXPECT_EQ(next, c.points);
    EXPECT_EQ(draws, c.parts);
    EXPECT_EQ(flushesBetween, c.parts - 1);
    EXPECT_GE(renderer->getDrawnBatches(), c.parts);
    EXPECT_EQ(harness.pixel(40, 40), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(10, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DrawNodeDriverPartsTest,
    mosaic_params::Values(PartsCase{"aGamesPointsAreOneDraw", 2000, 1},
                          PartsCase{"onePart", kPart, 1},
                          PartsCase{"onePastAPart", kPart + 1, 2},
                          PartsCase{"manyParts", 3 * kPart + 5, 4}),
    [](const ::testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

}  // namespace draw_node_driver_parts_test
}  // namespace mosaic
