#pragma once

// Paths and scratch folders of the tile map tests: the TMX maps made by the
// Tiled editor in tests/fixtures/tmx (see make_maps.py there), the hand-cut
// bad maps beside them, and the TGA maps of the tile map atlas.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace mosaic {
namespace tilemaptest {

inline std::string tmxFixture(const std::string& name) { return std::string(MOSAIC_FIXTURES_DIR) + "/tmx/" + name; }
inline std::string tmxHostile(const std::string& name) {
    return std::string(MOSAIC_FIXTURES_DIR) + "/tmx/hostile/" + name;
}
inline std::string tgaFixture(const std::string& name) {
    return std::string(MOSAIC_FIXTURES_DIR) + "/tilemap/" + name;
}

// A fresh folder (ending with "/") for the running test.
inline std::string tileMapScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const std::filesystem::path dir =
        std::filesystem::path(MOSAIC_TEST_TMP_DIR) / ("tilemap-" + name + "-" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

inline void writeTileMapFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

// The GIDs of the "ground" layer of the ortho-*.tmx maps.
constexpr uint32_t kFlipH = 0x80000000u;
constexpr uint32_t kFlipV = 0x40000000u;
constexpr uint32_t kFlipD = 0x20000000u;
inline const uint32_t kOrthoGround[12] = {
    1, 2, 3, 0,
    4, 4 | kFlipH, 4 | kFlipV, 4 | kFlipD,
    4 | kFlipD | kFlipH, 4 | kFlipD | kFlipV, 4 | kFlipD | kFlipH | kFlipV, 2 | kFlipH | kFlipV,
};

}  // namespace tilemaptest
}  // namespace mosaic
