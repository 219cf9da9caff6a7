/*
 * Computes a force at a point from the slope of a noise function spread over a box in the world.
 * PUForceField owns a calculation object, keeps the box's corner in _position and passes it
 * positions relative to that corner. The calculation maps them to the range 0 to 1 and samples the
 * noise around them. Changing a parameter regenerates the calculation, so setters cost more than
 * plain assignments.
 */
#include "engine/particle3d/affectors/PUForceField.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

namespace mosaic {

void PUForceFieldCalculationFactory::setOctaves(unsigned short octaves) {
    _octaves = octaves;
    regenerate();
}

void PUForceFieldCalculationFactory::setFrequency(double frequency) {
    _frequency = frequency;
    regenerate();
}

void PUForceFieldCalculationFactory::setAmplitude(double amplitude) {
    _amplitude = amplitude;
    regenerate();
}

void PUForceFieldCalculationFactory::setPersistence(double persistence) {
    _persistence = persistence;
    regenerate();
}

void PUForceFieldCalculationFactory::setForceFieldSize(unsigned int size) {
    // A size of zero is ignored and the current field stays.
    if (size == 0) return;
    generate(size, _octaves, _frequency, _amplitude, _persistence, _worldSize);
}

void PUForceFieldCalculationFactory::setWorldSize(const Vec3& worldSize) {
    if (worldSize.isZero()) return;
    _worldSize = worldSize;
    regenerate();
}

// Limits the octaves to those that float positions can still tell apart, as each octave doubles
// the frequency. With frequency 1 and a world size of 100 on each axis the step is 2^-24, so a
// request for 30 octaves keeps 25.
unsigned short PUForceFieldCalculationFactory::resolvableOctaves(unsigned short octaves, double frequency,
                                                                const Vec3& worldSize) {
    const double f = std::fabs(frequency);
    if (octaves == 0 || !(f > 0.0) || !std::isfinite(f)) return 0;
    // The finest step of a mapped position over the axes a position can map into.
    double step = INFINITY;
    for (float size : {worldSize.x, worldSize.y, worldSize.z}) {
        const float scale = std::fabs(1.0f / size);
        // Skips axes whose scale is zero, infinite or not a number, such as an axis of size 0.
        if (!(scale > 0.0f) || !std::isfinite(scale)) continue;
        // Half of FLT_EPSILON is the spacing of floats just below 1. For a subnormal scale the
        // relative spacing is coarser, so it is computed from the smallest float instead.
        const double precision = scale >= FLT_MIN ? FLT_EPSILON / 2.0 : FLT_TRUE_MIN / double(scale);
        step = std::min(step, precision);
    }
    if (!std::isfinite(step)) return 0;
    unsigned short kept = 0;
    for (double octaveFrequency = f; kept < octaves && octaveFrequency * step <= 1.0; octaveFrequency *= 2.0) ++kept;
    // A frequency too high for even the first octave still keeps one, so the field does not
    // vanish.
    return std::max<unsigned short>(kept, 1);
}

void PURealTimeForceFieldCalculationFactory::generate(unsigned int, unsigned short octaves, double frequency,
                                                      double amplitude, double persistence, const Vec3& worldSize) {
    _octaves = octaves;
    _frequency = frequency;
    _amplitude = amplitude;
    _persistence = persistence;
    _worldSize = worldSize;
    // Just the noise gets the limited count; _octaves keeps the requested one, so a later generate
    // from it can apply the limit afresh.
    _noise.initialise(resolvableOctaves(octaves, frequency, worldSize), frequency, amplitude, persistence);
    if (!worldSize.isZero()) {
        _mapScale.set(1.0f / worldSize.x, 1.0f / worldSize.y, 1.0f / worldSize.z);
    }
}

// Leaves force untouched outside the box, so the caller has to clear it first, as PUForceField
// does. Inside, each component is the difference of two samples delta apart on either side, with
// delta in mapped units. It is not divided by the distance, so a larger delta also changes the
// strength.
void PURealTimeForceFieldCalculationFactory::determineForce(const Vec3& position, Vec3& force, float delta) {
    _mappedPosition.set(_mapScale.x * position.x, _mapScale.y * position.y, _mapScale.z * position.z);
    const Vec3& m = _mappedPosition;
    if (m.x < 0.0f || m.x > 1.0f || m.y < 0.0f || m.y > 1.0f || m.z < 0.0f || m.z > 1.0f) return;
    force.x = static_cast<float>(_noise.noise(m.x + delta, m.y, m.z) - _noise.noise(m.x - delta, m.y, m.z));
    force.y = static_cast<float>(_noise.noise(m.x, m.y + delta, m.z) - _noise.noise(m.x, m.y - delta, m.z));
    force.z = static_cast<float>(_noise.noise(m.x, m.y, m.z + delta) - _noise.noise(m.x, m.y, m.z - delta));
}

PUForceField::~PUForceField() { delete _calculation; }

void PUForceField::initialise(int type, const Vec3& position, unsigned int forceFieldSize, unsigned short octaves,
                              double frequency, double amplitude, double persistence, const Vec3& worldSize) {
    initialise(type, forceFieldSize, octaves, frequency, amplitude, persistence, worldSize);
    // Turns the centre into the minimum corner: centre 0 and size 100 give -50 on each axis, so a
    // world position of 25 maps to 75 / 100 = 0.75.
    _position = position - worldSize * 0.5f;
}

void PUForceField::initialise(int type, unsigned int forceFieldSize, unsigned short octaves, double frequency,
                              double amplitude, double persistence, const Vec3& worldSize) {
    PUForceFieldCalculationFactory* calculation = createCalculationFactory(type);
    if (calculation) calculation->generate(forceFieldSize, octaves, frequency, amplitude, persistence, worldSize);
}

PUForceFieldCalculationFactory* PUForceField::createCalculationFactory(int type) {
    _type = type;
    // FF_MATRIX_CALC reuses an existing calculation; in all other cases a new real-time one is
    // made.
    if (type == FF_MATRIX_CALC && _calculation) return _calculation;
    auto* calculation = new (std::nothrow) PURealTimeForceFieldCalculationFactory();
    // The old object is deleted only after the new one exists, so a failed allocation keeps the
    // previous calculation, which may be null.
    if (!calculation) return _calculation;
    delete _calculation;
    _calculation = calculation;
    return _calculation;
}

// Like the setters that follow, this stores the value even when there is no calculation yet, and
// setForceFieldType later passes the stored values on.
void PUForceField::setOctaves(unsigned short octaves) {
    _octaves = octaves;
    if (_calculation) _calculation->setOctaves(octaves);
}

void PUForceField::setFrequency(double frequency) {
    _frequency = frequency;
    if (_calculation) _calculation->setFrequency(frequency);
}

void PUForceField::setAmplitude(double amplitude) {
    _amplitude = amplitude;
    if (_calculation) _calculation->setAmplitude(amplitude);
}

void PUForceField::setPersistence(double persistence) {
    _persistence = persistence;
    if (_calculation) _calculation->setPersistence(persistence);
}

void PUForceField::setForceFieldSize(unsigned int size) {
    _forceFieldSize = size;
    if (_calculation) _calculation->setForceFieldSize(size);
}

void PUForceField::setWorldSize(const Vec3& worldSize) {
    _worldSize = worldSize;
    if (_calculation) _calculation->setWorldSize(worldSize);
}

void PUForceField::determineForce(const Vec3& position, Vec3& force, float delta) {
    force.setZero();
    if (_calculation) _calculation->determineForce(position - _position, force, delta);
}

void PUForceField::setForceFieldType(int type) {
    _type = type;
    if (_calculation) {
        // Uses the overload without a position, so the box stays where it is.
        initialise(type, _forceFieldSize, _octaves, _frequency, _amplitude, _persistence, _worldSize);
    }
}

}  // namespace mosaic
