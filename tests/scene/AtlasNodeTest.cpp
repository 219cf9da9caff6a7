/*
 * Tests the atlas node from its item grid and colour handling to the pixels it draws. A helper
 * makes a half red, half blue texture, and a small subclass turns one grid item into a quad in the
 * node's texture atlas. Tests on the grid, the colours and bad input only query the node, while
 * the drawing tests put nodes into a scene, run it through the harness and read pixels back.
 * Textures go through the shared texture cache, so each test names its own with a separate key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/AtlasNode.h"
#include "engine/scene/Scene.h"
#include "scene/NodeTestSupport.h"

namespace mosaic {
namespace atlas_node_test {

using testing::NodeRenderTest;
using testing::Rgba;

// A texture of width x height whose left half is red and right half blue,
// uploaded with or without premultiplied alpha.
Texture2D* atlasNodeTestTexture(const std::string& key, int width, int height, bool premultiplied) {
    std::vector<unsigned char> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With a width of 32, columns 0 to 15 are red and 16 to 31 blue, so 16-pixel items
            // fall on a single colour: item 0 is red and item 1 is blue.
            const bool left = x < width / 2;
            bytes.insert(bytes.end(), {static_cast<unsigned char>(left ? 255 : 0), 0,
                                       static_cast<unsigned char>(left ? 0 : 255), 255});
        }
    }
    Image* image = new Image();
    image->initWithRawData(bytes.data(), static_cast<ssize_t>(bytes.size()), width, height, 8, premultiplied);
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, key);
    // Gives up the reference that came from new, since the image is needed only for the upload.
    image->release();
    // Nearest-texel sampling keeps the red and blue halves from mixing where they meet.
    if (texture) texture->setAliasTexParameters();
    return texture;
}

// Places item `item` of the grid as one quad over (0, 0)-(item size).
class AtlasNodeTestCells : public AtlasNode {
public:
    static AtlasNodeTestCells* create(Texture2D* texture, int itemWidth, int itemHeight, int item) {
        auto* node = new AtlasNodeTestCells();
        // Set before the quad is laid out, because updateAtlasValues reads it to pick the cell.
        node->_item = item;
        if (!node->initWithTexture(texture, itemWidth, itemHeight, 1)) {
            // The node is not in the pool yet, so it is deleted directly. It is only autoreleased
            // once it has been set up.
            delete node;
            return nullptr;
        }
        node->autorelease();
        node->updateAtlasValues();
        return node;
    }
    void updateAtlasValues() override {
        Texture2D* texture = getTexture();
        if (_itemsPerRow == 0) return;  // no grid, no cell to show
        const float texW = static_cast<float>(texture->getPixelsWide());
        const float texH = static_cast<float>(texture->getPixelsHigh());
        // Items are numbered along each row from the top left. In a 32 x 16 texture with 16-pixel
        // items, item 1 is row 0, column 1 and spans u from 0.5 to 1 and v from 0 to 1.
        const int row = _item / _itemsPerRow;
        const int col = _item % _itemsPerRow;
        // The products are integers, and the floating-point texture size is what keeps the
        // division from being cut to whole numbers.
        const float left = col * _itemWidth / texW, right = (col + 1) * _itemWidth / texW;
        const float top = row * _itemHeight / texH, bottom = (row + 1) * _itemHeight / texH;
        V3F_C4B_T2F_Quad quad;
        const Color4B white(255, 255, 255, 255);
        // Row 0 of the image has v = 0 while node y grows upwards, so the lower corners take the
        // larger v and the item stands upright.
        quad.bl = {Vec3(0, 0, 0), white, Tex2F(left, bottom)};
        quad.br = {Vec3(float(_itemWidth), 0, 0), white, Tex2F(right, bottom)};
        quad.tl = {Vec3(0, float(_itemHeight), 0), white, Tex2F(left, top)};
        quad.tr = {Vec3(float(_itemWidth), float(_itemHeight), 0), white, Tex2F(right, top)};
        // Slot 0 is the only one, as create asks for an atlas of one item.
        _textureAtlas->updateQuad(&quad, 0);
    }

private:
    int _item = 0;
};

using AtlasNodeTest = NodeRenderTest;

TEST_F(AtlasNodeTest, TheItemGridComesFromTheTextureAndTheItemSize) {
    MOSAIC_REQUIRE_NODE_GL();
    Texture2D* texture = atlasNodeTestTexture("atlas-256x64", 256, 64, true);
    ASSERT_NE(texture, nullptr);
    AtlasNodeTestCells* node16 = AtlasNodeTestCells::create(texture, 16, 16, 0);
    ASSERT_NE(node16, nullptr);
    EXPECT_EQ(node16->getItemsPerRow(), 16);
    EXPECT_EQ(node16->getItemsPerColumn(), 4);
    AtlasNodeTestCells* node20 = AtlasNodeTestCells::create(texture, 20, 20, 0);
    // Only whole items count: 256 / 20 gives 12 with 16 pixels left over, and 64 / 20 gives 3 with
    // 4 left over.
    EXPECT_EQ(node20->getItemsPerRow(), 12);
    EXPECT_EQ(node20->getItemsPerColumn(), 3);
    EXPECT_EQ(node20->getQuadsToDraw(), 1);
    EXPECT_EQ(node20->getTexture(), texture);
    // An item size that is not positive is refused rather than dividing by zero.
    EXPECT_EQ(AtlasNodeTestCells::create(texture, 0, 16, 0), nullptr);
    EXPECT_EQ(AtlasNodeTestCells::create(texture, 16, 0, 0), nullptr);
    EXPECT_EQ(AtlasNodeTestCells::create(texture, -16, 16, 0), nullptr);
}

TEST_F(AtlasNodeTest, PremultipliedTexturesPremultiplyTheNodeColour) {
    MOSAIC_REQUIRE_NODE_GL();
    Texture2D* texture = atlasNodeTestTexture("atlas-premultiplied", 32, 16, true);
    AtlasNodeTestCells* node = AtlasNodeTestCells::create(texture, 16, 16, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(node->isOpacityModifyRGB());
    node->setOpacity(128);
    node->setColor(Color3B(255, 128, 0));
    EXPECT_EQ(node->getColor(), Color3B(255, 128, 0));
    // The qualified call reads the colour held by the base class, which is the scaled one: 128 *
    // 128 / 255 is 64 after rounding down, and 255 becomes 128. The node's own getColor still
    // returns the colour as it was set.
    EXPECT_EQ(node->Node::getColor(), Color3B(128, 64, 0));
    // The unscaled colour has to be remembered: full opacity brings back 255, 128, 0 without
    // another setColor.
    node->setOpacity(255);
    EXPECT_EQ(node->Node::getColor(), Color3B(255, 128, 0));

    // Turning the premultiplication off keeps the colour as set.
    node->setOpacity(128);
    node->setOpacityModifyRGB(false);
    EXPECT_EQ(node->getColor(), Color3B(255, 128, 0));
    EXPECT_EQ(node->Node::getColor(), Color3B(255, 128, 0));
}

TEST_F(AtlasNodeTest, StraightAlphaTexturesBlendWithSourceAlpha) {
    MOSAIC_REQUIRE_NODE_GL();
    Texture2D* texture = atlasNodeTestTexture("atlas-straight", 32, 16, false);
    AtlasNodeTestCells* node = AtlasNodeTestCells::create(texture, 16, 16, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(node->isOpacityModifyRGB());
    node->setOpacity(128);
    node->setColor(Color3B(255, 128, 0));
    // With straight alpha the opacity is left to the blending, so the colour stays unscaled even
    // at opacity 128.
    EXPECT_EQ(node->Node::getColor(), Color3B(255, 128, 0));

    // A premultiplied texture switches the blending over.
    node->setTexture(atlasNodeTestTexture("atlas-premultiplied-2", 32, 16, true));
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(node->isOpacityModifyRGB());
}

TEST_F(AtlasNodeTest, BadInputFailsCreation) {
    MOSAIC_REQUIRE_NODE_GL();
    EXPECT_EQ(AtlasNode::create(testing::nodeTestTmpPath("no-such-tiles.png"), 16, 16, 4), nullptr);
    Texture2D* texture = atlasNodeTestTexture("atlas-bad-input", 32, 16, true);
    EXPECT_EQ(AtlasNodeTestCells::create(nullptr, 16, 16, 0), nullptr);
    // Beyond what one atlas holds: refused where it is made.
    auto* huge = new AtlasNodeTestCells();
    // One item above the limit. init is called directly here so that its result can be checked,
    // and the node, which never entered the pool, is then deleted by hand.
    EXPECT_FALSE(huge->initWithTexture(texture, 16, 16, int(TextureAtlas::MAX_CAPACITY) + 1));
    delete huge;
}

// More items than one quad command takes are drawn by several: the last
// item of the atlas shows.
class AtlasNodeTestRun : public AtlasNode {
public:
    // Left empty because the test writes the quads into the atlas itself.
    void updateAtlasValues() override {}
};

TEST_F(AtlasNodeTest, ItemsBeyondOneCommandAreAllDrawn) {
    MOSAIC_REQUIRE_NODE_GL();
    Texture2D* texture = atlasNodeTestTexture("atlas-many", 32, 16, true);
    // Enough for two full runs of MAX_QUADS and a third with only three quads, so both a full and
    // a partly filled command are needed.
    const int items = int(TextureAtlas::MAX_QUADS) * 2 + 3;
    auto* node = new AtlasNodeTestRun();
    ASSERT_TRUE(node->initWithTexture(texture, 16, 16, items));
    node->autorelease();
    TextureAtlas* atlas = node->getTextureAtlas();
    V3F_C4B_T2F_Quad* quads = atlas->getQuads();
    // Zeroed quads have no area and cover no pixels, so only the two placed below can show.
    for (int i = 0; i < items; ++i) quads[i] = V3F_C4B_T2F_Quad{};
    // The last quad of each command's run, side by side; red texels.
    const int shown[] = {int(TextureAtlas::MAX_QUADS) - 1, items - 1};
    for (int k = 0; k < 2; ++k) {
        V3F_C4B_T2F_Quad& q = quads[shown[k]];
        // The two quads start at x = 4 and x = 24 and are 16 wide. The pixels read at 12 and 32
        // are their centres, and 60 lies outside both.
        const float x0 = 4.0f + 20.0f * float(k);
        q.bl.vertices = Vec3(x0, 4, 0);
        q.br.vertices = Vec3(x0 + 16, 4, 0);
        q.tl.vertices = Vec3(x0, 20, 0);
        q.tr.vertices = Vec3(x0 + 16, 20, 0);
        // Texture coordinates stay at zero, so each corner samples the top left texel, which is
        // red.
        q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = Color4B(255, 255, 255, 255);
    }
    // The quads were written through the raw pointer, so the atlas has not counted them. Its total
    // and the node's own number to draw both have to be raised before anything shows.
    atlas->increaseTotalQuadsWith(items);
    node->setQuadsToDraw(items);
    Scene* scene = Scene::create();
    scene->addChild(node);
    harness->run(scene);
    EXPECT_EQ(harness->pixel(12, 12), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness->pixel(32, 12), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness->pixel(60, 12), (Rgba{0, 0, 0, 255}));
}

TEST_F(AtlasNodeTest, DrawsTheChosenItemFromTheAtlas) {
    MOSAIC_REQUIRE_NODE_GL();
    Texture2D* texture = atlasNodeTestTexture("atlas-draw", 32, 16, true);
    Scene* scene = Scene::create();
    AtlasNodeTestCells* blue = AtlasNodeTestCells::create(texture, 16, 16, 1);
    AtlasNodeTestCells* red = AtlasNodeTestCells::create(texture, 16, 16, 0);
    ASSERT_NE(blue, nullptr);
    blue->setPosition(4, 4);
    red->setPosition(30, 30);
    scene->addChild(blue);
    scene->addChild(red);
    harness->run(scene);
    // The blue item covers 4 to 20 in both directions and the red one 30 to 46, so 25, 25 falls
    // into the gap between them.
    EXPECT_EQ(harness->pixel(12, 12), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(harness->pixel(38, 38), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness->pixel(25, 25), (Rgba{0, 0, 0, 255}));

    // No quads to draw: nothing shows, nothing breaks.
    red->setQuadsToDraw(0);
    blue->setQuadsToDraw(100);  // more than the atlas holds: only what it holds is drawn
    // Draws another frame in the running scene, so the changed quad counts take effect before the
    // pixels are read.
    harness->step();
    EXPECT_EQ(harness->pixel(38, 38), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(harness->pixel(12, 12), (Rgba{0, 0, 255, 255}));
}

}  // namespace atlas_node_test
}  // namespace mosaic
