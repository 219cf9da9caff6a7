#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Scene.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace tile_map_binding_test {

// The Tiled map of the tile map tests: 4 x 3 tiles of 8 x 8 pixels, layer
// "ground" holding GIDs 1 2 3 0 / 4 4H 4V 4D / 4DH 4DV 4DHV 2HV (H, V, D the
// flip bits), tile 2 with the property kind=grass, an object group "spawns".
// The sheet: GID 1 red, 2 lime, 3 blue, 4 white with a yellow corner.
const char* const kMapSetup =
    "var map = cc.TMXTiledMap.create('ortho-xml.tmx');"
    "var layer = map.getLayer('ground');"
    "var info = cc.TMXMapInfo.create('ortho-xml.tmx');"
    "var atlas = cc.TileMapAtlas.create('tiles.png', 'map-24.tga', 4, 4);"
    "true";

void tileMapCopy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream(to, std::ios::binary) << in.rdbuf();
}

class TileMapBinding : public CoreBindingHostTest {
protected:
    void SetUp() override {
        CoreBindingHostTest::SetUp();
        harness = std::make_unique<testing::SceneRenderHarness>(32, 24);
        MOSAIC_REQUIRE_SCENE_GL(*harness);
        Director::getInstance()->setContentScaleFactor(1.0f);
        const std::string fixtures = std::string(MOSAIC_FIXTURES_DIR) + "/";
        tileMapCopy(fixtures + "tmx/ortho-xml.tmx", root + "ortho-xml.tmx");
        tileMapCopy(fixtures + "tmx/tiles.png", root + "tiles.png");
        tileMapCopy(fixtures + "tilemap/map-24.tga", root + "map-24.tga");
        FileUtils::getInstance()->purgeCachedEntries();
        ASSERT_EQ(eval(kMapSetup), "true");
        ASSERT_EQ(eval("layer instanceof cc.TMXLayer && atlas instanceof cc.TileMapAtlas"), "true");
    }
    void TearDown() override {
        CoreBindingHostTest::TearDown();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        harness.reset();
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
};

struct TileMapScriptCase {
    const char* name;
    const char* script;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const TileMapScriptCase& c) { return out << c.name; }

class TileMapBindingScript : public TileMapBinding, public ::testing::WithParamInterface<TileMapScriptCase> {};

TEST_P(TileMapBindingScript, GivesTheResult) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// Reads of the loaded layer: flags never reach the GID, they come only
// through getTileFlagsAt.
const TileMapScriptCase kLayerReads[] = {
    {"GidPlain", "layer.getTileGIDAt({x: 0, y: 0})", "1"},
    {"GidFlippedHorizontally", "layer.getTileGIDAt({x: 1, y: 1})", "4"},
    {"GidWithFlagsWordEqualsOneArgument",
     "[1, 2, 3].every(function (y) { return [0, 1, 2, 3].every(function (x) {"
     "  return layer.getTileGIDAt({x: x, y: y % 3}, 0) === layer.getTileGIDAt({x: x, y: y % 3}); }); })",
     "true"},
    {"GidAllFlagsCleared", "layer.getTileGIDAt({x: 2, y: 2}, 7)", "4"},
    {"GidEmptyCell", "layer.getTileGIDAt({x: 3, y: 0})", "0"},
    {"FlagsUnflipped", "layer.getTileFlagsAt({x: 0, y: 0})", "0"},
    {"FlagsHorizontal", "layer.getTileFlagsAt({x: 1, y: 1})", "2147483648"},
    {"FlagsVertical", "layer.getTileFlagsAt({x: 2, y: 1})", "1073741824"},
    {"FlagsAllThree", "layer.getTileFlagsAt({x: 2, y: 2})", "3758096384"},
    {"TileSprite", "layer.getTileAt({x: 0, y: 0}) instanceof cc.Sprite", "true"},
    {"TileSameObjectTwice", "layer.getTileAt({x: 1, y: 0}) === layer.getTileAt({x: 1, y: 0})", "true"},
    {"TileEmptyCellIsNull", "layer.getTileAt({x: 3, y: 0})", "null"},
    {"PositionOrtho", "JSON.stringify(layer.getPositionAt({x: 1, y: 0}))", "{\"x\":8,\"y\":16}"},
    {"LayerSize", "JSON.stringify(layer.getLayerSize())", "{\"width\":4,\"height\":3}"},
    {"LayerProperty", "layer.getProperty('depth')", "low"},
    {"LayerPropertyMissing", "layer.getProperty('nope')", "null"},
    {"LayerName", "layer.getLayerName()", "ground"},
    {"TileSet", "layer.getTileSet() instanceof cc.TMXTilesetInfo", "true"},
    {"TileSetRectOfGid4", "JSON.stringify(layer.getTileSet().getRectForGID(4))",
     "{\"x\":8,\"y\":8,\"width\":8,\"height\":8}"},
    {"TileSetNullReleasesIt", "layer.setTileSet(null); layer.getTileSet() + ':' + layer.getTileGIDAt({x: 1, y: 0})",
     "null:2"},
};
INSTANTIATE_TEST_SUITE_P(LayerReads, TileMapBindingScript, mosaic_params::ValuesIn(kLayerReads),
                         [](const auto& info) { return std::string(info.param.name); });

// Coordinates outside the GIDs the layer holds, and every tile operation
// after releaseMap, are refused: 0 or null, and nothing changes.
const TileMapScriptCase kLayerRefusals[] = {
    {"GidRightOfTheLayer", "layer.getTileGIDAt({x: 4, y: 0})", "0"},
    {"GidBelowTheLayer", "layer.getTileGIDAt({x: 0, y: 3})", "0"},
    {"GidNegative", "layer.getTileGIDAt({x: -1, y: -1})", "0"},
    {"GidFarAway", "layer.getTileGIDAt({x: 1e9, y: 1e9}, 5)", "0"},
    {"FlagsOutside", "[layer.getTileFlagsAt({x: 4, y: 0}), layer.getTileFlagsAt({x: -1, y: 2}),"
                     " layer.getTileFlagsAt({x: 0, y: 1e9})].join()",
     "0,0,0"},
    {"TileOutside", "String(layer.getTileAt({x: 9, y: 9})) + String(layer.getTileAt({x: -1, y: 0}))", "nullnull"},
    {"SetOutsideChangesNothing",
     "layer.setTileGID(3, {x: 7, y: 7}); layer.setTileGID(3, {x: -1, y: 0}, 0x80000000);"
     " layer.removeTileAt({x: 40, y: 0}); [layer.getTileGIDAt({x: 7, y: 7}), layer.getTileGIDAt({x: 0, y: 0}),"
     " layer.getTileGIDAt({x: 3, y: 2})].join()",
     "0,1,2"},
    {"GrownNominalSizeStillRefused",
     "layer.setLayerSize({width: 400, height: 300}); layer.setTileGID(3, {x: 399, y: 299});"
     " [layer.getTileGIDAt({x: 350, y: 250}), layer.getTileAt({x: 399, y: 299}),"
     " layer.getTileFlagsAt({x: 399, y: 299})].join()",
     "0,,0"},
    {"AfterReleaseMap",
     "layer.releaseMap(); layer.setTileGID(2, {x: 0, y: 0}); layer.removeTileAt({x: 1, y: 0});"
     " [layer.getTileGIDAt({x: 0, y: 0}), layer.getTileAt({x: 1, y: 0}), layer.getTileFlagsAt({x: 1, y: 1})].join()",
     "0,,0"},
    {"UninitialisedLayer",
     "var l = new cc.TMXLayer(); l.setTileGID(1, {x: 0, y: 0}); l.removeTileAt({x: 0, y: 0}); l.setupTiles();"
     " [l.getTileGIDAt({x: 0, y: 0}), l.getTileAt({x: 0, y: 0}), l.getTileFlagsAt({x: 0, y: 0}), l.getTileSet()]"
     ".join()",
     "0,,0,"},
    {"CreateWithNullInfos", "String(cc.TMXLayer.create(null, null, null)) + ':' +"
                            " new cc.TMXLayer().initWithTilesetInfo(null, info.getLayers()[0], null)",
     "null:false"},
};
INSTANTIATE_TEST_SUITE_P(LayerRefusals, TileMapBindingScript, mosaic_params::ValuesIn(kLayerRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole tile array: width x height GIDs, flag bits kept, row by row.
// Only GIDs the layer holds are copied; anything else reads 0.
const TileMapScriptCase kLayerTiles[] = {
    {"AllCellsInRowOrder", "var t = layer.getTiles(); (t instanceof Uint32Array) + ':' + Array.from(t).join()",
     "true:1,2,3,0,4,2147483652,1073741828,536870916,2684354564,1610612740,3758096388,3221225474"},
    {"FreshCopyEachCall", "var a = layer.getTiles(); a[0] = 99; [a[0], layer.getTiles()[0], "
                          "layer.getTileGIDAt({x: 0, y: 0})].join()",
     "99,1,1"},
    {"SeesSetTileGid", "layer.setTileGID(3, {x: 3, y: 0}); layer.getTiles()[3]", "3"},
    {"ArgumentsRefused", "try { layer.getTiles(1); 'no error' } catch (e) { String(e.message) }",
     "wrong number of arguments: 1, was expecting 0"},
    {"AfterReleaseMapAllZero",
     "layer.releaseMap(); var t = layer.getTiles(); t.length + ':' + Array.from(t).every(function (g) {"
     " return g === 0; })",
     "12:true"},
    {"GrownNominalSizeCopiesOnlyHeldGids",
     "layer.setLayerSize({width: 400, height: 300}); var t = layer.getTiles();"
     " [t.length, t[0], t[11], t[12], t[119999], Array.from(t.subarray(12)).some(function (g) { return g; })]"
     ".join()",
     "120000,1,3221225474,0,0,false"},
    {"ShrunkNominalSizeCopiesFewer", "layer.setLayerSize({width: 2, height: 1}); Array.from(layer.getTiles()).join()",
     "1,2"},
    {"NegativeOrNaNSizeIsEmpty",
     "layer.setLayerSize({width: -4, height: 3}); var a = layer.getTiles().length;"
     " layer.setLayerSize({width: 1e30, height: 1e30}); var b = layer.getTiles().length; a + ',' + b",
     "0,0"},
    {"UninitialisedLayerEmpty", "new cc.TMXLayer().getTiles().length", "0"},
    {"WithoutNative", "try { cc.TMXLayer.prototype.getTiles.call({}); 'no error' } catch (e) { String(e.message) }",
     "Invalid Native Object"},
};
INSTANTIATE_TEST_SUITE_P(LayerTiles, TileMapBindingScript, mosaic_params::ValuesIn(kLayerTiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes through the layer, read back.
const TileMapScriptCase kLayerWrites[] = {
    {"SetGidTwoArguments", "layer.setTileGID(3, {x: 0, y: 0}); layer.getTileGIDAt({x: 0, y: 0})", "3"},
    {"SetGidWithFlags",
     "layer.setTileGID(3, {x: 0, y: 0}, 0x80000000);"
     " layer.getTileGIDAt({x: 0, y: 0}) + ':' + layer.getTileFlagsAt({x: 0, y: 0})",
     "3:2147483648"},
    {"SetGidIntoEmptyCell", "layer.setTileGID(2, {x: 3, y: 0}); layer.getTileGIDAt({x: 3, y: 0}) + ':' +"
                            " (layer.getTileAt({x: 3, y: 0}) instanceof cc.Sprite)",
     "2:true"},
    {"RemoveTile", "layer.removeTileAt({x: 0, y: 0}); layer.getTileGIDAt({x: 0, y: 0}) + ':' +"
                   " layer.getTileAt({x: 0, y: 0})",
     "0:null"},
    {"Properties", "layer.setProperties({a: 1}); var p = layer.getProperties(); Object.keys(p).join() + ':' + p.a", "a:1"},
};
INSTANTIATE_TEST_SUITE_P(LayerWrites, TileMapBindingScript, mosaic_params::ValuesIn(kLayerWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// The map node and the parsed records.
const TileMapScriptCase kMapAndInfo[] = {
    {"MapProperty", "map.getProperty('title')", "meadow"},
    {"MapPropertyMissing", "map.getProperty('nope')", "null"},
    {"LayerByNameIsTheSameObject", "map.getLayer('ground') === layer", "true"},
    {"LayerMissing", "map.getLayer('nope')", "null"},
    {"PropertiesForGid", "map.getPropertiesForGID(2).kind", "grass"},
    {"PropertiesForGidNone", "map.getPropertiesForGID(1)", "null"},
    {"PropertiesForGidWithNull", "map.getPropertiesForGID(2, null) + ':' + map.getPropertiesForGID(1, null)",
     "true:false"},
    {"PropertiesForGidLeavesTheObject",
     "var before = layer.getLayerName(); map.getPropertiesForGID(2, layer) + ':' + (layer.getLayerName() === before)",
     "true:true"},
    {"PropertiesForGidWithAnyBoundObject",
     "map.getPropertiesForGID(2, new cc.TMXLayerInfo()) + ':' + map.getPropertiesForGID(3, cc.AudioEngine.getInstance())",
     "true:false"},
    {"ObjectGroup", "map.getObjectGroup('spawns').getProperty('team')", "red"},
    {"ObjectGroupMissing", "map.getObjectGroup('nope')", "null"},
    {"ObjectByName", "map.getObjectGroup('spawns').getObject('hero').name", "hero"},
    {"ObjectMissingIsEmpty", "var o = map.getObjectGroup('spawns').getObject('nobody'); (o !== null) + ':' + Object.keys(o).length",
     "true:0"},
    {"Objects", "map.getObjectGroup('spawns').getObjects().length", "4"},
    {"GroupsNewArraySameObjects",
     "var a = map.getObjectGroups(), b = map.getObjectGroups(); (a !== b) + ':' + (a[0] === b[0]) + ':' + a.length",
     "true:true:1"},
    {"MapSize", "JSON.stringify(map.getMapSize()) + JSON.stringify(map.getTileSize())",
     "{\"width\":4,\"height\":3}{\"width\":8,\"height\":8}"},
    {"InfoLayersAndTilesets", "info.getLayers().length + ':' + info.getTilesets()[0].getRectForGID(2).x", "3:8"},
    {"InfoSetLayersRefusesAnUnboundElement",
     "var ls = info.getLayers(); var r = ''; try { info.setLayers([ls[2], {}, ls[0]]); } catch (e) { r = 'refused'; }"
     " r + ':' + info.getLayers().length",
     "refused:3"},
    {"InfoSetLayersKeepsTheOrder",
     "var ls = info.getLayers(); info.setLayers([ls[2], ls[0]]); var n = info.getLayers();"
     " n.length + ':' + (n[0] === ls[2]) + ':' + (n[1] === ls[0])",
     "2:true:true"},
    {"InfoTileProperties", "var t = info.getTileProperties(); Object.keys(t).join() + ':' + t[2].kind", "2:grass"},
    {"InfoTilePropertiesNullEmpties", "info.setTileProperties(null); Object.keys(info.getTileProperties()).length", "0"},
    {"InfoPropertiesNullEmpties", "info.setProperties(undefined); Object.keys(info.getProperties()).length", "0"},
    {"LayerFromInfos",
     "cc.TMXLayer.create(info.getTilesets()[0], info.getLayers()[0], info).getTileGIDAt({x: 1, y: 0})", "2"},
    {"MapFromXml",
     "var xml = cc.FileUtils.getInstance().getStringFromFile('ortho-xml.tmx');"
     " cc.TMXTiledMap.createWithXML(xml, '').getLayer('ground').getTileGIDAt({x: 2, y: 0})",
     "3"},
    {"MapFromBrokenXml", "cc.TMXTiledMap.createWithXML('<map', '')", "null"},
};
INSTANTIATE_TEST_SUITE_P(MapAndInfo, TileMapBindingScript, mosaic_params::ValuesIn(kMapAndInfo),
                         [](const auto& info) { return std::string(info.param.name); });

// The atlas reads and writes cells through the engine: black and no change
// outside the map or after releaseMap.
const TileMapScriptCase kAtlasCells[] = {
    {"Cell", "JSON.stringify(atlas.getTileAt({x: 1, y: 0}))", "{\"r\":5,\"g\":0,\"b\":0}"},
    {"CellAllChannels", "JSON.stringify(atlas.getTileAt({x: 0, y: 1}))", "{\"r\":2,\"g\":9,\"b\":7}"},
    {"EmptyCell", "JSON.stringify(atlas.getTileAt({x: 2, y: 0}))", "{\"r\":0,\"g\":0,\"b\":0}"},
    {"SetTileRoundTrip", "atlas.setTile({r: 3, g: 1, b: 2}, {x: 1, y: 0}); JSON.stringify(atlas.getTileAt({x: 1, y: 0}))",
     "{\"r\":3,\"g\":1,\"b\":2}"},
    {"OutsideIsBlack",
     "[atlas.getTileAt({x: 4, y: 0}), atlas.getTileAt({x: 0, y: -1}), atlas.getTileAt({x: 1e9, y: 0})]"
     ".map(function (c) { return c.r + c.g + c.b; }).join()",
     "0,0,0"},
    {"SetOutsideChangesNothing",
     "atlas.setTile({r: 3, g: 0, b: 0}, {x: 4, y: 0}); atlas.setTile({r: 3, g: 0, b: 0}, {x: -1, y: 1});"
     " JSON.stringify(atlas.getTileAt({x: 3, y: 0}))",
     "{\"r\":1,\"g\":0,\"b\":0}"},
    {"AfterReleaseMap",
     "atlas.releaseMap(); atlas.setTile({r: 3, g: 0, b: 0}, {x: 1, y: 0}); JSON.stringify(atlas.getTileAt({x: 1, y: 0}))",
     "{\"r\":0,\"g\":0,\"b\":0}"},
    {"UninitialisedAtlas",
     "var a = new cc.TileMapAtlas(); a.setTile({r: 1, g: 0, b: 0}, {x: 0, y: 0}); JSON.stringify(a.getTileAt({x: 0, y: 0}))",
     "{\"r\":0,\"g\":0,\"b\":0}"},
    {"TgaInfoIsNull", "atlas.getTGAInfo()", "null"},
    {"MissingMapFile", "cc.TileMapAtlas.create('tiles.png', 'none.tga', 4, 4)", "null"},
};
INSTANTIATE_TEST_SUITE_P(AtlasCells, TileMapBindingScript, mosaic_params::ValuesIn(kAtlasCells),
                         [](const auto& info) { return std::string(info.param.name); });

// What a person sees: the map drawn, then a tile changed by the script.
TEST_F(TileMapBinding, ScriptTileChangesShowOnScreen) {
    ASSERT_EQ(eval("var scene = new cc.Scene(); scene.addChild(map); true"), "true");
    Scene* scene = nativeOf<Scene>("scene");
    ASSERT_NE(scene, nullptr);
    harness->run(scene);
    // Row 0 of the map is the top row of the 32 x 24 frame.
    EXPECT_EQ(harness->pixel(4, 20), (testing::Rgba{255, 0, 0, 255})) << "GID 1 red";
    EXPECT_EQ(harness->pixel(12, 20), (testing::Rgba{0, 255, 0, 255})) << "GID 2 lime";
    EXPECT_EQ(harness->pixel(20, 20), (testing::Rgba{0, 0, 255, 255})) << "GID 3 blue";
    EXPECT_EQ(harness->pixel(28, 20), (testing::Rgba{0, 0, 0, 255})) << "empty cell";

    ASSERT_EQ(eval("layer.setTileGID(3, {x: 0, y: 0}); layer.removeTileAt({x: 1, y: 0});"
                   " layer.setTileGID(9999, {x: 4, y: 0}); true"),
              "true");
    harness->step(1);
    EXPECT_EQ(harness->pixel(4, 20), (testing::Rgba{0, 0, 255, 255})) << "now GID 3";
    EXPECT_EQ(harness->pixel(12, 20), (testing::Rgba{0, 0, 0, 255})) << "removed";
    EXPECT_EQ(harness->pixel(20, 20), (testing::Rgba{0, 0, 255, 255})) << "untouched";
}

}  // namespace tile_map_binding_test
}  // namespace mosaic
