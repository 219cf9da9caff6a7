#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <DetourCrowd.h>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec3.h"
#include "engine/scene/Component.h"

class dtNavMeshQuery;

namespace mosaic {

class NavMesh;

// The settings of one crowd agent. The field names are also the keys of the
// script object a record is read from.
struct NavMeshAgentParam {
    float radius = 0.6f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    float collisionQueryRange = 0.6f * 12.0f;
    float pathOptimizationRange = 0.6f * 30.0f;
    float separationWeight = 2.0f;
    // 27: anticipate turns, obstacle avoidance, visibility and topology
    // optimisation; separation off.
    uint8_t updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                          DT_CROWD_OPTIMIZE_TOPO;
    uint8_t obstacleAvoidanceType = 3;
    uint8_t queryFilterType = 0;
};

// The two ends of the off-mesh link an agent is crossing, in the space of the
// owner's parent.
struct OffMeshLinkData {
    Vec3 startPosition;
    Vec3 endPosition;
};

// Makes its owner node a member of the crowd of the scene's NavMesh: the
// crowd steers the agent towards its move target and the component copies
// positions between node and crowd agent around every navigation step.
class NavMeshAgent : public Component {
public:
    // Which copies happen around a navigation step.
    enum NavMeshAgentSyncFlag {
        NONE = 0,
        NODE_TO_AGENT = 1,  // before the step
        AGENT_TO_NODE = 2,  // after the step
        NODE_AND_AGENT = NODE_TO_AGENT | AGENT_TO_NODE,
    };

    // Crowd agent states mirrored by the component.
    static constexpr uint8_t kStateInvalid = DT_CROWDAGENT_STATE_INVALID;
    static constexpr uint8_t kStateWalking = DT_CROWDAGENT_STATE_WALKING;
    static constexpr uint8_t kStateOffMesh = DT_CROWDAGENT_STATE_OFFMESH;

    using MoveCallback = std::function<void(NavMeshAgent*, float)>;

    static NavMeshAgent* create(const NavMeshAgentParam& param);
    static const std::string& getNavMeshAgentComponentName();

    NavMeshAgent();
    ~NavMeshAgent() override;

    // Called by the NavMesh when the agent joins or leaves its crowd.
    void addTo(dtCrowd* crowd);
    void removeFrom(dtCrowd* crowd);
    void setNavMeshQuery(dtNavMeshQuery* query) { _navMeshQuery = query; }

    // Called by NavMesh::update around the crowd's step.
    void preUpdate(float dt);
    void postUpdate(float dt);

    void onEnter() override;
    void onExit() override;
    // Leaves the scene's NavMesh: a component taken off a running node must not
    // stay in the crowd without an owner.
    void onRemove() override;

    void setRadius(float radius);
    float getRadius() const { return _agentParam.radius; }
    void setHeight(float height);
    float getHeight() const { return _agentParam.height; }
    void setMaxAcceleration(float maxAcceleration);
    float getMaxAcceleration() const { return _agentParam.maxAcceleration; }
    void setMaxSpeed(float maxSpeed);
    float getMaxSpeed() const { return _agentParam.maxSpeed; }
    void setSeparationWeight(float weight);
    float getSeparationWeight() const { return _agentParam.separationWeight; }
    void setObstacleAvoidanceType(uint8_t type);
    uint8_t getObstacleAvoidanceType() const { return _agentParam.obstacleAvoidanceType; }
    const NavMeshAgentParam& getAgentParam() const { return _agentParam; }

    void setSyncFlag(int flag) { _syncFlag = flag; }
    int getSyncFlag() const { return _syncFlag; }
    void setAutoOrientation(bool isAuto) { _autoOrientation = isAuto; }
    bool isAutoOrientation() const { return _autoOrientation; }
    void setOrientationRefAxes(const Vec3& axes) { _orientationRefAxes = axes; }
    const Vec3& getOrientationRefAxes() const { return _orientationRefAxes; }

    // Sets a move target (world space) requested at the next step; the
    // callback, if any, runs at every unpaused step with the seconds since the
    // request.
    void move(const Vec3& destination, const MoveCallback& callback = MoveCallback());
    void pause();
    void resume();
    void stop();
    // The crowd agent's actual velocity; zero outside a crowd.
    Vec3 getVelocity() const;
    Vec3 getCurrentVelocity() const;
    const Vec3& getDestination() const { return _destination; }

    // Node world position (and pending parameters and state) to the crowd agent.
    void syncToAgent();
    // Crowd agent position (and state, and facing) to the node.
    void syncToNode();

    bool isOnOffMeshLink() const { return _crowdState == kStateOffMesh; }
    // Hands the agent back to the crowd after a script-driven link crossing.
    void completeOffMeshLink();
    // With false the crowd no longer carries the agent across its link.
    void setAutoTraverseOffMeshLink(bool isAuto);
    OffMeshLinkData getCurrentOffMeshLinkData() const;

    uint8_t getCrowdState() const { return _crowdState; }
    int getCrowdAgentIndex() const { return _crowdAgentIndex; }
    dtCrowd* getCrowd() const { return _crowd; }
    // The navigation mesh whose slot holds the agent (set by that mesh), or
    // null: an agent is in one mesh at a time.
    NavMesh* getNavMesh() const { return _navMesh; }
    void setNavMesh(NavMesh* mesh) { _navMesh = mesh; }
    // The crowd agent, or null outside a crowd (or when the crowd was full).
    const dtCrowdAgent* getCrowdAgent() const;
    float getTimeSinceMove() const { return _timeSinceMove; }
    bool isMovePending() const { return _movePending; }

private:
    dtCrowdAgent* editableCrowdAgent() const;
    dtCrowdAgentParams makeDetourParams() const;
    Vec3 ownerWorldPosition() const;
    // The owner's parent's world-to-node transform, identity without a parent.
    Mat4 parentWorldToNode() const;
    void leaveSceneNavMesh();

    MoveCallback _moveCallback;
    NavMeshAgentParam _agentParam;
    int _syncFlag = NODE_AND_AGENT;
    Vec3 _destination;
    Vec3 _orientationRefAxes{0.0f, 0.0f, 1.0f};
    uint8_t _crowdState = kStateWalking;
    bool _autoOrientation = true;
    int32_t _crowdAgentIndex = -1;
    bool _paramsDirty = true;
    bool _movePending = false;
    float _timeSinceMove = 0.0f;
    dtCrowd* _crowd = nullptr;              // the NavMesh's; not owned
    NavMesh* _navMesh = nullptr;            // holds this agent in a slot; not owned
    dtNavMeshQuery* _navMeshQuery = nullptr;  // the NavMesh's; not owned
};

}  // namespace mosaic
