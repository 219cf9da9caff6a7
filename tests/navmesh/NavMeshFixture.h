#pragma once

// Builds small, real nav-mesh files at test time: a flat quad rasterised by
// Recast into tile-cache layers, compressed with the engine's FastLZ codec and
// written in the "TEST" file layout.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include "engine/navmesh/FastLZCompressor.h"
#include "engine/navmesh/NavMeshFile.h"

namespace mosaic {
namespace navmesh_fixture {

struct TileBlob {
    uint32_t tileRef = 0;
    std::vector<unsigned char> bytes;
};

struct NavMeshFixtureData {
    NavMeshFileHeader header{};
    std::vector<TileBlob> tiles;

    // The whole file: header (numTiles as stored in `header`) then records.
    std::vector<unsigned char> serialize() const {
        std::vector<unsigned char> out(sizeof(NavMeshFileHeader));
        std::memcpy(out.data(), &header, sizeof(header));
        for (const TileBlob& t : tiles) {
            NavMeshTileRecordHeader rec{t.tileRef, static_cast<int32_t>(t.bytes.size())};
            const size_t at = out.size();
            out.resize(at + sizeof(rec) + t.bytes.size());
            std::memcpy(out.data() + at, &rec, sizeof(rec));
            if (!t.bytes.empty()) std::memcpy(out.data() + at + sizeof(rec), t.bytes.data(), t.bytes.size());
        }
        return out;
    }
};

// The world: tilesX × tilesZ tiles of 32 cells of 0.3 units, a flat quad at
// y = 0 covering all of them, starting at the origin.
constexpr float kFixtureCellSize = 0.3f;
constexpr float kFixtureCellHeight = 0.2f;
constexpr int kFixtureTileCells = 32;
constexpr float kFixtureAgentHeight = 2.0f;
constexpr float kFixtureAgentRadius = 0.6f;
constexpr float kFixtureAgentClimb = 0.9f;

inline float fixtureTileWorldSize() { return kFixtureTileCells * kFixtureCellSize; }

// Rasterises the quad and returns the compressed layers of every tile; false
// when Recast fails.
inline bool buildNavMeshFixture(int tilesX, int tilesZ, NavMeshFixtureData& out) {
    const float tileWorld = fixtureTileWorldSize();
    const float worldMin[3] = {0.0f, -1.0f, 0.0f};
    const float worldMax[3] = {tilesX * tileWorld, 1.0f, tilesZ * tileWorld};

    NavMeshFileHeader& h = out.header;
    std::memset(&h, 0, sizeof(h));
    h.magic = kNavMeshFileMagic;
    h.version = kNavMeshFileVersion;
    h.meshParams.orig[0] = worldMin[0];
    h.meshParams.orig[1] = worldMin[1];
    h.meshParams.orig[2] = worldMin[2];
    h.meshParams.tileWidth = tileWorld;
    h.meshParams.tileHeight = tileWorld;
    h.meshParams.maxTiles = 64;
    h.meshParams.maxPolys = 1 << 14;
    h.cacheParams.orig[0] = worldMin[0];
    h.cacheParams.orig[1] = worldMin[1];
    h.cacheParams.orig[2] = worldMin[2];
    h.cacheParams.cs = kFixtureCellSize;
    h.cacheParams.ch = kFixtureCellHeight;
    h.cacheParams.width = kFixtureTileCells;
    h.cacheParams.height = kFixtureTileCells;
    h.cacheParams.walkableHeight = kFixtureAgentHeight;
    h.cacheParams.walkableRadius = kFixtureAgentRadius;
    h.cacheParams.walkableClimb = kFixtureAgentClimb;
    h.cacheParams.maxSimplificationError = 1.3f;
    h.cacheParams.maxTiles = tilesX * tilesZ * 4;
    h.cacheParams.maxObstacles = 128;

    // The quad overhangs the tiles so their borders see walkable ground too.
    const float verts[] = {worldMin[0] - 5, 0, worldMin[2] - 5, worldMin[0] - 5, 0, worldMax[2] + 5,
                           worldMax[0] + 5, 0, worldMax[2] + 5, worldMax[0] + 5, 0, worldMin[2] - 5};
    const int tris[] = {0, 1, 2, 0, 2, 3};

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = kFixtureCellSize;
    cfg.ch = kFixtureCellHeight;
    cfg.walkableSlopeAngle = 45.0f;
    cfg.walkableHeight = static_cast<int>(std::ceil(kFixtureAgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(kFixtureAgentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(kFixtureAgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = kFixtureTileCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    rcContext ctx(false);
    FastLZCompressor comp;
    uint32_t nextRef = 1;
    for (int ty = 0; ty < tilesZ; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig tcfg = cfg;
            tcfg.bmin[0] = worldMin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
            tcfg.bmin[1] = worldMin[1];
            tcfg.bmin[2] = worldMin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
            tcfg.bmax[0] = worldMin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
            tcfg.bmax[1] = worldMax[1];
            tcfg.bmax[2] = worldMin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

            rcHeightfield* solid = rcAllocHeightfield();
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
            bool ok = solid && chf && lset &&
                      rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs,
                                          tcfg.ch);
            unsigned char areas[2] = {0, 0};
            if (ok) {
                rcMarkWalkableTriangles(&ctx, tcfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
                ok = rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, tcfg.walkableClimb);
            }
            if (ok) {
                rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
                rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
                rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);
                ok = rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf) &&
                     rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf) &&
                     rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset);
            }
            for (int i = 0; ok && i < lset->nlayers; ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader lh;
                std::memset(&lh, 0, sizeof(lh));
                lh.magic = DT_TILECACHE_MAGIC;
                lh.version = DT_TILECACHE_VERSION;
                lh.tx = tx;
                lh.ty = ty;
                lh.tlayer = i;
                std::memcpy(lh.bmin, layer.bmin, sizeof(lh.bmin));
                std::memcpy(lh.bmax, layer.bmax, sizeof(lh.bmax));
                lh.width = static_cast<unsigned char>(layer.width);
                lh.height = static_cast<unsigned char>(layer.height);
                lh.minx = static_cast<unsigned char>(layer.minx);
                lh.maxx = static_cast<unsigned char>(layer.maxx);
                lh.miny = static_cast<unsigned char>(layer.miny);
                lh.maxy = static_cast<unsigned char>(layer.maxy);
                lh.hmin = static_cast<unsigned short>(layer.hmin);
                lh.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int dataSize = 0;
                if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &lh, layer.heights, layer.areas, layer.cons, &data,
                                                         &dataSize))) {
                    ok = false;
                    break;
                }
                TileBlob blob;
                blob.tileRef = nextRef++;
                blob.bytes.assign(data, data + dataSize);
                dtFree(data);
                out.tiles.push_back(std::move(blob));
            }
            rcFreeHeightfieldLayerSet(lset);
            rcFreeCompactHeightfield(chf);
            rcFreeHeightField(solid);
            if (!ok) return false;
        }
    }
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
