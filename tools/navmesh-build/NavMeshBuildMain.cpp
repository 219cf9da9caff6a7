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

#include "engine/navmesh/NavMeshFileWriter.h"

namespace {

using mosaic::NavMeshFileHeader;

struct Settings {
    mosaic::NavMeshBuildSettings build;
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
            if (!number(s.build.cellSize)) return false;
        } else if (a == "--cell-height") {
            if (!number(s.build.cellHeight)) return false;
        } else if (a == "--agent-height") {
            if (!number(s.build.agentHeight)) return false;
        } else if (a == "--agent-radius") {
            if (!number(s.build.agentRadius)) return false;
        } else if (a == "--agent-climb") {
            if (!number(s.build.agentClimb)) return false;
        } else if (a == "--max-slope") {
            if (!number(s.build.maxSlope)) return false;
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
    const mosaic::NavMeshBuildSettings& b = s.build;
    if (!(b.cellSize > 0) || !(b.cellHeight > 0) || !(b.agentHeight > 0) || !(b.agentRadius > 0) ||
        !(b.agentClimb >= 0) || s.maxObstacles < 0 || s.maxObstacles > 0xffff)
        return fail("sizes must be above 0 (the climb at least 0) and obstacles from 0 to 65535");
    obj = rest[0];
    out = rest[1];
    return true;
}

bool writeFiles(const Settings& s, const World& world, const std::string& obj,
                const std::string& out) {
    const float tileWorld = mosaic::navMeshTileWorldSize(s.build);
    const int tilesX =
        std::max(1, static_cast<int>(std::ceil((world.bmax[0] - world.bmin[0]) / tileWorld)));
    const int tilesZ =
        std::max(1, static_cast<int>(std::ceil((world.bmax[2] - world.bmin[2]) / tileWorld)));
    if (tilesX * tilesZ > 4096)
        return fail("the world needs more than 4096 tiles; use a larger --cell-size");

    mosaic::NavMeshBuildWorld built;
    built.verts = world.verts.data();
    built.vertCount = static_cast<int>(world.verts.size() / 3);
    built.tris = world.tris.data();
    built.triCount = static_cast<int>(world.tris.size() / 3);
    std::memcpy(built.bmin, world.bmin, sizeof(built.bmin));
    std::memcpy(built.bmax, world.bmax, sizeof(built.bmax));
    std::vector<mosaic::NavMeshTileRecord> tiles;
    for (int ty = 0; ty < tilesZ; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (!mosaic::navMeshBuildTileLayers(s.build, built, tx, ty, tiles))
                return fail("Recast could not build tile " + std::to_string(tx) + ", " +
                            std::to_string(ty));
    if (tiles.empty()) return fail("nothing in " + obj + " is walkable for the agent");

    NavMeshFileHeader header = mosaic::navMeshFileHeader(s.build, world.bmin);
    header.numTiles = static_cast<int32_t>(tiles.size());
    header.meshParams.maxTiles = static_cast<int>(tiles.size());
    header.meshParams.maxPolys = 1 << 10;
    header.cacheParams.maxTiles = static_cast<int>(tiles.size());
    header.cacheParams.maxObstacles = s.maxObstacles;

    const std::vector<unsigned char> bytes = mosaic::navMeshFileBytes(header, tiles);
    std::ofstream bin(out + ".bin", std::ios::binary | std::ios::trunc);
    bin.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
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
