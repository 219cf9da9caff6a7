#pragma once

#include <cstdint>

#include <DetourNavMesh.h>
#include <DetourTileCache.h>

namespace mosaic {

// The binary nav-mesh file: this header, then tile records packed one after
// the other, each a record header followed by one compressed tile.
constexpr uint32_t kNavMeshFileMagic = 0x54534554;  // "TEST"
constexpr int32_t kNavMeshFileVersion = 1;

struct NavMeshFileHeader {
    uint32_t magic;
    int32_t version;
    int32_t numTiles;
    dtNavMeshParams meshParams;
    dtTileCacheParams cacheParams;
};

struct NavMeshTileRecordHeader {
    uint32_t tileRef;  // only tested against zero
    int32_t dataSize;
};

static_assert(sizeof(dtNavMeshParams) == 28, "nav-mesh parameters are stored as 28 bytes");
static_assert(sizeof(dtTileCacheParams) == 52, "tile-cache parameters are stored as 52 bytes");
static_assert(sizeof(NavMeshFileHeader) == 92, "the nav-mesh file header is 92 bytes");
static_assert(sizeof(NavMeshTileRecordHeader) == 8, "a tile record header is 8 bytes");

}  // namespace mosaic
