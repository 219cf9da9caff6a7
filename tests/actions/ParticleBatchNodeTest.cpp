/*
 * Exercises a batch node that packs the quads of several particle systems into one texture atlas,
 * so that they draw together. Each child owns a contiguous run of quads starting at its atlas
 * index, and the runs follow child order, which is sorted by z. The earlier tests add, remove and
 * reorder children and then check that indices, quad totals and quad contents moved together. The
 * later ones run a scene on a headless view and look at pixels and the number of drawn batches.
 * Systems and batches share the texture loaded in SetUp.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/actions/ParticleBatchNode.h"
#include "engine/actions/ParticleExamples.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "support/SceneRenderHarness.h"

namespace particle_batch_node_test {

using mosaic::ParticleBatchNode;
using mosaic::ParticleSystem;
using mosaic::ParticleSystemQuad;
using mosaic::testing::Rgba;

class ParticleBatching : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to precede the texture load, which needs the GL context.
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        texture = mosaic::loadDefaultParticleTexture();
        ASSERT_NE(texture, nullptr);
    }
    // Builds a system whose quads stay steady: a 100 second life outlasts the tests, emission
    // never ends, and size and colour are the same at birth and death. total is also the number of
    // atlas quads its run takes up, whether or not any particle is alive.
    ParticleSystemQuad* makeSystem(int total) {
        ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(total);
        p->setTexture(texture);
        p->setPositionType(ParticleSystem::PositionType::EMITTER);
        p->setLife(100.0f);
        p->setDuration(ParticleSystem::DURATION_INFINITY);
        p->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        p->setStartColor(mosaic::Color4F(1, 1, 1, 1));
        p->setEndColor(mosaic::Color4F(1, 1, 1, 1));
        return p;
    }
    // Compares all bytes with a zeroed quad, so position, colour and texture coordinates must all
    // be clear. The index is not checked and must lie within the atlas capacity.
    bool zeroQuad(ParticleBatchNode* batch, int index) {
        const mosaic::V3F_C4B_T2F_Quad& q = batch->getTextureAtlas()->peekQuads()[index];
        static const mosaic::V3F_C4B_T2F_Quad zero{};
        return std::memcmp(&q, &zero, sizeof q) == 0;
    }

    // Constructed with the fixture, so the view already exists when SetUp asks whether it is
    // usable.
    mosaic::testing::SceneRenderHarness harness{64, 64};
    mosaic::Texture2D* texture = nullptr;
};

TEST_F(ParticleBatching, RunsArePackedInChildOrderByZ) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture);
    ParticleSystemQuad* hundred = makeSystem(100);
    ParticleSystemQuad* fifty = makeSystem(50);
    ParticleSystemQuad* twoHundred = makeSystem(200);
    batch->addChild(hundred, 0);
    batch->addChild(fifty, 0);
    // Added last but with the lowest z, so its 200 quads go in front and push the others back:
    // runs start at 0, 200 and 300. The two systems at z 0 keep the order they were added in.
    batch->addChild(twoHundred, -1);
    ASSERT_EQ(batch->getChildrenCount(), 3u);
    EXPECT_EQ(batch->getChildren().at(0), twoHundred);
    EXPECT_EQ(batch->getChildren().at(1), hundred);
    EXPECT_EQ(batch->getChildren().at(2), fifty);
    EXPECT_EQ(twoHundred->getAtlasIndex(), 0);
    EXPECT_EQ(hundred->getAtlasIndex(), 200);
    EXPECT_EQ(fifty->getAtlasIndex(), 300);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 350);
    EXPECT_EQ(hundred->getBatchNode(), batch);
    EXPECT_EQ(hundred->getQuads(), nullptr) << "a batched system keeps no quads of its own";

    fifty->retain();
    // Removing the middle run closes the gap, moving the last one from 300 to 200.
    batch->removeChild(hundred, true);
    EXPECT_EQ(fifty->getAtlasIndex(), 200);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 250);
    // Slots 250 to 349 held quads before the removal. They must be cleared, or stale particles
    // could show up once the range is used again.
    for (int i = 250; i < 350; ++i) ASSERT_TRUE(zeroQuad(batch, i)) << "quad " << i;
    fifty->release();
}

TEST_F(ParticleBatching, RemoveByIndexTakesThatChildsRun) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture);
    ParticleSystemQuad* a = makeSystem(6);
    ParticleSystemQuad* b = makeSystem(9);
    b->retain();
    batch->addChild(a, 0);
    batch->addChild(b, 0);
    batch->removeChildAtIndex(0, true);
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(b->getAtlasIndex(), 0);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 9);
    // An index past the end is ignored and the remaining child stays.
    batch->removeChildAtIndex(5, true);  // no such child
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    b->release();
}

TEST_F(ParticleBatching, RemovedChildDrawsItselfAgain) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture);
    ParticleSystemQuad* a = makeSystem(10);
    ParticleSystemQuad* b = makeSystem(20);
    // The extra references guarantee that both systems outlive their removal and can still be
    // inspected. They are released at the end.
    a->retain();
    b->retain();
    batch->addChild(a, 0);
    batch->addChild(b, 0);
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0);
    for (ParticleSystemQuad* p : {a, b}) {
        EXPECT_EQ(p->getBatchNode(), nullptr);
        // A batched system has no quads of its own, so leaving the batch must allocate them again
        // before it can draw alone.
        ASSERT_NE(p->getQuads(), nullptr);
        EXPECT_EQ(p->getTexture(), texture);
    }
    a->release();
    b->release();
}

TEST_F(ParticleBatching, ReorderMovesTheRunToItsNewPlace) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture);
    ParticleSystemQuad* first = makeSystem(3);
    ParticleSystemQuad* second = makeSystem(4);
    ParticleSystemQuad* third = makeSystem(5);
    batch->addChild(first, 0);
    batch->addChild(second, 1);
    batch->addChild(third, 2);
    // Mark the quads of the first run.
    mosaic::V3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
    // Texture coordinates serve as labels: 7, 8 and 9 in the first run, 1 in the other nine quads.
    for (int i = 0; i < 3; ++i) quads[i].tl.texCoords.u = 7.0f + i;
    for (int i = 3; i < 12; ++i) quads[i].tl.texCoords.u = 1.0f;

    // A z of 10 puts the first system behind the others. Their runs slide down to 0 to 3 and 4 to
    // 8, and its three quads go to 9 to 11 with their order kept.
    batch->reorderChild(first, 10);
    EXPECT_EQ(batch->getChildren().at(2), first);
    EXPECT_EQ(second->getAtlasIndex(), 0);
    EXPECT_EQ(third->getAtlasIndex(), 4);
    EXPECT_EQ(first->getAtlasIndex(), 9);
    EXPECT_EQ(first->getLocalZOrder(), 10);
    // Fetched again so the checks don't depend on the old pointer surviving the reorder.
    quads = batch->getTextureAtlas()->getQuads();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(quads[9 + i].tl.texCoords.u, 7.0f + i) << "moved quad " << i;
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(quads[i].tl.texCoords.u, 1.0f) << "quad " << i;
}

TEST_F(ParticleBatching, GrowsTheAtlasToExactlyWhatIsNeeded) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture, 10);
    batch->addChild(makeSystem(8), 0);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 10);
    // 8 + 7 = 15 exceeds the capacity of 10, and the atlas grows to 15 exactly, with no spare
    // room.
    batch->addChild(makeSystem(7), 0);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 15);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 15);
}

TEST_F(ParticleBatching, AttachingCopiesTheCurrentQuads) {
    ParticleSystemQuad* p = makeSystem(2);
    p->setStartSize(6.0f);
    p->addParticles(1);
    p->updateParticleQuads();
    // Taken by value, because attaching to a batch drops the system's own quad buffer.
    const mosaic::V3F_C4B_T2F_Quad before = p->getQuads()[0];
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture);
    batch->addChild(makeSystem(3), 0);
    batch->addChild(p, 1);
    // The three-particle system at z 0 fills quads 0 to 2, so this system's first quad is number
    // 3.
    const mosaic::V3F_C4B_T2F_Quad& after = batch->getTextureAtlas()->peekQuads()[3];
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(ParticleBatching, ADeadBatchedParticleCoversNoPixels) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture);
    ParticleSystemQuad* p = makeSystem(3);
    batch->addChild(makeSystem(2), 0);
    batch->addChild(p, 1);
    p->setStartSize(8.0f);
    p->addParticles(3);
    p->update(0.0f);
    // The run starts at 2, after the other system, and the third particle is 2 further on.
    // Checking for a nonzero corner first proves that the later zeros come from the particle's
    // death.
    EXPECT_NE(batch->getTextureAtlas()->peekQuads()[2 + 2].tl.vertices.x, 0.0f);
    // Ends the last of the three particles by hand. The next update must collapse its quad to a
    // point, since the batch still draws the system's whole run.
    p->getParticleData().timeToLive[2] = 0;
    p->update(0.01f);
    const mosaic::V3F_C4B_T2F_Quad& dead = batch->getTextureAtlas()->peekQuads()[2 + 2];
    EXPECT_EQ(dead.tl.vertices.x, 0.0f);
    EXPECT_EQ(dead.br.vertices.y, 0.0f);
}

TEST_F(ParticleBatching, SeveralSystemsDrawInOneCall) {
    mosaic::Scene* scene = mosaic::Scene::create();
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture);
    scene->addChild(batch);
    // The spots lie far apart compared with the particle size of 10, so each pixel test sees one
    // system only.
    const mosaic::Vec2 spots[] = {{12, 12}, {32, 48}, {52, 20}};
    for (const mosaic::Vec2& spot : spots) {
        ParticleSystemQuad* p = makeSystem(2);
        p->setStartSize(10.0f);
        p->setPosition(spot);
        p->setBlendFunc(mosaic::BlendFunc::ADDITIVE);
        batch->addChild(p, 0);
        p->addParticles(1);
    }
    harness.run(scene, 3);
    // Three systems, but a single batch drawn: sharing an atlas is what saves the other two.
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 1);
    for (const mosaic::Vec2& spot : spots) {
        const Rgba c = harness.pixel(int(spot.x), int(spot.y));
        EXPECT_GT(c[0], 150) << "spot " << spot.x << "," << spot.y;
    }
    // At least 20 pixels from every spot, so it must still show the black background.
    EXPECT_EQ(harness.pixel(32, 12), (Rgba{0, 0, 0, 255}));
}

TEST_F(ParticleBatching, AnEmptyBatchQueuesNothing) {
    mosaic::Scene* scene = mosaic::Scene::create();
    scene->addChild(ParticleBatchNode::createWithTexture(texture));
    harness.run(scene, 2);
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 0);
}

TEST_F(ParticleBatching, AMissingImageGivesABatchWithoutTextureThatDrawsNothing) {
    // A missing file still yields a node, with a null texture, so callers can't detect the failure
    // by testing the returned pointer.
    ParticleBatchNode* batch = ParticleBatchNode::create("no/such/image.png");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), nullptr);
    mosaic::Scene* scene = mosaic::Scene::create();
    scene->addChild(batch);
    // The child has a valid texture of its own, yet the batch still draws nothing.
    batch->addChild(makeSystem(2), 0);
    harness.run(scene, 2);
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 0);
}

}  // namespace particle_batch_node_test
