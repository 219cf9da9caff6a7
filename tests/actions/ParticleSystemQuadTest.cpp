/*
 * Checks how ParticleSystemQuad turns particles into quads: corner positions, vertex colours,
 * texture coordinates, array sizes, blending, and what reaches the screen. The tests start from
 * makeStill(), which gives a system whose particles keep their colour and size, and then place
 * particles with addParticles(). From there a test either calls updateParticleQuads() and reads
 * the vertices, or adds the system to a scene, runs the harness and reads pixels. The
 * parameterised fixtures derive from ParticleQuads to share its helpers and its 64 x 64 window.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/actions/ParticleExamples.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "support/SceneRenderHarness.h"

namespace particle_system_quad_test {

using mosaic::ParticleSystem;
using mosaic::ParticleSystemQuad;
using mosaic::testing::Rgba;

class ParticleQuads : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    }
    // A still particle system: particles placed by hand, living long.
    ParticleSystemQuad* makeStill(int total) {
        // No texture is set here. A test that expects something on the screen has to set one, and
        // the NoTexture case below depends on its absence.
        ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(total);
        p->setPositionType(ParticleSystem::PositionType::EMITTER);
        // Far longer than a test runs, so no particle dies of age. Tests that look at the emission
        // rate set a shorter life themselves.
        p->setLife(100.0f);
        p->setDuration(ParticleSystem::DURATION_INFINITY);
        p->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        // Equal start and end colours keep the vertex colour constant, whatever the age of the
        // particle.
        p->setStartColor(mosaic::Color4F(1, 1, 1, 1));
        p->setEndColor(mosaic::Color4F(1, 1, 1, 1));
        return p;
    }
    // A raw 2 x 2 texture; raw data is not premultiplied.
    mosaic::Texture2D* rawTexture() {
        // Four pixels of four bytes each, all opaque white, so a drawn particle shows the
        // particle's own colour.
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        auto* texture = new mosaic::Texture2D();
        texture->initWithData(white, 16, mosaic::Texture2D::PixelFormat::RGBA8888, 2, 2, mosaic::Size(2, 2));
        // Hands the reference from new to the autorelease pool, so callers use the texture without
        // releasing it.
        texture->autorelease();
        return texture;
    }
    mosaic::testing::SceneRenderHarness harness{64, 64};
};

// A size of 10 puts the corners 5 from the centre. Turned by 90 degrees, the bottom left corner
// moves from (-5, -5) to (-5, 5), where the top left one was, so a positive spin is clockwise.
TEST_F(ParticleQuads, AQuarterTurnRotatesTheCornersClockwise) {
    ParticleSystemQuad* p = makeStill(1);
    p->setStartSize(10.0f);
    p->setStartSpin(90.0f);
    // The same as the start spin, so the particle has a fixed angle and does not turn with age.
    p->setEndSpin(90.0f);
    p->addParticles(1);
    // Called directly, so the quads are written without any time passing since the particle was
    // placed.
    p->updateParticleQuads();
    const mosaic::V3F_C4B_T2F_Quad& quad = p->getQuads()[0];
    EXPECT_NEAR(quad.bl.vertices.x, -5.0f, 1e-4f);
    EXPECT_NEAR(quad.bl.vertices.y, 5.0f, 1e-4f);
    EXPECT_NEAR(quad.tl.vertices.x, 5.0f, 1e-4f);
    EXPECT_NEAR(quad.tl.vertices.y, 5.0f, 1e-4f);
    EXPECT_NEAR(quad.br.vertices.x, -5.0f, 1e-4f);
    EXPECT_NEAR(quad.br.vertices.y, -5.0f, 1e-4f);
}

struct ParticleColourCase {
    bool opacityModifiesRGB;
    mosaic::Color4F colour;
    Rgba bytes;
};

// ParticleQuads is a plain fixture without a parameter, so the parameter interface is mixed in
// here.
class ParticleQuadColour : public ParticleQuads, public ::testing::WithParamInterface<ParticleColourCase> {};

// Colours become bytes by dropping the fraction, not by rounding. With red 1 and alpha 0.5,
// scaling by opacity gives 0.5 * 255 = 127.5, stored as 127; green gives 0.5 * 0.5 * 255 = 63.75,
// stored as 63. Without the scaling red stays 255 and green is 127.
TEST_P(ParticleQuadColour, VertexBytesAreTruncated) {
    const ParticleColourCase& c = GetParam();
    ParticleSystemQuad* p = makeStill(1);
    p->setOpacityModifyRGB(c.opacityModifiesRGB);
    p->setStartColor(c.colour);
    p->setEndColor(c.colour);
    p->addParticles(1);
    p->updateParticleQuads();
    // Two opposite corners stand for the quad, as the whole particle has one colour.
    for (const mosaic::V3F_C4B_T2F* v : {&p->getQuads()[0].tl, &p->getQuads()[0].br}) {
        EXPECT_EQ(v->colors.r, c.bytes[0]);
        EXPECT_EQ(v->colors.g, c.bytes[1]);
        EXPECT_EQ(v->colors.b, c.bytes[2]);
        EXPECT_EQ(v->colors.a, c.bytes[3]);
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, ParticleQuadColour,
                         mosaic_params::Values(ParticleColourCase{true, {1, 0.5f, 0, 0.5f}, {127, 63, 0, 127}},
                                           ParticleColourCase{false, {1, 0.5f, 0, 0.5f}, {255, 127, 0, 127}},
                                           ParticleColourCase{true, {1, 1, 1, 1}, {255, 255, 255, 255}}));

// The rectangle covers the right half and the top half of a 32 pixel texture: u runs from 16 / 32
// = 0.5 to 1, and v from 0 at the top to 0.5 at the bottom. No particle is alive here, so the
// coordinates belong to the slots and are set before a particle uses them.
TEST_F(ParticleQuads, TextureRectangleSetsTheCoordinatesOfEverySlot) {
    mosaic::Texture2D* texture = mosaic::loadDefaultParticleTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->getPixelsWide(), 32);
    ParticleSystemQuad* p = makeStill(3);
    p->setTextureWithRect(texture, mosaic::Rect(16, 0, 16, 16));
    for (int i = 0; i < 3; ++i) {
        const mosaic::V3F_C4B_T2F_Quad& q = p->getQuads()[i];
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.5f);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.0f);
        EXPECT_FLOAT_EQ(q.br.texCoords.u, 1.0f);
        EXPECT_FLOAT_EQ(q.br.texCoords.v, 0.5f);
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, 0.5f);
        EXPECT_FLOAT_EQ(q.tr.texCoords.u, 1.0f);
    }
}

TEST_F(ParticleQuads, DescriptionNamesTagAndTotal) {
    ParticleSystemQuad* p = makeStill(300);
    p->setTag(5);
    EXPECT_EQ(p->getDescription(), "<ParticleSystemQuad | Tag = 5, Total Particles = 300>");
}

TEST_F(ParticleQuads, LoweringTheTotalKeepsTheArrays) {
    ParticleSystemQuad* p = makeStill(40);
    // Set before the total is lowered, because that call works out the rate again from the life:
    // 20 / 2 = 10 a second.
    p->setLife(2.0f);
    p->addParticles(10);
    p->setTotalParticles(20);
    EXPECT_EQ(p->getTotalParticles(), 20);
    // The capacity stays at 40 although the total is now 20; the two numbers are separate.
    EXPECT_EQ(p->getAllocatedParticles(), 40);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 10.0f);
    // A step of no length emits nothing, so the count read next shows only the removal of the old
    // particles.
    p->update(0.0f);
    EXPECT_EQ(p->getParticleCount(), 0) << "the reset ends every live particle";
}

TEST_F(ParticleQuads, RaisingTheTotalReallocatesAndKeepsTheTextureCoordinates) {
    mosaic::Texture2D* texture = mosaic::loadDefaultParticleTexture();
    ASSERT_NE(texture, nullptr);
    ParticleSystemQuad* p = makeStill(4);
    p->setTexture(texture);
    p->addParticles(4);
    p->setTotalParticles(64);
    EXPECT_EQ(p->getTotalParticles(), 64);
    EXPECT_EQ(p->getAllocatedParticles(), 64);
    ASSERT_NE(p->getQuads(), nullptr);
    // Slot 63 exists only after the growth, so full coordinates here show that the new slots were
    // filled in from the texture set earlier.
    EXPECT_FLOAT_EQ(p->getQuads()[63].br.texCoords.u, 1.0f);
    EXPECT_FLOAT_EQ(p->getQuads()[63].br.texCoords.v, 1.0f);
    // Each quad has 4 vertices and 6 indices. The last index of the last quad, at position 383,
    // names vertex 63 * 4 + 1 = 253.
    EXPECT_EQ(p->getIndices()[63 * 6 + 5], 63 * 4 + 1);
    // The old particles die in the next update; then 64 fit.
    p->update(0.0f);
    p->addParticles(100);
    EXPECT_EQ(p->getParticleCount(), 64);
}

// A script asking for more than a system holds gets what it holds, said in
// one line, and a system that works.
TEST_F(ParticleQuads, AGrowthPastWhatASystemHoldsIsCutWithALine) {
    const int most = int(mosaic::ContentLimits::kMaxParticlesPerSystem);
    ParticleSystemQuad* p = makeStill(8);
    p->addParticles(5);
    ::testing::internal::CaptureStdout();
    p->setTotalParticles(INT_MAX);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::to_string(INT_MAX) + " particles"), std::string::npos) << out;
    EXPECT_NE(out.find("the first " + std::to_string(most) + " are kept"), std::string::npos)
        << out;
    EXPECT_EQ(p->getTotalParticles(), most);
    EXPECT_EQ(p->getAllocatedParticles(), most);
    ASSERT_NE(p->getParticleData().timeToLive, nullptr);
    ASSERT_NE(p->getQuads(), nullptr);
    // Clears out the five particles from before the growth, so the next call can fill the system;
    // its ten extra particles are refused.
    p->update(0.1f);
    p->addParticles(most + 10);
    EXPECT_EQ(p->getParticleCount(), most);
}

// Three systems show the rule: without a texture, turning additive blending off gives the
// premultiplied function; a raw texture gives the non-premultiplied one and leaves colours
// unscaled by opacity; a premultiplied texture gives the premultiplied one and turns that scaling
// on.
TEST_F(ParticleQuads, BlendFollowsTheTexture) {
    ParticleSystemQuad* bare = makeStill(1);
    bare->setBlendAdditive(true);
    EXPECT_TRUE(bare->isBlendAdditive());
    bare->setBlendAdditive(false);
    EXPECT_EQ(bare->getBlendFunc(), mosaic::BlendFunc::ALPHA_PREMULTIPLIED);

    ParticleSystemQuad* raw = makeStill(1);
    raw->setTexture(rawTexture());
    EXPECT_EQ(raw->getBlendFunc(), mosaic::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(raw->isOpacityModifyRGB());
    raw->setBlendAdditive(false);
    EXPECT_EQ(raw->getBlendFunc(), mosaic::BlendFunc::ALPHA_NON_PREMULTIPLIED);

    mosaic::Texture2D* premultiplied = mosaic::loadDefaultParticleTexture();
    ASSERT_NE(premultiplied, nullptr);
    ASSERT_TRUE(premultiplied->hasPremultipliedAlpha());
    ParticleSystemQuad* soft = makeStill(1);
    soft->setTexture(premultiplied);
    EXPECT_TRUE(soft->isOpacityModifyRGB());
    EXPECT_EQ(soft->getBlendFunc(), mosaic::BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(ParticleQuads, NullTextureIsIgnored) {
    ParticleSystemQuad* p = makeStill(1);
    mosaic::Texture2D* texture = rawTexture();
    p->setTexture(texture);
    p->setTexture(nullptr);
    EXPECT_EQ(p->getTexture(), texture);
}

TEST_F(ParticleQuads, DisplayFrameTakesTheWholeTextureOfAnotherFrame) {
    mosaic::Texture2D* soft = mosaic::loadDefaultParticleTexture();
    ASSERT_NE(soft, nullptr);
    ParticleSystemQuad* p = makeStill(2);
    p->setTexture(rawTexture());
    p->setDisplayFrame(mosaic::SpriteFrame::createWithTexture(soft, mosaic::Rect(0, 0, 8, 8)));
    EXPECT_EQ(p->getTexture(), soft);
    // The whole texture, not the frame's corner.
    EXPECT_FLOAT_EQ(p->getQuads()[1].br.texCoords.u, 1.0f);
    EXPECT_FLOAT_EQ(p->getQuads()[1].br.texCoords.v, 1.0f);
    // Narrows the coordinates to 16 / 32 = 0.5 first, so that a reset to the whole texture by the
    // next call would show as 1.
    p->setTextureWithRect(soft, mosaic::Rect(0, 0, 16, 16));
    p->setDisplayFrame(mosaic::SpriteFrame::createWithTexture(soft, mosaic::Rect(0, 0, 8, 8)));
    EXPECT_FLOAT_EQ(p->getQuads()[1].br.texCoords.u, 0.5f) << "the same texture changes nothing";
}

TEST_F(ParticleQuads, ARecreatedContextGetsNewBuffers) {
    ParticleSystemQuad* p = makeStill(3);
    p->listenRendererRecreated();
    EXPECT_NE(p->getVertexBufferName(), 0u);
    // glIsBuffer is false for a name that was generated but never bound, so this asks for more
    // than a nonzero name.
    EXPECT_TRUE(glIsBuffer(p->getVertexBufferName()));
}

// More live particles than one quad command takes: every one is drawn, by
// as many commands as it needs.
TEST_F(ParticleQuads, ParticlesBeyondOneCommandAreAllDrawn) {
    const int total = 20000;
    mosaic::Scene* scene = mosaic::Scene::create();
    ParticleSystemQuad* p = makeStill(total);
    p->setStartSize(2.0f);
    p->setPosition(32, 32);
    p->setTexture(rawTexture());
    scene->addChild(p);
    p->addParticles(total);
    ASSERT_EQ(p->getParticleCount(), total);
    harness.run(scene);
    mosaic::Renderer* renderer = harness.director()->getRenderer();
    // Cleared after the first run, so only the vertices of the following step are counted.
    renderer->clearDrawStats();
    harness.step(1);
    // Six vertices for each quad, 120,000 in all; a lower bound, so that anything else drawn in
    // the frame does no harm.
    EXPECT_GE(renderer->getDrawnVertices(), int64_t(total) * 6);
    EXPECT_GT(harness.pixel(32, 32)[0], 200);
}

// The lit case has both a texture and a live particle; each of the other two takes one of them
// away.
struct ParticleDrawCase {
    const char* name;
    bool textured;
    int particles;
    bool lit;
};

class ParticleQuadDraw : public ParticleQuads, public ::testing::WithParamInterface<ParticleDrawCase> {};

TEST_P(ParticleQuadDraw, DrawsOnlyTexturedLiveParticles) {
    const ParticleDrawCase& c = GetParam();
    mosaic::Scene* scene = mosaic::Scene::create();
    ParticleSystemQuad* p = makeStill(4);
    p->setStartSize(24.0f);
    // With a size of 24 the particle covers 20 to 44 on both axes, so the pixel at (2, 2) must
    // keep the black background.
    p->setPosition(32, 32);
    if (c.textured) p->setTexture(rawTexture());
    scene->addChild(p);
    p->addParticles(c.particles);
    harness.run(scene);
    const Rgba centre = harness.pixel(32, 32);
    EXPECT_EQ(centre[0] > 200, c.lit);
    EXPECT_EQ(harness.pixel(2, 2), (Rgba{0, 0, 0, 255})) << "nothing outside the particle";
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleQuadDraw,
                         mosaic_params::Values(ParticleDrawCase{"TexturedLive", true, 1, true},
                                           ParticleDrawCase{"NoTexture", false, 1, false},
                                           ParticleDrawCase{"NoParticles", true, 0, false}),
                         [](const ::testing::TestParamInfo<ParticleDrawCase>& info) {
                             // Used as part of the test's name, so it has to be unique within the
                             // table and hold only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

}  // namespace particle_system_quad_test
