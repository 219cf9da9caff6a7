/*
 * Abstract base that keeps an emitter's script settings together with its run-time state and
 * splits the set-up of a particle into virtual steps, which subclasses replace one by one. A
 * subclass may limit the count in calculateRequestedParticles; each particle then goes through
 * initParticle. The position step has to come before the direction step, because subclasses such
 * as PULineEmitter and PUMeshSurfaceEmitter leave results in members that their direction step
 * reads. Copies are made with clone, which relies on copyAttributesTo at each level of the class
 * tree.
 */
#pragma once

#include <string>

#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/particle3d/system/PUComponentSet.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"
#include "engine/particle3d/system/ParticleSystem3D.h"

namespace mosaic {

// Forward declarations are enough here, as the header handles both types through pointers.
struct PUParticle3D;
class PUParticleSystem3D;

// Base of the scripted emitters: how many particles a technique emits per
// frame, the duration / repeat-delay cycle, and each new particle's position,
// direction, orientation, speed, mass, colour, texture cell, life and size.
class PUEmitter : public Particle3DEmitter {
public:
    // What an emitter emits ("emits" in a script).
    enum EmitsType {
        EMITS_VISUAL_PARTICLE = 0,
        EMITS_TECHNIQUE_PARTICLE = 1,
        EMITS_EMITTER_PARTICLE = 2,
        EMITS_AFFECTOR_PARTICLE = 3,
        EMITS_SYSTEM_PARTICLE = 4,
    };

    // A static const float cannot be given its value inside the class without constexpr, so the
    // definitions live in a source file and a change there needs no edit here.
    static const float DEFAULT_EMISSION_RATE;
    static const float DEFAULT_TIME_TO_LIVE;
    static const float DEFAULT_MASS;
    static const float DEFAULT_VELOCITY;
    static const float DEFAULT_ANGLE;

    PUEmitter();
    ~PUEmitter() override;

    // An override calls this base version first and then resets its own per-start state, as
    // PULineEmitter does with its walk.
    virtual void notifyStart();
    virtual void notifyStop() {}
    virtual void notifyPause() {}
    virtual void notifyResume() {}
    // Stores the scale and nothing else. A subclass that caches scaled copies of its settings must
    // override this, call the base and recompute them, or the copies keep the old scale.
    virtual void notifyRescaled(const Vec3& scale) { _emitterScale = scale; }
    // Place for work that must be finished before emission, such as loading. PUMeshSurfaceEmitter
    // calls the base and then rebuilds its triangles here.
    virtual void prepare();
    virtual void unPrepare();
    virtual void preUpdateEmitter(float deltaTime) {}
    virtual void postUpdateEmitter(float deltaTime);
    // The result is a whole number of particles for this step. An override can return 0 without
    // calling the base to hold emission back, in which case the base does no bookkeeping for that
    // time step.
    virtual unsigned short calculateRequestedParticles(float timeElapsed);
    // Pure virtual because the base cannot know the concrete type to create. The line and mesh
    // emitters return null when creation fails, so callers must check the result.
    virtual PUEmitter* clone() = 0;
    // Overrides cast the argument to their own class with static_cast, which checks nothing at run
    // time: pass an emitter of the same concrete class as this one.
    virtual void copyAttributesTo(PUEmitter* emitter);
    // Besides the particle, an override may write emitter members meant for initParticleDirection
    // on the same particle, so the two calls must not be interleaved between particles.
    virtual void initParticlePosition(PUParticle3D* particle);
    virtual void initParticleDirection(PUParticle3D* particle);
    virtual void initParticleOrientation(PUParticle3D* particle);
    virtual void initParticleVelocity(PUParticle3D* particle);
    virtual void initParticleMass(PUParticle3D* particle);
    virtual void initParticleColor(PUParticle3D* particle);
    virtual void initParticleTextureCoords(PUParticle3D* particle);
    virtual float calculateTotalTimeToLive();
    virtual void initParticleDimensions(PUParticle3D* particle);
    // Called by the technique for every particle it emits.
    virtual void initParticle(PUParticle3D* particle);

    // The technique that owns the emitter (null until added).
    PUParticleSystem3D* getOwnerTechnique() const;

    void setEnabled(bool enabled);
    bool isEnabled() const { return _isEnabled; }
    // Disabled and no repeat delay: the technique skips its pre-update.
    bool isEmitterDone() const { return !_isEnabled && !_dynRepeatDelaySet; }

    const Vec3& getLocalPosition() const { return _position; }
    void setLocalPosition(const Vec3& position) { _position = position; }
    // The world position (the local one when marked for emission).
    const Vec3& getDerivedPosition();
    const Vec3& getLatestPosition() const { return _latestPosition; }
    const Vec3& getLatestPositionDiff() const { return _latestPositionDiff; }
    const Vec3& getEmitterScale() const { return _emitterScale; }

    // The bytes a clone holds: the largest emitter with its dynamic attributes.
    virtual size_t footprint() const;
    const std::string& getEmitterType() const { return _emitterType; }
    // PUEmitterManager::createEmitter returns an emitter without its type word, so the caller sets
    // it here.
    void setEmitterType(const std::string& type) { _emitterType = type; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) {
        _name = name;
        // Components are looked after by name elsewhere, so a rename has to be reported; assigning
        // _name directly would skip this call.
        PUComponentSet::changed();
    }

    // Stores d and its normalised copy; the up vector becomes perpendicular to it.
    void setParticleDirection(const Vec3& direction);
    const Vec3& getParticleDirection() const { return _particleDirection; }
    const Vec3& getOriginalParticleDirection() const { return _originalParticleDirection; }
    const Vec3& getUpVector() const { return _upVector; }

    // Changes the fixed value and leaves the range and its flag as they are, so a range given
    // earlier is not cancelled. The fixed colour and texture cell setters work the same way.
    void setParticleOrientation(const Quaternion& orientation) { _particleOrientation = orientation; }
    const Quaternion& getParticleOrientation() const { return _particleOrientation; }
    void setParticleOrientationRangeStart(const Quaternion& start);
    const Quaternion& getParticleOrientationRangeStart() const { return _particleOrientationRangeStart; }
    void setParticleOrientationRangeEnd(const Quaternion& end);
    const Quaternion& getParticleOrientationRangeEnd() const { return _particleOrientationRangeEnd; }

    // Setters of the dynamic attributes take ownership and delete the one replaced.
    void setDynEmissionRate(PUDynamicAttribute* attribute) { replaceDynamicAttribute(_dynEmissionRate, attribute); }
    // The getters hand out a pointer that the emitter still owns. It is null until an attribute is
    // set and dangles once the setter replaces that attribute.
    PUDynamicAttribute* getDynEmissionRate() const { return _dynEmissionRate; }
    void setDynTotalTimeToLive(PUDynamicAttribute* attribute) { replaceDynamicAttribute(_dynTotalTimeToLive, attribute); }
    PUDynamicAttribute* getDynTotalTimeToLive() const { return _dynTotalTimeToLive; }
    void setDynParticleMass(PUDynamicAttribute* attribute) { replaceDynamicAttribute(_dynParticleMass, attribute); }
    PUDynamicAttribute* getDynParticleMass() const { return _dynParticleMass; }
    void setDynAngle(PUDynamicAttribute* attribute) { replaceDynamicAttribute(_dynAngle, attribute); }
    PUDynamicAttribute* getDynAngle() const { return _dynAngle; }
    void setDynVelocity(PUDynamicAttribute* attribute) { replaceDynamicAttribute(_dynVelocity, attribute); }
    PUDynamicAttribute* getDynVelocity() const { return _dynVelocity; }
    // Duration and repeat delay each have a flag beside the pointer. isEmitterDone reads the
    // repeat-delay flag: a disabled emitter with a repeat delay is not done, since it may start
    // again.
    void setDynDuration(PUDynamicAttribute* attribute);
    PUDynamicAttribute* getDynDuration() const { return _dynDuration; }
    bool isDynDurationSet() const { return _dynDurationSet; }
    void setDynRepeatDelay(PUDynamicAttribute* attribute);
    PUDynamicAttribute* getDynRepeatDelay() const { return _dynRepeatDelay; }
    bool isDynRepeatDelaySet() const { return _dynRepeatDelaySet; }
    // Size can be given as one attribute for all dimensions or separately for width, height and
    // depth; each of the four has its own flag.
    void setDynParticleAllDimensions(PUDynamicAttribute* attribute);
    PUDynamicAttribute* getDynParticleAllDimensions() const { return _dynParticleAllDimensions; }
    void setDynParticleWidth(PUDynamicAttribute* attribute);
    PUDynamicAttribute* getDynParticleWidth() const { return _dynParticleWidth; }
    void setDynParticleHeight(PUDynamicAttribute* attribute);
    PUDynamicAttribute* getDynParticleHeight() const { return _dynParticleHeight; }
    void setDynParticleDepth(PUDynamicAttribute* attribute);
    PUDynamicAttribute* getDynParticleDepth() const { return _dynParticleDepth; }

    void setParticleColor(const Vec4& color) { _particleColor = color; }
    const Vec4& getParticleColor() const { return _particleColor; }
    void setParticleColorRangeStart(const Vec4& color);
    const Vec4& getParticleColorRangeStart() const { return _particleColorRangeStart; }
    void setParticleColorRangeEnd(const Vec4& color);
    const Vec4& getParticleColorRangeEnd() const { return _particleColorRangeEnd; }

    // The index is an unsigned short, so a negative argument wraps: -1 is stored as 65535 where a
    // short has 16 bits.
    void setParticleTextureCoords(unsigned short index) { _particleTextureCoords = index; }
    unsigned short getParticleTextureCoords() const { return _particleTextureCoords; }
    void setParticleTextureCoordsRangeStart(unsigned short index);
    unsigned short getParticleTextureCoordsRangeStart() const { return _particleTextureCoordsRangeStart; }
    void setParticleTextureCoordsRangeEnd(unsigned short index);
    unsigned short getParticleTextureCoordsRangeEnd() const { return _particleTextureCoordsRangeEnd; }

    // Takes a plain int and does not check it against EmitsType.
    void setEmitsType(int type) { _emitsType = type; }
    int getEmitsType() const { return _emitsType; }
    // Also forgets the entity resolved for the previous name.
    void setEmitsName(const std::string& name);
    const std::string& getEmitsName() const { return _emitsName; }
    // The technique or emitter template resolved for the emits name at prepare.
    Ref* getEmittedEntity() const { return _emitsEntity; }

    // With this on, the line emitter sends particles out at right angles to its segment, and the
    // mesh emitter along the normal of the chosen surface point.
    void setAutoDirection(bool autoDirection) { _autoDirection = autoDirection; }
    bool isAutoDirection() const { return _autoDirection; }
    void setForceEmission(bool forceEmission);
    bool isForceEmission() const { return _forceEmission; }
    void setKeepLocal(bool keepLocal) { _keepLocal = keepLocal; }
    bool isKeepLocal() const { return _keepLocal; }
    // Adds the latest position difference when keeping local; true when applied
    // (or for a null particle).
    bool makeParticleLocal(PUParticle3D* particle);

    void setMarkedForEmission(bool marked) { _isMarkedForEmission = marked; }
    bool isMarkedForEmission() const { return _isMarkedForEmission; }

protected:
    // The angle attribute at the technique time, in radians; a fixed angle is
    // scaled by a random factor in [0, 1).
    float generateAngle();
    // The technique's time since start, 0 without a technique.
    float techniqueTime() const;

    Vec3 _position;
    Vec3 _latestPosition;
    Vec3 _latestPositionDiff;
    Vec3 _derivedPosition;
    // Starts at one, so products per axis leave values unchanged before the first notifyRescaled.
    // Its length is then about 1.732, not 1, which matters to code that scales a distance by the
    // length.
    Vec3 _emitterScale{1.0f, 1.0f, 1.0f};
    std::string _emitterType;
    std::string _name;
    Vec3 _particleDirection{0.0f, 1.0f, 0.0f};
    Vec3 _originalParticleDirection{0.0f, 1.0f, 0.0f};
    Quaternion _particleOrientation;
    Quaternion _particleOrientationRangeStart;
    Quaternion _particleOrientationRangeEnd;
    // The start and end hold values from the outset, so this flag, not their contents, has to tell
    // whether a range was given.
    bool _particleOrientationRangeSet = false;
    // This and the other attribute pointers are owned by the emitter; assign them through the
    // setters, or the old attribute leaks.
    PUDynamicAttribute* _dynAngle = nullptr;
    PUDynamicAttribute* _dynEmissionRate = nullptr;
    std::string _emitsName;
    PUDynamicAttribute* _dynTotalTimeToLive = nullptr;
    PUDynamicAttribute* _dynParticleMass = nullptr;
    PUDynamicAttribute* _dynVelocity = nullptr;
    PUDynamicAttribute* _dynDuration = nullptr;
    PUDynamicAttribute* _dynRepeatDelay = nullptr;
    PUDynamicAttribute* _dynParticleAllDimensions = nullptr;
    bool _dynParticleAllDimensionsSet = false;
    PUDynamicAttribute* _dynParticleWidth = nullptr;
    bool _dynParticleWidthSet = false;
    PUDynamicAttribute* _dynParticleHeight = nullptr;
    bool _dynParticleHeightSet = false;
    PUDynamicAttribute* _dynParticleDepth = nullptr;
    bool _dynParticleDepthSet = false;
    // Subclasses pass it to PUUtil::randomDeviation when they spread a direction by an angle.
    Vec3 _upVector;
    float _remainder = 0.0f;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
    float _durationRemain = 0.0f;
    bool _dynDurationSet = false;
    float _repeatDelayRemain = 0.0f;
    bool _dynRepeatDelaySet = false;
    bool _autoDirection = false;
    bool _forceEmission = false;
    bool _originalForceEmission = false;
    bool _forceEmissionExecuted = false;
    bool _originalForceEmissionExecuted = false;
    Vec4 _particleColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The range starts out as opaque black to opaque white. A caller that gives just one end
    // leaves the other at this value.
    Vec4 _particleColorRangeStart{0.0f, 0.0f, 0.0f, 1.0f};
    Vec4 _particleColorRangeEnd{1.0f, 1.0f, 1.0f, 1.0f};
    bool _particleColorRangeSet = false;
    bool _keepLocal = false;
    unsigned short _particleTextureCoords = 0;
    unsigned short _particleTextureCoordsRangeStart = 0;
    unsigned short _particleTextureCoordsRangeEnd = 0;
    bool _particleTextureCoordsRangeSet = false;
    bool _originEnabled = true;
    bool _originEnabledSet = false;
    int _emitsType = EMITS_VISUAL_PARTICLE;
    // Null until a name has been resolved, so users of getEmittedEntity must be ready for null.
    Ref* _emitsEntity = nullptr;
    bool _isMarkedForEmission = false;
};

}  // namespace mosaic
