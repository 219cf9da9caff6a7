#pragma once

// Builds small, real nav-mesh files at test time: a flat quad rasterised by
// Recast into tile-cache layers, compressed with the engine's FastLZ codec and
// written in the "TEST" file layout, by the engine's own writer.

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/navmesh/NavMeshFileWriter.h"

namespace mosaic {
namespace navmesh_fixture {

using TileBlob = NavMeshTileRecord;

struct NavMeshFixtureData {
    NavMeshFileHeader header{};
    std::vector<TileBlob> tiles;

    // The whole file: header (numTiles as stored in `header`) then records.
    std::vector<unsigned char> serialize() const { return navMeshFileBytes(header, tiles); }
};

// The world: tilesX × tilesZ tiles of 32 cells of 0.3 units, a flat quad at
// y = 0 covering all of them, starting at the origin.
constexpr float kFixtureCellSize = 0.3f;
constexpr float kFixtureCellHeight = 0.2f;
constexpr int kFixtureTileCells = 32;
constexpr float kFixtureAgentHeight = 2.0f;
constexpr float kFixtureAgentRadius = 0.6f;
constexpr float kFixtureAgentClimb = 0.9f;

inline NavMeshBuildSettings fixtureBuildSettings() {
    return {kFixtureCellSize,    kFixtureCellHeight, kFixtureAgentHeight,
            kFixtureAgentRadius, kFixtureAgentClimb, 45.0f,
            kFixtureTileCells};
}

inline float fixtureTileWorldSize() { return navMeshTileWorldSize(fixtureBuildSettings()); }

// Rasterises the quad and returns the compressed layers of every tile; false
// when Recast fails.
inline bool buildNavMeshFixture(int tilesX, int tilesZ, NavMeshFixtureData& out) {
    const NavMeshBuildSettings settings = fixtureBuildSettings();
    const float tileWorld = fixtureTileWorldSize();
    NavMeshBuildWorld world;
    const float worldMin[3] = {0.0f, -1.0f, 0.0f};
    const float worldMax[3] = {tilesX * tileWorld, 1.0f, tilesZ * tileWorld};
    for (int k = 0; k < 3; ++k) {
        world.bmin[k] = worldMin[k];
        world.bmax[k] = worldMax[k];
    }
    // The quad overhangs the tiles so their borders see walkable ground too.
    const float verts[] = {worldMin[0] - 5, 0, worldMin[2] - 5, worldMin[0] - 5, 0,
                           worldMax[2] + 5, worldMax[0] + 5, 0, worldMax[2] + 5,
                           worldMax[0] + 5, 0, worldMin[2] - 5};
    const int tris[] = {0, 1, 2, 0, 2, 3};
    world.verts = verts;
    world.vertCount = 4;
    world.tris = tris;
    world.triCount = 2;

    NavMeshFileHeader& h = out.header;
    h = navMeshFileHeader(settings, worldMin);
    h.meshParams.maxTiles = 64;
    h.meshParams.maxPolys = 1 << 14;
    h.cacheParams.maxTiles = tilesX * tilesZ * 4;
    h.cacheParams.maxObstacles = 128;
    for (int ty = 0; ty < tilesZ; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (!navMeshBuildTileLayers(settings, world, tx, ty, out.tiles)) return false;
    out.header.numTiles = static_cast<int32_t>(out.tiles.size());
    return true;
}

// A per-process scratch path.
inline std::string fixturePath(const std::string& name) {
    return std::string(MOSAIC_TEST_TMP_DIR) + "/navmesh_" + std::to_string(getpid()) + "_" + name;
}

inline void writeFixtureFile(const std::string& path, const void* bytes, size_t size) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

inline void writeFixtureFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    writeFixtureFile(path, bytes.data(), bytes.size());
}

inline void writeFixtureFile(const std::string& path, const std::string& text) {
    writeFixtureFile(path, text.data(), text.size());
}

}  // namespace navmesh_fixture
}  // namespace mosaic
