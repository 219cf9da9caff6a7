/*
 * Turns world triangles into the bytes of a nav-mesh file through steps the caller strings
 * together. navMeshBuildTileLayers handles one tile per call and appends its compressed layers to
 * the caller's record list, navMeshFileHeader derives the header, and navMeshFileBytes joins the
 * two. Tile positions and the header's tile size both come from the settings, so the same settings
 * must be passed throughout.
 */
#include "engine/navmesh/NavMeshFileWriter.h"

#include <cmath>
#include <cstring>

#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include "engine/navmesh/FastLZCompressor.h"

namespace mosaic {

namespace {

rcConfig navMeshTileConfig(const NavMeshBuildSettings& s) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileCells;
    // Room for the agent's radius past the tile, so its edges meet its
    // neighbours'.
    cfg.borderSize = cfg.walkableRadius + 3;
    // The grid has the border on both sides: by default 32 + 2 * 5 = 42 cells.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    return cfg;
}

}  // namespace

bool navMeshBuildTileLayers(const NavMeshBuildSettings& settings, const NavMeshBuildWorld& world,
                            int tx, int ty, std::vector<NavMeshTileRecord>& records) {
    rcConfig t = navMeshTileConfig(settings);
    const float tileWorld = navMeshTileWorldSize(settings);
    const float border = static_cast<float>(t.borderSize) * t.cs;
    // The box grows by the border on x and z only. With the defaults and a bmin of 0, tile 1
    // covers 9.6 to 19.2 but is rasterised from 8.1 to 20.7, the 12.6 units of the 42-cell grid.
    t.bmin[0] = world.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    t.bmin[1] = world.bmin[1];
    t.bmin[2] = world.bmin[2] + static_cast<float>(ty) * tileWorld - border;
    t.bmax[0] = world.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    t.bmax[1] = world.bmax[1];
    t.bmax[2] = world.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;

    rcContext ctx(false);
    FastLZCompressor compressor;
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    // Zero is Recast's null area. Marking changes only the triangles within the slope limit, so
    // steeper ones stay unwalkable.
    std::vector<unsigned char> areas(static_cast<size_t>(world.triCount), 0);
    bool ok = solid && chf && layers &&
              rcCreateHeightfield(&ctx, *solid, t.width, t.height, t.bmin, t.bmax, t.cs, t.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, t.walkableSlopeAngle, world.verts, world.vertCount,
                                world.tris, world.triCount, areas.data());
        ok = rcRasterizeTriangles(&ctx, world.verts, world.vertCount, world.tris, areas.data(),
                                  world.triCount, *solid, t.walkableClimb);
    }
    if (ok) {
        // The filters edit the spans in place, so they must run before the compact heightfield is
        // built from them. Erosion then has to come before the split into layers, or the layers
        // would reach right up to the walls.
        rcFilterLowHangingWalkableObstacles(&ctx, t.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, t.walkableHeight, t.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, t.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, t.walkableHeight, t.walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(&ctx, t.walkableRadius, *chf) &&
             rcBuildHeightfieldLayers(&ctx, *chf, t.borderSize, t.walkableHeight, *layers);
    }
    // Floors above one another become separate layers with the same tx and ty, told apart by
    // tlayer. A tile without layers adds no record and still succeeds.
    for (int i = 0; ok && i < layers->nlayers; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header;
        std::memset(&header, 0, sizeof(header));
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
        std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
        // These header fields are one byte wide, so tileCells must not exceed 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &size))) {
            // Layers appended before the failure stay in records; the caller must discard them if
            // it wants whole tiles only.
            ok = false;
            break;
        }
        NavMeshTileRecord record;
        // Counting from 1 keeps the reference nonzero: with three records present, the next gets
        // 4.
        record.tileRef = static_cast<uint32_t>(records.size() + 1);
        record.bytes.assign(data, data + size);
        // Detour allocated the buffer, so it goes back through Detour's own free once copied.
        dtFree(data);
        records.push_back(std::move(record));
    }
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
    return ok;
}

NavMeshFileHeader navMeshFileHeader(const NavMeshBuildSettings& settings, const float orig[3]) {
    NavMeshFileHeader header;
    std::memset(&header, 0, sizeof(header));
    header.magic = kNavMeshFileMagic;
    header.version = kNavMeshFileVersion;
    // Tiles are laid out from world.bmin, so orig must be that same corner for tile coordinates to
    // agree.
    for (int k = 0; k < 3; ++k) header.meshParams.orig[k] = header.cacheParams.orig[k] = orig[k];
    header.meshParams.tileWidth = navMeshTileWorldSize(settings);
    header.meshParams.tileHeight = navMeshTileWorldSize(settings);
    header.cacheParams.cs = settings.cellSize;
    header.cacheParams.ch = settings.cellHeight;
    // The tile cache wants its size in cells, while meshParams above takes world units: 32 against
    // 9.6 by default.
    header.cacheParams.width = settings.tileCells;
    header.cacheParams.height = settings.tileCells;
    header.cacheParams.walkableHeight = settings.agentHeight;
    header.cacheParams.walkableRadius = settings.agentRadius;
    header.cacheParams.walkableClimb = settings.agentClimb;
    header.cacheParams.maxSimplificationError = 1.3f;
    return header;
}

std::vector<unsigned char> navMeshFileBytes(const NavMeshFileHeader& header,
                                            const std::vector<NavMeshTileRecord>& records) {
    std::vector<unsigned char> out(sizeof(NavMeshFileHeader));
    std::memcpy(out.data(), &header, sizeof(header));
    for (const NavMeshTileRecord& r : records) {
        const NavMeshTileRecordHeader head{r.tileRef, static_cast<int32_t>(r.bytes.size())};
        const size_t at = out.size();
        // Growing may move the buffer, so the record's place is kept as an offset. A 100-byte
        // first record starts at 92 and ends the file at 200.
        out.resize(at + sizeof(head) + r.bytes.size());
        std::memcpy(out.data() + at, &head, sizeof(head));
        if (!r.bytes.empty())
            std::memcpy(out.data() + at + sizeof(head), r.bytes.data(), r.bytes.size());
    }
    return out;
}

}  // namespace mosaic
