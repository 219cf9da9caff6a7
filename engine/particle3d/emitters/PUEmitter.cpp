/*
 * Decides how many particles to emit in a step and fills in the starting state of each one.
 * calculateRequestedParticles turns the rate into whole particles and runs the clocks that switch
 * the emitter off after its duration and on again after its repeat delay, through setEnabled.
 * initParticle calls the init steps in a fixed order, since later ones build on earlier ones.
 * prepare finds the emitted technique or emitter by name, and notifyStart puts the run-time state
 * back to the configured one. Settings that can change over time are owned PUDynamicAttribute
 * objects, evaluated at the technique's time.
 */
#include "engine/particle3d/emitters/PUEmitter.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/particle3d/system/PUCosts.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/system/PUTechniqueSpace.h"
#include "engine/particle3d/system/PUUtil.h"

namespace mosaic {

const float PUEmitter::DEFAULT_EMISSION_RATE = 10.0f;
const float PUEmitter::DEFAULT_TIME_TO_LIVE = 3.0f;
const float PUEmitter::DEFAULT_MASS = 1.0f;
const float PUEmitter::DEFAULT_VELOCITY = 100.0f;
const float PUEmitter::DEFAULT_ANGLE = 20.0f;

namespace {

PUDynamicAttribute* fixedAttribute(float value) { return new (std::nothrow) PUDynamicAttributeFixed(value); }

PUDynamicAttribute* cloneOf(PUDynamicAttribute* attribute) { return attribute ? attribute->clone() : nullptr; }

}  // namespace

PUEmitter::PUEmitter() {
    // Filled directly and not through the setters, which would mark duration, delay and sizes as
    // set and make these placeholder zeros count.
    _dynAngle = fixedAttribute(DEFAULT_ANGLE);
    _dynEmissionRate = fixedAttribute(DEFAULT_EMISSION_RATE);
    _dynTotalTimeToLive = fixedAttribute(DEFAULT_TIME_TO_LIVE);
    _dynParticleMass = fixedAttribute(DEFAULT_MASS);
    _dynVelocity = fixedAttribute(DEFAULT_VELOCITY);
    _dynDuration = fixedAttribute(0.0f);
    _dynRepeatDelay = fixedAttribute(0.0f);
    _dynParticleAllDimensions = fixedAttribute(0.0f);
    _dynParticleWidth = fixedAttribute(0.0f);
    _dynParticleHeight = fixedAttribute(0.0f);
    _dynParticleDepth = fixedAttribute(0.0f);
}

PUEmitter::~PUEmitter() {
    // Holds the addresses of the members, so that each slot itself is reset. A new owned attribute
    // has to be added here, in copyAttributesTo and in footprint.
    PUDynamicAttribute** owned[] = {&_dynAngle,          &_dynEmissionRate, &_dynTotalTimeToLive,
                                    &_dynParticleMass,   &_dynVelocity,     &_dynDuration,
                                    &_dynRepeatDelay,    &_dynParticleAllDimensions,
                                    &_dynParticleWidth,  &_dynParticleHeight, &_dynParticleDepth};
    for (PUDynamicAttribute** slot : owned) replaceDynamicAttribute(*slot, nullptr);
}

PUParticleSystem3D* PUEmitter::getOwnerTechnique() const { return static_cast<PUParticleSystem3D*>(_particleSystem); }

// Time 0 without a technique lets the setters evaluate attributes before the emitter is attached.
float PUEmitter::techniqueTime() const {
    PUParticleSystem3D* technique = getOwnerTechnique();
    return technique ? technique->getTimeElapsedSinceStart() : 0.0f;
}

void PUEmitter::setEnabled(bool enabled) {
    _isEnabled = enabled;
    // The first call fixes the state that notifyStart returns to; later calls, such as those from
    // the duration clock, leave it alone.
    if (!_originEnabledSet) {
        _originEnabled = enabled;
        _originEnabledSet = true;
    }
    const float t = techniqueTime();
    if (enabled) {
        // Switching on starts a new duration. If that is positive, it cancels any delay left over.
        if (_dynDurationSet) {
            _durationRemain = _dynamicAttributeHelper.evaluate(_dynDuration, t, 0.0f);
            if (_durationRemain > 0.0f) _repeatDelayRemain = 0.0f;
        }
    } else if (_dynRepeatDelaySet) {
        // The delay counts from the moment of switching off; calculateRequestedParticles runs it
        // down and switches the emitter on again.
        _repeatDelayRemain = _dynamicAttributeHelper.evaluate(_dynRepeatDelay, t, 0.0f);
    }
}

void PUEmitter::setDynDuration(PUDynamicAttribute* attribute) {
    replaceDynamicAttribute(_dynDuration, attribute);
    // From here on the duration counts, even if the attribute is null or evaluates to 0. The clock
    // for the current state is restarted with the new value.
    _dynDurationSet = true;
    const float t = techniqueTime();
    if (_isEnabled) {
        _durationRemain = _dynamicAttributeHelper.evaluate(_dynDuration, t, 0.0f);
        if (_durationRemain > 0.0f) _repeatDelayRemain = 0.0f;
    } else if (_dynRepeatDelaySet) {
        _repeatDelayRemain = _dynamicAttributeHelper.evaluate(_dynRepeatDelay, t, 0.0f);
    }
}

void PUEmitter::setDynRepeatDelay(PUDynamicAttribute* attribute) {
    replaceDynamicAttribute(_dynRepeatDelay, attribute);
    _dynRepeatDelaySet = true;
    const float t = techniqueTime();
    if (_isEnabled) {
        if (_dynDurationSet) {
            _durationRemain = _dynamicAttributeHelper.evaluate(_dynDuration, t, 0.0f);
            if (_durationRemain > 0.0f) _repeatDelayRemain = 0.0f;
        }
    } else {
        _repeatDelayRemain = _dynamicAttributeHelper.evaluate(_dynRepeatDelay, t, 0.0f);
    }
}

// The set flag, not the value, tells initParticleDimensions to use this size, so a size of 0 can
// be asked for.
void PUEmitter::setDynParticleAllDimensions(PUDynamicAttribute* attribute) {
    replaceDynamicAttribute(_dynParticleAllDimensions, attribute);
    _dynParticleAllDimensionsSet = true;
}

void PUEmitter::setDynParticleWidth(PUDynamicAttribute* attribute) {
    replaceDynamicAttribute(_dynParticleWidth, attribute);
    _dynParticleWidthSet = true;
}

void PUEmitter::setDynParticleHeight(PUDynamicAttribute* attribute) {
    replaceDynamicAttribute(_dynParticleHeight, attribute);
    _dynParticleHeightSet = true;
}

void PUEmitter::setDynParticleDepth(PUDynamicAttribute* attribute) {
    replaceDynamicAttribute(_dynParticleDepth, attribute);
    _dynParticleDepthSet = true;
}

// Setting either end turns the range on, and it then wins over the fixed orientation; the other
// end keeps its value.
void PUEmitter::setParticleOrientationRangeStart(const Quaternion& start) {
    _particleOrientationRangeStart = start;
    _particleOrientationRangeSet = true;
}

void PUEmitter::setParticleOrientationRangeEnd(const Quaternion& end) {
    _particleOrientationRangeEnd = end;
    _particleOrientationRangeSet = true;
}

void PUEmitter::setParticleColorRangeStart(const Vec4& color) {
    _particleColorRangeStart = color;
    _particleColorRangeSet = true;
}

void PUEmitter::setParticleColorRangeEnd(const Vec4& color) {
    _particleColorRangeEnd = color;
    _particleColorRangeSet = true;
}

void PUEmitter::setParticleTextureCoordsRangeStart(unsigned short index) {
    _particleTextureCoordsRangeStart = index;
    _particleTextureCoordsRangeSet = true;
}

void PUEmitter::setParticleTextureCoordsRangeEnd(unsigned short index) {
    _particleTextureCoordsRangeEnd = index;
    _particleTextureCoordsRangeSet = true;
}

void PUEmitter::setEmitsName(const std::string& name) {
    _emitsName = name;
    // Drops the target found under the old name, because prepare searches only while this is null.
    _emitsEntity = nullptr;
}

void PUEmitter::setForceEmission(bool forceEmission) {
    _forceEmission = forceEmission;
    _originalForceEmission = forceEmission;
    // Clears the one-shot mark, so a forced emitter fires again at its next request.
    _forceEmissionExecuted = false;
    _originalForceEmissionExecuted = false;
}

void PUEmitter::setParticleDirection(const Vec3& direction) {
    _particleDirection = direction;
    // The original keeps its length: (0, 5, 0) is stored here as given, while _particleDirection
    // becomes (0, 1, 0).
    _originalParticleDirection = direction;
    _particleDirection.normalize();
    _upVector = PUUtil::perpendicular(_particleDirection);
    _upVector.normalize();
}

const Vec3& PUEmitter::getDerivedPosition() {
    // An emitter marked for emission uses _position as it stands; otherwise the position is worked
    // out from the technique and the emitter scale.
    _derivedPosition = _isMarkedForEmission ? _position
                                            : techniqueWorldPosition(getOwnerTechnique(), _position, _emitterScale);
    return _derivedPosition;
}

bool PUEmitter::makeParticleLocal(PUParticle3D* particle) {
    if (!particle) return true;
    if (!_keepLocal) return false;
    // Moves the particle by the emitter's own shift in the last update, so it follows along: an
    // emitter that went from x = 2 to x = 5 adds 3.
    particle->position += _latestPositionDiff;
    return true;
}

void PUEmitter::notifyStart() {
    _forceEmission = _originalForceEmission;
    _forceEmissionExecuted = _originalForceEmissionExecuted;
    // The counters are cleared before setEnabled, which may load the clocks with new values; the
    // other order would wipe them.
    _remainder = 0.0f;
    _durationRemain = 0.0f;
    _repeatDelayRemain = 0.0f;
    setEnabled(_originEnabled);
}

void PUEmitter::prepare() {
    PUParticleSystem3D* technique = getOwnerTechnique();
    if (!_emitsEntity && technique) {
        if (_emitsType == EMITS_TECHNIQUE_PARTICLE) {
            if (PUParticleSystem3D* parent = technique->getParentParticleSystem()) {
                for (Node* child : parent->getChildren()) {
                    auto* system = dynamic_cast<PUParticleSystem3D*>(child);
                    if (system && system->getName() == _emitsName) {
                        // The script's own techniques decide which technique is
                        // a template: a technique that emits itself goes on
                        // running, and a copy that emits a technique leaves
                        // that technique as it is.
                        if (system != technique && technique->getNestingDepth() == 0) {
                            system->setMarkedForEmission(true);
                        }
                        _emitsEntity = system;
                        break;
                    }
                }
            }
        } else if (_emitsType == EMITS_EMITTER_PARTICLE) {
            if (PUEmitter* emitter = technique->getEmitter(_emitsName)) {
                emitter->setMarkedForEmission(true);
                _emitsEntity = emitter;
            }
        }
    }
    // Seeds the last position, so the first postUpdateEmitter measures movement from here and not
    // from an older value.
    _latestPosition = getDerivedPosition();
}

void PUEmitter::unPrepare() {
    // The current mode becomes the one notifyStart restores, and the one-shot mark is cleared so
    // that a forced emission can happen again.
    _originalForceEmission = _forceEmission;
    _forceEmissionExecuted = false;
    _originalForceEmissionExecuted = false;
}

void PUEmitter::postUpdateEmitter(float) {
    const Vec3 current = getDerivedPosition();
    // The difference is taken before _latestPosition is overwritten; makeParticleLocal applies it
    // to particles.
    _latestPositionDiff = current - _latestPosition;
    _latestPosition = current;
}

namespace {
// A script's rate can be any float: beyond what a pool holds (or NaN) the
// conversion to a count would be undefined, so it is bounded first.
long wholeParticles(float value) {
    // NaN would pass through clamp unchanged, as its comparisons are false, so it needs its own
    // test. The cast below drops the fraction: 2.9 gives 2.
    if (std::isnan(value)) return 0;
    return static_cast<long>(std::clamp(value, -65536.0f, 65536.0f));
}
}  // namespace

unsigned short PUEmitter::calculateRequestedParticles(float timeElapsed) {
    if (!_isEnabled) {
        if (_dynRepeatDelaySet) {
            _repeatDelayRemain -= timeElapsed;
            // The call that switches the emitter on still returns 0, so emission starts with the
            // next one.
            if (_repeatDelayRemain <= 0.0f) setEnabled(true);
        }
        return 0;
    }
    long requested = 0;
    if (_dynEmissionRate) {
        const float rate = _dynEmissionRate->getValue(techniqueTime());
        if (_forceEmission) {
            // Forced emission takes the rate as a count and emits it once, without regard to the
            // elapsed time.
            if (!_forceEmissionExecuted) {
                requested = wholeParticles(rate);
                _forceEmissionExecuted = true;
            }
        } else {
            // The fraction is carried over: 10 per second with steps of 0.25 s gives 2.5, so 2 go
            // out and 0.5 stays, and the next step reaches 3.0 and emits 3.
            _remainder += rate * timeElapsed;
            requested = wholeParticles(_remainder);
        }
        _remainder -= static_cast<float>(requested);
    }
    if (_dynDurationSet) {
        // Checked after the count is taken, so the step in which the duration ends still emits its
        // particles.
        _durationRemain -= timeElapsed;
        if (_durationRemain <= 0.0f) setEnabled(false);
    }
    // A negative rate asks for nothing; a count beyond 16 bits is capped,
    // no pool holds that many particles.
    return static_cast<unsigned short>(std::clamp<long>(requested, 0, 0xFFFF));
}

float PUEmitter::generateAngle() {
    float angle = _dynamicAttributeHelper.evaluate(_dynAngle, techniqueTime(), 0.0f) * 0.017453292f;
    // A fixed angle acts as an upper limit, and a random share of it spreads the particles inside
    // the cone: 20 degrees is about 0.349 radians, and a draw of 0.5 gives 0.175. Other attribute
    // types are used as evaluated.
    if (_dynAngle && _dynAngle->getType() == PUDynamicAttribute::DAT_FIXED) angle *= PURandom::rand01();
    return angle;
}

void PUEmitter::initParticlePosition(PUParticle3D* particle) {
    particle->position = getDerivedPosition();
    particle->emissionPosition = particle->position;
    particle->latestPosition = particle->position;
}

void PUEmitter::initParticleDirection(PUParticle3D* particle) {
    const float angle = generateAngle();
    if (angle != 0.0f) {
        particle->direction = PUUtil::randomDeviation(_particleDirection, _upVector, angle);
    } else {
        particle->direction = _particleDirection;
    }
    // Recorded before initParticleVelocity scales the direction, so both values describe the
    // unscaled one.
    particle->emissionDirection = particle->direction;
    particle->emissionDirectionLength = particle->direction.length();
}

void PUEmitter::initParticleOrientation(PUParticle3D* particle) {
    if (_particleOrientationRangeSet) {
        Quaternion::lerp(_particleOrientationRangeStart, _particleOrientationRangeEnd, PURandom::rand01(),
                         &particle->orientation);
    } else {
        particle->orientation = _particleOrientation;
    }
    particle->emissionOrientation = particle->orientation;
}

void PUEmitter::initParticleVelocity(PUParticle3D* particle) {
    const float velocity = _dynamicAttributeHelper.evaluate(_dynVelocity, techniqueTime(), 1.0f);
    // Speed is kept in the length of the direction: a unit direction at velocity 100 becomes a
    // vector of length 100.
    particle->direction *= velocity;
    particle->emissionVelocity = velocity;
    particle->emissionScaledDirectionLength = particle->direction.length();
}

void PUEmitter::initParticleMass(PUParticle3D* particle) {
    particle->mass = _dynamicAttributeHelper.evaluate(_dynParticleMass, techniqueTime(), 1.0f);
}

void PUEmitter::initParticleColor(PUParticle3D* particle) {
    if (_particleColorRangeSet) {
        const float start[4] = {_particleColorRangeStart.x, _particleColorRangeStart.y, _particleColorRangeStart.z,
                                _particleColorRangeStart.w};
        const float end[4] = {_particleColorRangeEnd.x, _particleColorRangeEnd.y, _particleColorRangeEnd.z,
                              _particleColorRangeEnd.w};
        float channel[4];
        for (int i = 0; i < 4; ++i) {
            // Each channel has its own draw, and the minimum with the absolute difference lets the
            // ends come in either order: 0.8 to 0.2 with a draw of 0.5 gives 0.5.
            channel[i] = std::min(start[i], end[i]) + std::fabs(end[i] - start[i]) * PURandom::engine01();
        }
        particle->colour.set(channel[0], channel[1], channel[2], channel[3]);
    } else {
        particle->colour = _particleColor;
    }
    particle->emissionColour = particle->colour;
}

void PUEmitter::initParticleTextureCoords(PUParticle3D* particle) {
    if (_particleTextureCoordsRangeSet) {
        const float start = _particleTextureCoordsRangeStart;
        const float end = _particleTextureCoordsRangeEnd;
        // The added 0.999 lets the last index come up before the cast cuts the fraction: for 0 to
        // 3 a draw of 0.9 gives 3.599, hence 3.
        particle->textureCoordsCurrent =
            static_cast<unsigned short>(start + (end + 0.999f - start) * PURandom::engine01());
    } else {
        particle->textureCoordsCurrent = _particleTextureCoords;
    }
}

float PUEmitter::calculateTotalTimeToLive() {
    return _dynamicAttributeHelper.evaluate(_dynTotalTimeToLive, techniqueTime(), 10.0f);
}

void PUEmitter::initParticleDimensions(PUParticle3D* particle) {
    const float t = techniqueTime();
    const Vec3& s = _emitterScale;
    // The common size wins over the single axes. If it was set to null, the next choices apply.
    if (_dynParticleAllDimensionsSet && _dynParticleAllDimensions) {
        const float v = _dynParticleAllDimensions->getValue(t);
        particle->setOwnSize(v * s.x, v * s.y, v * s.z);
        return;
    }
    // As soon as one axis is set, the technique's defaults no longer apply and axes left unset get
    // 0.
    if (_dynParticleWidthSet || _dynParticleHeightSet || _dynParticleDepthSet) {
        const float w = _dynParticleWidthSet ? _dynamicAttributeHelper.evaluate(_dynParticleWidth, t, 0.0f) : 0.0f;
        const float h = _dynParticleHeightSet ? _dynamicAttributeHelper.evaluate(_dynParticleHeight, t, 0.0f) : 0.0f;
        const float d = _dynParticleDepthSet ? _dynamicAttributeHelper.evaluate(_dynParticleDepth, t, 0.0f) : 0.0f;
        particle->setOwnSize(w * s.x, h * s.y, d * s.z);
        return;
    }
    PUParticleSystem3D* technique = getOwnerTechnique();
    if (technique) {
        particle->width = s.x * technique->getDefaultWidth();
        particle->height = s.y * technique->getDefaultHeight();
        particle->depth = s.z * technique->getDefaultDepth();
    }
    particle->updateRadius();
}

void PUEmitter::initParticle(PUParticle3D* particle) {
    particle->parentEmitter = this;
    // Position comes before direction because an emitter may derive the direction from the point
    // it chose; velocity comes after direction because it scales it.
    initParticlePosition(particle);
    initParticleDirection(particle);
    initParticleVelocity(particle);
    initParticleOrientation(particle);
    initParticleMass(particle);
    initParticleColor(particle);
    initParticleTextureCoords(particle);
    particle->totalTimeToLive = calculateTotalTimeToLive();
    particle->timeToLive = particle->totalTimeToLive;
    initParticleDimensions(particle);
}

void PUEmitter::copyAttributesTo(PUEmitter* emitter) {
    emitter->_name = _name;
    emitter->_emitterType = _emitterType;
    emitter->_emitsName = _emitsName;
    // The target is not shared: the copy finds its own by name in prepare.
    emitter->_emitsEntity = nullptr;
    emitter->_emitsType = _emitsType;
    emitter->_position = _position;
    emitter->_isEnabled = _isEnabled;
    emitter->_originEnabled = _originEnabled;
    emitter->_originEnabledSet = _originEnabledSet;
    emitter->_particleDirection = _particleDirection;
    emitter->_originalParticleDirection = _originalParticleDirection;
    emitter->_upVector = _upVector;
    emitter->_particleOrientation = _particleOrientation;
    emitter->_particleOrientationRangeStart = _particleOrientationRangeStart;
    emitter->_particleOrientationRangeEnd = _particleOrientationRangeEnd;
    emitter->_particleOrientationRangeSet = _particleOrientationRangeSet;
    emitter->_isMarkedForEmission = _isMarkedForEmission;
    emitter->_particleSystem = _particleSystem;
    emitter->_autoDirection = _autoDirection;
    // Goes through the setter, so the copy starts with its forced emission not yet executed.
    emitter->setForceEmission(_forceEmission);
    emitter->_dynDurationSet = _dynDurationSet;
    emitter->_dynRepeatDelaySet = _dynRepeatDelaySet;
    emitter->_dynParticleAllDimensionsSet = _dynParticleAllDimensionsSet;
    emitter->_dynParticleWidthSet = _dynParticleWidthSet;
    emitter->_dynParticleHeightSet = _dynParticleHeightSet;
    emitter->_dynParticleDepthSet = _dynParticleDepthSet;
    emitter->_emitterScale = _emitterScale;
    emitter->_particleColor = _particleColor;
    emitter->_particleColorRangeStart = _particleColorRangeStart;
    emitter->_particleColorRangeEnd = _particleColorRangeEnd;
    emitter->_particleColorRangeSet = _particleColorRangeSet;
    emitter->_particleTextureCoords = _particleTextureCoords;
    emitter->_particleTextureCoordsRangeStart = _particleTextureCoordsRangeStart;
    emitter->_particleTextureCoordsRangeEnd = _particleTextureCoordsRangeEnd;
    emitter->_particleTextureCoordsRangeSet = _particleTextureCoordsRangeSet;
    emitter->_keepLocal = _keepLocal;

    // Attributes are cloned, since each emitter deletes its own. This comes after _isEnabled and
    // _particleSystem are copied, because the duration and delay setters read the state and the
    // time to start the clocks.
    emitter->setDynEmissionRate(cloneOf(_dynEmissionRate));
    emitter->setDynTotalTimeToLive(cloneOf(_dynTotalTimeToLive));
    emitter->setDynVelocity(cloneOf(_dynVelocity));
    if (_dynDurationSet) emitter->setDynDuration(cloneOf(_dynDuration));
    if (_dynRepeatDelaySet) emitter->setDynRepeatDelay(cloneOf(_dynRepeatDelay));
    emitter->setDynParticleMass(cloneOf(_dynParticleMass));
    emitter->setDynAngle(cloneOf(_dynAngle));
    if (_dynParticleAllDimensionsSet) emitter->setDynParticleAllDimensions(cloneOf(_dynParticleAllDimensions));
    if (_dynParticleWidthSet) emitter->setDynParticleWidth(cloneOf(_dynParticleWidth));
    if (_dynParticleHeightSet) emitter->setDynParticleHeight(cloneOf(_dynParticleHeight));
    if (_dynParticleDepthSet) emitter->setDynParticleDepth(cloneOf(_dynParticleDepth));
}

size_t PUEmitter::footprint() const {
    size_t bytes = PUCosts::kEmitter;
    for (const PUDynamicAttribute* attribute :
         {_dynAngle, _dynEmissionRate, _dynTotalTimeToLive, _dynParticleMass, _dynVelocity, _dynDuration,
          _dynRepeatDelay, _dynParticleAllDimensions, _dynParticleWidth, _dynParticleHeight, _dynParticleDepth}) {
        bytes += PUDynamicAttribute::footprintOf(attribute);
    }
    // Capacity is counted and not length, since it is the room the strings hold.
    return bytes + _name.capacity() + _emitsName.capacity();
}

}  // namespace mosaic
