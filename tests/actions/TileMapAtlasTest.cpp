/*
 * Checks that pixels of a TGA map turn into textured quads: a pixel's red value picks an item of
 * the sheet, and red 0 leaves the cell empty. The fixture paints a small sheet into the running
 * test's scratch folder, and the tests build an atlas from that sheet and a map fixture. They then
 * compare quad corners, stored cell colours and, in the last test, drawn pixels. Maps and sheets
 * that cannot be used must yield null from the factory.
 */
#include <gtest/gtest.h>

#include <string>

#include "actions/TileMapTestSupport.h"
#include "engine/actions/TileMapAtlas.h"
#include "engine/foundation/Data.h"
#include "engine/foundation/TgaImage.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace tile_map_atlas_test {

using namespace tilemaptest;
using testing::Rgba;

// 16 x 16 sheet of 4 x 4 items, 4 per row: item 1 red, 2 lime, 3 blue, 5
// yellow, the rest gray.
std::string makeSheet(const std::string& dir) {
    const std::string path = dir + "sheet.png";
    const std::string command = "/usr/bin/convert -size 16x16 xc:gray -fill red -draw 'rectangle 4,0 7,3' "
                                "-fill lime -draw 'rectangle 8,0 11,3' -fill blue -draw 'rectangle 12,0 15,3' "
                                "-fill yellow -draw 'rectangle 4,4 7,7' PNG32:'" + path + "' >/dev/null 2>&1";
    // The command's output is discarded, so its exit status alone reports failure. An empty path
    // carries that to SetUp, which stops the test there.
    return std::system(command.c_str()) == 0 ? path : std::string();
}

class TileMapAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        // The expected positions and sizes are in points and the sheet is in pixels. At factor 1
        // the two match, so a 4-pixel item gives a 4-point quad.
        Director::getInstance()->setContentScaleFactor(1.0f);
        sheet = makeSheet(tileMapScratchDir());
        ASSERT_FALSE(sheet.empty()) << "ImageMagick (/usr/bin/convert) is needed";
    }

    testing::SceneRenderHarness harness{64, 64};
    std::string sheet;
};

// Positions grow upward from the bottom left, while v grows downward from the top left, hence the
// different corners. One item spans 4 / 16 = 0.25 of the sheet each way. Item n sits at column n %
// 4, row n / 4, so item 5 starts at (0.25, 0.25).
void expectQuad(const V3F_C4B_T2F_Quad& q, Vec2 bottomLeft, float left, float top, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(q.bl.vertices, Vec3(bottomLeft.x, bottomLeft.y, 0));
    EXPECT_EQ(q.tr.vertices, Vec3(bottomLeft.x + 4, bottomLeft.y + 4, 0));
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, left);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, top);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, left + 0.25f);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, top + 0.25f);
}

// WithParamInterface adds only the parameter, because TileMapAtlasTest already derives from
// ::testing::Test.
class TileMapAtlasDepthTest : public TileMapAtlasTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TileMapAtlasDepthTest, CellsBecomeQuadsColumnByColumn) {
    TileMapAtlas* atlas = TileMapAtlas::create(sheet, tgaFixture(GetParam()), 4, 4);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getItemsPerRow(), 4);
    EXPECT_EQ(atlas->getContentSize(), Size(16, 8));
    EXPECT_EQ(atlas->getQuadsToDraw(), 3);
    // An ASSERT, since the indexes 0 to 2 read below are valid only if three quads exist.
    ASSERT_EQ(atlas->getTextureAtlas()->getTotalQuads(), 3);
    const V3F_C4B_T2F_Quad* quads = atlas->getTextureAtlas()->peekQuads();
    // Red 2 at (0, 1), red 5 at (1, 0), red 1 at (3, 0); red 5 is sheet column 1, row 1.
    expectQuad(quads[0], Vec2(0, 4), 0.5f, 0.0f, "cell 0,1");
    expectQuad(quads[1], Vec2(4, 0), 0.25f, 0.25f, "cell 1,0");
    expectQuad(quads[2], Vec2(12, 0), 0.25f, 0.0f, "cell 3,0");

    // The whole colour is kept, green and blue included, although red alone chooses the item.
    EXPECT_EQ(atlas->getTileAt(Vec2(0, 1)), Color3B(2, 9, 7));
    EXPECT_EQ(atlas->getTileAt(Vec2(1, 0)), Color3B(5, 0, 0));
    EXPECT_EQ(atlas->getTileAt(Vec2(2, 0)), Color3B(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(ImageMagickMaps, TileMapAtlasDepthTest, mosaic_params::Values("map-24.tga", "map-32.tga"));

TEST_F(TileMapAtlasTest, SetTileChangesOnlyDrawnCells) {
    TileMapAtlas* atlas = TileMapAtlas::create(sheet, tgaFixture("map-32.tga"), 4, 4);
    ASSERT_NE(atlas, nullptr);
    atlas->setTile(Color3B(3, 1, 2), Vec2(1, 0));
    EXPECT_EQ(atlas->getTileAt(Vec2(1, 0)), Color3B(3, 1, 2));
    // Cell (1, 0) owns quad 1, which is rewritten in place: item 3 is column 3, row 0, so u starts
    // at 3 * 0.25 = 0.75.
    expectQuad(atlas->getTextureAtlas()->peekQuads()[1], Vec2(4, 0), 0.75f, 0.0f, "switched to item 3");

    const TextureAtlas* quads = atlas->getTextureAtlas();
    atlas->setTile(Color3B(3, 0, 0), Vec2(0, 0));   // empty cell
    // The map is 4 x 2 cells, and each axis needs its own range check. In a flat index of x + y *
    // 4, (4, 0) would land on cell (0, 1) and (-1, 1) on cell (3, 0), both of them drawn.
    atlas->setTile(Color3B(3, 0, 0), Vec2(4, 0));   // outside
    atlas->setTile(Color3B(3, 0, 0), Vec2(-1, 1));
    atlas->setTile(Color3B(3, 0, 0), Vec2(0, 2));
    EXPECT_EQ(atlas->getTileAt(Vec2(0, 0)), Color3B(0, 0, 0));
    // Only the cell's current red decides: a drawn cell takes item 0, and
    // from then on counts as empty.
    atlas->setTile(Color3B(0, 5, 5), Vec2(3, 0));
    EXPECT_EQ(atlas->getTileAt(Vec2(3, 0)), Color3B(0, 5, 5));
    expectQuad(atlas->getTextureAtlas()->peekQuads()[2], Vec2(12, 0), 0.0f, 0.0f, "switched to item 0");
    atlas->setTile(Color3B(2, 0, 0), Vec2(3, 0));
    EXPECT_EQ(atlas->getTileAt(Vec2(3, 0)), Color3B(0, 5, 5));
    EXPECT_EQ(quads->getTotalQuads(), 3);
    EXPECT_EQ(atlas->getTileAt(Vec2(4, 0)), Color3B(0, 0, 0));
    EXPECT_EQ(atlas->getTileAt(Vec2(0, -1)), Color3B(0, 0, 0));
    // 1e9 still fits a 32-bit int, but multiplied by 3 or 4 bytes per pixel it would not, so the
    // range has to be checked before any offset is computed.
    EXPECT_EQ(atlas->getTileAt(Vec2(1e9f, 0)), Color3B(0, 0, 0));
}

TEST_F(TileMapAtlasTest, ReleaseMapEndsCellOperationsAndKeepsTheQuads) {
    TileMapAtlas* atlas = TileMapAtlas::create(sheet, tgaFixture("map-24.tga"), 4, 4);
    ASSERT_NE(atlas, nullptr);
    atlas->releaseMap();
    EXPECT_EQ(atlas->getTGAInfo(), nullptr);
    EXPECT_EQ(atlas->getTileAt(Vec2(1, 0)), Color3B(0, 0, 0));
    atlas->setTile(Color3B(3, 0, 0), Vec2(1, 0));
    // With no map left, a rebuild must leave the three quads alone rather than clear them.
    atlas->updateAtlasValues();
    EXPECT_EQ(atlas->getTextureAtlas()->getTotalQuads(), 3);
    expectQuad(atlas->getTextureAtlas()->peekQuads()[1], Vec2(4, 0), 0.25f, 0.25f, "unchanged");
}

TEST_F(TileMapAtlasTest, ImageOfAnotherDepthHandedInHasNoCells) {
    TileMapAtlas* atlas = TileMapAtlas::create(sheet, tgaFixture("map-24.tga"), 4, 4);
    ASSERT_NE(atlas, nullptr);
    FileUtils* files = FileUtils::getInstance();
    ASSERT_NE(files, nullptr);
    const Data data = files->getDataFromFile(tgaFixture("gray-8.tga"));
    // Loaded directly because readMapImage refuses this 8-bit file. The image carries its own
    // status, so a non-null pointer alone does not prove a good load.
    TgaImage* gray = tgaLoadBuffer(data.getBytes(), static_cast<long>(data.getSize()));
    ASSERT_NE(gray, nullptr);
    ASSERT_EQ(gray->status, TGA_OK);
    ASSERT_EQ(gray->pixelDepth, 8);
    atlas->setTGAInfo(gray);
    // One byte per pixel: reading three from the last cell would run past the image.
    EXPECT_EQ(atlas->getTileAt(Vec2(3, 1)), Color3B(0, 0, 0));
    atlas->setTile(Color3B(3, 0, 0), Vec2(3, 1));
    atlas->updateAtlasValues();
    EXPECT_EQ(TileMapAtlas::countTiles(gray), 0);
    EXPECT_EQ(atlas->getTextureAtlas()->getTotalQuads(), 3);
}

TEST_F(TileMapAtlasTest, ItemWiderThanTheSheetIsRefused) {
    // A 32-pixel item on a 16-pixel sheet gives 16 / 32 = 0 items per row, and a width of 0 would
    // make that division itself invalid.
    EXPECT_EQ(TileMapAtlas::create(sheet, tgaFixture("map-24.tga"), 32, 4), nullptr);
    EXPECT_EQ(TileMapAtlas::create(sheet, tgaFixture("map-24.tga"), 0, 4), nullptr);
}

TEST_F(TileMapAtlasTest, MissingSheetIsRefused) {
    // The map is a good one, so the null result can come only from the sheet.
    EXPECT_EQ(TileMapAtlas::create(sheet + ".missing", tgaFixture("map-24.tga"), 4, 4), nullptr);
}

class TileMapAtlasBadMapTest : public TileMapAtlasTest, public ::testing::WithParamInterface<const char*> {};

// Each bad map goes through both entry points, the factory and the reader on its own, so a refusal
// by one cannot hide acceptance by the other.
TEST_P(TileMapAtlasBadMapTest, MapIsRefused) {
    EXPECT_EQ(TileMapAtlas::create(sheet, tgaFixture(GetParam()), 4, 4), nullptr);
    FileUtils* files = FileUtils::getInstance();
    ASSERT_NE(files, nullptr);
    const Data data = files->getDataFromFile(tgaFixture(GetParam()));
    TgaImage* image = TileMapAtlas::readMapImage(data.getBytes(), data.getSize());
    EXPECT_EQ(image, nullptr);
    // EXPECT_EQ does not end the test, so an image accepted by mistake is still released here.
    tgaDestroy(image);
}

INSTANTIATE_TEST_SUITE_P(HostileMaps, TileMapAtlasBadMapTest,
                         mosaic_params::Values("gray-8.tga", "rgb-16.tga", "truncated.tga", "huge-raw.tga",
                                           "huge-rle.tga", "empty-size.tga", "header-only.tga", "make_maps.py",
                                           "no-such-map.tga"));

// Needs no fixture: reading and counting are static calls that work on bytes, without a sheet or a
// scene.
TEST(TileMapAtlasReaderTest, CountsCellsWithRed) {
    FileUtils* files = FileUtils::getInstance();
    ASSERT_NE(files, nullptr);
    for (const char* name : {"map-24.tga", "map-32.tga"}) {
        const Data data = files->getDataFromFile(tgaFixture(name));
        TgaImage* image = TileMapAtlas::readMapImage(data.getBytes(), data.getSize());
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(TileMapAtlas::countTiles(image), 3) << name;
        tgaDestroy(image);
    }
    EXPECT_EQ(TileMapAtlas::countTiles(nullptr), 0);
}

TEST_F(TileMapAtlasTest, DrawsTheChosenItems) {
    TileMapAtlas* atlas = TileMapAtlas::create(sheet, tgaFixture("map-24.tga"), 4, 4);
    ASSERT_NE(atlas, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(atlas);
    harness.run(scene, 2);
    // Samples lie inside their cells: cell (1, 0) covers x 4 to 7 and y 0 to 3, so (6, 2) falls
    // within it.
    EXPECT_EQ(harness.pixel(6, 2), (Rgba{255, 255, 0, 255}));  // (1, 0): item 5
    EXPECT_EQ(harness.pixel(2, 6), (Rgba{0, 255, 0, 255}));    // (0, 1): item 2
    EXPECT_EQ(harness.pixel(14, 2), (Rgba{255, 0, 0, 255}));   // (3, 0): item 1
    EXPECT_EQ(harness.pixel(10, 2), (Rgba{0, 0, 0, 255}));     // (2, 0): empty
    atlas->setTile(Color3B(3, 0, 0), Vec2(1, 0));
    // Another step comes before the pixel is read again, so that the changed quad is drawn; item 3
    // is blue.
    harness.step(1);
    EXPECT_EQ(harness.pixel(6, 2), (Rgba{0, 0, 255, 255}));
}

}  // namespace tile_map_atlas_test
}  // namespace mosaic
