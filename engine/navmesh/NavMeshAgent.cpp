#include "engine/navmesh/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include "engine/foundation/Quaternion.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

// dtCrowd keeps its per-agent off-mesh animation records private and has no
// accessor for them. An explicit template instantiation may name a private
// member, so this takes the member pointer once, without guessing the layout.
struct NavMeshAgentCrowdAnimsTag {
    using type = dtCrowdAgentAnimation* dtCrowd::*;
};
NavMeshAgentCrowdAnimsTag::type navMeshAgentMemberOf(NavMeshAgentCrowdAnimsTag);

template <typename Tag, typename Tag::type Member>
struct NavMeshAgentPrivateMember {
    friend typename Tag::type navMeshAgentMemberOf(Tag) { return Member; }
};
template struct NavMeshAgentPrivateMember<NavMeshAgentCrowdAnimsTag, &dtCrowd::m_agentAnims>;

dtCrowdAgentAnimation* navMeshAgentAnimation(dtCrowd* crowd, int index) {
    if (crowd == nullptr || index < 0 || index >= crowd->getAgentCount()) return nullptr;
    dtCrowdAgentAnimation* anims = crowd->*navMeshAgentMemberOf(NavMeshAgentCrowdAnimsTag{});
    return anims ? &anims[index] : nullptr;
}

// Below this length a direction has no usable orientation.
constexpr float kNavMeshAgentTinyLength = 1e-6f;
// Any velocity component above this (world units per second) turns the node.
constexpr float kNavMeshAgentTurnSpeed = 0.3f;

}  // namespace

NavMeshAgent* NavMeshAgent::create(const NavMeshAgentParam& param) {
    return initAutoreleased(new (std::nothrow) NavMeshAgent(), [&](NavMeshAgent& agent) {
        agent._agentParam = param;
        agent.Component::setName(getNavMeshAgentComponentName());
        return true;
    });
}

const std::string& NavMeshAgent::getNavMeshAgentComponentName() {
    static const std::string name = "___NavMeshAgentComponent___";
    return name;
}

NavMeshAgent::NavMeshAgent() = default;

// The NavMesh retains its agents, so an agent still in a crowd is never
// destroyed through its own last release; the crowd is not touched here.
NavMeshAgent::~NavMeshAgent() = default;

// ---------------------------------------------------------------- crowd membership

void NavMeshAgent::addTo(dtCrowd* crowd) {
    _crowd = crowd;
    _crowdAgentIndex = -1;
    if (crowd == nullptr) return;
    const dtCrowdAgentParams params = makeDetourParams();
    const Vec3 position = ownerWorldPosition();
    const float pos[3] = {position.x, position.y, position.z};
    _crowdAgentIndex = crowd->addAgent(pos, &params);
}

void NavMeshAgent::removeFrom(dtCrowd* crowd) {
    // Our index is only meaningful in the crowd we joined.
    dtCrowd* joined = _crowd ? _crowd : crowd;
    if (joined && _crowdAgentIndex >= 0) joined->removeAgent(_crowdAgentIndex);
    _crowd = nullptr;
    _crowdAgentIndex = -1;
}

// Membership is "has joined a NavMesh" rather than "has a crowd agent": an
// agent refused by a full crowd still sits in the NavMesh's slot and must be
// taken out on exit, and must not be added a second time on a new enter.
void NavMeshAgent::onEnter() {
    if (_crowd != nullptr) return;
    Component::onEnter();
    if (_owner == nullptr) return;
    Scene* scene = _owner->getScene();
    if (scene && scene->getNavMesh()) scene->getNavMesh()->addNavMeshAgent(this);
}

void NavMeshAgent::onExit() {
    if (_crowd == nullptr) return;
    Component::onExit();
    leaveSceneNavMesh();
}

void NavMeshAgent::onRemove() {
    Component::onRemove();
    if (_crowd != nullptr) leaveSceneNavMesh();
}

void NavMeshAgent::leaveSceneNavMesh() {
    if (_owner == nullptr) return;
    Scene* scene = _owner->getScene();
    if (scene && scene->getNavMesh()) scene->getNavMesh()->removeNavMeshAgent(this);
}

// ---------------------------------------------------------------- parameters

void NavMeshAgent::setRadius(float radius) {
    _agentParam.radius = radius;
    _paramsDirty = true;
}

void NavMeshAgent::setHeight(float height) {
    _agentParam.height = height;
    _paramsDirty = true;
}

void NavMeshAgent::setMaxAcceleration(float maxAcceleration) {
    _agentParam.maxAcceleration = maxAcceleration;
    _paramsDirty = true;
}

void NavMeshAgent::setMaxSpeed(float maxSpeed) {
    _agentParam.maxSpeed = maxSpeed;
    _paramsDirty = true;
}

void NavMeshAgent::setSeparationWeight(float weight) {
    _agentParam.separationWeight = weight;
    _paramsDirty = true;
}

void NavMeshAgent::setObstacleAvoidanceType(uint8_t type) {
    _agentParam.obstacleAvoidanceType = type;
    _paramsDirty = true;
}

dtCrowdAgentParams NavMeshAgent::makeDetourParams() const {
    dtCrowdAgentParams params{};
    params.radius = _agentParam.radius;
    params.height = _agentParam.height;
    params.maxAcceleration = _agentParam.maxAcceleration;
    params.maxSpeed = _agentParam.maxSpeed;
    params.collisionQueryRange = _agentParam.collisionQueryRange;
    params.pathOptimizationRange = _agentParam.pathOptimizationRange;
    params.separationWeight = _agentParam.separationWeight;
    params.updateFlags = _agentParam.updateFlags;
    params.obstacleAvoidanceType = _agentParam.obstacleAvoidanceType;
    params.queryFilterType = _agentParam.queryFilterType;
    params.userData = nullptr;
    return params;
}

// ---------------------------------------------------------------- movement

void NavMeshAgent::move(const Vec3& destination, const MoveCallback& callback) {
    _destination = destination;
    _moveCallback = callback;
    _paramsDirty = true;
    _movePending = true;
    // The callback is told the time since this call, not since an older one.
    _timeSinceMove = 0.0f;
}

void NavMeshAgent::pause() {
    if (_crowdState == kStateInvalid) return;
    _crowdState = kStateInvalid;
    _paramsDirty = true;
}

void NavMeshAgent::resume() {
    if (_crowdState != kStateInvalid) return;
    _crowdState = kStateWalking;
    _paramsDirty = true;
}

void NavMeshAgent::stop() { pause(); }

Vec3 NavMeshAgent::getVelocity() const {
    const dtCrowdAgent* agent = getCrowdAgent();
    return agent ? Vec3(agent->vel[0], agent->vel[1], agent->vel[2]) : Vec3();
}

Vec3 NavMeshAgent::getCurrentVelocity() const { return getVelocity(); }

void NavMeshAgent::preUpdate(float dt) {
    // A callback may take the node out of the scene and drop the last reference.
    retain();
    if (_crowdState != kStateInvalid) _timeSinceMove += dt;
    if (_moveCallback && _crowdState != kStateInvalid) {
        MoveCallback callback = _moveCallback;  // the callback may replace itself
        callback(this, _timeSinceMove);
    }
    if (_syncFlag & NODE_TO_AGENT) syncToAgent();

    if (_movePending && _crowd && _navMeshQuery && _crowdState != kStateOffMesh) {
        _crowdState = kStateWalking;
        // The request also wakes a paused crowd agent: otherwise the mirror
        // would say walking while the crowd keeps the agent still.
        if (dtCrowdAgent* agent = editableCrowdAgent()) agent->state = kStateWalking;
        const float target[3] = {_destination.x, _destination.y, _destination.z};
        dtPolyRef ref = 0;
        float nearest[3] = {target[0], target[1], target[2]};
        _navMeshQuery->findNearestPoly(target, _crowd->getQueryExtents(), _crowd->getFilter(0), &ref, nearest);
        if (_crowdAgentIndex >= 0) _crowd->requestMoveTarget(_crowdAgentIndex, ref, nearest);
        _movePending = false;
    }
    release();
}

void NavMeshAgent::postUpdate(float dt) {
    (void)dt;
    if (_syncFlag & AGENT_TO_NODE) syncToNode();
}

void NavMeshAgent::syncToAgent() {
    dtCrowdAgent* agent = editableCrowdAgent();
    if (agent == nullptr || _owner == nullptr) return;
    const Vec3 position = ownerWorldPosition();
    agent->npos[0] = position.x;
    agent->npos[1] = position.y;
    agent->npos[2] = position.z;
    if (_paramsDirty) {
        const dtCrowdAgentParams params = makeDetourParams();
        _crowd->updateAgentParameters(_crowdAgentIndex, &params);
        agent->state = _crowdState;
        _paramsDirty = false;
    }
}

void NavMeshAgent::syncToNode() {
    const dtCrowdAgent* agent = getCrowdAgent();
    if (agent == nullptr || _owner == nullptr) return;
    const Mat4 toParent = parentWorldToNode();

    Vec3 position;
    toParent.transformPoint(Vec3(agent->npos[0], agent->npos[1], agent->npos[2]), &position);
    _owner->setPosition3D(position);
    _crowdState = agent->state;

    if (!_autoOrientation) return;
    const Vec3 velocity(agent->vel[0], agent->vel[1], agent->vel[2]);
    if (std::fabs(velocity.x) <= kNavMeshAgentTurnSpeed && std::fabs(velocity.y) <= kNavMeshAgentTurnSpeed &&
        std::fabs(velocity.z) <= kNavMeshAgentTurnSpeed) {
        return;
    }
    Vec3 reference = _orientationRefAxes;
    Vec3 direction;
    toParent.transformVector(velocity, &direction);
    // A zero reference axis or a parent that collapses the direction gives no facing.
    if (reference.length() < kNavMeshAgentTinyLength || direction.length() < kNavMeshAgentTinyLength) return;
    reference.normalize();
    direction.normalize();

    // Rounding can push the cosine just past ±1, where acos is NaN.
    const float cosine = std::max(-1.0f, std::min(1.0f, Vec3::dot(reference, direction)));
    Vec3 axis;
    Vec3::cross(reference, direction, &axis);
    if (axis.length() < kNavMeshAgentTinyLength && cosine < 0.0f) {
        // Facing straight back: the cross product is no axis, so turn half a
        // circle about any axis perpendicular to the reference.
        Vec3::cross(reference, std::fabs(reference.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f),
                    &axis);
    }
    Quaternion rotation;
    Quaternion::createFromAxisAngle(axis, std::acos(cosine), &rotation);
    _owner->setRotationQuat(rotation);
}

// ---------------------------------------------------------------- off-mesh links

void NavMeshAgent::completeOffMeshLink() {
    if (_crowd == nullptr || _crowdState != kStateOffMesh) return;
    _crowdState = kStateWalking;
    _paramsDirty = true;
}

void NavMeshAgent::setAutoTraverseOffMeshLink(bool isAuto) {
    if (_crowd == nullptr || _crowdState != kStateOffMesh) return;
    if (dtCrowdAgentAnimation* anim = navMeshAgentAnimation(_crowd, _crowdAgentIndex)) anim->active = isAuto;
}

OffMeshLinkData NavMeshAgent::getCurrentOffMeshLinkData() const {
    OffMeshLinkData data;
    if (_crowd == nullptr || _crowdState != kStateOffMesh) return data;
    const dtCrowdAgentAnimation* anim = navMeshAgentAnimation(_crowd, _crowdAgentIndex);
    if (anim == nullptr) return data;
    const Mat4 toParent = parentWorldToNode();
    toParent.transformPoint(Vec3(anim->startPos[0], anim->startPos[1], anim->startPos[2]), &data.startPosition);
    toParent.transformPoint(Vec3(anim->endPos[0], anim->endPos[1], anim->endPos[2]), &data.endPosition);
    return data;
}

// ---------------------------------------------------------------- helpers

dtCrowdAgent* NavMeshAgent::editableCrowdAgent() const {
    if (_crowd == nullptr || _crowdAgentIndex < 0 || _crowdAgentIndex >= _crowd->getAgentCount()) return nullptr;
    dtCrowdAgent* agent = _crowd->getEditableAgent(_crowdAgentIndex);
    return agent && agent->active ? agent : nullptr;
}

const dtCrowdAgent* NavMeshAgent::getCrowdAgent() const { return editableCrowdAgent(); }

Vec3 NavMeshAgent::ownerWorldPosition() const {
    if (_owner == nullptr) return Vec3();
    const Mat4 world = _owner->getNodeToWorldTransform();
    return Vec3(world.m[12], world.m[13], world.m[14]);
}

Mat4 NavMeshAgent::parentWorldToNode() const {
    if (_owner == nullptr || _owner->getParent() == nullptr) return Mat4();
    return _owner->getParent()->getWorldToNodeTransform();
}

}  // namespace mosaic
