#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/TileMapTestSupport.h"
#include "engine/actions/TMXLayer.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXObjectGroup.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace tmx_tiled_map_test {

using namespace tilemaptest;

// A layer element of plain tiles.
std::string plainLayer(const std::string& name, int width, int height, const std::vector<uint32_t>& gids,
                       const std::string& attributes = "") {
    std::string text = "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\" " + attributes + "><data>";
    for (uint32_t gid : gids) text += "<tile gid=\"" + std::to_string(gid) + "\"/>";
    return text + "</data></layer>";
}

std::string sheet(uint32_t firstGid, const std::string& name = "colours") {
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name +
           "\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>";
}

std::string mapOf(const std::string& inner) {
    return "<map orientation=\"orthogonal\" width=\"4\" height=\"4\" tilewidth=\"8\" tileheight=\"8\">" + inner +
           "</map>";
}

class TMXTiledMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        Director::getInstance()->setContentScaleFactor(1.0f);
    }

    TMXTiledMap* fromXML(const std::string& inner) {
        return TMXTiledMap::createWithXML(mapOf(inner), std::string(MOSAIC_FIXTURES_DIR) + "/tmx");
    }

    testing::SceneRenderHarness harness{64, 64};
};

TEST_F(TMXTiledMapTest, TiledMapBuildsOneLayerPerVisibleLayerWithTiles) {
    TMXTiledMap* map = TMXTiledMap::create(tmxFixture("ortho-zlib.tmx"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getResourceFile(), tmxFixture("ortho-zlib.tmx"));
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(8, 8));
    EXPECT_EQ(map->getMapOrientation(), TMXOrientationOrtho);
    // "hidden" is invisible (no index), "decor" has only empty cells (an index, no node).
    EXPECT_EQ(map->getLayerNum(), 2);
    ASSERT_EQ(map->getChildrenCount(), 1u);
    TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getTag(), 0);
    EXPECT_EQ(ground->getLocalZOrder(), 0);
    EXPECT_EQ(map->getLayer("hidden"), nullptr);
    EXPECT_EQ(map->getLayer("decor"), nullptr);
    EXPECT_EQ(map->getContentSize(), Size(32, 24));
    EXPECT_EQ(ground->getContentSize(), Size(32, 24));
    EXPECT_EQ(ground->getTextureAtlas()->getTotalQuads(), 11);
    EXPECT_EQ(ground->getProperty("depth").asString(), "low");
    EXPECT_EQ(ground->getTileSet()->_imageSize, Size(16, 16));

    EXPECT_EQ(map->getProperty("title").asString(), "meadow");
    EXPECT_TRUE(map->getProperty("absent").isNull());
    ASSERT_NE(map->getObjectGroup("spawns"), nullptr);
    EXPECT_EQ(map->getObjectGroup("spawns")->getObjects().size(), 4u);
    EXPECT_EQ(map->getObjectGroup("nothing"), nullptr);
}

TEST_F(TMXTiledMapTest, PropertiesForGIDAreKeyedWithoutFlipBits) {
    TMXTiledMap* map = TMXTiledMap::create(tmxFixture("ortho-base64.tmx"));
    ASSERT_NE(map, nullptr);
    const Value props = map->getPropertiesForGID(2);
    ASSERT_EQ(props.getType(), Value::Type::MAP);
    EXPECT_EQ(props.asValueMap().at("kind").asString(), "grass");
    EXPECT_TRUE(map->getPropertiesForGID(int(2 | kFlipH)).isNull());
    EXPECT_TRUE(map->getPropertiesForGID(3).isNull());

    Value* stored = nullptr;
    ASSERT_TRUE(map->getPropertiesForGID(2, &stored));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->asValueMap().at("kind").asString(), "grass");
    Value* untouched = stored;
    EXPECT_FALSE(map->getPropertiesForGID(9, &untouched));
    EXPECT_EQ(untouched, stored);
}

TEST_F(TMXTiledMapTest, TileElementWithoutPropertiesGivesAnEmptyMap) {
    TMXTiledMap* map = fromXML("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">"
                               "<image source=\"tiles.png\"/><tile id=\"2\"/></tileset>");
    ASSERT_NE(map, nullptr);
    const Value props = map->getPropertiesForGID(3);
    ASSERT_EQ(props.getType(), Value::Type::MAP);
    EXPECT_TRUE(props.asValueMap().empty());
}

TEST_F(TMXTiledMapTest, Descriptions) {
    TMXTiledMap* map = TMXTiledMap::create(tmxFixture("ortho-gzip.tmx"));
    ASSERT_NE(map, nullptr);
    map->setTag(5);
    EXPECT_EQ(map->getDescription(), "<TMXTiledMap | Tag = 5, Layers = 1");
    EXPECT_EQ(map->getLayer("ground")->getDescription(), "<TMXLayer | tag = 0, size = 8,8>");
}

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

struct TMXTiledMapLayerRuleRow {
    const char* name;
    std::vector<std::string> layers;
    std::vector<int> tags;  // of the children, in order
    int layerCount;
};

class TMXTiledMapLayerRuleTest : public TMXTiledMapTest,
                                 public ::testing::WithParamInterface<TMXTiledMapLayerRuleRow> {};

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

const std::vector<uint32_t> kSomeTiles(16, 1);
const std::vector<uint32_t> kNoTiles(16, 0);

INSTANTIATE_TEST_SUITE_P(
    Rows, TMXTiledMapLayerRuleTest,
    ::testing::Values(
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

TEST_F(TMXTiledMapTest, ContentSizeIsTheLargestLayerInEachDimension) {
    TMXTiledMap* map = fromXML(sheet(1) + plainLayer("square", 10, 10, std::vector<uint32_t>(100, 1)) +
                               plainLayer("wide", 20, 5, std::vector<uint32_t>(100, 2)));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), Size(160, 80));
}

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

TEST_F(TMXTiledMapTest, GetLayerReturnsTheFirstChildOfThatName) {
    TMXTiledMap* map = fromXML(sheet(1) + plainLayer("twin", 4, 4, kSomeTiles) + plainLayer("twin", 4, 4, kSomeTiles));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getLayer("twin"), map->getChildByTag(0));
    map->reorderChild(map->getChildByTag(1), -1);
    map->sortAllChildren();
    EXPECT_EQ(map->getLayer("twin"), map->getChildByTag(1));
}

struct TMXTiledMapBadRow {
    const char* file;
    bool made;
    int layerCount;
};

class TMXTiledMapBadInputTest : public TMXTiledMapTest, public ::testing::WithParamInterface<TMXTiledMapBadRow> {};

TEST_P(TMXTiledMapBadInputTest, NoLayerNodeForUnusableData) {
    TMXTiledMap* map = TMXTiledMap::create(tmxHostile(GetParam().file));
    if (!GetParam().made) {
        EXPECT_EQ(map, nullptr);
        return;
    }
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildrenCount(), 0u);
    EXPECT_EQ(map->getLayerNum(), GetParam().layerCount);
}

INSTANTIATE_TEST_SUITE_P(HostileMaps, TMXTiledMapBadInputTest,
                         ::testing::Values(TMXTiledMapBadRow{"missing-image.tmx", true, 1},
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

TEST_F(TMXTiledMapTest, EmptyTextGivesNoMap) {
    EXPECT_EQ(TMXTiledMap::createWithXML("", std::string(MOSAIC_FIXTURES_DIR) + "/tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::create(""), nullptr);
}

}  // namespace tmx_tiled_map_test
}  // namespace mosaic
