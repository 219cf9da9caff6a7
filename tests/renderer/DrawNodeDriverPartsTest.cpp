// A draw node's points, lines and triangles reach the software driver in
// parts of whole shapes, each handed to its rasteriser (glFlush) before the
// next is binned: the driver holds the bins of a draw's triangles (and of
// those it draws a point or a line as) until it has drawn them, so one draw
// of a node's hundreds of thousands of shapes held all of their bins at
// once. Every shape is drawn all the same. Real GL on Mesa; the calls are
// counted by the recording layer.

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

constexpr int kPart = ContentLimits::kDrawNodeShapesPerDriverFlush;

const Color4F kBlue(0, 0, 1, 1);
const Color4F kRed(1, 0, 0, 1);

// Each kind of shape a draw node hands the driver: its draws' mode, the
// vertices of one, and how a shape of it is drawn at a pixel.
struct ShapeKind {
    const char* name;
    GLenum mode;
    int vertices;
    void (*draw)(DrawNode* node, float x, float y, const Color4F& color);
};

const ShapeKind kShapeKinds[] = {
    {"points", GL_POINTS, 1,
     [](DrawNode* node, float x, float y, const Color4F& color) {
         node->drawPoint(Vec2(x + 0.5f, y + 0.5f), 3, color);
     }},
    {"lines", GL_LINES, 2,
     [](DrawNode* node, float x, float y, const Color4F& color) {
         node->drawLine(Vec2(x - 1.5f, y + 0.5f), Vec2(x + 2.5f, y + 0.5f), color);
     }},
    {"triangles", GL_TRIANGLES, 3,
     [](DrawNode* node, float x, float y, const Color4F& color) {
         node->drawTriangle(Vec2(x - 2, y - 2), Vec2(x + 3, y - 2), Vec2(x + 0.5f, y + 3), color);
     }},
};

struct PartsCase {
    std::string name;
    const ShapeKind* kind;
    int shapes;
    int parts;  // written out: the draws the shapes take
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

std::vector<PartsCase> partsCases() {
    struct Count {
        const char* name;
        int shapes;
        int parts;
    };
    const Count counts[] = {{"AGamesShapesAreOneDraw", 2000, 1},
                            {"OnePart", kPart, 1},
                            {"OnePastAPart", kPart + 1, 2},
                            {"ManyParts", 3 * kPart + 5, 4}};
    std::vector<PartsCase> cases;
    for (const ShapeKind& kind : kShapeKinds)
        for (const Count& count : counts)
            cases.push_back(
                {std::string(kind.name) + count.name, &kind, count.shapes, count.parts});
    return cases;
}

class DrawNodeDriverPartsTest : public ::testing::TestWithParam<PartsCase> {};

TEST_P(DrawNodeDriverPartsTest, ShapesGoToTheDriverInFlushedParts) {
    const PartsCase& c = GetParam();
    const ShapeKind& kind = *c.kind;
    SceneRenderHarness harness{64, 48};
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Scene* scene = Scene::create();
    DrawNode* node = DrawNode::create();
    ASSERT_NE(node, nullptr);
    // Blue shapes over the lower rows, the last one red above them alone:
    // it is in the last part, drawn only if every part is.
    for (int i = 0; i + 1 < c.shapes; ++i)
        kind.draw(node, float(i % 60 + 2), float(i / 60 % 20 + 2), kBlue);
    kind.draw(node, 40, 40, kRed);
    ASSERT_EQ(node->refusedShapes(), 0u);
    scene->addChild(node);
    harness.run(scene, 2);

    GLCallRecorder recorder;
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->clearDrawStats();
    harness.step(1);
    recorder.setPaused(true);
    // The shapes' draws, in order, one after another over all of their
    // vertices, none of more than a part of whole shapes; a hand-over
    // between each two.
    const int vertices = c.shapes * kind.vertices;
    int next = 0;
    int draws = 0;
    int flushesBetween = 0;
    bool inShapes = false;
    for (const auto& call : recorder.calls()) {
        if (call.name == "glDrawArrays" && call.args[0] == kind.mode) {
            EXPECT_EQ(call.args[1], next) << recorder.dump();
            EXPECT_LE(call.args[2], kPart * kind.vertices);
            EXPECT_EQ(call.args[2] % kind.vertices, 0);
            next += int(call.args[2]);
            ++draws;
            inShapes = next < vertices;
        } else if (call.name == "glFlush" && inShapes) {
            ++flushesBetween;
        }
    }
    EXPECT_EQ(next, vertices);
    EXPECT_EQ(draws, c.parts);
    EXPECT_EQ(flushesBetween, c.parts - 1);
    EXPECT_GE(renderer->getDrawnBatches(), c.parts);
    EXPECT_EQ(harness.pixel(40, 40), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(10, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Counts, DrawNodeDriverPartsTest, mosaic_params::ValuesIn(partsCases()),
                         [](const ::testing::TestParamInfo<PartsCase>& info) {
                             return info.param.name;
                         });

}  // namespace draw_node_driver_parts_test
}  // namespace mosaic
