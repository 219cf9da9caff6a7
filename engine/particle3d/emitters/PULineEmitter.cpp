/*
 * Places particles along a segment that starts at the derived position, in one of two modes chosen
 * by the scaled maximum increment: a random spot, or a walk that adds a random step per particle.
 * notifyRescaled supplies the scaled lengths, notifyStart rewinds the walk, and
 * initParticlePosition advances it and leaves a perpendicular for initParticleDirection. Once the
 * walk reaches the end, calculateRequestedParticles asks for nothing until the next start.
 */
#include "engine/particle3d/emitters/PULineEmitter.h"

#include <new>

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/system/PUUtil.h"

namespace mosaic {

PULineEmitter* PULineEmitter::create() {
    return createAutoreleased<PULineEmitter>();
}

// The end is an offset from the emitter, not a world position, and is scaled per axis.
void PULineEmitter::setEnd(const Vec3& end) {
    _end = end;
    _scaledEnd.set(end.x * _emitterScale.x, end.y * _emitterScale.y, end.z * _emitterScale.z);
    _length = end.length();
}

void PULineEmitter::setMaxIncrement(float maxIncrement) {
    _maxIncrement = maxIncrement;
    _scaledMaxIncrement = maxIncrement * _emitterScale.length();
}

void PULineEmitter::setMinIncrement(float minIncrement) {
    _minIncrement = minIncrement;
    _scaledMinIncrement = minIncrement * _emitterScale.length();
}

void PULineEmitter::setMaxDeviation(float maxDeviation) {
    _maxDeviation = maxDeviation;
    _scaledMaxDeviation = maxDeviation * _emitterScale.length();
}

// Without this reset a finished walk would keep its cleared flag and the restarted emitter would
// request no particles.
void PULineEmitter::notifyStart() {
    PUEmitter::notifyStart();
    _increment = 0.0f;
    _first = true;
    _incrementsLeft = true;
}

void PULineEmitter::notifyRescaled(const Vec3& scale) {
    PUEmitter::notifyRescaled(scale);
    const float scaleLength = scale.length();
    _scaledEnd.set(_end.x * scale.x, _end.y * scale.y, _end.z * scale.z);
    _scaledMaxDeviation = scaleLength * _maxDeviation;
    _scaledMinIncrement = scaleLength * _minIncrement;
    // Here the scaled maximum is the width of the range, so the draw in initParticlePosition runs
    // from minimum to maximum. Minimum 1, maximum 3 and scale length 2 give 2 and 4, hence steps
    // between 2 and 6.
    _scaledMaxIncrement = scaleLength * (_maxIncrement - _minIncrement);
    _scaledLength = _scaledEnd.length();
}

unsigned short PULineEmitter::calculateRequestedParticles(float timeElapsed) {
    if (_scaledMaxIncrement > 0.0f && !_incrementsLeft) return 0;
    return PUEmitter::calculateRequestedParticles(timeElapsed);
}

void PULineEmitter::initParticlePosition(PUParticle3D* particle) {
    // The first particle sits on the emitter and needs no sideways vector unless its direction
    // depends on it.
    if (_autoDirection || (_scaledMaxDeviation > 0.0f && !_first)) {
        const float qx = 2.0f * PURandom::rand01() - 1.0f;
        const float qy = 2.0f * PURandom::rand01() - 1.0f;
        const float qz = 2.0f * PURandom::rand01() - 1.0f;
        // The cross product with a random vector gives a random direction at right angles to the
        // segment.
        Vec3::cross(_end, Vec3(qx, qy, qz), &_perpendicular);
        _perpendicular.normalize();
    }
    float fraction = 0.0f;
    if (_scaledMaxIncrement <= 0.0f) {
        fraction = PURandom::rand01();
    } else if (!_first) {
        _increment += _scaledMinIncrement + PURandom::rand01() * _scaledMaxIncrement;
        // Clearing the flag affects the next request; this particle is still placed. With scaled
        // length 10 and steps of 2, the fractions run 0, 0.2, 0.4 and so on, and the sixth
        // particle reaches 1 and ends the walk.
        if (_increment >= _scaledLength) _incrementsLeft = false;
        // A segment of length 0 has nowhere to walk: every particle stays at the emitter.
        fraction = _scaledLength > 0.0f ? _increment / _scaledLength : 0.0f;
    }
    const Vec3 derived = getDerivedPosition();
    if (_scaledMaxDeviation > 0.0f && _incrementsLeft) {
        if (_first) {
            particle->position = derived;
            particle->emissionPosition = derived;
        } else {
            // The emission position stays on the segment while the particle moves off it. Base (5,
            // 0, 0), perpendicular (0, 1, 0), deviation 2 and a draw of 0.25 give (5, 0.5, 0).
            const Vec3 base = derived + _scaledEnd * fraction;
            particle->emissionPosition = base;
            particle->position = base + _perpendicular * (_scaledMaxDeviation * PURandom::rand01());
        }
    } else {
        particle->position = derived + _scaledEnd * fraction;
        particle->emissionPosition = particle->position;
    }
    _first = false;
}

void PULineEmitter::initParticleDirection(PUParticle3D* particle) {
    if (!_autoDirection) {
        PUEmitter::initParticleDirection(particle);
        return;
    }
    // The perpendicular comes from the position step of this same particle, so a scattered
    // particle flies further away on the side it was moved to.
    const float angle = generateAngle();
    particle->direction =
        angle != 0.0f ? PUUtil::randomDeviation(_perpendicular, _upVector, angle) : _perpendicular;
    particle->emissionDirection = particle->direction;
}

PUEmitter* PULineEmitter::clone() {
    PULineEmitter* emitter = create();
    if (emitter) copyAttributesTo(emitter);
    return emitter;
}

void PULineEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* target = static_cast<PULineEmitter*>(emitter);
    // The setters recompute the scaled values with the target's own scale. Walk progress is not
    // copied, so a new clone begins at the start of the segment.
    target->setEnd(_end);
    target->_length = _length;
    target->setMinIncrement(_minIncrement);
    target->setMaxIncrement(_maxIncrement);
    target->setMaxDeviation(_maxDeviation);
}

}  // namespace mosaic
