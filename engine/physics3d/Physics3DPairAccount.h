#pragma once

#include <cstddef>
#include <string>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace mosaic {

// What a 3D world's pairs of overlapping bodies hold, charged to the
// process's content account as Bullet makes them: each pair is the
// broadphase's record, its collision algorithm and contact manifold, and
// the solver's rows for its contacts (ContentCosts::kPhysics3DPairBytes).
// A new pair past the account is not made (the two bodies pass through each
// other until there is room), said in one line until a pair finds room
// again; the world steps on. Installed as the pair cache's overlap filter and as its
// internal pair callback, which it forwards to the ghost objects' callback
// while the world has colliders.
class Physics3DPairAccount : public btOverlapFilterCallback, public btOverlappingPairCallback {
public:
    explicit Physics3DPairAccount(std::string owner) : _owner(std::move(owner)) {}
    ~Physics3DPairAccount() override;

    void install(btOverlappingPairCache* cache) {
        _cache = cache;
        cache->setOverlapFilterCallback(this);
        cache->setInternalGhostPairCallback(this);
    }
    // The ghost objects' callback, or null while the world has no collider.
    void setGhostCallback(btOverlappingPairCallback* ghosts) { _ghosts = ghosts; }
    btOverlappingPairCallback* ghostCallback() const { return _ghosts; }

    // While a step of the world runs in Bullet: what it may take of
    // Bullet's blocks, counted from its start (0: no step runs). Each new
    // pair the step makes adds the blocks its algorithm, manifold and rows
    // will take, and a pair the reserve could not hold with the rest of
    // the step is not made (said as memory running out), so that no block
    // of the step finds itself nowhere.
    void beginStep(size_t bytes) { _stepBytes = bytes; }
    void endStep() { _stepBytes = 0; }
    size_t stepBytes() const { return _stepBytes; }

    size_t pairs() const { return _pairs; }
    size_t chargedBytes() const { return _charged; }
    // New pairs refused so far.
    size_t refused() const { return _refused; }

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy0,
                                               btDispatcher* dispatcher) override;

private:
    const std::string _owner;
    btOverlappingPairCache* _cache = nullptr;
    btOverlappingPairCallback* _ghosts = nullptr;
    // The filter is asked from Bullet's const path; what it charges is its own.
    mutable size_t _charged = 0;
    mutable size_t _refused = 0;
    // Whether the refusals' line was said since a pair last found room.
    mutable bool _saying = false;
    mutable size_t _stepBytes = 0;
    size_t _pairs = 0;
};

}  // namespace mosaic
