/*
 * Checks the geometry that billboard chains, ribbon trails and beams build on the CPU, and the
 * links their renderers keep between particles and chains. The lower-level tests add elements or
 * move a node, then read back elements, vertices and index counts. The renderer tests go through
 * prepare, linking by render or particleEmitted, expiry and unPrepare, because a particle's
 * visualData points at data the renderer owns and must be cut before that data goes. Expected
 * vertex slots depend on a chain filling its ring from the last slot downwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/particle3d/renderers/PUBeamRender.h"
#include "engine/particle3d/renderers/PUBillboardChain.h"
#include "engine/particle3d/renderers/PURibbonTrail.h"
#include "engine/particle3d/renderers/PURibbonTrailRender.h"
#include "engine/scene/Node.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace pu_billboard_chain_test {

using namespace mosaic;
using mosaic::testing::TechniqueWithParticles;
using Element = PUBillboardChain::Element;

// Shared fixture for chains, trails and beams. The elements it makes are red and lie on the x
// axis, and its camera looks along z, so a ribbon's width shows up in y.
class ChainTest : public ::testing::Test {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    // The fade clock is static, so time added by one trail would carry into the next test and
    // shift the update in which its fade step falls.
    void TearDown() override { PURibbonTrail::resetFadeClock(); }
    // The x position also identifies the element in later checks, and a tenth of it becomes the
    // texture coordinate: x = 5 gives 0.5. The red colour matters too, since zero green tells a
    // written vertex from a white default one.
    static Element at(float x, float width = 2.0f) {
        return Element(Vec3(x, 0, 0), width, x / 10.0f, Vec4(1, 0, 0, 1), Quaternion());
    }
    // Seen from far up the z axis.
    static Mat4 camera() {
        Mat4 m;
        // Entry 14 is the z translation of a column-major matrix, which puts the eye at (0, 0,
        // 100).
        m.m[14] = 100.0f;
        return m;
    }
    // As a fixture member the harness outlives the chains and renderers used in a test body, since
    // those locals are destroyed before the fixture is.
    mosaic::testing::SceneRenderHarness harness{16, 16};
};

// Adding x = 0, 1, 2, 3 to a ring of three makes the fourth add take the place of x = 0. Offsets
// count from the head, so offset 0 reads 3 and offset 2 reads 1.
TEST_F(ChainTest, ARingKeepsTheNewestElements) {
    PUBillboardChain chain("c", "", 3, 1, true, true, true);
    EXPECT_EQ(chain.getNumChainElements(0), 0u);
    for (int i = 0; i < 4; ++i) chain.addChainElement(0, at(float(i)));
    EXPECT_EQ(chain.getNumChainElements(0), 3u);
    EXPECT_FLOAT_EQ(chain.getChainElement(0, 0).position.x, 3.0f) << "the head is the newest";
    EXPECT_FLOAT_EQ(chain.getChainElement(0, 2).position.x, 1.0f) << "the oldest was dropped";
    chain.removeChainElement(0);
    EXPECT_EQ(chain.getNumChainElements(0), 2u);
    chain.updateChainElement(0, 4, at(9.0f));  // wraps at the maximum: offset 1
    EXPECT_FLOAT_EQ(chain.getChainElement(0, 1).position.x, 9.0f);
}

TEST_F(ChainTest, OneElementDrawsNothingTwoDrawOneQuad) {
    PUBillboardChain chain("c", "", 5, 1, true, true, true);
    chain.addChainElement(0, at(0.0f));
    chain.updateGeometry(camera());
    EXPECT_EQ(chain.getIndexCount(), 0u);
    chain.addChainElement(0, at(4.0f));
    chain.updateGeometry(camera());
    ASSERT_EQ(chain.getIndexCount(), 6u);
    // Each element gives two vertices across the view, half the width apart.
    const auto& v = chain.getVertices();
    const size_t head = 2 * 3;  // the second add landed one slot before the first (slot 4)
    // The ribbon runs along x and is viewed along z, so the two vertices lie at y = +1 and y = -1
    // for a width of 2.
    EXPECT_FLOAT_EQ(std::fabs(v[head].position.y - v[head + 1].position.y), 2.0f);
    EXPECT_FLOAT_EQ(v[head].color.x, 1.0f);
    EXPECT_FLOAT_EQ(v[head].color.y, 0.0f);
}

// With TCD_V the element's own coordinate goes into v, here 5 / 10 = 0.5, while u runs from 0 to 1
// across the width.
TEST_F(ChainTest, TextureCoordinatesAlongV) {
    PUBillboardChain chain("c", "", 4, 1, true, true, true);
    chain.setTextureCoordDirection(PUBillboardChain::TCD_V);
    chain.addChainElement(0, at(0.0f));
    chain.addChainElement(0, at(5.0f));
    chain.updateGeometry(camera());
    const auto& v = chain.getVertices();
    // In a ring of four the adds land in slots 3 and 2, and a slot owns two vertices, so the
    // head's pair starts at 4.
    const size_t head = 2 * 2;
    EXPECT_FLOAT_EQ(v[head].uv.u, 0.0f);
    EXPECT_FLOAT_EQ(v[head + 1].uv.u, 1.0f);
    EXPECT_FLOAT_EQ(v[head].uv.v, 0.5f);
}

TEST_F(ChainTest, OnlyTheIndicesOfThisPassAreDrawn) {
    PUBillboardChain chain("c", "", 6, 1, true, true, true);
    for (int i = 0; i < 5; ++i) chain.addChainElement(0, at(float(i)));
    chain.updateGeometry(camera());
    // Five elements have four gaps between them, and a gap is one quad of six indices: 4 * 6 = 24.
    EXPECT_EQ(chain.getIndexCount(), 24u);
    chain.clearChain(0);
    chain.addChainElement(0, at(0.0f));
    chain.addChainElement(0, at(1.0f));
    chain.updateGeometry(camera());
    // The longer chain's entries are still in the list, but not drawn.
    EXPECT_EQ(chain.getIndexCount(), 6u);
    for (size_t i = 0; i < chain.getIndexCount(); ++i) {
        const VertexInfo& vertex = chain.getVertices()[chain.getIndices()[i]];
        // Elements are red; a vertex no element wrote is the white default at the origin.
        EXPECT_EQ(vertex.color.y, 0.0f) << "index " << i << " names a vertex no element wrote";
    }
}

// Both elements lie on the line through the eye, so the chain's direction is parallel to the view
// and their cross product is zero. With no sideways direction to widen along, the head's two
// vertices (slot 2, indices 4 and 5) must coincide.
TEST_F(ChainTest, EdgeOnRibbonCollapsesToALine) {
    PUBillboardChain chain("c", "", 4, 1, true, true, true);
    chain.addChainElement(0, Element(Vec3(0, 0, 0), 2.0f, 0, Vec4(1, 1, 1, 1), Quaternion()));
    chain.addChainElement(0, Element(Vec3(0, 0, 10), 2.0f, 0, Vec4(1, 1, 1, 1), Quaternion()));
    chain.updateGeometry(camera());
    const auto& v = chain.getVertices();
    EXPECT_EQ(v[4].position, v[5].position);
}

TEST_F(ChainTest, TrailLaysElementsOfOneLength) {
    Node* node = Node::create();
    PURibbonTrail trail("t", "", 10, 1, true, true);
    trail.addNode(node);
    // The positions below follow from this length: a move of 25 is two full lengths of 10 plus a
    // remainder of 5, which gives elements at 0, 10 and 20 and the head at 25.
    EXPECT_FLOAT_EQ(trail.getElementLength(), 10.0f);
    EXPECT_EQ(trail.getNumChainElements(0), 2u) << "a reset trail has two coincident elements";
    node->setPosition3D(Vec3(25, 0, 0));
    trail.update(0.016f);
    ASSERT_EQ(trail.getNumChainElements(0), 4u);
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 0).position.x, 25.0f);
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 1).position.x, 20.0f) << "the head sits 5 ahead";
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 2).position.x, 10.0f);
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 3).position.x, 0.0f);
}

TEST_F(ChainTest, TrailFadesInStepsAndNeverBelowZero) {
    Node* node = Node::create();
    PURibbonTrail trail("t", "", 10, 1, true, true);
    // Blue starts at 0.04, less than the 0.05 that one step takes away, so the step would reach
    // -0.01 and has to stop at zero.
    trail.setInitialColour(0, Vec4(0.5f, 0.5f, 0.04f, 1));
    trail.setColourChange(0, Vec4(0.5f, 0.5f, 0.5f, 0.5f));
    trail.setWidthChange(0, 20.0f);
    trail.addNode(node);
    // Starting from zero here makes the three updates below see 0, 0.3 and 0.6 on the clock, as a
    // call tests the time gathered before it.
    PURibbonTrail::resetFadeClock();
    trail.update(0.3f);  // the clock starts at 0: no step yet
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 1).colour.x, 0.5f);
    trail.update(0.3f);  // 0.3 is not above 0.5
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 1).colour.x, 0.5f);
    trail.update(0.1f);  // 0.6 is: one step with this call's 0.1
    // The step scales with this call's time and not with the 0.6 gathered: 0.5 - 0.5 * 0.1 = 0.45.
    // Using the gathered time would give 0.2. The width likewise loses 20 * 0.1 = 2.
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 1).colour.x, 0.45f);
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 1).colour.z, 0.0f);
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 1).width, 8.0f);
    EXPECT_FLOAT_EQ(trail.getChainElement(0, 0).colour.x, 0.5f) << "the head keeps its colour";
}

// Two chains serve at most two nodes. The chain index is read before removal because the node no
// longer has one afterwards, and the refused third node leaves the count at b and c.
TEST_F(ChainTest, RemovingANodeFreesItsChainForTheNextNode) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    PURibbonTrail trail("t", "", 5, 2, true, true);
    trail.addNode(a);
    trail.addNode(b);
    const size_t chainOfA = trail.getChainIndexForNode(a);
    trail.removeNode(a);
    EXPECT_EQ(trail.getNumChainElements(chainOfA), 0u);
    trail.addNode(c);
    EXPECT_EQ(trail.getChainIndexForNode(c), chainOfA);
    trail.addNode(a);  // no chain left: refused, not undefined
    EXPECT_EQ(trail.getNumberOfTrackedNodes(), 2u);
}

// A ribbon-trail renderer prepared on a technique whose particles picked up trails.
TEST_F(ChainTest, RibbonTrailUnprepareLeavesNoParticleLinkedToFreedData) {
    TechniqueWithParticles scene(4, 3);
    PURibbonTrailRender* render = PURibbonTrailRender::create();
    render->setRandomInitialColour(false);
    scene.technique->setRender(render);
    render->prepare();
    ASSERT_NE(render->getTrail(), nullptr);
    EXPECT_EQ(render->getVisualDataCount(), 4u);
    // Particles get their trail data while rendering, so the links can only be checked after this
    // call. Four data exist for the quota, but only the three live particles are tracked.
    render->render(nullptr, Mat4(), scene.technique);
    for (PUParticle3D* particle : scene.particles) ASSERT_NE(particle->visualData, nullptr);
    EXPECT_EQ(render->getTrail()->getNumberOfTrackedNodes(), 3u);
    // One particle expires: its chain is freed at once, and it keeps its data
    // for its next life.
    render->particleExpired(scene.technique, scene.particles[2]);
    EXPECT_EQ(render->getTrail()->getNumberOfTrackedNodes(), 2u);
    EXPECT_NE(scene.particles[2]->visualData, nullptr);

    render->unPrepare();  // what every halt does
    for (PUParticle3D* particle : scene.particles) EXPECT_EQ(particle->visualData, nullptr);
    // The quota of four leaves a record that is not live. Idle records are checked as well,
    // because a link left in one would come back when the pool emits it again.
    for (Particle3D* particle : scene.technique->getParticlePool().getUnActiveDataList()) {
        EXPECT_EQ(static_cast<PUParticle3D*>(particle)->visualData, nullptr);
    }
    // The restart: new trails, and the old links are not followed.
    render->prepare();
    render->render(nullptr, Mat4(), scene.technique);
    render->particleExpired(scene.technique, scene.particles[0]);
    for (PUParticle3D* particle : scene.particles) EXPECT_NE(particle->visualData, nullptr);
    render->unPrepare();
}

// The y scale multiplies the trail length and the x scale the width: 3 * 50 = 150 and 2 * 50 =
// 100. The rescale comes before prepare, so the trail has to be created with the scaled values.
TEST_F(ChainTest, RibbonTrailsTakeTheScaledDefaults) {
    TechniqueWithParticles scene(2, 0);
    PURibbonTrailRender* render = PURibbonTrailRender::create();
    scene.technique->setRender(render);
    render->notifyRescaled(Vec3(2, 3, 1));
    render->prepare();
    ASSERT_NE(render->getTrail(), nullptr);
    EXPECT_FLOAT_EQ(render->getTrail()->getTrailLength(), 3 * 50.0f);
    EXPECT_FLOAT_EQ(render->getTrail()->getInitialWidth(1), 2 * 50.0f);
    render->unPrepare();
}

TEST_F(ChainTest, BeamUnprepareClearsTheParticlesFirst) {
    TechniqueWithParticles scene(3, 3);
    PUBeamRender* render = PUBeamRender::create();
    scene.technique->setRender(render);
    render->prepare();
    ASSERT_NE(render->getBillboardChain(), nullptr);
    // A beam is linked on emission, unlike a ribbon, which is linked on render. Three emissions
    // use up the three data of the quota, so none is free.
    for (PUParticle3D* particle : scene.particles) render->particleEmitted(scene.technique, particle);
    EXPECT_EQ(render->getFreeVisualDataCount(), 0u);
    for (PUParticle3D* particle : scene.particles) ASSERT_NE(particle->visualData, nullptr);
    render->unPrepare();
    for (PUParticle3D* particle : scene.particles) EXPECT_EQ(particle->visualData, nullptr);
    render->prepare();
    // Updating and drawing after a restart touch no freed beam.
    for (PUParticle3D* particle : scene.particles) render->updateRender(particle, 0.016f, false);
    render->render(nullptr, Mat4(), scene.technique);
    render->unPrepare();
}

TEST_F(ChainTest, BeamTargetsLieAtThirdsOffsetAcrossTheBeam) {
    TechniqueWithParticles scene(1, 1);
    PUParticle3D* particle = scene.particles[0];
    particle->position.set(100, 0, 0);
    PUBeamRender* render = PUBeamRender::create();
    scene.technique->setRender(render);
    render->prepare();
    render->particleEmitted(scene.technique, particle);
    // With jump on, the points are at their targets after a single update and can be compared
    // directly; otherwise they would have moved only part of the way.
    render->setJump(true);
    // r = (1, 0, 0) maps to (1, -1, -1) then cross((100,0,0), r) is along (0, 100, -100).
    mosaic::testing::PinnedRand pinned({0x7FFFFFFF, 0, 0});
    render->updateRender(particle, 0.016f, true);
    auto* data = static_cast<PUParticle3DBeamVisualData*>(particle->visualData);
    ASSERT_NE(data, nullptr);
    // The sideways direction normalises to (0, 1, -1) / sqrt(2). An offset of length 300 along it
    // is about 212.1 in y and -212.1 in z, and being perpendicular to the beam it leaves x at the
    // thirds.
    const float offset = 300.0f / std::sqrt(2.0f);
    EXPECT_NEAR(data->points[0].x, 100.0f / 3, 1e-3f);
    EXPECT_NEAR(data->points[0].y, offset, 1e-2f);
    EXPECT_NEAR(data->points[0].z, -offset, 1e-2f);
    EXPECT_NEAR(data->points[1].x, 200.0f / 3, 1e-3f);
    // New targets restart the countdown at 0.1, and the same update already takes its own 0.016
    // off, leaving 0.084.
    EXPECT_NEAR(data->updateCountdown, 0.1f - 0.016f, 1e-6f);
    render->unPrepare();
}

TEST_F(ChainTest, OnlyVisualParticlesGetABeamAndAnExpiredBeamHasNoWidth) {
    TechniqueWithParticles scene(2, 2);
    PUBeamRender* render = PUBeamRender::create();
    scene.technique->setRender(render);
    render->prepare();
    scene.particles[0]->particleType = PUParticle3D::PT_EMITTER;
    render->particleEmitted(scene.technique, scene.particles[0]);
    EXPECT_EQ(scene.particles[0]->visualData, nullptr);
    render->particleEmitted(scene.technique, scene.particles[1]);
    auto* data = static_cast<PUParticle3DBeamVisualData*>(scene.particles[1]->visualData);
    ASSERT_NE(data, nullptr);
    // Expiry clears the particle's link, so the chain index is saved now to inspect the same chain
    // afterwards.
    const size_t chain = data->chainIndex;
    EXPECT_FLOAT_EQ(render->getBillboardChain()->getChainElement(chain, 3).width, 50.0f) << "the default width";
    render->particleExpired(scene.technique, scene.particles[1]);
    EXPECT_EQ(scene.particles[1]->visualData, nullptr);
    // The chain keeps its elements after expiry, so a width left on one of them would still draw a
    // piece of the dead beam. Both data are free again, as the emitter particle took none.
    for (size_t i = 0; i < render->getMaxChainElements(); ++i) {
        EXPECT_FLOAT_EQ(render->getBillboardChain()->getChainElement(chain, i).width, 0.0f);
    }
    EXPECT_EQ(render->getFreeVisualDataCount(), 2u);
    render->unPrepare();
}

TEST_F(ChainTest, BeamGlidesAFractionOfTheWayWithoutJump) {
    TechniqueWithParticles scene(1, 1);
    PUParticle3D* particle = scene.particles[0];
    particle->position.set(0, 0, 0);  // a zero beam: the targets stay at the origin
    PUBeamRender* render = PUBeamRender::create();
    scene.technique->setRender(render);
    render->prepare();
    render->particleEmitted(scene.technique, particle);
    auto* data = static_cast<PUParticle3DBeamVisualData*>(particle->visualData);
    data->points[0].set(10, 0, 0);
    data->updateCountdown = 1.0f;  // no new targets this frame
    render->updateRender(particle, 0.016f, true);
    // Without jump a point covers the fraction of the remaining way given by the frame time: from
    // 10 towards 0 in 0.016 it reaches 9.84.
    EXPECT_NEAR(data->points[0].x, 10.0f * (1 - 0.016f), 1e-4f);
    render->unPrepare();
}

// The limit of 100 segments is inclusive. A refused value leaves the former count of 2 in place
// and is reported on standard output, which is captured so the message can be checked.
TEST_F(ChainTest, BeamRefusesMoreSegmentsThanItsPoints) {
    PUBeamRender* render = PUBeamRender::create();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(render->setNumberOfSegments(101));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("101 segments"), std::string::npos) << printed;
    EXPECT_EQ(render->getNumberOfSegments(), 2u);
    EXPECT_TRUE(render->setNumberOfSegments(100));
}

}  // namespace pu_billboard_chain_test
