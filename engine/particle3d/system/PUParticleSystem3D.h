#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/particle3d/system/PUSystemBudget.h"
#include "engine/particle3d/system/ParticleSystem3D.h"

namespace mosaic {

class PUEmitter;
class PUAffector;
class PUObserver;
class PUEventHandler;
class PUBehaviour;
class PURender;
class PUParticleSystem3D;

// A particle of a scripted system: a visual particle, or the carrier of an
// emitted emitter or technique.
struct PUParticle3D : public Particle3D {
    enum ParticleType { PT_VISUAL = 0, PT_TECHNIQUE = 1, PT_EMITTER = 2, PT_AFFECTOR = 3, PT_SYSTEM = 4 };
    enum EventFlags : uint32_t { PEF_EXPIRED = 1u << 0, PEF_EMITTED = 1u << 1, PEF_COLLIDED = 1u << 2 };

    PUParticle3D() = default;
    ~PUParticle3D() override;

    // Speed now: the emission speed scaled by how the direction's length changed since.
    float currentSpeed() const;
    // Marks the particle as sized individually; an argument of 0 keeps that dimension.
    void setOwnSize(float newWidth, float newHeight, float newDepth);
    void setOwnDimensions(float newWidth, float newHeight, float newDepth) { setOwnSize(newWidth, newHeight, newDepth); }
    void updateRadius();
    // The fraction of the particle's whole life that `age` is, held to
    // [0, 1] (NaN as 0): a negative life, or one grown past its total,
    // gives no fraction outside it. A particle of no life has lived all of it.
    float lifeFraction(float age) const;
    // Refreshes the time fraction and runs the particle's behaviours.
    void advance(float timeElapsed);
    // Appends a retained clone of every template.
    void copyBehaviourTemplates(const std::vector<PUBehaviour*>& templates);
    bool hasEventFlags(uint32_t flags) const { return (eventFlags & flags) != 0; }
    void addEventFlags(uint32_t flags) { eventFlags |= flags; }
    void setEventFlags(uint32_t flags) { eventFlags = flags; }

    // For carriers: the emitted system or emitter, retained by the technique.
    Ref* particleEntity = nullptr;
    PUEmitter* parentEmitter = nullptr;
    // Per-particle data of a renderer (trail, beam); owned by the renderer.
    Ref* visualData = nullptr;
    uint32_t particleType = PT_VISUAL;
    Vec3 emissionPosition;
    Vec3 latestPosition;
    Vec3 direction;
    Vec3 emissionDirection;
    float emissionDirectionLength = 0.0f;
    float emissionVelocity = 0.0f;
    float emissionScaledDirectionLength = 0.0f;
    Vec3 rotationAxis{0.0f, 0.0f, 1.0f};
    Vec4 emissionColour{1.0f, 1.0f, 1.0f, 1.0f};
    float zRotationSpeed = 0.0f;
    Quaternion emissionOrientation;
    float rotationSpeed = 0.0f;
    float radius = 0.87f;
    std::vector<PUBehaviour*> behaviours;
    bool ownDimensions = false;
    uint32_t eventFlags = 0;
    bool frozen = false;
    float timeToLive = 10.0f;
    float totalTimeToLive = 10.0f;
    float timeFraction = 0.0f;
    float mass = 1.0f;
    float textureAnimationTimeStep = 0.1f;
    float textureAnimationTimeStepCount = 0.0f;
    unsigned short textureCoordsCurrent = 0;
    bool textureAnimationDirectionUp = true;
    float zRotation = 0.0f;
};

// Told by a technique about every particle it emits and every one that expires.
class PUListener {
public:
    virtual ~PUListener() = default;
    virtual void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) = 0;
    virtual void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) = 0;
};

// The script-driven particle system. A script's system object is the root
// node; each technique is a child PUParticleSystem3D owning emitters,
// affectors, observers, behaviour templates and one renderer.
class PUParticleSystem3D : public ParticleSystem3D {
public:
    using ParticlePoolMap = std::map<std::string, Particle3DPool>;

    // Copies of techniques nest at most this deep: a technique that emits
    // itself, or techniques that emit each other, would nest for ever.
    static constexpr unsigned int kMaxTechniqueNesting = 2;

    static PUParticleSystem3D* create();
    static PUParticleSystem3D* create(const std::string& filePath);
    static PUParticleSystem3D* create(const std::string& filePath, const std::string& materialPath);

    bool initWithFilePath(const std::string& filePath);
    bool initWithFilePathAndMaterialPath(const std::string& filePath, const std::string& materialPath);
    bool initSystem(const std::string& filePath);

    void startParticleSystem() override;
    void stopParticleSystem() override;
    void pauseParticleSystem() override;
    void resumeParticleSystem() override;
    int getAliveParticleCount() const override;

    void update(float delta) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // A technique joining, leaving or renamed changes what handlers find by name.
    void setParent(Node* parent) override;
    void setName(const std::string& name) override;
    // One full step whatever the scheduler and play state say; a stopped
    // system still emits nothing.
    void forceUpdate(float delta);
    void clearAllParticles();

    virtual PUParticleSystem3D* clone();
    virtual void copyAttributesTo(PUParticleSystem3D* system);

    void addEmitter(PUEmitter* emitter);
    PUEmitter* getEmitter(const std::string& name) const;
    void removeAllEmitter();
    const std::vector<PUEmitter*>& getEmitters() const { return _emitters; }

    PUAffector* getAffector(const std::string& name) const;

    void addObserver(PUObserver* observer);
    PUObserver* getObserver(const std::string& name) const;
    void removeAllObserver();
    const std::vector<PUObserver*>& getObservers() const { return _observers; }

    void addBehaviourTemplate(PUBehaviour* behaviour);
    void removeAllBehaviourTemplate();
    const std::vector<PUBehaviour*>& getBehaviourTemplates() const { return _behaviourTemplates; }

    void addListener(PUListener* listener);
    void removeListener(PUListener* listener);
    void removeAllListener();
    const std::vector<PUListener*>& getListeners() const { return _listeners; }

    // World position, orientation and scale; a system marked for emission
    // answers with the node's own values.
    const Vec3& getDerivedPosition();
    const Quaternion& getDerivedOrientation();
    const Vec3& getDerivedScale();
    void calulateRotationOffset();
    void rotationOffset(Vec3& pos);
    bool makeParticleLocal(PUParticle3D* particle);

    float getParticleSystemScaleVelocity() const { return _particleSystemScaleVelocity; }
    void setParticleSystemScaleVelocity(float scaleVelocity) { _particleSystemScaleVelocity = scaleVelocity; }
    float getTimeElapsedSinceStart() const { return _timeElapsedSinceStart; }
    float getDefaultWidth() const { return _defaultWidth; }
    void setDefaultWidth(float width) { _defaultWidth = width; }
    float getDefaultHeight() const { return _defaultHeight; }
    void setDefaultHeight(float height) { _defaultHeight = height; }
    float getDefaultDepth() const { return _defaultDepth; }
    void setDefaultDepth(float depth) { _defaultDepth = depth; }
    float getMaxVelocity() const { return _maxVelocity; }
    void setMaxVelocity(float maxVelocity) {
        _maxVelocity = maxVelocity;
        _maxVelocitySet = true;
    }
    unsigned int getEmittedEmitterQuota() const { return _emittedEmitterQuota; }
    void setEmittedEmitterQuota(unsigned int quota) { _emittedEmitterQuota = quota; }
    unsigned int getEmittedSystemQuota() const { return _emittedSystemQuota; }
    void setEmittedSystemQuota(unsigned int quota) { _emittedSystemQuota = quota; }
    const std::string& getMaterialName() const { return _matName; }
    void setMaterialName(const std::string& name) { _matName = name; }
    bool isMarkedForEmission() const { return _isMarkedForEmission; }
    void setMarkedForEmission(bool marked) { _isMarkedForEmission = marked; }
    PUParticleSystem3D* getParentParticleSystem() const { return _parentParticleSystem; }
    bool isPrepared() const { return _prepared; }
    // How deep this copy of a technique is carried: 0 for a script's own techniques.
    unsigned int getNestingDepth() const { return _nestingDepth; }
    // Particle records and technique copies prepared so far by the system
    // this technique belongs to (its root), for every technique and copy.
    size_t getPreparedRecordCount() { return budgetHolder()->_budget.records(); }
    size_t getPreparedCopyCount() { return budgetHolder()->_budget.copies(); }
    // All the system this technique belongs to has taken of its budget.
    const PUSystemBudget& getBudget() { return budgetHolder()->_budget; }
    // Set once a force field of the system (a copy's included) has said
    // that its octaves were cut: one line for the system, not one a copy.
    bool& octavesCutLogged() { return budgetHolder()->_octavesCutLogged; }
    // The name of the system this technique belongs to (its root), for lines.
    const std::string& getRootName() { return budgetHolder()->getName(); }
    // The system whose frame fill this technique's draws count in: its root.
    ParticleSystem3D* getFrameRoot() override { return budgetHolder(); }
    // Held to what the budget granted the visual records once they are prepared.
    size_t getVisualCapacity() const override;
    // What one particle record of this technique holds and costs an update
    // (its behaviours' clones, the components it visits and, for a visual
    // particle, the renderer's share); what one copy of it holds and costs
    // before its own records (its node, components and techniques).
    PUCost recordCost(bool visual) const;
    PUCost copyCost() const;
    // Charges what this technique holds as its script made it to the
    // process's content while it lives; false (nothing charged, the
    // account's line said) when all loaded content has no room for it.
    bool chargeAsRead(const std::string& file);
    // A technique of this system's script the account refused as it was
    // read: the system is refused whole where it is made, never kept without it.
    void techniqueRefusedAsRead() { _techniqueRefused = true; }
    // Past what is charged for a technique of a system made, a raise is
    // charged here; past the account the old quota is kept (its line said).
    void setParticleQuota(unsigned int quota) override;

    // Emission on request (emitters and event handlers); nothing while disabled.
    void emitParticles(PUEmitter* emitter, unsigned int requested, float elapsedTime);
    // Whether a burst may emit now; it emits as many as its pool has free
    // records (poolEmittedInto): a handler asked at every event of every
    // particle skips the burst's set-up when it would emit none.
    bool canEmit() const;
    // The pool a burst of `emitter` takes its records from; none when the
    // technique has no pool for what it emits. A technique's pools stay
    // while it does.
    Particle3DPool* poolEmittedInto(const PUEmitter* emitter);
    void emitFromEmitter(PUEmitter* emitter, unsigned int requested, float elapsedTime) {
        emitParticles(emitter, requested, elapsedTime);
    }

    ParticlePoolMap& getEmittedEmitterParticlePool() { return _emittedEmitterParticlePool; }
    ParticlePoolMap& getEmittedSystemParticlePool() { return _emittedSystemParticlePool; }

    // The folder the materials of a script at `fullPath` are loaded from.
    static std::string materialFolderFor(const std::string& fullPath);
    // Forgets which material folders were walked, so that the next script
    // walks its folder again (tests and tools that empty the material cache).
    static void forgetLoadedMaterialFolders();
    static size_t loadedMaterialFolderCount();

    PUParticleSystem3D();
    ~PUParticleSystem3D() override;

protected:
    void prepared();
    void unPrepared();
    // Every observer's handlers find what they name; the components compared.
    size_t prepareEventHandlers();
    // The pools, built once in the system's life within the system's budget.
    void preparePools();
    void prepareVisualPool();
    // Charges the visual pools of a system read from a script at their
    // quotas where it is made; false when the account has no room for them.
    bool reservePools(const std::string& file);
    // What this technique's visual records hold at `quota`, at most what the
    // system's own limits let them.
    size_t poolBytesAt(unsigned int quota) const;
    void prepareEmitterPool(PUEmitter* emitter);
    void prepareTechniquePool(PUEmitter* emitter);
    // The root whose budget this technique and its copies draw on.
    PUParticleSystem3D* budgetHolder();
    // Up to `wanted` items of `each` from the budget; logs the first cut
    // once. `kept` is what this quota already has.
    size_t takeBudget(size_t wanted, const PUCost& each, size_t records, size_t copies, const char* quotaName,
                      size_t quota, size_t kept);
    void budgetVisualPool();
    void preUpdator(float elapsedTime);
    void updator(float elapsedTime);
    void postUpdator(float elapsedTime);
    void emitParticles(float elapsedTime);
    void processParticle(Particle3DPool& pool, bool& firstActiveParticle, bool& firstParticle, float elapsedTime);
    void processMotion(PUParticle3D* particle, float timeElapsed, const Vec3& scale, bool firstParticle);
    void initParticleForExpiration(PUParticle3D* particle, float timeElapsed);
    void forceStopParticleSystem();
    void notifyRescaled(const Vec3& scale);
    void deleteAllParticles();
    bool initMaterialsAndSystem(const std::string& fullPath);

    std::vector<PUEmitter*> _emitters;
    std::vector<PUObserver*> _observers;
    ParticlePoolMap _emittedEmitterParticlePool;
    ParticlePoolMap _emittedSystemParticlePool;
    unsigned int _emittedEmitterQuota = 50;
    unsigned int _emittedSystemQuota = 10;
    std::vector<PUBehaviour*> _behaviourTemplates;
    std::vector<PUListener*> _listeners;
    bool _prepared = false;
    bool _poolPrepared = false;
    float _particleSystemScaleVelocity = 1.0f;
    float _timeElapsedSinceStart = 0.0f;
    Quaternion _rotationOffset;
    Vec3 _rotationCentre;
    float _defaultWidth = 50.0f;
    float _defaultHeight = 50.0f;
    float _defaultDepth = 50.0f;
    float _maxVelocity = 9999.0f;
    bool _maxVelocitySet = false;
    std::string _matName;
    bool _isMarkedForEmission = false;
    Vec3 _latestPositionDiff;
    Vec3 _latestPosition;
    Quaternion _latestOrientation;
    PUParticleSystem3D* _parentParticleSystem = nullptr;
    unsigned int _nestingDepth = 0;
    // Held by the budget holder only.
    PUSystemBudget _budget;
    // A script's own technique's share of all loaded content.
    ContentCharge _readCharge;
    bool _techniqueRefused = false;
    // The techniques' pools are charged (where the system was made).
    bool _poolsReserved = false;
    bool _budgetWarned = false;
    // The visual records the budget granted, once asked.
    bool _visualBudgeted = false;
    size_t _visualCapacity = 0;
    bool _nestingWarned = false;
    bool _octavesCutLogged = false;

    Vec3 _derivedPosition;
    Quaternion _derivedOrientation;
    Vec3 _derivedScale;
};

}  // namespace mosaic
