/*
 * Follows another technique as a listener and answers each matching particle it announces with one
 * particle of its own. Preparing finds the master and registers with it; an announced particle is
 * stored as the current master, the emitter is switched on for a single emission, and the init
 * methods read the stored values during it. Links from slave behaviours to masters are listed with
 * a reference each, and are cut on expiry, reuse of the record, unpreparing and destruction.
 */
#include "engine/particle3d/emitters/PUSlaveEmitter.h"

#include <new>

#include "engine/particle3d/behaviours/PUSlaveBehaviour.h"
#include "engine/particle3d/system/PUCreate.h"

namespace mosaic {

PUSlaveEmitter* PUSlaveEmitter::create() {
    return createAutoreleased<PUSlaveEmitter>();
}

PUSlaveEmitter::~PUSlaveEmitter() {
    stopListening();
    unlinkAllSlaves();
}

void PUSlaveEmitter::setMasterEmitterName(const std::string& name) {
    _masterEmitterName = name;
    // The flag tells an unset name, which accepts every emitter of the master, from an empty one,
    // which accepts only emitters whose name is empty.
    _masterEmitterNameSet = true;
}

PUParticleSystem3D* PUSlaveEmitter::findMasterTechnique() const {
    PUParticleSystem3D* technique = getOwnerTechnique();
    PUParticleSystem3D* parent = technique ? technique->getParentParticleSystem() : nullptr;
    if (!parent) return nullptr;
    // The owner technique is among these children, so it can be found as its own master; the first
    // child with the name wins.
    for (Node* child : parent->getChildren()) {
        auto* system = dynamic_cast<PUParticleSystem3D*>(child);
        if (system && system->getName() == _masterTechniqueName) return system;
    }
    return nullptr;
}

void PUSlaveEmitter::stopListening() {
    if (!_masterTechnique) return;
    // Unregistered first, because the release may drop the last reference to the master.
    _masterTechnique->removeListener(this);
    if (_retainsMaster) _masterTechnique->release();
    _masterTechnique = nullptr;
    _retainsMaster = false;
}

void PUSlaveEmitter::notifyStart() {
    PUEmitter::notifyStart();
    // A start must not leave the emitter switched on: particleEmitted enables it just for its own
    // emission.
    setEnabled(false);
}

void PUSlaveEmitter::prepare() {
    PUEmitter::prepare();
    PUParticleSystem3D* master = findMasterTechnique();
    // An unchanged master keeps its registration, so repeated preparing neither registers twice
    // nor retains twice.
    if (master != _masterTechnique) {
        stopListening();
        if (master) {
            master->addListener(this);
            // A technique that is its own master owns this emitter: holding
            // it too would keep both alive for ever.
            _retainsMaster = master != getOwnerTechnique();
            if (_retainsMaster) master->retain();
            _masterTechnique = master;
        }
    }
    PUParticleSystem3D* technique = getOwnerTechnique();
    if (technique && technique->getParentParticleSystem()) _isEnabled = false;
}

void PUSlaveEmitter::unPrepare() {
    stopListening();
    // Unheard, the master's expiry could not cut the links any more.
    unlinkAllSlaves();
    PUEmitter::unPrepare();
}

void PUSlaveEmitter::unlinkSlavesOf(PUParticle3D* master) {
    auto found = _slavesByMaster.find(master);
    if (found == _slavesByMaster.end()) return;
    // A listed slave may have been emitted again since, for another master.
    for (PUSlaveBehaviour* slave : found->second) {
        if (slave->getMasterParticle() == master) slave->clearMasterParticle();
        // Gives back the reference taken when the link was listed, even if the slave now follows
        // another master.
        slave->release();
    }
    _slavesByMaster.erase(found);
}

void PUSlaveEmitter::unlinkAllSlaves() {
    while (!_slavesByMaster.empty()) unlinkSlavesOf(_slavesByMaster.begin()->first);
}

void PUSlaveEmitter::particleEmitted(PUParticleSystem3D*, PUParticle3D* particle) {
    if (!particle || _emitting) return;
    if (_masterEmitterNameSet && (!particle->parentEmitter || particle->parentEmitter->getName() != _masterEmitterName)) {
        return;
    }
    // The master's record may be a reused one: slaves of its earlier life
    // must not follow the new particle.
    unlinkSlavesOf(particle);
    // Must be stored before emitFromEmitter, since the init methods take position, direction and
    // master from here.
    _masterPosition = particle->position;
    _masterDirection = particle->direction;
    _masterParticle = particle;
    PUParticleSystem3D* technique = getOwnerTechnique();
    if (!technique) return;
    _isEnabled = true;
    _emitting = true;
    technique->emitFromEmitter(this, 1, 0.0f);
    _emitting = false;
    _isEnabled = false;
    _masterParticle = nullptr;
}

void PUSlaveEmitter::particleExpired(PUParticleSystem3D*, PUParticle3D* particle) { unlinkSlavesOf(particle); }

void PUSlaveEmitter::initParticlePosition(PUParticle3D* particle) {
    particle->position = _masterPosition;
    particle->emissionPosition = _masterPosition;
}

void PUSlaveEmitter::initParticleDirection(PUParticle3D* particle) {
    particle->direction = _masterDirection;
    particle->emissionDirection = _masterDirection;
    particle->emissionDirectionLength = _masterDirection.length();
    // A technique that is its own master must not retain itself.
    PUParticleSystem3D* holder = _masterTechnique == getOwnerTechnique() ? nullptr : _masterTechnique;
    for (PUBehaviour* behaviour : particle->behaviours) {
        if (behaviour->getBehaviourType() != "Slave") continue;
        auto* slave = dynamic_cast<PUSlaveBehaviour*>(behaviour);
        if (!slave) continue;
        slave->setMasterParticle(_masterParticle, holder);
        if (!_masterParticle) continue;
        // One reference per list entry, balanced by the release in unlinkSlavesOf; without it the
        // list could hold a freed behaviour.
        slave->retain();
        _slavesByMaster[_masterParticle].push_back(slave);
    }
}

PUEmitter* PUSlaveEmitter::clone() {
    PUSlaveEmitter* emitter = create();
    if (emitter) copyAttributesTo(emitter);
    return emitter;
}

void PUSlaveEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* target = static_cast<PUSlaveEmitter*>(emitter);
    // Of this class's state, the names and their flag are copied. The registration and the links
    // belong to this instance, and a clone finds its own master when prepared.
    target->_masterTechniqueName = _masterTechniqueName;
    target->_masterEmitterName = _masterEmitterName;
    target->_masterEmitterNameSet = _masterEmitterNameSet;
}

}  // namespace mosaic
