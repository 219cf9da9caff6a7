/*
 * Simulates particles on the CPU, one float array per property, with the live ones packed at the
 * front. Initialisation weighs the requested count against content limits, charges its memory and
 * allocates the arrays. Each update then emits what is due, ages the particles, fills the gaps of
 * the dead from the end, moves the rest and hands over to updateParticleQuads. The allocated count
 * bounds the arrays, the total is the adjustable target within it, and the particle count is how
 * many are alive. With a batch node, dropped particles must also be blanked in its shared atlas.
 */
#include "engine/actions/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/actions/ParticleBatchNode.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/renderer/Texture2D.h"

namespace mosaic {

namespace {

constexpr float kParticleDegreesToRadians = 0.017453292f;
constexpr float kParticleRadiansToDegrees = 57.29578f;
// What a particle holds once drawn: its 25 arrays' floats, its quad and its
// indices, its quad and indices in the vertex buffers, and the queued copies
// of its quad's uploads (measured: no less than these).
constexpr size_t kParticleBytes = ContentCosts::kParticle2DBytes;
// The 25 is the number of arrays in ParticleData. Adding one means changing this figure and the
// array lists in init, release, copyParticle, copyFrom and swap.
static_assert(kParticleBytes >= 25 * sizeof(float) +
                                    2 * (sizeof(V3F_C4B_T2F_Quad) + 6 * sizeof(uint16_t)) +
                                    8 * sizeof(V3F_C4B_T2F_Quad),
              "a particle's cost is at least what its arrays, quad, indices and uploads hold");

// The argument order matters for a value that is not a number: std::max then keeps its first
// argument, so the result is 0.
float particleClamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

}  // namespace

// ------------------------------------------------------------ ParticleData

bool ParticleData::init(int count) {
    // Frees earlier arrays, so init can be called again, and leaves the pointers null for the
    // clean-up below. A negative count thus also ends with an empty pool.
    release();
    if (count < 0) return false;
    // Widened before multiplying, so a large count does not overflow int.
    const size_t bytes = static_cast<size_t>(count) * sizeof(float);
    float** arrays[] = {&posX, &posY, &startPosX, &startPosY, &colorR, &colorG, &colorB, &colorA,
                        &deltaColorR, &deltaColorG, &deltaColorB, &deltaColorA, &size, &deltaSize,
                        &rotation, &deltaRotation, &timeToLive, &modeA_dirX, &modeA_dirY,
                        &modeA_radialAccel, &modeA_tangentialAccel, &modeB_angle, &modeB_degreesPerSecond,
                        &modeB_radius, &modeB_deltaRadius};
    for (float** array : arrays) {
        // One byte at least, so a system of 0 particles still holds its arrays.
        *array = static_cast<float*>(MemoryRanOut::allocate(std::max<size_t>(bytes, 1)));
        // On failure the arrays already obtained are freed; those not yet reached are still null,
        // which free accepts.
        if (!*array) {
            release();
            return false;
        }
    }
    // Set last, so a capacity above 0 means that every array exists.
    maxCount = count;
    return true;
}

void ParticleData::release() {
    float** arrays[] = {&posX, &posY, &startPosX, &startPosY, &colorR, &colorG, &colorB, &colorA,
                        &deltaColorR, &deltaColorG, &deltaColorB, &deltaColorA, &size, &deltaSize,
                        &rotation, &deltaRotation, &timeToLive, &modeA_dirX, &modeA_dirY,
                        &modeA_radialAccel, &modeA_tangentialAccel, &modeB_angle, &modeB_degreesPerSecond,
                        &modeB_radius, &modeB_deltaRadius};
    for (float** array : arrays) {
        // Nulling the pointer after freeing makes a second release harmless; the destructor and
        // init both rely on that.
        std::free(*array);
        *array = nullptr;
    }
    maxCount = 0;
}

// Overwrites particle p1 with p2; the destination comes first. Neither index is checked, so both
// must lie below maxCount.
void ParticleData::copyParticle(int p1, int p2) {
    float* arrays[] = {posX, posY, startPosX, startPosY, colorR, colorG, colorB, colorA,
                       deltaColorR, deltaColorG, deltaColorB, deltaColorA, size, deltaSize,
                       rotation, deltaRotation, timeToLive, modeA_dirX, modeA_dirY,
                       modeA_radialAccel, modeA_tangentialAccel, modeB_angle, modeB_degreesPerSecond,
                       modeB_radius, modeB_deltaRadius};
    for (float* array : arrays) array[p1] = array[p2];
}

void ParticleData::copyFrom(const ParticleData& other, int count) {
    // Cut to the smaller capacity: copying 300 from a pool of 200 into one of 250 copies 200.
    count = std::min({count, maxCount, other.maxCount});
    if (count <= 0) return;
    float* to[] = {posX, posY, startPosX, startPosY, colorR, colorG, colorB, colorA,
                   deltaColorR, deltaColorG, deltaColorB, deltaColorA, size, deltaSize,
                   rotation, deltaRotation, timeToLive, modeA_dirX, modeA_dirY,
                   modeA_radialAccel, modeA_tangentialAccel, modeB_angle, modeB_degreesPerSecond,
                   modeB_radius, modeB_deltaRadius};
    // Must list the arrays in the same order as the targets above, since they are paired by
    // position.
    const float* from[] = {other.posX, other.posY, other.startPosX, other.startPosY, other.colorR, other.colorG,
                           other.colorB, other.colorA, other.deltaColorR, other.deltaColorG, other.deltaColorB,
                           other.deltaColorA, other.size, other.deltaSize, other.rotation, other.deltaRotation,
                           other.timeToLive, other.modeA_dirX, other.modeA_dirY, other.modeA_radialAccel,
                           other.modeA_tangentialAccel, other.modeB_angle, other.modeB_degreesPerSecond,
                           other.modeB_radius, other.modeB_deltaRadius};
    for (size_t a = 0; a < sizeof to / sizeof to[0]; ++a)
        std::memcpy(to[a], from[a], static_cast<size_t>(count) * sizeof(float));
}

// Exchanges the arrays by pointer, so no particle is copied and nothing can fail.
void ParticleData::swap(ParticleData& other) {
    std::swap(posX, other.posX);
    std::swap(posY, other.posY);
    std::swap(startPosX, other.startPosX);
    std::swap(startPosY, other.startPosY);
    std::swap(colorR, other.colorR);
    std::swap(colorG, other.colorG);
    std::swap(colorB, other.colorB);
    std::swap(colorA, other.colorA);
    std::swap(deltaColorR, other.deltaColorR);
    std::swap(deltaColorG, other.deltaColorG);
    std::swap(deltaColorB, other.deltaColorB);
    std::swap(deltaColorA, other.deltaColorA);
    std::swap(size, other.size);
    std::swap(deltaSize, other.deltaSize);
    std::swap(rotation, other.rotation);
    std::swap(deltaRotation, other.deltaRotation);
    std::swap(timeToLive, other.timeToLive);
    std::swap(modeA_dirX, other.modeA_dirX);
    std::swap(modeA_dirY, other.modeA_dirY);
    std::swap(modeA_radialAccel, other.modeA_radialAccel);
    std::swap(modeA_tangentialAccel, other.modeA_tangentialAccel);
    std::swap(modeB_angle, other.modeB_angle);
    std::swap(modeB_degreesPerSecond, other.modeB_degreesPerSecond);
    std::swap(modeB_radius, other.modeB_radius);
    std::swap(modeB_deltaRadius, other.modeB_deltaRadius);
    // The capacity has to travel with the arrays, or copyFrom would clamp to the wrong size.
    std::swap(maxCount, other.maxCount);
}

// ---------------------------------------------------------- ParticleSystem

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    _particleData.release();
    _contentCharge.reset();
    safeRelease(_texture);
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return initAutoreleased(new (std::nothrow) ParticleSystem(),
                            [&](ParticleSystem& system) { return system.initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    return initAutoreleased(new (std::nothrow) ParticleSystem(), [&](ParticleSystem& system) {
        return system.initWithTotalParticles(numberOfParticles);
    });
}

// 150 is the count when the caller names none.
bool ParticleSystem::init() { return initWithTotalParticles(150); }

// Answers the count the content limits grant, which callers must use in place of the request; -1
// marks a negative request and 0 stays 0.
int ParticleSystem::weighParticles(int requested) const {
    if (requested <= 0) return requested < 0 ? -1 : 0;
    mosaic::LoadBudget budget(_plistFile.empty() ? std::string("a particle system") : _plistFile);
    return static_cast<int>(budget.takeUpTo(
        "particles", static_cast<size_t>(requested), kParticleBytes,
        mosaic::ContentLimits::kMaxParticlesPerSystem, "a system (each is moved every frame)"));
}

std::string ParticleSystem::contentName() const {
    return _plistFile.empty() ? std::string("a particle system") : "particle system " + _plistFile;
}

bool ParticleSystem::holdParticles(int wanted) {
    // The new pool is charged in place of what the system held, so a scene
    // of many systems meets the limit one large system does; past the room
    // of all loaded content it is refused whole (the account says so once
    // for the scene) and the system keeps the pool it held.
    const size_t needed = wanted > 0 ? static_cast<size_t>(wanted) * kParticleBytes : 0;
    // Shrinking or staying equal needs no new room, so the old charge is replaced by the smaller
    // one without asking.
    if (needed <= _contentCharge.bytes()) {
        _contentCharge.reset();
        _contentCharge.hold(needed);
        return true;
    }
    // Growth asks for the difference alone: going from 100 to 150 particles charges 50 more.
    return _contentCharge.charge(needed - _contentCharge.bytes(), contentName(),
                                 (std::to_string(wanted) + " particles").c_str());
}

// Moves the target without reallocating. With 200 allocated, asking for 500 gives 200 and asking
// for 50 gives 50, after which it can be raised to 200 again. Live particles above a lowered total
// are dropped by update.
void ParticleSystem::setTotalParticles(int totalParticles) {
    // The arrays hold what was allocated; more would be counted but never made.
    _totalParticles = std::min(weighParticles(totalParticles), _allocatedParticles);
    // A negative request comes back from weighParticles as -1 and ends up as an empty system here,
    // whereas initWithTotalParticles refuses it.
    if (_totalParticles < 0) _totalParticles = 0;
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    numberOfParticles = weighParticles(numberOfParticles);
    if (numberOfParticles < 0) {
        mosaic::log("%s: a negative number of particles; not made",
                    _plistFile.empty() ? "a particle system" : _plistFile.c_str());
        return false;
    }
    // Asked before the old arrays are released, so a refusal leaves the system with the pool it
    // had.
    if (!holdParticles(numberOfParticles)) return false;
    _particleData.release();
    _totalParticles = numberOfParticles;
    if (!_particleData.init(numberOfParticles)) {
        // No arrays exist after a failed allocation, so nothing may stay charged for them.
        _contentCharge.reset();
        return false;
    }
    // The bound that addParticles and setTotalParticles rely on; it must match the size of the
    // arrays just made.
    _allocatedParticles = numberOfParticles;
    _isActive = true;
    // Defaults that a preset or the caller may change afterwards; initialising again puts them
    // back.
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::WORLD;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    return true;
}

// Steps a 16-bit generator and answers a value from -1 up to, but not including, 1. The caller
// keeps the state, so a sequence depends on its seed alone.
float ParticleSystem::nextRandomMinus1To1(uint32_t& state) {
    state = (state * 33797u + 1u) & 0xFFFFu;
    // Puts 15 random bits into the fraction of a float whose exponent stands for 2 to 4;
    // subtracting 3 centres it on 0. State 0 steps to 1, giving about 2.00006 and so -0.99994; low
    // bits of 0x4000 give exactly 3 and so 0.
    const uint32_t bits = 0x40000000u | ((state & 0x7FFFu) << 8);
    float value;
    // Copying the bytes reinterprets the bits without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value - 3.0f;
}

void ParticleSystem::addParticles(int count) {
    // Callers (scripts among them) may ask for more than fits: the arrays
    // hold allocatedParticles entries and nothing may be written past them.
    count = std::min(count, _allocatedParticles - _particleCount);
    if (count <= 0) return;

    // One call to rand seeds the whole batch; further numbers come from the local generator.
    uint32_t seed = static_cast<uint32_t>(std::rand()) & 0xFFFFu;
    auto R = [&seed] { return nextRandomMinus1To1(seed); };

    const int start = _particleCount;
    const int end = start + count;
    // The count already includes the new particles while their entries from start to end are still
    // being filled.
    _particleCount = end;
    ParticleData& d = _particleData;

    // Comes first because the rates of change below divide by it. A life cut to 0 makes those
    // rates infinite or not a number, but with a dt of 0 or more update removes such a particle
    // before using them.
    for (int i = start; i < end; ++i) d.timeToLive[i] = std::max(0.0f, _life + _lifeVar * R());
    // Positions are offsets from the emitter; where the emitter stood is kept apart in startPosX
    // and startPosY.
    for (int i = start; i < end; ++i) d.posX[i] = _sourcePosition.x + _posVar.x * R();
    for (int i = start; i < end; ++i) d.posY[i] = _sourcePosition.y + _posVar.y * R();

    for (int i = start; i < end; ++i) d.colorR[i] = particleClamp01(_startColor.r + _startColorVar.r * R());
    for (int i = start; i < end; ++i) d.colorG[i] = particleClamp01(_startColor.g + _startColorVar.g * R());
    for (int i = start; i < end; ++i) d.colorB[i] = particleClamp01(_startColor.b + _startColorVar.b * R());
    for (int i = start; i < end; ++i) d.colorA[i] = particleClamp01(_startColor.a + _startColorVar.a * R());

    // Holds the end colour for the moment; the next loops turn it into change per second. Red
    // going from 0.76 to 0 over 3 s becomes about -0.253.
    for (int i = start; i < end; ++i) d.deltaColorR[i] = particleClamp01(_endColor.r + _endColorVar.r * R());
    for (int i = start; i < end; ++i) d.deltaColorG[i] = particleClamp01(_endColor.g + _endColorVar.g * R());
    for (int i = start; i < end; ++i) d.deltaColorB[i] = particleClamp01(_endColor.b + _endColorVar.b * R());
    for (int i = start; i < end; ++i) d.deltaColorA[i] = particleClamp01(_endColor.a + _endColorVar.a * R());

    for (int i = start; i < end; ++i) d.deltaColorR[i] = (d.deltaColorR[i] - d.colorR[i]) / d.timeToLive[i];
    for (int i = start; i < end; ++i) d.deltaColorG[i] = (d.deltaColorG[i] - d.colorG[i]) / d.timeToLive[i];
    for (int i = start; i < end; ++i) d.deltaColorB[i] = (d.deltaColorB[i] - d.colorB[i]) / d.timeToLive[i];
    for (int i = start; i < end; ++i) d.deltaColorA[i] = (d.deltaColorA[i] - d.colorA[i]) / d.timeToLive[i];

    for (int i = start; i < end; ++i) d.size[i] = std::max(0.0f, _startSize + _startSizeVar * R());
    // The marker value is compared exactly and means no growth; taken as a size it would be
    // clamped to 0 and shrink the particles away.
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        for (int i = start; i < end; ++i) d.deltaSize[i] = 0;
    } else {
        for (int i = start; i < end; ++i) {
            const float endSize = std::max(0.0f, _endSize + _endSizeVar * R());
            d.deltaSize[i] = (endSize - d.size[i]) / d.timeToLive[i];
        }
    }

    for (int i = start; i < end; ++i) d.rotation[i] = _startSpin + _startSpinVar * R();
    for (int i = start; i < end; ++i) {
        const float endSpin = _endSpin + _endSpinVar * R();
        d.deltaRotation[i] = (endSpin - d.rotation[i]) / d.timeToLive[i];
    }

    Vec2 startPoint;
    // Records where the emitter is at birth, in world or parent coordinates. With any other
    // position type the start point stays (0, 0).
    if (_positionType == PositionType::WORLD) {
        startPoint = convertToWorldSpace(Vec2(0.0f, 0.0f));
    } else if (_positionType == PositionType::PARENT) {
        startPoint = _position;
    }
    for (int i = start; i < end; ++i) d.startPosX[i] = startPoint.x;
    for (int i = start; i < end; ++i) d.startPosY[i] = startPoint.y;

    if (_emitterMode == Mode::GRAVITY) {
        for (int i = start; i < end; ++i) d.modeA_radialAccel[i] = _modeA.radialAccel + _modeA.radialAccelVar * R();
        for (int i = start; i < end; ++i)
            d.modeA_tangentialAccel[i] = _modeA.tangentialAccel + _modeA.tangentialAccelVar * R();
        // Turns angle and speed into a velocity: 90 degrees at 60 gives about (0, 60).
        for (int i = start; i < end; ++i) {
            const float a = (_angle + _angleVar * R()) * kParticleDegreesToRadians;
            const float v = _modeA.speed + _modeA.speedVar * R();
            d.modeA_dirX[i] = std::cos(a) * v;
            d.modeA_dirY[i] = std::sin(a) * v;
            // Replaces the start spin with the heading, negated because node rotation runs
            // clockwise: a particle launched straight up gets -90. The rate of spin worked out
            // earlier stays in force.
            if (_modeA.rotationIsDir) d.rotation[i] = -std::atan2(d.modeA_dirY[i], d.modeA_dirX[i]) * kParticleRadiansToDegrees;
        }
        // The modeB arrays stay unwritten for these particles; update reads them only outside
        // gravity mode.
        return;
    }

    for (int i = start; i < end; ++i) d.modeB_radius[i] = _modeB.startRadius + _modeB.startRadiusVar * R();
    for (int i = start; i < end; ++i) d.modeB_angle[i] = (_angle + _angleVar * R()) * kParticleDegreesToRadians;
    // Despite the array's name the stored value is in radians per second, so that update can add
    // it straight to the angle.
    for (int i = start; i < end; ++i)
        d.modeB_degreesPerSecond[i] = (_modeB.rotatePerSecond + _modeB.rotatePerSecondVar * R()) * kParticleDegreesToRadians;
    if (_modeB.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS) {
        for (int i = start; i < end; ++i) d.modeB_deltaRadius[i] = 0;
    } else {
        for (int i = start; i < end; ++i) {
            const float endRadius = _modeB.endRadius + _modeB.endRadiusVar * R();
            d.modeB_deltaRadius[i] = (endRadius - d.modeB_radius[i]) / d.timeToLive[i];
        }
    }
}

// Ends emission but leaves live particles to run out their lives. Clearing the counter keeps a
// part-earned particle from carrying over into a restart.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// Starts emission anew. Old particles are merely marked as expired here; the next update removes
// them.
void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0;
    for (int i = 0; i < _particleCount; ++i) _particleData.timeToLive[i] = 0;
}

bool ParticleSystem::isFull() const { return _particleCount == _totalParticles; }

// A step of 0 moves nothing but still clears expired particles and refreshes the quads.
void ParticleSystem::updateWithNoTime() { update(0.0f); }

// Needs at least one live particle. Counting down first makes the count the index of the one
// dropped: with atlas index 100 and 8 alive, quad 107 is collapsed. Without that the batch would
// go on drawing it.
void ParticleSystem::dropLastParticle() {
    --_particleCount;
    if (_batchNode) _batchNode->disableParticle(_atlasIndex + _particleCount);
}

void ParticleSystem::update(float dt) {
    // The particles moved, in the scene's frame load.
    FrameLoad::current().addWork(
        FrameLoad::Kind::Particles2D,
        static_cast<size_t>(std::max(0, _particleCount)) * ContentCosts::kParticle2DWork);
    // A rate of 0 would be divided by below; such a system emits nothing and its elapsed time
    // stands still.
    if (_isActive && _emissionRate != 0) {
        // Seconds per particle: 50 a second become 0.02.
        const float rate = 1.0f / _emissionRate;
        // A full system saves up no time, so room that opens later is not filled by a burst.
        if (_particleCount < _totalParticles) {
            _emitCounter += dt;
            if (_emitCounter < 0) _emitCounter = 0;
        }
        const float room = static_cast<float>(_totalParticles - _particleCount);
        // The room is a small whole number (negative when the total was
        // lowered); what is due may be anything when a rate from a file is
        // negative or not a number, and then no more than the room is taken.
        const float due = _emitCounter / rate;
        const float least = std::min(room, 0.0f);
        // With a counter of 0.05 and 0.02 s per particle 2.5 are due and 2 are made. A due value
        // that is not a number fails the comparison and falls back to least.
        const int emitCount = static_cast<int>(due > least ? std::min(room, due) : least);
        if (emitCount >= 0) {
            addParticles(emitCount);
        } else {
            // The total was lowered below the live count without a
            // reallocation: the surplus at the end goes at once.
            while (_particleCount > std::max(0, _totalParticles)) dropLastParticle();
        }
        // Takes off the time used by whole particles and keeps the rest, 0.01 s in that example,
        // so low rates stay exact over many frames.
        _emitCounter -= rate * static_cast<float>(emitCount);

        _elapsed += dt;
        if (_elapsed < 0) _elapsed = 0;
        // Checked after emitting, so the frame that passes the duration still emits its share.
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }

    ParticleData& d = _particleData;
    for (int i = 0; i < _particleCount; ++i) d.timeToLive[i] -= dt;

    // Fills each gap with the last live particle. With lives 5, -1, 3, -1 the gap at 1 first drops
    // the dead tail at 3, then takes the particle from 2, leaving 5 and 3. The moved one is known
    // to be alive, so its new place needs no second look. Order is not kept.
    for (int i = 0; i < _particleCount; ++i) {
        if (d.timeToLive[i] > 0) continue;
        while (_particleCount - 1 > i && d.timeToLive[_particleCount - 1] <= 0) dropLastParticle();
        const int last = _particleCount - 1;
        if (last != i) d.copyParticle(i, last);
        dropLastParticle();
        if (_particleCount == 0 && _isAutoRemoveOnFinish) {
            unscheduleUpdate();
            // The parent may hold the last reference.
            if (_parent) _parent->removeChild(this, true);
            // The removal may have destroyed this object, so no member may be touched after it.
            return;
        }
    }

    if (_emitterMode == Mode::GRAVITY) {
        for (int i = 0; i < _particleCount; ++i) {
            const float x = d.posX[i];
            const float y = d.posY[i];
            Vec2 unit;
            if (x != 0 || y != 0) {
                const float length = std::sqrt(x * x + y * y);
                // At or extremely near the emitter there is no direction to push along; unit stays
                // zero, which avoids a division by 0, and gravity alone acts. A particle at (3, 4)
                // gets (0.6, 0.8).
                if (length >= 2e-37f) unit = length == 1.0f ? Vec2(x, y) : Vec2(x / length, y / length);
            }
            const Vec2 radial = unit * d.modeA_radialAccel[i];
            const float t = d.modeA_tangentialAccel[i];
            // The unit vector turned a quarter counterclockwise, so a positive value pushes a
            // particle on the right upwards.
            const Vec2 tangential(-unit.y * t, unit.x * t);
            d.modeA_dirX[i] += (radial.x + tangential.x + _modeA.gravity.x) * dt;
            d.modeA_dirY[i] += (radial.y + tangential.y + _modeA.gravity.y) * dt;
            // Uses the velocity just updated, so this frame's acceleration already counts in the
            // move.
            d.posX[i] += d.modeA_dirX[i] * dt * static_cast<float>(_yCoordFlipped);
            d.posY[i] += d.modeA_dirY[i] * dt * static_cast<float>(_yCoordFlipped);
        }
    } else {
        // Outside gravity mode particles have no velocity: angle and radius advance, and the
        // position is worked out afresh from them. The minus signs put angle 0 to the left of the
        // emitter.
        for (int i = 0; i < _particleCount; ++i) d.modeB_angle[i] += d.modeB_degreesPerSecond[i] * dt;
        for (int i = 0; i < _particleCount; ++i) d.modeB_radius[i] += d.modeB_deltaRadius[i] * dt;
        for (int i = 0; i < _particleCount; ++i) d.posX[i] = -std::cos(d.modeB_angle[i]) * d.modeB_radius[i];
        for (int i = 0; i < _particleCount; ++i)
            d.posY[i] = -std::sin(d.modeB_angle[i]) * d.modeB_radius[i] * static_cast<float>(_yCoordFlipped);
    }

    for (int i = 0; i < _particleCount; ++i) d.colorR[i] += d.deltaColorR[i] * dt;
    for (int i = 0; i < _particleCount; ++i) d.colorG[i] += d.deltaColorG[i] * dt;
    for (int i = 0; i < _particleCount; ++i) d.colorB[i] += d.deltaColorB[i] * dt;
    for (int i = 0; i < _particleCount; ++i) d.colorA[i] += d.deltaColorA[i] * dt;
    // Colours, size and spin follow their per-second rates; size is held at 0, since rounding
    // could otherwise take it just below.
    for (int i = 0; i < _particleCount; ++i) d.size[i] = std::max(0.0f, d.size[i] + d.deltaSize[i] * dt);
    for (int i = 0; i < _particleCount; ++i) d.rotation[i] += d.deltaRotation[i] * dt;

    // Has to follow the compaction and the movement, as the quads are made from the packed arrays.
    updateParticleQuads();
    if (_visible && !_batchNode) postStep();
}

void ParticleSystem::onEnter() {
    // When the script handles the event, the base call and the scheduling are both skipped; onExit
    // mirrors this.
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Node::onEnter();
    // After the action manager and the priority-0 updates.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit))
        return;
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (_texture == texture) return;
    // The new texture is retained before the old one is released; null simply clears it.
    if (texture) texture->retain();
    safeRelease(_texture);
    _texture = texture;
    syncBlendWithTexture();
}

// Fits blending to the texture's alpha. Only the default premultiplied blending is adapted; any
// other choice is kept, with opacity-modifies-RGB off.
void ParticleSystem::syncBlendWithTexture() {
    if (!_texture) return;
    _opacityModifyRGB = false;
    if (_blendFunc != BlendFunc::ALPHA_PREMULTIPLIED) return;
    if (_texture->hasPremultipliedAlpha()) {
        _opacityModifyRGB = true;
    } else {
        // Colours that do not carry their alpha yet need blending that multiplies it in.
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc) {
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    syncBlendWithTexture();
}

bool ParticleSystem::isBlendAdditive() const { return _blendFunc == BlendFunc::ADDITIVE; }

// Sets the blending directly, without syncBlendWithTexture, so opacity-modifies-RGB keeps its
// value; the presets' blend order depends on this.
void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = BlendFunc::ADDITIVE;
        return;
    }
    // Switching additive off picks the blending that suits the texture; having no texture counts
    // as premultiplied.
    if (_texture && !_texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

// Takes no reference, so the batch node has to stay alive for as long as it is set here.
void ParticleSystem::setBatchNode(ParticleBatchNode* batchNode) { _batchNode = batchNode; }

}  // namespace mosaic
