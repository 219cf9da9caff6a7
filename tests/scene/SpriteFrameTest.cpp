/*
 * Checks how sprite frames store their geometry and how sprites turn a frame or rect into vertices
 * and texture coordinates. The first group works on frames without a GL harness, while the later
 * two groups need one to make textures and sprites. The content scale factor on the shared
 * Director decides how points become pixels, so fixtures whose tests change it put it back to 1,
 * and the geometry tests at the end count on that. Frames from the create functions belong to the
 * autorelease pool, so a test that needs exact lifetimes retains them or uses new.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/AutoPolygon.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/SceneRenderHarness.h"
#include "scene/SpriteTestSupport.h"

namespace mosaic {
namespace sprite_frame_test {

// Runs each test at a chosen content scale factor and restores 1 afterwards.
class SpriteFrameScaleTest : public ::testing::Test {
protected:
    // The factor lives on the shared Director and would otherwise leak into later tests. Clearing
    // the pool then drops the frames that the create functions left there.
    void TearDown() override {
        Director::getInstance()->setContentScaleFactor(1.0f);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
};

TEST_F(SpriteFrameScaleTest, PointFormsConvertToPixelsWithTheScaleFactor) {
    Director::getInstance()->setContentScaleFactor(2.0f);
    // The rect is in points, so at scale two 10, 20, 30, 40 is stored as 20, 40, 60, 80 pixels.
    // With no offset or size given, the offset is zero and the original size is that of the rect,
    // 60 x 80 pixels.
    SpriteFrame* frame = SpriteFrame::createWithTexture(nullptr, Rect(10, 20, 30, 40));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRectInPixels(), Rect(20, 40, 60, 80));
    EXPECT_EQ(frame->getRect(), Rect(10, 20, 30, 40));
    EXPECT_EQ(frame->getOffset(), Vec2::ZERO);
    EXPECT_EQ(frame->getOriginalSizeInPixels(), Size(60, 80));
    EXPECT_FALSE(frame->isRotated());
}

TEST_F(SpriteFrameScaleTest, PixelFormsHalveThePointValuesAtScaleTwo) {
    Director::getInstance()->setContentScaleFactor(2.0f);
    // This longer form takes pixels, the reverse of the short form above. Halving covers the rect,
    // the untrimmed size and the offset, whose sign survives: (4, -6) becomes (2, -3).
    SpriteFrame* frame = SpriteFrame::create("a.png", Rect(20, 40, 60, 80), true, Vec2(4, -6), Size(100, 90));
    EXPECT_EQ(frame->getRect(), Rect(10, 20, 30, 40));
    EXPECT_EQ(frame->getOffset(), Vec2(2, -3));
    EXPECT_EQ(frame->getOriginalSize(), Size(50, 45));
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(frame->getTextureFilename(), "a.png");

    // The setters keep the two forms of rect and offset in step...
    frame->setRect(Rect(1, 2, 3, 4));
    EXPECT_EQ(frame->getRectInPixels(), Rect(2, 4, 6, 8));
    frame->setOffsetInPixels(Vec2(8, 8));
    EXPECT_EQ(frame->getOffset(), Vec2(4, 4));
    // ...but the untrimmed size keeps only the form it is given.
    frame->setOriginalSize(Size(7, 7));
    // A conversion would have given 14 x 14 here. The 100 x 90 from creation stays, so code that
    // changes the untrimmed size has to set both forms.
    EXPECT_EQ(frame->getOriginalSizeInPixels(), Size(100, 90));
}

TEST_F(SpriteFrameScaleTest, AnchorPointIsAbsentUntilSet) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 4, 4));
    EXPECT_FALSE(frame->hasAnchorPoint());
    // An unset anchor reads as NaN, which compares unequal even to itself, so callers should ask
    // hasAnchorPoint instead of comparing values.
    EXPECT_TRUE(std::isnan(frame->getAnchorPoint().x));
    // (0, 0) is chosen because it is a valid anchor and must not be mistaken for "not set".
    frame->setAnchorPoint(Vec2(0, 0));
    EXPECT_TRUE(frame->hasAnchorPoint());
}

TEST_F(SpriteFrameScaleTest, CloneKeepsGeometryButNeitherAnchorNorMesh) {
    SpriteFrame* frame = SpriteFrame::create("sheet.png", Rect(1, 2, 3, 4), true, Vec2(5, 6), Size(7, 8));
    frame->setAnchorPoint(Vec2(0.25f, 0.75f));
    PolygonInfo mesh;
    V3F_C4B_T2F_Quad quad;
    mesh.setQuad(&quad);
    frame->setPolygonInfo(mesh);  // a deep copy the frame owns
    ASSERT_TRUE(frame->hasPolygonInfo());
    EXPECT_TRUE(frame->getPolygonInfo().ownsMesh);
    // The frame's vertices must sit at another address than the local quad, which is gone when the
    // test ends.
    EXPECT_NE(frame->getPolygonInfo().meshTriangles.verts, reinterpret_cast<V3F_C4B_T2F*>(&quad));

    // The clone carries rect, offset, untrimmed size, rotation and file name. A caller that also
    // needs the anchor or the mesh has to copy them itself.
    SpriteFrame* copy = frame->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getRectInPixels(), frame->getRectInPixels());
    EXPECT_EQ(copy->getOffsetInPixels(), frame->getOffsetInPixels());
    EXPECT_EQ(copy->getOriginalSizeInPixels(), frame->getOriginalSizeInPixels());
    EXPECT_TRUE(copy->isRotated());
    EXPECT_EQ(copy->getTextureFilename(), "sheet.png");
    EXPECT_FALSE(copy->hasAnchorPoint());
    EXPECT_FALSE(copy->hasPolygonInfo());
}

TEST_F(SpriteFrameScaleTest, AFrameTakesItsNineSliceInsetsAlongWhenItGoes) {
    // The texture's inset table is keyed by frame address; only the address of
    // the frame that went is kept here, never dereferenced.
    Texture2D* texture = new Texture2D();
    const Rect insets(1, 2, 3, 4);
    SpriteFrame* kept = SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8));
    // The create functions leave their reference with the pool. This retain adds one for the test,
    // which the release calls at the end give back.
    kept->retain();
    SpriteFrame* moved = SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8));
    moved->retain();
    // Made with new so that the test holds the one reference and release destroys the frame at
    // once. A pooled frame would live on until TearDown and its insets would still be in the
    // table.
    SpriteFrame* gone = new SpriteFrame();
    gone->initWithTexture(texture, Rect(0, 0, 8, 8));
    texture->setFrameCapInsets(kept, insets);
    texture->setFrameCapInsets(moved, insets);
    texture->setFrameCapInsets(gone, insets);
    const auto goneAddress = reinterpret_cast<std::uintptr_t>(gone);
    gone->release();
    EXPECT_EQ(texture->getFrameCapInsets(reinterpret_cast<SpriteFrame*>(goneAddress)), Rect::ZERO);

    Texture2D* other = new Texture2D();
    // Changing the texture must also drop the entry in the old one, although the frame itself
    // lives on. `kept` has the same rect and insets and stays listed, which shows that removal
    // goes by frame and does not empty the table.
    moved->setTexture(other);
    EXPECT_EQ(texture->getFrameCapInsets(moved), Rect::ZERO);
    EXPECT_EQ(texture->getFrameCapInsets(kept), insets);
    moved->release();
    kept->release();
    other->release();
    texture->release();
}

TEST_F(SpriteFrameScaleTest, FrameWithoutTextureOrFileNameHasNoTexture) {
    SpriteFrame* frame = SpriteFrame::create("", Rect(0, 0, 1, 1));
    EXPECT_EQ(frame->getTexture(), nullptr);
}

// ---------------------------------------------------------------- sprite texture coordinates

struct SpriteUvCase {
    // Also becomes the suffix of the gtest case name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    float scale;
    Rect rect;  // points
    bool rotated, flipX, flipY;
    // Expected values by corner of the sprite's quad, not of the texture region: in the flipX row
    // `tl` holds the region's right-hand u.
    Tex2F tl, bl, tr, br;
};

void PrintTo(const SpriteUvCase& c, std::ostream* out) { *out << c.name; }

// Resets only the scale. The harness is a local of the test body, so it is already gone when
// TearDown runs.
class SpriteTextureCoords : public ::testing::TestWithParam<SpriteUvCase> {
protected:
    void TearDown() override { Director::getInstance()->setContentScaleFactor(1.0f); }
};

// A texture of 8 x 4 pixels; the rect (2, 1, 4, 2) in pixels throughout.
TEST_P(SpriteTextureCoords, CornersMapToTheRegion) {
    const SpriteUvCase& c = GetParam();
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Texture2D* texture = testing::spriteTestSolidTexture("uv-8x4", 8, 4, testing::kSpriteWhite);
    ASSERT_NE(texture, nullptr);
    // Set before the sprite is made, so that its point rect is converted with this row's factor.
    // In the scaleTwo row (1, 0.5, 2, 1) becomes (2, 1, 4, 2) pixels, and the expected coordinates
    // equal those of the plain row.
    Director::getInstance()->setContentScaleFactor(c.scale);

    Sprite* sprite = Sprite::createWithTexture(texture, c.rect, c.rotated);
    ASSERT_NE(sprite, nullptr);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    // A flip alone mirrors the vertex positions, as the geometry tests below show. Giving the rect
    // again rebuilds the quad with the flips already set, and without this call the flipped rows
    // would not see swapped coordinates.
    sprite->setTextureRect(c.rect, c.rotated, c.rect.size);  // flips go into the coordinates

    const V3F_C4B_T2F_Quad& q = sprite->getQuad();
    // The corner label is added to each failure, since the four calls share these two lines.
    auto expectUv = [](const char* corner, const Tex2F& got, const Tex2F& want) {
        EXPECT_FLOAT_EQ(got.u, want.u) << corner;
        EXPECT_FLOAT_EQ(got.v, want.v) << corner;
    };
    expectUv("tl", q.tl.texCoords, c.tl);
    expectUv("bl", q.bl.texCoords, c.bl);
    expectUv("tr", q.tr.texCoords, c.tr);
    expectUv("br", q.br.texCoords, c.br);
}

// Pixel edges divided by the 8 x 4 texture: u runs from 2/8 to (2 + 4)/8, v from 1/4 to (1 + 2)/4,
// so both go from 0.25 to 0.75.
constexpr float kL = 2.0f / 8, kR = 6.0f / 8, kT = 1.0f / 4, kB = 3.0f / 4;
// Rotated: u spans the rect's height (2 px), v its width (4 px).
constexpr float kRL = 2.0f / 8, kRR = 4.0f / 8, kRT = 1.0f / 4, kRB = 5.0f / 4;

// In the unrotated rows flipX swaps the u values and flipY the v values. In the rotated rows it is
// the other way round, because the image's x axis runs along v there: rotatedFlipX turns `tl` from
// (kRR, kRT) into (kRR, kRB).
INSTANTIATE_TEST_SUITE_P(
    Sprite, SpriteTextureCoords,
    mosaic_params::Values(
        SpriteUvCase{"plain", 1, Rect(2, 1, 4, 2), false, false, false, {kL, kT}, {kL, kB}, {kR, kT}, {kR, kB}},
        SpriteUvCase{"flipX", 1, Rect(2, 1, 4, 2), false, true, false, {kR, kT}, {kR, kB}, {kL, kT}, {kL, kB}},
        SpriteUvCase{"flipY", 1, Rect(2, 1, 4, 2), false, false, true, {kL, kB}, {kL, kT}, {kR, kB}, {kR, kT}},
        SpriteUvCase{"rotated", 1, Rect(2, 1, 4, 2), true, false, false, {kRR, kRT}, {kRL, kRT}, {kRR, kRB},
                     {kRL, kRB}},
        SpriteUvCase{"rotatedFlipX", 1, Rect(2, 1, 4, 2), true, true, false, {kRR, kRB}, {kRL, kRB}, {kRR, kRT},
                     {kRL, kRT}},
        SpriteUvCase{"rotatedFlipY", 1, Rect(2, 1, 4, 2), true, false, true, {kRL, kRT}, {kRR, kRT}, {kRL, kRB},
                     {kRR, kRB}},
        SpriteUvCase{"scaleTwo", 2, Rect(1, 0.5f, 2, 1), false, false, false, {kL, kT}, {kL, kB}, {kR, kT},
                     {kR, kB}}),
    [](const ::testing::TestParamInfo<SpriteUvCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- flips and offsets

class SpriteGeometryTest : public ::testing::Test {
protected:
    // The texture needs a working context, so the harness is checked first.
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        texture = testing::spriteTestSolidTexture("geometry-16", 16, 16, testing::kSpriteWhite);
    }
    // A member, so each test gets its own, and it stays alive through TearDown.
    testing::SceneRenderHarness harness{16, 16};
    Texture2D* texture = nullptr;
};

TEST_F(SpriteGeometryTest, FlippingTwiceMirrorsOnceAndUnflippingRestores) {
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 10, 4));
    const V3F_C4B_T2F_Quad before = sprite->getQuad();
    sprite->setFlippedX(true);
    // Repeating the same value must change nothing; a setter that toggled would have put the
    // corners back. With a width of 10, a corner at x has to end at 10 - x.
    sprite->setFlippedX(true);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 10.0f - before.bl.vertices.x);
    EXPECT_FLOAT_EQ(sprite->getQuad().br.vertices.x, 10.0f - before.br.vertices.x);
    sprite->setFlippedX(false);
    EXPECT_EQ(sprite->getQuad().bl.vertices, before.bl.vertices);
    EXPECT_EQ(sprite->getQuad().br.vertices, before.br.vertices);

    // Horizontal flipping is off again by now, so this looks at the vertical flip alone, mirrored
    // within the height of 4.
    sprite->setFlippedY(true);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.y, 4.0f - before.bl.vertices.y);
    EXPECT_TRUE(sprite->isFlippedY());
}

TEST_F(SpriteGeometryTest, TrimOffsetIsMirroredOnAFlippedSprite) {
    // A 4 x 4 trimmed image whose centre sits 10 px right of the 40 x 40 original's.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4), false, Vec2(10, 0), Size(40, 40));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    // The trimmed image is centred in the original and then moved by the trim offset: 18 + 10 =
    // 28.
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, 10.0f + (40.0f - 4.0f) / 2.0f);
    sprite->setFlippedX(true);
    // The frame is set again so that its offset is worked out with the flip in place. The offset
    // changes sign while the centring does not: 18 - 10 = 8.
    sprite->setSpriteFrame(frame);
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, -10.0f + (40.0f - 4.0f) / 2.0f);
    // The content size is the untrimmed 40 x 40, not the 4 x 4 that is drawn, so layout does not
    // shift between frames trimmed differently.
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
}

TEST_F(SpriteGeometryTest, FrameAnchorAndMeshReplaceTheSpritesOwn) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8));
    frame->setAnchorPoint(Vec2(0, 1));
    PolygonInfo mesh;
    // Zeroed, so the first vertex stays at the origin and the colours start at zero. The green and
    // the full alpha checked on the third vertex below must then come from the sprite.
    V3F_C4B_T2F verts[3] = {};
    unsigned short indices[3] = {0, 1, 2};
    verts[1].vertices = Vec3(8, 0, 0);
    verts[2].vertices = Vec3(0, 8, 0);
    TrianglesCommand::Triangles triangles;
    triangles.verts = verts;
    triangles.indices = indices;
    triangles.vertCount = 3;
    triangles.indexCount = 3;
    mesh.setTriangles(triangles);
    // Stores a deep copy, so the frame does not depend on the local arrays.
    frame->setPolygonInfo(mesh);

    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 3u);
    // The triangle count follows from the indices, three to a triangle, and not from the number of
    // vertices.
    EXPECT_EQ(sprite->getPolygonInfo().getTrianglesCount(), 1u);
    // The sprite's colour reaches the mesh it took over.
    sprite->setColor(Color3B(0, 255, 0));
    EXPECT_EQ(sprite->getPolygonInfo().meshTriangles.verts[2].colors, Color4B(0, 255, 0, 255));

    // Back to a plain rectangle with the next texture rect.
    sprite->setTextureRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 4u);
    // The rectangle's four vertices are borrowed, not owned by the mesh info, so it must not free
    // them as it would a copied mesh.
    EXPECT_FALSE(sprite->getPolygonInfo().ownsMesh);
}

// A creation that cannot find its image or frame gives null, never a half-made sprite, so callers
// have to check the result before using it.
TEST_F(SpriteGeometryTest, FailedCreationsGiveNull) {
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_EQ(Sprite::create("no/such/image.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("never-loaded.png"), nullptr);
    PolygonInfo noImage;
    EXPECT_EQ(Sprite::create(noImage), nullptr);
}

TEST_F(SpriteGeometryTest, GetSpriteFrameDescribesWhatIsShownWhenNoFrameWasSet) {
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(2, 3, 4, 5));
    // No frame was set, so the sprite has to describe its current texture and rect in one. At
    // scale 1 the point rect and the pixel rect are equal.
    SpriteFrame* frame = sprite->getSpriteFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), texture);
    EXPECT_EQ(frame->getRectInPixels(), Rect(2, 3, 4, 5));
    // This frame was never given to the sprite and still counts as displayed.
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
}

TEST_F(SpriteGeometryTest, BlendFollowsTheTexturesPremultiplication) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    // Raw images made here are not premultiplied.
    ASSERT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(sprite->getBlendFunc().src, BlendFunc::ALPHA_NON_PREMULTIPLIED.src);
    // With straight alpha the opacity must leave the colour channels alone; scaling them as well
    // would darken a faded sprite, since the blend already multiplies by alpha.
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
}

}  // namespace sprite_frame_test
}  // namespace mosaic
