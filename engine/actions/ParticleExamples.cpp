#include "engine/actions/ParticleExamples.h"

#include <new>

#include "engine/actions/ParticleDefaultTexture.h"
#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {

namespace {

const char* const kParticleDefaultTextureKey = "/__firePngData";

void applyDefaultParticleTexture(ParticleSystemQuad& system) {
    if (Texture2D* texture = loadDefaultParticleTexture()) system.setTexture(texture);
}

}  // namespace

Texture2D* loadDefaultParticleTexture() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (Texture2D* texture = cache->getTextureForKey(kParticleDefaultTextureKey)) return texture;
    Image* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    Texture2D* texture = nullptr;
    if (image->initWithImageData(kParticleDefaultTexturePng, kParticleDefaultTexturePngSize))
        texture = cache->addImage(image, kParticleDefaultTextureKey);
    image->release();
    return texture;
}

#define MOSAIC_PARTICLE_PRESET_CREATE(Preset)                                                             \
    Preset* Preset::create() {                                                                            \
        return initAutoreleased(new (std::nothrow) Preset(), [](Preset& p) { return p.init(); });         \
    }                                                                                                     \
    Preset* Preset::createWithTotalParticles(int numberOfParticles) {                                     \
        return initAutoreleased(new (std::nothrow) Preset(),                                              \
                                [&](Preset& p) { return p.initWithTotalParticles(numberOfParticles); }); \
    }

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
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.speed = 60;
    _modeA.speedVar = 20;
    _angle = 90;
    _angleVar = 10;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, 60);
    _posVar = Vec2(40, 20);
    _life = 3;
    _lifeVar = 0.25f;
    _startSize = 54;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _startColor = Color4F(0.76f, 0.25f, 0.12f, 1.0f);
    _startColorVar = Color4F(0, 0, 0, 0);
    _endColor = Color4F(0, 0, 0, 1);
    _endColorVar = Color4F(0, 0, 0, 0);
    applyDefaultParticleTexture(*this);
    setBlendAdditive(true);
    return true;
}

bool ParticleFireworks::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, -90);
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.speed = 180;
    _modeA.speedVar = 50;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    _angle = 90;
    _angleVar = 20;
    _life = 3.5f;
    _lifeVar = 1;
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _startColor = Color4F(0.5f, 0.5f, 0.5f, 1.0f);
    _startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.1f);
    _endColor = Color4F(0.1f, 0.1f, 0.1f, 0.2f);
    _endColorVar = Color4F(0.1f, 0.1f, 0.1f, 0.2f);
    _startSize = 8;
    _startSizeVar = 2;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    applyDefaultParticleTexture(*this);
    setBlendAdditive(false);
    return true;
}

bool ParticleSun::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    // Additive first: the texture then leaves opacity-modifies-RGB off.
    setBlendAdditive(true);
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.speed = 20;
    _modeA.speedVar = 5;
    _angle = 90;
    _angleVar = 360;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    _posVar = Vec2(0, 0);
    _life = 1;
    _lifeVar = 0.5f;
    _startSize = 30;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _startColor = Color4F(0.76f, 0.25f, 0.12f, 1.0f);
    _startColorVar = Color4F(0, 0, 0, 0);
    _endColor = Color4F(0, 0, 0, 1);
    _endColorVar = Color4F(0, 0, 0, 0);
    applyDefaultParticleTexture(*this);
    return true;
}

bool ParticleGalaxy::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 60;
    _modeA.speedVar = 10;
    _modeA.radialAccel = -80;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 80;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 360;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    _posVar = Vec2(0, 0);
    _life = 4;
    _lifeVar = 1;
    _startSize = 37;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _startColor = Color4F(0.12f, 0.25f, 0.76f, 1.0f);
    _startColorVar = Color4F(0, 0, 0, 0);
    _endColor = Color4F(0, 0, 0, 1);
    _endColorVar = Color4F(0, 0, 0, 0);
    applyDefaultParticleTexture(*this);
    setBlendAdditive(true);
    return true;
}

bool ParticleFlower::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 80;
    _modeA.speedVar = 10;
    _modeA.radialAccel = -60;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 15;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 360;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    _posVar = Vec2(0, 0);
    _life = 4;
    _lifeVar = 1;
    _startSize = 30;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _startColor = Color4F(0.5f, 0.5f, 0.5f, 1.0f);
    _startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.5f);
    _endColor = Color4F(0, 0, 0, 1);
    _endColorVar = Color4F(0, 0, 0, 0);
    applyDefaultParticleTexture(*this);
    setBlendAdditive(true);
    return true;
}

bool ParticleMeteor::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(-200, 200);
    _modeA.speed = 15;
    _modeA.speedVar = 5;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 360;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    _posVar = Vec2(0, 0);
    _life = 2;
    _lifeVar = 1;
    _startSize = 60;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _startColor = Color4F(0.2f, 0.4f, 0.7f, 1.0f);
    _startColorVar = Color4F(0, 0, 0.2f, 0.1f);
    _endColor = Color4F(0, 0, 0, 1);
    _endColorVar = Color4F(0, 0, 0, 0);
    applyDefaultParticleTexture(*this);
    setBlendAdditive(true);
    return true;
}

bool ParticleSpiral::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 150;
    _modeA.speedVar = 0;
    _modeA.radialAccel = -380;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 45;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 0;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    _posVar = Vec2(0, 0);
    _life = 12;
    _lifeVar = 0;
    _startSize = 20;
    _startSizeVar = 0;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _startColor = Color4F(0.5f, 0.5f, 0.5f, 1.0f);
    _startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0);
    _endColor = Color4F(0.5f, 0.5f, 0.5f, 1.0f);
    _endColorVar = Color4F(0.5f, 0.5f, 0.5f, 0);
    applyDefaultParticleTexture(*this);
    setBlendAdditive(false);
    return true;
}

bool ParticleExplosion::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = 0.1f;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.speed = 70;
    _modeA.speedVar = 40;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 0;
    _angle = 90;
    _angleVar = 360;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    _posVar = Vec2(0, 0);
    _life = 5;
    _lifeVar = 2;
    _startSize = 15;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = static_cast<float>(_totalParticles) / _duration;
    _startColor = Color4F(0.7f, 0.1f, 0.2f, 1.0f);
    _startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0);
    _endColor = Color4F(0.5f, 0.5f, 0.5f, 0);
    _endColorVar = Color4F(0.5f, 0.5f, 0.5f, 0);
    applyDefaultParticleTexture(*this);
    setBlendAdditive(false);
    return true;
}

bool ParticleSmoke::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, 0);
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 0;
    _modeA.speed = 25;
    _modeA.speedVar = 10;
    _angle = 90;
    _angleVar = 5;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, 0);
    _posVar = Vec2(20, 0);
    _life = 4;
    _lifeVar = 1;
    _startSize = 60;
    _startSizeVar = 10;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _startColor = Color4F(0.8f, 0.8f, 0.8f, 1.0f);
    _startColorVar = Color4F(0.02f, 0.02f, 0.02f, 0);
    _endColor = Color4F(0, 0, 0, 1);
    _endColorVar = Color4F(0, 0, 0, 0);
    applyDefaultParticleTexture(*this);
    setBlendAdditive(false);
    return true;
}

bool ParticleSnow::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(0, -1);
    _modeA.speed = 5;
    _modeA.speedVar = 1;
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 1;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 1;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, win.height + 10);
    _posVar = Vec2(win.width / 2, 0);
    _angle = -90;
    _angleVar = 5;
    _life = 45;
    _lifeVar = 15;
    _startSize = 10;
    _startSizeVar = 5;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    // A fixed rate: the flakes fall for long, so the count only caps them.
    _emissionRate = 10;
    _startColor = Color4F(1, 1, 1, 1);
    _startColorVar = Color4F(0, 0, 0, 0);
    _endColor = Color4F(1, 1, 1, 0);
    _endColorVar = Color4F(0, 0, 0, 0);
    applyDefaultParticleTexture(*this);
    setBlendAdditive(false);
    return true;
}

bool ParticleRain::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = Vec2(10, -10);
    _modeA.radialAccel = 0;
    _modeA.radialAccelVar = 1;
    _modeA.tangentialAccel = 0;
    _modeA.tangentialAccelVar = 1;
    _modeA.speed = 130;
    _modeA.speedVar = 30;
    _angle = -90;
    _angleVar = 5;
    const Size win = _director->getWinSize();
    setPosition(win.width / 2, win.height);
    _posVar = Vec2(win.width / 2, 0);
    _life = 4.5f;
    _lifeVar = 0;
    _startSize = 4;
    _startSizeVar = 2;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _emissionRate = 20;
    _startColor = Color4F(0.7f, 0.8f, 1.0f, 1.0f);
    _startColorVar = Color4F(0, 0, 0, 0);
    _endColor = Color4F(0.7f, 0.8f, 1.0f, 0.5f);
    _endColorVar = Color4F(0, 0, 0, 0);
    applyDefaultParticleTexture(*this);
    setBlendAdditive(false);
    return true;
}

}  // namespace mosaic
