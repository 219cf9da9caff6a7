/*
 * Checks how map text becomes a TMXMapInfo record, from fixture files, from files written to a
 * scratch folder and from XML built in the tests. Most tests follow one path: make the record with
 * create or createWithXML, assert that it exists, then compare its layers, tile sets, object
 * groups and properties with values worked out by hand. Tables of rows drive the rules that have
 * many cases, such as opacity, property text, sheet rectangles and unusable input. The content
 * scale factor and the autorelease pool are shared by the whole process, so the common fixture
 * resets the one and clears the other around each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "actions/TileMapTestSupport.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXObjectGroup.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"

namespace mosaic {
namespace tmx_map_info_test {

using namespace tilemaptest;

// Copies a layer's gids into a vector so that they can be compared as a whole. A null layer or one
// without tiles gives an empty vector, so a failed read shows up as a size mismatch instead of a
// crash.
std::vector<uint32_t> gidsOf(TMXLayerInfo* layer) {
    std::vector<uint32_t> out;
    if (!layer || !layer->_tiles) return out;
    // The tile array is a bare pointer with no length of its own, so the number of cells has to
    // come from the layer size. A 4 by 3 layer gives 12.
    const long long cells = TMXMapInfo::layerCellCount(layer->_layerSize);
    out.assign(layer->_tiles, layer->_tiles + cells);
    return out;
}

// A one-layer map around the given data element, as TMX text.
std::string mapText(const std::string& inner, const std::string& mapAttributes = "width=\"2\" height=\"2\"") {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" " + mapAttributes +
           " tilewidth=\"8\" tileheight=\"8\">\n" + inner + "\n</map>\n";
}

// Common base for the tests that read maps. Positions depend on the Director's scale factor, so
// each test starts at 1 whatever ran before it.
class TMXMapInfoTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->setContentScaleFactor(1.0f); }
    void TearDown() override {
        // Runs even when an ASSERT has left the test early, so a test that sets the factor to 2
        // cannot shift the positions another test expects.
        Director::getInstance()->setContentScaleFactor(1.0f);
        // The tests never release the maps they make; clearing the current pool drops what a test
        // has left in it before the next one starts.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
};

// ------------------------------------------------------- maps saved by Tiled

class TMXMapInfoEncodingTest : public TMXMapInfoTest, public ::testing::WithParamInterface<const char*> {};

// Runs once for each of the four files listed below. The expected values do not depend on the
// file, so a difference between the ways of storing tile data fails for that file alone.
TEST_P(TMXMapInfoEncodingTest, EveryEncodingGivesTheSameMap) {
    TMXMapInfo* info = TMXMapInfo::create(tmxFixture(GetParam()));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getOrientation(), TMXOrientationOrtho);
    EXPECT_EQ(info->getMapSize(), Size(4, 3));
    EXPECT_EQ(info->getTileSize(), Size(8, 8));
    EXPECT_EQ(info->getTMXFileName(), tmxFixture(GetParam()));

    // ASSERT rather than EXPECT, because the at() calls that follow need these entries to exist; a
    // failed ASSERT leaves the test here.
    ASSERT_EQ(info->getLayers().size(), 3u);
    TMXLayerInfo* ground = info->getLayers().at(0);
    EXPECT_EQ(ground->_name, "ground");
    EXPECT_EQ(ground->_layerSize, Size(4, 3));
    EXPECT_EQ(gidsOf(ground), std::vector<uint32_t>(std::begin(kOrthoGround), std::end(kOrthoGround)));
    EXPECT_TRUE(ground->_visible);
    EXPECT_EQ(ground->_opacity, 255);
    EXPECT_EQ(ground->getProperties().at("depth").asString(), "low");

    TMXLayerInfo* hidden = info->getLayers().at(1);
    EXPECT_FALSE(hidden->_visible);
    // Round brackets are needed: they mean twelve copies of gid 1, one for each cell of the 4 by 3
    // layer, where braces would mean a list of two numbers.
    EXPECT_EQ(gidsOf(hidden), std::vector<uint32_t>(12, 1u));
    TMXLayerInfo* decor = info->getLayers().at(2);
    EXPECT_EQ(decor->_opacity, 127);
    EXPECT_EQ(gidsOf(decor), std::vector<uint32_t>(12, 0u));

    ASSERT_EQ(info->getTilesets().size(), 1u);
    TMXTilesetInfo* tileset = info->getTilesets().at(0);
    EXPECT_EQ(tileset->_name, "colours");
    EXPECT_EQ(tileset->_firstGid, 1u);
    EXPECT_EQ(tileset->_tileSize, Size(8, 8));
    // The record keeps the image name both as the map gives it and resolved against the map's
    // folder.
    EXPECT_EQ(tileset->_originSourceImage, "tiles.png");
    EXPECT_EQ(tileset->_sourceImage, tmxFixture("tiles.png"));
    // The size is still zero after reading. getRectForGID derives its columns from it, so until
    // somebody sets the size a rectangle falls into the case without columns, where all tiles lie
    // in one row.
    EXPECT_EQ(tileset->_imageSize, Size(0, 0));

    EXPECT_EQ(info->getProperties().at("title").asString(), "meadow");
    // Tile properties are keyed by gid, not by the id inside the set: with a first gid of 1, key 2
    // belongs to tile id 1.
    ASSERT_EQ(info->getTileProperties().count(2), 1u);
    EXPECT_EQ(info->getTileProperties().at(2).asValueMap().at("kind").asString(), "grass");
}

TEST_P(TMXMapInfoEncodingTest, ObjectsTurnTheirYAxisUpAndKeepTheirPoints) {
    TMXMapInfo* info = TMXMapInfo::create(tmxFixture(GetParam()));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getObjectGroups().size(), 1u);
    TMXObjectGroup* group = info->getObjectGroups().at(0);
    EXPECT_EQ(group->getGroupName(), "spawns");
    EXPECT_EQ(group->getProperty("team").asString(), "red");
    ASSERT_EQ(group->getObjects().size(), 4u);

    const ValueMap hero = group->getObject("hero");
    EXPECT_EQ(hero.at("type").asString(), "player");
    EXPECT_FLOAT_EQ(hero.at("x").asFloat(), 8.0f);
    // The map is 3 tiles of 8 pixels high, so 24. The object's y of 4 and its height of 8 are
    // taken off, which gives 12: the distance from the bottom of the map to the object's lower
    // edge.
    EXPECT_FLOAT_EQ(hero.at("y").asFloat(), 24.0f - 4.0f - 8.0f);
    EXPECT_FLOAT_EQ(hero.at("width").asFloat(), 8.0f);
    EXPECT_FLOAT_EQ(hero.at("height").asFloat(), 8.0f);
    EXPECT_EQ(hero.at("hp").asString(), "3");
    // An object that shows no tile still has the gid key, with a null value.
    EXPECT_TRUE(hero.at("gid").isNull());

    const ValueMap zone = group->getObject("zone");
    ASSERT_EQ(zone.count("points"), 1u);
    const ValueVector& points = zone.at("points").asValueVector();
    ASSERT_EQ(points.size(), 3u);
    // Points are whole numbers relative to their object, and their y is not turned over as the
    // object's own y is.
    EXPECT_EQ(points[1].asValueMap().at("x").asInt(), 8);
    EXPECT_EQ(points[1].asValueMap().at("y").asInt(), 0);
    EXPECT_EQ(points[2].asValueMap().at("y").asInt(), 8);

    const ValueMap path = group->getObject("path");
    ASSERT_EQ(path.count("polylinePoints"), 1u);
    EXPECT_EQ(path.at("polylinePoints").asValueVector().size(), 2u);
    EXPECT_EQ(path.at("polylinePoints").asValueVector()[1].asValueMap().at("x").asInt(), 4);

    // The fourth object has no name: its null name reads as "".
    const ValueMap unnamed = group->getObject("");
    // getObject answers an unknown name with an empty map, so this has to hold before the at()
    // calls below can find their keys.
    ASSERT_FALSE(unnamed.empty());
    EXPECT_TRUE(unnamed.at("name").isNull());
    EXPECT_FLOAT_EQ(unnamed.at("x").asFloat(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(TiledMaps, TMXMapInfoEncodingTest,
                         mosaic_params::Values("ortho-xml.tmx", "ortho-base64.tmx", "ortho-zlib.tmx", "ortho-gzip.tmx"));

struct TMXMapInfoOrientationRow {
    const char* file;
    int orientation;
};

class TMXMapInfoOrientationTest : public TMXMapInfoTest,
                                  public ::testing::WithParamInterface<TMXMapInfoOrientationRow> {};

// The same nine gids are expected from all three files: the orientation changes how a map is laid
// out, not the order in which its cells are stored.
TEST_P(TMXMapInfoOrientationTest, ReadsTheOrientationAndTheTiles) {
    TMXMapInfo* info = TMXMapInfo::create(tmxFixture(GetParam().file));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getOrientation(), GetParam().orientation);
    EXPECT_EQ(info->getTileSize(), Size(16, 8));
    ASSERT_EQ(info->getLayers().size(), 1u);
    // The extra brackets keep the preprocessor from splitting the braced list at its commas into
    // further macro arguments.
    EXPECT_EQ(gidsOf(info->getLayers().at(0)), (std::vector<uint32_t>{1, 2, 3, 4, 1, 2, 3, 4, 1}));
}

INSTANTIATE_TEST_SUITE_P(TiledMaps, TMXMapInfoOrientationTest,
                         mosaic_params::Values(TMXMapInfoOrientationRow{"iso.tmx", TMXOrientationIso},
                                           TMXMapInfoOrientationRow{"hex.tmx", TMXOrientationHex},
                                           TMXMapInfoOrientationRow{"staggered.tmx", TMXOrientationStaggered}));

// The second set's content comes from a file of its own, but its first gid comes from the map:
// gids 5 and 8 in the second layer are that set's tiles 0 and 3.
TEST_F(TMXMapInfoTest, ExternalTilesetTakesTheMapsFirstGidAndResolvesAgainstTheMap) {
    TMXMapInfo* info = TMXMapInfo::create(tmxFixture("external.tmx"));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 2u);
    TMXTilesetInfo* shared = info->getTilesets().at(1);
    EXPECT_EQ(shared->_name, "shared");
    EXPECT_EQ(shared->_firstGid, 5u);
    EXPECT_EQ(shared->_sourceImage, tmxFixture("tiles.png"));
    EXPECT_EQ(info->getExternalTilesetFileName(), "shared.tsx");
    ASSERT_EQ(info->getLayers().size(), 2u);
    EXPECT_EQ(gidsOf(info->getLayers().at(1)), (std::vector<uint32_t>{5, 0, 0, 8}));
}

TEST_F(TMXMapInfoTest, ExternalFirstGidOverridesTheFileAndTheNextTilesetReadsItsOwn) {
    // The folder name has to end in a separator, since file names are simply appended to it.
    const std::string dir = tileMapScratchDir();
    writeTileMapFile(dir + "set.tsx",
                     "<?xml version=\"1.0\"?><tileset firstgid=\"3\" name=\"outside\" tilewidth=\"8\" "
                     "tileheight=\"8\"><image source=\"sheet.png\"/></tileset>");
    // Four tileset elements lead to three records. The first takes 41 from the map over the 3 in
    // set.tsx, and the second must read its own 7 rather than the 41 kept for the outside file.
    // The third finds no file and leaves no record, and its 90 must not reach the fourth.
    writeTileMapFile(dir + "map.tmx", mapText("<tileset firstgid=\"41\" source=\"set.tsx\"/>"
                                              "<tileset firstgid=\"7\" name=\"inside\" tilewidth=\"8\" "
                                              "tileheight=\"8\"/>"
                                              "<tileset firstgid=\"90\" source=\"missing.tsx\"/>"
                                              "<tileset firstgid=\"60\" name=\"after\"/>"));
    TMXMapInfo* info = TMXMapInfo::create(dir + "map.tmx");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 3u);
    EXPECT_EQ(info->getTilesets().at(0)->_name, "outside");
    EXPECT_EQ(info->getTilesets().at(0)->_firstGid, 41u);
    EXPECT_EQ(info->getTilesets().at(0)->_sourceImage, dir + "sheet.png");
    EXPECT_EQ(info->getTilesets().at(1)->_firstGid, 7u);
    // The missing file never closed a tileset; the next one still reads its own.
    EXPECT_EQ(info->getTilesets().at(2)->_firstGid, 60u);
    EXPECT_EQ(info->getExternalTilesetFileName(), "missing.tsx");
}

// A tile set that leads back to itself must not be followed without end. It leaves no record, and
// the map's layer is still read with all four gids.
TEST_F(TMXMapInfoTest, SelfReferencingTilesetStopsAfterOneLevel) {
    TMXMapInfo* info = TMXMapInfo::create(tmxHostile("self-tileset.tmx"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->getTilesets().empty());
    ASSERT_EQ(info->getLayers().size(), 1u);
    EXPECT_EQ(gidsOf(info->getLayers().at(0)), (std::vector<uint32_t>{1, 2, 3, 4}));
}

// ----------------------------------------------------- attribute rules

// A layer's own visibility and opacity, and those of the group layers it
// sits in (outermost first): opacities multiply, one hidden group hides it.
struct TMXMapInfoLayerAttributeRow {
    // Raw attribute text, pasted into the layer's start tag; an empty string means that the
    // defaults apply.
    const char* attributes;
    bool visible;
    int opacity;
    // The layer's x and y exactly as written. Unlike an object group's position, they are not
    // multiplied by the tile size.
    Vec2 offset;
    std::vector<std::string> groups;
};

class TMXMapInfoLayerAttributeTest : public TMXMapInfoTest,
                                     public ::testing::WithParamInterface<TMXMapInfoLayerAttributeRow> {};

TEST_P(TMXMapInfoLayerAttributeTest, VisibleOpacityAndOffset) {
    std::string inner = std::string("<layer name=\"l\" width=\"2\" height=\"2\" ") + GetParam().attributes + "/>";
    // Each pass wraps what has been built so far, so going backwards makes the first entry of the
    // list the outermost group.
    for (auto group = GetParam().groups.rbegin(); group != GetParam().groups.rend(); ++group)
        inner = "<group name=\"g\" " + *group + ">" + inner + "</group>";
    // A layer after the groups has none of theirs.
    TMXMapInfo* info = TMXMapInfo::createWithXML(mapText(inner + "<layer name=\"after\" width=\"2\" height=\"2\"/>"), "");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getLayers().size(), 2u);
    TMXLayerInfo* layer = info->getLayers().at(0);
    EXPECT_EQ(layer->_visible, GetParam().visible);
    EXPECT_EQ(layer->_opacity, GetParam().opacity);
    EXPECT_EQ(layer->_offset, GetParam().offset);
    // A layer without a data element has no tile array at all, not an array of zeros.
    EXPECT_EQ(layer->_tiles, nullptr);
    EXPECT_TRUE(info->getLayers().at(1)->_visible);
    EXPECT_EQ(info->getLayers().at(1)->_opacity, 255);
}

// Opacity is multiplied through the groups, scaled to 255 and cut to a whole number: 0.5 gives
// 127.5 and so 127, while 0.8 inside two groups of 0.5 gives 0.2 and so 51. A visible layer in a
// visible group is still hidden when a group further out is not visible. The last row shows that a
// group's offsetx leaves the layer's offset at zero.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXMapInfoLayerAttributeTest,
    mosaic_params::Values(TMXMapInfoLayerAttributeRow{"", true, 255, Vec2(0, 0), {}},
                      TMXMapInfoLayerAttributeRow{"visible=\"0\"", false, 255, Vec2(0, 0), {}},
                      TMXMapInfoLayerAttributeRow{"visible=\"false\"", false, 255, Vec2(0, 0), {}},
                      TMXMapInfoLayerAttributeRow{"visible=\"1\" opacity=\"0.5\"", true, 127, Vec2(0, 0), {}},
                      TMXMapInfoLayerAttributeRow{"opacity=\"0\" x=\"2\" y=\"-1.5\"", true, 0, Vec2(2, -1.5f), {}},
                      TMXMapInfoLayerAttributeRow{"opacity=\"1\"", true, 255, Vec2(0, 0), {}},
                      TMXMapInfoLayerAttributeRow{"", true, 127, Vec2(0, 0), {"opacity=\"0.5\""}},
                      TMXMapInfoLayerAttributeRow{"opacity=\"0.8\"", true, 51, Vec2(0, 0),
                                                  {"opacity=\"0.5\"", "opacity=\"0.5\""}},
                      TMXMapInfoLayerAttributeRow{"opacity=\"0.5\"", true, 127, Vec2(0, 0), {"opacity=\"1\"", ""}},
                      TMXMapInfoLayerAttributeRow{"", false, 255, Vec2(0, 0), {"visible=\"0\""}},
                      TMXMapInfoLayerAttributeRow{"visible=\"1\"", false, 255, Vec2(0, 0),
                                                  {"", "visible=\"0\"", "visible=\"1\""}},
                      TMXMapInfoLayerAttributeRow{"", true, 255, Vec2(0, 0), {"visible=\"1\" offsetx=\"4\""}}));

// A group's and an image layer's properties are their own (not read): they
// never fall to the map, or to the tile set's tile, read before them; a
// layer inside the group keeps its own.
struct TMXPropertyOwnerRow {
    const char* name;
    const char* before;  // what stands between the map's start and the element
    // Tag name of the element under test, either group or imagelayer. It also decides what is
    // nested inside the element and which extra check runs.
    const char* element;
};

class TMXPropertyOwnerTest : public TMXMapInfoTest,
                             public ::testing::WithParamInterface<TMXPropertyOwnerRow> {};

TEST_P(TMXPropertyOwnerTest, PropertiesStayWithTheirElement) {
    // Held as a std::string so that the comparisons below compare text and not pointers.
    const std::string element = GetParam().element;
    const std::string inside = element == "group" ? "<layer name=\"in\" width=\"2\" height=\"2\"><properties>"
                                                    "<property name=\"own\" value=\"layer\"/></properties></layer>"
                                                  : "<image source=\"sky.png\"/>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(
        mapText(std::string(GetParam().before) + "<" + element + " name=\"e\"><properties><property name=\"q\" "
                "value=\"its own\"/></properties>" + inside + "</" + element + ">"),
        "");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getProperties().count("q"), 0u);
    // In the rows that put a tile first, that tile has a record even though it is empty, so a
    // property that strayed to it would be found here.
    for (const auto& tile : info->getTileProperties())
        EXPECT_EQ(tile.second.asValueMap().count("q"), 0u) << "tile " << tile.first;
    if (element == "group") {
        ASSERT_EQ(info->getLayers().size(), 1u);
        // Compares the whole map, so the test fails both when the group's q reaches the layer and
        // when the layer loses its own property.
        EXPECT_EQ(info->getLayers().at(0)->getProperties(), ValueMap({{"own", Value("layer")}}));
    }
}

// The names at the front of the rows become part of the test names, which gtest requires to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXPropertyOwnerTest,
    mosaic_params::Values(
        TMXPropertyOwnerRow{"GroupAfterTheMap", "", "group"},
        TMXPropertyOwnerRow{"GroupAfterATile", "<tileset firstgid=\"1\" name=\"t\"><tile id=\"0\"/></tileset>",
                            "group"},
        TMXPropertyOwnerRow{"ImageLayerAfterTheMap", "", "imagelayer"},
        TMXPropertyOwnerRow{"ImageLayerAfterATile",
                            "<tileset firstgid=\"1\" name=\"t\"><tile id=\"0\"/></tileset>", "imagelayer"}),
    [](const ::testing::TestParamInfo<TMXPropertyOwnerRow>& info) { return std::string(info.param.name); });

// Gids are unsigned, so a plain conversion would turn -4 into a number above four billion. The
// reader gives 0 instead.
TEST_F(TMXMapInfoTest, NegativeFirstGidBecomesZero) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(mapText("<tileset firstgid=\"-4\" name=\"n\"/>"), "");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 1u);
    EXPECT_EQ(info->getTilesets().at(0)->_firstGid, 0u);
}

// The word begins with a valid orientation, so this also shows that the whole value has to match
// and not just its start.
TEST_F(TMXMapInfoTest, UnknownOrientationKeepsOrthogonal) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(
        "<map orientation=\"hexagonalish\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>", "");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getOrientation(), TMXOrientationOrtho);
}

struct TMXMapInfoPlainRow {
    const char* tiles;
    std::vector<uint32_t> gids;
};

class TMXMapInfoPlainTest : public TMXMapInfoTest, public ::testing::WithParamInterface<TMXMapInfoPlainRow> {};

// The layer has 2 by 2 cells and the tile elements fill them in document order, whatever their
// number.
TEST_P(TMXMapInfoPlainTest, TileElementsFillTheLayerInOrder) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(
        mapText(std::string("<layer name=\"l\" width=\"2\" height=\"2\"><data>") + GetParam().tiles + "</data></layer>"),
        "");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getLayers().size(), 1u);
    EXPECT_EQ(gidsOf(info->getLayers().at(0)), GetParam().gids);
}

// A fifth tile is dropped and a missing fourth reads as 0. A tile without a gid still uses up a
// cell, so the ones after it keep their places. The large numbers are gids with flip bits:
// 3758096388 is 0xE0000000 plus 4, beyond a signed 32-bit int, so they have to be read as
// unsigned.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXMapInfoPlainTest,
    mosaic_params::Values(
        TMXMapInfoPlainRow{"<tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"3\"/><tile gid=\"4\"/><tile gid=\"5\"/>",
                           {1, 2, 3, 4}},
        TMXMapInfoPlainRow{"<tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"3\"/>", {1, 2, 3, 0}},
        TMXMapInfoPlainRow{"<tile gid=\"2147483649\"/><tile/><tile gid=\"3758096388\"/><tile gid=\"7\"/>",
                           {0x80000001u, 0, 0xE0000004u, 7}}));

// Both texts hold the same characters in the same order; the second adds blanks, tabs and line
// breaks before, between and after them. Tight is checked against known gids first, so that two
// equally wrong results cannot pass.
TEST_F(TMXMapInfoTest, Base64WithLineBreaksAndBlanksDecodesAsWithout) {
    const std::string layer = "<layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"base64\">";
    TMXMapInfo* tight = TMXMapInfo::createWithXML(
        mapText(layer + "AQAAAAIAAAADAAAABAAAAA==</data></layer>"), "");
    TMXMapInfo* loose = TMXMapInfo::createWithXML(
        mapText(layer + "\n   AQAA AAIA\n\tAAAD AAAA\r\n  BAAA AA==\n  </data></layer>"), "");
    ASSERT_NE(tight, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(gidsOf(tight->getLayers().at(0)), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(gidsOf(loose->getLayers().at(0)), gidsOf(tight->getLayers().at(0)));
}

// The map is 10 tiles of 32 pixels high, so 320; less the y of 20 and the height of 8, the object
// ends up at 292. It has no width attribute, which reads as 0.
TEST_F(TMXMapInfoTest, ObjectPositionUsesMapHeightAndScale) {
    const std::string map =
        "<map width=\"10\" height=\"10\" tilewidth=\"32\" tileheight=\"32\"><objectgroup name=\"g\">"
        "<object name=\"a\" x=\"10\" y=\"20\" height=\"8\"/></objectgroup></map>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(map, "");
    ASSERT_NE(info, nullptr);
    ValueMap a = info->getObjectGroups().at(0)->getObject("a");
    EXPECT_FLOAT_EQ(a.at("x").asFloat(), 10.0f);
    EXPECT_FLOAT_EQ(a.at("y").asFloat(), 292.0f);
    EXPECT_FLOAT_EQ(a.at("width").asFloat(), 0.0f);

    // The same text is read again with a factor of 2, and every number is halved: x from 10 to 5,
    // y from 292 to 146, height from 8 to 4. TearDown puts the factor back.
    Director::getInstance()->setContentScaleFactor(2.0f);
    info = TMXMapInfo::createWithXML(map, "");
    ASSERT_NE(info, nullptr);
    a = info->getObjectGroups().at(0)->getObject("a");
    EXPECT_FLOAT_EQ(a.at("x").asFloat(), 5.0f);
    EXPECT_FLOAT_EQ(a.at("y").asFloat(), 146.0f);
    EXPECT_FLOAT_EQ(a.at("height").asFloat(), 4.0f);
}

// A group's x and y count in tiles, so 1 and 2 become 8 and 16 pixels. The object lands at 3 + 8 =
// 11 across and at 32 - 4 - 16 = 12 up: the offset is added to x but taken off the turned y.
TEST_F(TMXMapInfoTest, GroupOffsetMovesObjectsAndPoints) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(
        "<map width=\"4\" height=\"4\" tilewidth=\"8\" tileheight=\"8\"><objectgroup name=\"g\" x=\"1\" y=\"2\">"
        "<object name=\"p\" x=\"3\" y=\"4\"><polygon points=\"1,2  5.9,6 7\"/></object></objectgroup></map>",
        "");
    ASSERT_NE(info, nullptr);
    TMXObjectGroup* group = info->getObjectGroups().at(0);
    EXPECT_EQ(group->getPositionOffset(), Vec2(8, 16));
    const ValueMap p = group->getObject("p");
    EXPECT_FLOAT_EQ(p.at("x").asFloat(), 11.0f);
    EXPECT_FLOAT_EQ(p.at("y").asFloat(), 32.0f - 4.0f - 16.0f);
    const ValueVector& points = p.at("points").asValueVector();
    ASSERT_EQ(points.size(), 4u);
    // The offset is added to points on both axes, as their y still runs downwards: 1,2 becomes
    // 9,18.
    EXPECT_EQ(points[0].asValueMap().at("x").asInt(), 9);
    EXPECT_EQ(points[0].asValueMap().at("y").asInt(), 18);
    // Two blanks in a row leave an empty point between the neighbours.
    EXPECT_TRUE(points[1].asValueMap().empty());
    // 5.9 is cut to 5 before the 8 is added, which gives 13.
    EXPECT_EQ(points[2].asValueMap().at("x").asInt(), 13);
    EXPECT_EQ(points[2].asValueMap().at("y").asInt(), 22);
    EXPECT_EQ(points[3].asValueMap().at("x").asInt(), 15);
    // A point written without a comma has an x but no y key at all, so code that reads points has
    // to check for the key.
    EXPECT_EQ(points[3].asValueMap().count("y"), 0u);
}

// When a name occurs twice, the first value stays for the map, a layer and an object group, while
// the last one wins for a tile and an object. An object's properties share one map with its
// built-in fields, so a property called x replaces the position.
TEST_F(TMXMapInfoTest, PropertyPrecedenceFollowsTheRecord) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(
        "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<properties><property name=\"k\" value=\"first\"/><property name=\"k\" value=\"second\"/></properties>"
        "<tileset firstgid=\"10\" name=\"t\"><property name=\"setprop\" value=\"tomap\"/>"
        "<tile id=\"2\"><property name=\"a\" value=\"1\"/><property name=\"a\" value=\"2\"/></tile>"
        "<tile id=\"3\"/></tileset>"
        "<layer name=\"l\" width=\"1\" height=\"1\"><property name=\"k\" value=\"one\"/>"
        "<property name=\"k\" value=\"two\"/></layer>"
        "<objectgroup name=\"g\"><property name=\"k\" value=\"g1\"/><property name=\"k\" value=\"g2\"/>"
        "<object name=\"o\" x=\"1\" y=\"1\"><property name=\"k\" value=\"o1\"/><property name=\"k\" value=\"o2\"/>"
        "<property name=\"x\" value=\"left\"/></object></objectgroup></map>",
        "");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getProperties().at("k").asString(), "first");
    // A property inside a tile set but outside any tile ends up with the map.
    EXPECT_EQ(info->getProperties().at("setprop").asString(), "tomap");
    // Tile id 2 in a set that starts at gid 10 is stored under 12.
    EXPECT_EQ(info->getTileProperties().at(12).asValueMap().at("a").asString(), "2");
    // A tile without properties still gets an entry, which is empty.
    ASSERT_EQ(info->getTileProperties().count(13), 1u);
    EXPECT_TRUE(info->getTileProperties().at(13).asValueMap().empty());
    EXPECT_EQ(info->getLayers().at(0)->getProperties().at("k").asString(), "one");
    TMXObjectGroup* group = info->getObjectGroups().at(0);
    EXPECT_EQ(group->getProperty("k").asString(), "g1");
    const ValueMap o = group->getObject("o");
    EXPECT_EQ(o.at("k").asString(), "o2");
    EXPECT_EQ(o.at("x").asString(), "left");
}

// Saved by Tiled: a tile's collision shapes stay out of the map's object
// groups (they are not read), and text with line breaks, which Tiled writes
// as the property's element text, is kept for the map, a layer, an object
// and a tile.
TEST_F(TMXMapInfoTest, TiledsTileShapesAreNotTheMapsObjects) {
    TMXMapInfo* info = TMXMapInfo::create(tmxFixture("tile-collision-shapes.tmx"));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getObjectGroups().size(), 1u);
    TMXObjectGroup* walls = info->getObjectGroups().at(0);
    EXPECT_EQ(walls->getGroupName(), "walls");
    ASSERT_EQ(walls->getObjects().size(), 1u);
    EXPECT_EQ(walls->getObjects()[0].asValueMap().at("name").asString(), "wall");
    const ValueMap& tile = info->getTileProperties().at(2).asValueMap();
    // The size is checked as well, so nothing from the shapes inside the tile can slip into its
    // properties unnoticed.
    EXPECT_EQ(tile.size(), 1u);
    EXPECT_EQ(tile.at("kind").asString(), "wall");
}

// Line breaks have to arrive as real newline characters, neither joined into a blank nor trimmed
// away, in all four kinds of record.
TEST_F(TMXMapInfoTest, TiledsMultiLineTextIsKept) {
    TMXMapInfo* info = TMXMapInfo::create(tmxFixture("multi-line-properties.tmx"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getProperties().at("intro").asString(), "Once upon\na time");
    EXPECT_EQ(info->getProperties().at("title").asString(), "meadow");
    EXPECT_EQ(info->getLayers().at(0)->getProperties().at("note").asString(),
              "first line\nsecond line");
    const ValueMap sage = info->getObjectGroups().at(0)->getObject("sage");
    EXPECT_EQ(sage.at("speech").asString(), "Hello,\ntraveller.");
    EXPECT_EQ(sage.at("mood").asString(), "calm");
    EXPECT_EQ(info->getTileProperties().at(3).asValueMap().at("lore").asString(), "red\nand old");
}

// Read alone (as a script's cc.TMXMapInfo), a map Tiled saved with what the
// reader does not read says it once a kind; every tile set keeps its own
// sheet, the image layers' pictures taken by none.
TEST_F(TMXMapInfoTest, ReadAloneAMapSaysWhatItDoesNotReadOnceAKind) {
    ::testing::internal::CaptureStdout();
    TMXMapInfo* info = TMXMapInfo::create(tmxFixture("unread-kinds.tmx"));
    // This ends the capture, so it has to come before the first ASSERT; leaving the test earlier
    // would keep standard output redirected.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(info, nullptr);
    // Counts how often a text occurs in the captured output.
    auto count = [&out](const std::string& text) {
        size_t n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
    };
    const size_t lines = count("TMX: ");
    // The narrower count includes the map's path. Both counts being 7 means that each message
    // names the file it is about.
    const size_t naming = count("TMX: " + tmxFixture("unread-kinds.tmx") + ": ");
    // Offsets, the tile offset, image layers, templates, animations, the
    // image collection and text objects; the cells are said by the map node.
    EXPECT_EQ(lines, 7u) << out;
    EXPECT_EQ(naming, 7u) << out;
    ASSERT_EQ(info->getTilesets().size(), 3u);
    EXPECT_EQ(info->getTilesets().at(0)->_sourceImage, tmxFixture("tiles.png"));
    // This set has no sheet of its own and stays empty between two that have one, so an image read
    // for one set must not carry over to another.
    EXPECT_EQ(info->getTilesets().at(1)->_sourceImage, "");
    EXPECT_EQ(info->getTilesets().at(2)->_sourceImage, tmxFixture("tiles.png"));
    EXPECT_EQ(info->getLayers().size(), 2u);
    ASSERT_EQ(info->getObjectGroups().size(), 1u);
    EXPECT_EQ(info->getObjectGroups().at(0)->getObjects().size(), 4u);
}

// A property's value: its "value" attribute where there is one, else its text.
struct TMXPropertyTextRow {
    const char* name;
    const char*
        property;  // the property element, written on the map, a layer, an object and a tile
    const char* expected;
};

class TMXPropertyTextTest : public TMXMapInfoTest,
                            public ::testing::WithParamInterface<TMXPropertyTextRow> {};

// The same property element is pasted into four places, because the map, a tile, a layer and an
// object each store their properties separately and could drift apart.
TEST_P(TMXPropertyTextTest, EveryRecordReadsTheSameValue) {
    const std::string p = GetParam().property;
    TMXMapInfo* info = TMXMapInfo::createWithXML(
        mapText("<properties>" + p +
                "</properties>"
                "<tileset firstgid=\"1\" name=\"t\"><tile id=\"0\"><properties>" +
                p +
                "</properties></tile></tileset>"
                "<layer name=\"l\" width=\"1\" height=\"1\"><properties>" +
                p +
                "</properties></layer>"
                "<objectgroup name=\"g\"><object name=\"o\"><properties>" +
                p +
                "</properties></object>"
                "</objectgroup>"),
        "");
    ASSERT_NE(info, nullptr);
    const std::string expected = GetParam().expected;
    EXPECT_EQ(info->getProperties().at("p").asString(), expected);
    EXPECT_EQ(info->getTileProperties().at(1).asValueMap().at("p").asString(), expected);
    EXPECT_EQ(info->getLayers().at(0)->getProperties().at("p").asString(), expected);
    EXPECT_EQ(info->getObjectGroups().at(0)->getObject("o").at("p").asString(), expected);
    // Nothing inside a property becomes a property of its own.
    EXPECT_EQ(info->getProperties().count("inner"), 0u);
    // Only p may be on the map; copies from the other three places, or parts of a nested class,
    // would raise the count.
    EXPECT_EQ(info->getProperties().size(), 1u);
}

// The value attribute decides by being there, not by having content, so an empty one still beats
// the text. Text keeps its blanks and line breaks, and escaped characters are turned back into
// plain ones. A child element voids the text completely: a and b around an object give an empty
// value, not ab.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXPropertyTextTest,
    mosaic_params::Values(
        TMXPropertyTextRow{"Attribute", "<property name=\"p\" value=\"plain\"/>", "plain"},
        TMXPropertyTextRow{"Text", "<property name=\"p\">one\n  two\n</property>", "one\n  two\n"},
        TMXPropertyTextRow{"AttributeWinsOverText",
                           "<property name=\"p\" value=\"won\">lost</property>", "won"},
        TMXPropertyTextRow{"EmptyAttributeWinsOverText",
                           "<property name=\"p\" value=\"\">lost</property>", ""},
        TMXPropertyTextRow{"Neither", "<property name=\"p\"/>", ""},
        TMXPropertyTextRow{"Escaped", "<property name=\"p\">a &lt;b&gt;\n&amp; c</property>",
                           "a <b>\n& c"},
        TMXPropertyTextRow{"ElementInside", "<property name=\"p\">a<object/>b</property>", ""},
        TMXPropertyTextRow{
            "ClassOfProperties",
            "<property name=\"p\" type=\"class\"><properties><property name=\"inner\" "
            "value=\"1\"/></properties></property>",
            ""}),
    [](const ::testing::TestParamInfo<TMXPropertyTextRow>& info) {
        return std::string(info.param.name);
    });

// Needs no map: the group is filled by hand. An unknown object name gives an empty map and an
// unknown property a null value, so callers can tell both from a hit. Of two objects with the same
// name the first is returned, and the empty name finds nothing here because both have names.
TEST_F(TMXMapInfoTest, ObjectGroupLookups) {
    TMXObjectGroup group;
    EXPECT_TRUE(group.getObject("any").empty());
    EXPECT_TRUE(group.getProperty("none").isNull());
    ValueMap first{{"name", Value("twin")}, {"n", Value(1)}};
    ValueMap second{{"name", Value("twin")}, {"n", Value(2)}};
    group.setObjects(ValueVector{Value(first), Value(second)});
    EXPECT_EQ(group.getObject("twin").at("n").asInt(), 1);
    EXPECT_TRUE(group.getObject("").empty());
}

// ------------------------------------------------------------ getRectForGID

struct TMXMapInfoRectRow {
    Size tileSize;
    int spacing;
    int margin;
    Size imageSize;
    uint32_t firstGid;
    // May carry flip bits on top of the tile number.
    uint32_t gid;
    // Place and size of the tile within the sheet, in pixels.
    Rect expected;
};

// Derives from gtest's own class and not from the common fixture, as it reads no map.
class TMXMapInfoRectTest : public ::testing::TestWithParam<TMXMapInfoRectRow> {};

TEST_P(TMXMapInfoRectTest, RectForGID) {
    TMXTilesetInfo tileset;
    tileset._tileSize = GetParam().tileSize;
    tileset._spacing = GetParam().spacing;
    tileset._margin = GetParam().margin;
    tileset._imageSize = GetParam().imageSize;
    tileset._firstGid = GetParam().firstGid;
    const Rect rect = tileset.getRectForGID(GetParam().gid);
    EXPECT_EQ(rect.origin, GetParam().expected.origin);
    EXPECT_EQ(rect.size, GetParam().expected.size);
}

// In the first row column 1 and row 1 both lie at 1 + 1 * (32 + 2) = 35: the margin counts once,
// the spacing once per tile passed. In the row that starts at gid 5, gid 7 is offset 2, which in
// two columns is column 0 of row 1. Without columns, offset 2 lies at 2 * 32 = 64 in row 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXMapInfoRectTest,
    mosaic_params::Values(
        // columns = int((137 - 1 + 2) / 34) = 4: offset 5 is column 1, row 1.
        TMXMapInfoRectRow{Size(32, 32), 2, 1, Size(137, 100), 1, 6, Rect(35, 35, 32, 32)},
        TMXMapInfoRectRow{Size(8, 8), 0, 0, Size(16, 16), 1, 4, Rect(8, 8, 8, 8)},
        // Flip bits do not move the rectangle.
        TMXMapInfoRectRow{Size(8, 8), 0, 0, Size(16, 16), 1, 4 | 0xE0000000u, Rect(8, 8, 8, 8)},
        TMXMapInfoRectRow{Size(8, 8), 0, 0, Size(16, 16), 5, 7, Rect(0, 8, 8, 8)},
        // A sheet narrower than a tile has no columns: one row.
        TMXMapInfoRectRow{Size(32, 32), 0, 0, Size(16, 16), 1, 3, Rect(64, 0, 32, 32)}));

// ------------------------------------------------------------- bad input

struct TMXMapInfoHostileRow {
    const char* file;
    bool parses;  // the record is made at all
};

class TMXMapInfoHostileTest : public TMXMapInfoTest, public ::testing::WithParamInterface<TMXMapInfoHostileRow> {};

// A map whose layer data cannot be used is still read, but its layers have a null tile array and
// never a partly filled one. This differs from plain tile elements, where missing cells become 0.
// Code that walks a layer's tiles therefore has to test the pointer first.
TEST_P(TMXMapInfoHostileTest, LayerKeepsNoTilesAndNothingCrashes) {
    TMXMapInfo* info = TMXMapInfo::create(tmxHostile(GetParam().file));
    // Text that is not complete XML, or a file that is not there, gives no record at all, so there
    // are no layers to look at.
    if (!GetParam().parses) {
        EXPECT_EQ(info, nullptr);
        return;
    }
    ASSERT_NE(info, nullptr);
    // Prints the layer's name on failure, since a map may hold several.
    for (TMXLayerInfo* layer : info->getLayers()) EXPECT_EQ(layer->_tiles, nullptr) << layer->_name;
}

INSTANTIATE_TEST_SUITE_P(
    HostileMaps, TMXMapInfoHostileTest,
    mosaic_params::Values(TMXMapInfoHostileRow{"short-base64.tmx", true}, TMXMapInfoHostileRow{"long-base64.tmx", true},
                      TMXMapInfoHostileRow{"short-zlib.tmx", true}, TMXMapInfoHostileRow{"long-gzip.tmx", true},
                      TMXMapInfoHostileRow{"bomb-zlib.tmx", true}, TMXMapInfoHostileRow{"corrupt-zlib.tmx", true},
                      TMXMapInfoHostileRow{"truncated-gzip.tmx", true}, TMXMapInfoHostileRow{"zstd.tmx", true},
                      TMXMapInfoHostileRow{"short-csv.tmx", true}, TMXMapInfoHostileRow{"not-base64.tmx", true},
                      TMXMapInfoHostileRow{"huge-side.tmx", true}, TMXMapInfoHostileRow{"huge-area.tmx", true},
                      TMXMapInfoHostileRow{"negative-size.tmx", true},
                      TMXMapInfoHostileRow{"fractional-size.tmx", true}, TMXMapInfoHostileRow{"orphans.tmx", true},
                      TMXMapInfoHostileRow{"truncated.tmx", false}, TMXMapInfoHostileRow{"png-not-xml.tmx", false},
                      TMXMapInfoHostileRow{"no-such-map.tmx", false}));

// Object-group offsets and polygon points that no int holds: a tile size or
// offset without a finite product places the group without an offset, and a
// point stays at the nearest int instead of wrapping (or converting NaN).
struct TMXMapInfoPointRangeRow {
    const char* name;
    // Numbers are kept as text because values such as 1e39 and nan have to go through the reader's
    // own parsing.
    const char* tileWidth;
    const char* groupX;
    const char* point;
    // Expected x offset of the group, which stays a float and may be far larger than an int can
    // hold.
    float offsetX;
    int x;
};

// gtest finds this function through the row's namespace, so it has to stay next to the type.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const TMXMapInfoPointRangeRow& row, std::ostream* out) { *out << row.name; }

class TMXMapInfoPointRangeTest : public TMXMapInfoTest,
                                 public ::testing::WithParamInterface<TMXMapInfoPointRangeRow> {};

// Only x is put under strain; the y of 3 shows that the other half of the point is left alone.
TEST_P(TMXMapInfoPointRangeTest, PointsStayWithinAnInt) {
    const TMXMapInfoPointRangeRow& row = GetParam();
    TMXMapInfo* info = TMXMapInfo::createWithXML(
        std::string("<map width=\"4\" height=\"4\" tilewidth=\"") + row.tileWidth +
            "\" tileheight=\"8\"><objectgroup name=\"g\" x=\"" + row.groupX +
            "\"><object name=\"p\"><polygon points=\"" + row.point + ",3\"/></object></objectgroup></map>",
        "");
    ASSERT_NE(info, nullptr);
    TMXObjectGroup* group = info->getObjectGroups().at(0);
    EXPECT_EQ(group->getPositionOffset().x, row.offsetX);
    const ValueMap object = group->getObject("p");
    const ValueVector& points = object.at("points").asValueVector();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].asValueMap().at("x").asInt(), row.x);
    EXPECT_EQ(points[0].asValueMap().at("y").asInt(), 3);
}

// 1e39 is too large for a float and becomes infinite; times 0 it is not a number, and either way
// the offset falls back to 0 and the point stays at 5. 1e30 is finite, so the offset is kept and
// only the point is held at the int limit. In the last row the offset 2.5 is cut to 2 before it is
// added, so -3 becomes -1; adding first would give -0.5 and then 0.
INSTANTIATE_TEST_SUITE_P(
    HostileMaps, TMXMapInfoPointRangeTest,
    mosaic_params::Values(TMXMapInfoPointRangeRow{"InfiniteTileWidthTimesZero", "1e39", "0", "5", 0.0f, 5},
                      TMXMapInfoPointRangeRow{"InfiniteTileWidth", "1e39", "1", "5", 0.0f, 5},
                      TMXMapInfoPointRangeRow{"NotANumberOffset", "8", "nan", "5", 0.0f, 5},
                      TMXMapInfoPointRangeRow{"OffsetBeyondAnInt", "1e30", "1", "5", 1e30f, INT_MAX},
                      TMXMapInfoPointRangeRow{"OffsetBelowAnInt", "1e30", "-1", "5", -1e30f, INT_MIN},
                      TMXMapInfoPointRangeRow{"PointPlusOffsetPastTheTop", "8", "1", "2147483647", 8.0f, INT_MAX},
                      TMXMapInfoPointRangeRow{"PointPlusOffsetPastTheBottom", "8", "-1", "-2147483648", -8.0f,
                                              INT_MIN},
                      TMXMapInfoPointRangeRow{"FractionalOffsetCutToWholePixels", "2.5", "1", "-3", 2.5f, -1}),
    [](const ::testing::TestParamInfo<TMXMapInfoPointRangeRow>& info) { return std::string(info.param.name); });

// The file appears in the table of bad input too, but it leaves no layers, so the loop there has
// nothing to check. Here the record itself is shown to be empty.
TEST_F(TMXMapInfoTest, ElementsWithoutTheirRecordAreIgnored) {
    TMXMapInfo* info = TMXMapInfo::create(tmxHostile("orphans.tmx"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->getLayers().empty());
    EXPECT_TRUE(info->getTilesets().empty());
    EXPECT_TRUE(info->getObjectGroups().empty());
    // The ignored object still closed the map's property scope.
    EXPECT_TRUE(info->getProperties().empty());
}

// Empty text gives null, not a record without content, so callers of createWithXML have to check
// the result.
TEST_F(TMXMapInfoTest, EmptyTextIsRefused) { EXPECT_EQ(TMXMapInfo::createWithXML("", "res"), nullptr); }

// With 100000 open elements, code that calls itself once per level could run out of stack.
// Refusing the text and reading it are both accepted, so the test passes as long as it comes back
// and no layer appears.
TEST_F(TMXMapInfoTest, DeepNestingIsRefusedOrReadWithoutCrashing) {
    std::string text = "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">";
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) text += "<properties>";
    for (int i = 0; i < depth; ++i) text += "</properties>";
    text += "</map>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(text, "");
    if (info) {
        EXPECT_TRUE(info->getLayers().empty());
    }
}

// The count doubles as a check of the size: 0 means that the layer may not have tiles. A side may
// be 65536 but not 65537, and 65536 * 64 = 4194304 cells pass while 4096 * 4096 = 16777216 do not,
// although both sides are allowed. Zero, negative and fractional sides are refused as well.
TEST_F(TMXMapInfoTest, LayerCellCountLimits) {
    EXPECT_EQ(TMXMapInfo::layerCellCount(Size(4, 3)), 12);
    // The LL makes the product 64 bits wide, so the expected value cannot overflow should the
    // numbers be raised.
    EXPECT_EQ(TMXMapInfo::layerCellCount(Size(65536, 64)), 65536LL * 64);
    EXPECT_EQ(TMXMapInfo::layerCellCount(Size(65537, 1)), 0);
    EXPECT_EQ(TMXMapInfo::layerCellCount(Size(4096, 4096)), 0);
    EXPECT_EQ(TMXMapInfo::layerCellCount(Size(0, 3)), 0);
    EXPECT_EQ(TMXMapInfo::layerCellCount(Size(2.5f, 2)), 0);
    // The product of the two sides is a harmless looking 4, so each side has to be tested before
    // they are multiplied.
    EXPECT_EQ(TMXMapInfo::layerCellCount(Size(-2, -2)), 0);
}

}  // namespace tmx_map_info_test
}  // namespace mosaic
