/*
 * Places particles on a circle and can send them outwards from its centre. For each particle
 * initParticlePosition picks an angle and leaves its cosine and sine in _x and _z, which
 * initParticleDirection reads, so position must be set before direction. setNormal tilts the
 * circle out of the XZ plane, and for positions the technique's orientation is applied on top.
 */
#include "engine/particle3d/emitters/PUCircleEmitter.h"

#include <cmath>
#include <new>

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/system/PUUtil.h"

namespace mosaic {

namespace {

const double kTwoPi = 6.283185307179586;

}  // namespace

PUCircleEmitter* PUCircleEmitter::create() {
    return createAutoreleased<PUCircleEmitter>();
}

void PUCircleEmitter::setCircleAngle(float angle) {
    _circleAngle = angle;
    _originalCircleAngle = angle;
}

void PUCircleEmitter::notifyStart() {
    PUEmitter::notifyStart();
    // Stepping has moved _circleAngle on, so a restart goes back to the configured angle.
    _circleAngle = _originalCircleAngle;
}

void PUCircleEmitter::setNormal(const Vec3& normal) {
    // The untilted circle has +Y as its normal. The X axis is at right angles to it, so it can
    // serve as the axis of the half turn for a normal of -Y.
    _orientation = getRotationTo(Vec3(0.0f, 1.0f, 0.0f), normal, Vec3(1.0f, 0.0f, 0.0f));
    _normal = normal;
}

Quaternion PUCircleEmitter::getRotationTo(const Vec3& from, const Vec3& to, const Vec3& fallbackAxis) {
    const Vec3 a = from.getNormalized();
    const Vec3 b = to.getNormalized();
    const float d = a.dot(b);
    if (d >= 1.0f) return Quaternion();
    // For nearly opposite vectors s is close to zero and the cross product gives no usable axis,
    // so the formula below cannot be used.
    if (d < 1e-6f - 1.0f) {
        Quaternion half;
        Quaternion::createFromAxisAngle(fallbackAxis, 3.1415927f, &half);
        return half;
    }
    // Half-angle form without trigonometry: at a right angle d is 0, s is 1.414 and w is 0.707,
    // the cosine of 45 degrees.
    const float s = std::sqrt((1.0f + d) * 2.0f);
    Vec3 c;
    Vec3::cross(a, b, &c);
    Quaternion q(c.x / s, c.y / s, c.z / s, s * 0.5f);
    q.normalize();
    return q;
}

void PUCircleEmitter::initParticlePosition(PUParticle3D* particle) {
    double angle = 0.0;
    if (_random) {
        const double g1 = PURandom::engineBits();
        const double g2 = PURandom::engineBits();
        // Joins two draws into one 64-bit number, g2 as the high half, and scales it to a fraction
        // of a full turn.
        angle = (g1 + g2 * 4294967296.0) * 5.421010862427522e-20 * kTwoPi;  // 2^-64
    } else {
        // Steps before use: from angle 0 with step 0.1 the first particle sits at 0.1. At 6.25 the
        // next step gives 6.35, which wraps to about 0.067.
        _circleAngle += _step;
        if (static_cast<double>(_circleAngle) > kTwoPi) _circleAngle = static_cast<float>(_circleAngle - kTwoPi);
        angle = _circleAngle;
    }
    _x = std::cos(static_cast<float>(angle));
    _z = std::sin(static_cast<float>(angle));
    PUParticleSystem3D* technique = getOwnerTechnique();
    const Quaternion q = technique ? technique->getDerivedOrientation() * _orientation : _orientation;
    const Vec3 local(_x * _radius * _emitterScale.x, 0.0f, _z * _radius * _emitterScale.z);
    particle->position = getDerivedPosition() + q * local;
    particle->emissionPosition = particle->position;
}

void PUCircleEmitter::initParticleDirection(PUParticle3D* particle) {
    if (!_autoDirection) {
        PUEmitter::initParticleDirection(particle);
        return;
    }
    const float angle = generateAngle();
    // Built from the unit circle, so radius and scale do not change the length.
    const Vec3 outwards = _orientation * Vec3(_x, 0.0f, _z);
    if (angle != 0.0f) {
        particle->direction = PUUtil::randomDeviation(outwards, _upVector, angle);
        particle->emissionDirection = particle->direction;
    } else {
        particle->direction = outwards;
    }
}

PUEmitter* PUCircleEmitter::clone() {
    PUCircleEmitter* emitter = create();
    if (emitter) copyAttributesTo(emitter);
    return emitter;
}

void PUCircleEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* target = static_cast<PUCircleEmitter*>(emitter);
    target->_radius = _radius;
    target->_circleAngle = _circleAngle;
    target->_originalCircleAngle = _originalCircleAngle;
    target->_step = _step;
    target->_random = _random;
    target->_normal = _normal;
    target->_orientation = _orientation;
}

}  // namespace mosaic
