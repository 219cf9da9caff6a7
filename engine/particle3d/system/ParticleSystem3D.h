#pragma once

#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/particle3d/system/Particle3D.h"
#include "engine/particle3d/system/PUSystemBudget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class ParticleSystem3D;
class Particle3DRender;

// Base of the components that emit particles into a system.
class Particle3DEmitter : public Ref {
public:
    ~Particle3DEmitter() override { _particleSystem = nullptr; }

    // The per-particle hook of the simple system's update.
    virtual void updateEmitter(Particle3D* particle, float deltaTime) {}
    // A hook no system calls.
    virtual void emit(int count) {}

    void setParticleSystem(ParticleSystem3D* system) { _particleSystem = system; }
    ParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    bool isEnabled() const { return _isEnabled; }

    ParticleSystem3D* _particleSystem = nullptr;
    bool _isEnabled = true;
};

// Base of the components that change live particles.
class Particle3DAffector : public Ref {
public:
    ~Particle3DAffector() override { _particleSystem = nullptr; }

    virtual void updateAffector(Particle3D* particle, float deltaTime) {}

    void setParticleSystem(ParticleSystem3D* system) { _particleSystem = system; }
    ParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    bool isEnabled() const { return _isEnabled; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }

    ParticleSystem3D* _particleSystem = nullptr;
    bool _isEnabled = true;
};

// The scene node every 3D particle system derives from: one optional
// emitter, affectors, a renderer and a particle pool, with the play state.
class ParticleSystem3D : public Node, public BlendProtocol {
public:
    enum class State { STOP = 0, RUNNING = 1, PAUSE = 2 };

    ParticleSystem3D();
    ~ParticleSystem3D() override;

    void setBlendFunc(const BlendFunc& blendFunc) override { _blend = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blend; }

    virtual void startParticleSystem();
    virtual void stopParticleSystem();
    virtual void pauseParticleSystem();
    virtual void resumeParticleSystem();
    virtual int getAliveParticleCount() const { return 0; }

    void update(float delta) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Stores the number only: no pool grows or shrinks (a system whose
    // pools are charged where it is made charges a raise where it is asked).
    virtual void setParticleQuota(unsigned int quota) { _particleQuota = quota; }
    unsigned int getParticleQuota() const { return _particleQuota; }
    // The most particles a renderer sizes its storage for: the quota, or
    // what a budget held the particle records to.
    virtual size_t getVisualCapacity() const { return _particleQuota; }
    void setKeepLocal(bool keepLocal) { _keepLocal = keepLocal; }
    bool isKeepLocal() const { return _keepLocal; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    int getState() const { return static_cast<int>(_state); }

    // Releases the current renderer, retains the new one and makes this
    // system its owner; the same renderer again changes nothing.
    void setRender(Particle3DRender* render);
    Particle3DRender* getRender() const { return _render; }
    void addAffector(Particle3DAffector* affector);
    void removeAllAffector();
    const std::vector<Particle3DAffector*>& getAffectors() const { return _affectors; }
    Particle3DEmitter* getEmitter() const { return _emitter; }

    Particle3DPool& getParticlePool() { return _particlePool; }

    // The system whose frame this one's draws are part of, and what that
    // frame has covered of the screen (a script's techniques and copies
    // share their root's).
    virtual ParticleSystem3D* getFrameRoot() { return this; }
    PUFrameFill& getFrameFill() { return getFrameRoot()->_frameFill; }

protected:
    State _state = State::STOP;
    Particle3DEmitter* _emitter = nullptr;
    std::vector<Particle3DAffector*> _affectors;
    Particle3DRender* _render = nullptr;
    Particle3DPool _particlePool;
    unsigned int _particleQuota = 0;
    BlendFunc _blend{0x0302, 0x0303};
    bool _keepLocal = false;
    bool _isEnabled = true;
    PUFrameFill _frameFill;
};

}  // namespace mosaic
