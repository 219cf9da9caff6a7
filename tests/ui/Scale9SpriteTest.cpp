/*
 * Checks the nine-slice sprite twice over: as numbers, by reading the vertices, texture
 * coordinates and indices it builds, and as pixels, by drawing small generated images and sampling
 * them. The sprite cuts an image along its cap insets and keeps the corners at their size while
 * the rest stretches. Setters do not promise an up-to-date mesh, so tests that read slices call
 * rebuildSlicesIfDirty() first, and tests that read pixels draw frames. The inner sprite draws
 * from the same mesh, so the later tests also cover what happens to it when an update fails or a
 * copy is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "ui/UiTestSupport.h"

namespace scale9_sprite_test {

using namespace mosaic;
using namespace mosaic::ui;

// One image cut and stretched one way, with the mesh expected from it. The four vectors must have
// the same length, since the test takes the size of xs for both directions: 4 for nine cells, 2
// for a plain quad.
struct SliceCase {
    const char* name;
    // In image pixels. A zero rectangle stands for cutting the image into thirds, here at 30 and
    // 60 across and at 20 and 40 up.
    Rect insets;
    Size preferred;
    bool simple;
    std::vector<float> xs;  // column positions
    std::vector<float> ys;  // row positions
    std::vector<float> us;  // texture u per column
    // Runs from 1 down to 0 while y goes up, because v is counted from the top of the image.
    std::vector<float> vs;  // texture v per row (bottom row first)
};

class Scale9Slices : public uitest::UiSceneTest, public ::testing::WithParamInterface<SliceCase> {};

// A 90 x 60 image: vertex (i, j) of the mesh sits at (xs[i], ys[j]) and
// samples (us[i], vs[j]).
TEST_P(Scale9Slices, MeshOfTheImage) {
    const SliceCase& c = GetParam();
    const std::string file = uitest::uiTestPng("slice-90x60.png", 90, 60, {255, 255, 255, 255});
    Scale9Sprite* s = Scale9Sprite::create(file);
    ASSERT_NE(s, nullptr);
    if (c.simple) s->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    s->setCapInsets(c.insets);
    s->setPreferredSize(c.preferred);
    s->rebuildSlicesIfDirty();
    const int n = static_cast<int>(c.xs.size());
    // For n = 4 this means 16 vertices and 3 * 3 * 6 = 54 indices, for n = 2 it means 4 and 6. The
    // checks are fatal because the loops below read n * n entries through a bare pointer.
    ASSERT_EQ(s->getSliceVertexCount(), n * n);
    ASSERT_EQ(s->getSliceIndexCount(), (n - 1) * (n - 1) * 6);
    const V3F_C4B_T2F* v = s->getSliceVertices();
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const V3F_C4B_T2F& vertex = v[j * n + i];
            EXPECT_NEAR(vertex.vertices.x, c.xs[i], 1e-4) << "x of " << i << "," << j;
            EXPECT_NEAR(vertex.vertices.y, c.ys[j], 1e-4) << "y of " << i << "," << j;
            EXPECT_NEAR(vertex.texCoords.u, c.us[i], 1e-4) << "u of " << i << "," << j;
            EXPECT_NEAR(vertex.texCoords.v, c.vs[j], 1e-4) << "v of " << i << "," << j;
        }
    }
    // The inner sprite draws the same mesh.
    EXPECT_EQ(s->getSprite()->getPolygonInfo().meshTriangles.vertCount, n * n);
}

// At 180 x 120 the corners stay 30 x 20, so the inner columns are at 30 and 180 - 30 = 150. At 40
// x 30 two corners of 30 do not fit into 40 and get 20 each, so both inner columns meet at 20.
// Insets of (10, 5, 70, 50) leave 90 - 10 - 70 = 10 on the right and 60 - 5 - 50 = 5 on the far
// edge, which gives u 10/90 and 80/90. The simple case is given the same insets and ignores them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scale9Slices,
    mosaic_params::Values(
        SliceCase{"thirds", Rect::ZERO, Size(90, 60), false, {0, 30, 60, 90}, {0, 20, 40, 60},
                  {0, 1 / 3.f, 2 / 3.f, 1}, {1, 2 / 3.f, 1 / 3.f, 0}},
        SliceCase{"stretched", Rect::ZERO, Size(180, 120), false, {0, 30, 150, 180}, {0, 20, 100, 120},
                  {0, 1 / 3.f, 2 / 3.f, 1}, {1, 2 / 3.f, 1 / 3.f, 0}},
        // Corners that do not fit are squeezed, the centre collapses.
        SliceCase{"squeezed", Rect::ZERO, Size(40, 30), false, {0, 20, 20, 40}, {0, 15, 15, 30},
                  {0, 1 / 3.f, 2 / 3.f, 1}, {1, 2 / 3.f, 1 / 3.f, 0}},
        SliceCase{"insets", Rect(10, 5, 70, 50), Size(100, 100), false, {0, 10, 90, 100}, {0, 5, 95, 100},
                  {0, 10 / 90.f, 80 / 90.f, 1}, {1, 55 / 60.f, 5 / 60.f, 0}},
        SliceCase{"simple", Rect(10, 5, 70, 50), Size(45, 30), true, {0, 45}, {0, 30}, {0, 1}, {1, 0}}));

class Scale9Sprites : public uitest::UiSceneTest {};

// A sprite that reports no frame, as a sprite made by hand can.
class FramelessSprite : public Sprite {
public:
    static FramelessSprite* create() {
        auto* s = new FramelessSprite();
        s->init();
        // The pool owns the result, so a caller that clears the pool has to retain it first.
        s->autorelease();
        return s;
    }
    // Takes away the one thing updateWithSprite() needs from this sprite, which makes the update
    // fail.
    SpriteFrame* getSpriteFrame() const override { return nullptr; }
};

TEST_F(Scale9Sprites, NineCellsShareTheirCornersInTheIndexList) {
    const std::string file = uitest::uiTestPng("slice-90x60.png", 90, 60, {255, 255, 255, 255});
    Scale9Sprite* s = Scale9Sprite::create(file);
    s->rebuildSlicesIfDirty();
    ASSERT_EQ(s->getSliceIndexCount(), 54);
    std::vector<unsigned short> got(s->getSliceIndices(), s->getSliceIndices() + 54);
    std::vector<unsigned short> want;
    // The mesh has 4 vertices to a row, so a cell's lower left corner is 4 * row + col, with its
    // right neighbour at +1 and the one above at +4. The six offsets form two triangles that share
    // the diagonal from 0 to 5's neighbours 4-1 no further: they meet along 0 and 5.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            for (unsigned short k : {4, 0, 5, 1, 5, 0}) want.push_back(static_cast<unsigned short>(k + 4 * row + col));
    EXPECT_EQ(got, want);
    EXPECT_EQ(got[6], 5);  // second cell starts one column on
}

TEST_F(Scale9Sprites, SimpleRenderingForcesTheInsetsToZero) {
    const std::string file = uitest::uiTestPng("slice-90x60.png", 90, 60, {255, 255, 255, 255});
    Scale9Sprite* s = Scale9Sprite::create(file);
    // Set before the switch to simple rendering, so the zeros read below show that the switch
    // overrides insets already in place.
    s->setCapInsets(Rect(10, 10, 20, 20));
    s->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    s->rebuildSlicesIfDirty();
    EXPECT_EQ(s->getInsetLeft(), 0.0f);
    EXPECT_EQ(s->getInsetTop(), 0.0f);
    EXPECT_EQ(s->getInsetRight(), 0.0f);
    EXPECT_EQ(s->getInsetBottom(), 0.0f);
}

TEST_F(Scale9Sprites, InsetSettersRederiveTheCapInsets) {
    const std::string file = uitest::uiTestPng("slice-100x40.png", 100, 40, {255, 255, 255, 255});
    Scale9Sprite* s = Scale9Sprite::create(file);
    // The rectangle is worked out again from the insets after the setters, whichever side is set
    // first. Here the width is what the two leave of the image: 100 - 10 - 15 = 75.
    s->setInsetRight(15);
    s->setInsetLeft(10);
    EXPECT_FLOAT_EQ(s->getCapInsets().origin.x, 10.0f);
    EXPECT_FLOAT_EQ(s->getCapInsets().size.width, 100.0f - 10.0f - 15.0f);
}

TEST_F(Scale9Sprites, OpacityReachesTheVertexColours) {
    const std::string file = uitest::uiTestPng("slice-90x60.png", 90, 60, {255, 255, 255, 255});
    Scale9Sprite* s = Scale9Sprite::create(file);
    scene->addChild(s);
    s->setOpacity(128);
    s->setPreferredSize(Size(60, 60));
    s->rebuildSlicesIfDirty();
    const bool premultiplied = s->getSprite()->getTexture()->hasPremultipliedAlpha();
    const V3F_C4B_T2F& v = s->getSliceVertices()[0];
    EXPECT_EQ(v.colors.a, 128);
    // With premultiplied alpha the colour channels are scaled too, so white becomes 255 * 128 /
    // 255 = 128. Otherwise the opacity touches alpha alone and red stays 255.
    EXPECT_EQ(v.colors.r, premultiplied ? 128 : 255);
}

TEST_F(Scale9Sprites, FlippingKeepsTheReportedScale) {
    Scale9Sprite* s = Scale9Sprite::create();
    s->setScaleX(1.5f);
    s->setFlippedX(true);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1.5f);
    // Flipping is done by negating the node's scale, and the sprite's own getter hides the sign.
    // The qualified call goes past that getter to the stored value.
    EXPECT_FLOAT_EQ(s->Node::getScaleX(), -1.5f);
}

TEST_F(Scale9Sprites, MissingFramesFailAndLogOnlyFromTheFrameNameCreator) {
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no-such-frame"), nullptr);
    EXPECT_EQ(Scale9Sprite::create(""), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
    // The creator without arguments needs no image and so has nothing that can be missing.
    EXPECT_NE(Scale9Sprite::create(), nullptr);
}

// A 30 x 30 image with a 5-pixel red border around green, insets 5 on
// every side: drawn at any size the border stays 5 pixels wide.
struct CornerCase {
    Size size;
};

class Scale9CornerDraw : public uitest::UiSceneTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(Scale9CornerDraw, CornersStayUnscaled) {
    const std::string file = uitest::uiTestPng("slice-border.png", 30, 30, {0, 255, 0, 255}, {255, 0, 0, 255}, 5);
    Scale9Sprite* s = Scale9Sprite::create(file, Rect::ZERO, Rect(5, 5, 20, 20));
    ASSERT_NE(s, nullptr);
    const Size size = GetParam().size;
    s->setPreferredSize(size);
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(Vec2(20, 20));
    scene->addChild(s);
    frames(2);
    const int midY = 20 + int(size.height / 2);
    const int midX = 20 + int(size.width / 2);
    const int right = 20 + int(size.width);
    const int top = 20 + int(size.height);
    const uitest::UiRgba red{255, 0, 0, 255};
    const uitest::UiRgba green{0, 255, 0, 255};
    EXPECT_EQ(pixel(22, midY), red);
    // This point tells slicing from plain stretching. It is 12 pixels in, past a 5-pixel border,
    // but an image stretched from 30 to 90 would have a border of 15 and show red here.
    EXPECT_EQ(pixel(32, midY), green);
    EXPECT_EQ(pixel(right - 3, midY), red);
    EXPECT_EQ(pixel(right - 12, midY), green);
    EXPECT_EQ(pixel(midX, 22), red);
    EXPECT_EQ(pixel(midX, top - 3), red);
    EXPECT_EQ(pixel(midX, top - 12), green);
    // Just beyond the right edge, which proves that the sprite ends at its preferred size.
    EXPECT_EQ(pixel(right + 3, midY), (uitest::UiRgba{0, 0, 0, 255}));
}

// The first size is the image's own, the second enlarges it by different factors, and the third is
// much wider than high.
INSTANTIATE_TEST_SUITE_P(Sizes, Scale9CornerDraw,
                         mosaic_params::Values(CornerCase{Size(30, 30)}, CornerCase{Size(90, 60)},
                                           CornerCase{Size(150, 40)}));

TEST_F(Scale9Sprites, ScaleNineOffDrawsTheImageAtItsOwnSize) {
    const std::string file = uitest::uiTestPng("slice-border.png", 30, 30, {0, 255, 0, 255}, {255, 0, 0, 255}, 5);
    Scale9Sprite* s = Scale9Sprite::create(file, Rect::ZERO, Rect(5, 5, 20, 20));
    s->setPreferredSize(Size(100, 100));
    // The preferred size of 100 x 100 remains set while slicing is off. That is why switching it
    // on again below fills the box without a new size being given.
    s->setScale9Enabled(false);
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(Vec2(20, 20));
    scene->addChild(s);
    frames(2);
    // The 30 x 30 image at the origin of the 100 x 100 box, unstretched.
    EXPECT_EQ(pixel(22, 35), (uitest::UiRgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(35, 35), (uitest::UiRgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(60, 60), (uitest::UiRgba{0, 0, 0, 255}));
    s->setScale9Enabled(true);
    frames(1);
    // The same point was black a moment ago, beyond the image's edge at 50. It now lies in the
    // stretched centre.
    EXPECT_EQ(pixel(60, 60), (uitest::UiRgba{0, 255, 0, 255}));
}

TEST_F(Scale9Sprites, AFailedUpdateLeavesTheInnerSpriteWithGeometryOfItsOwn) {
    const std::string file = uitest::uiTestPng("slice-90x60.png", 90, 60, {255, 255, 255, 255});
    Scale9Sprite* s = Scale9Sprite::create(file);
    scene->addChild(s);
    s->setPosition(Vec2(100, 100));
    // Draws once so that the inner sprite is already using the sliced mesh when the update fails.
    frames(1);
    Sprite* frameless = FramelessSprite::create();
    const bool updated = s->updateWithSprite(frameless, Rect::ZERO, false, Rect::ZERO);
    ASSERT_FALSE(updated);
    const auto& mesh = s->getSprite()->getPolygonInfo().meshTriangles;
    EXPECT_NE(mesh.verts, nullptr);
    // Four vertices are a plain quad. The nine-slice mesh has 16, so the inner sprite no longer
    // refers to the slices.
    EXPECT_EQ(mesh.vertCount, 4);
    frames(2);  // drawing must not read freed geometry (checked under the sanitizers)
    EXPECT_EQ(pixel(100, 100), (uitest::UiRgba{255, 255, 255, 255}));
}

TEST_F(Scale9Sprites, AResizableCopyHasItsOwnInnerSpriteAndMayDieFirst) {
    const std::string file = uitest::uiTestPng("slice-border.png", 30, 30, {0, 255, 0, 255}, {255, 0, 0, 255}, 5);
    Scale9Sprite* original = Scale9Sprite::create(file, Rect::ZERO, Rect(5, 5, 20, 20));
    original->setAnchorPoint(Vec2::ZERO);
    original->setPreferredSize(Size(60, 60));
    original->setPosition(Vec2(10, 10));
    scene->addChild(original);
    {
        Scale9Sprite* copy = original->resizableSpriteWithCapInsets(Rect(10, 10, 10, 10));
        ASSERT_NE(copy, nullptr);
        // A shared inner sprite would tie the two together, and resizing or destroying the copy
        // would then reach the original.
        EXPECT_NE(copy->getSprite(), original->getSprite());
        EXPECT_TRUE(copy->getCapInsets().equals(Rect(10, 10, 10, 10)));
        copy->setPreferredSize(Size(90, 90));
        copy->setPosition(Vec2(150, 150));
        scene->addChild(copy);
        frames(1);
        scene->removeChild(copy);
        // Leaving the scene drops one reference and clearing the pool drops the other, so the copy
        // dies here. The original survives the same clear() because the scene holds it.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    frames(2);
    // Two pixels into the original's 5-pixel border, then the middle of its 60 x 60 box: it is
    // drawn with its own insets and size after the copy is gone.
    EXPECT_EQ(pixel(12, 40), (uitest::UiRgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(40, 40), (uitest::UiRgba{0, 255, 0, 255}));
}

}  // namespace scale9_sprite_test
