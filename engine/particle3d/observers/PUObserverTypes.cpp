/*
 * Supplies the conditions that decide when an observer's handlers run. Several types test the
 * particle handed to observe, through its event flags, speed, position or age, and leave the
 * gating to the base class. Others decide for the technique as a whole: the random draw happens
 * before the particles are updated, while the clear and quota checks come after them. Those that
 * keep state between frames rely on this order of pre-update, particle updates and post-update.
 */
#include "engine/particle3d/observers/PUObserverTypes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

namespace {

// |v − threshold| within 1 % of the larger magnitude.
bool nearlyEqual(double v, double threshold) {
    // The tolerance follows the larger magnitude: 99.5 matches 100 because 0.5 is below about 1,
    // while 98 does not. Against a threshold of 0 just an exact 0 matches, which is why the test
    // must be <= and not <.
    return std::fabs(v - threshold) <= static_cast<double>(0.01f) * std::max(std::fabs(v), std::fabs(threshold));
}

bool compareValues(int compare, double v, double threshold) {
    switch (compare) {
        case GREATER_THAN:
            return v > threshold;
        case LESS_THAN:
            return v < threshold;
        // EQUALS lands here, and so does any value outside the enum.
        default:
            return nearlyEqual(v, threshold);
    }
}

}  // namespace

PUOnCountObserver* PUOnCountObserver::create() { return createAutoreleased<PUOnCountObserver>(); }

void PUOnCountObserver::notifyStart() {
    PUObserver::notifyStart();
    // The count is the ordinal of the next emitted particle, so it begins at 1, not 0.
    _count = 1;
}

// The count moves only when an emitted particle gets past the base class's gate; particles in
// frames that do not observe are not counted. With a threshold of 3, LESS_THAN fires for the first
// and second particle, EQUALS for the third alone, and GREATER_THAN from the fourth on.
bool PUOnCountObserver::observe(PUParticle3D* particle, float) {
    if (!particle || !particle->hasEventFlags(PUParticle3D::PEF_EMITTED)) return false;
    switch (_compare) {
        case GREATER_THAN:
            // Once past the threshold the count stops growing, so it cannot wrap and the condition
            // holds until the next start.
            if (_count > _threshold) return true;
            ++_count;
            return false;
        case LESS_THAN:
            if (_count >= _threshold) return false;
            ++_count;
            return true;
        default: {
            const bool result = _count == _threshold;
            ++_count;
            return result;
        }
    }
}

void PUOnCountObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    // The cast is unchecked: the target must be of this same type, as in the other
    // copyAttributesTo overrides here.
    auto* target = static_cast<PUOnCountObserver*>(observer);
    target->_count = _count;
    target->_threshold = _threshold;
    target->_compare = _compare;
}

PUOnEmissionObserver* PUOnEmissionObserver::create() { return createAutoreleased<PUOnEmissionObserver>(); }

bool PUOnEmissionObserver::observe(PUParticle3D* particle, float) {
    return particle && particle->hasEventFlags(PUParticle3D::PEF_EMITTED);
}

PUOnExpireObserver* PUOnExpireObserver::create() { return createAutoreleased<PUOnExpireObserver>(); }

bool PUOnExpireObserver::observe(PUParticle3D* particle, float) {
    return particle && particle->hasEventFlags(PUParticle3D::PEF_EXPIRED);
}

PUOnCollisionObserver* PUOnCollisionObserver::create() { return createAutoreleased<PUOnCollisionObserver>(); }

bool PUOnCollisionObserver::observe(PUParticle3D* particle, float) {
    return particle && particle->hasEventFlags(PUParticle3D::PEF_COLLIDED);
}

PUOnEventFlagObserver* PUOnEventFlagObserver::create() { return createAutoreleased<PUOnEventFlagObserver>(); }

bool PUOnEventFlagObserver::observe(PUParticle3D* particle, float) {
    // One shared bit is enough: a mask of 6 matches flags of 4. A mask of 0, the default, matches
    // nothing.
    return particle && (_eventFlag & particle->eventFlags) != 0;
}

void PUOnEventFlagObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    static_cast<PUOnEventFlagObserver*>(observer)->_eventFlag = _eventFlag;
}

PUOnVelocityObserver* PUOnVelocityObserver::create() { return createAutoreleased<PUOnVelocityObserver>(); }

bool PUOnVelocityObserver::observe(PUParticle3D* particle, float) {
    if (!particle || !_particleSystem) return false;
    const double v = particle->currentSpeed();
    // The threshold is scaled, not the speed: with a velocity scale of 2, a threshold of 10 is
    // compared as 20.
    const double b = _particleSystem->getParticleSystemScaleVelocity() * _threshold;
    return compareValues(_compare, v, b);
}

void PUOnVelocityObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    auto* target = static_cast<PUOnVelocityObserver*>(observer);
    target->_threshold = _threshold;
    target->_compare = _compare;
}

PUOnPositionObserver* PUOnPositionObserver::create() { return createAutoreleased<PUOnPositionObserver>(); }

// Setting a threshold is also what switches the axis on; an axis whose setter was not called is
// left out of the test.
void PUOnPositionObserver::setPositionXThreshold(float threshold) {
    _positionThreshold.x = threshold;
    _compareX = true;
}

void PUOnPositionObserver::setPositionYThreshold(float threshold) {
    _positionThreshold.y = threshold;
    _compareY = true;
}

void PUOnPositionObserver::setPositionZThreshold(float threshold) {
    _positionThreshold.z = threshold;
    _compareZ = true;
}

bool PUOnPositionObserver::observe(PUParticle3D* particle, float) {
    if (!particle) return false;
    // Unlike compareValues, equality is exact here and an unknown operator does not hold.
    auto holds = [](int op, float p, float t) {
        switch (op) {
            case GREATER_THAN:
                return p > t;
            case EQUALS:
                return p == t;
            case LESS_THAN:
                return p < t;
            default:
                return false;
        }
    };
    const Vec3& p = particle->position;
    // The threshold grows with the observer's scale: 5 at a scale of 2 is tested as 10. The axes
    // are joined by "or", and with none switched on the result is false.
    if (_compareX && holds(_operatorX, p.x, _positionThreshold.x * _observerScale.x)) return true;
    if (_compareY && holds(_operatorY, p.y, _positionThreshold.y * _observerScale.y)) return true;
    if (_compareZ && holds(_operatorZ, p.z, _positionThreshold.z * _observerScale.z)) return true;
    return false;
}

void PUOnPositionObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    auto* target = static_cast<PUOnPositionObserver*>(observer);
    target->_positionThreshold = _positionThreshold;
    target->_compareX = _compareX;
    target->_compareY = _compareY;
    target->_compareZ = _compareZ;
    target->_operatorX = _operatorX;
    target->_operatorY = _operatorY;
    target->_operatorZ = _operatorZ;
}

PUOnRandomObserver* PUOnRandomObserver::create() { return createAutoreleased<PUOnRandomObserver>(); }

void PUOnRandomObserver::preUpdateObserver(float deltaTime) {
    // The base call must come first, because it refreshes the interval gate that observeAndHandle
    // reads.
    PUObserver::preUpdateObserver(deltaTime);
    // No particle is involved, so the handlers receive null and the particle type filter is not
    // applied.
    observeAndHandle(nullptr, deltaTime);
}

// A higher threshold makes the event rarer: with draws spread evenly from 0 to 1, a threshold of
// 0.7 holds in about 30 % of the draws.
bool PUOnRandomObserver::observe(PUParticle3D*, float) { return PURandom::rand01() > _threshold; }

void PUOnRandomObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    static_cast<PUOnRandomObserver*>(observer)->_threshold = _threshold;
}

PUOnClearObserver* PUOnClearObserver::create() { return createAutoreleased<PUOnClearObserver>(); }

void PUOnClearObserver::notifyStart() {
    PUObserver::notifyStart();
    _particlesSeen = false;
}

// Just notes that the technique had a particle; the decision waits for postUpdateObserver, when
// the live count is final for this pass.
void PUOnClearObserver::updateObserver(PUParticle3D*, bool firstParticle, float) {
    if (firstParticle) _particlesSeen = true;
}

void PUOnClearObserver::postUpdateObserver(float deltaTime) {
    if (!_particlesSeen || !_particleSystem) return;
    if (_particleSystem->getAliveParticleCount() > 0) return;
    handleEvent(nullptr, deltaTime);
    // Clearing the flag keeps an empty technique from firing again each frame; the next first
    // particle sets it again.
    _particlesSeen = false;
}

PUOnTimeObserver* PUOnTimeObserver::create() { return createAutoreleased<PUOnTimeObserver>(); }

void PUOnTimeObserver::preUpdateObserver(float deltaTime) {
    PUObserver::preUpdateObserver(deltaTime);
    // Without live particles there is no particle to trigger updateObserver, so the check is made
    // here with null. While some are alive it is skipped, leaving the decision to the particle
    // updates.
    if (_particleSystem && _particleSystem->getAliveParticleCount() < 1) observeAndHandle(nullptr, deltaTime);
}

bool PUOnTimeObserver::observe(PUParticle3D* particle, float) {
    double v = 0.0;
    if (_sinceStartSystem && _particleSystem) {
        v = _particleSystem->getTimeElapsedSinceStart();
    } else if (particle && !_sinceStartSystem) {
        // Age is the full lifetime minus what is left: 5 in total with 3.5 left gives 1.5.
        v = particle->totalTimeToLive - particle->timeToLive;
    } else {
        // Reached when particle age is wanted but there is no particle, or when the time since
        // start is wanted without a technique.
        return false;
    }
    return compareValues(_compare, v, _threshold);
}

void PUOnTimeObserver::copyAttributesTo(PUObserver* observer) {
    PUObserver::copyAttributesTo(observer);
    auto* target = static_cast<PUOnTimeObserver*>(observer);
    target->_threshold = _threshold;
    target->_compare = _compare;
    target->_sinceStartSystem = _sinceStartSystem;
}

PUOnQuotaObserver* PUOnQuotaObserver::create() { return createAutoreleased<PUOnQuotaObserver>(); }

// The answer is worked out once after the particles and stored, so each observe call in the next
// pass reads the same value. It is reset first, so a missing technique reads as not reached.
void PUOnQuotaObserver::postUpdateObserver(float) {
    _quotaReached = false;
    if (!_particleSystem) return;
    long long quota = 0;
    if (_particleTypeToObserveSet) {
        switch (_particleTypeToObserve) {
            case PUParticle3D::PT_VISUAL:
                quota = _particleSystem->getParticleQuota();
                break;
            case PUParticle3D::PT_TECHNIQUE:
                quota = _particleSystem->getEmittedSystemQuota();
                break;
            case PUParticle3D::PT_EMITTER:
                quota = _particleSystem->getEmittedEmitterQuota();
                break;
            default:
                break;
        }
    } else {
        // With no type set, the three quotas are added: 100 visual particles, 10 emitters and 5
        // techniques give 115, and a live count of 115 already counts as reached.
        quota = static_cast<long long>(_particleSystem->getParticleQuota()) +
                _particleSystem->getEmittedEmitterQuota() + _particleSystem->getEmittedSystemQuota();
    }
    // In 64 bits: the sum of three 32-bit quotas cannot wrap.
    _quotaReached = _particleSystem->getAliveParticleCount() >= quota;
}

}  // namespace mosaic
