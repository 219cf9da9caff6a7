#pragma once

// Makes the binary nav-mesh file NavMesh reads (NavMeshFile.h) from a world's
// triangles: Recast rasterises them into tile-cache layers of square tiles,
// each compressed with the engine's FastLZ codec. The nav-mesh build tool
// writes a game's files with it, and the tests their small worlds.

#include <cstdint>
#include <vector>

#include "engine/navmesh/NavMeshFile.h"

namespace mosaic {

// World units; the defaults suit a person-sized agent.
struct NavMeshBuildSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.6f;
    float agentClimb = 0.9f;
    float maxSlope = 45.0f;  // degrees
    int tileCells = 32;      // a tile's cells across
};

// The walkable world: triangles of corner indices into verts (x, y, z each),
// and the box its tiles cover from bmin.
struct NavMeshBuildWorld {
    const float* verts = nullptr;
    int vertCount = 0;
    const int* tris = nullptr;
    int triCount = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

// One compressed tile-cache layer of the file.
struct NavMeshTileRecord {
    uint32_t tileRef = 0;
    std::vector<unsigned char> bytes;
};

// A tile's width in world units.
inline float navMeshTileWorldSize(const NavMeshBuildSettings& s) {
    return static_cast<float>(s.tileCells) * s.cellSize;
}

// Appends the layers of tile (tx, ty), the tile's border included, to
// `records`, numbered on from the records before them (the first is 1).
// False when Recast or the tile cache's builder failed.
bool navMeshBuildTileLayers(const NavMeshBuildSettings& settings, const NavMeshBuildWorld& world,
                            int tx, int ty, std::vector<NavMeshTileRecord>& records);

// The header of tiles of these settings from orig: its magic, version, cells,
// tile sizes and agent. The counts (tiles, polygons, obstacles) are the
// caller's to set.
NavMeshFileHeader navMeshFileHeader(const NavMeshBuildSettings& settings, const float orig[3]);

// The whole file: the header (its numTiles as it stands), then each record.
std::vector<unsigned char> navMeshFileBytes(const NavMeshFileHeader& header,
                                            const std::vector<NavMeshTileRecord>& records);

}  // namespace mosaic
