/*
 * Checks where a tile layer puts its tiles, how it turns and mirrors them, and that its gids,
 * atlas quads and tile sprites stay matched through edits. Maps come from fixture files through
 * groundOf or from inline XML through fromXML, and the fixture's map pointer is what show puts
 * into a scene. Pixel tests call show first and harness.step after an edit, as an edit is seen
 * only in a newly drawn frame. Edit tests pass the layer to expectLayerInStep, which compares the
 * gid array, the atlas index array, the children and the quads with each other.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "actions/TileMapTestSupport.h"
#include "engine/actions/TMXLayer.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/platform/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace tmx_layer_test {

using namespace tilemaptest;
using testing::Rgba;

// The colours of tiles.png by gid: 1 is red, 2 lime, 3 blue, and 4 is white with one yellow
// quarter. Black is the clear colour, seen where no tile is drawn.
const Rgba kRed{255, 0, 0, 255};
const Rgba kLime{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kYellow{255, 255, 0, 255};
const Rgba kBlack{0, 0, 0, 255};

// Every cell holds gid 1, so each one has a quad and can be asked for its sprite. layerProperties
// is put inside the layer before its data, and mapAttributes straight into the map tag. The
// tileset's tiles stay 8 x 8 whatever the map's tile size, so grid and picture sizes vary apart.
std::string uniformMap(const char* orientation, int width, int height, int tileWidth, int tileHeight,
                       const std::string& layerProperties = "", const std::string& mapAttributes = "") {
    std::string text = std::string("<map ") + mapAttributes + " orientation=\"" + orientation + "\" width=\"" + std::to_string(width) +
                       "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" + std::to_string(tileWidth) +
                       "\" tileheight=\"" + std::to_string(tileHeight) + "\">" +
                       "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/>"
                       "</tileset><layer name=\"l\" width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\">" + layerProperties + "<data>";
    for (int i = 0; i < width * height; ++i) text += "<tile gid=\"1\"/>";
    return text + "</data></layer></map>";
}

// Checks what the layer promises after any sequence of edits: one quad per
// drawable GID, the atlas index array ascending, every tile sprite on its
// own quad, and every quad showing its tile's image at its tile's place.
void expectLayerInStep(TMXLayer* layer, const std::string& when) {
    // An ASSERT in this function ends only the function, not the test that called it. The trace
    // adds the caller's text to each failure, which is how a failing random step is told from the
    // others.
    SCOPED_TRACE(when);
    const auto& atlasIndex = layer->getAtlasIndexArray();
    TextureAtlas* atlas = layer->getTextureAtlas();
    // The loop at the end uses one index for both arrays, so their lengths must agree before it
    // runs.
    ASSERT_EQ(atlas->getTotalQuads(), static_cast<ssize_t>(atlasIndex.size()));
    ASSERT_TRUE(std::is_sorted(atlasIndex.begin(), atlasIndex.end()));
    // In a sorted array equal values stand side by side, so this finds any cell that was entered
    // twice.
    ASSERT_EQ(std::adjacent_find(atlasIndex.begin(), atlasIndex.end()), atlasIndex.end());

    const int width = int(layer->getLayerSize().width);
    const int height = int(layer->getLayerSize().height);
    const uint32_t firstGid = layer->getTileSet()->_firstGid;
    size_t drawable = 0;
    for (int i = 0; i < width * height; ++i) {
        // The mask clears the three highest bits, which hold the flips. Bit 28 stays in the gid,
        // so this check suits layers that do not use the fourth flag.
        const uint32_t gid = layer->getTiles()[i] & 0x1FFFFFFFu;
        // A gid below the tileset's first one is kept as a cell value but has no picture in this
        // tileset, so it must have no quad.
        const bool draws = gid != 0 && gid >= firstGid;
        drawable += draws ? 1 : 0;
        // A cell without a quad is expected to give a negative index, and a drawn one its place in
        // the atlas.
        EXPECT_EQ(layer->atlasIndexForExistantZ(i) >= 0, draws) << "tile " << i;
    }
    ASSERT_EQ(drawable, atlasIndex.size());

    for (Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        ASSERT_NE(sprite, nullptr);
        ASSERT_GE(sprite->getAtlasIndex(), 0);
        ASSERT_LT(size_t(sprite->getAtlasIndex()), atlasIndex.size());
        // A tile sprite's tag is its cell number, and the index array gives the cell number for
        // each quad. If a quad is inserted or removed and a later sprite's index is not moved
        // along, the two differ here.
        EXPECT_EQ(atlasIndex[size_t(sprite->getAtlasIndex())], child->getTag());
        // The sprite writes its own position and picture into its quad here, so the quads read
        // below show its present state and not the one from before the last edit.
        sprite->updateTransform();
    }

    const V3F_C4B_T2F_Quad* quads = atlas->peekQuads();
    const Size image = layer->getTileSet()->_imageSize;
    for (size_t i = 0; i < atlasIndex.size(); ++i) {
        // z is x + y * width, so in a layer 4 cells wide z = 5 is cell (1, 1).
        const int z = int(atlasIndex[i]);
        const Vec2 coordinate(float(z % width), float(z / width));
        const V3F_C4B_T2F_Quad& q = quads[i];
        // Turns and mirrors keep a square tile's bounding box and image rectangle.
        const float minX = std::min({q.bl.vertices.x, q.br.vertices.x, q.tl.vertices.x, q.tr.vertices.x});
        const float minY = std::min({q.bl.vertices.y, q.br.vertices.y, q.tl.vertices.y, q.tr.vertices.y});
        // The smallest x and y of the quad are compared because a turned quad's bl corner need not
        // be the lower left one any more.
        const Vec2 expected = layer->getPositionAt(coordinate);
        EXPECT_NEAR(minX, expected.x, 1e-3f) << "quad " << i;
        EXPECT_NEAR(minY, expected.y, 1e-3f) << "quad " << i;
        const float minU = std::min({q.bl.texCoords.u, q.br.texCoords.u, q.tl.texCoords.u, q.tr.texCoords.u});
        const float minV = std::min({q.bl.texCoords.v, q.br.texCoords.v, q.tl.texCoords.v, q.tr.texCoords.v});
        // The rectangle is in pixels of the sheet, and dividing by the image size gives the 0 to 1
        // range of the quad. The smallest u and v are used because a mirror swaps the corners.
        const Rect rect = layer->getTileSet()->getRectForGID(layer->getTiles()[z]);
        EXPECT_NEAR(minU, rect.origin.x / image.width, 1e-3f) << "quad " << i;
        EXPECT_NEAR(minV, rect.origin.y / image.height, 1e-3f) << "quad " << i;
    }
}

class TMXLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        // The scale factor belongs to the shared Director, so it is set for each test; the
        // positions expected here are in pixels at a scale of 1.
        Director::getInstance()->setContentScaleFactor(1.0f);
    }

    TMXTiledMap* fromXML(const std::string& text) {
        // The second argument is the directory where the inline maps' "tiles.png" is looked up.
        return TMXTiledMap::createWithXML(text, std::string(MOSAIC_FIXTURES_DIR) + "/tmx");
    }

    TMXLayer* groundOf(const char* file) {
        // The map is kept in the fixture so that show and the test body can use it after the layer
        // is returned. A null result means that either the map or its "ground" layer is missing.
        map = TMXTiledMap::create(tmxFixture(file));
        if (!map) return nullptr;
        return map->getLayer("ground");
    }

    // Shows the map and draws a frame.
    void show() {
        // map must be set before this call, through groundOf or by assigning the result of
        // fromXML.
        Scene* scene = Scene::create();
        scene->addChild(map);
        harness.run(scene, 2);
    }

    // The frame is smaller than some of the maps: of a layer 200 tiles wide only the first 8
    // columns are seen.
    testing::SceneRenderHarness harness{64, 64};
    TMXTiledMap* map = nullptr;
};

// --------------------------------------------------------------- positions

// Where the map editor puts a tile, and the size it gives the layer (read
// from tmxrasterizer's pictures): staggered and hexagonal maps are half a
// tile wider or higher than their tiles laid side by side.
struct TMXLayerPositionRow {
    // mapAttributes is pasted into the map tag as it stands, quotes included. expected is the
    // lower left corner of the cell with y upwards, while tile counts its rows from the top.
    const char* orientation;
    const char* mapAttributes;
    int width, height;
    int tileWidth, tileHeight;
    Vec2 tile;
    Vec2 expected;
    Size contentSize;
};

// WithParamInterface adds the parameter to the existing fixture, so these tests share its harness
// and loaders.
class TMXLayerPositionTest : public TMXLayerTest, public ::testing::WithParamInterface<TMXLayerPositionRow> {};

TEST_P(TMXLayerPositionTest, PositionAt) {
    const auto& row = GetParam();
    map = fromXML(uniformMap(row.orientation, row.width, row.height, row.tileWidth, row.tileHeight, "",
                             row.mapAttributes));
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPositionAt(row.tile), row.expected);
    // The sprite must stand exactly where getPositionAt says, as the two are used together when a
    // caller places something on a tile.
    Sprite* tile = layer->getTileAt(row.tile);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getPosition(), row.expected);
    EXPECT_EQ(layer->getContentSize(), row.contentSize);
    EXPECT_EQ(map->getContentSize(), row.contentSize);
}

// Orthogonal (3, 9) in 10 rows of 32 pixels is x = 3 * 32 = 96, y = (10 - 1 - 9) * 32 = 0.
// Isometric (3, 0) in a 4 x 2 map of 64 x 32 is x = 32 * (2 + 3 - 0 - 1) = 128, y = 16 * (4 + 2 -
// 3 - 0 - 2) = 16. For the 2 x 2 hexagonal map with side 16, columns are (32 + 16) / 2 = 24 apart,
// so the width is 24 + 32 = 56, and column 1 hangs half a tile lower: y = 80 - 32 - 16 = 32.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXLayerPositionTest,
    mosaic_params::Values(
        TMXLayerPositionRow{"orthogonal", "", 10, 10, 32, 32, Vec2(0, 0), Vec2(0, 288),
                            Size(320, 320)},
        TMXLayerPositionRow{"orthogonal", "", 10, 10, 32, 32, Vec2(3, 9), Vec2(96, 0),
                            Size(320, 320)},
        TMXLayerPositionRow{"isometric", "", 10, 10, 64, 32, Vec2(0, 0), Vec2(288, 288),
                            Size(640, 320)},
        TMXLayerPositionRow{"isometric", "", 10, 10, 64, 32, Vec2(9, 9), Vec2(288, 0),
                            Size(640, 320)},
        // The top corner sits above the middle of the first column's
        // diamonds, as many half tiles from the left as the map is high.
        TMXLayerPositionRow{"isometric", "", 4, 2, 64, 32, Vec2(0, 0), Vec2(32, 64), Size(192, 96)},
        TMXLayerPositionRow{"isometric", "", 4, 2, 64, 32, Vec2(3, 0), Vec2(128, 16),
                            Size(192, 96)},
        TMXLayerPositionRow{"staggered", "", 10, 10, 64, 32, Vec2(0, 1), Vec2(32, 128),
                            Size(672, 176)},
        TMXLayerPositionRow{"staggered", "", 10, 10, 64, 32, Vec2(0, 2), Vec2(0, 112),
                            Size(672, 176)},
        TMXLayerPositionRow{"staggered", "", 3, 1, 8, 4, Vec2(2, 0), Vec2(16, 0), Size(24, 4)},
        // Without a side length the sides are half a tile long.
        TMXLayerPositionRow{"hexagonal", "staggeraxis=\"x\"", 10, 10, 64, 32, Vec2(1, 0),
                            Vec2(48, 288), Size(496, 336)},
        TMXLayerPositionRow{"hexagonal", "staggeraxis=\"x\"", 10, 10, 64, 32, Vec2(2, 0),
                            Vec2(96, 304), Size(496, 336)},
        TMXLayerPositionRow{"hexagonal", "staggeraxis=\"x\" hexsidelength=\"16\"", 2, 2, 32, 32,
                            Vec2(1, 0), Vec2(24, 32), Size(56, 80)},
        TMXLayerPositionRow{"hexagonal", "staggeraxis=\"x\" hexsidelength=\"16\"", 8, 8, 32, 32,
                            Vec2(7, 7), Vec2(168, 0), Size(200, 272)},
        TMXLayerPositionRow{"hexagonal", "staggeraxis=\"x\" hexsidelength=\"2\"", 3, 3, 8, 8,
                            Vec2(1, 1), Vec2(5, 8), Size(18, 28)},
        // A side as long as the tile is wide: columns a whole tile apart.
        TMXLayerPositionRow{"hexagonal", "staggeraxis=\"x\" hexsidelength=\"8\"", 3, 3, 8, 8,
                            Vec2(1, 1), Vec2(8, 8), Size(24, 28)},
        TMXLayerPositionRow{"hexagonal", "staggeraxis=\"x\" hexsidelength=\"4\"", 1, 2, 8, 8,
                            Vec2(0, 0), Vec2(0, 8), Size(8, 16)},
        // A side longer than the tile along its axis is drawn half as long
        // as the tile (and said): along y that is the tile's height.
        TMXLayerPositionRow{"hexagonal", "staggeraxis=\"y\" hexsidelength=\"12\"", 2, 2, 16, 8,
                            Vec2(0, 1), Vec2(8, 0), Size(40, 14)},
        // A hexagonal map that names no axis is staggered along y, as Tiled
        // draws it.
        TMXLayerPositionRow{"hexagonal", "hexsidelength=\"8\"", 4, 3, 16, 16, Vec2(1, 1),
                            Vec2(24, 12), Size(72, 40)},
        // Every axis and index, measured from tmxrasterizer's pictures: the
        // grid is laid on the tile size made even, a pushed half past the last
        // column (row) is cut off when there is no second row (column), and
        // along x an odd slant puts the columns half a pixel further apart
        // (rounded down; Tiled rounds by the picture's height, these are its
        // pixels for 2 x 2 pictures).
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"y\" staggerindex=\"odd\" hexsidelength=\"8\"", 4, 3, 16,
                            16, Vec2(1, 1), Vec2(24, 12), Size(72, 40)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"y\" staggerindex=\"odd\" hexsidelength=\"8\"", 4, 3, 16,
                            16, Vec2(2, 2), Vec2(32, 0), Size(72, 40)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"y\" staggerindex=\"even\" hexsidelength=\"8\"", 4, 3, 16,
                            16, Vec2(0, 0), Vec2(8, 24), Size(72, 40)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"y\" staggerindex=\"even\" hexsidelength=\"8\"", 4, 3, 16,
                            16, Vec2(1, 1), Vec2(16, 12), Size(72, 40)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"odd\" hexsidelength=\"8\"", 4, 3, 16,
                            16, Vec2(1, 0), Vec2(12, 32), Size(52, 56)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"odd\" hexsidelength=\"8\"", 4, 3, 16,
                            16, Vec2(2, 1), Vec2(24, 24), Size(52, 56)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"even\" hexsidelength=\"8\"", 4, 3, 16,
                            16, Vec2(0, 0), Vec2(0, 32), Size(52, 56)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"even\" hexsidelength=\"8\"", 4, 3, 16,
                            16, Vec2(1, 2), Vec2(12, 8), Size(52, 56)},
        TMXLayerPositionRow{"staggered", "staggeraxis=\"x\" staggerindex=\"odd\"", 3, 3, 16, 8,
                            Vec2(1, 0), Vec2(8, 16), Size(32, 28)},
        TMXLayerPositionRow{"staggered", "staggeraxis=\"x\" staggerindex=\"odd\"", 3, 3, 16, 8,
                            Vec2(2, 2), Vec2(16, 4), Size(32, 28)},
        TMXLayerPositionRow{"staggered", "staggeraxis=\"x\" staggerindex=\"even\"", 3, 3, 16, 8,
                            Vec2(0, 1), Vec2(0, 8), Size(32, 28)},
        TMXLayerPositionRow{"staggered", "staggeraxis=\"y\" staggerindex=\"even\"", 3, 3, 16, 8,
                            Vec2(0, 0), Vec2(8, 8), Size(56, 16)},
        TMXLayerPositionRow{"staggered", "staggeraxis=\"y\" staggerindex=\"even\"", 3, 3, 16, 8,
                            Vec2(1, 1), Vec2(16, 4), Size(56, 16)},
        TMXLayerPositionRow{"staggered", "staggeraxis=\"y\" staggerindex=\"even\"", 3, 1, 16, 8,
                            Vec2(0, 0), Vec2(8, 0), Size(48, 8)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"even\" hexsidelength=\"8\"", 1, 3, 16,
                            16, Vec2(0, 2), Vec2(0, -8), Size(16, 48)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"odd\" hexsidelength=\"5\"", 4, 2, 16,
                            16, Vec2(0, 0), Vec2(0, 24), Size(45, 40)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"odd\" hexsidelength=\"5\"", 4, 2, 16,
                            16, Vec2(3, 1), Vec2(31, 0), Size(45, 40)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"even\" hexsidelength=\"13\"", 6, 1,
                            16, 16, Vec2(5, 0), Vec2(73, 8), Size(85, 24)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"even\" hexsidelength=\"17\"", 6, 1,
                            17, 16, Vec2(5, 0), Vec2(82, 8), Size(102, 24)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"y\" staggerindex=\"odd\" hexsidelength=\"5\"", 2, 3, 15,
                            13, Vec2(1, 1), Vec2(21, 7), Size(35, 27)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"y\" staggerindex=\"odd\" hexsidelength=\"5\"", 2, 3, 15,
                            13, Vec2(0, 2), Vec2(0, -1), Size(35, 27)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"x\" staggerindex=\"even\" hexsidelength=\"4\"", 3, 2, 15,
                            15, Vec2(2, 1), Vec2(18, 0), Size(32, 35)},
        TMXLayerPositionRow{"hexagonal",
                            "staggeraxis=\"y\" staggerindex=\"odd\" hexsidelength=\"6\"", 5, 5, 14,
                            12, Vec2(3, 3), Vec2(49, 9), Size(77, 48)}));

// A script may ask for the position of any coordinate: the row's parity of
// 1e30 or NaN is taken from the integer it is held to, never undefined.
TEST_F(TMXLayerTest, HostileCoordinatesGiveAPositionOnEitherRowParity) {
    for (const char* orientation : {"hexagonal", "staggered"}) {
        const bool hex = std::string(orientation) == "hexagonal";
        // The hexagonal map is staggered along x, so the column's parity counts; the staggered one
        // names no axis and uses the row's. Both branches of the parity are reached this way.
        map = fromXML(uniformMap(orientation, 10, 10, 64, 32, "", hex ? "staggeraxis=\"x\"" : ""));
        ASSERT_NE(map, nullptr);
        TMXLayer* layer = map->getLayer("l");
        ASSERT_NE(layer, nullptr);
        // The list holds what does not fit an int (2147483648 is one past its largest value), what
        // is not a number, and -5, whose remainder by 2 is negative in C++.
        for (float v : {1e30f, -1e30f, NAN, INFINITY, -INFINITY, 2147483648.0f, -5.0f}) {
            // The coordinate that picks the parity is v; the other is 0.
            const Vec2 position = layer->getPositionAt(hex ? Vec2(v, 0) : Vec2(0, v));
            const float shifted = hex ? position.y : position.x;
            // In 10 x 10 cells of 64 x 32 the hexagonal layer is 336 high, so an even column has y
            // = 336 - 32 = 304 and an odd one is 16 lower. A staggered row is moved right by 32
            // when odd.
            const float even = hex ? 304.0f : 0.0f;
            const float odd = hex ? 288.0f : 32.0f;
            // NaN equals neither number, so a position that is not a number fails here as well.
            EXPECT_TRUE(shifted == even || shifted == odd) << orientation << " at " << v << ": " << shifted;
        }
    }
}

TEST_F(TMXLayerTest, PositionsAreDividedByTheContentScale) {
    map = fromXML(uniformMap("orthogonal", 10, 10, 32, 32));
    ASSERT_NE(map, nullptr);
    // The scale changes after the map was loaded, so the division must happen on each call. Pixel
    // position (96, 0) becomes (48, 0).
    Director::getInstance()->setContentScaleFactor(2.0f);
    EXPECT_EQ(map->getLayer("l")->getPositionAt(Vec2(3, 9)), Vec2(48, 0));
    // The Director outlives the test, so the factor is put back for whatever runs next.
    Director::getInstance()->setContentScaleFactor(1.0f);
}

struct TMXLayerVertexZRow {
    // vertexz is the text of the cc_vertexz property: either "automatic" or a number that applies
    // to the whole layer.
    const char* orientation;
    const char* vertexz;
    Vec2 tile;
    float z;
};

class TMXLayerVertexZTest : public TMXLayerTest, public ::testing::WithParamInterface<TMXLayerVertexZRow> {};

TEST_P(TMXLayerVertexZTest, VertexZ) {
    const auto& row = GetParam();
    map = fromXML(uniformMap(row.orientation, 10, 10, 8, 8,
                             std::string("<properties><property name=\"cc_vertexz\" value=\"") + row.vertexz +
                                 "\"/></properties>"));
    ASSERT_NE(map, nullptr);
    Sprite* tile = map->getLayer("l")->getTileAt(row.tile);
    ASSERT_NE(tile, nullptr);
    EXPECT_FLOAT_EQ(tile->getPositionZ(), row.z);
    // Quad 0 is cell (0, 0), the farthest back. The depth has to reach the vertices themselves and
    // not only the sprite, because most tiles are drawn without one: -(10 - 0) for rows, -(10 + 10
    // - 0) for an isometric map.
    EXPECT_FLOAT_EQ(map->getLayer("l")->getTextureAtlas()->peekQuads()[0].bl.vertices.z,
                    std::string(row.vertexz) == "automatic" && std::string(row.orientation) == "isometric" ? -20.0f
                    : std::string(row.vertexz) == "automatic"                                              ? -10.0f
                                                                                                           : row.z);
}

// Automatic depth rises by one towards the front. Row 9 of 10 gets -(10 - 9) = -1 and staggered
// row 3 gets -7, while isometric (2, 3) counts both axes: -(20 - 2 - 3) = -15.
INSTANTIATE_TEST_SUITE_P(Rows, TMXLayerVertexZTest,
                         mosaic_params::Values(TMXLayerVertexZRow{"orthogonal", "automatic", Vec2(4, 0), -10.0f},
                                           TMXLayerVertexZRow{"orthogonal", "automatic", Vec2(4, 9), -1.0f},
                                           TMXLayerVertexZRow{"staggered", "automatic", Vec2(0, 3), -7.0f},
                                           TMXLayerVertexZRow{"isometric", "automatic", Vec2(2, 3), -15.0f},
                                           TMXLayerVertexZRow{"orthogonal", "-5", Vec2(7, 7), -5.0f},
                                           TMXLayerVertexZRow{"isometric", "-5", Vec2(0, 0), -5.0f}));

TEST_F(TMXLayerTest, AutomaticVertexZDrawsWithTheAlphaTestProgram) {
    map = fromXML(uniformMap("orthogonal", 2, 2, 8, 8,
                             "<properties><property name=\"cc_vertexz\" value=\"automatic\"/></properties>"));
    ASSERT_NE(map, nullptr);
    GLProgramState* state = map->getLayer("l")->getGLProgramState();
    ASSERT_NE(state, nullptr);
    // Tiles with a depth of their own need the alpha test: a discarded fragment writes no depth,
    // so the transparent part of a tile does not hide what lies behind it. The states are cached
    // by program name, so comparing the pointers is enough.
    EXPECT_EQ(state, GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST));
}

struct TMXLayerOffsetRow {
    const char* orientation;
    const char* offset;  // the layer's "x" and "y" attributes, in tiles
    Vec2 position;
};

class TMXLayerOffsetTest : public TMXLayerTest, public ::testing::WithParamInterface<TMXLayerOffsetRow> {};

TEST_P(TMXLayerOffsetTest, LayerOffsetPlacesTheLayer) {
    const auto& row = GetParam();
    // The map's cells are 16 x 8 while the tiles are 8 x 8, so an offset counted in picture sizes
    // instead of cells would give other numbers.
    map = fromXML(std::string("<map orientation=\"") + row.orientation +
                  "\" width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"8\"><tileset firstgid=\"1\" "
                  "name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>"
                  "<layer name=\"l\" width=\"2\" height=\"2\" opacity=\"0.5\" " + row.offset +
                  "><data><tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"3\"/><tile gid=\"4\"/></data></layer></map>");
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPosition(), row.position);
    // The layer's opacity goes to every tile, not to the layer node.
    EXPECT_EQ(layer->getOpacity(), 255);
    // 0.5 * 255 is 127.5 and the fraction is dropped. Quad 3 is the last of the four tiles, so the
    // opacity has to reach beyond the first one.
    EXPECT_EQ(layer->getTextureAtlas()->peekQuads()[3].tr.colors.a, 127);
}

// With 16 x 8 cells, isometric (1, 2) gives x = 8 * (1 - 2) = -8 and y = 4 * (-1 - 2) = -12. A
// staggered layer moved by an odd number of rows shifts half a cell further right: 16 + 8 = 24 for
// y = 1, but 16 for y = 2. A hexagonal layer is not moved at all.
INSTANTIATE_TEST_SUITE_P(Rows, TMXLayerOffsetTest,
                         mosaic_params::Values(TMXLayerOffsetRow{"orthogonal", "x=\"1\" y=\"2\"", Vec2(16, -16)},
                                           TMXLayerOffsetRow{"isometric", "x=\"1\" y=\"2\"", Vec2(-8, -12)},
                                           TMXLayerOffsetRow{"staggered", "x=\"1\" y=\"1\"", Vec2(24, -4)},
                                           TMXLayerOffsetRow{"staggered", "x=\"1\" y=\"2\"", Vec2(16, -8)},
                                           TMXLayerOffsetRow{"hexagonal", "x=\"1\" y=\"2\"", Vec2(0, 0)}));

// ------------------------------------------------------------------ flips

struct TMXLayerFlipRow {
    // A tile with the diagonal bit is shown as a quarter turn, with a mirror where needed, since a
    // sprite has no diagonal flip of its own.
    Vec2 tile;
    float rotation;
    bool flippedX;
    bool flippedY;
    Vec2 anchor;
    Vec2 position;
};

class TMXLayerFlipTest : public TMXLayerTest, public ::testing::WithParamInterface<TMXLayerFlipRow> {};

TEST_P(TMXLayerFlipTest, TileSpriteShowsTheFlipBits) {
    TMXLayer* layer = groundOf("ortho-xml.tmx");
    ASSERT_NE(layer, nullptr);
    const auto& row = GetParam();
    Sprite* sprite = layer->getTileAt(row.tile);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getRotation(), row.rotation);
    EXPECT_EQ(sprite->isFlippedX(), row.flippedX);
    EXPECT_EQ(sprite->isFlippedY(), row.flippedY);
    EXPECT_EQ(sprite->getAnchorPoint(), row.anchor);
    EXPECT_EQ(sprite->getPosition(), row.position);
}

// A quarter turn must go about the tile's centre or the picture would leave its cell, so these
// rows have the anchor (0.5, 0.5) and a position half a tile further in: cell (3, 1) has its
// corner at (24, 8) and its sprite at (28, 12). Mirrors alone keep the corner and anchor (0, 0).
// The diagonal bit alone is a mirror image, which no turn can give, so it takes 270 degrees and a
// horizontal flip.
INSTANTIATE_TEST_SUITE_P(
    OrthoMap, TMXLayerFlipTest,
    mosaic_params::Values(TMXLayerFlipRow{Vec2(0, 1), 0, false, false, Vec2(0, 0), Vec2(0, 8)},
                      TMXLayerFlipRow{Vec2(1, 1), 0, true, false, Vec2(0, 0), Vec2(8, 8)},
                      TMXLayerFlipRow{Vec2(2, 1), 0, false, true, Vec2(0, 0), Vec2(16, 8)},
                      TMXLayerFlipRow{Vec2(3, 1), 270, true, false, Vec2(0.5f, 0.5f), Vec2(28, 12)},
                      TMXLayerFlipRow{Vec2(0, 2), 90, false, false, Vec2(0.5f, 0.5f), Vec2(4, 4)},
                      TMXLayerFlipRow{Vec2(1, 2), 270, false, false, Vec2(0.5f, 0.5f), Vec2(12, 4)},
                      TMXLayerFlipRow{Vec2(2, 2), 90, true, false, Vec2(0.5f, 0.5f), Vec2(20, 4)},
                      TMXLayerFlipRow{Vec2(3, 2), 0, true, true, Vec2(0, 0), Vec2(24, 0)}));

// On a hexagonal map a tile is mirrored by its flip bits first, then turned
// clockwise about its picture's centre: 60 degrees for the diagonal bit, 120
// for the fourth (as tmxrasterizer draws them). The cell's GID and flags
// read back apart, the fourth bit among the flags.
struct TMXHexTurnRow {
    // flags is both put into the cell's gid and expected back from getTileGIDAt.
    uint32_t flags;
    float rotation;
    bool flippedX, flippedY;
};

class TMXHexTurnTest : public TMXLayerTest, public ::testing::WithParamInterface<TMXHexTurnRow> {};

TEST_P(TMXHexTurnTest, TurnedAboutThePictureCentre) {
    const TMXHexTurnRow& row = GetParam();
    // A 3 x 2 map of 16 x 16 cells whose tile (1, 1) is an 8 x 8 picture.
    std::string cells =
        "<tile/><tile/><tile/><tile/><tile gid=\"" + std::to_string(2u | row.flags) + "\"/><tile/>";
    // Cell (1, 1) is number 1 * 3 + 1 = 4, the fifth tile element. The other five cells are empty,
    // so the atlas holds this tile's quad alone, at index 0.
    map = fromXML(
        "<map orientation=\"hexagonal\" staggeraxis=\"y\" staggerindex=\"odd\" "
        "hexsidelength=\"8\" width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image "
        "source=\"tiles.png\"/></tileset><layer name=\"l\" width=\"3\" height=\"2\"><data>" +
        cells + "</data></layer></map>");
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    ASSERT_NE(layer, nullptr);
    uint32_t flags = 0;
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 1), &flags), 2u);
    EXPECT_EQ(flags, row.flags);
    ASSERT_EQ(layer->getTextureAtlas()->getTotalQuads(), 1);

    // The cell's corner, the picture's centre 4 pixels up and right of it.
    const Vec2 corner = layer->getPositionAt(Vec2(1, 1));
    // Row 1 is odd and pushed half a cell right, which gives 16 + 8 = 24; it is also the bottom
    // row, so y is 0.
    EXPECT_EQ(corner, Vec2(24, 0));
    const bool turned = row.rotation != 0.0f;
    Sprite* sprite = layer->getTileAt(Vec2(1, 1));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getRotation(), row.rotation);
    EXPECT_EQ(sprite->isFlippedX(), row.flippedX);
    EXPECT_EQ(sprite->isFlippedY(), row.flippedY);
    // Only a turn moves the anchor to the centre. A mirror swaps the picture inside the same
    // rectangle, so the sprite stays on the cell's corner.
    EXPECT_EQ(sprite->getAnchorPoint(), turned ? Vec2(0.5f, 0.5f) : Vec2(0, 0));
    EXPECT_EQ(sprite->getPosition(), turned ? Vec2(28, 4) : corner);

    // The drawn quad: its corners turned about the picture's centre, the
    // bottom-left one (before the turn) at -4,-4 from it.
    const V3F_C4B_T2F_Quad& q = layer->getTextureAtlas()->peekQuads()[0];
    // bl and tr are opposite corners, so their midpoint is the centre of the picture at any angle.
    EXPECT_NEAR((q.bl.vertices.x + q.tr.vertices.x) / 2, 28.0f, 1e-3f);
    EXPECT_NEAR((q.bl.vertices.y + q.tr.vertices.y) / 2, 4.0f, 1e-3f);
    const float radians = row.rotation * float(M_PI) / 180.0f;
    // A clockwise turn on a y-up screen.
    EXPECT_NEAR(q.bl.vertices.x - 28.0f, -4.0f * std::cos(radians) - 4.0f * std::sin(radians),
                1e-3f);
    // At 60 degrees the corner (-4, -4) goes to about (-5.46, 1.46), and at 180 degrees to (4, 4).
    // The mirrored rows expect the same corners, because a mirror changes the texture coordinates
    // and not the vertices.
    EXPECT_NEAR(q.bl.vertices.y - 4.0f, 4.0f * std::sin(radians) - 4.0f * std::cos(radians), 1e-3f);
}

// The two turning bits add up, so both together give 60 + 120 = 180 degrees. The horizontal and
// vertical bits do not change the angle.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXHexTurnTest,
    mosaic_params::Values(
        TMXHexTurnRow{0, 0, false, false}, TMXHexTurnRow{kTMXTileHorizontalFlag, 0, true, false},
        TMXHexTurnRow{kTMXTileDiagonalFlag, 60, false, false},
        TMXHexTurnRow{kTMXTileHexagonal120Flag, 120, false, false},
        TMXHexTurnRow{kTMXTileDiagonalFlag | kTMXTileHexagonal120Flag, 180, false, false},
        TMXHexTurnRow{kTMXTileDiagonalFlag | kTMXTileHorizontalFlag, 60, true, false},
        TMXHexTurnRow{kTMXTileHexagonal120Flag | kTMXTileVerticalFlag, 120, false, true},
        TMXHexTurnRow{kTMXTileFlagsAll, 180, true, true}));

// A map Tiled saved with cells turned by 120 degrees: every cell is drawn,
// the turned ones read back with their own GID and the fourth bit apart.
TEST_F(TMXLayerTest, TiledsTurnedCellsAreDrawnAndReadApart) {
    TMXLayer* layer = groundOf("hexagonal-stagger-y-even-turned.tmx");
    ASSERT_NE(layer, nullptr);
    // One quad for each cell: a fourth bit left inside the gid would make it a huge number with no
    // tile to draw.
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 12);
    uint32_t flags = 0;
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 1), &flags), 1u);
    EXPECT_EQ(flags, kTMXTileHexagonal120Flag);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 2), &flags), 2u);
    EXPECT_EQ(flags, kTMXTileHexagonal120Flag);
    Sprite* tile = layer->getTileAt(Vec2(1, 2));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getRotation(), 120.0f);
    // Setting the same GID and flags changes nothing; clearing the turn
    // draws the tile upright at its corner.
    layer->setTileGID(2, Vec2(1, 2), kTMXTileHexagonal120Flag);
    EXPECT_EQ(tile->getRotation(), 120.0f);
    // The flags passed in replace the stored ones and are not added to them, so the turn by 120
    // degrees is gone. The sprite fetched earlier is reused and updated, which is why the same
    // pointer is checked.
    layer->setTileGID(2, Vec2(1, 2), kTMXTileHorizontalFlag);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 2), &flags), 2u);
    EXPECT_EQ(flags, kTMXTileHorizontalFlag);
    EXPECT_EQ(tile->getRotation(), 0.0f);
    // Once upright, the sprite goes back from the centre of its picture to the corner of the cell.
    EXPECT_EQ(tile->getPosition(), layer->getPositionAt(Vec2(1, 2)));
}

// ------------------------------------------------------ reading and editing

TEST_F(TMXLayerTest, GIDsAndFlagsAreReadApart) {
    TMXLayer* layer = groundOf("ortho-base64.tmx");
    ASSERT_NE(layer, nullptr);
    // flags starts at a value that no lookup here should leave behind, so an output left unwritten
    // would be noticed.
    uint32_t flags = 1;
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 2), &flags), 4u);
    EXPECT_EQ(flags, kFlipD | kFlipH | kFlipV);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(3, 0), &flags), 0u);
    // An empty cell must overwrite the flags of the lookup before it, or the caller would read
    // those of another tile.
    EXPECT_EQ(flags, 0u);
    // The flags argument may be left out.
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 2u);
    EXPECT_EQ(layer->getTileAt(Vec2(3, 0)), nullptr);
    expectLayerInStep(layer, "as loaded");
}

TEST_F(TMXLayerTest, GetTileAtHandsOutOneSpriteThatTakesOverTheQuad) {
    TMXLayer* layer = groundOf("ortho-zlib.tmx");
    ASSERT_NE(layer, nullptr);
    const ssize_t quads = layer->getTextureAtlas()->getTotalQuads();
    Sprite* first = layer->getTileAt(Vec2(1, 1));
    ASSERT_NE(first, nullptr);
    // A second sprite for the same cell would compete for one quad, so a repeated call must return
    // the first one.
    EXPECT_EQ(layer->getTileAt(Vec2(1, 1)), first);
    // The tag is the cell number, 1 + 1 * 4 in this map of 4 columns.
    EXPECT_EQ(first->getTag(), 5);
    EXPECT_EQ(first->getParent(), layer);
    // The new sprite uses the quad that was there already; one more would draw the tile twice.
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), quads);
    expectLayerInStep(layer, "after getTileAt");

    // With a sprite fetched, removing the tile has to take away the child, the quad and the gid
    // together.
    layer->removeTileAt(Vec2(1, 1));
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), quads - 1);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 1)), 0u);
    expectLayerInStep(layer, "after removing the fetched tile");
}

TEST_F(TMXLayerTest, RemovingATileSpriteClearsItsTile) {
    TMXLayer* layer = groundOf("ortho-zlib.tmx");
    ASSERT_NE(layer, nullptr);
    // Cell (2, 2) is number 10 and comes after cell 4, which is removed below. Its sprite must
    // then move down by one quad, and expectLayerInStep checks that.
    Sprite* later = layer->getTileAt(Vec2(2, 2));
    Sprite* sprite = layer->getTileAt(Vec2(0, 1));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(later, nullptr);
    // Removing the sprite as an ordinary child must end in the same state as removeTileAt.
    layer->removeChild(sprite, true);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 1)), 0u);
    expectLayerInStep(layer, "after removeChild");
    // A null child is ignored.
    layer->removeChild(nullptr, true);
    layer->addChild(Sprite::create(), 0, 99);
    // The layer refuses a child it did not make itself, as such a sprite would have no cell and no
    // quad to stand for.
    EXPECT_EQ(layer->getChildByTag(99), nullptr);
}

TEST_F(TMXLayerTest, SetTileGIDWithWhatIsStoredChangesNothing) {
    TMXLayer* layer = groundOf("ortho-gzip.tmx");
    ASSERT_NE(layer, nullptr);
    TextureAtlas* atlas = layer->getTextureAtlas();
    // The quads are copied, since edits change the atlas in place and a kept pointer would compare
    // the array with itself.
    const std::vector<V3F_C4B_T2F_Quad> before(atlas->peekQuads(), atlas->peekQuads() + atlas->getTotalQuads());
    layer->setTileGID(4, Vec2(2, 2), kFlipD | kFlipH | kFlipV);
    layer->setTileGID(1, Vec2(0, 0));
    // Clearing an empty cell must not remove the quad of a neighbour.
    layer->setTileGID(0, Vec2(3, 0));
    ASSERT_EQ(atlas->getTotalQuads(), static_cast<ssize_t>(before.size()));
    EXPECT_EQ(std::memcmp(before.data(), atlas->peekQuads(), before.size() * sizeof(V3F_C4B_T2F_Quad)), 0);
    // An unchanged tile must not cost a sprite either.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(TMXLayerTest, SetTileGIDOnAMovedSpriteChangesOnlyItsImageUnlessFlagsAreGiven) {
    TMXLayer* layer = groundOf("ortho-zlib.tmx");
    ASSERT_NE(layer, nullptr);
    Sprite* sprite = layer->getTileAt(Vec2(1, 0));
    ASSERT_NE(sprite, nullptr);
    // The sprite is moved off its cell so that an edit which lays the tile out again can be told
    // from one that changes only the picture.
    sprite->setPosition(40, 40);
    layer->setTileGID(3, Vec2(1, 0));
    EXPECT_EQ(sprite->getPosition(), Vec2(40, 40));
    // The sheet has two columns of 8 x 8 tiles, so gid 3 is the first tile of the second row.
    EXPECT_EQ(sprite->getTextureRect().origin, Vec2(0, 8));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 3u);

    layer->setTileGID(3, Vec2(1, 0), kFlipH);
    // Passing flags sets the tile up afresh, which puts the sprite back on its cell and drops the
    // position given to it above.
    EXPECT_EQ(sprite->getPosition(), Vec2(8, 16));
    EXPECT_TRUE(sprite->isFlippedX());
    uint32_t flags = 0;
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0), &flags), 3u);
    EXPECT_EQ(flags, kFlipH);
}

TEST_F(TMXLayerTest, RandomEditsKeepGIDsAtlasAndSpritesInStep) {
    TMXLayer* layer = groundOf("ortho-zlib.tmx");
    ASSERT_NE(layer, nullptr);
    // The fixed seed repeats the same edits on each run of a build, so the step number in a
    // failure is enough to find it again.
    std::mt19937 random(20261216u);
    const uint32_t flagChoices[] = {0, kFlipH, kFlipV, kFlipD, kFlipD | kFlipH, kFlipH | kFlipV};
    for (int step = 0; step < 300; ++step) {
        // Only twelve cells take 300 edits, so each is filled, cleared and fetched many times
        // over, in changing order.
        const Vec2 tile(float(random() % 4), float(random() % 3));
        std::string what;
        switch (random() % 4) {
            case 0:
                // Gid 0 can come up here too, with or without flags, and clears the cell.
                layer->setTileGID(uint32_t(random() % 5), tile, flagChoices[random() % 6]);
                what = "setTileGID";
                break;
            case 1:
                // The overload without flags takes another path for tiles that have a sprite, so
                // it is mixed in with gids 1 to 4.
                layer->setTileGID(uint32_t(1 + random() % 4), tile);
                what = "setTileGID without flags";
                break;
            case 2:
                layer->removeTileAt(tile);
                what = "removeTileAt";
                break;
            default:
                layer->getTileAt(tile);
                what = "getTileAt";
                break;
        }
        expectLayerInStep(layer, "step " + std::to_string(step) + " " + what);
        // Later steps start from the state this one left, so going on after a broken state would
        // only repeat the failure.
        if (HasFatalFailure()) return;
    }
}

struct TMXLayerOutsideRow {
    Vec2 tile;
};

class TMXLayerOutsideTest : public TMXLayerTest, public ::testing::WithParamInterface<TMXLayerOutsideRow> {};

TEST_P(TMXLayerOutsideTest, CoordinatesOutsideTheLayerAreRefused) {
    TMXLayer* layer = groundOf("ortho-zlib.tmx");
    ASSERT_NE(layer, nullptr);
    const Vec2 tile = GetParam().tile;
    // The map has 4 x 3 cells. The copy lets the whole array be compared after the refused edits.
    const std::vector<uint32_t> gids(layer->getTiles(), layer->getTiles() + 12);
    const ssize_t quads = layer->getTextureAtlas()->getTotalQuads();
    uint32_t flags = 7;
    EXPECT_EQ(layer->getTileGIDAt(tile, &flags), 0u);
    // The flags must be cleared for a refused coordinate as well, so that the 7 set above is gone.
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(layer->getTileAt(tile), nullptr);
    layer->setTileGID(2, tile, kFlipH);
    layer->removeTileAt(tile);
    EXPECT_EQ(std::vector<uint32_t>(layer->getTiles(), layer->getTiles() + 12), gids);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), quads);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

// (4, 0) and (0, 3) are one past each edge. As plain cell numbers they would be 4, which is cell
// (0, 1), and 12, just past the array, so x and y must be checked apart. -0.5 becomes 0 when cut
// to an int, so it has to be refused before that. NaN fails every ordered comparison, so a check
// written as "less than 0 or too large" would let it through.
INSTANTIATE_TEST_SUITE_P(Rows, TMXLayerOutsideTest,
                         mosaic_params::Values(TMXLayerOutsideRow{Vec2(-1, 0)}, TMXLayerOutsideRow{Vec2(4, 0)},
                                           TMXLayerOutsideRow{Vec2(0, 3)}, TMXLayerOutsideRow{Vec2(0, -0.5f)},
                                           TMXLayerOutsideRow{Vec2(1e9f, 1e9f)},
                                           TMXLayerOutsideRow{Vec2(std::numeric_limits<float>::quiet_NaN(), 0)},
                                           TMXLayerOutsideRow{Vec2(-1e9f, 2)}));

TEST_F(TMXLayerTest, AfterReleaseMapTileOperationsAreRefusedAndQuadsStay) {
    TMXLayer* layer = groundOf("ortho-zlib.tmx");
    ASSERT_NE(layer, nullptr);
    // This sprite is fetched before the release so that a child remains whose cell no longer
    // exists.
    Sprite* sprite = layer->getTileAt(Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    const ssize_t quads = layer->getTextureAtlas()->getTotalQuads();
    layer->releaseMap();
    EXPECT_EQ(layer->getTiles(), nullptr);
    EXPECT_TRUE(layer->getAtlasIndexArray().empty());
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 0u);
    EXPECT_EQ(layer->getTileAt(Vec2(1, 0)), nullptr);
    layer->setTileGID(3, Vec2(1, 0));
    layer->setTileGID(0, Vec2(2, 0));
    layer->removeTileAt(Vec2(2, 0));
    // Without the gids an edit cannot tell which quad belongs to which cell, so it must leave the
    // atlas as it is.
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), quads);
    // The child can still be removed, though there is no cell left to clear.
    layer->removeChild(sprite, true);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(TMXLayerTest, GIDBelowTheTilesetIsACellWithoutQuad) {
    // Both tilesets use the same picture, but their gids start at 1 and 5. The layer draws from
    // one tileset only, so cells with gid 1 and 2 keep their value and show nothing.
    map = fromXML(
        "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>"
        "<tileset firstgid=\"5\" name=\"b\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>"
        "<layer name=\"l\" width=\"2\" height=\"2\"><data><tile gid=\"1\"/><tile gid=\"5\"/><tile gid=\"2\"/>"
        "<tile gid=\"6\"/></data></layer></map>");
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTileSet()->_name, "b");
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 2);
    EXPECT_EQ(layer->getTileAt(Vec2(0, 0)), nullptr);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 1u);
    expectLayerInStep(layer, "as loaded");

    layer->setTileGID(3, Vec2(0, 0));  // still below the tileset: refused
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 1u);
    // Gid 7 belongs to tileset b, so the cell gets a quad for the first time. It goes in front of
    // the two others, because cell 0 comes first in the atlas order.
    layer->setTileGID(7, Vec2(0, 0));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 7u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 3);
    expectLayerInStep(layer, "after filling the cell");

    layer->removeTileAt(Vec2(0, 1));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 1)), 0u);
    // Cell (0, 1) held gid 2 and had no quad. Its value is cleared, and the count must stay at 3,
    // or another cell would have lost its quad.
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 3);
    expectLayerInStep(layer, "after clearing the cell without quad");
}

TEST_F(TMXLayerTest, LayerBeyondOneDrawCallDrawsAndEditsEveryTile) {
    // 20000 tiles: more than one 16-bit indexed draw call addresses.
    map = fromXML(uniformMap("orthogonal", 200, 100, 8, 8));
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    ASSERT_NE(layer, nullptr);
    // Four vertices a quad and 65536 values of a 16-bit index allow 16384 quads in one call, so
    // this layer needs at least two.
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 20000);
    show();
    // Map row 99 is the bottom row on screen; its tiles are the last ones.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(harness.pixel(x * 8 + 4, 4), kRed) << "tile " << x << ",99";

    const Vec2 last(199, 99);
    Sprite* tile = layer->getTileAt(last);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getPosition(), Vec2(199 * 8, 0));
    layer->setTileGID(2, Vec2(1, 99));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 99)), 2u);
    // Removing cell 19802 moves the quads behind it down, and setting it again below has to open
    // the gap in the same place.
    layer->removeTileAt(Vec2(2, 99));
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 19999);
    layer->setTileGID(3, Vec2(2, 99));
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 20000);
    harness.step(1);
    EXPECT_EQ(harness.pixel(4, 4), kRed);
    // Sampled at tile centres: tile 1 was changed to lime, tile 2 was removed and came back blue,
    // and tile 0 was left alone.
    EXPECT_EQ(harness.pixel(12, 4), kLime);
    EXPECT_EQ(harness.pixel(20, 4), kBlue);
    expectLayerInStep(layer, "after edits beyond the first draw call");
}

TEST_F(TMXLayerTest, SetTileGIDKeepsTheFlagBitsInsideTheGid) {
    ASSERT_NE(groundOf("ortho-xml.tmx"), nullptr);
    TMXLayer* layer = map->getLayer("ground");
    uint32_t flags = 0;
    // A gid read straight from a map file carries its flags in the top bits, and it must mean the
    // same when handed back in.
    layer->setTileGID(2 | kFlipH, Vec2(0, 0));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0), &flags), 2u);
    EXPECT_EQ(flags, kFlipH);
    // Bits given both ways add up.
    layer->setTileGID(3 | kFlipV, Vec2(1, 0), kFlipD);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0), &flags), 3u);
    EXPECT_EQ(flags, kFlipV | kFlipD);
    expectLayerInStep(layer, "after flagged edits");
}

TEST_F(TMXLayerTest, LayersMadeFromOneRecordEachOwnTheirTiles) {
    TMXMapInfo* info = TMXMapInfo::create(tmxFixture("ortho-zlib.tmx"));
    ASSERT_NE(info, nullptr);
    TMXLayerInfo* ground = info->getLayers().at(0);
    TMXTilesetInfo* tileset = info->getTilesets().at(0);
    TMXLayer* first = TMXLayer::create(tileset, ground, info);
    ASSERT_NE(first, nullptr);
    // The first layer takes the array over from the record, which must then no longer free it.
    EXPECT_FALSE(ground->_ownTiles);
    TMXLayer* second = TMXLayer::create(tileset, ground, info);
    ASSERT_NE(second, nullptr);
    // With a shared array an edit on one layer would change the other, and the array would be
    // freed by both.
    EXPECT_NE(first->getTiles(), second->getTiles());
    // The layers are made here without a TMXTiledMap, so the test itself has to call setupTiles
    // before it edits them.
    first->setupTiles();
    second->setupTiles();
    second->setTileGID(0, Vec2(0, 0));
    EXPECT_EQ(first->getTileGIDAt(Vec2(0, 0)), 1u);
    EXPECT_EQ(second->getTileGIDAt(Vec2(0, 0)), 0u);
    // Both layers and the record go with the pool; each array is freed once.
}

TEST_F(TMXLayerTest, LayerSizeChangedBeforeSetupReadsOnlyItsTiles) {
    TMXMapInfo* info = TMXMapInfo::create(tmxFixture("ortho-zlib.tmx"));
    ASSERT_NE(info, nullptr);
    TMXLayer* layer = TMXLayer::create(info->getTilesets().at(0), info->getLayers().at(0), info);
    ASSERT_NE(layer, nullptr);
    // The size now claims 10000 cells while the file gave the layer 12. Reading by the new size
    // would run far past the array.
    layer->setLayerSize(Size(100, 100));
    layer->setupTiles();
    // All the stored cells but the empty (3, 0) are drawn: 12 - 1 = 11.
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 11);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(50, 50)), 0u);
    EXPECT_EQ(layer->getTileAt(Vec2(99, 99)), nullptr);
    // The coordinate lies within the changed size but not within the stored tiles, so it must be
    // refused like one outside the layer.
    layer->setTileGID(1, Vec2(99, 99));
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 11);
}

// ------------------------------------------------------------------ pixels

// The quarter of the tile at screen rectangle (x, y, 8, 8) that is yellow.
enum class Quarter { TopLeft, TopRight, BottomLeft, BottomRight };

void expectCornerTile(const testing::SceneRenderHarness& harness, int x, int y, Quarter yellow, const char* what) {
    SCOPED_TRACE(what);
    // The points are the middles of the four quarters of an 8 x 8 tile, two pixels away from the
    // lines between them. y runs upwards, so dy = 6 is the upper half.
    const struct {
        Quarter quarter;
        int dx, dy;
    } samples[] = {{Quarter::TopLeft, 2, 6}, {Quarter::TopRight, 6, 6}, {Quarter::BottomLeft, 2, 2},
                   {Quarter::BottomRight, 6, 2}};
    for (const auto& s : samples) {
        // The three other quarters must be white, so a tile that is yellow all over does not pass.
        EXPECT_EQ(harness.pixel(x + s.dx, y + s.dy), s.quarter == yellow ? kYellow : kWhite)
            << "quarter " << int(s.quarter) << " of the tile at " << x << "," << y;
    }
}

// Tiled's own renderer draws the map into a PNG: the picture a map author saw.
std::string rasterizeWithTiled(const std::string& map, const std::string& png) {
    // Only the "ground" layer is drawn, so image layers and other tile layers of the file do not
    // enter the comparison.
    const std::string command = "QT_QPA_PLATFORM=offscreen /usr/bin/tmxrasterizer --no-smoothing --show-layer ground '" +
                                map + "' '" + png + "' >/dev/null 2>&1";
    // An empty string stands for a failed run; the caller checks for it before it opens the
    // picture.
    return std::system(command.c_str()) == 0 ? png : std::string();
}

// The pixel of Tiled's picture at scene position (x, y) of a map drawn at
// the origin: the picture's rows run downwards from the map's top edge.
Rgba tiledPixel(Image* image, int x, int y) {
    // In a picture 24 pixels high, scene y = 20 is row 24 - 1 - 20 = 3.
    const int row = image->getHeight() - 1 - y;
    const unsigned char* p = image->getData() + (size_t(row) * size_t(image->getWidth()) + size_t(x)) * 4;
    if (p[3] == 0) return kBlack;  // nothing drawn: the clear colour shows
    return Rgba{p[0], p[1], p[2], 255};
}

TEST_F(TMXLayerTest, MatchesTiledsOwnRendering) {
    if (access("/usr/bin/tmxrasterizer", X_OK) != 0) GTEST_SKIP() << "tmxrasterizer (Debian tiled) is not installed";
    const std::string dir = tileMapScratchDir();
    for (const char* name : {"ortho-gzip.tmx", "iso.tmx", "image-layers-beside-tiles.tmx"}) {
        SCOPED_TRACE(name);
        const std::string png = rasterizeWithTiled(tmxFixture(name), dir + name + ".png");
        ASSERT_FALSE(png.empty());
        Image* image = new Image();
        ASSERT_TRUE(image->initWithImageFile(png));
        // tiledPixel steps by four bytes a pixel, so a picture with another depth would be read
        // wrongly.
        ASSERT_EQ(image->getBitPerPixel(), 32);
        ASSERT_NE(groundOf(name), nullptr);
        show();
        EXPECT_EQ(Size(float(image->getWidth()), float(image->getHeight())),
                  std::string(name) == "iso.tmx" ? Size(48, 24) : map->getContentSize());
        if (std::string(name) == "iso.tmx") {
            // Overlapping rectangles of an isometric map are drawn in another
            // order by Tiled; the upper middle of each tile is its own.
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 3; ++x) {
                    // The point is the tile's lower left corner plus (8, 6). For tile (1, 1) that
                    // is x = 8 * 2 + 8 = 24 and y = 4 * 2 + 6 = 14.
                    const int px = 8 * (2 + x - y) + 8;
                    const int py = 4 * (4 - x - y) + 6;
                    EXPECT_EQ(harness.pixel(px, py), tiledPixel(image, px, py)) << "tile " << x << "," << y;
                }
            }
        } else {
            int differing = 0;
            for (int y = 0; y < image->getHeight(); ++y) {
                for (int x = 0; x < image->getWidth(); ++x) {
                    if (harness.pixel(x, y) != tiledPixel(image, x, y)) ++differing;
                }
            }
            EXPECT_EQ(differing, 0);
        }
        image->release();
    }
}

// Saved by Tiled with an image layer before and after the tile layer, its
// picture the size of the tile set's: the tiles are cut from the tile set's
// sheet, as Tiled draws them (its picture of the tiles alone, kept beside the
// map, made by make_maps.py).
TEST_F(TMXLayerTest, ImageLayersLeaveTheTileSetsSheetAsTiledDrawsIt) {
    Image* image = new Image();
    ASSERT_TRUE(
        image->initWithImageFile(tmxFixture("image-layers-beside-tiles.tiles-by-tiled.png")));
    ASSERT_NE(groundOf("image-layers-beside-tiles.tmx"), nullptr);
    // The image layers' picture has the same size as the tileset's, so sizes alone would not show
    // a mix-up; the path does.
    EXPECT_EQ(map->getLayer("ground")->getTileSet()->_sourceImage, tmxFixture("tiles.png"));
    show();
    ASSERT_EQ(Size(float(image->getWidth()), float(image->getHeight())), map->getContentSize());
    int differing = 0;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            // The counter goes up only when the pixels differ, as the right side of && is
            // evaluated only then. The first three are reported one by one.
            if (harness.pixel(x, y) != tiledPixel(image, x, y) && differing++ < 3) {
                EXPECT_EQ(harness.pixel(x, y), tiledPixel(image, x, y))
                    << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    image->release();
}

TEST_F(TMXLayerTest, OrthogonalMapDrawsEveryTileWithItsFlip) {
    ASSERT_NE(groundOf("ortho-zlib.tmx"), nullptr);
    show();
    // Row 0 of the map is the top row on screen (y 16..24).
    EXPECT_EQ(harness.pixel(4, 20), kRed);
    EXPECT_EQ(harness.pixel(12, 20), kLime);
    EXPECT_EQ(harness.pixel(20, 20), kBlue);
    EXPECT_EQ(harness.pixel(28, 20), kBlack);
    // The picture's yellow quarter is at the top left. The diagonal flip swaps its axes and leaves
    // that quarter in place, and the horizontal and vertical flips are applied after it: diagonal
    // and horizontal ends at the top right, all three at the bottom right.
    expectCornerTile(harness, 0, 8, Quarter::TopLeft, "plain");
    expectCornerTile(harness, 8, 8, Quarter::TopRight, "horizontal");
    expectCornerTile(harness, 16, 8, Quarter::BottomLeft, "vertical");
    expectCornerTile(harness, 24, 8, Quarter::TopLeft, "diagonal");
    expectCornerTile(harness, 0, 0, Quarter::TopRight, "diagonal + horizontal");
    expectCornerTile(harness, 8, 0, Quarter::BottomLeft, "diagonal + vertical");
    expectCornerTile(harness, 16, 0, Quarter::BottomRight, "all three");
    EXPECT_EQ(harness.pixel(28, 4), kLime);
    // Nothing beyond the map; the invisible all-red layer is not drawn.
    EXPECT_EQ(harness.pixel(40, 20), kBlack);
    EXPECT_EQ(harness.pixel(4, 30), kBlack);
}

TEST_F(TMXLayerTest, EditsShowInTheNextFrame) {
    TMXLayer* layer = groundOf("ortho-xml.tmx");
    ASSERT_NE(layer, nullptr);
    show();
    layer->setTileGID(3, Vec2(0, 0));               // a quad without sprite changes image
    layer->removeTileAt(Vec2(1, 0));                // a quad goes
    layer->setTileGID(1, Vec2(3, 0));               // a quad comes, in the middle of the atlas
    layer->setTileGID(4, Vec2(0, 1), kFlipH);       // a new flip on an existing quad
    Sprite* fetched = layer->getTileAt(Vec2(2, 0));  // a sprite child takes the blue tile
    ASSERT_NE(fetched, nullptr);
    layer->setTileGID(2, Vec2(2, 0));
    layer->getTileAt(Vec2(1, 1));
    layer->removeTileAt(Vec2(1, 1));                // a fetched tile goes
    // All the edits are drawn in this one frame, those on plain quads as well as those on tiles
    // with a sprite.
    harness.step(1);
    EXPECT_EQ(harness.pixel(4, 20), kBlue);
    EXPECT_EQ(harness.pixel(12, 20), kBlack);
    EXPECT_EQ(harness.pixel(20, 20), kLime);
    EXPECT_EQ(harness.pixel(28, 20), kRed);
    expectCornerTile(harness, 0, 8, Quarter::TopRight, "flipped by setTileGID");
    // The tile that was fetched and then removed must leave neither its quad nor its sprite in the
    // frame.
    EXPECT_EQ(harness.pixel(12, 12), kBlack);
    expectCornerTile(harness, 16, 8, Quarter::BottomLeft, "untouched neighbour");
    expectLayerInStep(layer, "after the edits");
}

TEST_F(TMXLayerTest, ReleasedMapKeepsDrawing) {
    TMXLayer* layer = groundOf("ortho-base64.tmx");
    ASSERT_NE(layer, nullptr);
    show();
    // The whole frame is copied, since the next step draws over it.
    const std::vector<uint8_t> before = harness.pixels();
    layer->releaseMap();
    layer->setTileGID(2, Vec2(0, 0));
    harness.step(1);
    // The edit after releaseMap is refused, so the frame must match in every pixel. The check for
    // red below rules out two frames that are equal because they are empty.
    EXPECT_EQ(harness.pixels(), before);
    EXPECT_EQ(harness.pixel(4, 20), kRed);
}

TEST_F(TMXLayerTest, IsometricMapDrawsTilesAtTheirDiamonds) {
    ASSERT_NE(groundOf("iso.tmx"), nullptr);
    show();
    // Tile (x, y) has its lower-left corner at (8 (2 + x - y), 4 (4 - x - y)); the
    // upper middle of its rectangle belongs to it alone.
    const struct {
        int x, y;
        Rgba colour;
    } tiles[] = {{0, 0, kRed},  {1, 0, kLime}, {2, 0, kBlue}, {0, 1, kWhite}, {1, 1, kRed},
                 {2, 1, kLime}, {0, 2, kBlue}, {1, 2, kWhite}, {2, 2, kRed}};
    for (const auto& t : tiles) {
        // Tile (0, 0) is sampled at (24, 22) and tile (2, 2) at (24, 6): moving along both axes at
        // once goes straight down the screen.
        const int px = 8 * (2 + t.x - t.y) + 8;
        const int py = 4 * (4 - t.x - t.y) + 6;
        EXPECT_EQ(harness.pixel(px, py), t.colour) << "tile " << t.x << "," << t.y;
    }
    // This point in the upper left corner of the map lies outside the rectangles of all nine
    // tiles.
    EXPECT_EQ(harness.pixel(2, 22), kBlack);
    map->getLayer("ground")->setTileGID(3, Vec2(1, 1));
    harness.step(1);
    // The same point showed red in the loop above, so the middle tile was replaced and is not
    // hidden by its neighbours.
    EXPECT_EQ(harness.pixel(24, 14), kBlue);
}

}  // namespace tmx_layer_test
}  // namespace mosaic
