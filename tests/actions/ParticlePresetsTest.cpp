/*
 * Checks the ready-made particle effects twice over: a table of expected settings run through one
 * parameterised test, and separate tests for rules that a table row cannot show. Both fixtures own
 * a 64 x 64 SceneRenderHarness, which must exist before an effect is created because the expected
 * positions are measured on its window. The tests mostly call update() by hand with chosen time
 * steps and count particles, so no frame is rendered. The last test is the exception: it draws a
 * single particle and reads the pixels back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actions/ParticleExamples.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "support/SceneRenderHarness.h"

namespace particle_presets_test {

using mosaic::ParticleSystem;
using mosaic::ParticleSystemQuad;
using mosaic::Vec2;

struct ParticlePresetCase {
    const char* name;
    // A maker rather than a finished effect: the table is built when the tests are registered,
    // before a fixture has set up its window.
    std::function<ParticleSystemQuad*()> make;
    int total;
    float rate;
    float duration;
    bool additive;
    Vec2 gravity;
    Vec2 position;  // on the 64 x 64 window
    float life;
    // Whole particles due after one step of 0.25 s, the fraction dropped and the total as the cap:
    // Sun has 350 * 0.25 = 87.5, so 87, and Explosion has 7000 * 0.25 = 1750, so its total of 700.
    int emittedIn250ms;
};

// Gives each preset class the same function type, so that different classes fit in one table.
template <typename P>
std::function<ParticleSystemQuad*()> particlePresetMaker() {
    return [] { return P::create(); };
}

class ParticlePresets : public ::testing::TestWithParam<ParticlePresetCase> {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    }
    // Google Test builds a new fixture for each test, so each one starts with its own harness.
    // Another window size would invalidate the positions in the table.
    mosaic::testing::SceneRenderHarness harness{64, 64};
};

TEST_P(ParticlePresets, ParametersAndFirstEmission) {
    const ParticlePresetCase& c = GetParam();
    ParticleSystemQuad* p = c.make();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), c.total);
    // The tolerance scales with the rate, 0.07 for 7000 and 0.0001 for 10, as thirds and sevenths
    // are not exact in a float.
    EXPECT_NEAR(p->getEmissionRate(), c.rate, c.rate * 1e-5f);
    EXPECT_FLOAT_EQ(p->getDuration(), c.duration);
    EXPECT_EQ(p->isBlendAdditive(), c.additive);
    EXPECT_EQ(p->getGravity(), c.gravity);
    EXPECT_EQ(p->getPosition(), c.position);
    EXPECT_FLOAT_EQ(p->getLife(), c.life);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_FLOAT_EQ(p->getEndSize(), ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    ASSERT_NE(p->getTexture(), nullptr);
    // The same pointer as the cache entry: the preset shares the cached texture and has not made
    // its own.
    EXPECT_EQ(p->getTexture(), mosaic::Director::getInstance()->getTextureCache()->getTextureForKey("/__firePngData"));
    // This must be the first update, since the expected count starts from an empty system.
    p->update(0.25f);
    EXPECT_EQ(p->getParticleCount(), c.emittedIn250ms);
}

// In most rows the rate is the total divided by the life, as in Galaxy with 200 / 4 = 50.
// Explosion divides by its duration instead, 700 / 0.1 = 7000, while Snow and Rain have fixed
// rates of 10 and 20.
INSTANTIATE_TEST_SUITE_P(
    All, ParticlePresets,
    mosaic_params::Values(
        ParticlePresetCase{"Fire", particlePresetMaker<mosaic::ParticleFire>(), 250, 250 / 3.0f, -1, true,
                           {0, 0}, {32, 60}, 3, 20},
        ParticlePresetCase{"Fireworks", particlePresetMaker<mosaic::ParticleFireworks>(), 1500, 1500 / 3.5f, -1,
                           false, {0, -90}, {32, 32}, 3.5f, 107},
        ParticlePresetCase{"Sun", particlePresetMaker<mosaic::ParticleSun>(), 350, 350, -1, true, {0, 0},
                           {32, 32}, 1, 87},
        ParticlePresetCase{"Galaxy", particlePresetMaker<mosaic::ParticleGalaxy>(), 200, 50, -1, true, {0, 0},
                           {32, 32}, 4, 12},
        ParticlePresetCase{"Flower", particlePresetMaker<mosaic::ParticleFlower>(), 250, 62.5f, -1, true, {0, 0},
                           {32, 32}, 4, 15},
        ParticlePresetCase{"Meteor", particlePresetMaker<mosaic::ParticleMeteor>(), 150, 75, -1, true,
                           {-200, 200}, {32, 32}, 2, 18},
        ParticlePresetCase{"Spiral", particlePresetMaker<mosaic::ParticleSpiral>(), 500, 500 / 12.0f, -1, false,
                           {0, 0}, {32, 32}, 12, 10},
        ParticlePresetCase{"Explosion", particlePresetMaker<mosaic::ParticleExplosion>(), 700, 7000, 0.1f, false,
                           {0, 0}, {32, 32}, 5, 700},
        ParticlePresetCase{"Smoke", particlePresetMaker<mosaic::ParticleSmoke>(), 200, 50, -1, false, {0, 0},
                           {32, 0}, 4, 12},
        ParticlePresetCase{"Snow", particlePresetMaker<mosaic::ParticleSnow>(), 700, 10, -1, false, {0, -1},
                           {32, 74}, 45, 2},
        ParticlePresetCase{"Rain", particlePresetMaker<mosaic::ParticleRain>(), 1000, 20, -1, false, {10, -10},
                           {32, 64}, 4.5f, 5}),
    [](const ::testing::TestParamInfo<ParticlePresetCase>& info) { return std::string(info.param.name); });

class ParticlePresetRules : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    }
    mosaic::testing::SceneRenderHarness harness{64, 64};
};

// At 7000 particles a second, 0.05 s gives 350. The next 0.06 s would add 420 but stops at the
// total of 700, and the 0.11 s elapsed are past the duration of 0.1 s, so the system turns
// inactive. A second later it is still its parent's child.
TEST_F(ParticlePresetRules, ExplosionBurstsOnceAndStays) {
    mosaic::Node* parent = mosaic::Node::create();
    mosaic::ParticleExplosion* boom = mosaic::ParticleExplosion::create();
    parent->addChild(boom);
    boom->update(0.05f);
    EXPECT_EQ(boom->getParticleCount(), 350);
    EXPECT_TRUE(boom->isActive());
    boom->update(0.06f);
    EXPECT_EQ(boom->getParticleCount(), 700);
    EXPECT_FALSE(boom->isActive());
    boom->update(1.0f);
    EXPECT_EQ(boom->getParent(), parent);
}

// Fire is the contrast: both effects blend additively, but only Fire has its colours scaled by
// opacity, which goes with its premultiplied texture.
TEST_F(ParticlePresetRules, SunStaysAdditiveWithoutPremultipliedColours) {
    mosaic::ParticleSun* sun = mosaic::ParticleSun::create();
    EXPECT_EQ(sun->getBlendFunc(), mosaic::BlendFunc::ADDITIVE);
    EXPECT_FALSE(sun->isOpacityModifyRGB());
    mosaic::ParticleFire* fire = mosaic::ParticleFire::create();
    EXPECT_EQ(fire->getBlendFunc(), mosaic::BlendFunc::ADDITIVE);
    ASSERT_TRUE(fire->getTexture()->hasPremultipliedAlpha());
    EXPECT_TRUE(fire->isOpacityModifyRGB());
}

// Fire's rate is derived from the count, 100 / 3, while its speed stays put. Snow's rate stays 10
// for 50 particles, so the eight steps of 1 s would bring 80 and the total holds them at 50.
TEST_F(ParticlePresetRules, CountChangesOnlyTheRateThatFollowsIt) {
    mosaic::ParticleFire* fire = mosaic::ParticleFire::createWithTotalParticles(100);
    EXPECT_EQ(fire->getTotalParticles(), 100);
    EXPECT_NEAR(fire->getEmissionRate(), 100 / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(fire->getSpeed(), 60);
    mosaic::ParticleSnow* snow = mosaic::ParticleSnow::createWithTotalParticles(50);
    EXPECT_FLOAT_EQ(snow->getEmissionRate(), 10);
    // Long lives: none dies before the cap is reached at 5 s.
    for (int i = 0; i < 8; ++i) snow->update(1.0f);
    EXPECT_EQ(snow->getParticleCount(), 50);
}

TEST_F(ParticlePresetRules, TheBuiltInTextureIsAThirtyTwoPixelSoftSpot) {
    mosaic::Texture2D* first = mosaic::loadDefaultParticleTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 32);
    EXPECT_EQ(first->getPixelsHigh(), 32);
    EXPECT_EQ(mosaic::loadDefaultParticleTexture(), first) << "decoded once, then reused from the cache";
    // Drawn, the spot is bright in the middle and fades to nothing at the rim.
    mosaic::Scene* scene = mosaic::Scene::create();
    // One white particle with equal start and end colours and a long life, so the pixels show the
    // texture's own brightness and not a change over time.
    mosaic::ParticleSystemQuad* p = mosaic::ParticleSystemQuad::createWithTotalParticles(1);
    p->setTexture(first);
    p->setPositionType(ParticleSystem::PositionType::EMITTER);
    p->setLife(100);
    p->setStartSize(48);
    p->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    p->setStartColor(mosaic::Color4F(1, 1, 1, 1));
    p->setEndColor(mosaic::Color4F(1, 1, 1, 1));
    p->setPosition(32, 32);
    scene->addChild(p);
    p->addParticles(1);
    harness.run(scene);
    // At size 48 the spot reaches 24 pixels from the centre: offset 8 lies well inside, 20 near
    // the rim and 23 just within the edge.
    EXPECT_GT(harness.pixel(32, 32)[0], 200);
    EXPECT_LT(harness.pixel(32 + 20, 32)[0], harness.pixel(32 + 8, 32)[0]);
    EXPECT_LT(harness.pixel(32 + 23, 32)[0], 30);
}

}  // namespace particle_presets_test
