/*
 * Runs particle systems made of techniques: a whole system is a node whose children, of the same
 * class, hold the emitters, affectors, observers, behaviours and renderer. A script is compiled
 * and translated into these, and their pools are charged before use. Each update prepares what is
 * not yet prepared, emits from the pools, visits the living particles and then runs the
 * post-update. A particle may carry an emitter or a copy of a technique, which is stepped by that
 * particle's visit. Records pass between a pool's active and free lists, and the topmost system
 * holds the budget.
 */
#include "engine/particle3d/system/PUParticleSystem3D.h"

#include <algorithm>
#include <new>

#include "engine/foundation/Log.h"
#include "engine/foundation/Mat4.h"
#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/affectors/PUAffectorManager.h"
#include "engine/particle3d/behaviours/PUBehaviour.h"
#include "engine/particle3d/emitters/PUEmitter.h"
#include "engine/particle3d/emitters/PUEmitterManager.h"
#include "engine/particle3d/observers/PUObserver.h"
#include "engine/particle3d/observers/PUObserverManager.h"
#include "engine/particle3d/renderers/PUParticleMesh.h"
#include "engine/particle3d/renderers/PURender.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "engine/particle3d/system/PUComponentSet.h"
#include "engine/particle3d/system/PUCosts.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

// ---- PUParticle3D ----

PUParticle3D::~PUParticle3D() {
    // Balances the retain in copyBehaviourTemplates. The carried entity is not released here:
    // deleteAllParticles does that before it deletes the records.
    for (PUBehaviour* behaviour : behaviours) behaviour->release();
}

float PUParticle3D::currentSpeed() const {
    const float length = direction.length();
    // The emission velocity is scaled by how far the direction has grown or shrunk since emission:
    // velocity 10, emitted with length 2 and now of length 3, gives 15. Without a recorded length
    // there is nothing to divide by, and the present length alone scales it.
    if (emissionScaledDirectionLength == 0.0f) return emissionVelocity * length;
    return emissionVelocity * length / emissionScaledDirectionLength;
}

// A zero leaves that side as it was, yet the particle still counts as having its own size. Setting
// (2, 0, 0) on a 1 x 1 x 1 particle gives 2 x 1 x 1 and a radius of 1.
void PUParticle3D::setOwnSize(float newWidth, float newHeight, float newDepth) {
    ownDimensions = true;
    if (newWidth != 0.0f) width = newWidth;
    if (newHeight != 0.0f) height = newHeight;
    if (newDepth != 0.0f) depth = newDepth;
    updateRadius();
}

void PUParticle3D::updateRadius() { radius = 0.5f * std::max(depth, std::max(width, height)); }

// Held to [0, 1]: age 1 of 4 gives 0.25 and age 5 of 4 gives 1. A total life of 0 counts as fully
// lived. The negated comparison also sends NaN to 0, which a plain "<= 0" would let through.
float PUParticle3D::lifeFraction(float age) const {
    if (totalTimeToLive == 0.0f) return 1.0f;
    const float fraction = age / totalTimeToLive;
    if (!(fraction > 0.0f)) return 0.0f;
    return fraction < 1.0f ? fraction : 1.0f;
}

void PUParticle3D::advance(float timeElapsed) {
    // The time to live is lowered at the end of a visit, so this is the age at the start of the
    // step: with 3 of 4 seconds left it is 0.25. It is set before the behaviours run so that they
    // see the current fraction.
    timeFraction = lifeFraction(totalTimeToLive - timeToLive);
    for (PUBehaviour* behaviour : behaviours) behaviour->updateBehaviour(this, timeElapsed);
}

// Gives the record behaviours of its own, so that their state is not shared with other particles.
// A template that cannot be cloned is skipped, and the record then carries fewer behaviours than
// the technique has templates.
void PUParticle3D::copyBehaviourTemplates(const std::vector<PUBehaviour*>& templates) {
    for (PUBehaviour* behaviourTemplate : templates) {
        PUBehaviour* behaviour = behaviourTemplate->clone();
        if (!behaviour) continue;
        behaviour->retain();
        behaviours.push_back(behaviour);
    }
}

// ---- creation ----

namespace {

// Every material folder loaded so far; a folder is walked once per run.
std::vector<std::string>& loadedMaterialFolders() {
    static std::vector<std::string> folders;
    return folders;
}

// Compares addresses, not names: two components of the same name can both be in a list, the same
// object cannot be added twice.
template <typename T>
bool containsPointer(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A component held by one record or one copy alone: each frame rescales it,
// runs its pre-update (which places it in the world, a matrix product) and
// its post-update. Calls on many objects of their own cost their memory's
// reads, counted in cache lines, where calls on a technique's shared
// components stay in the cache: four calls' worth of the lines it spans.
PUCost ownComponentCost(size_t footprint) { return {footprint, 4 * (1 + footprint / 64)}; }

// What one particle's visit of a technique's affectors and observers costs:
// each by its own weight (an observer with its handlers, a force field with
// its noise), not one call each.
size_t callsOnComponents(const std::vector<Particle3DAffector*>& affectors, const std::vector<PUObserver*>& observers) {
    size_t calls = 0;
    // The enabled state is not looked at, so a component switched off while the technique is
    // weighed is still counted. The cast relies on a technique's affector list holding PUAffector
    // objects.
    for (const Particle3DAffector* affector : affectors) calls += static_cast<const PUAffector*>(affector)->callWeight();
    for (const PUObserver* observer : observers) calls += observer->callWeight();
    return calls;
}

// A component new to a copy cannot be in its list yet: appended without the
// search the add functions make, which a long list would pay per item.
template <typename Component, typename List>
void appendNewComponent(List& list, Component* copy, PUParticleSystem3D* system) {
    copy->setParticleSystem(system);
    copy->retain();
    list.push_back(copy);
}

PUParticleSystem3D* asTechnique(Node* node) { return dynamic_cast<PUParticleSystem3D*>(node); }

// The technique children as they are now: starting or stopping one may add
// or remove nodes (a trail renderer's node) beside it.
std::vector<PUParticleSystem3D*> techniquesOf(const Vector<Node*>& children) {
    std::vector<PUParticleSystem3D*> techniques;
    for (Node* child : children) {
        if (PUParticleSystem3D* technique = asTechnique(child)) techniques.push_back(technique);
    }
    return techniques;
}

}  // namespace

PUParticleSystem3D::PUParticleSystem3D() { _particleQuota = 500; }

PUParticleSystem3D::~PUParticleSystem3D() {
    // The order matters: stopping and unpreparing need the components, and the active records'
    // entities, still alive. Then the records go with what they carry, and the components are
    // released last.
    stopParticleSystem();
    forceStopParticleSystem();
    deleteAllParticles();
    removeAllEmitter();
    removeAllObserver();
    removeAllBehaviourTemplate();
    // The listeners are not owned; the renderer (one of them) goes with the base.
    _listeners.clear();
    PUComponentSet::changed();
}

void PUParticleSystem3D::setParent(Node* parent) {
    ParticleSystem3D::setParent(parent);
    // Joining or leaving a system changes which components a name can find there, so event
    // handlers must search again.
    PUComponentSet::changed();
}

void PUParticleSystem3D::setName(const std::string& name) {
    ParticleSystem3D::setName(name);
    PUComponentSet::changed();
}

PUParticleSystem3D* PUParticleSystem3D::create() {
    return initAutoreleased(new (std::nothrow) PUParticleSystem3D(), [](PUParticleSystem3D&) { return true; });
}

PUParticleSystem3D* PUParticleSystem3D::create(const std::string& filePath) {
    return initAutoreleased(new (std::nothrow) PUParticleSystem3D(),
                            [&](PUParticleSystem3D& system) { return system.initWithFilePath(filePath); });
}

PUParticleSystem3D* PUParticleSystem3D::create(const std::string& filePath, const std::string& materialPath) {
    return initAutoreleased(new (std::nothrow) PUParticleSystem3D(), [&](PUParticleSystem3D& system) {
        return system.initWithFilePathAndMaterialPath(filePath, materialPath);
    });
}

// Takes the folder beside the script's own: "fx/scripts/fire.pu" gives "fx/materials". With one
// folder level or none, as in "scripts/fire.pu" or "fire.pu", the answer is plain "materials".
std::string PUParticleSystem3D::materialFolderFor(const std::string& fullPath) {
    std::string folder = "materials";
    const size_t slash = fullPath.rfind('/');
    if (slash == std::string::npos) return folder;
    const std::string dir = fullPath.substr(0, slash);
    const size_t parentSlash = dir.rfind('/');
    if (parentSlash != std::string::npos) folder = dir.substr(0, parentSlash + 1) + "materials";
    return folder;
}

// Has to go together with clearing the material cache: a folder still listed here is not walked
// again, and its materials would stay absent.
void PUParticleSystem3D::forgetLoadedMaterialFolders() { loadedMaterialFolders().clear(); }
size_t PUParticleSystem3D::loadedMaterialFolderCount() {
    return loadedMaterialFolders().size();
}

bool PUParticleSystem3D::initWithFilePath(const std::string& filePath) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForLoading(filePath);
    // The materials folder beside the script's folder is found through the
    // search paths, every copy of it, the first path's read first
    // (the first material of a name is kept): an updated script finds the
    // materials its update did not carry, and an updated material wins.
    auto& loaded = loadedMaterialFolders();
    const std::string below = files->nameBelowSearchRoots(fullPath);
    // A script in a folder below a search root looks beside that folder, one directly in a root
    // looks inside the root: "scripts/fire.pu" uses "../materials", "fire.pu" uses "materials". A
    // path with no name below a root is treated as nested.
    const bool nested = below.empty() || below.find('/') != std::string::npos;
    for (const std::string& folder :
         files->foldersForReference(nested ? "../materials" : "materials", fullPath)) {
        if (std::find(loaded.begin(), loaded.end(), folder) != loaded.end()) continue;
        PUMaterialCache::Instance()->loadMaterialsFromSearchPaths(folder);
        // Noted whatever the walk found, so a folder without usable materials is not walked again
        // for every system made.
        loaded.push_back(folder);
    }
    return initSystem(fullPath);
}

bool PUParticleSystem3D::initWithFilePathAndMaterialPath(const std::string& filePath, const std::string& materialPath) {
    FileUtils* files = FileUtils::getInstance();
    // Reads this one script and walks no folder. The result is not looked at: a system is still
    // made when its material script yields nothing.
    PUMaterialCache::Instance()->loadMaterials(files->fullPathForLoading(materialPath));
    return initSystem(files->fullPathForLoading(filePath));
}

bool PUParticleSystem3D::initSystem(const std::string& filePath) {
    bool isFirstCompile = true;
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compile(filePath, isFirstCompile);
    if (!nodes || nodes->empty()) return false;
    // Translated for every system, whether or not the script was compiled before, because the
    // nodes are shared but each system needs components of its own. The material cache, by
    // contrast, translates a file's nodes at its first compilation only.
    PUTranslateManager::Instance()->translateParticleSystem(this, nodes);
    // The refusal is tested first, so a system with a refused technique reserves no pool bytes.
    return !_techniqueRefused && reservePools(filePath);
}

bool PUParticleSystem3D::reservePools(const std::string& file) {
    // A loop making systems meets the account here, not at a first update
    // it may never reach: what its techniques' records hold at their quotas
    // is charged now, and the update's takes draw on it.
    size_t bytes = 0;
    for (PUParticleSystem3D* technique : techniquesOf(_children)) {
        // With this link the technique's budgetHolder is this system, which setParticleQuota needs
        // when a quota is raised before the first start.
        technique->_parentParticleSystem = this;
        bytes += technique->poolBytesAt(technique->_particleQuota);
    }
    // The techniques' sums are capped one by one in poolBytesAt and once more together here, so
    // the reservation does not pass what one system may prepare.
    _poolsReserved = _budget.reserve(std::min(bytes, PUSystemBudget::kMaxBytes), file);
    return _poolsReserved;
}

size_t PUParticleSystem3D::poolBytesAt(unsigned int quota) const {
    // A quota past the system's own limits is cut where it is prepared,
    // never charged.
    const PUCost each = recordCost(true);
    size_t records = std::min<size_t>(quota, PUSystemBudget::kMaxRecords);
    // Turns a limit on visits into one on records: were the limit 1,000 visits and a record cost
    // 4, at most 250 records would be counted. The vertex limit below works alike, and its test
    // matters for a technique without a renderer, whose records cost no vertices.
    if (each.visits > 0) records = std::min(records, PUSystemBudget::kMaxVisits / each.visits);
    if (each.vertices > 0)
        records = std::min(records, PUSystemBudget::kMaxFrameVertices / each.vertices);
    return std::min(records * each.bytes, PUSystemBudget::kMaxBytes);
}

void PUParticleSystem3D::setParticleQuota(unsigned int quota) {
    PUParticleSystem3D* holder = budgetHolder();
    // Applies between the reservation of the whole system's pools and this technique's own
    // preparation. Before it, reservePools will count the new quota itself; after it, the number
    // of records is settled.
    if (holder != this && holder->_poolsReserved && !_visualBudgeted && quota > _particleQuota) {
        // Reserves just the difference: going from 100 to 300 records of 200 bytes asks for 40,000
        // more, if no limit cuts in. poolBytesAt does not fall as the quota grows, so the
        // subtraction cannot wrap. When the account refuses, the old quota stays.
        const size_t more = poolBytesAt(quota) - poolBytesAt(_particleQuota);
        if (!holder->_budget.reserve(more, "particle system '" + holder->getName() + "'")) return;
    }
    ParticleSystem3D::setParticleQuota(quota);
}

// ---- play state ----

void PUParticleSystem3D::startParticleSystem() {
    // Sets the state to STOP, so the block below also runs for a system that is already running or
    // paused: starting is a restart, with its old particles returned to the pools first.
    stopParticleSystem();
    if (_state != State::RUNNING) {
        forceStopParticleSystem();
        if (_render) _render->notifyStart();
        for (PUObserver* observer : _observers) observer->notifyStart();
        for (PUEmitter* emitter : _emitters) emitter->notifyStart();
        for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyStart();
        scheduleUpdate();
        _state = State::RUNNING;
    }
    for (PUParticleSystem3D* technique : techniquesOf(_children)) {
        // Set before the technique starts, since its preparation finds the budget and the velocity
        // scale through its parent.
        technique->_parentParticleSystem = this;
        technique->startParticleSystem();
    }
}

void PUParticleSystem3D::stopParticleSystem() {
    // A soft stop: emitParticles refuses from now on, but living particles play out their lives.
    // update calls forceStopParticleSystem once none is left.
    if (_state != State::STOP) _state = State::STOP;
    for (PUParticleSystem3D* technique : techniquesOf(_children)) technique->stopParticleSystem();
}

// Ends the run at once: the components are told, updates are unscheduled and the living particles
// go back to their pools. Child techniques are not reached from here; each is ended by its own
// update, start or destructor.
void PUParticleSystem3D::forceStopParticleSystem() {
    if (_render) _render->notifyStop();
    for (PUObserver* observer : _observers) observer->notifyStop();
    for (PUEmitter* emitter : _emitters) emitter->notifyStop();
    for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyStop();
    unscheduleUpdate();
    unPrepared();
}

void PUParticleSystem3D::pauseParticleSystem() {
    // A stopped system stays stopped, so a later resume cannot set it running. The techniques are
    // asked in any case, as each keeps a state of its own.
    if (_state == State::RUNNING) {
        for (PUEmitter* emitter : _emitters) emitter->notifyPause();
        for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyPause();
        _state = State::PAUSE;
    }
    for (PUParticleSystem3D* technique : techniquesOf(_children)) technique->pauseParticleSystem();
}

void PUParticleSystem3D::resumeParticleSystem() {
    // Takes up a paused system only; one that was stopped needs startParticleSystem.
    if (_state == State::PAUSE) {
        for (PUEmitter* emitter : _emitters) emitter->notifyResume();
        for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyResume();
        _state = State::RUNNING;
    }
    for (PUParticleSystem3D* technique : techniquesOf(_children)) technique->resumeParticleSystem();
}

// ---- the frame ----

void PUParticleSystem3D::update(float delta) {
    // A carried copy is stepped through forceUpdate by the visit of the particle that carries it;
    // an update of its own would advance it twice in a frame.
    if (!_isEnabled || _isMarkedForEmission) return;
    if (_state == State::PAUSE) return;
    // The technique's update, in the scene's frame load.
    FrameLoad::current().addWork(
        FrameLoad::Kind::Particles3D,
        PUCosts::kTechniqueUpdateWork + size_t(getAliveParticleCount()) * recordCost(true).visits);
    // The end of a soft stop: the last particle is gone, so the components can be told and the
    // update unscheduled.
    if (_state == State::STOP && getAliveParticleCount() <= 0) {
        forceStopParticleSystem();
        return;
    }
    forceUpdate(delta);
}

void PUParticleSystem3D::forceUpdate(float delta) {
    // Must come before _latestOrientation is overwritten below, because the offset is the turn
    // from that orientation to the present one.
    if (!_emitters.empty()) calulateRotationOffset();
    prepared();
    const Vec3 derivedPosition = getDerivedPosition();
    // The distance moved since the last update, which makeParticleLocal adds to particles that
    // follow the system. prepared sets the latest position on the first update of a run, so that
    // difference is 0 rather than a jump from an old place.
    _latestPositionDiff = derivedPosition - _latestPosition;
    _latestPosition = derivedPosition;
    _latestOrientation = getDerivedOrientation();
    if (!_emitters.empty()) {
        // Emission comes first, so new particles are visited in the same update. Pre-updates then
        // run before the particles that depend on them, and post-updates after the last one.
        emitParticles(delta);
        preUpdator(delta);
        updator(delta);
        postUpdator(delta);
    }
    _timeElapsedSinceStart += delta;
}

void PUParticleSystem3D::calulateRotationOffset() {
    if (_isMarkedForEmission) {
        // A carried system turns about its carrier's technique, or itself without one.
        _rotationCentre = _parentParticleSystem ? _parentParticleSystem->getDerivedPosition() : getDerivedPosition();
    } else {
        _rotationCentre = getDerivedPosition();
    }
    const Quaternion orientation = getDerivedOrientation();
    // Present orientation times the inverse of the last: a system turned from 10 to 30 degrees
    // about an axis yields a turn of 20 degrees about it.
    _rotationOffset = orientation * _latestOrientation.getInversed();
}

void PUParticleSystem3D::rotationOffset(Vec3& pos) {
    Mat4 rotation;
    Mat4::createRotation(_rotationOffset, &rotation);
    // Turns the position about the centre, not the origin: a half turn about z with the centre at
    // (10, 0, 0) takes (12, 0, 0) to (8, 0, 0).
    pos = _rotationCentre + rotation * (pos - _rotationCentre);
}

bool PUParticleSystem3D::makeParticleLocal(PUParticle3D* particle) {
    // False tells processMotion that nothing was moved and that the parent system may still do it;
    // a true answer ends the search, so the shift is not added twice.
    if (!particle || !_keepLocal) return false;
    particle->position += _latestPositionDiff;
    return true;
}

void PUParticleSystem3D::notifyRescaled(const Vec3& scale) {
    if (_render) _render->notifyRescaled(scale);
    for (PUEmitter* emitter : _emitters) emitter->notifyRescaled(scale);
    for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyRescaled(scale);
    for (PUObserver* observer : _observers) observer->notifyRescaled(scale);
    // Carried emitters are not in _emitters and have to be reached through the active records. The
    // cast holds because prepareEmitterPool puts nothing but emitters into this pool's records;
    // the system pool below is filled with copies of techniques in the same way.
    for (auto& entry : _emittedEmitterParticlePool) {
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            static_cast<PUEmitter*>(static_cast<PUParticle3D*>(particle)->particleEntity)->notifyRescaled(scale);
        }
    }
    for (auto& entry : _emittedSystemParticlePool) {
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(particle)->particleEntity)
                ->notifyRescaled(scale);
        }
    }
}

void PUParticleSystem3D::prepared() {
    // Two flags with different lifetimes: _prepared is cleared by unPrepared at the end of each
    // run, while _poolPrepared stays set, so a restart prepares the components again but reuses
    // the records already made.
    if (!_prepared) {
        // Handlers find what they name before the particles are weighed by
        // them; the searches of the update that builds the pools count in it.
        const size_t compared = prepareEventHandlers();
        // The searches cost visits but hold no memory and no records, so only their comparisons
        // are charged. A restart repeats the searches without a new charge.
        if (!_poolPrepared && compared > 0) budgetHolder()->_budget.take(1, PUCost{0, compared}, 0, 0);
        // Before the renderer: its storage follows the records granted.
        if (!_poolPrepared) budgetVisualPool();
        if (_render) static_cast<PURender*>(_render)->prepare();
        for (PUBehaviour* behaviour : _behaviourTemplates) behaviour->prepare();
        for (PUEmitter* emitter : _emitters) emitter->prepare();
        for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->prepare();

        if (!_poolPrepared) {
            preparePools();
            _poolPrepared = true;
        }

        _prepared = true;
        _timeElapsedSinceStart = 0.0f;
        _latestPosition = getDerivedPosition();
        if (_parentParticleSystem) _particleSystemScaleVelocity = _parentParticleSystem->_particleSystemScaleVelocity;
    }
    // Outside the block above because the scale can change at any time: it is passed on at every
    // update, not only on the first.
    if (!_emitters.empty()) notifyRescaled(getDerivedScale());
}

size_t PUParticleSystem3D::prepareEventHandlers() {
    size_t compared = 0;
    for (PUObserver* observer : _observers) compared += observer->prepareEventHandlers();
    return compared;
}

void PUParticleSystem3D::preparePools() {
    // The technique's own particles first: copies it carries, which may
    // carry copies in turn, take what is left of the budget.
    prepareVisualPool();
    // Two passes over the emitters, so that records carrying emitters are granted before copies of
    // techniques, whatever order the script lists them in.
    for (PUEmitter* emitter : _emitters) {
        if (emitter->getEmitsType() == PUParticle3D::PT_EMITTER) prepareEmitterPool(emitter);
    }
    for (PUEmitter* emitter : _emitters) {
        if (emitter->getEmitsType() == PUParticle3D::PT_TECHNIQUE) prepareTechniquePool(emitter);
    }
}

void PUParticleSystem3D::budgetVisualPool() {
    // Both prepared and prepareVisualPool come through here; the flag keeps the quota from being
    // taken out of the budget twice.
    if (_visualBudgeted) return;
    _visualBudgeted = true;
    // A grant may be smaller than the quota: of 500 wanted and 300 granted, the capacity and the
    // quota both become 300.
    _visualCapacity = takeBudget(_particleQuota, recordCost(true), 1, 0, "visual_particle_quota", _particleQuota, 0);
    // The quota says what the technique holds: an observer of it compares with this.
    _particleQuota = static_cast<unsigned int>(_visualCapacity);
}

size_t PUParticleSystem3D::getVisualCapacity() const {
    // The records are made once, so a quota raised later adds none, while a lowered one counts:
    // with a capacity of 300, a quota of 1,000 gives 300 and one of 100 gives 100.
    return _visualBudgeted ? std::min<size_t>(_particleQuota, _visualCapacity) : _particleQuota;
}

void PUParticleSystem3D::prepareVisualPool() {
    budgetVisualPool();
    for (size_t i = 0; i < _visualCapacity; ++i) {
        auto* particle = new (std::nothrow) PUParticle3D();
        // A failed allocation ends the pool early; the technique then runs with the records it
        // has.
        if (!particle) break;
        particle->copyBehaviourTemplates(_behaviourTemplates);
        _particlePool.add(particle);
    }
}

void PUParticleSystem3D::prepareEmitterPool(PUEmitter* emitter) {
    auto* templateEmitter = static_cast<PUEmitter*>(emitter->getEmittedEntity());
    if (!templateEmitter) return;
    // Pools are keyed by the template's name, so emitters that emit the same template share one
    // pool and each adds records to it. poolEmittedInto looks the pool up by the name the emitter
    // emits.
    Particle3DPool& pool = _emittedEmitterParticlePool[templateEmitter->getName()];
    // Each record carries a whole clone of the emitter it emits.
    PUCost each = recordCost(false);
    each += ownComponentCost(templateEmitter->footprint());
    // The last argument is what earlier emitters put into this pool, so that a warning can state
    // the total kept.
    const size_t count = takeBudget(_emittedEmitterQuota, each, 1, 0, "emitted_emitter_quota", _emittedEmitterQuota,
                                    pool.activeCount() + pool.freeCount());
    for (size_t i = 0; i < count; ++i) {
        auto* particle = new (std::nothrow) PUParticle3D();
        if (!particle) break;
        PUEmitter* clone = templateEmitter->clone();
        // A record without its emitter must not reach the pool: the update loops use
        // particleEntity without a null check.
        if (!clone) {
            delete particle;
            break;
        }
        // The record owns this reference; deleteAllParticles gives it back.
        clone->retain();
        particle->particleType = PUParticle3D::PT_EMITTER;
        particle->particleEntity = clone;
        particle->copyBehaviourTemplates(_behaviourTemplates);
        pool.add(particle);
    }
}

void PUParticleSystem3D::prepareTechniquePool(PUEmitter* emitter) {
    auto* templateSystem = static_cast<PUParticleSystem3D*>(emitter->getEmittedEntity());
    if (!templateSystem) return;
    Particle3DPool& pool = _emittedSystemParticlePool[templateSystem->getName()];
    // Techniques can emit each other, or themselves, and every copy prepares pools of its own. The
    // depth limit ends that chain: if it were 3, a copy carried 3 deep would get no copies. The
    // warning is given once per whole system.
    if (_nestingDepth >= kMaxTechniqueNesting) {
        PUParticleSystem3D* holder = budgetHolder();
        if (!holder->_nestingWarned) {
            log("particle system '%s': technique '%s' is a copy carried %u deep, the most copies may nest; "
                "it carries no copies of technique '%s'",
                holder->getName().c_str(), getName().c_str(), _nestingDepth, templateSystem->getName().c_str());
            holder->_nestingWarned = true;
        }
        return;
    }
    // The carrier record and the copy it carries; the copy's own records
    // are taken when it is prepared.
    PUCost each = recordCost(false);
    each += templateSystem->copyCost();
    // Taken one at a time, unlike the emitter pool: preparing a copy draws its own records from
    // the same budget, so what is left has to be asked again before the next.
    for (unsigned int i = 0; i < _emittedSystemQuota; ++i) {
        if (takeBudget(1, each, 1, 1, "emitted_technique_quota", _emittedSystemQuota, i) == 0) break;
        auto* particle = new (std::nothrow) PUParticle3D();
        if (!particle) break;
        PUParticleSystem3D* clone = templateSystem->clone();
        if (!clone) {
            delete particle;
            break;
        }
        clone->retain();
        // The copy gets its template's parent, so its own takes reach the same budget holder as
        // its template's do.
        clone->_parentParticleSystem = templateSystem->_parentParticleSystem;
        clone->_nestingDepth = _nestingDepth + 1;
        // Carried by a particle, whatever its template is.
        clone->_isMarkedForEmission = true;
        // Prepared now rather than at its first emission, so its pools are built and charged
        // inside this loop. The mark above comes first because the derived position read here
        // depends on it.
        clone->prepared();
        particle->particleType = PUParticle3D::PT_TECHNIQUE;
        particle->particleEntity = clone;
        particle->copyBehaviourTemplates(_behaviourTemplates);
        pool.add(particle);
    }
}

PUCost PUParticleSystem3D::recordCost(bool visual) const {
    // The record, its place in the pool's list and the allocator's share;
    // an update advances and moves it.
    PUCost cost{sizeof(PUParticle3D) + PUCosts::kRecordExtra, 2};
    for (const PUBehaviour* behaviour : _behaviourTemplates) {
        cost.bytes += behaviour->footprint() + sizeof(PUBehaviour*);
        ++cost.visits;
    }
    // Two behaviours, one emitter and one affector of weight 1 make 2 + 2 + 1 + 1 = 6 visits,
    // before the renderer's share.
    cost.visits += _emitters.size() + callsOnComponents(_affectors, _observers);
    if (_render) {
        const auto* render = static_cast<const PURender*>(_render);
        // A drawn particle costs what the renderer says; a record that carries an emitter or a
        // copy is charged a single visit for the renderer and none of its memory.
        cost += visual ? render->costPerParticle() : PUCost{0, 1};
    }
    return cost;
}

PUCost PUParticleSystem3D::copyCost() const {
    // A node of its own; every update runs the pre- and post-update of each
    // emitter, affector and observer, particles or not. Each is an object of
    // this copy alone, read from memory rather than a cache each time.
    PUCost cost{sizeof(PUParticleSystem3D) + PUCosts::kCopyNodeExtra, 1};
    // An emitter of 640 bytes spans 10 cache lines, so it adds 4 * (1 + 10) = 44 visits beside its
    // bytes. Behaviour templates and the renderer below add bytes only.
    for (const PUEmitter* emitter : _emitters) cost += ownComponentCost(emitter->footprint());
    for (const Particle3DAffector* affector : _affectors) {
        cost += ownComponentCost(static_cast<const PUAffector*>(affector)->footprint());
    }
    for (const PUObserver* observer : _observers) cost += ownComponentCost(observer->footprint());
    for (const PUBehaviour* behaviour : _behaviourTemplates) cost.bytes += behaviour->footprint();
    if (_render) cost.bytes += static_cast<const PURender*>(_render)->footprint();
    for (Node* child : _children) {
        // Techniques below this one are cloned with it, so their cost is added, down to the last
        // level.
        if (const auto* technique = dynamic_cast<const PUParticleSystem3D*>(child)) cost += technique->copyCost();
    }
    return cost;
}

bool PUParticleSystem3D::chargeAsRead(const std::string& file) {
    // Reset first, so a repeated call charges the technique's present size instead of adding to an
    // earlier charge. The pools' records are not part of it; reservePools accounts for those.
    _readCharge.reset();
    return _readCharge.charge(copyCost().bytes, file, ("technique '" + getName() + "'").c_str());
}

PUParticleSystem3D* PUParticleSystem3D::budgetHolder() {
    PUParticleSystem3D* holder = this;
    // Climbs to the topmost system, so that all its techniques and their copies share one budget.
    // The second test ends the climb at a system that is its own parent.
    while (holder->_parentParticleSystem && holder->_parentParticleSystem != holder) {
        holder = holder->_parentParticleSystem;
    }
    return holder;
}

size_t PUParticleSystem3D::takeBudget(size_t wanted, const PUCost& each, size_t records, size_t copies,
                                      const char* quotaName, size_t quota, size_t kept) {
    PUParticleSystem3D* holder = budgetHolder();
    const size_t granted = holder->_budget.take(wanted, each, records, copies);
    // Two limits can cut a grant. Here the process-wide account refused, and it does the
    // reporting; setting _budgetWarned keeps the message below, which is about this system's own
    // limits, from following.
    if (granted < wanted && holder->_budget.isExhaustedByContent()) {
        // One line for all the systems the account refuses, not one a system.
        ContentAccount::process().sayRefused((wanted - granted) * each.bytes,
                                             "particle system '" + holder->getName() + "'",
                                             (std::to_string(wanted - granted) + " " + quotaName +
                                              " records of "
                                              "technique '" +
                                              getName() + "'")
                                                 .c_str());
        holder->_budgetWarned = true;
    }
    // Said once per whole system. The count given is what the pool ends with: a quota of 50
    // copies, taken singly and refused at the thirteenth, has wanted 1, granted 0 and kept 12, and
    // is reported as cut to 12.
    if (granted < wanted && !holder->_budgetWarned) {
        log("particle system '%s': technique '%s' passes the %s one system may prepare; "
            "its %s %zu is cut to %zu and nothing more is prepared",
            holder->getName().c_str(), getName().c_str(), holder->_budget.exhaustedLimit().c_str(), quotaName, quota,
            kept + granted);
        holder->_budgetWarned = true;
    }
    return granted;
}

void PUParticleSystem3D::unPrepared() {
    // Stopping, expiring and destroying can all lead here; a system not prepared has nothing to
    // undo.
    if (!_prepared) return;
    if (_render) static_cast<PURender*>(_render)->unPrepare();
    for (PUBehaviour* behaviour : _behaviourTemplates) behaviour->unPrepare();
    for (PUEmitter* emitter : _emitters) {
        if (emitter->isEnabled()) emitter->unPrepare();
    }
    for (Particle3DAffector* affector : _affectors) {
        if (affector->isEnabled()) static_cast<PUAffector*>(affector)->unPrepare();
    }
    _particlePool.releaseAll();
    for (auto& entry : _emittedEmitterParticlePool) {
        // Has to come before releaseAll, which empties the active list: the carried emitters could
        // not be reached through it afterwards.
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            static_cast<PUEmitter*>(static_cast<PUParticle3D*>(particle)->particleEntity)->unPrepare();
        }
        entry.second.releaseAll();
    }
    for (auto& entry : _emittedSystemParticlePool) {
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(particle)->particleEntity)->unPrepared();
        }
        entry.second.releaseAll();
    }
    // The records remain in the pools' free lists with what they carry, ready for the next run;
    // deleteAllParticles is what frees them.
    _prepared = false;
}

void PUParticleSystem3D::emitParticles(float elapsedTime) {
    for (PUEmitter* emitter : _emitters) {
        // A marked emitter is a template for others to emit. Its clones work from inside records,
        // where processParticle asks them for particles.
        if (emitter->isMarkedForEmission()) continue;
        emitParticles(emitter, emitter->calculateRequestedParticles(elapsedTime), elapsedTime);
    }
}

Particle3DPool* PUParticleSystem3D::poolEmittedInto(const PUEmitter* emitter) {
    // Found, not made: a pool is made where the technique is prepared.
    auto inMap = [&](ParticlePoolMap& pools) -> Particle3DPool* {
        auto found = pools.find(emitter->getEmitsName());
        // No pool of that name means nothing can be emitted, and the caller takes null as a reason
        // to return. That is the case for copies refused at the nesting limit.
        return found == pools.end() ? nullptr : &found->second;
    };
    switch (emitter->getEmitsType()) {
        case PUParticle3D::PT_EMITTER:
            return inMap(_emittedEmitterParticlePool);
        case PUParticle3D::PT_TECHNIQUE:
            return inMap(_emittedSystemParticlePool);
        case PUParticle3D::PT_VISUAL:
            return &_particlePool;
        default:
            return nullptr;
    }
}

bool PUParticleSystem3D::canEmit() const {
    // A paused system still answers true, as does the same test in emitParticles; pausing works by
    // skipping the update.
    return _isEnabled && _state != State::STOP;
}

void PUParticleSystem3D::emitParticles(PUEmitter* emitter, unsigned int requested,
                                       float elapsedTime) {
    if (!_isEnabled || _state == State::STOP || !emitter || requested == 0) return;
    Particle3DPool* pool = poolEmittedInto(emitter);
    // A full pool emits nothing: asked at every event of a handler, that
    // answer costs no transform.
    if (!pool || pool->freeCount() == 0) return;
    const Vec3 scale = getDerivedScale();
    Mat4 rotation;
    Mat4::createRotation(getDerivedOrientation(), &rotation);
    float timePoint = 0.0f;
    // Spreads the births evenly over the step: 4 particles in 0.1 seconds are born at 0, 0.025,
    // 0.05 and 0.075. requested is not 0 here, as the first line of the method has returned.
    const float timeInc = elapsedTime / requested;
    for (unsigned int i = 0; i < requested; ++i) {
        auto* particle = static_cast<PUParticle3D*>(pool->acquire());
        // The pool ran dry in the middle of the batch: the remaining requests are dropped, not
        // kept for the next update.
        if (!particle) return;
        particle->timeFraction = 0.0f;
        // Replaces the flags of the record's earlier life, an expiry among them. The new flag also
        // tells processMotion not to move the particle during its first visit.
        particle->setEventFlags(PUParticle3D::PEF_EMITTED);
        particle->frozen = false;
        for (PUBehaviour* behaviour : particle->behaviours) behaviour->initParticleUpdate(particle);
        emitter->initParticle(particle);
        // The emitter sets directions without the system's turn, so they are rotated after
        // initParticle and before affectors and listeners see the particle.
        particle->direction = rotation * particle->direction;
        particle->emissionDirection = rotation * particle->emissionDirection;
        for (Particle3DAffector* affector : _affectors) {
            if (affector->isEnabled()) static_cast<PUAffector*>(affector)->initParticleForEmission(particle);
        }
        for (PUListener* listener : _listeners) listener->particleEmitted(this, particle);
        const Vec3& d = particle->direction;
        // Sets each particle further along its path by its share of the step, so a batch forms a
        // stream rather than a clump. The first one, with time point 0, stays where the emitter
        // put it.
        particle->position += Vec3(d.x * scale.x, d.y * scale.y, d.z * scale.z) *
                              (_particleSystemScaleVelocity * timePoint);
        timePoint += timeInc;
    }
}

void PUParticleSystem3D::preUpdator(float elapsedTime) {
    for (PUEmitter* emitter : _emitters) {
        // Emitters are held back by being done, whereas affectors and observers below are by being
        // disabled.
        if (!emitter->isEmitterDone()) emitter->preUpdateEmitter(elapsedTime);
    }
    for (Particle3DAffector* affector : _affectors) {
        if (affector->isEnabled()) static_cast<PUAffector*>(affector)->preUpdateAffector(elapsedTime);
    }
    for (PUObserver* observer : _observers) {
        if (observer->isEnabled()) observer->preUpdateObserver(elapsedTime);
    }
    for (auto& entry : _emittedEmitterParticlePool) {
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            static_cast<PUEmitter*>(static_cast<PUParticle3D*>(particle)->particleEntity)->preUpdateEmitter(elapsedTime);
        }
    }
    for (auto& entry : _emittedSystemParticlePool) {
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(particle)->particleEntity)
                ->preUpdator(elapsedTime);
        }
    }
}

void PUParticleSystem3D::updator(float elapsedTime) {
    // Both flags run on through all the pools, so at most one particle per update counts as first.
    // One marks the first particle with life left, the other the first visited, expired or not;
    // components can use them for work done once per update.
    bool firstActiveParticle = true;
    bool firstParticle = true;
    processParticle(_particlePool, firstActiveParticle, firstParticle, elapsedTime);
    for (auto& entry : _emittedEmitterParticlePool) {
        processParticle(entry.second, firstActiveParticle, firstParticle, elapsedTime);
    }
    for (auto& entry : _emittedSystemParticlePool) {
        processParticle(entry.second, firstActiveParticle, firstParticle, elapsedTime);
    }
}

void PUParticleSystem3D::processParticle(Particle3DPool& pool, bool& firstActiveParticle, bool& firstParticle,
                                         float elapsedTime) {
    const Vec3 scale = getDerivedScale();
    for (auto* particle = static_cast<PUParticle3D*>(pool.first()); particle;
         particle = static_cast<PUParticle3D*>(pool.next())) {
        // A particle whose remaining life equals the step still gets this visit. With 0.02 left
        // and steps of 0.016 it is visited once more, has 0.004 left and expires in the next pass.
        if (elapsedTime <= particle->timeToLive) {
            particle->advance(elapsedTime);
            for (PUEmitter* emitter : _emitters) {
                if (emitter->isEnabled() && !emitter->isMarkedForEmission()) emitter->updateEmitter(particle, elapsedTime);
            }
            for (Particle3DAffector* affector : _affectors) {
                if (affector->isEnabled()) {
                    static_cast<PUAffector*>(affector)->process(particle, elapsedTime, firstActiveParticle);
                }
            }
            if (_render) static_cast<PURender*>(_render)->updateRender(particle, elapsedTime, firstActiveParticle);
            if (_isEnabled && particle->particleType != PUParticle3D::PT_VISUAL) {
                if (particle->particleType == PUParticle3D::PT_TECHNIQUE) {
                    auto* system = static_cast<PUParticleSystem3D*>(particle->particleEntity);
                    // The copy is placed before it is stepped: a carried system takes its derived
                    // position and orientation from these values, and its particles are emitted
                    // there.
                    system->setPosition3D(particle->position);
                    system->setRotationQuat(particle->orientation);
                    system->forceUpdate(elapsedTime);
                } else if (particle->particleType == PUParticle3D::PT_EMITTER) {
                    auto* emitter = static_cast<PUEmitter*>(particle->particleEntity);
                    // Moved to the particle first, so that what the carried emitter emits now
                    // starts from the particle's present place.
                    emitter->setLocalPosition(particle->position);
                    emitParticles(emitter, emitter->calculateRequestedParticles(elapsedTime), elapsedTime);
                }
            }
            firstActiveParticle = false;
            // Kept before processMotion, so that the particle knows where it was before this
            // step's movement.
            particle->latestPosition = particle->position;
            processMotion(particle, elapsedTime, scale, firstActiveParticle);
        } else {
            particle->addEventFlags(PUParticle3D::PEF_EXPIRED);
            // Expiry runs while the record is still active; only then does releaseCurrent hand it
            // back. The observers below still see the expired particle, though its record is
            // already free for a new emission.
            initParticleForExpiration(particle, elapsedTime);
            pool.releaseCurrent();
        }
        const bool expired = particle->hasEventFlags(PUParticle3D::PEF_EXPIRED);
        for (PUObserver* observer : _observers) {
            if (observer->isEnabled()) observer->updateObserver(particle, firstParticle, elapsedTime);
        }
        // An observer's handler may emit the expired record anew: it is then
        // a new particle of the next pass and keeps what its emission set.
        if (!expired || particle->hasEventFlags(PUParticle3D::PEF_EXPIRED)) {
            // Drops the other event flags, so that an emitted particle counts as new for one visit
            // only, and keeps the expiry.
            particle->eventFlags &= PUParticle3D::PEF_EXPIRED;
            particle->timeToLive -= elapsedTime;
        }
        firstParticle = false;
    }
}

void PUParticleSystem3D::processMotion(PUParticle3D* particle, float timeElapsed, const Vec3& scale,
                                       bool firstParticle) {
    if (particle->frozen) return;
    const bool emittedNow = particle->hasEventFlags(PUParticle3D::PEF_EMITTED);
    // A new particle was placed with the system where it stands now; adding the system's last
    // movement would shift it too far.
    if (!emittedNow) {
        // The emitter is asked first, then this technique, then the parent system. The first to
        // answer true has moved the particle and the others are not asked.
        if (!particle->parentEmitter || !particle->parentEmitter->makeParticleLocal(particle)) {
            if (!makeParticleLocal(particle) && _parentParticleSystem) {
                _parentParticleSystem->makeParticleLocal(particle);
            }
        }
    }
    // Applies when the parent keeps its particles local and this technique does not. A renderer
    // that turns the whole system itself is left out, or the turn would count twice. Unlike the
    // shift above, this also reaches particles emitted in this update.
    if (_parentParticleSystem && _parentParticleSystem->isKeepLocal() && !_keepLocal && _render &&
        !static_cast<PURender*>(_render)->appliesSystemRotation()) {
        _parentParticleSystem->rotationOffset(particle->position);
    }
    if (emittedNow) return;
    // Shortens the direction to the limit and keeps its heading: with a limit of 5, a length of 20
    // is multiplied by 0.25. The length test avoids a division by 0.
    if (_maxVelocitySet && particle->currentSpeed() > _maxVelocity) {
        const float length = particle->direction.length();
        if (length > 0.0f) particle->direction *= _maxVelocity / length;
    }
    const Vec3& d = particle->direction;
    // A direction of (0, 10, 0) at scale 2, velocity scale 1 and 0.1 seconds moves the particle 0
    // + 10 * 2 * 0.1 = 2 units up.
    particle->position += Vec3(d.x * scale.x, d.y * scale.y, d.z * scale.z) *
                          (_particleSystemScaleVelocity * timeElapsed);
}

void PUParticleSystem3D::initParticleForExpiration(PUParticle3D* particle, float timeElapsed) {
    if (particle->particleType == PUParticle3D::PT_TECHNIQUE) {
        // The carried copy is wound down before its record becomes free, which returns its own
        // living particles to their pools. The next emission of the record prepares it again
        // through forceUpdate.
        static_cast<PUParticleSystem3D*>(particle->particleEntity)->unPrepared();
    } else if (particle->particleType == PUParticle3D::PT_EMITTER) {
        static_cast<PUEmitter*>(particle->particleEntity)->unPrepare();
    }
    for (PUBehaviour* behaviour : particle->behaviours) behaviour->initParticleForExpiration(particle, timeElapsed);
    for (PUListener* listener : _listeners) listener->particleExpired(this, particle);
}

void PUParticleSystem3D::postUpdator(float elapsedTime) {
    for (PUEmitter* emitter : _emitters) {
        // Runs after every particle was visited. Emitters are held back here by being disabled,
        // not by being done as in preUpdator.
        if (emitter->isEnabled()) emitter->postUpdateEmitter(elapsedTime);
    }
    for (Particle3DAffector* affector : _affectors) {
        if (affector->isEnabled()) static_cast<PUAffector*>(affector)->postUpdateAffector(elapsedTime);
    }
    for (PUObserver* observer : _observers) {
        if (observer->isEnabled()) observer->postUpdateObserver(elapsedTime);
    }
    for (auto& entry : _emittedEmitterParticlePool) {
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            static_cast<PUEmitter*>(static_cast<PUParticle3D*>(particle)->particleEntity)
                ->postUpdateEmitter(elapsedTime);
        }
    }
    for (auto& entry : _emittedSystemParticlePool) {
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(particle)->particleEntity)
                ->postUpdator(elapsedTime);
        }
    }
}

int PUParticleSystem3D::getAliveParticleCount() const {
    size_t count = _particlePool.activeCount();
    for (const auto& entry : _emittedEmitterParticlePool) count += entry.second.activeCount();
    for (const auto& entry : _emittedSystemParticlePool) {
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            // A carried copy counts by its own particles, not as one itself, while a carried
            // emitter counts as one: 10 visual particles, 2 emitters and a copy with 5 make 17.
            count += static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(particle)->particleEntity)
                         ->getAliveParticleCount();
        }
    }
    return static_cast<int>(count);
}

void PUParticleSystem3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_isEnabled || getAliveParticleCount() <= 0) return;
    if (_render) _render->render(renderer, transform, this);
    // The copies are held by records and not added as child nodes when they are prepared, so they
    // are drawn from here, with the transform given.
    for (auto& entry : _emittedSystemParticlePool) {
        for (Particle3D* particle : entry.second.getActiveDataList()) {
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(particle)->particleEntity)
                ->draw(renderer, transform, flags);
        }
    }
}

void PUParticleSystem3D::clearAllParticles() {
    // Sends the records back without an expiry: behaviours and listeners hear nothing, and carried
    // emitters and copies are not unprepared.
    _particlePool.releaseAll();
    for (auto& entry : _emittedEmitterParticlePool) entry.second.releaseAll();
    for (auto& entry : _emittedSystemParticlePool) entry.second.releaseAll();
}

void PUParticleSystem3D::deleteAllParticles() {
    auto releaseEntities = [](ParticlePoolMap& pools) {
        for (auto& entry : pools) {
            // Moves every record to the free list first, so the one loop below meets all the
            // entities. They must be released before deleteAll, as a record's destructor does not
            // do it.
            entry.second.releaseAll();
            for (Particle3D* particle : entry.second.getUnActiveDataList()) {
                Ref*& entity = static_cast<PUParticle3D*>(particle)->particleEntity;
                safeRelease(entity);
            }
            entry.second.deleteAll();
        }
        pools.clear();
    };
    releaseEntities(_emittedEmitterParticlePool);
    releaseEntities(_emittedSystemParticlePool);
    _particlePool.deleteAll();
}

// ---- copies ----

PUParticleSystem3D* PUParticleSystem3D::clone() {
    PUParticleSystem3D* system = create();
    if (!system) return nullptr;
    copyAttributesTo(system);
    for (Node* child : _children) {
        if (PUParticleSystem3D* technique = asTechnique(child)) {
            // Child nodes that are not techniques, such as a renderer's own node, are not copied;
            // a technique that cannot be cloned is left out.
            if (PUParticleSystem3D* copy = technique->clone()) system->addChild(copy);
        }
    }
    // A copy of a whole system (a script's clone) is charged its techniques
    // and their pools as the system was where it was made: past the account
    // there is no copy. Techniques' copies, carried by an emitter's
    // records, are the budget's.
    if (_poolsReserved) {
        const std::string copied = "a copy of particle system '" + getName() + "'";
        for (PUParticleSystem3D* technique : techniquesOf(system->_children)) {
            // The unfinished copy needs no clean-up here, since create returned it autoreleased.
            if (!technique->chargeAsRead(copied)) return nullptr;
        }
        if (!system->reservePools(copied)) return nullptr;
    }
    return system;
}

void PUParticleSystem3D::copyAttributesTo(PUParticleSystem3D* system) {
    // Empties the target so that the source's components replace its own instead of joining them.
    // Listeners are dropped too, and the source's are not carried over.
    system->removeAllEmitter();
    system->removeAllAffector();
    system->removeAllObserver();
    system->removeAllBehaviourTemplate();
    system->removeAllListener();
    system->deleteAllParticles();

    system->setName(getName());
    system->_state = _state;
    if (_render) system->setRender(static_cast<PURender*>(_render)->clone());
    // Written directly, without setParticleQuota and its reservation; clone reserves for a whole
    // system afterwards. A source already cut by its budget passes on the reduced quota.
    system->_particleQuota = _particleQuota;
    system->_blend = _blend;
    system->_keepLocal = _keepLocal;
    system->_isEnabled = _isEnabled;

    for (Particle3DAffector* item : _affectors) {
        auto* affector = static_cast<PUAffector*>(item);
        // Made by type through the manager, then filled by the source. The list is walked in
        // order, so the copies run in the same order as the originals; a type that yields no
        // object is skipped.
        PUAffector* copy = PUAffectorManager::Instance()->createAffector(affector->getAffectorType());
        if (!copy) continue;
        affector->copyAttributesTo(copy);
        appendNewComponent(system->_affectors, copy, system);
    }
    for (PUEmitter* emitter : _emitters) {
        PUEmitter* copy = PUEmitterManager::Instance()->createEmitter(emitter->getEmitterType());
        if (!copy) continue;
        emitter->copyAttributesTo(copy);
        appendNewComponent(system->_emitters, copy, system);
    }
    for (PUObserver* observer : _observers) {
        PUObserver* copy = PUObserverManager::Instance()->createObserver(observer->getObserverType());
        if (!copy) continue;
        observer->copyAttributesTo(copy);
        appendNewComponent(system->_observers, copy, system);
    }
    for (PUBehaviour* behaviour : _behaviourTemplates) {
        PUBehaviour* copy = behaviour->clone();
        if (!copy) continue;
        appendNewComponent(system->_behaviourTemplates, copy, system);
    }

    system->_emittedEmitterQuota = _emittedEmitterQuota;
    system->_emittedSystemQuota = _emittedSystemQuota;
    // The copy shares no records with its source and builds its pools when it is first prepared.
    system->_prepared = false;
    system->_particleSystemScaleVelocity = _particleSystemScaleVelocity;
    system->_defaultWidth = _defaultWidth;
    system->_defaultHeight = _defaultHeight;
    system->_defaultDepth = _defaultDepth;
    system->_maxVelocity = _maxVelocity;
    system->_maxVelocitySet = _maxVelocitySet;
    system->_matName = _matName;
    system->_isMarkedForEmission = _isMarkedForEmission;
    system->_parentParticleSystem = _parentParticleSystem;
    // Components were appended without the add functions.
    PUComponentSet::changed();
}

// ---- components ----

void PUParticleSystem3D::addEmitter(PUEmitter* emitter) {
    // Null and a component already present are ignored. Without the second test the list would
    // hold it twice and run it twice at every update.
    if (!emitter || containsPointer(_emitters, emitter)) return;
    emitter->setParticleSystem(this);
    emitter->retain();
    _emitters.push_back(emitter);
    PUComponentSet::changed();
}

PUEmitter* PUParticleSystem3D::getEmitter(const std::string& name) const {
    for (PUEmitter* emitter : _emitters) {
        // Names need not be unique: the first one added wins, and null means there is none.
        if (emitter->getName() == name) return emitter;
    }
    return nullptr;
}

void PUParticleSystem3D::removeAllEmitter() {
    // Unprepared first: an emitter that listens to a technique (a slave
    // emitter, maybe of this one) stops before it can outlive it.
    for (PUEmitter* emitter : _emitters) emitter->unPrepare();
    // Gives back the reference taken when the emitter was added; one retained elsewhere lives on,
    // already unprepared.
    for (PUEmitter* emitter : _emitters) emitter->release();
    _emitters.clear();
    PUComponentSet::changed();
}

PUAffector* PUParticleSystem3D::getAffector(const std::string& name) const {
    for (Particle3DAffector* item : _affectors) {
        auto* affector = static_cast<PUAffector*>(item);
        if (affector->getName() == name) return affector;
    }
    return nullptr;
}

void PUParticleSystem3D::addObserver(PUObserver* observer) {
    if (!observer || containsPointer(_observers, observer)) return;
    observer->retain();
    observer->setParticleSystem(this);
    _observers.push_back(observer);
    PUComponentSet::changed();
}

PUObserver* PUParticleSystem3D::getObserver(const std::string& name) const {
    for (PUObserver* observer : _observers) {
        if (observer->getName() == name) return observer;
    }
    return nullptr;
}

void PUParticleSystem3D::removeAllObserver() {
    for (PUObserver* observer : _observers) observer->release();
    _observers.clear();
    PUComponentSet::changed();
}

void PUParticleSystem3D::addBehaviourTemplate(PUBehaviour* behaviour) {
    if (!behaviour || containsPointer(_behaviourTemplates, behaviour)) return;
    behaviour->retain();
    behaviour->setParticleSystem(this);
    // Records hold clones made when their pool was built, so a template added after that does not
    // reach the existing ones. The component number stays as it is, since it does not cover
    // behaviours.
    _behaviourTemplates.push_back(behaviour);
}

void PUParticleSystem3D::removeAllBehaviourTemplate() {
    for (PUBehaviour* behaviour : _behaviourTemplates) behaviour->release();
    _behaviourTemplates.clear();
}

void PUParticleSystem3D::addListener(PUListener* listener) {
    if (!listener || containsPointer(_listeners, listener)) return;
    // Not retained: a listener has to remove itself before it goes. The list must not change from
    // inside a listener's own callback, because emission and expiry walk it directly.
    _listeners.push_back(listener);
}

void PUParticleSystem3D::removeListener(PUListener* listener) {
    auto found = std::find(_listeners.begin(), _listeners.end(), listener);
    if (found != _listeners.end()) _listeners.erase(found);
}

void PUParticleSystem3D::removeAllListener() { _listeners.clear(); }

// ---- derived transform ----

const Vec3& PUParticleSystem3D::getDerivedPosition() {
    // A carried copy has no place in the node tree, so its own position, set by its carrying
    // particle, is taken as it is. The reference returned is to a member that the next call
    // overwrites.
    if (_isMarkedForEmission) {
        _derivedPosition = getPosition3D();
    } else {
        getNodeToWorldTransform().getTranslation(&_derivedPosition);
    }
    return _derivedPosition;
}

const Quaternion& PUParticleSystem3D::getDerivedOrientation() {
    if (_isMarkedForEmission) {
        _derivedOrientation = getRotationQuat();
    } else {
        // Starts from the identity; the null arguments leave out scale and translation, which are
        // not wanted here.
        _derivedOrientation = Quaternion();
        getNodeToWorldTransform().decompose(nullptr, &_derivedOrientation, nullptr);
    }
    return _derivedOrientation;
}

const Vec3& PUParticleSystem3D::getDerivedScale() {
    if (_isMarkedForEmission) {
        // As with the position, a carried copy uses its own scale and does not look at a world
        // transform.
        _derivedScale.set(getScaleX(), getScaleY(), getScaleZ());
    } else {
        getNodeToWorldTransform().getScale(&_derivedScale);
    }
    return _derivedScale;
}

}  // namespace mosaic
