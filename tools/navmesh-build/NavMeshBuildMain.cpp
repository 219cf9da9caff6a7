// Writes the two files jsb.NavMesh.create(navFile, geomFile) reads, from a
// Wavefront OBJ of the walkable world (its "v" and "f" lines; faces of more
// than three corners are fanned):
//
//   mosaic_navmesh_build [options] WORLD.obj OUT
//
// OUT.bin: the tiled nav mesh, the world rasterised by Recast into
// tile-cache layers of 32 x 32 cells, each compressed with the engine's
// FastLZ codec; the obstacles a game adds later rebuild these tiles.
// OUT.gset: the geometry set, a text file naming the OBJ; its "c" rows are
// off-mesh links (c x1 y1 z1 x2 y2 z2 radius bidirectional area flags), one
// per --link.
//
// Options (world units; the defaults suit a person-sized agent):
//   --cell-size S      grid cell across (0.3)     --cell-height S   (0.2)
//   --agent-height H   (2.0)                      --agent-radius R  (0.6)
//   --agent-climb C    step it climbs (0.9)       --max-slope DEG   (45)
//   --max-obstacles N  obstacles at once (128)
//   --link X1,Y1,Z1,X2,Y2,Z2,RADIUS,BIDIRECTIONAL  an off-mesh link
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/navmesh/FastLZCompressor.h"
#include "engine/navmesh/NavMeshFile.h"

namespace {

using mosaic::NavMeshFileHeader;
using mosaic::NavMeshTileRecordHeader;

constexpr int kTileCells = 32;

struct Settings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.6f;
    float agentClimb = 0.9f;
    float maxSlope = 45.0f;
    int maxObstacles = 128;
    std::vector<std::string> links;
};

struct World {
    std::vector<float> verts;
    std::vector<int> tris;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

bool fail(const std::string& what) {
    std::fprintf(stderr, "mosaic_navmesh_build: %s\n", what.c_str());
    return false;
}

bool readObj(const std::string& path, World& world) {
    std::ifstream in(path);
    if (!in) return fail("cannot read " + path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream row(line);
        std::string kind;
        row >> kind;
        if (kind == "v") {
            float x = 0, y = 0, z = 0;
            if (!(row >> x >> y >> z))
                return fail(path + ":" + std::to_string(number) + ": a vertex needs x y z");
            world.verts.insert(world.verts.end(), {x, y, z});
        } else if (kind == "f") {
            std::vector<int> corners;
            std::string corner;
            const int count = static_cast<int>(world.verts.size() / 3);
            while (row >> corner) {
                int index = std::atoi(corner.c_str());  // "7", "7/1" or "7/1/3"
                if (index < 0) index = count + index + 1;
                if (index < 1 || index > count)
                    return fail(path + ":" + std::to_string(number) + ": a face names vertex " +
                                corner + " of " + std::to_string(count));
                corners.push_back(index - 1);
            }
            if (corners.size() < 3)
                return fail(path + ":" + std::to_string(number) + ": a face needs 3 corners");
            for (std::size_t i = 1; i + 1 < corners.size(); ++i)
                world.tris.insert(world.tris.end(), {corners[0], corners[i], corners[i + 1]});
        }
    }
    if (world.tris.empty()) return fail(path + " has no faces");
    rcCalcBounds(world.verts.data(), static_cast<int>(world.verts.size() / 3), world.bmin,
                 world.bmax);
    // Room below the lowest ground and above it for an agent to stand.
    world.bmin[1] -= 1.0f;
    world.bmax[1] += 1.0f;
    return true;
}

bool parseArguments(int argc, char** argv, Settings& s, std::string& obj, std::string& out) {
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](float& into) {
            if (i + 1 >= argc) return fail(a + " needs a value");
            into = static_cast<float>(std::atof(argv[++i]));
            return true;
        };
        if (a == "--cell-size") {
            if (!number(s.cellSize)) return false;
        } else if (a == "--cell-height") {
            if (!number(s.cellHeight)) return false;
        } else if (a == "--agent-height") {
            if (!number(s.agentHeight)) return false;
        } else if (a == "--agent-radius") {
            if (!number(s.agentRadius)) return false;
        } else if (a == "--agent-climb") {
            if (!number(s.agentClimb)) return false;
        } else if (a == "--max-slope") {
            if (!number(s.maxSlope)) return false;
        } else if (a == "--max-obstacles") {
            float n = 0;
            if (!number(n)) return false;
            s.maxObstacles = static_cast<int>(n);
        } else if (a == "--link") {
            if (i + 1 >= argc) return fail("--link needs a value");
            s.links.push_back(argv[++i]);
        } else if (a.rfind("--", 0) == 0) {
            return fail("unknown option " + a);
        } else {
            rest.push_back(a);
        }
    }
    if (rest.size() != 2) return fail("usage: mosaic_navmesh_build [options] WORLD.obj OUT");
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius > 0) ||
        !(s.agentClimb >= 0) || s.maxObstacles < 0 || s.maxObstacles > 0xffff)
        return fail("sizes must be above 0 (the climb at least 0) and obstacles from 0 to 65535");
    obj = rest[0];
    out = rest[1];
    return true;
}

// One tile's layers, compressed, appended to the records.
bool buildTile(const World& world, const rcConfig& cfg, int tx, int ty, float tileWorld,
               std::vector<std::vector<unsigned char>>& tiles) {
    rcConfig t = cfg;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    t.bmin[0] = world.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    t.bmin[1] = world.bmin[1];
    t.bmin[2] = world.bmin[2] + static_cast<float>(ty) * tileWorld - border;
    t.bmax[0] = world.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    t.bmax[1] = world.bmax[1];
    t.bmax[2] = world.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;

    rcContext ctx(false);
    mosaic::FastLZCompressor compressor;
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    const int nverts = static_cast<int>(world.verts.size() / 3);
    const int ntris = static_cast<int>(world.tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    bool ok = solid && chf && layers &&
              rcCreateHeightfield(&ctx, *solid, t.width, t.height, t.bmin, t.bmax, t.cs, t.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, t.walkableSlopeAngle, world.verts.data(), nverts,
                                world.tris.data(), ntris, areas.data());
        ok = rcRasterizeTriangles(&ctx, world.verts.data(), nverts, world.tris.data(), areas.data(),
                                  ntris, *solid, t.walkableClimb);
    }
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, t.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, t.walkableHeight, t.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, t.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, t.walkableHeight, t.walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(&ctx, t.walkableRadius, *chf) &&
             rcBuildHeightfieldLayers(&ctx, *chf, t.borderSize, t.walkableHeight, *layers);
    }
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
            ok = false;
            break;
        }
        tiles.emplace_back(data, data + size);
        dtFree(data);
    }
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
    if (!ok) fail("Recast could not build tile " + std::to_string(tx) + ", " + std::to_string(ty));
    return ok;
}

bool writeFiles(const Settings& s, const World& world, const std::string& obj,
                const std::string& out) {
    const float tileWorld = static_cast<float>(kTileCells) * s.cellSize;
    const int tilesX =
        std::max(1, static_cast<int>(std::ceil((world.bmax[0] - world.bmin[0]) / tileWorld)));
    const int tilesZ =
        std::max(1, static_cast<int>(std::ceil((world.bmax[2] - world.bmin[2]) / tileWorld)));
    if (tilesX * tilesZ > 4096)
        return fail("the world needs more than 4096 tiles; use a larger --cell-size");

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
    cfg.tileSize = kTileCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    std::vector<std::vector<unsigned char>> tiles;
    for (int ty = 0; ty < tilesZ; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (!buildTile(world, cfg, tx, ty, tileWorld, tiles)) return false;
    if (tiles.empty()) return fail("nothing in " + obj + " is walkable for the agent");

    NavMeshFileHeader header;
    std::memset(&header, 0, sizeof(header));
    header.magic = mosaic::kNavMeshFileMagic;
    header.version = mosaic::kNavMeshFileVersion;
    header.numTiles = static_cast<int32_t>(tiles.size());
    for (int k = 0; k < 3; ++k)
        header.meshParams.orig[k] = header.cacheParams.orig[k] = world.bmin[k];
    header.meshParams.tileWidth = tileWorld;
    header.meshParams.tileHeight = tileWorld;
    header.meshParams.maxTiles = static_cast<int>(tiles.size());
    header.meshParams.maxPolys = 1 << 10;
    header.cacheParams.cs = s.cellSize;
    header.cacheParams.ch = s.cellHeight;
    header.cacheParams.width = kTileCells;
    header.cacheParams.height = kTileCells;
    header.cacheParams.walkableHeight = s.agentHeight;
    header.cacheParams.walkableRadius = s.agentRadius;
    header.cacheParams.walkableClimb = s.agentClimb;
    header.cacheParams.maxSimplificationError = 1.3f;
    header.cacheParams.maxTiles = static_cast<int>(tiles.size());
    header.cacheParams.maxObstacles = s.maxObstacles;

    std::ofstream bin(out + ".bin", std::ios::binary | std::ios::trunc);
    bin.write(reinterpret_cast<const char*>(&header), sizeof(header));
    uint32_t ref = 1;
    for (const auto& tile : tiles) {
        const NavMeshTileRecordHeader record{ref++, static_cast<int32_t>(tile.size())};
        bin.write(reinterpret_cast<const char*>(&record), sizeof(record));
        bin.write(reinterpret_cast<const char*>(tile.data()),
                  static_cast<std::streamsize>(tile.size()));
    }
    if (!bin) return fail("cannot write " + out + ".bin");

    std::ofstream gset(out + ".gset", std::ios::trunc);
    const std::size_t slash = obj.find_last_of('/');
    gset << "f " << (slash == std::string::npos ? obj : obj.substr(slash + 1)) << "\n";
    for (const std::string& link : s.links) {
        float v[8];
        std::string text = link;
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream row(text);
        for (float& value : v)
            if (!(row >> value)) return fail("--link " + link + " needs 8 numbers");
        // Area 0 (walkable) and flags 1, as the tiles' polygons have them.
        gset << "c " << v[0] << " " << v[1] << " " << v[2] << "  " << v[3] << " " << v[4] << " "
             << v[5] << " " << v[6] << " " << (v[7] != 0.0f ? 1 : 0) << " 0 1\n";
    }
    if (!gset) return fail("cannot write " + out + ".gset");
    std::printf("wrote %s.bin (%zu layers over %d x %d tiles) and %s.gset (%zu links)\n",
                out.c_str(), tiles.size(), tilesX, tilesZ, out.c_str(), s.links.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    std::string obj;
    std::string out;
    if (!parseArguments(argc, argv, settings, obj, out)) return 2;
    World world;
    if (!readObj(obj, world)) return 1;
    return writeFiles(settings, world, obj, out) ? 0 : 1;
}
