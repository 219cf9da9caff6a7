#pragma once

#include "engine/actions/ParticleSystemQuad.h"

namespace mosaic {

class Texture2D;

// The built-in particle texture, decoded once and kept in the texture cache
// under "/__firePngData"; null when it cannot be decoded.
Texture2D* loadDefaultParticleTexture();

// Ready-made effects. Each sets its own parameters in initWithTotalParticles;
// createWithTotalParticles changes only the count (and the emission rate
// where the rate follows the count).

// Flames rising from the bottom of the window.
class ParticleFire : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 250;
    static ParticleFire* create();
    static ParticleFire* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleFire() = default;
};

// Sparks shot upwards that fall back under gravity.
class ParticleFireworks : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 1500;
    static ParticleFireworks* create();
    static ParticleFireworks* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleFireworks() = default;
};

// A glowing ball in the middle of the window.
class ParticleSun : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 350;
    static ParticleSun* create();
    static ParticleSun* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleSun() = default;
};

// A blue swirl spiralling into the centre.
class ParticleGalaxy : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 200;
    static ParticleGalaxy* create();
    static ParticleGalaxy* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleGalaxy() = default;
};

// Petals of random colour circling the centre.
class ParticleFlower : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 250;
    static ParticleFlower* create();
    static ParticleFlower* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleFlower() = default;
};

// A ball blown towards the top-left.
class ParticleMeteor : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 150;
    static ParticleMeteor* create();
    static ParticleMeteor* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleMeteor() = default;
};

// A spiral of long-lived particles.
class ParticleSpiral : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 500;
    static ParticleSpiral* create();
    static ParticleSpiral* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleSpiral() = default;
};

// One burst of 0.1 s; the node stays until removed.
class ParticleExplosion : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 700;
    static ParticleExplosion* create();
    static ParticleExplosion* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleExplosion() = default;
};

// Grey smoke rising from the bottom edge.
class ParticleSmoke : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 200;
    static ParticleSmoke* create();
    static ParticleSmoke* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleSmoke() = default;
};

// Flakes falling slowly from above the top edge.
class ParticleSnow : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 700;
    static ParticleSnow* create();
    static ParticleSnow* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleSnow() = default;
};

// Drops falling fast from the top edge.
class ParticleRain : public ParticleSystemQuad {
public:
    static constexpr int kDefaultTotalParticles = 1000;
    static ParticleRain* create();
    static ParticleRain* createWithTotalParticles(int numberOfParticles);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleRain() = default;
};

}  // namespace mosaic
