// Timeline bones and skeletons: child lists, the skeleton's name registry,
// skins drawn in bone order, bounding boxes and batched debug shapes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArmatureSceneSupport.h"
#include "engine/editor-support/studio/BoneNode.h"
#include "engine/editor-support/studio/SkeletonNode.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace skeleton_node_test {

using studio::timeline::BoneNode;
using studio::timeline::SkeletonNode;

// The bone is owned by the autorelease pool alone until a parent or a retain() takes hold of it,
// so the pointer is good until the pool is cleared.
BoneNode* bone(const std::string& name) {
    BoneNode* b = BoneNode::create();
    b->setName(name);
    return b;
}

std::string names(const Vector<BoneNode*>& bones) {
    std::string out;
    for (BoneNode* b : bones) out += (out.empty() ? "" : ",") + b->getName();
    return out;
}

// Registry contents as "name=bone's own name@index in `all`".
std::string registry(SkeletonNode* skeleton, const std::vector<BoneNode*>& all) {
    // Each entry is the registered name and the bone's position in `all`, as in "a=0". A bone that
    // is not in `all` gets the index all.size(), so an unexpected registration shows up in the
    // string instead of passing unseen.
    std::vector<std::string> entries;
    for (const auto& entry : skeleton->getAllSubBonesMap()) {
        auto it = std::find(all.begin(), all.end(), entry.second);
        entries.push_back(entry.first + "=" + std::to_string(it - all.begin()));
    }
    // Sorted so that the expected strings do not depend on the map's iteration order.
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const std::string& e : entries) out += (out.empty() ? "" : " ") + e;
    return out;
}

class BoneNodeTest : public ::testing::Test {
protected:
    // Frees the nodes a test created, so that none of them lives on into the next test.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(BoneNodeTest, DebugShapeFollowsLengthWidthAndAnchor) {
    BoneNode* b = BoneNode::create(75);
    EXPECT_FLOAT_EQ(b->getDebugDrawLength(), 75);
    EXPECT_FLOAT_EQ(b->getDebugDrawWidth(), 20);
    b->setContentSize(Size(40, 10));
    b->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Vec2* kite = b->getDebugShapeVertices();
    // The kite starts at the anchor: half of 40 x 10 is (20, 5). Its tip lies one length further
    // along x, at 20 + 75 = 95. The side corners sit a tenth of the length along, at 20 + 7.5 =
    // 27.5, and half the width away, so corner 0 has y = 5 - 10 = -5.
    EXPECT_EQ(kite[1], Vec2(20, 5));
    EXPECT_EQ(kite[3], Vec2(95, 5));
    EXPECT_EQ(kite[0], Vec2(27.5f, -5));
    b->setDebugDrawWidth(7.9f);
    // The width is cut to a whole number, 7.9 to 7, and corner 2 follows it: 5 + 3.5 = 8.5.
    EXPECT_FLOAT_EQ(b->getDebugDrawWidth(), 7);
    EXPECT_EQ(b->getDebugShapeVertices()[2], Vec2(27.5f, 8.5f));
}

TEST_F(BoneNodeTest, ChildrenGoToBonesOrSkins) {
    BoneNode* parent = bone("p");
    BoneNode* child = bone("c");
    Node* skin = Node::create();
    // One addChild serves both lists: a bone is filed under the child bones, any other node under
    // the skins. removeChild has to take it out of the matching list.
    parent->addChild(child);
    parent->addChild(skin, 3, "skin");
    EXPECT_EQ(names(parent->getChildBones()), "c");
    ASSERT_EQ(parent->getSkins().size(), 1u);
    EXPECT_EQ(parent->getSkins().at(0), skin);
    parent->removeChild(Node::create());  // not a child: nothing
    parent->removeChild(skin);
    EXPECT_TRUE(parent->getSkins().empty());
    parent->removeChild(child);
    EXPECT_TRUE(parent->getChildBones().empty());
}

TEST_F(BoneNodeTest, SkinsShowByFlagOrByName) {
    BoneNode* b = bone("b");
    Node* first = Node::create();
    first->setName("x");
    Node* second = Node::create();
    second->setName("y");
    b->addSkin(first, true);
    // The third argument hides the skins already there, which is why the first one goes dark
    // although it was added as visible.
    b->addSkin(second, true, true);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    Node* hidden = Node::create();
    hidden->setName("x");
    // Shares the name "x" with the first skin, so that the display by name below has two skins to
    // find.
    b->addSkin(hidden, false);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(second->isVisible());
    b->displaySkin("x", false);  // every skin of the name, others unchanged
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_TRUE(second->isVisible());
    // All three skins are visible by now; showing one with the flag set hides the other two.
    b->displaySkin(second, true);
    EXPECT_EQ(b->getVisibleSkins().size(), 1u);
}

TEST_F(BoneNodeTest, SubBonesComeOutDepthFirstLastChildFirst) {
    BoneNode* root = bone("root");
    BoneNode* a = bone("A");
    BoneNode* b = bone("B");
    BoneNode* c = bone("C");
    root->addChild(a);
    root->addChild(b);
    a->addChild(c);
    // B is the last child, so it comes first; then A, followed by its own child C. A plain
    // depth-first walk would give A,C,B and a walk by levels A,B,C. The skins below come in the
    // same bone order, so B's skin leads.
    EXPECT_EQ(names(root->getAllSubBones()), "B,A,C");
    Node* skinA = Node::create();
    Node* skinB = Node::create();
    a->addChild(skinA);
    b->addChild(skinB);
    Vector<Node*> skins = root->getAllSubSkins();
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins.at(0), skinB);
}

// Operations on a skeleton holding bones 0 "a", 1 "b", and 2 a second "a".
struct RegistryCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The vector is
    // passed by reference to let a case append bones that then get the indices 3 and up.
    void (*act)(SkeletonNode*, std::vector<BoneNode*>&);
    const char* expected;
};

// BoneNodeTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SkeletonRegistry : public BoneNodeTest, public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(SkeletonRegistry, MapTable) {
    SkeletonNode* skeleton = SkeletonNode::create();
    std::vector<BoneNode*> bones = {bone("a"), bone("b"), bone("a")};
    for (BoneNode* b : bones) skeleton->addChild(b);
    EXPECT_EQ(bones[2]->getRootSkeletonNode(), skeleton);  // placed, though not registered
    // Runs after all three bones are placed, so each case starts from the registry "a=0 b=1" with
    // the second "a" outside it.
    GetParam().act(skeleton, bones);
    EXPECT_EQ(registry(skeleton, bones), GetParam().expected);
}

// A name belongs to the first bone that took it. When that bone is unlinked the twin does not move
// up: removing bone 0 leaves "b=1" with no "a". Renaming moves an entry only if the bone owns it
// and the new name is free, so renaming bone 0 to "b" leaves it listed under "a".
INSTANTIATE_TEST_SUITE_P(
    Table, SkeletonRegistry,
    mosaic_params::Values(
        RegistryCase{"FirstOfANameKeepsIt", [](SkeletonNode*, std::vector<BoneNode*>&) {}, "a=0 b=1"},
        RegistryCase{"UnlinkingTheUnregisteredTwinKeepsTheFirst",
                     [](SkeletonNode* s, std::vector<BoneNode*>& b) { s->removeChild(b[2]); }, "a=0 b=1"},
        RegistryCase{"UnlinkingTheRegisteredOne",
                     [](SkeletonNode* s, std::vector<BoneNode*>& b) { s->removeChild(b[0]); }, "b=1"},
        RegistryCase{"RenameToAFreeName", [](SkeletonNode*, std::vector<BoneNode*>& b) { b[0]->setName("c"); },
                     "b=1 c=0"},
        RegistryCase{"RenameToATakenName", [](SkeletonNode*, std::vector<BoneNode*>& b) { b[0]->setName("b"); },
                     "a=0 b=1"},
        RegistryCase{"RenamingTheTwinMovesNothing",
                     [](SkeletonNode*, std::vector<BoneNode*>& b) { b[2]->setName("z"); }, "a=0 b=1"},
        RegistryCase{"SubtreeRegistersEveryBone",
                     [](SkeletonNode* s, std::vector<BoneNode*>& b) {
                         // The subtree is built before it is attached, so a single addChild has to
                         // register p and q together. Its "a" finds the name taken and stays out;
                         // had it replaced bone 0, the entry would read "a=5", the index for a
                         // bone not in the list.
                         BoneNode* p = bone("p");
                         p->addChild(bone("q"));
                         p->addChild(bone("a"));
                         b.push_back(p);
                         b.push_back(p->getChildBones().at(0));
                         s->addChild(p);
                     },
                     "a=0 b=1 p=3 q=4"},
        RegistryCase{"UnlinkingASubtreeUnregistersIt",
                     [](SkeletonNode* s, std::vector<BoneNode*>& b) {
                         // p hangs below bone 1 and loses its root and its entry when bone 1 is
                         // removed. It is appended so that a leftover entry would read "p=3"; the
                         // pool still owns it, so the pointer stays good after the removal.
                         BoneNode* p = bone("p");
                         p->addChild(bone("q"));
                         b[1]->addChild(p);
                         s->removeChild(b[1]);
                         b.push_back(p);
                         EXPECT_EQ(p->getRootSkeletonNode(), nullptr);
                     },
                     "a=0"},
        RegistryCase{"NestedSkeletonKeepsItsBones",
                     [](SkeletonNode* s, std::vector<BoneNode*>& b) {
                         // The inner skeleton is the root for its own bones. If the outer registry
                         // took them in as well, "inner=3" would appear in the result.
                         SkeletonNode* inner = SkeletonNode::create();
                         inner->addChild(bone("inner"));
                         b[1]->addChild(inner);
                         EXPECT_NE(inner->getBoneNode("inner"), nullptr);
                     },
                     "a=0 b=1"}),
    [](const ::testing::TestParamInfo<RegistryCase>& info) { return info.param.name; });

TEST_F(BoneNodeTest, SkeletonOutlivedByATwinLeavesNoDanglingRoot) {
    BoneNode* twin = bone("a");
    // Lets the twin outlive the pool, the only other owner once the skeleton is gone.
    twin->retain();
    {
        SkeletonNode* skeleton = SkeletonNode::create();
        skeleton->addChild(bone("a"));
        // The name is taken, so this bone gets the skeleton as its root but no registry entry. A
        // teardown that cleared only the registered bones would miss it.
        skeleton->addChild(twin);
        ASSERT_EQ(twin->getRootSkeletonNode(), skeleton);
        PoolManager::getInstance()->getCurrentPool()->clear();  // the skeleton goes
    }
    EXPECT_EQ(twin->getRootSkeletonNode(), nullptr);
    twin->setVisible(false);  // would tell a freed skeleton
    twin->release();
}

TEST_F(BoneNodeTest, ChangeSkinsAndGroups) {
    SkeletonNode* skeleton = SkeletonNode::create();
    BoneNode* arm = bone("arm");
    BoneNode* twin = bone("arm");
    skeleton->addChild(arm);
    skeleton->addChild(twin);
    for (BoneNode* b : {arm, twin})
        for (const char* skinName : {"iron", "gold"}) {
            Node* skin = Node::create();
            skin->setName(skinName);
            // Added without hiding the others, so both bones start with two visible skins.
            b->addSkin(skin, true);
        }
    EXPECT_EQ(skeleton->getBoneNode("arm"), arm);
    // No bone is called "leg", so that pair has nothing to act on and must not disturb the change
    // for "arm".
    skeleton->addSkinGroup("rich", {{"arm", "gold"}, {"leg", "gold"}});
    skeleton->addSkinGroup("rich", {{"arm", "iron"}});  // the first stays
    skeleton->changeSkins("poor");  // absent: nothing
    EXPECT_EQ(arm->getVisibleSkins().size(), 2u);
    skeleton->changeSkins("rich");
    // A single visible "gold" proves two things: the second "rich" group did not replace the
    // first, which would have shown "iron", and changing a skin hides the bone's other skins.
    ASSERT_EQ(arm->getVisibleSkins().size(), 1u);
    EXPECT_EQ(arm->getVisibleSkins().at(0)->getName(), "gold");
    EXPECT_EQ(twin->getVisibleSkins().size(), 2u);  // not the registered "arm"
}

// ------------------------------------------------------------ drawing

class SkeletonSceneTest : public armature_test::ArmatureSceneTest {
protected:
    Sprite* skin(const char* frame, const Vec2& position) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        s->setPosition(position);
        return s;
    }
    // Counts the batches of the frame drawn last, so it is meaningful only after a run() or
    // step().
    int64_t batches() const { return harness->director()->getRenderer()->getDrawnBatches(); }
    // A skeleton at the view's centre with the named bones as its children.
    SkeletonNode* skeletonInScene(const std::vector<const char*>& names, std::vector<BoneNode*>* bones) {
        // The scene is kept in the fixture for the test to hand to harness->run(). With the
        // skeleton at (32, 32), a skin at (0, 0) on a bone that was not moved covers the pixel the
        // tests read.
        scene = Scene::create();
        SkeletonNode* skeleton = SkeletonNode::create();
        skeleton->setPosition(Vec2(32, 32));
        scene->addChild(skeleton);
        for (const char* name : names) {
            BoneNode* b = bone(name);
            skeleton->addChild(b);
            bones->push_back(b);
        }
        return skeleton;
    }
    Scene* scene = nullptr;
};

TEST_F(SkeletonSceneTest, HiddenBonesLeaveTheDrawingWithTheirSubtree) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    std::vector<BoneNode*> bones;
    SkeletonNode* skeleton = skeletonInScene({"upper", "side"}, &bones);
    BoneNode* upper = bones[0];
    BoneNode* lower = bone("lower");
    upper->addChild(lower);
    lower->addSkin(skin("arm_a.png", Vec2(0, 0)), true);  // green 16 x 16 at the centre
    harness->run(scene);
    // Equal Z orders: order of arrival.
    EXPECT_EQ(names(skeleton->getVisibleBoneList()), "upper,side,lower");
    EXPECT_EQ(harness->pixel(32, 32), (testing::Rgba{0, 255, 0, 255}));
    upper->setVisible(false);
    harness->step(2);
    // Hiding upper takes lower out as well, though lower's own flag was not touched, and the pixel
    // falls back to the black background.
    EXPECT_EQ(names(skeleton->getVisibleBoneList()), "side");
    EXPECT_EQ(harness->pixel(32, 32), (testing::Rgba{0, 0, 0, 255}));
    upper->setVisible(true);
    harness->step(2);
    EXPECT_EQ(harness->pixel(32, 32), (testing::Rgba{0, 255, 0, 255}));
}

TEST_F(SkeletonSceneTest, SkinsDrawInBoneZOrderWhateverTheirParents) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    std::vector<BoneNode*> bones;
    skeletonInScene({"parent", "shallow"}, &bones);
    BoneNode* shallow = bones[1];
    BoneNode* deep = bone("deep");
    bones[0]->addChild(deep);
    deep->addSkin(skin("body.png", Vec2(0, 0)), true);     // red
    shallow->addSkin(skin("arm_b.png", Vec2(0, 0)), true);  // blue
    // deep's parent keeps Z order 0, below shallow's 1. Drawn by the tree, the parent's whole
    // subtree would come first and shallow's blue would cover it; red on top shows that deep's own
    // 2 is what counts.
    deep->setLocalZOrder(2);
    shallow->setLocalZOrder(1);
    harness->run(scene);
    EXPECT_EQ(harness->pixel(32, 32), (testing::Rgba{255, 0, 0, 255}));
    // Now 0 against shallow's 1, so blue is drawn last. The change has to reach the skeleton's
    // sorted order while the scene is running.
    deep->setLocalZOrder(0);
    harness->step(2);
    EXPECT_EQ(harness->pixel(32, 32), (testing::Rgba{0, 0, 255, 255}));
}

TEST_F(SkeletonSceneTest, DebugShapesOfAllBonesGoThroughOneBatch) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    std::vector<BoneNode*> bones;
    SkeletonNode* skeleton = skeletonInScene({"a", "b", "c"}, &bones);
    // The bones' flags alone draw nothing inside a skeleton. The baseline is taken with them set,
    // so the difference below comes from the skeleton's switch.
    for (BoneNode* b : bones) b->setDebugDrawEnabled(true);
    harness->run(scene);
    const int64_t plain = batches();
    const int64_t plainVertices = harness->director()->getRenderer()->getDrawnVertices();
    skeleton->setDebugDrawEnabled(true);
    harness->step(1);
    EXPECT_EQ(batches(), plain + 2);  // the skeleton's own star and one batch of three kites
    // The star has 8 vertices and each kite 4: 8 + 12 = 20 more than the baseline. With one bone
    // hidden it is 8 + 8 = 16.
    EXPECT_EQ(harness->director()->getRenderer()->getDrawnVertices(), plainVertices + 8 + 3 * 4);
    bones[1]->setVisible(false);
    harness->step(1);
    EXPECT_EQ(harness->director()->getRenderer()->getDrawnVertices(), plainVertices + 8 + 2 * 4);
    // The same bones outside a skeleton draw a kite each.
    Scene* loose = Scene::create();
    for (int i = 0; i < 3; ++i) {
        BoneNode* b = BoneNode::create();
        b->setDebugDrawEnabled(true);
        loose->addChild(b);
    }
    harness->run(loose);
    // An absolute count, not a difference: without a skeleton to gather them, three bones cost
    // three batches.
    EXPECT_EQ(batches(), 3);
}

TEST_F(SkeletonSceneTest, BoundingBoxCoversTheVisibleSkinsOfAllBones) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    SkeletonNode* skeleton = SkeletonNode::create();
    skeleton->setPosition(Vec2(100, 50));
    EXPECT_EQ(skeleton->getBoundingBox(), Rect(100, 50, 0, 0));  // nothing visible: the zero box moved
    BoneNode* left = bone("left");
    left->setPosition(Vec2(-20, 0));
    BoneNode* right = bone("right");
    right->setPosition(Vec2(30, 10));
    skeleton->addChild(left);
    left->addChild(right);  // right sits at (10, 10) in the skeleton
    left->addSkin(skin("arm_a.png", Vec2(0, 0)), true);   // 16 x 16 centred on left
    Sprite* far = skin("arm_b.png", Vec2(0, 0));
    right->addSkin(far, true);
    EXPECT_EQ(left->getVisibleSkinsRect(), Rect(-8, -8, 16, 16));
    // In the skeleton's space the left skin spans x -28 to -12 and y -8 to 8, the right one 2 to
    // 18 on both axes. Together that is -28 to 18 and -8 to 18, a box of 46 x 26, moved by the
    // skeleton's position (100, 50).
    EXPECT_EQ(skeleton->getBoundingBox(), Rect(100 - 28, 50 - 8, 46, 26));
    // A hidden skin no longer counts, which leaves the 16 x 16 box of the left one.
    far->setVisible(false);
    EXPECT_EQ(skeleton->getBoundingBox(), Rect(100 - 28, 50 - 8, 16, 16));
    // The debug box counts only when bone and skeleton both draw it.
    left->setDebugDrawEnabled(true);
    EXPECT_EQ(left->getVisibleSkinsRect(), Rect(-8, -8, 16, 16));
    skeleton->setDebugDrawEnabled(true);
    // With both switches on, the box grows to x = 50 and y = 20 in the bone's space; measured from
    // -8, that makes 58 x 28.
    EXPECT_EQ(left->getVisibleSkinsRect(), Rect(-8, -8, 58, 28));
}

}  // namespace skeleton_node_test
}  // namespace mosaic
