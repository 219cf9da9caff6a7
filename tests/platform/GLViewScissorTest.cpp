// A scissor box in points becomes GL integers only once it has been cut to
// the largest framebuffer it can fall in: a box from a file may lie
// anywhere, be any size or not be a number at all.

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>

#include "engine/foundation/Configuration.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace gl_view_scissor_test {

struct ScissorCase {
    const char* name;
    float x, y, w, h;
    // The box GL is given; -1 stands for the side of the largest
    // framebuffer (the frame or the largest texture).
    std::array<int, 4> box;
};

void PrintTo(const ScissorCase& c, std::ostream* os) { *os << c.name; }

constexpr float kScissorNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kScissorInf = std::numeric_limits<float>::infinity();

const ScissorCase kScissorCases[] = {
    // Inside the frame nothing changes: origin and size each truncated.
    {"InsideTheFrame", 10.7f, 5.2f, 20.9f, 10.5f, {10, 5, 20, 10}},
    {"TheWholeFrame", 0, 0, 64, 48, {0, 0, 64, 48}},
    // Partly off the left and bottom edges: the same pixels, from the edge.
    {"PartlyOffTheLowerLeft", -10.5f, -4.0f, 30.7f, 10.0f, {0, 0, 20, 6}},
    // Far off screen (a scroll view placed 5e9 points away): empty.
    {"FarOffScreen", 5.1e9f, 5.1e9f, 5.1e9f, 5.1e9f, {-1, -1, 0, 0}},
    {"FarOffToTheLeft", -7.4e11f, -7.4e11f, 100.0f, 100.0f, {0, 0, 0, 0}},
    // Larger than any framebuffer around the frame: the whole of it.
    {"CoversEverything", -7.1e22f, -7.1e22f, 1.5e23f, 1.5e23f, {0, 0, -1, -1}},
    {"InfiniteSize", 0, 0, kScissorInf, kScissorInf, {0, 0, -1, -1}},
    // No size, negative size or no number: nothing.
    {"NegativeSize", 20, 20, -5, -5, {20, 20, 0, 0}},
    {"NotANumber", kScissorNaN, 3, kScissorNaN, 4, {0, 3, 0, 4}},
};

class GLViewScissorTest : public ::testing::TestWithParam<ScissorCase> {
protected:
    testing::SceneRenderHarness harness{64, 48};
};

TEST_P(GLViewScissorTest, BoxIsCutToTheLargestFramebuffer) {
    MOSAIC_REQUIRE_SCENE_GL(harness);
    const ScissorCase& c = GetParam();
    const int largest = std::max(64, Configuration::getInstance()->getMaxTextureSize());
    glScissor(1, 2, 3, 4);  // a box the call must replace
    harness.view()->setScissorInPoints(c.x, c.y, c.w, c.h);
    GLint box[4] = {-1, -1, -1, -1};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    for (int i = 0; i < 4; ++i) {
        const int expected = c.box[i] == -1 ? largest : c.box[i];
        EXPECT_EQ(box[i], expected) << "component " << i;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Boxes, GLViewScissorTest, mosaic_params::ValuesIn(kScissorCases),
                         [](const ::testing::TestParamInfo<ScissorCase>& info) { return info.param.name; });

}  // namespace gl_view_scissor_test
}  // namespace mosaic
