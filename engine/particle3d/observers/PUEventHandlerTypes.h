#pragma once

#include <string>

#include "engine/particle3d/observers/PUEventHandler.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

class PUEmitter;

// Sets the particle's time to live to 0: it expires in the next pass.
class PUDoExpireEventHandler : public PUEventHandler {
public:
    static PUDoExpireEventHandler* create();
    void handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) override;
};

// Freezes the particle: it no longer moves.
class PUDoFreezeEventHandler : public PUEventHandler {
public:
    static PUDoFreezeEventHandler* create();
    void handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) override;
};

// Shrinks the particle's time to live, or grows its direction, by a
// fraction per second.
class PUDoScaleEventHandler : public PUEventHandler {
public:
    enum ScaleType { ST_TIME_TO_LIVE = 0, ST_VELOCITY = 1 };

    static PUDoScaleEventHandler* create();
    void handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;

    void setScaleFraction(float fraction) { _scaleFraction = fraction; }
    float getScaleFraction() const { return _scaleFraction; }
    void setScaleType(int type) { _scaleType = type; }
    int getScaleType() const { return _scaleType; }

private:
    float _scaleFraction = 0.2f;
    int _scaleType = ST_TIME_TO_LIVE;
};

// Stops the system that holds the technique.
class PUDoStopSystemEventHandler : public PUEventHandler {
public:
    static PUDoStopSystemEventHandler* create();
    void handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) override;
    // The stop walks every technique of the system.
    size_t callWeight() override;
};

// Runs a named affector (of this or a sibling technique) on the particle.
class PUDoAffectorEventHandler : public PUEventHandler {
public:
    static PUDoAffectorEventHandler* create();
    void handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;
    size_t prepare(PUParticleSystem3D* technique) override;
    // The handler, and the affector's own weight (its pre- and post-update too with pre_post).
    size_t callWeight() override;

    void setAffectorName(const std::string& name) {
        _affectorName = name;
        _lookup.forget();
    }
    const std::string& getAffectorName() const { return _affectorName; }
    void setPrePost(bool prePost) { _prePost = prePost; }
    bool getPrePost() const { return _prePost; }

private:
    std::string _affectorName;
    bool _prePost = false;
    PUComponentLookup _lookup;
};

// Switches a named emitter, affector, observer or technique on or off.
class PUDoEnableComponentEventHandler : public PUEventHandler {
public:
    enum ComponentType { CT_TECHNIQUE = 2, CT_EMITTER = 3, CT_AFFECTOR = 4, CT_OBSERVER = 5 };

    static PUDoEnableComponentEventHandler* create();
    void handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;
    size_t prepare(PUParticleSystem3D* technique) override;

    void setComponentName(const std::string& name) {
        _componentName = name;
        _lookup.forget();
    }
    const std::string& getComponentName() const { return _componentName; }
    void setComponentType(int type) {
        _componentType = type;
        _lookup.forget();
    }
    int getComponentType() const { return _componentType; }
    void setEnableComponent(bool enable) { _enableComponent = enable; }
    bool isEnableComponent() const { return _enableComponent; }

private:
    std::string _componentName;
    int _componentType = CT_EMITTER;
    bool _enableComponent = true;
    PUComponentLookup _lookup;
};

// Emits particles from a named emitter at the triggering particle and
// copies the chosen properties of that particle into them. It listens to
// the emitter's technique only for the length of its own burst, so no
// technique keeps a link to a handler that may be gone.
class PUDoPlacementParticleEventHandler : public PUEventHandler, public PUListener {
public:
    static PUDoPlacementParticleEventHandler* create();

    void handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;
    size_t prepare(PUParticleSystem3D* technique) override;
    // The handler and its request to the emitter. What the burst emits is
    // held to the free records of the emitter's pool, whose particles are
    // weighed with that pool; an event with the pool full costs the request.
    size_t callWeight() override { return 2; }
    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override {}

    void setForceEmitterName(const std::string& name) {
        _forceEmitterName = name;
        _lookup.forget();
    }
    const std::string& getForceEmitterName() const { return _forceEmitterName; }
    void setNumberOfParticles(unsigned int number) { _numberOfParticles = number; }
    unsigned int getNumberOfParticles() const { return _numberOfParticles; }
    // The bursts set up (listening and emitting): only events with free
    // records in the emitter's pool make one.
    size_t getBurstCount() const { return _bursts; }
    void setInheritPosition(bool inherit) { inheritPosition = inherit; }
    void setInheritDirection(bool inherit) { inheritDirection = inherit; }
    void setInheritOrientation(bool inherit) { inheritOrientation = inherit; }
    void setInheritTimeToLive(bool inherit) { inheritTimeToLive = inherit; }
    void setInheritMass(bool inherit) { inheritMass = inherit; }
    void setInheritTextureCoordinate(bool inherit) { inheritTextureCoordinate = inherit; }
    void setInheritColour(bool inherit) { inheritColour = inherit; }
    void setInheritParticleWidth(bool inherit) { inheritParticleWidth = inherit; }
    void setInheritParticleHeight(bool inherit) { inheritParticleHeight = inherit; }
    void setInheritParticleDepth(bool inherit) { inheritParticleDepth = inherit; }
    // The technique the emitter was last found in (null before the first find).
    PUParticleSystem3D* getSystem() const { return _system; }
    bool isFound() const { return _found; }

    bool inheritPosition = true;
    bool inheritDirection = false;
    bool inheritOrientation = false;
    bool inheritTimeToLive = false;
    bool inheritMass = false;
    bool inheritTextureCoordinate = false;
    bool inheritColour = false;
    bool inheritParticleWidth = false;
    bool inheritParticleHeight = false;
    bool inheritParticleDepth = false;

private:
    std::string _forceEmitterName;
    unsigned int _numberOfParticles = 1;
    PUComponentLookup _lookup;
    // The technique and emitter of the last burst.
    PUParticleSystem3D* _system = nullptr;
    PUEmitter* _emitter = nullptr;
    bool _found = false;
    PUParticle3D* _baseParticle = nullptr;
    // The emitter's pool in its technique, as of the lookup that found them
    // (a technique's pools stay while it does).
    Particle3DPool* _pool = nullptr;
    size_t _poolLookups = 0;
    size_t _bursts = 0;
};

}  // namespace mosaic
