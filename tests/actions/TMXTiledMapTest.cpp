/*
 * Builds tile maps from fixture files, from files written into a scratch folder and from TMX text
 * put together in code, then checks the layer nodes, tile sets, properties and log lines that
 * result. Small helpers return XML fragments, mapOf wraps them in a map element and the fixture's
 * fromXML loads the text. The parameterised suites derive from that fixture, so their rows run
 * with the same scene harness and content scale. Tests of the notices capture standard output
 * around the load alone, because the reader reports there what it leaves out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/TileMapTestSupport.h"
#include "engine/actions/TMXLayer.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXObjectGroup.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace tmx_tiled_map_test {

using namespace tilemaptest;

// A layer element of plain tiles.
std::string plainLayer(const std::string& name, int width, int height, const std::vector<uint32_t>& gids,
                       const std::string& attributes = "") {
    // The count of GIDs is not checked against width times height, so a caller has to pass
    // matching numbers, such as 16 GIDs for a 4 x 4 layer. The attributes go in as written, which
    // lets a caller add visible, an offset, a tint or whatever else a layer element may carry.
    std::string text = "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\" " + attributes + "><data>";
    // GIDs are written as unsigned decimals, so flag bits in the high end of the number reach the
    // reader unchanged. An empty cell is written as gid 0 and not left out, since a cell's place
    // in the list is its position in the layer.
    for (uint32_t gid : gids) text += "<tile gid=\"" + std::to_string(gid) + "\"/>";
    return text + "</data></layer>";
}

// States neither tilecount nor columns, so the number of tiles has to come from the image. With
// the 16 x 16 picture and 8 x 8 tiles that makes four: sheet(1) holds GIDs 1 to 4 and sheet(5)
// holds 5 to 8. Use declaredSheet where the stated count matters.
std::string sheet(uint32_t firstGid, const std::string& name = "colours") {
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name +
           "\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>";
}

// The map element says 4 x 4 cells of 8 x 8 pixels whatever is put inside. Layers state their own
// size and may exceed it, as the 10 x 10 and 20 x 5 layers of the content size test do.
std::string mapOf(const std::string& inner) {
    return "<map orientation=\"orthogonal\" width=\"4\" height=\"4\" tilewidth=\"8\" tileheight=\"8\">" + inner +
           "</map>";
}

// Base of the parameterised suites below too, so a change to its setup reaches every row of
// theirs.
class TMXTiledMapTest : public ::testing::Test {
protected:
    // Runs before each test. The content scale factor lives on the shared Director and not in the
    // fixture, so it is set again each time; the sizes expected below, such as 32 x 24 for 4 x 3
    // tiles of 8 pixels, are written for a factor of 1.
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        Director::getInstance()->setContentScaleFactor(1.0f);
    }

    // The second argument is the folder against which image names in the text are resolved, so a
    // plain "tiles.png" is found among the TMX fixtures. The result is null when the text gives no
    // map, so tests assert on it before use. Callers do not release the map.
    TMXTiledMap* fromXML(const std::string& inner) {
        return TMXTiledMap::createWithXML(mapOf(inner), std::string(MOSAIC_FIXTURES_DIR) + "/tmx");
    }

    // A member of the fixture, so each test gets its own: it is constructed before SetUp and
    // destroyed after the test body is done.
    testing::SceneRenderHarness harness{64, 64};
};

// The fixture holds three layers, of which only one becomes a child. Counting layers and counting
// children are therefore separate checks here: two indices are used, one node is made.
TEST_F(TMXTiledMapTest, TiledMapBuildsOneLayerPerVisibleLayerWithTiles) {
    TMXTiledMap* map = TMXTiledMap::create(tmxFixture("ortho-zlib.tmx"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getResourceFile(), tmxFixture("ortho-zlib.tmx"));
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(8, 8));
    EXPECT_EQ(map->getMapOrientation(), TMXOrientationOrtho);
    // "hidden" is invisible (no index), "decor" has only empty cells (an index, no node).
    EXPECT_EQ(map->getLayerNum(), 2);
    // An ASSERT and not an EXPECT, as the lines after it look closely at that one child.
    ASSERT_EQ(map->getChildrenCount(), 1u);
    TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getTag(), 0);
    EXPECT_EQ(ground->getLocalZOrder(), 0);
    EXPECT_EQ(map->getLayer("hidden"), nullptr);
    EXPECT_EQ(map->getLayer("decor"), nullptr);
    // Four columns by three rows of 8 pixel tiles make 32 x 24. The map has no size of its own
    // beyond its layers, and here its only node covers all of it.
    EXPECT_EQ(map->getContentSize(), Size(32, 24));
    EXPECT_EQ(ground->getContentSize(), Size(32, 24));
    // The layer has 4 x 3 = 12 cells but 11 quads: an empty cell takes no room in the atlas. A
    // quad's index is thus not the cell's index once an empty cell comes before it.
    EXPECT_EQ(ground->getTextureAtlas()->getTotalQuads(), 11);
    EXPECT_EQ(ground->getProperty("depth").asString(), "low");
    EXPECT_EQ(ground->getTileSet()->_imageSize, Size(16, 16));

    EXPECT_EQ(map->getProperty("title").asString(), "meadow");
    EXPECT_TRUE(map->getProperty("absent").isNull());
    ASSERT_NE(map->getObjectGroup("spawns"), nullptr);
    EXPECT_EQ(map->getObjectGroup("spawns")->getObjects().size(), 4u);
    EXPECT_EQ(map->getObjectGroup("nothing"), nullptr);
}

// The lookup uses the number exactly as given and does not strip flags. A caller holding a raw
// cell value has to mask it first: GID 2 finds its properties, while 2 with the horizontal flip
// bit is a different key and finds nothing.
TEST_F(TMXTiledMapTest, PropertiesForGIDAreKeyedWithoutFlipBits) {
    TMXTiledMap* map = TMXTiledMap::create(tmxFixture("ortho-base64.tmx"));
    ASSERT_NE(map, nullptr);
    const Value props = map->getPropertiesForGID(2);
    ASSERT_EQ(props.getType(), Value::Type::MAP);
    EXPECT_EQ(props.asValueMap().at("kind").asString(), "grass");
    EXPECT_TRUE(map->getPropertiesForGID(int(2 | kFlipH)).isNull());
    EXPECT_TRUE(map->getPropertiesForGID(3).isNull());

    // The overload with an out parameter reports success by its return value and hands back a
    // pointer to the stored Value.
    Value* stored = nullptr;
    ASSERT_TRUE(map->getPropertiesForGID(2, &stored));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->asValueMap().at("kind").asString(), "grass");
    // Starting from a pointer that is not null shows that a failed lookup leaves the caller's
    // pointer alone. Were it null already, a lookup that cleared it could not be told from one
    // that did not touch it.
    Value* untouched = stored;
    EXPECT_FALSE(map->getPropertiesForGID(9, &untouched));
    EXPECT_EQ(untouched, stored);
}

// Tile ids count from 0 inside their set, so id 2 in a set whose first GID is 1 is GID 3. Its
// element carries no properties, yet the lookup gives an empty map and not a null Value; null is
// kept for GIDs with no entry at all, as GID 3 of the test above.
TEST_F(TMXTiledMapTest, TileElementWithoutPropertiesGivesAnEmptyMap) {
    TMXTiledMap* map = fromXML("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">"
                               "<image source=\"tiles.png\"/><tile id=\"2\"/></tileset>");
    ASSERT_NE(map, nullptr);
    const Value props = map->getPropertiesForGID(3);
    ASSERT_EQ(props.getType(), Value::Type::MAP);
    EXPECT_TRUE(props.asValueMap().empty());
}

// Both strings are compared whole, so any change of wording, case or spacing in a description
// shows up here. The layer's tag is not set by the test: it is the layer's index in the map.
TEST_F(TMXTiledMapTest, Descriptions) {
    TMXTiledMap* map = TMXTiledMap::create(tmxFixture("ortho-gzip.tmx"));
    ASSERT_NE(map, nullptr);
    map->setTag(5);
    EXPECT_EQ(map->getDescription(), "<TMXTiledMap | Tag = 5, Layers = 1");
    EXPECT_EQ(map->getLayer("ground")->getDescription(), "<TMXLayer | tag = 0, size = 8,8>");
}

// Two layers of one map can draw from different tile sets, each with its own atlas. "high" takes
// the set that begins at GID 5, and its tag 1 shows that it is the second layer to use up an
// index.
TEST_F(TMXTiledMapTest, ExternalTilesetDrawsTheLayerThatUsesIt) {
    TMXTiledMap* map = TMXTiledMap::create(tmxFixture("external.tmx"));
    ASSERT_NE(map, nullptr);
    TMXLayer* low = map->getLayer("low");
    TMXLayer* high = map->getLayer("high");
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(low->getTileSet()->_name, "colours");
    EXPECT_EQ(high->getTileSet()->_name, "shared");
    EXPECT_EQ(high->getTileSet()->_firstGid, 5u);
    EXPECT_EQ(high->getTextureAtlas()->getTotalQuads(), 2);
    EXPECT_EQ(high->getTag(), 1);
}

// One row per reason a middle layer is left out. The tags tell which index each surviving layer
// got, and layerCount how many indices were handed out, which can be more than the number of
// nodes.
struct TMXTiledMapLayerRuleRow {
    const char* name;
    std::vector<std::string> layers;
    std::vector<int> tags;  // of the children, in order
    int layerCount;
};

class TMXTiledMapLayerRuleTest : public TMXTiledMapTest,
                                 public ::testing::WithParamInterface<TMXTiledMapLayerRuleRow> {};

// Tag and local z order are both the layer's index, so layers are drawn in the order of the file
// even where an index has no node. Code that finds layers by tag must allow for such gaps.
TEST_P(TMXTiledMapLayerRuleTest, TagsAndLayerCount) {
    std::string inner = sheet(1);
    for (const std::string& layer : GetParam().layers) inner += layer;
    TMXTiledMap* map = fromXML(inner);
    ASSERT_NE(map, nullptr);
    std::vector<int> tags;
    for (Node* child : map->getChildren()) {
        tags.push_back(child->getTag());
        EXPECT_EQ(child->getLocalZOrder(), child->getTag());
    }
    EXPECT_EQ(tags, GetParam().tags);
    EXPECT_EQ(map->getLayerNum(), GetParam().layerCount);
}

// Sixteen cells, to fit the 4 x 4 layers of the rows below. They have to stay above those rows:
// objects at namespace scope in one file are initialised from top to bottom.
const std::vector<uint32_t> kSomeTiles(16, 1);
const std::vector<uint32_t> kNoTiles(16, 0);

// Each row puts layer "b" between two good ones. Invisible, it takes no index, so "c" becomes 1
// and two are counted. Empty or undecodable, it takes index 1 without making a node, so "c" is 2
// and three are counted. The undecodable one gives a single CSV value for its 16 cells.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXTiledMapLayerRuleTest,
    mosaic_params::Values(
        TMXTiledMapLayerRuleRow{"SecondInvisible",
                                {plainLayer("a", 4, 4, kSomeTiles), plainLayer("b", 4, 4, kSomeTiles, "visible=\"0\""),
                                 plainLayer("c", 4, 4, kSomeTiles)},
                                {0, 1},
                                2},
        TMXTiledMapLayerRuleRow{"SecondEmpty",
                                {plainLayer("a", 4, 4, kSomeTiles), plainLayer("b", 4, 4, kNoTiles),
                                 plainLayer("c", 4, 4, kSomeTiles)},
                                {0, 2},
                                3},
        TMXTiledMapLayerRuleRow{"SecondUndecodable",
                                {plainLayer("a", 4, 4, kSomeTiles),
                                 "<layer name=\"b\" width=\"4\" height=\"4\"><data encoding=\"csv\">1</data></layer>",
                                 plainLayer("c", 4, 4, kSomeTiles)},
                                {0, 2},
                                3}),
    [](const ::testing::TestParamInfo<TMXTiledMapLayerRuleRow>& info) { return std::string(info.param.name); });

// The two layers each win in one dimension: "square" is 80 x 80 pixels and "wide" is 160 x 40, so
// the map is 160 x 80, a size neither layer has. Taking the size of the layer with the largest
// area, or of the last one, would fail here.
TEST_F(TMXTiledMapTest, ContentSizeIsTheLargestLayerInEachDimension) {
    TMXTiledMap* map = fromXML(sheet(1) + plainLayer("square", 10, 10, std::vector<uint32_t>(100, 1)) +
                               plainLayer("wide", 20, 5, std::vector<uint32_t>(100, 2)));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), Size(160, 80));
}

// The second set begins at GID 101. Layer "both" holds 103, which reaches it, so the whole layer
// draws from "second" even though its first filled cell names GID 5. Layer "low" goes up to 100,
// one short of the boundary, and stays with "first".
TEST_F(TMXTiledMapTest, LayerUsesTheLastTilesetItsGIDsReach) {
    std::vector<uint32_t> both(16, 0), low(16, 0);
    both[3] = 5;
    both[9] = 103;
    low[0] = 7;
    low[15] = 100;
    TMXTiledMap* map = fromXML(sheet(1, "first") + sheet(101, "second") + plainLayer("both", 4, 4, both) +
                               plainLayer("low", 4, 4, low));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getLayer("both"), nullptr);
    ASSERT_NE(map->getLayer("low"), nullptr);
    EXPECT_EQ(map->getLayer("both")->getTileSet()->_name, "second");
    // GID 5 is below the second tileset: only GID 103 has a quad.
    EXPECT_EQ(map->getLayer("both")->getTextureAtlas()->getTotalQuads(), 1);
    EXPECT_EQ(map->getLayer("low")->getTileSet()->_name, "first");
}

// Names need not be unique, and the lookup follows the current order of the children and not the
// order of the file. Moving the twin with tag 1 to z order -1 puts it in front, so the same name
// then gives the other layer.
TEST_F(TMXTiledMapTest, GetLayerReturnsTheFirstChildOfThatName) {
    TMXTiledMap* map = fromXML(sheet(1) + plainLayer("twin", 4, 4, kSomeTiles) + plainLayer("twin", 4, 4, kSomeTiles));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getLayer("twin"), map->getChildByTag(0));
    map->reorderChild(map->getChildByTag(1), -1);
    // The new order has to be applied before the lookup, as getLayer goes through the children as
    // they stand.
    map->sortAllChildren();
    EXPECT_EQ(map->getLayer("twin"), map->getChildByTag(1));
}

// When made is false, create is expected to return null and layerCount is not looked at.
struct TMXTiledMapBadRow {
    const char* file;
    bool made;
    int layerCount;
};

class TMXTiledMapBadInputTest : public TMXTiledMapTest, public ::testing::WithParamInterface<TMXTiledMapBadRow> {};

// A layer whose data or image cannot be used is dropped without failing the map. It still takes
// its index, so the layer count is 1 while there are no children.
TEST_P(TMXTiledMapBadInputTest, NoLayerNodeForUnusableData) {
    TMXTiledMap* map = TMXTiledMap::create(tmxHostile(GetParam().file));
    if (!GetParam().made) {
        EXPECT_EQ(map, nullptr);
        // EXPECT does not stop a test, so the return keeps the null map from being used below.
        return;
    }
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildrenCount(), 0u);
    EXPECT_EQ(map->getLayerNum(), GetParam().layerCount);
}

// The first eight files are readable as XML and go wrong in a layer's data, a size or a tile set,
// so a map without layer nodes comes back. The last two, a file cut short and one that does not
// exist, give no map at all.
INSTANTIATE_TEST_SUITE_P(HostileMaps, TMXTiledMapBadInputTest,
                         mosaic_params::Values(TMXTiledMapBadRow{"missing-image.tmx", true, 1},
                                           TMXTiledMapBadRow{"short-base64.tmx", true, 1},
                                           TMXTiledMapBadRow{"long-gzip.tmx", true, 1},
                                           TMXTiledMapBadRow{"bomb-zlib.tmx", true, 1},
                                           TMXTiledMapBadRow{"corrupt-zlib.tmx", true, 1},
                                           TMXTiledMapBadRow{"huge-area.tmx", true, 1},
                                           TMXTiledMapBadRow{"fractional-size.tmx", true, 1},
                                           TMXTiledMapBadRow{"self-tileset.tmx", true, 1},
                                           TMXTiledMapBadRow{"truncated.tmx", false, 0},
                                           TMXTiledMapBadRow{"no-such-map.tmx", false, 0}));

// A tile set whose image cannot be loaded (missing, or past what the decoder
// holds) leaves its layers out, said in one line naming the image.
TEST_F(TMXTiledMapTest, LayersOfATileSetWithoutItsImageAreSaidOnce) {
    // Two layers share the one broken set, so a notice written per layer would show up twice. The
    // cells of "b" are partly empty to show that this makes no difference.
    const std::string inner = "<tileset firstgid=\"1\" name=\"gone\" tilewidth=\"8\" tileheight=\"8\">"
                              "<image source=\"no-such-tiles.png\"/></tileset>" +
                              plainLayer("a", 2, 2, {1, 1, 1, 1}) + plainLayer("b", 2, 2, {1, 0, 0, 1});
    ::testing::internal::CaptureStdout();
    TMXTiledMap* map = fromXML(inner);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildrenCount(), 0u);
    size_t lines = 0;
    for (size_t at = out.find("are not drawn"); at != std::string::npos; at = out.find("are not drawn", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
    EXPECT_NE(out.find("no-such-tiles.png"), std::string::npos) << out;
}

// ----------------------------------------------- what the map does not read

// Each kind of thing the reader does not read or draw, written twice in a
// map (where a map can hold it twice): one line names the map's file, the
// first case and what the engine does instead.
struct TMXUnreadRow {
    // Used by the check that each kind has a row; the loading test itself compares only the text.
    TMXNotices::Kind kind;
    // Becomes the test's name, so it has to be unique and hold only letters, digits or
    // underscores. It is separate from the kind because several rows may share one: Infinite has
    // three and PastTileSet has two.
    const char* name;
    std::string mapAttributes;  // the orientation and its stagger; orthogonal when empty
    std::string inner;
    const char* line;  // after "TMX: <file>: "
};

// The two frames name tiles 0 and 1 of the set, whatever tile carries the animation. The notice
// speaks of the tile that carries it, which is why the row passes ids 2 and 3.
std::string animatedTile(int id) {
    return "<tile id=\"" + std::to_string(id) +
           "\"><animation><frame tileid=\"0\" duration=\"100\"/>"
           "<frame tileid=\"1\" duration=\"100\"/></animation></tile>";
}

// The object group sits inside a tile and has no name. It belongs to the tile, so it must not turn
// up among the groups of the map.
std::string shapedTile(int id) {
    return "<tile id=\"" + std::to_string(id) +
           "\"><objectgroup draworder=\"index\" id=\"2\"><object id=\"1\" "
           "x=\"0\" y=\"4\" width=\"8\" height=\"4\"/></objectgroup></tile>";
}

// A set without an image of its own: the picture hangs on its single tile, and columns is 0. One
// tile also means one GID, so the next set may start right after it, as "pictures" at 1 and
// "photos" at 2 do.
std::string imageCollection(int firstGid, const std::string& name) {
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name +
           "\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"1\" columns=\"0\"><tile id=\"0\">"
           "<image width=\"16\" height=\"16\" source=\"tiles.png\"/></tile></tileset>";
}

// A layer of an infinite map: its cells in a chunk of its data.
std::string chunked(const std::string& name) {
    std::string cells = "1";
    for (int i = 1; i < 16; ++i) cells += ",1";
    return "<layer name=\"" + name + "\" width=\"4\" height=\"4\"><data encoding=\"csv\">"
           "<chunk x=\"0\" y=\"0\" width=\"4\" height=\"4\">" + cells + "</chunk></data></layer>";
}

// A function and not a constant, because it is called twice: by the suite's instantiation and by
// the check that each kind has a row.
std::vector<TMXUnreadRow> unreadRows() {
    const std::string ground = plainLayer("ground", 4, 4, std::vector<uint32_t>(16, 1));
    const std::string objects = "<objectgroup name=\"things\">";
    // Fourteen cells name GID 5, the first of the second sheet, and two name tiles of the first.
    // The cells are read in order, so cell 3 with GID 2 is the example quoted in the line, not
    // cell 4 with GID 1.
    std::vector<uint32_t> mixed(16, 5);
    mixed[3] = 2;
    mixed[4] = 1;
    // The sheet holds ids 1 to 4, so 9 and 7 are both past its end and are counted as two cells.
    // The quoted example is 9 because it comes first, not because it is larger.
    std::vector<uint32_t> past(16, 1);
    past[2] = 9;
    past[3] = 7;
    // Most rows hold the case twice, and the expected text then ends its subject with "and 1 more
    // like it". Some add things that must not be counted: in Parallax the layer "still" has a
    // factor of 1, which changes nothing, and in LayerAttribute id and locked are passed over
    // while blend is named. The groups in the Tint, Parallax and LayerAttribute rows count as
    // cases of their own, next to the layers.
    return {
        {TMXNotices::LayerOffset, "LayerOffset", "",
         sheet(1) +
             plainLayer("a", 4, 4, std::vector<uint32_t>(16, 1), "offsetx=\"4\" offsety=\"-2.5\"") +
             "<objectgroup name=\"g\" offsety=\"3\"/>",
         "layer \"a\" is offset by 4,-2.5 pixels (and 1 more like it): layers and objects are "
         "placed without "
         "their offsets"},
        {TMXNotices::TileOffset, "TileOffset", "",
         "<tileset firstgid=\"1\" name=\"up\" tilewidth=\"8\" tileheight=\"8\"><tileoffset x=\"0\" "
         "y=\"4\"/>"
         "<image source=\"tiles.png\"/></tileset><tileset firstgid=\"5\" name=\"down\" "
         "tilewidth=\"8\" "
         "tileheight=\"8\"><tileoffset x=\"2\" y=\"0\"/><image source=\"tiles.png\"/></tileset>" +
             ground,
         "tile set \"up\" draws its tiles offset by 0,4 pixels (and 1 more like it): tiles are "
         "drawn without the "
         "offset"},
        {TMXNotices::ImageLayer, "ImageLayer", "",
         sheet(1) +
             "<imagelayer name=\"sky\"><image source=\"wide.png\"/><properties><property "
             "name=\"p\" "
             "value=\"1\"/></properties></imagelayer>" +
             ground + "<imagelayer name=\"haze\"><image source=\"wide.png\"/></imagelayer>",
         "image layer \"sky\" (and 1 more like it): image layers are not drawn (nor is their image "
         "taken for a "
         "tile set's)"},
        {TMXNotices::Template, "Template", "",
         objects + "<object id=\"7\" template=\"crate.tx\" x=\"0\" y=\"8\"/><object id=\"8\" "
                   "template=\"crate.tx\"/>"
                   "</objectgroup>",
         "object 7 comes from the template crate.tx (and 1 more like it): an object is read with "
         "only what the map "
         "writes (the template's name, type, size and properties are not read)"},
        {TMXNotices::Animation, "Animation", "",
         "<tileset firstgid=\"1\" name=\"water\" tilewidth=\"8\" tileheight=\"8\"><image "
         "source=\"tiles.png\"/>" +
             animatedTile(2) + animatedTile(3) + "</tileset>" + ground,
         "tile 2 of tile set \"water\" is animated (and 1 more like it): tiles are drawn still, as "
         "the tile "
         "itself"},
        {TMXNotices::ImageCollection, "ImageCollection", "",
         imageCollection(1, "pictures") + imageCollection(2, "photos") + ground,
         "tile set \"pictures\" is a collection of images (and 1 more like it): its tiles are not "
         "drawn (a tile set "
         "is read as one sheet)"},
        {TMXNotices::TextObject, "TextObject", "",
         objects + "<object name=\"sign\" width=\"32\" height=\"8\"><text wrap=\"1\">Keep "
                   "out</text></object>"
                   "<object name=\"board\"><text>Shop</text></object></objectgroup>",
         "object \"sign\" is a text object (and 1 more like it): its text is neither read nor "
         "drawn; the object is "
         "read as a rectangle"},
        {TMXNotices::TileShapes, "TileShapes", "",
         "<tileset firstgid=\"1\" name=\"walls\" tilewidth=\"8\" tileheight=\"8\"><image "
         "source=\"tiles.png\"/>" +
             shapedTile(1) + shapedTile(3) + "</tileset>" + ground,
         "tile 1 of tile set \"walls\" has collision shapes (and 1 more like it): a tile's shapes "
         "are not read (the "
         "map's object groups hold only the map's own objects)"},
        {TMXNotices::MixedTilesets, "MixedTilesets", "",
         sheet(1) + sheet(5, "more") + plainLayer("a", 4, 4, mixed) + plainLayer("b", 4, 4, mixed),
         "layer \"a\" draws from tile set \"more\" (GIDs from 5) and 2 cell(s) name tiles of other "
         "tile sets (one names 2) (and 1 more like it): a layer draws from one tile set; those "
         "cells are "
         "not drawn"},
        {TMXNotices::PastTileSet, "PastTileSet", "",
         sheet(1) + plainLayer("a", 4, 4, past) + plainLayer("b", 4, 4, past),
         "layer \"a\": 2 cell(s) name a tile past its tile set \"colours\" (ids 1 to 4 hold tiles; "
         "one cell names 9) "
         "(and 1 more like it): those cells are not drawn"},
        {TMXNotices::Infinite, "Infinite", "orientation=\"orthogonal\" infinite=\"1\"",
         sheet(1) + chunked("cave") + chunked("roof"), "an infinite map: its chunks are not read"},
        {TMXNotices::Infinite, "ChunksWithoutTheMapsWord", "", sheet(1) + chunked("cave") + ground,
         "an infinite map: its chunks are not read"},
        // An empty layer of an infinite map holds no chunk at all.
        {TMXNotices::Infinite, "EmptyLayerOfAnInfiniteMap",
         "orientation=\"orthogonal\" infinite=\"1\"",
         sheet(1) + chunked("cave") +
             "<layer name=\"none\" width=\"4\" height=\"4\"><data encoding=\"csv\"/></layer>",
         "an infinite map: its chunks are not read"},
        {TMXNotices::Tint, "Tint", "",
         sheet(1) + plainLayer("a", 4, 4, std::vector<uint32_t>(16, 1), "tintcolor=\"#ff0000\"") +
             "<group name=\"g\" tintcolor=\"#8000ff00\">" + ground + "</group>",
         "layer \"a\" is tinted #ff0000 (and 1 more like it): layers are drawn without their "
         "tints"},
        {TMXNotices::Parallax, "Parallax", "",
         sheet(1) +
             plainLayer("a", 4, 4, std::vector<uint32_t>(16, 1),
                        "parallaxx=\"1\" parallaxy=\"0.5\"") +
             "<group name=\"g\" parallaxx=\"2\">" + ground + "</group>" +
             plainLayer("still", 4, 4, std::vector<uint32_t>(16, 1), "parallaxx=\"1\""),
         "layer \"a\" has the parallax factor parallaxy=0.5 (and 1 more like it): layers scroll "
         "with "
         "the map (parallax factors are not applied)"},
        {TMXNotices::LayerAttribute, "LayerAttribute", "",
         sheet(1) +
             plainLayer("a", 4, 4, std::vector<uint32_t>(16, 1),
                        "id=\"3\" locked=\"1\" blend=\"add\"") +
             "<group name=\"g\" mode=\"x\">" + ground + "</group>",
         "layer \"a\" has the attribute blend=\"add\" (and 1 more like it): it is not applied"},
        {TMXNotices::HexSideLength, "HexSideLength",
         "orientation=\"hexagonal\" staggeraxis=\"x\" staggerindex=\"odd\" hexsidelength=\"12\"",
         sheet(1) + ground,
         "the hexagonal map's hexsidelength 12 is not one its 8 pixels wide tiles hold: its tiles "
         "are "
         "drawn with sides of 4 pixels"},
        {TMXNotices::PastTileSet, "SheetWithoutATile", "",
         "<tileset firstgid=\"1\" name=\"big\" tilewidth=\"32\" tileheight=\"32\"><image "
         "source=\"tiles.png\"/>"
         "</tileset>" +
             plainLayer("a", 1, 1, {1}),
         "layer \"a\": 1 cell(s) name tiles of tile set \"big\", which holds none (its image, 16 x "
         "16 pixels, is "
         "smaller than one 32 x 32 tile; one cell names 1): those cells are not drawn"},
    };
}

class TMXUnreadTest : public TMXTiledMapTest, public ::testing::WithParamInterface<TMXUnreadRow> {};

// The whole list of lines is compared with a list of one, so a second notice fails the test just
// as a missing one does. A row must therefore not set off another kind by accident.
TEST_P(TMXUnreadTest, OneLineNamesTheMapWhatItHoldsAndWhatIsDoneInstead) {
    const TMXUnreadRow& row = GetParam();
    // File names are joined to the folder without a separator, so the folder's name has to end in
    // one.
    const std::string dir = tileMapScratchDir();
    // The pictures have to lie beside the written map. Without them a row would also get the
    // notice about an image that cannot be loaded, and its list would hold more than one line.
    for (const char* picture : {"tiles.png", "wide.png"})
        std::filesystem::copy_file(tmxFixture(picture), dir + picture);
    const std::string path = dir + "kind.tmx";
    const std::string orientation =
        row.mapAttributes.empty() ? "orientation=\"orthogonal\"" : row.mapAttributes;
    writeTileMapFile(path, "<map width=\"4\" height=\"4\" tilewidth=\"8\" tileheight=\"8\" " +
                               orientation + ">" + row.inner + "</map>");
    ::testing::internal::CaptureStdout();
    TMXTiledMap* map = TMXTiledMap::create(path);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(map, nullptr);
    std::vector<std::string> lines;
    // Cuts the output at line breaks and keeps the lines that begin with "TMX:", so other logging
    // during the load does no harm. A last line without a line break ends at the end of the text;
    // the next start then lies past the end and stops the loop.
    for (size_t at = 0, end; at < out.size(); at = end + 1) {
        end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        if (out.compare(at, 4, "TMX:") == 0) lines.push_back(out.substr(at, end - at));
    }
    EXPECT_EQ(lines, std::vector<std::string>{"TMX: " + path + ": " + row.line});
}

INSTANTIATE_TEST_SUITE_P(Kinds, TMXUnreadTest, mosaic_params::ValuesIn(unreadRows()),
                         [](const ::testing::TestParamInfo<TMXUnreadRow>& info) {
                             return info.param.name;
                         });

// The table has a row for every kind the reader says.
TEST(TMXUnreadKinds, EveryKindHasARow) {
    std::vector<bool> seen(TMXNotices::kKindCount, false);
    for (const TMXUnreadRow& row : unreadRows()) seen[size_t(row.kind)] = true;
    for (int kind = 0; kind < TMXNotices::kKindCount; ++kind)
        EXPECT_TRUE(seen[size_t(kind)]) << "kind " << kind;
}

// Maps saved by Tiled with most kinds at once: one line a kind, each naming
// the map's file; the tiles that are drawn come from the tile set.
TEST_F(TMXTiledMapTest, TiledMapsWithWhatIsNotReadSayEachKindOnce) {
    // Only the start of each line is given, up to the colon where the explanation begins; the full
    // wording is checked by the rows above.
    const struct {
        const char* file;
        std::vector<std::string> starts;
    } maps[] = {
        {"unread-kinds.tmx",
         {"tile set \"colours\" draws its tiles offset by 0,4 pixels:",
          "tile 0 of tile set \"colours\" is animated (and 1 more like it):",
          "tile set \"pictures\" is a collection of images:",
          "layer \"mixed\" is offset by 4,2 pixels (and 1 more like it):",
          "image layer \"sky\" (and 1 more like it):",
          "object 1 comes from the template crate.tx (and 1 more like it):",
          "object \"sign\" is a text object (and 1 more like it):",
          "layer \"mixed\" draws from tile set \"more colours\" (GIDs from 7) and 6 cell(s) name "
          "tiles of other tile sets (one names 1) (and 1 more like it):"}},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.file);
        ::testing::internal::CaptureStdout();
        TMXTiledMap* map = TMXTiledMap::create(tmxFixture(m.file));
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_NE(map, nullptr);
        const std::string prefix = "TMX: " + tmxFixture(m.file) + ": ";
        size_t lines = 0;
        for (size_t at = out.find("TMX:"); at != std::string::npos; at = out.find("TMX:", at + 1))
            ++lines;
        // The count of all notices and the search for each start work together: the first catches
        // a line nobody expects, the second a missing or repeated one.
        EXPECT_EQ(lines, m.starts.size()) << out;
        for (const std::string& start : m.starts) {
            const size_t at = out.find(prefix + start);
            EXPECT_NE(at, std::string::npos) << start << "\n" << out;
            EXPECT_EQ(out.find(prefix + start, at + 1), std::string::npos) << start;
        }
    }
}

// ------------------------------------------------- a layer's tile set

// A layer draws from the last of the sheets its cells use: a cell of an
// image collection, or a GID past the tiles its set states, never chooses
// it, and a cell turned by the hexagonal 120 degrees chooses by its id (the
// fourth flag bit is no part of it). Its other cells are drawn; those it
// cannot draw stay readable and are counted in the map's line.
struct TMXTileSetChoiceRow {
    // The cells are the raw values written to the file, flags included. The number of quads is
    // lower than the number of filled cells whenever some of them cannot be drawn from the chosen
    // set.
    const char* name;
    std::string tilesets;
    std::vector<uint32_t> cells;  // of a 4 x 1 layer
    const char* chosen;           // null: no layer made
    int quads;
    const char* line;  // a part of the map's one line
};

// Unlike sheet, this states its four tiles, so a set from GID 5 is known to end at 8 before any
// picture is read. That is what lets a GID such as 9 or 99 be ruled out when the layer's set is
// chosen.
std::string declaredSheet(uint32_t firstGid, const std::string& name) {
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name +
           "\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"2\"><image source=\"tiles.png\" "
           "width=\"16\" height=\"16\"/></tileset>";
}

class TMXTileSetChoiceTest : public TMXTiledMapTest, public ::testing::WithParamInterface<TMXTileSetChoiceRow> {};

// The output is checked before the early return, so a row that expects no layer still has its
// notice checked.
TEST_P(TMXTileSetChoiceTest, LayerKeepsEveryCellItCanDraw) {
    const TMXTileSetChoiceRow& row = GetParam();
    ::testing::internal::CaptureStdout();
    TMXTiledMap* map = fromXML(row.tilesets + plainLayer("bridge", 4, 1, row.cells));
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("bridge");
    EXPECT_NE(out.find(row.line), std::string::npos) << out;
    if (!row.chosen) {
        EXPECT_EQ(layer, nullptr);
        return;
    }
    ASSERT_NE(layer, nullptr) << out;
    EXPECT_EQ(layer->getTileSet()->_name, row.chosen);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), row.quads);
    // Cells that were not drawn have to read back too: in the row {1, 2, 5, 3} the 5 belongs to
    // the collection and has no quad, yet the layer still gives 5 at x = 2. The mask takes the
    // flags off the expected value, as getTileGIDAt returns the id without them.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(layer->getTileGIDAt(Vec2(float(x), 0)), row.cells[size_t(x)] & kTMXTileIdMask)
            << x;
}

// With "low" at 1 to 4 and "high" at 5 to 8, the cells {1, 2, 99, 6} choose "high" because of the
// 6. One quad is made, and the 1 and 2 are the two cells counted as belonging to other sets. Put 0
// in place of the 6 and nothing usable reaches "high": the 99 does not choose it, "low" is taken,
// and 1 and 2 are drawn.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXTileSetChoiceTest,
    mosaic_params::Values(
        TMXTileSetChoiceRow{"OneCellOfACollection",
                            sheet(1) + imageCollection(5, "props"),
                            {1, 2, 5, 3},
                            "colours",
                            3,
                            "1 cell(s) name tiles of other tile sets (one names 5)"},
        TMXTileSetChoiceRow{"PastTheLastSetACollection",
                            sheet(1) + imageCollection(5, "props"),
                            {1, 99999, 0, 4},
                            "colours",
                            2,
                            "(one names 99999)"},
        TMXTileSetChoiceRow{"PastTheTilesTheLastSheetStates",
                            declaredSheet(1, "low") + declaredSheet(5, "high"),
                            {1, 2, 99, 6},
                            "high",
                            1,
                            "2 cell(s) name tiles of other tile sets"},
        TMXTileSetChoiceRow{"PastEverySheet",
                            declaredSheet(1, "low") + declaredSheet(5, "high"),
                            {1, 2, 99, 0},
                            "low",
                            2,
                            "(one names 99)"},
        TMXTileSetChoiceRow{"TurnedCellOfTheFirstSheet",
                            sheet(1, "low") + sheet(5, "high"),
                            {1, 2, 2u | kTMXTileHexagonal120Flag, 0},
                            "low",
                            3,
                            ""},
        TMXTileSetChoiceRow{"OnlyACollection",
                            sheet(1) + imageCollection(5, "props"),
                            {5, 5, 0, 5},
                            nullptr,
                            0,
                            "tile set \"props\" is a collection of images"},
        // GID 9 is the first past the four tiles "high" states.
        TMXTileSetChoiceRow{"JustPastTheTilesTheLastSheetStates",
                            declaredSheet(1, "low") + declaredSheet(5, "high"),
                            {1, 2, 9, 0},
                            "low",
                            2,
                            "(one names 9)"},
        TMXTileSetChoiceRow{"OnlyPastTheTilesOfASheet",
                            declaredSheet(1, "low"),
                            {99, 0, 99, 0},
                            "low",
                            0,
                            "2 cell(s) name a tile past its tile set \"low\""},
        // No cell is drawn: the layer is kept by the last set its cells
        // reach, not by the first cell's.
        TMXTileSetChoiceRow{
            "NothingDrawnFromTwoSets",
            declaredSheet(1, "low") + imageCollection(5, "props") + declaredSheet(9, "high"),
            {5, 99, 6, 0},
            "high",
            0,
            "draws from tile set \"high\" (GIDs from 9)"},
        // The layer's set ends where the next set begins, not the last.
        TMXTileSetChoiceRow{
            "CellsOfTheNextSetAndTheLast",
            declaredSheet(1, "low") + imageCollection(5, "props") + declaredSheet(9, "high"),
            {1, 5, 99, 0},
            "low",
            1,
            "2 cell(s) name tiles of other tile sets"}),
    [](const ::testing::TestParamInfo<TMXTileSetChoiceRow>& info) {
        return std::string(info.param.name);
    });

// ------------------------------------------ an external tile set's picture

// An external tile set's picture is looked for beside the tile set's file,
// then beside the map; the line names both places when neither holds it.
struct TMXTileSetPictureRow {
    // The folders are relative to the map's and end in a slash, as they are put straight in front
    // of the picture's name.
    const char* name;
    std::vector<std::string> pictureIn;  // the folders under the map's that hold tiles.png
    const char* drawnFrom;               // null: not drawn
};

class TMXTileSetPictureTest : public TMXTiledMapTest, public ::testing::WithParamInterface<TMXTileSetPictureRow> {};

// The picture is the only thing that moves between rows; the tile set's file and the map's text
// stay the same. All 16 cells name GID 2, so a layer that is drawn has exactly 16 quads.
TEST_P(TMXTileSetPictureTest, PictureBesideTheTileSetThenBesideTheMap) {
    const std::string dir = tileMapScratchDir();
    // Has to come before the copying and writing below, since neither makes a missing folder.
    std::filesystem::create_directories(dir + "sets");
    for (const std::string& folder : GetParam().pictureIn)
        std::filesystem::copy_file(tmxFixture("tiles.png"), dir + folder + "tiles.png");
    writeTileMapFile(dir + "sets/ground.tsx",
                     "<tileset name=\"ground\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"2\">"
                     "<image source=\"tiles.png\" width=\"16\" height=\"16\"/></tileset>");
    writeTileMapFile(dir + "room.tmx", mapOf("<tileset firstgid=\"1\" source=\"sets/ground.tsx\"/>" +
                                             plainLayer("floor", 4, 4, std::vector<uint32_t>(16, 2))));
    ::testing::internal::CaptureStdout();
    TMXTiledMap* map = TMXTiledMap::create(dir + "room.tmx");
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(map, nullptr);
    TMXLayer* floor = map->getLayer("floor");
    // The test is on the pointer: null stands for a picture found nowhere, while a row for the
    // map's own folder goes on to the checks of the layer.
    if (!GetParam().drawnFrom) {
        EXPECT_EQ(floor, nullptr);
        EXPECT_NE(out.find("the image " + dir + "sets/tiles.png (looked for beside its tile set, and beside the "
                           "map as " + dir + "tiles.png) cannot be loaded"),
                  std::string::npos)
            << out;
        return;
    }
    ASSERT_NE(floor, nullptr) << out;
    // The path tells which copy was used. With a picture in both places the one beside the tile
    // set wins, though the drawn result would look the same.
    EXPECT_EQ(floor->getTileSet()->_sourceImage, dir + GetParam().drawnFrom + "tiles.png");
    EXPECT_EQ(floor->getTextureAtlas()->getTotalQuads(), 16);
    // Finding the picture only in the second place is no fault, so nothing may be said about it.
    EXPECT_EQ(out.find("TMX:"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Rows, TMXTileSetPictureTest,
                         mosaic_params::Values(TMXTileSetPictureRow{"BesideTheTileSet", {"sets/"}, "sets/"},
                                               TMXTileSetPictureRow{"BesideTheMap", {""}, ""},
                                               TMXTileSetPictureRow{"InBoth", {"", "sets/"}, "sets/"},
                                               TMXTileSetPictureRow{"InNeither", {}, nullptr}),
                         [](const ::testing::TestParamInfo<TMXTileSetPictureRow>& info) {
                             return std::string(info.param.name);
                         });

// A hidden group's layers are not made, as hidden layers are not; the
// others draw at their groups' opacity.
TEST_F(TMXTiledMapTest, GroupsReachTheirLayers) {
    const std::vector<uint32_t> cells(16, 1);
    TMXTiledMap* map = fromXML(sheet(1) + "<group name=\"torch\" opacity=\"0.4\"><group name=\"flame\" opacity=\"0.5\">" +
                               plainLayer("glow", 4, 4, cells) + "</group>" + plainLayer("stand", 4, 4, cells) +
                               "</group><group name=\"off\" visible=\"0\"><group name=\"in\">" +
                               plainLayer("dark", 4, 4, cells) + "</group></group>" + plainLayer("floor", 4, 4, cells));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLayer("dark"), nullptr);
    const std::pair<const char*, int> opacities[] = {{"glow", 51}, {"stand", 102}, {"floor", 255}};
    for (const auto& [name, opacity] : opacities) {
        TMXLayer* layer = map->getLayer(name);
        ASSERT_NE(layer, nullptr) << name;
        Sprite* tile = layer->getTileAt(Vec2(1, 1));
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_EQ(tile->getOpacity(), opacity) << name;
        // The sprite and the layer's quads hold the opacity separately, so both are checked. Index
        // 5 is cell (1, 1) of a layer four cells wide, 1 + 1 x 4, which holds only because no cell
        // is empty.
        EXPECT_EQ(layer->getTextureAtlas()->peekQuads()[5].bl.colors.a, opacity) << name;
    }
}

// Neither an empty text nor an empty file name gives a map without content: both give null, so
// callers need only the one check.
TEST_F(TMXTiledMapTest, EmptyTextGivesNoMap) {
    EXPECT_EQ(TMXTiledMap::createWithXML("", std::string(MOSAIC_FIXTURES_DIR) + "/tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::create(""), nullptr);
}

}  // namespace tmx_tiled_map_test
}  // namespace mosaic
