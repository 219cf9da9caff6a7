#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/navmesh/NavMeshDebugDraw.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtTileCache;

namespace mosaic {

class Renderer;
class NavMeshAgent;
class NavMeshObstacle;
class LinearAllocator;
class FastLZCompressor;
class MeshProcess;
struct OffMeshConnectionSet;

// Path finding over a tiled navigation mesh with temporary cylinder obstacles
// and a crowd of agents. Loaded once from a binary nav-mesh file (magic
// "TEST") and a text geometry file of off-mesh connections; stepped once per
// frame by the scene.
class NavMesh : public Ref {
public:
    static constexpr int kMaxAgents = 128;
    static constexpr int kMaxSearchNodes = 2048;
    static constexpr int kTileAllocatorCapacity = 32000;

    // The loaded mesh, autoreleased; null when either file cannot be loaded.
    static NavMesh* create(const std::string& navFilePath, const std::string& geomFilePath);

    // An empty mesh: no Detour objects, no slots; agents and obstacles cannot
    // be added and update walks empty lists.
    NavMesh();
    ~NavMesh() override;

    bool initWithFilePath(const std::string& navFilePath, const std::string& geomFilePath);
    bool loadGeomFile();
    bool loadNavMeshFile();

    // Null when the member is in this mesh afterwards (added, or in it
    // already; a null member is a no-op), else why it was refused, valid
    // until the next refusal: a member in another mesh (named by its file),
    // or every slot taken (also logged). Removing what is not in this mesh
    // is a no-op.
    const char* addNavMeshAgent(NavMeshAgent* agent);
    void removeNavMeshAgent(NavMeshAgent* agent);
    const char* addNavMeshObstacle(NavMeshObstacle* obstacle);
    void removeNavMeshObstacle(NavMeshObstacle* obstacle);

    // One navigation step: agents' and obstacles' pre-updates, the crowd, the
    // tile cache, then their post-updates.
    void update(float dt);

    // Rebuilds the debug picture and queues it, when debug drawing is on.
    void debugDraw(Renderer* renderer);

    void setDebugDrawEnable(bool enable) { _debugDrawEnabled = enable; }
    bool isDebugDrawEnabled() const { return _debugDrawEnabled; }

    dtNavMesh* getDetourNavMesh() const { return _navMesh; }
    dtNavMeshQuery* getNavMeshQuery() const { return _navMeshQuery; }
    dtCrowd* getCrowd() const { return _crowd; }
    dtTileCache* getTileCache() const { return _tileCache; }
    const OffMeshConnectionSet* getOffMeshConnections() const { return _offMeshConnections; }
    LinearAllocator* getTileAllocator() const { return _tileAllocator; }

    const std::vector<NavMeshAgent*>& getAgentSlots() const { return _agentSlots; }
    const std::vector<NavMeshObstacle*>& getObstacleSlots() const { return _obstacleSlots; }

    const std::string& getNavMeshFilePath() const { return _navMeshFilePath; }
    const std::string& getGeomFilePath() const { return _geomFilePath; }

    NavMeshDebugDraw& getDebugDrawer() { return _debugDrawer; }

    // Finds a straight path (corner points, world space) between the polygons
    // nearest to start and end; empty when either end is off the mesh or the
    // mesh is not loaded.
    std::vector<Vec3> findPath(const Vec3& start, const Vec3& end) const;

    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

protected:
    void drawObjects();
    void drawObstacles();
    void drawAgents();
    void drawOffMeshConnections();

    dtNavMesh* _navMesh = nullptr;
    dtNavMeshQuery* _navMeshQuery = nullptr;
    dtCrowd* _crowd = nullptr;
    dtTileCache* _tileCache = nullptr;
    LinearAllocator* _tileAllocator = nullptr;
    FastLZCompressor* _tileCompressor = nullptr;
    MeshProcess* _tileMeshProcess = nullptr;
    OffMeshConnectionSet* _offMeshConnections = nullptr;
    std::vector<NavMeshAgent*> _agentSlots;
    std::vector<NavMeshObstacle*> _obstacleSlots;
    NavMeshDebugDraw _debugDrawer;
    std::string _navMeshFilePath;
    std::string _geomFilePath;
    bool _debugDrawEnabled = false;
};

}  // namespace mosaic
