#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace renderer_visibility_test {

// A content rectangle of size w × h whose bottom-left corner is moved by the
// transform, with the answer culling would give.
struct RendererVisibilityCase {
    const char* name;
    float x, y;          // translation
    float degrees;       // rotation about z, applied before the translation
    float w, h;
    bool visible;
    float z = 0.0f;      // translation along z, away from the camera when negative
};

void PrintTo(const RendererVisibilityCase& c, std::ostream* os) { *os << c.name; }

// Asks the renderer while the default camera is visiting, as nodes do from
// their draw.
class RendererVisibilityProbe : public Node {
public:
    explicit RendererVisibilityProbe(const RendererVisibilityCase& c) : _case(c) {}
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        Mat4 transform;
        Mat4::createTranslation(_case.x, _case.y, _case.z, &transform);
        Mat4 rotation;
        Mat4::createRotationZ(_case.degrees * 3.14159265f / 180.0f, &rotation);
        transform.multiply(rotation);
        answers.push_back(renderer->checkVisibility(transform, Size(_case.w, _case.h)));
        // A drawn node's kept answer: asked afresh when its transform
        // changed, kept (whatever the matrix) while nothing changed.
        updated.push_back(
            renderer->updateVisibility(true, transform, Size(_case.w, _case.h), &_viewGeneration, &_inside));
        Mat4 elsewhere;
        Mat4::createTranslation(_case.visible ? 1e6f : 32.0f, 32.0f, 0.0f, &elsewhere);
        kept.push_back(
            renderer->updateVisibility(false, elsewhere, Size(_case.w, _case.h), &_viewGeneration, &_inside));
    }
    std::vector<bool> answers;
    std::vector<bool> updated;
    std::vector<bool> kept;

private:
    RendererVisibilityCase _case;
    uint32_t _viewGeneration = 0;
    bool _inside = false;
};

class RendererVisibilityTest : public ::testing::TestWithParam<RendererVisibilityCase> {};

TEST_P(RendererVisibilityTest, CullsOnlyWhatTheDefaultCameraCannotSee) {
    testing::SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    auto* probe = new RendererVisibilityProbe(GetParam());
    probe->autorelease();
    Scene* scene = Scene::create();
    scene->addChild(probe);
    harness.run(scene, 1);
    ASSERT_FALSE(probe->answers.empty());
    EXPECT_EQ(probe->answers.back(), GetParam().visible);
    EXPECT_EQ(probe->updated.back(), GetParam().visible);
    EXPECT_EQ(probe->kept.back(), GetParam().visible) << "nothing changed: the kept answer stands";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererVisibilityTest,
    mosaic_params::Values(RendererVisibilityCase{"Inside", 10, 10, 0, 20, 20, true},
                      RendererVisibilityCase{"OverlapsTheRightEdge", 60, 10, 0, 20, 20, true},
                      RendererVisibilityCase{"PastTheRightEdge", 90, 10, 0, 20, 20, false},
                      RendererVisibilityCase{"BelowTheBottom", 10, -30, 0, 20, 20, false},
                      RendererVisibilityCase{"JustTouchingTheLeftEdgeFromOutside", -19, 10, 0, 20, 20, true},
                      // Rotated by 90 degrees the rectangle swings to the left of its corner.
                      RendererVisibilityCase{"RotatedBackOntoTheScreen", 70, 10, 90, 20, 20, true},
                      RendererVisibilityCase{"RotatedFurtherAway", -2, 10, 90, 20, 20, false},
                      // The default camera looks at the plane z = 0 in perspective: from
                      // further away the rectangle past the right edge is drawn nearer
                      // the middle, and seen.
                      RendererVisibilityCase{"PushedBackIntoView", 70, 10, 0, 20, 20, true, -55},
                      RendererVisibilityCase{"PushedBackStillOutside", 150, 10, 0, 20, 20, false, -55}),
    [](const ::testing::TestParamInfo<RendererVisibilityCase>& info) { return info.param.name; });

// Outside a camera's visit nothing is known about the view, so nothing is culled.
TEST(RendererVisibilityOutsideTest, WithoutAVisitingCameraEverythingIsVisible) {
    testing::SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    harness.run(Scene::create(), 1);
    Mat4 far;
    Mat4::createTranslation(5000.0f, 5000.0f, 0.0f, &far);
    EXPECT_TRUE(harness.director()->getRenderer()->checkVisibility(far, Size(10, 10)));
}

}  // namespace renderer_visibility_test
}  // namespace mosaic
