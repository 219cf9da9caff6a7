/*
 * Feeds the stored noise settings into the force field the affector owns and turns the field's
 * answers into changes of particle direction. Setters for those settings keep the value and,
 * unless generation is suppressed, pass it on to the field at once. Later prepare builds the field
 * from the stored values and records where its box rests. Before particles are updated,
 * preUpdateAffector may shift the box about that rest position; updatePUAffector then asks the
 * field for the force at the particle, so prepare has to come before both.
 */
#include "engine/particle3d/affectors/PUForceFieldAffector.h"

#include <cmath>

#include "engine/foundation/Log.h"
#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUForceFieldAffector* PUForceFieldAffector::create() { return createAutoreleased<PUForceFieldAffector>(); }

// The value is stored even while generation is suppressed, because prepare builds the field from
// these members. The field setters below follow the same pattern.
void PUForceFieldAffector::setForceFieldType(int type) {
    _forceFieldType = type;
    if (!_suppressGeneration) _forceField.setForceFieldType(type);
}

void PUForceFieldAffector::setOctaves(unsigned short octaves) {
    _octaves = octaves;
    if (!_suppressGeneration) _forceField.setOctaves(octaves);
}

void PUForceFieldAffector::setFrequency(double frequency) {
    _frequency = frequency;
    if (!_suppressGeneration) _forceField.setFrequency(frequency);
}

void PUForceFieldAffector::setAmplitude(double amplitude) {
    _amplitude = amplitude;
    if (!_suppressGeneration) _forceField.setAmplitude(amplitude);
}

void PUForceFieldAffector::setPersistence(double persistence) {
    _persistence = persistence;
    if (!_suppressGeneration) _forceField.setPersistence(persistence);
}

void PUForceFieldAffector::setForceFieldSize(unsigned int size) {
    _forceFieldSize = size;
    if (!_suppressGeneration) _forceField.setForceFieldSize(size);
}

void PUForceFieldAffector::setWorldSize(const Vec3& worldSize) {
    _worldSize = worldSize;
    if (!_suppressGeneration) _forceField.setWorldSize(worldSize);
}

// Shares _movementSet with setMovementFrequency, so whichever of the two ran last decides whether
// the box sways.
void PUForceFieldAffector::setMovement(const Vec3& movement) {
    _movement = movement;
    _movementSet = !movement.isZero();
}

void PUForceFieldAffector::setMovementFrequency(float frequency) {
    _movementFrequency = frequency;
    _movementSet = frequency > 0.0f;
}

unsigned short PUForceFieldAffector::getKeptOctaves() const {
    return PUForceFieldCalculationFactory::resolvableOctaves(_octaves, _frequency, _worldSize);
}

// With 2 octaves kept, this adds 6 * 2 = 12 to the base weight.
size_t PUForceFieldAffector::callWeight() const {
    return PUAffector::callWeight() + size_t(PUForceFieldCalculationFactory::kSamplesPerForce) * getKeptOctaves();
}

void PUForceFieldAffector::prepare() {
    // The reduced count only serves the message; initialise below still receives the full
    // _octaves.
    const unsigned short kept = getKeptOctaves();
    PUParticleSystem3D* technique = getOwnerTechnique();
    if (kept < _octaves && technique) {
        logOnce(technique->octavesCutLogged(),
                "particle system '%s': ForceField affector '%s' of technique '%s' asks for octaves %u at frequency "
                "%g over a world of %g x %g x %g; its noise resolves %u of them, and sums no more",
                technique->getRootName().c_str(), _name.c_str(), technique->getName().c_str(),
                unsigned(_octaves), _frequency, double(_worldSize.x), double(_worldSize.y), double(_worldSize.z),
                unsigned(kept));
    }
    _forceField.initialise(_forceFieldType, getDerivedPosition(), _forceFieldSize, _octaves, _frequency, _amplitude,
                           _persistence, _worldSize);
    // Must follow initialise, which centres the box. Sway is added to this fixed point and not to
    // the last position, so offsets never pile up.
    _basePosition = _forceField.getForceFieldPosition();
}

void PUForceFieldAffector::preUpdateAffector(float deltaTime) {
    if (!_movementSet || _movementFrequency < deltaTime) return;
    _movementFrequencyCount += deltaTime;
    // _movementFrequency acts as a period in the units of deltaTime. One subtraction is enough
    // because the guard above stops steps longer than a period: with 5, a count of 4.9 plus 0.2
    // wraps to 0.1.
    if (_movementFrequencyCount > _movementFrequency) _movementFrequencyCount -= _movementFrequency;
    const double phase = _movementFrequencyCount * 6.283185307179586 / _movementFrequency;
    // A quarter of the way through the period the sine is 1 and the box sits a full _movement from
    // its base; at three quarters it is as far the other way.
    _displacement = _movement * static_cast<float>(std::sin(phase));
    _forceField.setForceFieldPosition(_basePosition + _displacement);
}

void PUForceFieldAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    // _delta is the affector's own setting, not the frame time, which enters only in the last
    // line. _force is a scratch member overwritten for each particle.
    _forceField.determineForce(particle->position, _force, _delta);
    if (_ignoreNegativeX) _force.x = 0.0f;
    if (_ignoreNegativeY) _force.y = 0.0f;
    if (_ignoreNegativeZ) _force.z = 0.0f;
    // With a scale of 400 and a step of 0.01, a force of 1 adds 4 to the direction.
    particle->direction += _force * (_scaleForce * deltaTime);
}

void PUForceFieldAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUForceFieldAffector*>(affector);
    // Writes the members directly, so the target's field is not touched here; the target builds
    // its own in prepare. The affector passed in must be a PUForceFieldAffector, as the cast does
    // not check.
    target->_forceFieldType = _forceFieldType;
    target->_delta = _delta;
    target->_scaleForce = _scaleForce;
    target->_octaves = _octaves;
    target->_frequency = _frequency;
    target->_amplitude = _amplitude;
    target->_persistence = _persistence;
    target->_forceFieldSize = _forceFieldSize;
    target->_worldSize = _worldSize;
    target->_ignoreNegativeX = _ignoreNegativeX;
    target->_ignoreNegativeY = _ignoreNegativeY;
    target->_ignoreNegativeZ = _ignoreNegativeZ;
    target->_movementSet = _movementSet;
    target->_movementFrequency = _movementFrequency;
    target->_movement = _movement;
}

}  // namespace mosaic
