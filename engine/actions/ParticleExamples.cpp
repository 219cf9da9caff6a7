/*
 * Turns constant tables of parameters into ready-made particle effects. A factory allocates the
 * effect and runs init, which passes its default count to initWithTotalParticles; that has the
 * quad system set up its pool first and then copies the effect's table onto it. The order matters,
 * because the emission rate is worked out from the count the pool was really given. Positions are
 * worked out once, from the window size at that moment. The effects share one texture, decoded on
 * first use and then found in the texture cache.
 */
#include "engine/actions/ParticleExamples.h"

#include <new>

#include "engine/actions/ParticleDefaultTexture.h"
#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {

namespace {

// Used both to look the texture up and to add it. The two must agree, or every call would decode
// the image again.
const char* const kParticleDefaultTextureKey = "/__firePngData";

// A point given as a fraction of the window plus a fixed offset, so that a
// preset can sit e.g. centred, or just above the top edge, on any window.
struct WindowPoint {
    float xOfWidth, x;
    float yOfHeight, y;

    // Serves for positions and for spreads alike. On an 800 x 600 window {0.5, 0, 0, 60} gives
    // (400, 60); as a spread, {0.5, 0, 0, 0} gives (400, 0), which around the middle covers the
    // full width.
    Vec2 on(const Size& win) const { return Vec2(win.width * xOfWidth + x, win.height * yOfHeight + y); }
};

// Chooses how emissionRateOf turns the particle count into particles per second.
enum class EmissionRule {
    TotalOverLife,      // a steady stream that keeps the pool full
    TotalOverDuration,  // the whole pool spent within the duration
    Fixed,              // the count only caps the rate given
};

// The order matters because ParticleSystem::syncBlendWithTexture decides on opacity-modifies-RGB
// from the blending in force when the texture arrives, while setBlendAdditive leaves that flag as
// it is.
enum class BlendOrder {
    AfterTexture,
    // The texture then leaves opacity-modifies-RGB off.
    BeforeTexture,
};

// Everything a built-in effect sets on a freshly made system.
struct ParticlePreset {
    // Seconds of emission, or kInfinite. Particles already alive outlast it.
    float duration;
    ParticleSystem::Mode emitterMode;
    Vec2 gravity;
    // Units per second along the launch angle. As with the other Var fields, a particle gets the
    // base value plus or minus a random part of the variance.
    float speed, speedVar;
    float radialAccel, radialAccelVar;
    float tangentialAccel, tangentialAccelVar;
    // Degrees, counterclockwise from the right: 90 launches upwards and -90 downwards. A variance
    // of 360 covers all directions.
    float angle, angleVar;
    WindowPoint position;
    WindowPoint posVar;
    float life, lifeVar;
    float startSize, startSizeVar;
    // Has no variance beside it; kSameSize keeps a particle at the size it was born with.
    float endSize;
    EmissionRule emission;
    // Particles per second, read only under EmissionRule::Fixed; the other rules derive the rate
    // and their tables hold 0 here.
    float fixedEmissionRate;
    Color4F startColor, startColorVar;
    Color4F endColor, endColorVar;
    bool blendAdditive;
    BlendOrder blendOrder;
};

constexpr float kInfinite = ParticleSystem::DURATION_INFINITY;
constexpr float kSameSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE;
constexpr ParticleSystem::Mode kGravity = ParticleSystem::Mode::GRAVITY;
constexpr WindowPoint kCentre{0.5f, 0, 0.5f, 0};
constexpr WindowPoint kNowhere{0, 0, 0, 0};

// With the default 250 particles and a life of 3 s this emits about 83 a second. Blending is
// additive, so a colour fading to black fades out of the picture although its alpha stays 1.
const ParticlePreset kFirePreset{
    kInfinite, kGravity, Vec2(0, 0), 60, 20, 0, 0, 0, 0, 90, 10,
    WindowPoint{0.5f, 0, 0, 60}, WindowPoint{0, 40, 0, 20},
    3, 0.25f, 54, 10, kSameSize, EmissionRule::TotalOverLife, 0,
    Color4F(0.76f, 0.25f, 0.12f, 1.0f), Color4F(0, 0, 0, 0), Color4F(0, 0, 0, 1), Color4F(0, 0, 0, 0),
    true, BlendOrder::AfterTexture};

// Launched at 180 against a gravity of -90, a spark going straight up peaks after 2 s, 180 units
// above the source, and is back at source height after 4 s.
const ParticlePreset kFireworksPreset{
    kInfinite, kGravity, Vec2(0, -90), 180, 50, 0, 0, 0, 0, 90, 20,
    kCentre, kNowhere,
    3.5f, 1, 8, 2, kSameSize, EmissionRule::TotalOverLife, 0,
    Color4F(0.5f, 0.5f, 0.5f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0.1f),
    Color4F(0.1f, 0.1f, 0.1f, 0.2f), Color4F(0.1f, 0.1f, 0.1f, 0.2f),
    false, BlendOrder::AfterTexture};

// The one table that sets blending before the texture. Lives run from 0.5 to 1.5 s in all
// directions, which keeps the glow close to the centre.
const ParticlePreset kSunPreset{
    kInfinite, kGravity, Vec2(0, 0), 20, 5, 0, 0, 0, 0, 90, 360,
    kCentre, kNowhere,
    1, 0.5f, 30, 10, kSameSize, EmissionRule::TotalOverLife, 0,
    Color4F(0.76f, 0.25f, 0.12f, 1.0f), Color4F(0, 0, 0, 0), Color4F(0, 0, 0, 1), Color4F(0, 0, 0, 0),
    true, BlendOrder::BeforeTexture};

// The negative radial acceleration pulls particles back towards the source while the positive
// tangential one pushes them counterclockwise; together they bend straight launches into a swirl.
const ParticlePreset kGalaxyPreset{
    kInfinite, kGravity, Vec2(0, 0), 60, 10, -80, 0, 80, 0, 90, 360,
    kCentre, kNowhere,
    4, 1, 37, 10, kSameSize, EmissionRule::TotalOverLife, 0,
    Color4F(0.12f, 0.25f, 0.76f, 1.0f), Color4F(0, 0, 0, 0), Color4F(0, 0, 0, 1), Color4F(0, 0, 0, 0),
    true, BlendOrder::AfterTexture};

// A start colour of 0.5 with a variance of 0.5 lets each of red, green and blue fall anywhere from
// 0 to 1.
const ParticlePreset kFlowerPreset{
    kInfinite, kGravity, Vec2(0, 0), 80, 10, -60, 0, 15, 0, 90, 360,
    kCentre, kNowhere,
    4, 1, 30, 10, kSameSize, EmissionRule::TotalOverLife, 0,
    Color4F(0.5f, 0.5f, 0.5f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0.5f), Color4F(0, 0, 0, 1), Color4F(0, 0, 0, 0),
    true, BlendOrder::AfterTexture};

// Gravity points up and to the left and outweighs the launch speed of about 15: after 2 s it alone
// has carried a particle some 400 units along each axis.
const ParticlePreset kMeteorPreset{
    kInfinite, kGravity, Vec2(-200, 200), 15, 5, 0, 0, 0, 0, 90, 360,
    kCentre, kNowhere,
    2, 1, 60, 10, kSameSize, EmissionRule::TotalOverLife, 0,
    Color4F(0.2f, 0.4f, 0.7f, 1.0f), Color4F(0, 0, 0.2f, 0.1f), Color4F(0, 0, 0, 1), Color4F(0, 0, 0, 0),
    true, BlendOrder::AfterTexture};

// Speed, angle, life and accelerations have no variance, so particles follow one and the same path
// from the source, one behind the other. A variance in any of them would blur the curve.
const ParticlePreset kSpiralPreset{
    kInfinite, kGravity, Vec2(0, 0), 150, 0, -380, 0, 45, 0, 90, 0,
    kCentre, kNowhere,
    12, 0, 20, 0, kSameSize, EmissionRule::TotalOverLife, 0,
    Color4F(0.5f, 0.5f, 0.5f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0),
    Color4F(0.5f, 0.5f, 0.5f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0),
    false, BlendOrder::AfterTexture};

// 700 particles over 0.1 s make a rate of 7000 a second, so the pool is spent within a few frames.
const ParticlePreset kExplosionPreset{
    0.1f, kGravity, Vec2(0, 0), 70, 40, 0, 0, 0, 0, 90, 360,
    kCentre, kNowhere,
    5, 2, 15, 10, kSameSize, EmissionRule::TotalOverDuration, 0,
    Color4F(0.7f, 0.1f, 0.2f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0),
    Color4F(0.5f, 0.5f, 0.5f, 0), Color4F(0.5f, 0.5f, 0.5f, 0),
    false, BlendOrder::AfterTexture};

// Blended normally rather than additively, so dark smoke can cover what lies behind it; additive
// blending could only brighten.
const ParticlePreset kSmokePreset{
    kInfinite, kGravity, Vec2(0, 0), 25, 10, 0, 0, 0, 0, 90, 5,
    WindowPoint{0.5f, 0, 0, 0}, WindowPoint{0, 20, 0, 0},
    4, 1, 60, 10, kSameSize, EmissionRule::TotalOverLife, 0,
    Color4F(0.8f, 0.8f, 0.8f, 1.0f), Color4F(0.02f, 0.02f, 0.02f, 0), Color4F(0, 0, 0, 1), Color4F(0, 0, 0, 0),
    false, BlendOrder::AfterTexture};

// A fixed rate: the flakes fall for long, so the count only caps them.
const ParticlePreset kSnowPreset{
    kInfinite, kGravity, Vec2(0, -1), 5, 1, 0, 1, 0, 1, -90, 5,
    WindowPoint{0.5f, 0, 1, 10}, WindowPoint{0.5f, 0, 0, 0},
    45, 15, 10, 5, kSameSize, EmissionRule::Fixed, 10,
    Color4F(1, 1, 1, 1), Color4F(0, 0, 0, 0), Color4F(1, 1, 1, 0), Color4F(0, 0, 0, 0),
    false, BlendOrder::AfterTexture};

// At 20 drops a second living 4.5 s about 90 are alive at once, far below the default count of
// 1000. Raising the count therefore does not thicken the rain; the rate does.
const ParticlePreset kRainPreset{
    kInfinite, kGravity, Vec2(10, -10), 130, 30, 0, 1, 0, 1, -90, 5,
    WindowPoint{0.5f, 0, 1, 0}, WindowPoint{0.5f, 0, 0, 0},
    4.5f, 0, 4, 2, kSameSize, EmissionRule::Fixed, 20,
    Color4F(0.7f, 0.8f, 1.0f, 1.0f), Color4F(0, 0, 0, 0), Color4F(0.7f, 0.8f, 1.0f, 0.5f), Color4F(0, 0, 0, 0),
    false, BlendOrder::AfterTexture};

// Answers particles per second. The tables using the first two rules must have a positive life or
// duration, since it is the divisor.
float emissionRateOf(const ParticlePreset& preset, int totalParticles) {
    switch (preset.emission) {
        case EmissionRule::TotalOverLife:
            // Births then balance deaths: 200 particles living 4 s need 50 a second, and 50 x 4
            // fills the pool of 200 again.
            return static_cast<float>(totalParticles) / preset.life;
        case EmissionRule::TotalOverDuration:
            return static_cast<float>(totalParticles) / preset.duration;
        case EmissionRule::Fixed:
            break;
    }
    return preset.fixedEmissionRate;
}

// Sets a preset on a system whose base initialisation has just succeeded.
bool applyParticlePreset(ParticleSystemQuad& system, const Size& win, const ParticlePreset& preset) {
    // At most one of the two blend calls runs, depending on the table; this one has to stay ahead
    // of setTexture.
    if (preset.blendOrder == BlendOrder::BeforeTexture) system.setBlendAdditive(preset.blendAdditive);
    system.setDuration(preset.duration);
    system.setEmitterMode(preset.emitterMode);
    system.setGravity(preset.gravity);
    system.setSpeed(preset.speed);
    system.setSpeedVar(preset.speedVar);
    system.setRadialAccel(preset.radialAccel);
    system.setRadialAccelVar(preset.radialAccelVar);
    system.setTangentialAccel(preset.tangentialAccel);
    system.setTangentialAccelVar(preset.tangentialAccelVar);
    system.setAngle(preset.angle);
    system.setAngleVar(preset.angleVar);
    const Vec2 position = preset.position.on(win);
    system.setPosition(position.x, position.y);
    system.setPosVar(preset.posVar.on(win));
    system.setLife(preset.life);
    system.setLifeVar(preset.lifeVar);
    system.setStartSize(preset.startSize);
    system.setStartSizeVar(preset.startSizeVar);
    system.setEndSize(preset.endSize);
    // Asks the system for its count instead of using the caller's request, which the base
    // initialisation may have cut down. This is why the preset can be applied only after that
    // step.
    system.setEmissionRate(emissionRateOf(preset, system.getTotalParticles()));
    system.setStartColor(preset.startColor);
    system.setStartColorVar(preset.startColorVar);
    system.setEndColor(preset.endColor);
    system.setEndColorVar(preset.endColorVar);
    // A texture that cannot be loaded is no failure: the system keeps its other settings and is
    // still made.
    if (Texture2D* texture = loadDefaultParticleTexture()) system.setTexture(texture);
    if (preset.blendOrder == BlendOrder::AfterTexture) system.setBlendAdditive(preset.blendAdditive);
    // Answers true so that the callers can chain it after the base initialisation with &&.
    return true;
}

}  // namespace

Texture2D* loadDefaultParticleTexture() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (Texture2D* texture = cache->getTextureForKey(kParticleDefaultTextureKey)) return texture;
    Image* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    Texture2D* texture = nullptr;
    // When decoding fails nothing enters the cache, so the next call tries again.
    if (image->initWithImageData(kParticleDefaultTexturePng, kParticleDefaultTexturePngSize))
        texture = cache->addImage(image, kParticleDefaultTextureKey);
    // Gives up the reference from new, whether or not decoding worked.
    image->release();
    return texture;
}

// Defines both factories of one effect: create goes through init and its default count, the other
// passes the caller's count. They are members because the constructors are protected.
#define MOSAIC_PARTICLE_PRESET_CREATE(Preset)                                                             \
    Preset* Preset::create() {                                                                            \
        return initAutoreleased(new (std::nothrow) Preset(), [](Preset& p) { return p.init(); });         \
    }                                                                                                     \
    Preset* Preset::createWithTotalParticles(int numberOfParticles) {                                     \
        return initAutoreleased(new (std::nothrow) Preset(),                                              \
                                [&](Preset& p) { return p.initWithTotalParticles(numberOfParticles); }); \
    }

// An effect needs a line here as well as its table and its initWithTotalParticles.
MOSAIC_PARTICLE_PRESET_CREATE(ParticleFire)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleFireworks)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleSun)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleGalaxy)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleFlower)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleMeteor)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleSpiral)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleExplosion)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleSmoke)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleSnow)
MOSAIC_PARTICLE_PRESET_CREATE(ParticleRain)

#undef MOSAIC_PARTICLE_PRESET_CREATE

bool ParticleFire::initWithTotalParticles(int numberOfParticles) {
    // The && stops at a failed base initialisation, so the preset is never set on a system without
    // a pool. The same holds for the effects below.
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kFirePreset);
}

bool ParticleFireworks::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kFireworksPreset);
}

bool ParticleSun::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kSunPreset);
}

bool ParticleGalaxy::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kGalaxyPreset);
}

bool ParticleFlower::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kFlowerPreset);
}

bool ParticleMeteor::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kMeteorPreset);
}

bool ParticleSpiral::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kSpiralPreset);
}

bool ParticleExplosion::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kExplosionPreset);
}

bool ParticleSmoke::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kSmokePreset);
}

bool ParticleSnow::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kSnowPreset);
}

bool ParticleRain::initWithTotalParticles(int numberOfParticles) {
    return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) &&
           applyParticlePreset(*this, _director->getWinSize(), kRainPreset);
}

}  // namespace mosaic
