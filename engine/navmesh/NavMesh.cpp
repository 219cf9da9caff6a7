#include "engine/navmesh/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <DebugDraw.h>
#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourDebugDraw.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include "engine/foundation/Data.h"
#include "engine/foundation/Log.h"
#include "engine/navmesh/FastLZCompressor.h"
#include "engine/navmesh/LinearAllocator.h"
#include "engine/navmesh/MeshProcess.h"
#include "engine/navmesh/NavMeshAgent.h"
#include "engine/navmesh/NavMeshFile.h"
#include "engine/navmesh/NavMeshObstacle.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

// Rows of the geometry file are cut after this many characters.
constexpr int kNavMeshGeomRowLength = 512;

// Reads the next row: leading blanks skipped, '\r' dropped, empty rows
// skipped, cut after kNavMeshGeomRowLength - 1 characters. Returns the new
// read position.
const char* navMeshParseRow(const char* buf, const char* bufEnd, char* row, int len) {
    bool start = true;
    bool done = false;
    int n = 0;
    while (!done && buf < bufEnd) {
        const char c = *buf++;
        switch (c) {
            case '\n':
                if (!start) done = true;
                break;
            case '\r':
                break;
            case '\t':
            case ' ':
                if (start) break;
                row[n++] = c;
                if (n >= len - 1) done = true;
                break;
            default:
                start = false;
                row[n++] = c;
                if (n >= len - 1) done = true;
                break;
        }
    }
    row[n] = '\0';
    return buf;
}

// Half the box a path query looks for its end polygons in.
const float kNavMeshQueryExtents[3] = {2.0f, 4.0f, 2.0f};
// A query walks every tile-grid cell its box touches: tiles narrower than
// this would make one path query walk more than about 1024 x 1024 cells.
constexpr float kNavMeshMinTileSize = 2.0f * 2.0f / 1024.0f;

// Bits needed for indices below the next power of two of n (n > 0).
int navMeshBitsFor(int n) {
    int bits = 0;
    while ((1u << bits) < static_cast<unsigned int>(n)) ++bits;
    return bits;
}

bool navMeshValidParams(const NavMeshFileHeader& header) {
    const dtNavMeshParams& mp = header.meshParams;
    const dtTileCacheParams& tp = header.cacheParams;
    for (float v : {mp.orig[0], mp.orig[1], mp.orig[2], mp.tileWidth, mp.tileHeight, tp.orig[0],
                    tp.orig[1], tp.orig[2], tp.cs, tp.ch, tp.walkableHeight, tp.walkableRadius,
                    tp.walkableClimb, tp.maxSimplificationError}) {
        if (!std::isfinite(v)) return false;
    }
    if (mp.maxTiles <= 0 || mp.maxPolys <= 0) return false;
    // Polygon references pack tile index, polygon index and a salt of at
    // least 10 bits into 32; Detour's own check wraps for huge limits.
    if (navMeshBitsFor(mp.maxTiles) + navMeshBitsFor(mp.maxPolys) > 22) return false;
    if (tp.cs <= 0.0f || tp.ch <= 0.0f || tp.width <= 0 || tp.height <= 0) return false;
    // A tile holds at least one cell of the cache, and is not so small that
    // queries walk billions of grid cells.
    const float minTile = std::max(tp.cs, kNavMeshMinTileSize);
    if (!(mp.tileWidth >= minTile) || !(mp.tileHeight >= minTile)) return false;
    // The crowd's proximity grid divides by the agent radius; Detour turns
    // the agent sizes into cell counts, which must fit a layer (255 cells).
    if (tp.walkableRadius <= 0.0f || tp.walkableHeight <= 0.0f || tp.walkableClimb < 0.0f) return false;
    if (tp.walkableRadius / tp.cs > 255.0f || tp.walkableHeight / tp.ch > 255.0f ||
        tp.walkableClimb / tp.ch > 255.0f)
        return false;
    if (tp.maxSimplificationError < 0.0f) return false;
    if (tp.width > 0xffff || tp.height > 0xffff) return false;
    if (tp.maxTiles <= 0 || tp.maxObstacles < 0) return false;
    // Obstacle references keep the index in 16 bits.
    if (tp.maxObstacles > 0xffff) return false;
    return true;
}

// The tile records the load below reads: it stops at the first record that
// runs past the end, has a zero reference or no data.
int navMeshCountTileRecords(const unsigned char* bytes, size_t size, int numTiles) {
    size_t offset = sizeof(NavMeshFileHeader);
    int count = 0;
    for (; count < numTiles; ++count) {
        if (size - offset < sizeof(NavMeshTileRecordHeader)) break;
        NavMeshTileRecordHeader record;
        std::memcpy(&record, bytes + offset, sizeof(record));
        if (record.tileRef == 0 || record.dataSize <= 0) break;
        offset += sizeof(record);
        if (static_cast<size_t>(record.dataSize) > size - offset) break;
        offset += static_cast<size_t>(record.dataSize);
    }
    return count;
}

// Whether Detour can build from a compressed tile: a layer header it accepts
// with a usable area inside the layer, grids that decompress to exactly the
// layer's size, and connections that only lead to cells inside the layer
// (Detour follows them unchecked when it traces the contours).
bool navMeshTileIsSound(const unsigned char* tile, int size, dtTileCacheCompressor& compressor) {
    const int headerSize = (static_cast<int>(sizeof(dtTileCacheLayerHeader)) + 3) & ~3;
    if (size <= headerSize) return false;
    dtTileCacheLayerHeader header;
    std::memcpy(&header, tile, sizeof(header));
    if (header.magic != DT_TILECACHE_MAGIC || header.version != DT_TILECACHE_VERSION) return false;
    const int w = header.width;
    const int h = header.height;
    if (w == 0 || h == 0 || header.minx > header.maxx || header.maxx >= w || header.miny > header.maxy ||
        header.maxy >= h || header.hmin > header.hmax)
        return false;
    for (float v : {header.bmin[0], header.bmin[1], header.bmin[2], header.bmax[0], header.bmax[1], header.bmax[2]}) {
        if (!std::isfinite(v)) return false;
    }

    const int cells = w * h;
    std::vector<unsigned char> grids(static_cast<size_t>(cells) * 3);
    int decompressed = 0;
    if (dtStatusFailed(compressor.decompress(tile + headerSize, size - headerSize, grids.data(),
                                             static_cast<int>(grids.size()), &decompressed)) ||
        decompressed != static_cast<int>(grids.size()))
        return false;
    // Grids: heights, areas, connections, each one byte a cell. Connection
    // bits 0..3 lead to x - 1, y + 1, x + 1 and y - 1.
    const unsigned char* cons = grids.data() + 2 * cells;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char con = cons[x + y * w] & 0x0f;
            if (((con & 1) && x == 0) || ((con & 2) && y == h - 1) || ((con & 4) && x == w - 1) ||
                ((con & 8) && y == 0))
                return false;
        }
    }
    return true;
}

unsigned int navMeshAgentColor(unsigned char targetState, unsigned int alpha) {
    unsigned int rgb;
    switch (targetState) {
        case DT_CROWDAGENT_TARGET_FAILED: rgb = 0x001020ff; break;
        case DT_CROWDAGENT_TARGET_VALID: rgb = 0x00dcdcdc; break;
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE: rgb = 0x00e0c0d0; break;
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: rgb = 0x00ed6dad; break;
        case DT_CROWDAGENT_TARGET_VELOCITY: rgb = 0x006ded8d; break;
        default: rgb = 0x00dcdcdc; break;
    }
    return rgb | (alpha << 24);
}

}  // namespace

NavMesh* NavMesh::create(const std::string& navFilePath, const std::string& geomFilePath) {
    return initAutoreleased(new (std::nothrow) NavMesh(), [&](NavMesh& mesh) {
        return mesh.initWithFilePath(navFilePath, geomFilePath);
    });
}

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() {
    // Members leave the Detour objects before those go, so an agent or
    // obstacle that outlives this mesh holds no dangling crowd or cache.
    for (NavMeshAgent*& agent : _agentSlots) {
        if (!agent) continue;
        agent->removeFrom(_crowd);
        agent->setNavMeshQuery(nullptr);
        agent->setNavMesh(nullptr);
        agent->release();
        agent = nullptr;
    }
    for (NavMeshObstacle*& obstacle : _obstacleSlots) {
        if (!obstacle) continue;
        obstacle->removeFrom(_tileCache);
        obstacle->setNavMesh(nullptr);
        obstacle->release();
        obstacle = nullptr;
    }
    dtFreeCrowd(_crowd);
    dtFreeNavMeshQuery(_navMeshQuery);
    dtFreeTileCache(_tileCache);
    dtFreeNavMesh(_navMesh);
    delete _tileAllocator;
    delete _tileCompressor;
    delete _tileMeshProcess;
    delete _offMeshConnections;
}

bool NavMesh::initWithFilePath(const std::string& navFilePath, const std::string& geomFilePath) {
    _navMeshFilePath = navFilePath;
    _geomFilePath = geomFilePath;
    if (!loadGeomFile()) return false;
    return loadNavMeshFile();
}

bool NavMesh::loadGeomFile() {
    Data data = FileUtils::getInstance()->getDataFromFile(_geomFilePath);
    if (data.isNull()) return false;

    // The mesh process points at the set, so a second read refills it in place.
    if (_offMeshConnections)
        *_offMeshConnections = OffMeshConnectionSet();
    else
        _offMeshConnections = new OffMeshConnectionSet();
    OffMeshConnectionSet& set = *_offMeshConnections;

    const char* src = reinterpret_cast<const char*>(data.getBytes());
    const char* srcEnd = src + data.getSize();
    char row[kNavMeshGeomRowLength];
    while (src < srcEnd) {
        row[0] = '\0';
        src = navMeshParseRow(src, srcEnd, row, kNavMeshGeomRowLength);
        if (row[0] != 'c' || set.count >= OffMeshConnectionSet::kMaxConnections) continue;
        float v[6] = {0, 0, 0, 0, 0, 0};
        float rad = 0.0f;
        int bidir = 0;
        int area = 0;
        int flags = 0;
        const int got = std::sscanf(row + 1, "%f %f %f  %f %f %f %f %d %d %d", &v[0], &v[1], &v[2],
                                    &v[3], &v[4], &v[5], &rad, &bidir, &area, &flags);
        // Without both end points, a radius and a direction a row is no
        // connection; storing it would put a bogus link at the origin.
        if (got < 8) continue;
        const int i = set.count;
        std::memcpy(&set.verts[i * 6], v, sizeof(v));
        set.rads[i] = rad;
        set.dirs[i] = static_cast<uint8_t>(bidir);
        set.areas[i] = static_cast<uint8_t>(area);
        set.flags[i] = static_cast<uint16_t>(flags);
        ++set.count;
    }
    return true;
}

bool NavMesh::loadNavMeshFile() {
    // Loaded once: a second load would orphan the Detour objects the members
    // already point into.
    if (_navMesh || _tileCache) return false;
    Data data = FileUtils::getInstance()->getDataFromFile(_navMeshFilePath);
    if (data.isNull()) return false;
    const unsigned char* bytes = data.getBytes();
    const size_t size = static_cast<size_t>(data.getSize());
    // A file shorter than its header is refused rather than read past.
    if (size < sizeof(NavMeshFileHeader)) return false;

    NavMeshFileHeader header;
    std::memcpy(&header, bytes, sizeof(header));
    if (header.magic != kNavMeshFileMagic || header.version != kNavMeshFileVersion) return false;
    if (!navMeshValidParams(header)) return false;
    // Both caches only ever hold the file's tiles (obstacles rebuild them in
    // place): room for more is never used, and a claimed capacity of
    // millions would only allocate gigabytes.
    const int held = std::max(1, navMeshCountTileRecords(bytes, size, header.numTiles));
    header.cacheParams.maxTiles = std::min(header.cacheParams.maxTiles, held);
    header.meshParams.maxTiles = std::min(header.meshParams.maxTiles, held);

    _navMesh = dtAllocNavMesh();
    if (!_navMesh) return false;
    if (dtStatusFailed(_navMesh->init(&header.meshParams))) return false;

    _tileCache = dtAllocTileCache();
    if (!_tileCache) return false;

    _tileAllocator = new LinearAllocator(kTileAllocatorCapacity);
    _tileCompressor = new FastLZCompressor();
    _tileMeshProcess = new MeshProcess(_offMeshConnections);
    if (dtStatusFailed(
            _tileCache->init(&header.cacheParams, _tileAllocator, _tileCompressor, _tileMeshProcess)))
        return false;

    size_t offset = sizeof(NavMeshFileHeader);
    for (int i = 0; i < header.numTiles; ++i) {
        // A record that runs past the end of the file ends the tiles.
        if (size - offset < sizeof(NavMeshTileRecordHeader)) break;
        NavMeshTileRecordHeader record;
        std::memcpy(&record, bytes + offset, sizeof(record));
        if (record.tileRef == 0 || record.dataSize <= 0) break;
        offset += sizeof(record);
        if (static_cast<size_t>(record.dataSize) > size - offset) break;

        if (!navMeshTileIsSound(bytes + offset, record.dataSize, *_tileCompressor)) {
            offset += static_cast<size_t>(record.dataSize);
            continue;
        }
        auto* tile = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(record.dataSize), DT_ALLOC_PERM));
        if (!tile) break;
        std::memcpy(tile, bytes + offset, static_cast<size_t>(record.dataSize));
        offset += static_cast<size_t>(record.dataSize);

        dtCompressedTileRef ref = 0;
        const dtStatus status = _tileCache->addTile(tile, record.dataSize, DT_COMPRESSEDTILE_FREE_DATA, &ref);
        if (dtStatusFailed(status) || ref == 0) {
            // The cache took no ownership of a tile it refused.
            dtFree(tile);
            continue;
        }
        _tileCache->buildNavMeshTile(ref, _navMesh);
    }

    _crowd = dtAllocCrowd();
    if (_crowd) _crowd->init(kMaxAgents, header.cacheParams.walkableRadius, _navMesh);

    _navMeshQuery = dtAllocNavMeshQuery();
    if (_navMeshQuery) _navMeshQuery->init(_navMesh, kMaxSearchNodes);

    _agentSlots.assign(kMaxAgents, nullptr);
    _obstacleSlots.assign(static_cast<size_t>(header.cacheParams.maxObstacles), nullptr);
    return true;
}

namespace {

// The text of the last refused addition.
std::string& navMeshRefusal() {
    static std::string text;
    return text;
}

const char* navMeshInAnother(const char* member, const char* remove, const NavMesh* other) {
    navMeshRefusal() =
        std::string("the ") + member + " is in another navigation mesh (the one of \"" +
        other->getNavMeshFilePath() +
        "\"): it is in one mesh at a time; take it out of that one first (" + remove + ")";
    return navMeshRefusal().c_str();
}

const char* navMeshFull(const char* members, size_t count, const std::string& file) {
    if (count == 0)
        navMeshRefusal() = std::string("the navigation mesh has no mesh loaded, so it takes no ") +
                           members + " (jsb.NavMesh.create(navFile, geomFile) loads one)";
    else
        navMeshRefusal() = "the navigation mesh of \"" + file + "\" holds " +
                           std::to_string(count) + " " + members +
                           " already, all it has room for: take one out first";
    mosaic::log("NavMesh: %s", navMeshRefusal().c_str());
    return navMeshRefusal().c_str();
}

}  // namespace

const char* NavMesh::addNavMeshAgent(NavMeshAgent* agent) {
    if (!agent || agent->getNavMesh() == this) return nullptr;
    if (agent->getNavMesh())
        return navMeshInAnother("agent", "removeNavMeshAgent", agent->getNavMesh());
    for (NavMeshAgent*& slot : _agentSlots) {
        if (slot) continue;
        agent->addTo(_crowd);
        agent->setNavMeshQuery(_navMeshQuery);
        agent->setNavMesh(this);
        agent->retain();
        slot = agent;
        return nullptr;
    }
    return navMeshFull("agents", _agentSlots.size(), _navMeshFilePath);
}

void NavMesh::removeNavMeshAgent(NavMeshAgent* agent) {
    if (!agent || agent->getNavMesh() != this) return;
    for (NavMeshAgent*& slot : _agentSlots) {
        if (slot != agent) continue;
        agent->removeFrom(_crowd);
        agent->setNavMeshQuery(nullptr);
        agent->setNavMesh(nullptr);
        slot = nullptr;
        agent->release();
        return;
    }
}

const char* NavMesh::addNavMeshObstacle(NavMeshObstacle* obstacle) {
    if (!obstacle || obstacle->getNavMesh() == this) return nullptr;
    if (obstacle->getNavMesh())
        return navMeshInAnother("obstacle", "removeNavMeshObstacle", obstacle->getNavMesh());
    for (NavMeshObstacle*& slot : _obstacleSlots) {
        if (slot) continue;
        obstacle->addTo(_tileCache);
        obstacle->setNavMesh(this);
        obstacle->retain();
        slot = obstacle;
        return nullptr;
    }
    return navMeshFull("obstacles", _obstacleSlots.size(), _navMeshFilePath);
}

void NavMesh::removeNavMeshObstacle(NavMeshObstacle* obstacle) {
    if (!obstacle || obstacle->getNavMesh() != this) return;
    for (NavMeshObstacle*& slot : _obstacleSlots) {
        if (slot != obstacle) continue;
        obstacle->removeFrom(_tileCache);
        obstacle->setNavMesh(nullptr);
        slot = nullptr;
        obstacle->release();
        return;
    }
}

namespace {

// Calls step on every member in slot order. A member may take itself (or
// another) out of the mesh from inside its step, e.g. through a move
// callback that removes its node: slots are read afresh and the member is
// kept alive until its own call returns.
template <typename T, typename Step>
void navMeshStepMembers(std::vector<T*>& slots, Step step) {
    for (size_t i = 0; i < slots.size(); ++i) {
        T* member = slots[i];
        if (!member) continue;
        member->retain();
        step(member);
        member->release();
    }
}

}  // namespace

void NavMesh::update(float dt) {
    navMeshStepMembers(_agentSlots, [dt](NavMeshAgent* a) { a->preUpdate(dt); });
    navMeshStepMembers(_obstacleSlots, [dt](NavMeshObstacle* o) { o->preUpdate(dt); });
    if (_crowd) _crowd->update(dt, nullptr);
    if (_tileCache) _tileCache->update(dt, _navMesh);
    navMeshStepMembers(_agentSlots, [dt](NavMeshAgent* a) { a->postUpdate(dt); });
    navMeshStepMembers(_obstacleSlots, [dt](NavMeshObstacle* o) { o->postUpdate(dt); });
}

std::vector<Vec3> NavMesh::findPath(const Vec3& start, const Vec3& end) const {
    std::vector<Vec3> result;
    if (!_navMesh || !_navMeshQuery) return result;
    constexpr int kMaxPathPolys = 256;
    dtQueryFilter filter;
    const float spos[3] = {start.x, start.y, start.z};
    const float epos[3] = {end.x, end.y, end.z};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float nearestStart[3];
    float nearestEnd[3];
    _navMeshQuery->findNearestPoly(spos, kNavMeshQueryExtents, &filter, &startRef, nearestStart);
    _navMeshQuery->findNearestPoly(epos, kNavMeshQueryExtents, &filter, &endRef, nearestEnd);
    if (!startRef || !endRef) return result;

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    if (dtStatusFailed(_navMeshQuery->findPath(startRef, endRef, nearestStart, nearestEnd, &filter,
                                               polys, &npolys, kMaxPathPolys)) ||
        npolys == 0)
        return result;
    // A partial path ends on the polygon nearest the target, not on it.
    float target[3] = {nearestEnd[0], nearestEnd[1], nearestEnd[2]};
    if (polys[npolys - 1] != endRef)
        _navMeshQuery->closestPointOnPoly(polys[npolys - 1], nearestEnd, target, nullptr);

    float straight[kMaxPathPolys * 3];
    int nstraight = 0;
    if (dtStatusFailed(_navMeshQuery->findStraightPath(nearestStart, target, polys, npolys, straight,
                                                       nullptr, nullptr, &nstraight, kMaxPathPolys)))
        return result;
    result.reserve(static_cast<size_t>(nstraight));
    for (int i = 0; i < nstraight; ++i)
        result.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return result;
}

void NavMesh::debugDraw(Renderer* renderer) {
    if (!_debugDrawEnabled || !renderer) return;
    _debugDrawer.clear();
    // A mesh that loaded nothing has nothing to show.
    if (!_navMesh || !_navMeshQuery) return;
    drawObjects();
    _debugDrawer.draw(renderer);
}

void NavMesh::drawObjects() {
    drawObstacles();
    _debugDrawer.depthMask(false);
    duDebugDrawNavMeshWithClosedList(&_debugDrawer, *_navMesh, *_navMeshQuery,
                                     DU_DRAWNAVMESH_OFFMESHCONS | DU_DRAWNAVMESH_CLOSEDLIST);
    drawAgents();
    drawOffMeshConnections();
    _debugDrawer.depthMask(true);
}

void NavMesh::drawObstacles() {
    if (!_tileCache) return;
    for (NavMeshObstacle* obstacle : _obstacleSlots) {
        if (!obstacle) continue;
        const dtTileCacheObstacle* ob = _tileCache->getObstacleByRef(obstacle->getObstacleRef());
        if (!ob || ob->state == DT_OBSTACLE_EMPTY) continue;
        float bmin[3];
        float bmax[3];
        _tileCache->getObstacleBounds(ob, bmin, bmax);
        unsigned int col = 0;
        if (ob->state == DT_OBSTACLE_PROCESSING)
            col = 0x8000ffff;
        else if (ob->state == DT_OBSTACLE_PROCESSED)
            col = 0xc000c0ff;
        else if (ob->state == DT_OBSTACLE_REMOVING)
            col = 0x800000dc;
        duDebugDrawCylinder(&_debugDrawer, bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2], col);
        duDebugDrawCylinderWire(&_debugDrawer, bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2],
                                duDarkenCol(col), 2.0f);
    }
}

void NavMesh::drawAgents() {
    if (!_crowd) return;
    auto crowdAgentOf = [this](NavMeshAgent* agent) -> const dtCrowdAgent* {
        if (!agent) return nullptr;
        const int idx = agent->getCrowdAgentIndex();
        if (idx < 0 || idx >= _crowd->getAgentCount()) return nullptr;
        const dtCrowdAgent* ag = _crowd->getAgent(idx);
        return ag && ag->active ? ag : nullptr;
    };
    for (NavMeshAgent* agent : _agentSlots) {
        const dtCrowdAgent* ag = crowdAgentOf(agent);
        if (!ag) continue;
        const float r = agent->getRadius();
        const float h = agent->getHeight();
        const float* pos = ag->npos;
        duDebugDrawCircle(&_debugDrawer, pos[0], pos[1], pos[2], r, 0x20000000u, 2.0f);
        duDebugDrawCylinder(&_debugDrawer, pos[0] - r, pos[1] + r * 0.1f, pos[2] - r, pos[0] + r,
                            pos[1] + h, pos[2] + r, navMeshAgentColor(ag->targetState, 0x80));
    }
    for (NavMeshAgent* agent : _agentSlots) {
        const dtCrowdAgent* ag = crowdAgentOf(agent);
        if (!ag) continue;
        const float r = ag->params.radius;
        const float h = ag->params.height;
        const float* pos = ag->npos;
        const float* vel = ag->vel;
        duDebugDrawCircle(&_debugDrawer, pos[0], pos[1] + h, pos[2], r,
                          navMeshAgentColor(ag->targetState, 0xc0), 2.0f);
        duDebugDrawArrow(&_debugDrawer, pos[0], pos[1] + h, pos[2], pos[0] + vel[0], pos[1] + h + vel[1],
                         pos[2] + vel[2], 0.0f, 0.4f, 0xa0000000u, 2.0f);
    }
}

void NavMesh::drawOffMeshConnections() {
    if (!_offMeshConnections) return;
    const OffMeshConnectionSet& set = *_offMeshConnections;
    const unsigned int baseCol = 0x40000000u;
    _debugDrawer.begin(DU_DRAW_LINES, 2.0f);
    for (int i = 0; i < set.count; ++i) {
        const float* a = &set.verts[i * 6];
        const float* b = &set.verts[i * 6 + 3];
        _debugDrawer.vertex(a[0], a[1], a[2], baseCol);
        _debugDrawer.vertex(a[0], a[1] + 0.2f, a[2], baseCol);
        _debugDrawer.vertex(b[0], b[1], b[2], baseCol);
        _debugDrawer.vertex(b[0], b[1] + 0.2f, b[2], baseCol);
        duAppendCircle(&_debugDrawer, a[0], a[1] + 0.1f, a[2], set.rads[i], baseCol);
        duAppendCircle(&_debugDrawer, b[0], b[1] + 0.1f, b[2], set.rads[i], baseCol);
        duAppendArc(&_debugDrawer, a[0], a[1], a[2], b[0], b[1], b[2], 0.25f,
                    (set.dirs[i] & 1) ? 0.6f : 0.0f, 0.6f, 0xc08000c0u);
    }
    _debugDrawer.end();
}

}  // namespace mosaic
