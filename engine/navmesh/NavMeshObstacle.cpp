#include "engine/navmesh/NavMeshObstacle.h"

#include <new>

#include <DetourStatus.h>
#include <DetourTileCache.h>

#include "engine/foundation/Mat4.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {

NavMeshObstacle* NavMeshObstacle::create(float radius, float height) {
    return initAutoreleased(new (std::nothrow) NavMeshObstacle(),
                            [&](NavMeshObstacle& obstacle) { return obstacle.initWith(radius, height); });
}

const std::string& NavMeshObstacle::getNavMeshObstacleComponentName() {
    static const std::string name = "___NavMeshObstacleComponent___";
    return name;
}

NavMeshObstacle::NavMeshObstacle() = default;

// The NavMesh retains its obstacles, so one still in a tile cache is never
// destroyed through its own last release; the tile cache is not touched here.
NavMeshObstacle::~NavMeshObstacle() = default;

bool NavMeshObstacle::initWith(float radius, float height) {
    _radius = radius;
    _height = height;
    Component::setName(getNavMeshObstacleComponentName());
    return true;
}

// ---------------------------------------------------------------- tile-cache membership

void NavMeshObstacle::addTo(dtTileCache* tileCache) {
    _tileCache = tileCache;
    _obstacleRef = kNoObstacle;
    if (tileCache == nullptr) return;
    insertObstacle(ownerWorldPosition());
}

void NavMeshObstacle::removeFrom(dtTileCache* tileCache) {
    // Our reference is only meaningful in the tile cache we joined.
    dtTileCache* joined = _tileCache ? _tileCache : tileCache;
    if (joined && _obstacleRef != kNoObstacle) joined->removeObstacle(_obstacleRef);
    _tileCache = nullptr;
    _obstacleRef = kNoObstacle;
}

// Membership is "has joined a NavMesh" rather than "has an obstacle": one
// refused by a full tile cache still sits in the NavMesh's slot and must be
// taken out on exit, and must not be added a second time on a new enter.
void NavMeshObstacle::onEnter() {
    if (_tileCache != nullptr) return;
    Component::onEnter();
    if (_owner == nullptr) return;
    Scene* scene = _owner->getScene();
    if (scene && scene->getNavMesh()) scene->getNavMesh()->addNavMeshObstacle(this);
}

void NavMeshObstacle::onExit() {
    if (_tileCache == nullptr) return;
    Component::onExit();
    leaveSceneNavMesh();
}

void NavMeshObstacle::onRemove() {
    Component::onRemove();
    if (_tileCache != nullptr) leaveSceneNavMesh();
}

void NavMeshObstacle::leaveSceneNavMesh() {
    if (_owner == nullptr) return;
    Scene* scene = _owner->getScene();
    if (scene && scene->getNavMesh()) scene->getNavMesh()->removeNavMeshObstacle(this);
}

// ---------------------------------------------------------------- stepping

void NavMeshObstacle::preUpdate(float dt) {
    (void)dt;
    if (_syncFlag & NODE_TO_OBSTACLE) syncToObstacle();
}

void NavMeshObstacle::postUpdate(float dt) {
    (void)dt;
    if (_syncFlag & OBSTACLE_TO_NODE) syncToNode();
}

void NavMeshObstacle::syncToObstacle() {
    if (_tileCache == nullptr || _owner == nullptr) return;
    const Vec3 world = ownerWorldPosition();
    const dtTileCacheObstacle* obstacle = getTileCacheObstacle();
    if (obstacle == nullptr) {
        // An earlier insertion was refused (full request queue or obstacle
        // pool): try again rather than lose the obstacle for good.
        _obstacleRef = kNoObstacle;
        insertObstacle(world);
        return;
    }
    const dtObstacleCylinder& cylinder = obstacle->cylinder;
    if (cylinder.pos[0] == world.x && cylinder.pos[1] == world.y && cylinder.pos[2] == world.z &&
        cylinder.radius == _radius && cylinder.height == _height) {
        return;
    }
    // A refused removal leaves the old obstacle in place; the next step retries.
    if (dtStatusFailed(_tileCache->removeObstacle(_obstacleRef))) return;
    _obstacleRef = kNoObstacle;
    insertObstacle(world);
}

void NavMeshObstacle::syncToNode() {
    const dtTileCacheObstacle* obstacle = getTileCacheObstacle();
    if (obstacle == nullptr || _owner == nullptr) return;
    const dtObstacleCylinder& cylinder = obstacle->cylinder;
    const Vec3 obstaclePosition(cylinder.pos[0], cylinder.pos[1], cylinder.pos[2]);
    // Where the node already stands there is nothing to copy; converting back
    // through the parent would only add rounding, and the rounded position
    // would re-insert the obstacle at every step.
    if (!(ownerWorldPosition() == obstaclePosition)) {
        Vec3 position = obstaclePosition;
        if (Node* parent = _owner->getParent()) parent->getWorldToNodeTransform().transformPoint(&position);
        _owner->setPosition3D(position);
    }
    _radius = cylinder.radius;
    _height = cylinder.height;
}

// ---------------------------------------------------------------- helpers

const dtTileCacheObstacle* NavMeshObstacle::getTileCacheObstacle() const {
    if (_tileCache == nullptr || _obstacleRef == kNoObstacle) return nullptr;
    const dtTileCacheObstacle* obstacle = _tileCache->getObstacleByRef(_obstacleRef);
    // A slot whose removal has been carried out is empty: no obstacle.
    return obstacle && obstacle->state != DT_OBSTACLE_EMPTY ? obstacle : nullptr;
}

bool NavMeshObstacle::insertObstacle(const Vec3& position) {
    const float pos[3] = {position.x, position.y, position.z};
    dtObstacleRef ref = 0;
    if (dtStatusFailed(_tileCache->addObstacle(pos, _radius, _height, &ref)) || ref == 0) return false;
    _obstacleRef = ref;
    return true;
}

Vec3 NavMeshObstacle::ownerWorldPosition() const {
    if (_owner == nullptr) return Vec3();
    const Mat4 world = _owner->getNodeToWorldTransform();
    return Vec3(world.m[12], world.m[13], world.m[14]);
}

}  // namespace mosaic
