#include "engine/physics3d/Physics3DPairAccount.h"

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/physics3d/Physics3DAllocation.h"

namespace mosaic {

Physics3DPairAccount::~Physics3DPairAccount() {
    // Pairs the broadphase still held as it went.
    ContentAccount::process().release(_charged);
}

bool Physics3DPairAccount::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                   btBroadphaseProxy* proxy1) const {
    // Bullet's own test first: the filter replaces it.
    const bool collides = (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                          (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    if (!collides) return false;
    // Asked again for a pair it holds whenever one of the two moves.
    if (_cache && _cache->findPair(proxy0, proxy1)) return true;
    // Held, not charged: a pair is no part of what the script's call made,
    // so its refusal must not fail the call (an add, a step) that met it.
    ContentAccount& account = ContentAccount::process();
    const bool roomless = account.room() < ContentCosts::kPhysics3DPairBytes;
    const size_t stepWith = _stepBytes + ContentLimits::kPhysics3DStepPairBytes;
    if (roomless || physics3dReserveSpent() ||
        (_stepBytes && !physics3dReserveHolds(stepWith))) {
        ++_refused;
        if (!_saying && roomless) {
            _saying = true;
            log("%s: a pair of bodies in contact would take %s beside the %s of content already "
                "loaded, past "
                "the limit of %s for all content; left out: the two pass through each other (and "
                "so do the "
                "pairs after it, until content is given back)",
                _owner.c_str(), describeBytes(ContentCosts::kPhysics3DPairBytes).c_str(),
                describeBytes(account.bytes()).c_str(), describeBytes(account.limit()).c_str());
        } else if (!_saying) {
            _saying = true;
            log("%s: out of memory: a new pair of bodies in contact is not made while Bullet's "
                "reserve could not hold its blocks; the two pass through each other (and so do "
                "the pairs after it, until memory is found again)",
                _owner.c_str());
        }
        return false;
    }
    if (_stepBytes) _stepBytes = stepWith;
    account.hold(ContentCosts::kPhysics3DPairBytes);
    _charged += ContentCosts::kPhysics3DPairBytes;
    // Said again once a pair finds room after the refusals.
    _saying = false;
    return true;
}

btBroadphasePair* Physics3DPairAccount::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                           btBroadphaseProxy* proxy1) {
    ++_pairs;
    return _ghosts ? _ghosts->addOverlappingPair(proxy0, proxy1) : nullptr;
}

void* Physics3DPairAccount::removeOverlappingPair(btBroadphaseProxy* proxy0,
                                                  btBroadphaseProxy* proxy1,
                                                  btDispatcher* dispatcher) {
    if (_pairs > 0) --_pairs;
    if (_charged >= ContentCosts::kPhysics3DPairBytes) {
        _charged -= ContentCosts::kPhysics3DPairBytes;
        ContentAccount::process().release(ContentCosts::kPhysics3DPairBytes);
    }
    return _ghosts ? _ghosts->removeOverlappingPair(proxy0, proxy1, dispatcher) : nullptr;
}

void Physics3DPairAccount::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy0,
                                                                 btDispatcher* dispatcher) {
    // The pair cache removes them one by one through removeOverlappingPair.
    if (_ghosts) _ghosts->removeOverlappingPairsContainingProxy(proxy0, dispatcher);
}

}  // namespace mosaic
