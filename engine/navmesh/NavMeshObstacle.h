#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Vec3.h"
#include "engine/scene/Component.h"

class dtTileCache;
struct dtTileCacheObstacle;

namespace mosaic {

class NavMesh;

// Turns its owner node into a temporary cylinder obstacle of the scene's
// NavMesh. The tile cache cuts it out of the mesh; when the node moves the
// obstacle is taken out and put in again at the new place.
class NavMeshObstacle : public Component {
public:
    enum NavMeshObstacleSyncFlag {
        NONE = 0,
        NODE_TO_OBSTACLE = 1,  // before the step
        OBSTACLE_TO_NODE = 2,  // after the step
        NODE_AND_OBSTACLE = NODE_TO_OBSTACLE | OBSTACLE_TO_NODE,
    };

    // The reference of an obstacle that is in no tile cache.
    static constexpr uint32_t kNoObstacle = 0xFFFFFFFFu;

    static NavMeshObstacle* create(float radius, float height);
    static const std::string& getNavMeshObstacleComponentName();

    // Radius and height 0 and no name until initWith.
    NavMeshObstacle();
    ~NavMeshObstacle() override;

    bool initWith(float radius, float height);

    float getRadius() const { return _radius; }
    float getHeight() const { return _height; }
    void setSyncFlag(int flag) { _syncFlag = flag; }
    int getSyncFlag() const { return _syncFlag; }

    // Called by the NavMesh when the obstacle joins or leaves its tile cache.
    void addTo(dtTileCache* tileCache);
    void removeFrom(dtTileCache* tileCache);

    // Called by NavMesh::update around the tile cache's step.
    void preUpdate(float dt);
    void postUpdate(float dt);

    // Node world position, radius and height to the tile cache (re-inserting
    // the obstacle when any of them changed).
    void syncToObstacle();
    // Tile-cache obstacle position, radius and height to the node.
    void syncToNode();

    void onEnter() override;
    void onExit() override;
    // Leaves the scene's NavMesh: a component taken off a running node must
    // not stay cut into the mesh without an owner.
    void onRemove() override;

    uint32_t getObstacleRef() const { return _obstacleRef; }
    dtTileCache* getTileCache() const { return _tileCache; }
    // The navigation mesh whose slot holds the obstacle (set by that mesh),
    // or null: an obstacle is in one mesh at a time.
    NavMesh* getNavMesh() const { return _navMesh; }
    void setNavMesh(NavMesh* mesh) { _navMesh = mesh; }
    // The tile cache's record of this obstacle, or null.
    const dtTileCacheObstacle* getTileCacheObstacle() const;

private:
    Vec3 ownerWorldPosition() const;
    bool insertObstacle(const Vec3& position);
    void leaveSceneNavMesh();

    float _radius = 0.0f;
    float _height = 0.0f;
    int _syncFlag = NODE_AND_OBSTACLE;
    uint32_t _obstacleRef = kNoObstacle;
    dtTileCache* _tileCache = nullptr;  // the NavMesh's; not owned
    NavMesh* _navMesh = nullptr;        // holds this obstacle in a slot; not owned
};

}  // namespace mosaic
