/*
 * Checks that a layer's cells survive each encoding a TMX file can carry, and that bad or
 * oversized data costs only the layer concerned. The helpers form a chain: gids become
 * little-endian bytes, are compressed if the format asks for it, turned into base64 and wrapped in
 * a data element, and the fixture writes the finished map to a scratch directory before each test.
 * The loaded result is compared with the same gids and with a picture drawn by tmxrasterizer. The
 * later groups capture stdout around the load, because a refused or cut layer shows both in the
 * map and in its log line.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "actions/TileMapTestSupport.h"
#include "engine/actions/TMXLayer.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace tmx_layer_encoding_test {

using namespace tilemaptest;
using testing::Rgba;

// largeMap writes these sizes as literal text in the map and layer elements, so a change here must
// be made there too. The map is 1600 x 800 pixels and has 20000 cells.
constexpr int kWidth = 200;
constexpr int kHeight = 100;
constexpr int kTile = 8;

// Every cell differs from its neighbours: the four tiles of tiles.png, empty
// cells, and the corner tile under each of the eight flips.
std::vector<uint32_t> largeMapGids() {
    const uint32_t flips[8] = {0, kFlipH, kFlipV, kFlipD, kFlipD | kFlipH, kFlipD | kFlipV, kFlipH | kFlipV,
                               kFlipD | kFlipH | kFlipV};
    std::vector<uint32_t> gids;
    gids.reserve(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // A step right adds 1 and a step down adds 2 modulo 5, so a shifted or swapped cell
            // shows up. Cells (0,0), (1,0) and (0,1) get 0, 1 and 2.
            const uint32_t gid = uint32_t((x + 2 * y) % 5);
            // Only tile 4 has a picture whose flips can be told apart. Along row 0 it stands at x
            // = 4, 9, 14 and so on, where the index is 4, 3, 2, going down by one each time, so
            // eight such cells run through all the flips.
            gids.push_back(gid == 4 ? gid | flips[(x * 3 + y) % 8] : gid);
        }
    }
    return gids;
}

// Shifting picks the bytes by value, so the result does not depend on the byte order of the
// machine. 0x80000004 becomes 04 00 00 80.
std::string littleEndian(const std::vector<uint32_t>& gids) {
    std::string raw;
    for (uint32_t g : gids) {
        for (int i = 0; i < 4; ++i) raw.push_back(char((g >> (8 * i)) & 0xFF));
    }
    return raw;
}

std::string deflated(const std::string& raw, bool gzip) {
    // The zeroed struct leaves zalloc, zfree and opaque null, which tells zlib to use its own
    // allocator; they must be set before deflateInit2.
    z_stream stream{};
    // Window bits of 15 give a zlib header and trailer, and adding 16 gives gzip ones around the
    // same deflate data.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound depends on the settings made by deflateInit2, so it is asked for afterwards. A
    // buffer of that size lets one deflate call with Z_FINISH reach Z_STREAM_END.
    std::string out(deflateBound(&stream, uLong(raw.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // total_out is read while the stream is still open, and cuts off the unused zero bytes that
    // would otherwise be encoded with the data.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string zstdCompressed(const std::string& raw) {
    std::string out(ZSTD_compressBound(raw.size()), '\0');
    // The return value is either a length or an error code in the same size_t; ZSTD_isError tells
    // them apart.
    const size_t n = ZSTD_compress(&out[0], out.size(), raw.data(), raw.size(), 3);
    EXPECT_FALSE(ZSTD_isError(n));
    out.resize(n);
    return out;
}

std::string base64Of(const std::string& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        // The cast to uint8_t keeps bytes from 0x80 up from being sign-extended over the bytes
        // already shifted in. Missing bytes of the last group count as zero.
        for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? uint8_t(bytes[i + k]) : 0u);
        // A group of n bytes gives n + 1 letters and is filled up with '='. The single byte 0x01
        // makes v 0x010000, whose first two six-bit values are 0 and 16, so the text is "AQ==".
        for (size_t k = 0; k < 4; ++k) out.push_back(k <= n ? alphabet[(v >> (18 - 6 * k)) & 63] : '=');
    }
    return out;
}

// The <data> element of the layer in one of the layer formats Tiled writes.
std::string dataElement(const std::string& format, const std::vector<uint32_t>& gids) {
    if (format == "csv") {
        std::string text;
        for (size_t i = 0; i < gids.size(); ++i) {
            text += std::to_string(gids[i]);
            // The line breaks after each 200 values copy the map's rows. No comma follows the last
            // value, since a trailing comma makes the list unreadable, as the CsvTrailingComma row
            // expects.
            if (i + 1 < gids.size()) text += (i + 1) % kWidth == 0 ? ",\n" : ",";
        }
        return "<data encoding=\"csv\">\n" + text + "\n</data>";
    }
    const std::string raw = littleEndian(gids);
    if (format == "base64") return "<data encoding=\"base64\">" + base64Of(raw) + "</data>";
    if (format == "zlib" || format == "gzip")
        return "<data encoding=\"base64\" compression=\"" + format + "\">" + base64Of(deflated(raw, format == "gzip")) +
               "</data>";
    return "<data encoding=\"base64\" compression=\"zstd\">" + base64Of(zstdCompressed(raw)) + "</data>";
}

std::string largeMap(const std::string& format) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"200\" height=\"100\" "
           "tilewidth=\"8\" tileheight=\"8\" infinite=\"0\">\n"
           " <tileset firstgid=\"1\" name=\"colours\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"2\">\n"
           "  <image source=\"tiles.png\" width=\"16\" height=\"16\"/>\n"
           " </tileset>\n"
           " <layer id=\"1\" name=\"ground\" width=\"200\" height=\"100\">\n  " +
           dataElement(format, largeMapGids()) + "\n </layer>\n</map>\n";
}

class TMXLayerEncodingTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        Director::getInstance()->setContentScaleFactor(1.0f);
        dir = tileMapScratchDir();
        // copy_file without options throws when the target exists, so each test needs a directory
        // that holds no tiles.png yet. The picture goes beside the map because the tileset names
        // it by a relative path.
        std::filesystem::copy_file(tmxFixture("tiles.png"), dir + "tiles.png");
        mapPath = dir + "large-" + GetParam() + ".tmx";
        writeTileMapFile(mapPath, largeMap(GetParam()));
    }

    testing::SceneRenderHarness harness{kWidth * kTile, kHeight * kTile};
    std::string dir;
    std::string mapPath;
};

TEST_P(TMXLayerEncodingTest, GidsMatchWhatWasWritten) {
    TMXMapInfo* info = TMXMapInfo::create(mapPath);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getLayers().size(), 1u);
    const uint32_t* tiles = info->getLayers().at(0)->_tiles;
    ASSERT_NE(tiles, nullptr);
    // _tiles carries no length, so the count comes from the map size. The values are compared with
    // their flip bits still in them.
    EXPECT_EQ(std::vector<uint32_t>(tiles, tiles + kWidth * kHeight), largeMapGids());
}

// Tiled's own renderer draws the same file; every pixel of the map matches.
TEST_P(TMXLayerEncodingTest, DrawsEveryTileAsTiledDoes) {
    if (access("/usr/bin/tmxrasterizer", X_OK) != 0) GTEST_SKIP() << "tmxrasterizer (Debian tiled) is not installed";
    const std::string png = dir + "tiled.png";
    // Qt's offscreen platform lets the tool run without a display. The paths stand in single
    // quotes for the shell, so a scratch path must not contain one.
    const std::string command =
        "QT_QPA_PLATFORM=offscreen /usr/bin/tmxrasterizer --no-smoothing '" + mapPath + "' '" + png + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageFile(png));
    // The comparison loop takes its bounds from the picture and reads the frame at the same
    // coordinates, so the sizes have to agree first.
    ASSERT_EQ(image->getWidth(), kWidth * kTile);
    ASSERT_EQ(image->getHeight(), kHeight * kTile);

    TMXTiledMap* map = TMXTiledMap::create(mapPath);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getLayer("ground"), nullptr);
    Scene* scene = Scene::create();
    scene->addChild(map);
    // An orthographic view puts tile edges on whole pixels, as Tiled does;
    // the default perspective one is a fraction off across 1600 pixels.
    Director::getInstance()->setProjection(Director::Projection::_2D);
    harness.run(scene, 2);
    // The Director is shared by all tests in the process, so the projection is put back at once.
    // The pixels read below come from the frame already drawn.
    Director::getInstance()->setProjection(Director::Projection::_3D);

    long differing = 0;
    long drawn = 0;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            // The picture's rows run downwards and the frame's upwards, so y = 0 reads row 799.
            // The factor 4 takes the picture as RGBA with one byte per channel.
            const unsigned char* p =
                image->getData() + (size_t(image->getHeight() - 1 - y) * size_t(image->getWidth()) + size_t(x)) * 4;
            // Where the picture is fully transparent no tile was drawn, and the frame shows its
            // black clear colour there.
            const Rgba tiled = p[3] == 0 ? Rgba{0, 0, 0, 255} : Rgba{p[0], p[1], p[2], 255};
            drawn += p[3] != 0;
            if (harness.pixel(x, y) != tiled) {
                // The increment counts each differing pixel, but only the first five are reported,
                // so a wrong frame does not print a million failures.
                if (differing++ < 5) {
                    EXPECT_EQ(harness.pixel(x, y), tiled) << "pixel " << x << "," << y;
                }
            }
        }
    }
    image->release();
    EXPECT_EQ(differing, 0);
    // Four cells in five hold a tile.
    EXPECT_EQ(drawn, long(kWidth) * kHeight * 4 / 5 * kTile * kTile);
}

INSTANTIATE_TEST_SUITE_P(TiledLayerFormats, TMXLayerEncodingTest,
                         mosaic_params::Values("csv", "base64", "zlib", "gzip", "zstd"));

// What cannot be read is said, with the layer's name.
struct TMXUnreadableDataRow {
    // The name becomes the suffix of the gtest test name, so it may hold only letters, digits and
    // underscores and must be unique among the rows.
    const char* name;
    const char* data;
};

class TMXUnreadableDataTest : public ::testing::TestWithParam<TMXUnreadableDataRow> {};

// The layer has 2 x 2 cells, so a readable list holds exactly four values. Bad data must not fail
// the whole map: the info and its layer record still exist, and only _tiles is null.
TEST_P(TMXUnreadableDataTest, LayerGetsNoTilesAndTheLogNamesIt) {
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
        "<layer name=\"marsh\" width=\"2\" height=\"2\">" + std::string(GetParam().data) + "</layer></map>";
    ::testing::internal::CaptureStdout();
    TMXMapInfo* info = TMXMapInfo::createWithXML(text, "res");
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getLayers().size(), 1u);
    EXPECT_EQ(info->getLayers().at(0)->_tiles, nullptr);
    EXPECT_NE(out.find("TMX: TMX text: layer \"marsh\" has no tiles"), std::string::npos) << out;
}

// The rows sit close to the limits: three and five values for four cells, and 4294967296, which is
// one more than a uint32_t holds.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMXUnreadableDataTest,
    mosaic_params::Values(TMXUnreadableDataRow{"UnknownEncoding", "<data encoding=\"hex\">01020304</data>"},
                      TMXUnreadableDataRow{"UnknownCompression",
                                           "<data encoding=\"base64\" compression=\"lzma\">AQAAAA==</data>"},
                      TMXUnreadableDataRow{"CsvTooShort", "<data encoding=\"csv\">1,2,3</data>"},
                      TMXUnreadableDataRow{"CsvTooLong", "<data encoding=\"csv\">1,2,3,4,5</data>"},
                      TMXUnreadableDataRow{"CsvNotANumber", "<data encoding=\"csv\">1,2,x,4</data>"},
                      TMXUnreadableDataRow{"CsvTrailingComma", "<data encoding=\"csv\">1,2,3,4,</data>"},
                      TMXUnreadableDataRow{"CsvBeyond32Bits", "<data encoding=\"csv\">1,2,3,4294967296</data>"},
                      TMXUnreadableDataRow{"CsvCompressed", "<data encoding=\"csv\" compression=\"zlib\">1,2,3,4</data>"},
                      TMXUnreadableDataRow{"ZstdNotZstd",
                                           "<data encoding=\"base64\" compression=\"zstd\">AQAAAAIAAAADAAAABAAAAA==</data>"}),
    [](const ::testing::TestParamInfo<TMXUnreadableDataRow>& info) { return std::string(info.param.name); });

// ------------------------------------------------------- the map's budgets

// A map of `layers` square layers of one tile everywhere, each side `side`.
std::string budgetMap(int layers, int side) {
    const std::vector<uint32_t> gids(size_t(side) * size_t(side), 1u);
    // The element is built once and repeated in each layer. Equal gids compress very well, so the
    // file stays small however many cells it declares.
    const std::string data = "<data encoding=\"base64\" compression=\"zlib\">" +
                             base64Of(deflated(littleEndian(gids), false)) + "</data>";
    std::string text =
        "<map orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"colours\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/>"
        "</tileset>";
    for (int i = 0; i < layers; ++i)
        text += "<layer name=\"l" + std::to_string(i) + "\" width=\"" + std::to_string(side) + "\" height=\"" +
                std::to_string(side) + "\">" + data + "</layer>";
    return text + "</map>";
}

size_t linesWith(const std::string& out, const std::string& text) {
    size_t count = 0;
    // This counts occurrences, which equals lines only while the text appears at most once in a
    // line.
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++count;
    return count;
}

struct TMXMapBudgetRow {
    const char* name;
    int layers;
    int side;
};

class TMXMapBudgetTest : public ::testing::TestWithParam<TMXMapBudgetRow> {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        dir = tileMapScratchDir();
        std::filesystem::copy_file(tmxFixture("tiles.png"), dir + "tiles.png");
    }
    testing::SceneRenderHarness harness{16, 16};
    std::string dir;
};

// Each layer was held to its own cells, not the map: a 22 KB file of one
// large layer in a small map took 1.65 GB, eight such layers 7 GB. The
// expected counts follow from the two budgets, not from the code.
TEST_P(TMXMapBudgetTest, LayersPastTheMapsBudgetsAreRefusedOrCutWithALineEach) {
    const TMXMapBudgetRow row = GetParam();
    const std::string path = dir + row.name + ".tmx";
    writeTileMapFile(path, budgetMap(row.layers, row.side));
    ::testing::internal::CaptureStdout();
    TMXTiledMap* map = TMXTiledMap::create(path);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(map, nullptr);

    const long long cells = static_cast<long long>(row.side) * row.side;
    // The division rounds down because a layer is held whole or not at all. The layers are equal
    // in size, so once one does not fit, none after it does.
    const long long heldLayers = std::min<long long>(row.layers, TMXMapInfo::kMaxMapCells / cells);
    const long long wanted = heldLayers * cells;
    // Only held layers ask for quads, so refused ones take nothing from the drawn budget.
    const long long drawn = std::min(wanted, TMXMapInfo::kMaxMapDrawnTiles);
    long long drawnSeen = 0;
    long long layersWithTiles = 0;
    long long layersCut = 0;
    for (Node* child : map->getChildren()) {
        auto* layer = dynamic_cast<TMXLayer*>(child);
        ASSERT_NE(layer, nullptr);
        ++layersWithTiles;
        const long long quads = layer->getTextureAtlas()->getTotalQuads();
        drawnSeen += quads;
        // Each cell holds gid 1, so a layer with fewer quads than cells can only have been cut.
        if (quads < cells) ++layersCut;
        // The memory must follow the quads drawn, not the cells declared; a layer left with no
        // quads may still have room for one.
        EXPECT_LE(layer->getTextureAtlas()->getCapacity(), std::max<ssize_t>(quads, 1)) << layer->getLayerName();
    }
    EXPECT_EQ(layersWithTiles, heldLayers);
    EXPECT_EQ(drawnSeen, drawn);
    EXPECT_EQ(linesWith(out, "has no tiles: its " + std::to_string(cells) + " cells would take the layers of " + path),
              size_t(row.layers - heldLayers))
        << out;
    EXPECT_EQ(linesWith(out, "TMX: " + path + ": layer \""), size_t(layersCut + row.layers - heldLayers)) << out;
    EXPECT_EQ(linesWith(out, " tiles: the layers of a map draw at most "), size_t(layersCut)) << out;
    if (row.layers > heldLayers) {
        EXPECT_NE(out.find("layer \"l" + std::to_string(heldLayers) + "\" has no tiles"), std::string::npos) << out;
    }

    // A tile set later on a cut layer stays within the budget, with a line.
    for (Node* child : map->getChildren()) {
        auto* layer = static_cast<TMXLayer*>(child);
        const ssize_t quads = layer->getTextureAtlas()->getTotalQuads();
        // A layer that draws all its cells has nothing to refuse, so the first cut one is tested
        // and the loop then ends. With no cut layer it does nothing.
        if (quads == cells) continue;
        const Vec2 last(float(row.side - 1), float(row.side - 1));
        ::testing::internal::CaptureStdout();
        layer->setTileGID(2, last);
        const std::string edit = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), quads);
        // The last cell has a gid but no quad, so drawing tile 2 there would need one more. The
        // refused edit must leave the old gid 1 in place.
        EXPECT_EQ(layer->getTileGIDAt(last), 1u);
        EXPECT_NE(edit.find("layer \"" + layer->getLayerName() + "\" draws at most"), std::string::npos)
            << edit << " quads " << quads << " budget " << layer->getTileBudget() << " capacity "
            << layer->getTextureAtlas()->getCapacity() << " gid " << layer->getTileGIDAt(last);
        break;
    }
}

// The file that found it: a map declared 4x3 whose one layer is 2048x2048
// of one tile (22 KB) took 1.65 GB. Its cells fit the map's budget; what is
// drawn is cut to the map's drawn tiles, with a line naming the layer.
TEST_F(TMXMapBudgetTest, OneLargeLayerInASmallMapDrawsTheMapsShare) {
    const std::string path = dir + "one-layer-2048sq-in-4x3-map.tmx";
    std::filesystem::copy_file(tmxHostile("one-layer-2048sq-in-4x3-map.tmx"), path);
    ::testing::internal::CaptureStdout();
    TMXTiledMap* map = TMXTiledMap::create(path);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<TMXLayer*>(map->getChildren().at(0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), TMXMapInfo::kMaxMapDrawnTiles);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2047, 2047)), 1u) << "the layer keeps all its cells";
    EXPECT_EQ(linesWith(out, "TMX: " + path + ": layer \"l0\""), 1u) << out;
}

// The last two rows declare the same 5242880 cells, once as 5 large layers and once as 80 small
// ones, so the limit must count the map as a whole.
INSTANTIATE_TEST_SUITE_P(Rows, TMXMapBudgetTest,
                         mosaic_params::Values(TMXMapBudgetRow{"WithinBoth", 3, 64},
                                           TMXMapBudgetRow{"OneLayerPastTheDrawnTiles", 1, 1100},
                                           TMXMapBudgetRow{"LayersPastTheMapsCells", 5, 1024},
                                           TMXMapBudgetRow{"ManySmallLayers", 80, 256}),
                         [](const ::testing::TestParamInfo<TMXMapBudgetRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace tmx_layer_encoding_test
}  // namespace mosaic
