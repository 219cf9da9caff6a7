/*
 * Checks that a clipping node shows its children where its stencil node has marked pixels, or
 * everywhere else when inverted. The rendering tests open a 64 x 64 headless view with a stencil
 * buffer, put a red layer under the node, run frames and read pixels on both sides of the expected
 * edge. The tests in the last part need no GL: they follow the stencil as a node that the clipping
 * node retains without making it a child, so reference counts, actions, camera masks and
 * life-cycle calls have to be passed on to it explicitly.
 */
#include "engine/scene/ClippingNode.h"

#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <memory>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StencilStateManager.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scene/SpriteTestSupport.h"
#include "scene/StencilViewFormat.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace clipping_node_test {

using testing::Rgba;
using testing::SceneRenderHarness;

const Rgba kClipRed{255, 0, 0, 255};
const Rgba kClipGreen{0, 255, 0, 255};
// Also the colour of the empty background, so this is what a pixel reads when the content over it
// has been clipped away.
const Rgba kClipBlack{0, 0, 0, 255};

class ClippingNodeRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        // Stays 0 if the query writes nothing, which then counts as having no stencil buffer. The
        // skip sits in SetUp() because GoogleTest leaves out the test body after a skip there.
        GLint stencilBits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        if (stencilBits < 8) GTEST_SKIP() << "the headless view has no 8-bit stencil buffer";
    }

    // A white square of side pixels, centred at (x, y).
    Sprite* square(float x, float y, float side) {
        Texture2D* texture = testing::spriteTestSolidTexture("clip-white-4", 4, 4, testing::kSpriteWhite);
        Sprite* sprite = Sprite::createWithTexture(texture);
        // The texture is 4 pixels wide, so a side of 16 needs a scale of 4. Centred at (32, 32),
        // that square covers pixels 24 to 39 on both axes.
        sprite->setScale(side / 4.0f);
        sprite->setPosition(x, y);
        return sprite;
    }

    // Covers the whole 64 x 64 view, so a black pixel in a test that uses it as content is the
    // work of the clipping.
    LayerColor* redLayer() { return LayerColor::create(Color4B(255, 0, 0, 255), 64.0f, 64.0f); }

    // Members are constructed in the order they are declared, so the format is in place before the
    // harness is built and is destroyed after it. Swapping the two lines would break that.
    testing::StencilViewFormat format;
    SceneRenderHarness harness{64, 64};
};

struct ClippingNodeCoverCase {
    const char* name;
    bool withStencil;
    bool inverted;
    Rgba inside;   // inside the stencil square (x, y 24..39)
    Rgba outside;  // elsewhere
};

void PrintTo(const ClippingNodeCoverCase& c, std::ostream* out) { *out << c.name; }

class ClippingNodeCover : public ClippingNodeRenderTest,
                          public ::testing::WithParamInterface<ClippingNodeCoverCase> {};

// Samples sit right on the edge: 24 and 39 belong to the square, 23 and 40 do not. With no stencil
// nothing gets marked, so the plain node hides all of its content and the inverted one shows all
// of it, which is why those rows expect the same colour inside and outside.
TEST_P(ClippingNodeCover, ContentShowsOnlyWhereTheStencilSays) {
    const ClippingNodeCoverCase& c = GetParam();
    Scene* scene = Scene::create();
    ClippingNode* clip = c.withStencil ? ClippingNode::create(square(32.0f, 32.0f, 16.0f)) : ClippingNode::create();
    ASSERT_NE(clip, nullptr);
    clip->setInverted(c.inverted);
    clip->addChild(redLayer());
    scene->addChild(clip);
    harness.run(scene);

    EXPECT_EQ(harness.pixel(24, 24), c.inside);
    EXPECT_EQ(harness.pixel(32, 32), c.inside);
    EXPECT_EQ(harness.pixel(39, 39), c.inside);
    EXPECT_EQ(harness.pixel(23, 32), c.outside);
    EXPECT_EQ(harness.pixel(40, 32), c.outside);
    EXPECT_EQ(harness.pixel(32, 40), c.outside);
    EXPECT_EQ(harness.pixel(2, 60), c.outside);

    // Every level is closed and the stencil test is off again after the frame.
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClippingNodeCover,
                         mosaic_params::Values(ClippingNodeCoverCase{"stencil", true, false, kClipRed, kClipBlack},
                                           ClippingNodeCoverCase{"stencilInverted", true, true, kClipBlack, kClipRed},
                                           // Without a stencil the level's bit stays cleared.
                                           ClippingNodeCoverCase{"noStencil", false, false, kClipBlack, kClipBlack},
                                           ClippingNodeCoverCase{"noStencilInverted", false, true, kClipRed,
                                                                 kClipRed}),
                         [](const ::testing::TestParamInfo<ClippingNodeCoverCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ClippingNodeRenderTest, CircleStencilShowsOnlyTheDisc) {
    DrawNode* disc = DrawNode::create();
    disc->drawSolidCircle(Vec2(32.0f, 32.0f), 16.0f, 0.0f, 64, Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    ClippingNode* clip = ClippingNode::create(disc);
    clip->addChild(redLayer());
    Scene* scene = Scene::create();
    scene->addChild(clip);
    harness.run(scene);

    // The red samples lie about 12 to 14 pixels from the centre or right on it, within the radius
    // of 16. The corners at (18, 18) and (46, 46) are about 19 to 21 pixels away, so a stencil
    // that marked the bounding square would fail there.
    EXPECT_EQ(harness.pixel(32, 32), kClipRed);
    EXPECT_EQ(harness.pixel(32, 45), kClipRed);
    EXPECT_EQ(harness.pixel(20, 32), kClipRed);
    // Inside the disc's bounding square but outside the disc.
    EXPECT_EQ(harness.pixel(18, 18), kClipBlack);
    EXPECT_EQ(harness.pixel(46, 46), kClipBlack);
    EXPECT_EQ(harness.pixel(5, 5), kClipBlack);

    clip->setInverted(true);
    // Inverting takes effect on a node that has already been drawn: the next frame swaps the two
    // regions without rebuilding the stencil.
    harness.step(1);
    EXPECT_EQ(harness.pixel(32, 32), kClipBlack);
    EXPECT_EQ(harness.pixel(18, 18), kClipRed);
    EXPECT_EQ(harness.pixel(5, 5), kClipRed);
}

struct ClippingNodeAlphaCase {
    const char* name;
    // Stencil texels whose alpha does not exceed this leave no mark. At 1, the node's default, the
    // alpha test is off and the whole quad marks, transparent texels included.
    float threshold;
    Rgba transparentHalf;
    Rgba opaqueHalf;
};

void PrintTo(const ClippingNodeAlphaCase& c, std::ostream* out) { *out << c.name; }

class ClippingNodeAlpha : public ClippingNodeRenderTest,
                          public ::testing::WithParamInterface<ClippingNodeAlphaCase> {};

TEST_P(ClippingNodeAlpha, ThresholdDecidesWhichStencilTexelsMark) {
    const ClippingNodeAlphaCase& c = GetParam();
    // Left texel transparent, right texel opaque; 32 x 16 pixels at the centre.
    Texture2D* texture =
        testing::spriteTestTexture("clip-half-transparent", 2, 1, {{0, 0, 0, 0}, testing::kSpriteWhite});
    ASSERT_NE(texture, nullptr);
    Sprite* stencil = Sprite::createWithTexture(texture);
    stencil->setScaleX(16.0f);
    stencil->setScaleY(16.0f);
    stencil->setPosition(32.0f, 32.0f);  // x 16..47, y 24..31 .. 39

    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(c.threshold);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), c.threshold);
    clip->addChild(redLayer());
    Scene* scene = Scene::create();
    scene->addChild(clip);
    harness.run(scene);

    // The quad spans x 16 to 47 with one texel per half, so 20 and 28 fall on the transparent
    // texel and 36 and 44 on the opaque one. The last two samples lie outside the quad and stay
    // black at either threshold.
    EXPECT_EQ(harness.pixel(20, 32), c.transparentHalf);
    EXPECT_EQ(harness.pixel(28, 30), c.transparentHalf);
    EXPECT_EQ(harness.pixel(36, 32), c.opaqueHalf);
    EXPECT_EQ(harness.pixel(44, 36), c.opaqueHalf);
    EXPECT_EQ(harness.pixel(8, 32), kClipBlack);
    EXPECT_EQ(harness.pixel(36, 45), kClipBlack);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClippingNodeAlpha,
                         mosaic_params::Values(ClippingNodeAlphaCase{"threshold005", 0.05f, kClipBlack, kClipRed},
                                           ClippingNodeAlphaCase{"threshold1WholeQuad", 1.0f, kClipRed, kClipRed}),
                         [](const ::testing::TestParamInfo<ClippingNodeAlphaCase>& info) {
                             return std::string(info.param.name);
                         });

// The stencil is three nodes deep, so giving the program to the root or to its direct children
// alone would fail. The program comes from the cache, so comparing pointers is enough.
TEST_F(ClippingNodeRenderTest, AlphaThresholdGivesTheAlphaTestProgramToTheWholeStencil) {
    Sprite* stencil = square(32.0f, 32.0f, 16.0f);
    Sprite* part = square(0.0f, 0.0f, 4.0f);
    Sprite* subPart = square(0.0f, 0.0f, 4.0f);
    part->addChild(subPart);
    stencil->addChild(part);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(redLayer());
    Scene* scene = Scene::create();
    scene->addChild(clip);
    harness.run(scene);

    GLProgram* alphaTest =
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV);
    ASSERT_NE(alphaTest, nullptr);
    EXPECT_EQ(stencil->getGLProgram(), alphaTest);
    EXPECT_EQ(part->getGLProgram(), alphaTest);
    EXPECT_EQ(subPart->getGLProgram(), alphaTest);
}

// A pixel needs the marks of both levels. The squares share x 24 to 39, and both clipping nodes
// sit at the origin, so the stencil positions are window coordinates.
TEST_F(ClippingNodeRenderTest, NestedNodesShowTheIntersection) {
    ClippingNode* outer = ClippingNode::create(square(28.0f, 32.0f, 24.0f));  // x 16..39
    ClippingNode* inner = ClippingNode::create(square(36.0f, 32.0f, 24.0f));  // x 24..47
    inner->addChild(redLayer());
    outer->addChild(inner);
    Scene* scene = Scene::create();
    scene->addChild(outer);
    harness.run(scene);

    EXPECT_EQ(harness.pixel(32, 32), kClipRed);
    EXPECT_EQ(harness.pixel(24, 30), kClipRed);
    EXPECT_EQ(harness.pixel(39, 30), kClipRed);
    EXPECT_EQ(harness.pixel(20, 32), kClipBlack);  // outer only
    EXPECT_EQ(harness.pixel(44, 32), kClipBlack);  // inner only
    EXPECT_EQ(harness.pixel(32, 50), kClipBlack);
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
}

TEST_F(ClippingNodeRenderTest, ChildrenOnBothSidesOfTheNodeAreClipped) {
    ClippingNode* clip = ClippingNode::create(square(32.0f, 32.0f, 16.0f));
    Texture2D* green = testing::spriteTestSolidTexture("clip-green-4", 4, 4, testing::kSpriteGreen);
    Sprite* front = Sprite::createWithTexture(green);
    front->setScale(4.0f);              // 16 x 16
    front->setPosition(40.0f, 40.0f);   // x, y 32..47: its lower-left quarter is inside
    // A negative order draws before the node itself and a positive one after it, so the stencil
    // test has to span both groups. The sprite is added first, which shows that the order value
    // and not the sequence of calls puts the layer underneath.
    clip->addChild(front, 1);
    clip->addChild(redLayer(), -1);     // drawn first, under the sprite
    Scene* scene = Scene::create();
    scene->addChild(clip);
    harness.run(scene);

    EXPECT_EQ(harness.pixel(26, 26), kClipRed);
    EXPECT_EQ(harness.pixel(36, 36), kClipGreen);
    EXPECT_EQ(harness.pixel(44, 44), kClipBlack);  // the sprite outside the stencil
    EXPECT_EQ(harness.pixel(10, 10), kClipBlack);  // the layer outside the stencil
}

TEST_F(ClippingNodeRenderTest, NodeWithoutChildrenQueuesNothing) {
    Renderer* renderer = harness.director()->getRenderer();
    ClippingNode* clip = ClippingNode::create(square(32.0f, 32.0f, 16.0f));
    const RenderQueue* queue = renderer->getRenderQueue(renderer->getCurrentRenderQueueID());
    ASSERT_NE(queue, nullptr);
    // The queue may hold commands already, so the checks below compare against this size. Nothing
    // is rendered between the visits, so commands stay in the queue and the count can only grow.
    const ssize_t before = queue->size();

    clip->visit(renderer, Mat4::IDENTITY, Node::FLAG_TRANSFORM_DIRTY);
    EXPECT_EQ(queue->size(), before) << "neither the stencil nor a group is queued";

    clip->addChild(redLayer());
    clip->visit(renderer, Mat4::IDENTITY, Node::FLAG_TRANSFORM_DIRTY);
    EXPECT_EQ(queue->size(), before + 1) << "one group command holds everything";
    clip->setVisible(false);
    clip->visit(renderer, Mat4::IDENTITY, Node::FLAG_TRANSFORM_DIRTY);
    EXPECT_EQ(queue->size(), before + 1) << "an invisible node queues nothing";
    // Throws away the group command that was queued but never rendered, so that no later frame
    // runs it.
    renderer->clean();
}

// ---------------------------------------------------------------- without GL

TEST(ClippingNodeStencil, SetterRetainsTheNewAndReleasesTheOld) {
    Node* first = Node::create();
    Node* second = Node::create();
    first->retain();
    second->retain();
    // Clearing the pool drops the references from create(), which leaves the ones retained above.
    // From here on a change in a count comes from the clipping node and not from a pending
    // autorelease.
    PoolManager::getInstance()->getCurrentPool()->clear();
    const unsigned int firstCount = first->getReferenceCount();
    const unsigned int secondCount = second->getReferenceCount();
    {
        ClippingNode* clip = ClippingNode::create(first);
        ASSERT_NE(clip, nullptr);
        clip->retain();
        PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(clip->getReferenceCount(), 1u);
        EXPECT_EQ(clip->getStencil(), first);
        EXPECT_EQ(first->getReferenceCount(), firstCount + 1);

        // Setting the same node again must not release it first: if the clipping node held the
        // last reference, the stencil would be destroyed while being set.
        clip->setStencil(first);  // the same node: nothing changes
        EXPECT_EQ(first->getReferenceCount(), firstCount + 1);

        clip->setStencil(second);
        EXPECT_EQ(first->getReferenceCount(), firstCount);
        EXPECT_EQ(second->getReferenceCount(), secondCount + 1);
        EXPECT_EQ(second->getParent(), nullptr) << "the stencil is not a child";
        EXPECT_FALSE(clip->hasContent());

        clip->setStencil(nullptr);
        EXPECT_EQ(second->getReferenceCount(), secondCount);
        clip->setStencil(second);
        // The pool no longer holds the node, so this runs the destructor at once and the count
        // below can be checked right away.
        clip->release();  // the destructor lets go of the stencil
    }
    EXPECT_EQ(second->getReferenceCount(), secondCount);
    first->release();
    second->release();
}

TEST(ClippingNodeStencil, DestroyingTheNodeStopsTheStencilsActions) {
    Node* stencil = Node::create();
    stencil->retain();
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->retain();
    stencil->runAction(DelayTime::create(5.0f));
    ASSERT_EQ(stencil->getNumberOfRunningActions(), 1);
    // Leaves the test's own reference as the last one on the clipping node. Without this the
    // release below would not destroy it yet, and the action would still be counted. The stencil
    // is retained so that it can be asked afterwards.
    PoolManager::getInstance()->getCurrentPool()->clear();
    clip->release();
    EXPECT_EQ(stencil->getNumberOfRunningActions(), 0);
    stencil->release();
}

TEST(ClippingNodeStencil, DefaultsAndAccessors) {
    ClippingNode* clip = ClippingNode::create();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getStencil(), nullptr);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 1.0f);
    EXPECT_FALSE(clip->isInverted());
    clip->setInverted(true);
    EXPECT_TRUE(clip->isInverted());
    clip->addChild(Node::create());
    EXPECT_TRUE(clip->hasContent());
}

// The stencil is not in the list of children, so passing the mask down to the children would miss
// it. With a different mask the stencil could be left out of a pass that draws the content, and
// nothing would be marked.
TEST(ClippingNodeStencil, CameraMaskReachesTheStencilAndItsChildren) {
    Node* stencil = Node::create();
    Node* stencilChild = Node::create();
    stencil->addChild(stencilChild);
    ClippingNode* clip = ClippingNode::create(stencil);
    Node* child = Node::create();
    clip->addChild(child);

    clip->setCameraMask(4, true);
    EXPECT_EQ(clip->getCameraMask(), 4);
    EXPECT_EQ(child->getCameraMask(), 4);
    EXPECT_EQ(stencil->getCameraMask(), 4);
    EXPECT_EQ(stencilChild->getCameraMask(), 4);

    clip->setCameraMask(2, false);
    EXPECT_EQ(stencil->getCameraMask(), 2);
    EXPECT_EQ(stencilChild->getCameraMask(), 4) << "the children keep theirs when not applied";
}

// Records the life-cycle calls a stencil receives, in order.
class ClippingNodeLifecycleProbe : public Node {
public:
    // Both pointers are borrowed: the log must live as long as the node can receive calls, and the
    // name is not copied, so the tests pass string literals.
    static ClippingNodeLifecycleProbe* create(std::string* log, const char* name) {
        auto* node = new ClippingNodeLifecycleProbe();
        node->_log = log;
        node->_name = name;
        node->autorelease();
        return node;
    }
    // Writes to the log before calling the base class, which passes the call on to the children,
    // so a parent's entry comes before theirs. The other three hooks do the same.
    void onEnter() override {
        *_log += std::string(_name) + ".enter ";
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        *_log += std::string(_name) + ".finish ";
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        *_log += std::string(_name) + ".start ";
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        *_log += std::string(_name) + ".exit ";
        Node::onExit();
    }

private:
    std::string* _log = nullptr;
    const char* _name = "";
};

class ClippingNodeLifecycleClip : public ClippingNode {
public:
    // Goes through init() so that the stencil is set up as in a normal clipping node. The log is
    // attached afterwards, before anything can call the enter and exit hooks.
    static ClippingNodeLifecycleClip* create(Node* stencil, std::string* log) {
        auto* node = new ClippingNodeLifecycleClip();
        node->init(stencil);
        node->_log = log;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        *_log += "clip.enter ";
        ClippingNode::onEnter();
    }
    void onExit() override {
        *_log += "clip.exit ";
        ClippingNode::onExit();
    }

private:
    std::string* _log = nullptr;
};

// On the way in, the children are told before the stencil; on the way out, the stencil is told
// before the children, so the two sequences mirror each other. The clip's own entry comes first in
// both because it is written before the base class runs. It logs nothing for the two transition
// calls, whose strings therefore hold two entries.
TEST(ClippingNodeLifecycle, StencilFollowsTheNodeInTheRightOrder) {
    std::string log;
    ClippingNodeLifecycleProbe* stencil = ClippingNodeLifecycleProbe::create(&log, "stencil");
    ClippingNodeLifecycleProbe* child = ClippingNodeLifecycleProbe::create(&log, "child");
    ClippingNodeLifecycleClip* clip = ClippingNodeLifecycleClip::create(stencil, &log);
    clip->addChild(child);
    clip->retain();

    clip->onEnter();
    EXPECT_EQ(log, "clip.enter child.enter stencil.enter ");
    EXPECT_TRUE(stencil->isRunning());
    log.clear();
    clip->onEnterTransitionDidFinish();
    EXPECT_EQ(log, "child.finish stencil.finish ");
    log.clear();
    clip->onExitTransitionDidStart();
    EXPECT_EQ(log, "stencil.start child.start ");
    log.clear();
    // Stops the whole group before the test ends. The log is a local string, so a node that was
    // still running could write to it after it is gone.
    clip->onExit();
    EXPECT_EQ(log, "clip.exit stencil.exit child.exit ");
    EXPECT_FALSE(stencil->isRunning());
    clip->release();
}

}  // namespace clipping_node_test
}  // namespace mosaic
