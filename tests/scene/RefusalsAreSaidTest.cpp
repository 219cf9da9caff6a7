// Whatever a loader refuses, it says why in the log: a game whose map,
// model, picture or render target does not appear gets the line that names
// the file and the reason, as it does for a missing file. Each row makes the
// bad input, loads it the way a game does, and checks that nothing was made
// and that one line gave the reason.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/AddressSpaceLeft.h"
#include "engine/3d/Sprite3D.h"
#include "engine/actions/TMXLayer.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace refusals_are_said_test {

std::string scratchDir() {
    static const std::string dir =
        std::string(MOSAIC_TEST_TMP_DIR) + "/refusals-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    return dir;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = scratchDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string tmxLayer(const std::vector<uint32_t>& gids) {
    std::string text = "<layer name=\"ground\" width=\"4\" height=\"4\"><data>";
    for (uint32_t gid : gids) text += "<tile gid=\"" + std::to_string(gid) + "\"/>";
    return text + "</data></layer>";
}

// A 4 x 4 map over the 16 x 16 sheet of 8 x 8 tiles (GIDs 1 to 4).
std::string tmxMap(const std::string& layers) {
    return "<map orientation=\"orthogonal\" width=\"4\" height=\"4\" tilewidth=\"8\" "
           "tileheight=\"8\">"
           "<tileset firstgid=\"1\" name=\"colours\" tilewidth=\"8\" tileheight=\"8\">"
           "<image source=\"tiles.png\"/></tileset>" +
           layers + "</map>";
}

TMXTiledMap* mapFromText(const std::string& text) {
    return TMXTiledMap::createWithXML(text, std::string(MOSAIC_FIXTURES_DIR) + "/tmx");
}

// A PNG stating width x height: its header and the start of its data.
std::string pngStating(uint32_t width, uint32_t height) {
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : body) {
            crc ^= byte;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return be32(uint32_t(data.size())) + body + be32(~crc);
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", be32(width) + be32(height) + std::string{8, 6, 0, 0, 0}) +
           chunk("IDAT", std::string("\x78\x9c\x63\x00\x00", 5)) + chunk("IEND", "");
}

// Nodes nested `depth` deep around one triangle mesh of the model format.
std::string c3tWithNodeDepth(int depth) {
    std::string nodes;
    for (int i = 0; i < depth; ++i)
        nodes += "{\"id\":\"n" + std::to_string(i) +
                 "\",\"transform\":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],\"children\":[";
    for (int i = 0; i < depth; ++i) nodes += "]}";
    return "{\"version\":\"0.7\",\"meshes\":[{\"attributes\":[{\"size\":3,\"type\":\"GL_FLOAT\","
           "\"attribute\":\"VERTEX_ATTRIB_POSITION\"}],\"vertices\":[0,0,0,1,0,0,0,1,0],\"parts\":"
           "[{\"id\":\"p\",\"indices\":[0,1,2]}]}],\"materials\":[],\"nodes\":[" +
           nodes + "]}";
}

// One shape of `triangles` triangles that share no corner.
std::string objOfDistinctTriangles(int triangles) {
    std::string text;
    for (int i = 0; i < triangles * 3; ++i) text += "v " + std::to_string(i) + " 0 0\n";
    for (int t = 0; t < triangles; ++t)
        text += "f " + std::to_string(t * 3 + 1) + " " + std::to_string(t * 3 + 2) + " " +
                std::to_string(t * 3 + 3) + "\n";
    return text;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

struct Refusal {
    const char* name;
    // Loads the bad input as a game would: whether anything was made.
    std::function<bool()> load;
    // What the one line says.
    std::vector<std::string> says;
    bool needsPlainAllocator = false;
};

void PrintTo(const Refusal& row, std::ostream* out) {
    *out << row.name;
}

std::vector<Refusal> refusals() {
    return {
        {"TmxCutOff",
         [] {
             const std::string text = tmxMap(tmxLayer(std::vector<uint32_t>(16, 1)));
             return mapFromText(text.substr(0, text.size() / 2)) != nullptr;
         },
         {"TMX", "is not a map", "at line"}},
        {"TmxMistypedFile",
         [] {
             const std::string path =
                 writeFile("mistyped.tmx", "<map width=\"4\">\n<layer>\n</map>\n");
             return TMXTiledMap::create(path) != nullptr;
         },
         {"mistyped.tmx", "is not a map", "MISMATCHED_ELEMENT at line 2"}},
        {"C3tNodeTreeTooDeep",
         [] { return Sprite3D::create(writeFile("deep.c3t", c3tWithNodeDepth(300))) != nullptr; },
         {"deep.c3t", "more than 256 levels deep"}},
        {"ObjPastSixteenBitIndices",
         [] {
             return Sprite3D::create(writeFile("big.obj", objOfDistinctTriangles(21846))) !=
                    nullptr;
         },
         {"big.obj", "more than 65,535 vertices"}},
        {"PngStatesTooManyPixels",
         [] { return Sprite::create(writeFile("huge.png", pngStating(65536, 65536))) != nullptr; },
         {"huge.png", "is not loaded", "65536 x 65536"}},
        {"PngCutShort",
         [] {
             std::ifstream in(std::string(MOSAIC_FIXTURES_DIR) + "/tmx/tiles.png",
                              std::ios::binary);
             const std::string whole((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
             return Sprite::create(writeFile("cut.png", whole.substr(0, whole.size() / 2))) !=
                    nullptr;
         },
         {"cut.png", "is not loaded"}},
        {"RenderTextureOutOfMemory",
         [] {
             return testing::withAddressSpaceLeft(size_t(64) << 20, [] {
                        return RenderTexture::create(8192, 8192);
                    }) != nullptr;
         },
         // Refused where the pixels are allocated or where the texture is
         // made, as the allocator's free memory has it: one line either way.
         {"RenderTexture", "8192 x 8192", "refused"},
         true},
    };
}

class RefusalsAreSaid : public ::testing::TestWithParam<Refusal> {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    testing::SceneRenderHarness harness{64, 64};
};

TEST_P(RefusalsAreSaid, NothingIsMadeAndOneLineSaysWhy) {
    const Refusal& row = GetParam();
    // The sanitizer's shadow memory needs far more address space than any limit leaves.
    if (row.needsPlainAllocator && kUnderAddressSanitizer)
        GTEST_SKIP() << "an address-space limit and the sanitizer do not mix";
    ::testing::internal::CaptureStdout();
    const bool made = row.load();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(made);
    size_t saying = 0;
    size_t start = 0;
    while (start < printed.size()) {
        const size_t end = std::min(printed.find('\n', start), printed.size());
        const std::string line = printed.substr(start, end - start);
        bool all = true;
        for (const std::string& part : row.says) all = all && line.find(part) != std::string::npos;
        saying += all ? 1 : 0;
        start = end + 1;
    }
    EXPECT_EQ(saying, 1u) << printed;
}

INSTANTIATE_TEST_SUITE_P(Loaders, RefusalsAreSaid, mosaic_params::ValuesIn(refusals()),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return info.param.name;
                         });

class TileIdsPastTheSheet : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        Director::getInstance()->setContentScaleFactor(1.0f);
    }
    testing::SceneRenderHarness harness{64, 64};
};

// A cell naming a tile past the sheet's last has no picture of its own:
// drawn, it showed the pixels below the sheet's tiles. It is left empty and
// the layer says so once, however many such cells it has.
TEST_F(TileIdsPastTheSheet, AreNotDrawnAndTheLayerSaysSoOnce) {
    std::vector<uint32_t> gids(16, 2);
    gids[5] = 5;  // the first past the sheet's four tiles
    gids[6] = 40;
    gids[9] = 4;  // the last of the sheet
    ::testing::internal::CaptureStdout();
    TMXTiledMap* map = mapFromText(tmxMap(tmxLayer(gids)));
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("ground");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 14);
    EXPECT_LT(layer->atlasIndexForExistantZ(5), 0);
    EXPECT_LT(layer->atlasIndexForExistantZ(6), 0);
    EXPECT_GE(layer->atlasIndexForExistantZ(9), 0);
    // Set by the game, the same: refused and not said again.
    layer->setTileGID(7, Vec2(0, 0));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 2u);
    layer->setTileGID(3, Vec2(0, 0));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 3u);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const size_t first = printed.find("past its tile set \"colours\" (ids 1 to 4");
    EXPECT_NE(first, std::string::npos) << printed;
    EXPECT_NE(printed.find("2 cell(s)"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("past its tile set", first + 1), std::string::npos) << printed;
}

}  // namespace refusals_are_said_test
}  // namespace mosaic
