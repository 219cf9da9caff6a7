/*
 * Exercises plain, colour, gradient and multiplex layers against a headless 64 x 64 window. The
 * fixture makes a fresh scene for each test; a test builds its layers, adds them to that scene,
 * runs the harness, and then injects touches or reads pixels back. Corner colours, vertices and
 * listeners are read straight from the layer, some of them before a frame has been run. Objects
 * made with create() are left to the autorelease pool, which is cleared after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Vector.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace layer_test {

using testing::Rgba;
using testing::SceneRenderHarness;

// Counts what reaches its handlers.
class LayerTestProbe : public Layer {
public:
    // The probe goes to the autorelease pool, so a test does not release it itself. Unless a scene
    // holds it, it is gone once TearDown clears the pool.
    static LayerTestProbe* create() {
        auto* layer = new LayerTestProbe();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // The base handler's answer is passed on, so counting a touch does not alter whether the layer
    // claims it.
    bool onTouchBegan(Touch* touch, Event* event) override {
        ++began;
        return Layer::onTouchBegan(touch, event);
    }
    // The base handler is not called. The count is overwritten on each call, so it describes the
    // latest vector and not a sum.
    void onTouchesBegan(const std::vector<Touch*>& touches, Event* event) override {
        ++touchesBegan;
        lastTouchCount = touches.size();
    }
    int began = 0;
    int touchesBegan = 0;
    std::size_t lastTouchCount = 0;
};

// The harness is a member and so exists before SetUp asks whether it is usable. The scene is
// created after that check and stays null if SetUp leaves early.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        scene = Scene::create();
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    // Sends a complete touch, down and up with the same id, so that no finger remains down when
    // the next tap begins. The addresses of single values serve as arrays of length one, matching
    // the count 1.
    void tap(float x = 10, float y = 10) {
        const intptr_t id = 1;
        harness.view()->injectTouches(TouchPhase::BEGAN, 1, &id, &x, &y);
        harness.view()->injectTouches(TouchPhase::ENDED, 1, &id, &x, &y);
    }
    // The window size is what the tests expect of layers made without a size, and 63 is therefore
    // the last pixel in each direction.
    SceneRenderHarness harness{64, 64};
    Scene* scene = nullptr;
};

// The anchor is at the centre but is ignored for positioning, so the box starts at (0, 0). If it
// counted, a 64 x 64 layer at the origin would start at (-32, -32).
TEST_F(LayerTest, CreatedLayerCoversTheWindowFromTheOrigin) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(64, 64));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 64, 64));
    layer->setTag(4);
    EXPECT_EQ(layer->getDescription(), "<Layer | Tag = 4>");
}

// Touch is enabled before the layer joins the scene. A second registration would show up twice: as
// a different listener, or as two counts for one tap. Disabling twice must be just as harmless,
// and the count then stays at 1.
TEST_F(LayerTest, EnablingTouchTwiceRegistersOneListener) {
    LayerTestProbe* layer = LayerTestProbe::create();
    layer->setTouchMode(Layer::ONE_BY_ONE);
    layer->setTouchEnabled(true);
    EventListener* first = layer->getTouchListener();
    layer->setTouchEnabled(true);
    EXPECT_EQ(layer->getTouchListener(), first);
    scene->addChild(layer);
    harness.run(scene, 1);
    tap();
    EXPECT_EQ(layer->began, 1);

    layer->setTouchEnabled(false);
    layer->setTouchEnabled(false);
    EXPECT_EQ(layer->getTouchListener(), nullptr);
    tap();
    EXPECT_EQ(layer->began, 1);
}

// Both layers cover the tapped point, and the one added later is asked first. While it swallows,
// one tap counts 1 above and 0 below; once it lets touches through, the second tap brings the
// counts to 2 and 1.
TEST_F(LayerTest, SwallowingLayerKeepsTouchesFromLayersBelowUntilSwitchedOff) {
    LayerTestProbe* below = LayerTestProbe::create();
    LayerTestProbe* above = LayerTestProbe::create();
    for (LayerTestProbe* layer : {below, above}) {
        layer->setTouchMode(Layer::ONE_BY_ONE);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
    }
    harness.run(scene, 1);
    tap();
    EXPECT_EQ(above->began, 1);
    EXPECT_EQ(below->began, 0);

    above->setSwallowTouches(false);
    // Replaced at once by a listener that lets touches through. (Comparing
    // addresses cannot tell: the new listener may take the old one's memory.)
    auto* now = dynamic_cast<EventListenerTouchOneByOne*>(above->getTouchListener());
    // The cast gives null for a missing listener as well as for one of another kind, so this must
    // stop the test before the pointer is used.
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(now->isSwallowTouches());
    tap();
    EXPECT_EQ(above->began, 2);
    EXPECT_EQ(below->began, 1);
}

TEST_F(LayerTest, AllAtOnceModeReceivesTheTouchVector) {
    LayerTestProbe* layer = LayerTestProbe::create();
    layer->setTouchMode(Layer::ONE_BY_ONE);
    layer->setTouchEnabled(true);
    // The mode changes while touch is already on, so the listener for single touches has to be
    // exchanged for one that takes them all. A leftover one would raise the began count, which is
    // expected to be 0.
    layer->setTouchMode(Layer::ALL_AT_ONCE);
    scene->addChild(layer);
    harness.run(scene, 1);
    const intptr_t ids[2] = {1, 2};
    const float xs[2] = {5, 20}, ys[2] = {5, 20};
    // Both fingers go down in one call and must arrive in one handler call: one count, with a
    // vector of two touches.
    harness.view()->injectTouches(TouchPhase::BEGAN, 2, ids, xs, ys);
    harness.view()->injectTouches(TouchPhase::ENDED, 2, ids, xs, ys);
    EXPECT_EQ(layer->began, 0);
    EXPECT_EQ(layer->touchesBegan, 1);
    EXPECT_EQ(layer->lastTouchCount, 2u);
}

// Switching on under one name and off under the other shows that both names act on the same state
// and the same listener.
TEST_F(LayerTest, KeypadAndKeyboardAreOneSwitch) {
    Layer* layer = Layer::create();
    layer->setKeypadEnabled(true);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    EXPECT_NE(layer->getKeyboardListener(), nullptr);
    layer->setKeyboardEnabled(false);
    EXPECT_FALSE(layer->isKeypadEnabled());
    EXPECT_EQ(layer->getKeyboardListener(), nullptr);
}

TEST_F(LayerTest, AccelerometerListenerFollowsTheSwitch) {
    Layer* layer = Layer::create();
    layer->setAccelerometerInterval(0.5);  // off and not running: ignored
    layer->setAccelerometerEnabled(true);
    EXPECT_TRUE(layer->isAccelerometerEnabled());
    EXPECT_NE(layer->getAccelerationListener(), nullptr);
    layer->setAccelerometerEnabled(false);
    EXPECT_EQ(layer->getAccelerationListener(), nullptr);
}

// ---------------------------------------------------------------- colour layers

void layerExpectColour(const Color4F& got, float r, float g, float b, float a, const char* what) {
    // The tolerance is far below one step of an 8-bit channel, 1/255 or about 0.0039, so a colour
    // off by a single step fails. The checks do not stop at the first failure, so a wrong corner
    // reports each wrong channel.
    EXPECT_NEAR(got.r, r, 1e-4f) << what;
    EXPECT_NEAR(got.g, g, 1e-4f) << what;
    EXPECT_NEAR(got.b, b, 1e-4f) << what;
    EXPECT_NEAR(got.a, a, 1e-4f) << what;
}

// Opacity goes into alpha alone: at 128 the corners have alpha 128/255, about 0.502, while red
// stays 1. This goes with the non-premultiplied blend function. Opposite corner pixels then show
// that the quad fills the whole window.
TEST_F(LayerTest, ColourLayerCoversTheWindowWithItsColour) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(64, 64));
    for (int i = 0; i < 4; ++i) layerExpectColour(layer->getSquareColors()[i], 1, 0, 0, 128 / 255.0f, "half");
    layer->setOpacity(255);
    for (int i = 0; i < 4; ++i) layerExpectColour(layer->getSquareColors()[i], 1, 0, 0, 1, "opaque");
    EXPECT_EQ(layer->getBlendFunc().src, BlendFunc::ALPHA_NON_PREMULTIPLIED.src);

    scene->addChild(layer);
    harness.run(scene);
    EXPECT_EQ(harness.pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(63, 63), (Rgba{255, 0, 0, 255}));
}

// The corners are ordered bottom left, bottom right, top left, top right, so a new width moves
// entries 1 and 3 only. The width 100 is beyond the window and is kept as given.
TEST_F(LayerTest, ChangingWidthMovesTheRightCorners) {
    LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 255), 40, 30);
    layer->changeWidth(100);
    const Vec2* v = layer->getSquareVertices();
    EXPECT_EQ(v[0], Vec2(0, 0));
    EXPECT_EQ(v[1], Vec2(100, 0));
    EXPECT_EQ(v[2], Vec2(0, 30));
    EXPECT_EQ(v[3], Vec2(100, 30));
    EXPECT_EQ(layer->getContentSize(), Size(100, 30));

    // At 10 x 12 the pixel (5, 5) lies inside the layer, while (5, 20) lies above its top edge and
    // shows the black background.
    layer->changeWidthAndHeight(10, 12);
    scene->addChild(layer);
    harness.run(scene);
    EXPECT_EQ(harness.pixel(5, 5), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(harness.pixel(5, 20), (Rgba{0, 0, 0, 255}));
}

// The parent's opacity is set after the child was added and must still reach the child's corners
// without a frame being run: 255 x 51/255 = 51, which is 0.2 as a fraction.
TEST_F(LayerTest, ColourLayerTakesItsCascadingParentsOpacity) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255));
    parent->addChild(layer);
    parent->setOpacity(51);
    layerExpectColour(layer->getSquareColors()[0], 0, 0, 1, 0.2f, "cascaded");
}

// One gradient setup with the share of the start colour expected at each corner. The first two
// entries of red are the bottom corners, the last two the top ones.
struct GradientCase {
    const char* name;
    Vec2 vector;
    bool compressed;
    // Red share of the corners (0,0), (w,0), (0,h), (w,h); blue is 1 - red.
    float red[4];
};

void PrintTo(const GradientCase& c, std::ostream* out) { *out << c.name; }

class LayerGradientCorners : public LayerTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(LayerGradientCorners, RunFromStartToEnd) {
    const GradientCase& c = GetParam();
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255), c.vector);
    ASSERT_NE(layer, nullptr);
    layer->setCompressedInterpolation(c.compressed);
    for (int i = 0; i < 4; ++i) {
        const std::string what = std::string(c.name) + " corner " + std::to_string(i);
        // Start is pure red and end pure blue, so at each corner the two shares add up to 1, green
        // stays 0 and alpha stays 1. One number per corner is enough to state the result.
        layerExpectColour(layer->getSquareColors()[i], c.red[i], 0, 1 - c.red[i], 1, what.c_str());
    }
}

// That is 2.4142 / 2.8284. Without compression a straight gradient does not reach its end colours
// at the corners: running down, the top corners are 0.8536 red and the bottom ones 1 - 0.8536 =
// 0.1464.
constexpr float kGradientUncompressedNear = 0.8535534f;  // (sqrt2 + 1) / (2 sqrt2)

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores. In the diagonal case the two corners off the line from (0, 0) to (w, h) lie
// halfway, hence 0.5.
INSTANTIATE_TEST_SUITE_P(
    Layer, LayerGradientCorners,
    mosaic_params::Values(
        GradientCase{"downCompressed", Vec2(0, -1), true, {0, 0, 1, 1}},
        GradientCase{"downUncompressed", Vec2(0, -1), false,
                     {1 - kGradientUncompressedNear, 1 - kGradientUncompressedNear, kGradientUncompressedNear,
                      kGradientUncompressedNear}},
        GradientCase{"rightCompressed", Vec2(1, 0), true, {1, 0, 1, 0}},
        GradientCase{"diagonalCompressed", Vec2(1, 1), true, {1, 0.5f, 0.5f, 0}},
        // No direction: the plain start colour everywhere.
        GradientCase{"noVector", Vec2(0, 0), true, {1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<GradientCase>& info) { return std::string(info.param.name); });

// The alphas 10 and 20 given with the colours leave no trace. The layer's opacity alone decides:
// 102/255 = 0.4.
TEST_F(LayerTest, GradientWithoutVectorIgnoresEndColourAndOpacities) {
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 10), Color4B(0, 0, 255, 20), Vec2(0, 0));
    layer->setOpacity(102);
    for (int i = 0; i < 4; ++i) layerExpectColour(layer->getSquareColors()[i], 1, 0, 0, 0.4f, "plain");
    EXPECT_EQ(layer->getDescription(), "<LayerGradient | Tag = -1>");
}

// Pixel rows count from the bottom, so row 63 is the top. Pixel centres lie half a pixel inside
// the edge, where a full ramp gives about 253 of 255; the limits 240 and 15 leave room for
// rounding.
TEST_F(LayerTest, GradientDrawsRedAtTheTopAndBlueAtTheBottom) {
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    scene->addChild(layer);
    harness.run(scene);
    const Rgba top = harness.pixel(32, 63);
    const Rgba bottom = harness.pixel(32, 0);
    EXPECT_GT(top[0], 240);
    EXPECT_LT(top[2], 15);
    EXPECT_GT(bottom[2], 240);
    EXPECT_LT(bottom[0], 15);
}

// ---------------------------------------------------------------- multiplex

class LayerMultiplexTest : public LayerTest {
protected:
    // A skip in the base SetUp only returns from that function, so it has to be asked for here
    // before any layer is made.
    void SetUp() override {
        LayerTest::SetUp();
        if (IsSkipped()) return;
        for (int i = 0; i < 3; ++i) layers.pushBack(Layer::create());
        multiplex = LayerMultiplex::createWithArray(layers);
        ASSERT_NE(multiplex, nullptr);
    }
    Vector<Layer*> layers;
    LayerMultiplex* multiplex = nullptr;
};

// The shown layer is the multiplex's single child. Switching detaches the previous one, and adding
// a layer makes the list longer without changing what is shown.
TEST_F(LayerMultiplexTest, ShowsOneLayerAtATime) {
    ASSERT_EQ(multiplex->getChildrenCount(), 1u);
    EXPECT_EQ(multiplex->getChildren().at(0), layers.at(0));
    multiplex->switchTo(2);
    ASSERT_EQ(multiplex->getChildrenCount(), 1u);
    EXPECT_EQ(multiplex->getChildren().at(0), layers.at(2));
    EXPECT_EQ(layers.at(0)->getParent(), nullptr);
    EXPECT_EQ(multiplex->getDescription(), "<LayerMultiplex | Tag = -1, Layers = 3");

    multiplex->addLayer(Layer::create());
    EXPECT_EQ(multiplex->getChildren().at(0), layers.at(2));
    EXPECT_EQ(multiplex->getLayers().size(), 4u);
}

// With three layers, 3 is the first index past the end. A refused switch must leave both the
// enabled index and the child as they were.
TEST_F(LayerMultiplexTest, IndicesOutsideTheListOrEmptiedAreIgnored) {
    multiplex->switchTo(3);
    multiplex->switchTo(-1);
    EXPECT_EQ(multiplex->getEnabledLayer(), 0u);
    EXPECT_EQ(multiplex->getChildren().at(0), layers.at(0));

    Layer* first = layers.at(0);
    // This reference keeps the layer alive after the multiplex lets go of it; the release at the
    // end of the test balances it.
    first->retain();
    multiplex->switchToAndReleaseMe(1);
    EXPECT_EQ(multiplex->getChildren().at(0), layers.at(1));
    // The entry is emptied and not erased, so the layers after it keep their indices: layer 1 is
    // still found at 1.
    EXPECT_EQ(multiplex->getLayers().data()[0], nullptr);
    multiplex->switchTo(0);  // the emptied entry
    EXPECT_EQ(multiplex->getEnabledLayer(), 1u);
    multiplex->switchToAndReleaseMe(1);  // the shown one: would release what it shows
    EXPECT_EQ(multiplex->getChildren().at(0), layers.at(1));
    first->release();
}

// In an empty list even index 0 is out of range, so both ways of switching have to do nothing.
TEST_F(LayerMultiplexTest, EmptyListShowsNothing) {
    LayerMultiplex* empty = LayerMultiplex::createWithArray(Vector<Layer*>());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    empty->switchTo(0);
    empty->switchToAndReleaseMe(0);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

// The calls go through the protocol pointer, so they test the interface and not just the class.
// Colour cascading can be switched on without opacity cascading, and asking for opacity to modify
// RGB has no effect on the getter.
TEST_F(LayerTest, LegacyRgbaLayerReportsBothCascadeFlags) {
    __LayerRGBA* layer = __LayerRGBA::create();
    __RGBAProtocol* rgba = layer;
    rgba->setCascadeColorEnabled(true);
    EXPECT_TRUE(rgba->isCascadeColorEnabled());
    EXPECT_FALSE(rgba->isCascadeOpacityEnabled());
    rgba->setOpacityModifyRGB(true);
    EXPECT_FALSE(rgba->isOpacityModifyRGB());
}

}  // namespace layer_test
}  // namespace mosaic
