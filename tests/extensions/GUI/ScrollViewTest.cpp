/*
 * Drives a scroll view with direct offset calls and injected touches, and checks offsets, delegate
 * calls, zoom and, from rendered pixels, clipping. The base fixture places a view with a recording
 * delegate; the clip fixture builds views filled with red. The drag tests share a pattern: begin,
 * move past a threshold that depends on the screen density, then move again. The move that crosses
 * the threshold starts the drag without scrolling, so expected offsets are counted from that
 * second position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/scene/LayerColor.h"
#include "extensions/GUI/ScrollView.h"
#include "ui/UiTestSupport.h"

namespace extension_scroll_view_test {

using namespace mosaic;
using ExtScrollView = mosaic::extension::ScrollView;

class ScrollRecorder : public extension::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ExtScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ExtScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

// A 100 x 100 view at (50, 50) onto a 300 x 300 container: offsets run from
// (-200, -200) to (0, 0).
class ExtensionScrollViews : public uitest::UiSceneTest {
protected:
    ExtScrollView* placed() {
        ExtScrollView* v = ExtScrollView::create(Size(100, 100));
        v->setPosition(Vec2(50, 50));
        v->setContentSize(Size(300, 300));
        v->setDelegate(&recorder);
        scene->addChild(v);
        return v;
    }
    // The drag threshold of 7/160 inch in points for this view.
    float thresholdPoints() {
        // Dividing by the mean of the two scale factors turns device pixels into points: at 160
        // DPI and scale 1 the threshold is 7 points, at scale 2 it is 3.5.
        GLView* view = Director::getInstance()->getOpenGLView();
        const float scale = (view->getScaleX() + view->getScaleY()) / 2;
        return 7.0f / 160.0f * Device::getDPI() / scale;
    }
    ScrollRecorder recorder;
};

TEST_F(ExtensionScrollViews, BoundsAndChildren) {
    ExtScrollView* v = placed();
    EXPECT_EQ(v->minContainerOffset(), Vec2(-200, -200));
    EXPECT_EQ(v->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(v->getContentSize(), Size(300, 300));
    EXPECT_EQ(v->getViewSize(), Size(100, 100));
    Node* child = Node::create();
    v->addChild(child);
    // The view hands a child on to its container, so removeChild on the view has to look for it
    // there.
    EXPECT_EQ(child->getParent(), v->getContainer());
    v->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(v->getViewRect(), Rect(50, 50, 100, 100));
}

struct OffsetCase {
    const char* name;
    bool bounceable;
    Vec2 offset, want;
};

class ExtensionScrollOffset : public ExtensionScrollViews, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(ExtensionScrollOffset, ClampsOnlyWhenNotBounceable) {
    const OffsetCase& c = GetParam();
    ExtScrollView* v = placed();
    v->setBounceable(c.bounceable);
    v->setContentOffset(c.offset);
    EXPECT_EQ(v->getContentOffset(), c.want);
    // One offset change makes exactly one report, clamped or not; the setup in placed() and
    // setBounceable() must add none.
    EXPECT_EQ(recorder.scrolls, 1);
}

// The offsets in the clamped rows are out of range on both axes. The bounceable row is too, with
// 40 above 0 and -250 below -200, but must come back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ExtensionScrollOffset,
                         mosaic_params::Values(OffsetCase{"clampedHigh", false, Vec2(40, 10), Vec2(0, 0)},
                                           OffsetCase{"clampedLow", false, Vec2(-500, -250), Vec2(-200, -200)},
                                           OffsetCase{"inside", false, Vec2(-20, -30), Vec2(-20, -30)},
                                           OffsetCase{"bounceableKeepsIt", true, Vec2(40, -250), Vec2(40, -250)}),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

TEST_F(ExtensionScrollViews, ADragMovesOnlyPastTheThreshold) {
    ExtScrollView* v = placed();
    const float t = thresholdPoints();
    touch(TouchPhase::BEGAN, 100, 100);
    touch(TouchPhase::MOVED, 100, 100 - t * 0.5f);
    EXPECT_FALSE(v->isTouchMoved());
    EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
    touch(TouchPhase::MOVED, 100, 100 - t * 1.5f);
    EXPECT_TRUE(v->isTouchMoved());
    EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));  // the first move only starts the drag
    touch(TouchPhase::MOVED, 100, 100 - t * 1.5f - 20);
    EXPECT_NEAR(v->getContentOffset().y, -20.0f, 0.1f);
    touch(TouchPhase::ENDED, 100, 100 - t * 1.5f - 20);
    EXPECT_FALSE(v->isDragging());
}

TEST_F(ExtensionScrollViews, AVerticalViewIgnoresTheSidewaysPart) {
    ExtScrollView* v = placed();
    v->setDirection(ExtScrollView::Direction::VERTICAL);
    const float t = thresholdPoints();
    touch(TouchPhase::BEGAN, 100, 100);
    touch(TouchPhase::MOVED, 100, 100 - t * 2);
    // The finger goes 20 left and 30 down, and only the 30 may show in the offset.
    touch(TouchPhase::MOVED, 80, 100 - t * 2 - 30);
    EXPECT_NEAR(v->getContentOffset().x, 0.0f, 1e-4);
    EXPECT_NEAR(v->getContentOffset().y, -30.0f, 0.1f);
    touch(TouchPhase::ENDED, 80, 100 - t * 2 - 30);
}

TEST_F(ExtensionScrollViews, AnOvershootSettlesBackAfterRelease) {
    ExtScrollView* v = placed();
    const float t = thresholdPoints();
    touch(TouchPhase::BEGAN, 100, 100);
    touch(TouchPhase::MOVED, 100, 100 + t * 2);
    touch(TouchPhase::MOVED, 100, 100 + t * 2 + 10);  // beyond the top: damped
    EXPECT_NEAR(v->getContentOffset().y, 10.0f, 0.1f);
    // The step before began at offset 0, still in range, and counted in full. This one begins at
    // 10, already out of range, so of its 10 points just 3.5 are added: 10 + 3.5 = 13.5.
    touch(TouchPhase::MOVED, 100, 100 + t * 2 + 20);
    EXPECT_NEAR(v->getContentOffset().y, 13.5f, 0.1f);
    touch(TouchPhase::ENDED, 100, 100 + t * 2 + 20);
    frames(60);
    EXPECT_NEAR(v->getContentOffset().y, 0.0f, 1e-3);
}

TEST_F(ExtensionScrollViews, APinchFromOnePointDoesNotZoomAndAWiderOneClamps) {
    ExtScrollView* v = placed();
    v->setMaxScale(2.0f);
    v->setMinScale(0.5f);
    // Both fingers start on one point, so their distance is 0 and a zoom factor of 30 / 0 would
    // not be finite. The scale must stay at 1 and the offset must not turn into NaN.
    const float xs[] = {100, 100};
    const float ys[] = {100, 100};
    intptr_t ids[] = {1, 2};
    harness().view()->injectTouches(TouchPhase::BEGAN, 2, ids, xs, ys);
    EXPECT_FALSE(v->isDragging());
    const float xs2[] = {100, 130};
    harness().view()->injectTouches(TouchPhase::MOVED, 2, ids, xs2, ys);
    EXPECT_FLOAT_EQ(v->getZoomScale(), 1.0f);
    EXPECT_FALSE(std::isnan(v->getContentOffset().x));
    harness().view()->injectTouches(TouchPhase::ENDED, 2, ids, xs2, ys);

    // Apart: the pinch zooms, clamped to the maximum.
    const float apartX[] = {80, 120};
    harness().view()->injectTouches(TouchPhase::BEGAN, 2, ids, apartX, ys);
    // The fingers go from 40 to 80 points apart, a factor of 2, which equals the maximum scale set
    // above.
    const float wideX[] = {60, 140};
    harness().view()->injectTouches(TouchPhase::MOVED, 2, ids, wideX, ys);
    EXPECT_NEAR(v->getZoomScale(), 2.0f, 1e-4);
    EXPECT_GE(recorder.zooms, 1);
    harness().view()->injectTouches(TouchPhase::ENDED, 2, ids, wideX, ys);
}

class ExtensionScrollClip : public ExtensionScrollViews {
protected:
    // A view whose container holds a red square filling it.
    ExtScrollView* redView(Node* parent, const Vec2& position, const Size& size) {
        ExtScrollView* v = ExtScrollView::create(size);
        v->setPosition(position);
        v->setContentSize(size);
        // The layer is larger than the view sizes used below, so red outside a view's rectangle
        // means that the clip failed.
        v->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 300, 300));
        parent->addChild(v);
        return v;
    }
};

TEST_F(ExtensionScrollClip, DrawsOnlyInsideItsRectangle) {
    redView(scene, Vec2(50, 50), Size(100, 100));
    frames(1);
    EXPECT_EQ(pixel(60, 60), (uitest::UiRgba{255, 0, 0, 255}));
    // Without a clip the layer would reach from 50 to 350 and cover this pixel.
    EXPECT_EQ(pixel(160, 160), (uitest::UiRgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(40, 100), (uitest::UiRgba{0, 0, 0, 255}));
}

TEST_F(ExtensionScrollClip, ANestedViewIsCutToTheOuterOneAndTheOuterClipComesBack) {
    ExtScrollView* outer = ExtScrollView::create(Size(100, 100));
    outer->setPosition(Vec2(0, 0));
    outer->setContentSize(Size(300, 300));
    scene->addChild(outer);
    redView(outer, Vec2(80, 80), Size(50, 50));  // overlaps the outer view's corner
    // Drawn after the inner view inside the outer one: must be clipped by the outer rectangle again.
    LayerColor* after = LayerColor::create(Color4B(0, 0, 255, 255), 300, 20);
    after->setPosition(Vec2(0, 10));
    // Order 1 draws the strip after the inner view. If the inner clip stayed in force, (50, 20)
    // would be black; if no clip came back, (150, 20) would be blue, as the strip is 300 wide.
    outer->addChild(after, 1);
    frames(1);
    EXPECT_EQ(pixel(90, 90), (uitest::UiRgba{255, 0, 0, 255}));
    // This point is inside the inner view, which spans 80 to 130, but past the outer view's edge
    // at 100.
    EXPECT_EQ(pixel(110, 110), (uitest::UiRgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(50, 20), (uitest::UiRgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(150, 20), (uitest::UiRgba{0, 0, 0, 255}));
}

TEST_F(ExtensionScrollClip, ANestedViewOutsideTheOuterOneDrawsNothing) {
    ExtScrollView* outer = ExtScrollView::create(Size(100, 100));
    outer->setPosition(Vec2(0, 0));
    outer->setContentSize(Size(300, 300));
    scene->addChild(outer);
    // Its content reaches back over the outer view; its own rectangle does not.
    ExtScrollView* inner = redView(outer, Vec2(120, 120), Size(50, 50));
    // Content and view are the same size, so this offset is out of range and has to be taken
    // unclamped for the test to work: the red layer then spans -30 to 270 and lies across the
    // outer view. Two rectangles with nothing in common must let nothing through.
    inner->setContentOffset(Vec2(-150, -150));
    frames(1);
    EXPECT_EQ(pixel(140, 140), (uitest::UiRgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(50, 50), (uitest::UiRgba{0, 0, 0, 255}));
}

TEST_F(ExtensionScrollViews, IsNodeVisibleFollowsTheOffset) {
    ExtScrollView* v = placed();
    Node* n = Node::create();
    n->setContentSize(Size(10, 10));
    n->setPosition(Vec2(150, 150));
    v->addChild(n);
    EXPECT_FALSE(v->isNodeVisible(n));
    // The node spans 150 to 160 in the container. The view shows 0 to 100 at offset 0 and 100 to
    // 200 at offset -100.
    v->setContentOffset(Vec2(-100, -100));
    EXPECT_TRUE(v->isNodeVisible(n));
}

}  // namespace extension_scroll_view_test
