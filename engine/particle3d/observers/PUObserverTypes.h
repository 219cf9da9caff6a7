#pragma once

#include "engine/foundation/Vec3.h"
#include "engine/particle3d/observers/PUObserver.h"

namespace mosaic {

// Counts emitted particles seen since the start against a threshold.
class PUOnCountObserver : public PUObserver {
public:
    static PUOnCountObserver* create();
    void notifyStart() override;
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    unsigned int getThreshold() const { return _threshold; }
    void setThreshold(unsigned int threshold) { _threshold = threshold; }
    int getCompare() const { return _compare; }
    void setCompare(int compare) { _compare = compare; }

private:
    unsigned int _count = 1;
    unsigned int _threshold = 0;
    int _compare = LESS_THAN;
};

// Fires for a particle emitted in this frame.
class PUOnEmissionObserver : public PUObserver {
public:
    static PUOnEmissionObserver* create();
    bool observe(PUParticle3D* particle, float timeElapsed) override;
};

// Fires for an expired particle.
class PUOnExpireObserver : public PUObserver {
public:
    static PUOnExpireObserver* create();
    bool observe(PUParticle3D* particle, float timeElapsed) override;
};

// Fires for a particle that collided in this frame.
class PUOnCollisionObserver : public PUObserver {
public:
    static PUOnCollisionObserver* create();
    bool observe(PUParticle3D* particle, float timeElapsed) override;
};

// Fires when any bit of the mask is set in the particle's event flags.
class PUOnEventFlagObserver : public PUObserver {
public:
    static PUOnEventFlagObserver* create();
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    unsigned int getEventFlag() const { return _eventFlag; }
    void setEventFlag(unsigned int eventFlag) { _eventFlag = eventFlag; }

private:
    unsigned int _eventFlag = 0;
};

// Compares the particle's speed with a threshold (equals: within 1 %).
class PUOnVelocityObserver : public PUObserver {
public:
    static PUOnVelocityObserver* create();
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    float getThreshold() const { return _threshold; }
    void setThreshold(float threshold) { _threshold = threshold; }
    int getCompare() const { return _compare; }
    void setCompare(int compare) { _compare = compare; }

private:
    float _threshold = 0.0f;
    int _compare = LESS_THAN;
};

// Compares each enabled axis of the position with a scaled threshold; one
// holding axis is enough.
class PUOnPositionObserver : public PUObserver {
public:
    static PUOnPositionObserver* create();
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    void setPositionXThreshold(float threshold);
    void setPositionYThreshold(float threshold);
    void setPositionZThreshold(float threshold);
    const Vec3& getPositionThreshold() const { return _positionThreshold; }
    void setComparePositionX(int compare) { _operatorX = compare; }
    void setComparePositionY(int compare) { _operatorY = compare; }
    void setComparePositionZ(int compare) { _operatorZ = compare; }

private:
    Vec3 _positionThreshold;
    bool _compareX = false;
    bool _compareY = false;
    bool _compareZ = false;
    int _operatorX = LESS_THAN;
    int _operatorY = LESS_THAN;
    int _operatorZ = LESS_THAN;
};

// Decides once per frame, with a uniform draw against a threshold.
class PUOnRandomObserver : public PUObserver {
public:
    static PUOnRandomObserver* create();
    void preUpdateObserver(float deltaTime) override;
    void updateObserver(PUParticle3D* particle, bool firstParticle, float deltaTime) override {}
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    float getThreshold() const { return _threshold; }
    void setThreshold(float threshold) { _threshold = threshold; }

private:
    float _threshold = 0.5f;
};

// Fires once when a technique that had particles becomes empty.
class PUOnClearObserver : public PUObserver {
public:
    static PUOnClearObserver* create();
    void notifyStart() override;
    void updateObserver(PUParticle3D* particle, bool firstParticle, float deltaTime) override;
    void postUpdateObserver(float deltaTime) override;
    bool observe(PUParticle3D* particle, float timeElapsed) override { return false; }

private:
    bool _particlesSeen = false;
};

// Compares the particle's age (or the technique's time since start) with a
// threshold; with no live particle it still decides once per frame.
class PUOnTimeObserver : public PUObserver {
public:
    static PUOnTimeObserver* create();
    void preUpdateObserver(float deltaTime) override;
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    float getThreshold() const { return _threshold; }
    void setThreshold(float threshold) { _threshold = threshold; }
    int getCompare() const { return _compare; }
    void setCompare(int compare) { _compare = compare; }
    bool isSinceStartSystem() const { return _sinceStartSystem; }
    void setSinceStartSystem(bool sinceStartSystem) { _sinceStartSystem = sinceStartSystem; }

private:
    float _threshold = 0.0f;
    int _compare = GREATER_THAN;
    bool _sinceStartSystem = false;
};

// Fires while the technique's live count has reached its quota (as it stood
// at the end of the previous update).
class PUOnQuotaObserver : public PUObserver {
public:
    static PUOnQuotaObserver* create();
    void postUpdateObserver(float deltaTime) override;
    bool observe(PUParticle3D* particle, float timeElapsed) override { return _quotaReached; }

private:
    bool _quotaReached = false;
};

}  // namespace mosaic
