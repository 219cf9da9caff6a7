/*
 * Edits the sprite tree under a batch node, in fixed cases and in a long random walk, and compares
 * the node's atlas with results worked out from the tree alone. One helper recomputes the draw
 * order and another holds descendants, atlas indices and quads against it. Sorting, hiding and
 * corner positions settle when a frame is drawn, so a test steps the harness before it runs that
 * full check. The fixture starts each test with an empty batch node in a running scene, and its
 * sprites share the batch node's texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "support/SceneRenderHarness.h"
#include "scene/SpriteTestSupport.h"

namespace mosaic {
namespace sprite_batch_node_test {

using testing::SceneRenderHarness;

// The atlas order the batch node promises: depth first over the sorted
// children, a sprite's negative-Z children before it, the others after it.
void batchTestExpectedOrder(Node* node, bool isBatch, std::vector<Sprite*>* out) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // This relies on the children being sorted by Z already, since it stops at the first one that
    // is not negative. The second loop goes on from the same i: children at Z -1, 0 and 2 give the
    // -1 child, the node, then 0 and 2.
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) {
        batchTestExpectedOrder(children.at(i), false, out);
    }
    // The batch node has no quad of its own, so it takes no place in the order. The cast needs
    // every node below it to be a Sprite.
    if (!isBatch) out->push_back(static_cast<Sprite*>(node));
    for (; i < children.size(); ++i) batchTestExpectedOrder(children.at(i), false, out);
}

// Walks up from the sprite itself and stops short of the batch node, so one hidden ancestor is
// enough, while the batch node's own visibility is not consulted.
bool batchTestHidden(Sprite* sprite, SpriteBatchNode* batch) {
    for (Node* n = sprite; n && n != batch; n = n->getParent()) {
        if (!n->isVisible()) return true;
    }
    return false;
}

// Checks every promise the batch node makes about its atlas after a draw.
void batchTestCheckInvariants(SpriteBatchNode* batch, const std::string& when) {
    // Puts the step and the last edit into each failure message; without it a failure in the
    // random walk would not say which edit led to it.
    SCOPED_TRACE(when);
    const std::vector<Sprite*>& descendants = batch->getDescendants();
    TextureAtlas* atlas = batch->getTextureAtlas();
    // The counts must agree before the loop below, which reads one atlas quad for each descendant.
    ASSERT_EQ(atlas->getTotalQuads(), static_cast<ssize_t>(descendants.size()));

    std::vector<Sprite*> expected;
    batchTestExpectedOrder(batch, true, &expected);
    ASSERT_EQ(descendants, expected);

    const V3F_C4B_T2F_Quad* quads = atlas->peekQuads();
    for (std::size_t i = 0; i < descendants.size(); ++i) {
        Sprite* sprite = descendants[i];
        ASSERT_EQ(sprite->getAtlasIndex(), static_cast<ssize_t>(i));
        ASSERT_EQ(sprite->getBatchNode(), batch);
        // A byte comparison also covers colours and texture coordinates, which the corner checks
        // below leave out.
        ASSERT_EQ(std::memcmp(&quads[i], &sprite->getQuad(), sizeof(V3F_C4B_T2F_Quad)), 0) << "quad " << i;

        const V3F_C4B_T2F_Quad& q = quads[i];
        // A hidden sprite keeps its slot, so later indices do not shift, but its corners collapse
        // to one point and cover no pixels. Its quad no longer follows the transform, hence the
        // early continue.
        if (batchTestHidden(sprite, batch)) {
            EXPECT_EQ(q.bl.vertices, Vec3(0, 0, 0));
            EXPECT_EQ(q.tr.vertices, Vec3(0, 0, 0));
            EXPECT_TRUE(sprite->isHiddenInBatch());
            continue;
        }
        // Corners in the batch node's space.
        const Mat4 toBatch = sprite->getNodeToParentTransform(batch);
        const Vec2& o = sprite->getOffsetPosition();
        const Size& s = sprite->getTextureRect().size;
        Vec3 bl(o.x, o.y, 0), tr(o.x + s.width, o.y + s.height, 0);
        toBatch.transformPoint(&bl);
        toBatch.transformPoint(&tr);
        // The tolerance allows for float rounding between the two ways of reaching the corner. Two
        // opposite corners are enough here, because the tests only move, rotate and scale sprites
        // uniformly.
        EXPECT_NEAR(q.bl.vertices.x, bl.x, 1e-3f) << "quad " << i;
        EXPECT_NEAR(q.bl.vertices.y, bl.y, 1e-3f) << "quad " << i;
        EXPECT_NEAR(q.tr.vertices.x, tr.x, 1e-3f) << "quad " << i;
        EXPECT_NEAR(q.tr.vertices.y, tr.y, 1e-3f) << "quad " << i;
    }
}

class SpriteBatchNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        texture = testing::spriteTestQuadrantTexture();
        ASSERT_NE(texture, nullptr);
        scene = Scene::create();
        // The requested capacity is 0, yet the atlas is expected to start at 29; the growth test
        // below counts from there.
        batch = SpriteBatchNode::createWithTexture(texture, 0);
        ASSERT_NE(batch, nullptr);
        scene->addChild(batch);
        harness.run(scene, 1);
    }

    // The caller gets no reference of its own, so a test that looks at a sprite after its removal
    // has to retain it first.
    Sprite* makeSprite(float x = 10.0f, float y = 10.0f) {
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 2, 2));
        sprite->setPosition(x, y);
        return sprite;
    }

    // The harness owns the window and renderer state; the pointers after it are borrowed and are
    // not released by the fixture.
    SceneRenderHarness harness{64, 64};
    Texture2D* texture = nullptr;
    Scene* scene = nullptr;
    SpriteBatchNode* batch = nullptr;
};

TEST_F(SpriteBatchNodeTest, RandomEditsKeepAtlasAndDescendantsInStep) {
    std::mt19937 random(20261215u);
    // Gives 0 to n - 1, and n must be above 0 because of the modulo. Plain modulo avoids the
    // standard distributions, whose results may differ between library implementations for the
    // same seed.
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<Sprite*> live;  // every sprite currently under the batch node
    // The list is rebuilt from the tree before each edit, because removing one sprite takes its
    // whole subtree along and would leave dangling pointers in an older list.
    auto collect = [&]() {
        live.clear();
        std::vector<Sprite*> all;
        batchTestExpectedOrder(batch, true, &all);
        live = all;
    };

    for (int step = 0; step < 200; ++step) {
        collect();
        // An empty tree leaves nothing to edit and would make pick divide by zero, so the walk can
        // only add then.
        const int op = live.empty() ? 0 : pick(7);
        std::string what;
        switch (op) {
            case 0: {  // a new top-level sprite
                Sprite* sprite = makeSprite(float(pick(60)), float(pick(60)));
                batch->addChild(sprite, pick(5) - 2);
                what = "add";
                break;
            }
            case 1: {  // a child of a batched sprite
                Sprite* parent = live[pick(int(live.size()))];
                parent->addChild(makeSprite(float(pick(8)), float(pick(8))), pick(5) - 2);
                what = "add child";
                break;
            }
            case 2: {  // removal from wherever it hangs
                Sprite* victim = live[pick(int(live.size()))];
                // Keeps the victim alive through its removal so that its batch node can still be
                // read; the release below balances it.
                victim->retain();
                victim->removeFromParentAndCleanup(true);
                EXPECT_EQ(victim->getBatchNode(), nullptr);
                victim->release();
                what = "remove";
                break;
            }
            case 3: {
                Sprite* sprite = live[pick(int(live.size()))];
                // The parent may be the batch node or another sprite, so both reorder paths are
                // exercised, with Z from -3 to 3.
                sprite->getParent()->reorderChild(sprite, pick(7) - 3);
                what = "reorder";
                break;
            }
            case 4:
                // Hides the sprite for one value in three and shows it for the other two, so
                // hidden subtrees also come back.
                live[pick(int(live.size()))]->setVisible(pick(3) != 0);
                what = "visibility";
                break;
            case 5: {
                Sprite* sprite = live[pick(int(live.size()))];
                sprite->setPosition(float(pick(40)), float(pick(40)));
                sprite->setRotation(float(pick(360)));
                what = "move";
                break;
            }
            default:
                // Gives 0.5, 1, 1.5 or 2 and never 0, so a collapsed quad can only come from
                // hiding.
                live[pick(int(live.size()))]->setScale(0.5f + pick(4) * 0.5f);
                what = "scale";
                break;
        }
        harness.step(1);
        batchTestCheckInvariants(batch, "step " + std::to_string(step) + " after " + what);
        // An ASSERT inside the helper returns from the helper alone; without this line the walk
        // would go on from a broken state.
        if (::testing::Test::HasFatalFailure()) return;
    }
    collect();
    EXPECT_GT(live.size(), 5u);  // the walk really built a tree
}

// Capacity is read without drawing a frame, so growth has to happen inside addChild. The expected
// values fit (capacity + 1) * 4 / 3 in integers: 30 * 4 / 3 = 40, and 41 * 4 / 3 = 54.
TEST_F(SpriteBatchNodeTest, AtlasGrowsByAThirdWhenFull) {
    TextureAtlas* atlas = batch->getTextureAtlas();
    EXPECT_EQ(atlas->getCapacity(), 29);
    for (int i = 0; i < 29; ++i) batch->addChild(makeSprite());
    EXPECT_EQ(atlas->getCapacity(), 29);
    batch->addChild(makeSprite());
    EXPECT_EQ(atlas->getCapacity(), 40);
    // Eleven more sprites make 41: ten fill the 40 slots and the last one forces the second
    // growth.
    for (int i = 30; i < 41; ++i) batch->addChild(makeSprite());
    EXPECT_EQ(atlas->getCapacity(), 54);
    EXPECT_EQ(atlas->getTotalQuads(), 41);
}

TEST_F(SpriteBatchNodeTest, SpriteWithChildrenAppendsItselfThenItsChildren) {
    Sprite* parent = makeSprite();
    Sprite* a = makeSprite();
    Sprite* b = makeSprite();
    parent->addChild(a);
    parent->addChild(b);
    // The subtree is complete before it joins the batch node, so this single call must place three
    // sprites. Their indices are checked before any frame is drawn.
    batch->addChild(parent);
    ASSERT_EQ(batch->getDescendants().size(), 3u);
    EXPECT_EQ(parent->getAtlasIndex(), 0);
    EXPECT_EQ(a->getAtlasIndex(), 1);
    EXPECT_EQ(b->getAtlasIndex(), 2);

    // A negative-Z child goes before its parent once sorted.
    Sprite* below = makeSprite();
    parent->addChild(below, -1);
    harness.step(1);
    EXPECT_EQ(below->getAtlasIndex(), 0);
    EXPECT_EQ(parent->getAtlasIndex(), 1);
    batchTestCheckInvariants(batch, "after the negative child");
}

TEST_F(SpriteBatchNodeTest, RemovedSpriteDrawsItselfAgainAndLaterIndicesMoveDown) {
    Sprite* s0 = makeSprite(5, 5);
    Sprite* s1 = makeSprite(15, 5);
    Sprite* s2 = makeSprite(25, 5);
    batch->addChild(s0);
    batch->addChild(s1);
    batch->addChild(s2);
    harness.step(1);
    s1->retain();
    batch->removeChild(s1, true);
    EXPECT_EQ(s1->getBatchNode(), nullptr);
    EXPECT_EQ(s1->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
    EXPECT_EQ(s1->getTextureAtlas(), nullptr);
    // The quad is back in the sprite's own space: rebuilt from offset and rect at z 0.
    EXPECT_EQ(s1->getQuad().bl.vertices, Vec3(0, 0, 0));
    EXPECT_EQ(s1->getQuad().tr.vertices, Vec3(2, 2, 0));
    // The index drops from 2 to 1 during the removal itself, with no frame in between.
    EXPECT_EQ(s2->getAtlasIndex(), 1);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2);
    s1->release();
}

TEST_F(SpriteBatchNodeTest, HiddenParentZeroesItsQuadAndThoseOfItsSpriteDescendants) {
    Sprite* parent = makeSprite(20, 20);
    Sprite* child = makeSprite(3, 3);
    parent->addChild(child);
    batch->addChild(parent);
    harness.step(1);
    // Only the parent is hidden. The child's own flag stays visible, so its zeroed quad must come
    // from its ancestor.
    parent->setVisible(false);
    harness.step(1);
    const V3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->peekQuads();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(quads[i].tl.vertices, Vec3(0, 0, 0));
        EXPECT_EQ(quads[i].br.vertices, Vec3(0, 0, 0));
    }
    EXPECT_TRUE(parent->isHiddenInBatch());
    EXPECT_TRUE(child->isHiddenInBatch());
}

TEST_F(SpriteBatchNodeTest, ChildOfBatchedSpriteFollowsItsParentInTheSameFrame) {
    Sprite* parent = makeSprite(20, 20);
    Sprite* child = makeSprite(3, 4);
    parent->addChild(child);
    batch->addChild(parent);
    harness.step(1);
    parent->setPosition(30.0f, 25.0f);
    harness.step(1);
    // The child is not touched after the first frame, so its batch transform is right only if the
    // parent's move reaches it: parent's batch transform first, child's local transform applied
    // inside it.
    const Mat4 expected = parent->getBatchTransform() * child->getNodeToParentTransform();
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(child->getBatchTransform().m[k], expected.m[k]);
    batchTestCheckInvariants(batch, "after moving the parent");
}

TEST_F(SpriteBatchNodeTest, OpacityOfSpriteWithoutAtlasIndexOnlyMarksItDirty) {
    Sprite* sprite = makeSprite();
    sprite->setBatchNode(batch);  // as a tile layer does before it places the quad
    // Clears the flag so that the check below can only be satisfied by setOpacity.
    sprite->setDirty(false);
    sprite->setOpacity(100);
    EXPECT_TRUE(sprite->isDirty());
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0);
    // The link was set by hand and the sprite was never added as a child, so it is also undone by
    // hand.
    sprite->setBatchNode(nullptr);
}

TEST_F(SpriteBatchNodeTest, AddSpriteWithoutQuadInsertsByAtlasIndex) {
    std::vector<Sprite*> placed;
    for (int z : {0, 3, 7}) {
        Sprite* sprite = makeSprite();
        batch->addSpriteWithoutQuad(sprite, z, 0);
        placed.push_back(sprite);
    }
    Sprite* middle = makeSprite();
    batch->addSpriteWithoutQuad(middle, 5, 0);
    // Index 5 falls between 3 and 7, so the sprite lands at position 2. Indices may have gaps here
    // and the atlas stays empty, so the full invariant check does not apply.
    const std::vector<Sprite*> expected = {placed[0], placed[1], middle, placed[2]};
    EXPECT_EQ(batch->getDescendants(), expected);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0);
    EXPECT_EQ(middle->getAtlasIndex(), 5);
}

TEST_F(SpriteBatchNodeTest, RejectsChildrenItCannotDraw) {
    batch->addChild(Node::create());
    Texture2D* other = testing::spriteTestSolidTexture("batch-other", 2, 2, testing::kSpriteRed);
    batch->addChild(Sprite::createWithTexture(other));
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_TRUE(batch->getDescendants().empty());
}

TEST_F(SpriteBatchNodeTest, EmptyBatchNodeQueuesNothing) {
    harness.step(1);
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 0);
    batch->addChild(makeSprite(20, 20));
    harness.step(1);
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 1);
}

TEST_F(SpriteBatchNodeTest, DestroyedBatchNodeLeavesSurvivingSpritesSelfRendering) {
    Sprite* sprite = makeSprite();
    sprite->retain();
    batch->addChild(sprite);
    batch->removeFromParentAndCleanup(true);  // the scene held the only reference
    // Drops references still waiting in the pool, so the batch node is destroyed here. The
    // fixture's batch pointer must not be used after this.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The sprite left with its parent's children list only when the batch node died.
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    EXPECT_EQ(sprite->getTextureAtlas(), nullptr);
    sprite->release();
}

TEST_F(SpriteBatchNodeTest, DescriptionNamesTheTag) {
    batch->setTag(7);
    EXPECT_EQ(batch->getDescription(), "<SpriteBatchNode | tag = 7>");
    Sprite* sprite = makeSprite();
    batch->addChild(sprite);
    sprite->setTag(3);
    // A batched sprite reports the name of the batch node's texture. The two descriptions also
    // differ in case, "tag" against "Tag", and the comparison is exact.
    EXPECT_EQ(sprite->getDescription(),
              "<Sprite | Tag = 3, TextureID = " + std::to_string(batch->getTexture()->getName()) + ">");
}

}  // namespace sprite_batch_node_test
}  // namespace mosaic
