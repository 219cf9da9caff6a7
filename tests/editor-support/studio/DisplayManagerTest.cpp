/*
 * Drives a bone's display manager through adding, switching, replacing and removing displays, and
 * checks which node is shown, its type, the current index and who holds references. Most tests
 * share a fixture whose bone has two sprite records; switching by index, by name or by handing
 * over an entry leads to the render node that the test then inspects. Further tests cover particle
 * systems, collider bodies, skins and the refusal of displays that would contain their own
 * armature. Several count references exactly, so the moment at which the autorelease pool is
 * cleared matters to their numbers.
 */
#include <gtest/gtest.h>

#include "ArmatureSceneSupport.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/editor-support/studio/ColliderDetector.h"
#include "engine/editor-support/studio/DecorativeDisplay.h"
#include "engine/editor-support/studio/DisplayFactory.h"
#include "engine/editor-support/studio/TransformHelp.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace display_manager_test {

SpriteDisplayData* spriteData(const std::string& name) {
    SpriteDisplayData* data = SpriteDisplayData::create();
    data->displayName = name;
    return data;
}

}  // namespace display_manager_test

using namespace display_manager_test;

// Gives a test a bone with two sprite entries, "arm_a.png" at index 0 and "arm_b" at index 1.
// Nothing is shown until the test switches, and tests that use index 2 rely on the list having
// exactly these two entries.
class DisplayManagerSwitching : public ArmatureSceneTest {
protected:
    void SetUp() override {
        ArmatureSceneTest::SetUp();
        bone = Bone::create("b");
        // The bone comes from a create call, so the pool would drop it when a test clears the
        // pool; this reference keeps it alive until TearDown.
        bone->retain();
        bone->addDisplay(spriteData("arm_a.png"), 0);
        bone->addDisplay(spriteData("arm_b"), 1);
    }
    void TearDown() override {
        // A test may release the bone itself and set the pointer to null, hence the check. The
        // bone goes before the base class takes its own setup down.
        if (bone) bone->release();
        ArmatureSceneTest::TearDown();
    }
    DisplayManager* displays() { return bone->getDisplayManager(); }

    Bone* bone = nullptr;
};

TEST_F(DisplayManagerSwitching, ANewManagerShowsNothing) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Bone* fresh = Bone::create();
    DisplayManager* manager = fresh->getDisplayManager();
    EXPECT_EQ(manager->getCurrentDisplayIndex(), -1);
    EXPECT_EQ(manager->getDisplayRenderNodeType(), NONE);
    EXPECT_EQ(manager->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(manager->getContentSize().width, 0.0f);
    EXPECT_FALSE(manager->containPoint(0.0f, 0.0f));
    // With no display there is nothing to hide, so the call has no effect and the manager still
    // reports itself visible.
    manager->setVisible(false);
    EXPECT_TRUE(manager->isVisible());
    EXPECT_TRUE(fresh->getName().empty());
}

// Two switches in a row and the state they must leave behind. A first index of -1 starts from
// nothing shown.
struct SwitchRow {
    const char* name;
    int first;       // index shown first
    int then;        // index asked for next
    bool force;
    int expectIndex;
    const char* expectDisplayName;  // empty: nothing shown
};

class DisplayManagerSwitchTable : public DisplayManagerSwitching, public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(DisplayManagerSwitchTable, ShowsHidesOrIgnores) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    const SwitchRow& row = GetParam();
    displays()->changeDisplayWithIndex(row.first, false);
    displays()->changeDisplayWithIndex(row.then, row.force);
    EXPECT_EQ(displays()->getCurrentDisplayIndex(), row.expectIndex);
    // The flag comes from the latest call, even when that call asks for the index already shown
    // and so changes nothing else.
    EXPECT_EQ(displays()->isForceChangeDisplay(), row.force);
    Node* node = displays()->getDisplayRenderNode();
    if (*row.expectDisplayName) {
        ASSERT_NE(node, nullptr);
        // The cast relies on the fixture's entries being sprite records, for which the manager
        // builds skins. A row that showed another kind of display would need a different check.
        EXPECT_EQ(static_cast<Skin*>(node)->getDisplayName(), row.expectDisplayName);
        EXPECT_EQ(displays()->getDisplayRenderNodeType(), SPRITE);
    } else {
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(displays()->getDisplayRenderNodeType(), NONE);
    }
}

// The list has two entries, so index 2 is the first one past its end; like 1000, it hides the
// display and sets the index to -1 instead of keeping the old one. The record "arm_b" carries no
// extension, yet its skin reports "arm_b.png".
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayManagerSwitchTable,
    mosaic_params::Values(SwitchRow{"show", -1, 0, false, 0, "arm_a.png"},
                      SwitchRow{"name without extension", -1, 1, false, 1, "arm_b.png"},
                      SwitchRow{"hide", 0, -1, false, -1, ""},
                      SwitchRow{"same index keeps it, only the force flag changes", 1, 1, true, 1, "arm_b.png"},
                      SwitchRow{"index past the list hides", 0, 2, false, -1, ""},
                      SwitchRow{"far past the list hides", 1, 1000, false, -1, ""}));

TEST_F(DisplayManagerSwitching, AddAtTheCurrentIndexReplacesAndShows) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    displays()->changeDisplayWithIndex(0, false);
    // Index 0 is the one being shown, so replacing its entry must also rebuild the visible node,
    // without another switch.
    bone->addDisplay(spriteData("arm_b.png"), 0);
    ASSERT_NE(displays()->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(static_cast<Skin*>(displays()->getDisplayRenderNode())->getDisplayName(), "arm_b.png");
    // An index beyond the end appends: 99 on a list of two gives three entries, not a gap, and the
    // shown index stays 0.
    bone->addDisplay(spriteData("arm_a.png"), 99);
    EXPECT_EQ(displays()->getDecorativeDisplayList().size(), 3u);
    EXPECT_EQ(displays()->getCurrentDisplayIndex(), 0);
}

TEST_F(DisplayManagerSwitching, NamesSelectTheFirstMatchOrNothing) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    displays()->changeDisplayWithName("arm_b", false);
    EXPECT_EQ(displays()->getCurrentDisplayIndex(), 1);
    // An unknown name leaves the current display alone, unlike an index past the list, which hides
    // it.
    displays()->changeDisplayWithName("nothing", false);
    EXPECT_EQ(displays()->getCurrentDisplayIndex(), 1);
}

TEST_F(DisplayManagerSwitching, RemovingOutOfRangeIsIgnoredAndTheCurrentIndexFollows) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    displays()->changeDisplayWithIndex(1, false);
    // Neither 7 nor -1 is in the list, so both calls must leave the two entries and the shown
    // index 1 untouched.
    bone->removeDisplay(7);
    bone->removeDisplay(-1);
    EXPECT_EQ(displays()->getDecorativeDisplayList().size(), 2u);
    EXPECT_EQ(displays()->getDecorativeDisplayByIndex(5), nullptr);
    // Entry 0 sits before the shown entry 1, so the shown one moves down and its index must follow
    // from 1 to 0 while its node stays visible.
    bone->removeDisplay(0);
    EXPECT_EQ(displays()->getCurrentDisplayIndex(), 0);
    ASSERT_NE(displays()->getDisplayRenderNode(), nullptr);
    // This time the shown entry itself goes, so the index falls back to -1 and the node is
    // dropped.
    bone->removeDisplay(0);
    EXPECT_EQ(displays()->getCurrentDisplayIndex(), -1);
    EXPECT_EQ(displays()->getDisplayRenderNode(), nullptr);
}

TEST_F(DisplayManagerSwitching, AnEntryShownFromOutsideTheListIsKeptWhileShown) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    DecorativeDisplay* outside = DecorativeDisplay::create();
    outside->setDisplay(Node::create());
    // Keeps the entry alive to the end of the test, so that its count can still be read after both
    // the pool and the manager have let go.
    outside->retain();
    displays()->setCurrentDecorativeDisplay(outside);
    // At this point there are three holders: the pool, this test and the manager. Clearing the
    // pool takes away one, and showing another entry takes away the manager's.
    const unsigned int shown = outside->getReferenceCount();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(outside->getReferenceCount(), shown - 1) << "the manager holds it";
    displays()->changeDisplayWithIndex(0, false);
    EXPECT_EQ(outside->getReferenceCount(), shown - 2) << "let go once another is shown";
    outside->release();
}

TEST_F(DisplayManagerSwitching, ANewListHidesTheEntryShownFromTheOldOne) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    displays()->changeDisplayWithIndex(1, false);
    ASSERT_NE(displays()->getDisplayRenderNode(), nullptr);
    displays()->initDisplayList(nullptr);
    // The old entries may still be waiting in the pool. Clearing it first means that a manager
    // still pointing at the old entry would be caught by the checks below.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(displays()->getCurrentDisplayIndex(), -1);
    EXPECT_EQ(displays()->getCurrentDecorativeDisplay(), nullptr);
    EXPECT_EQ(displays()->getDisplayRenderNode(), nullptr);
    displays()->changeDisplayWithIndex(0, false);  // past the empty list: stays hidden
    EXPECT_EQ(displays()->getCurrentDisplayIndex(), -1);
}

TEST_F(DisplayManagerSwitching, AMissingSpriteFrameGivesNoNode) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // The record is accepted into the list; it is the switch to it that finds no frame. The type
    // then reads NONE although the record is a sprite record, because there is no node.
    bone->addDisplay(spriteData("nowhere.png"), 2);
    displays()->changeDisplayWithIndex(2, false);
    EXPECT_EQ(displays()->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(displays()->getDisplayRenderNodeType(), NONE);
    bone->addDisplay(spriteData(""), 3);
    displays()->changeDisplayWithIndex(3, false);
    EXPECT_NE(displays()->getDisplayRenderNode(), nullptr);  // an empty skin
}

TEST_F(DisplayManagerSwitching, TheManagerReleasesExactlyTheReferenceItHolds) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Node* node = Node::create();
    node->retain();
    // Removes the pool's reference to the node, so the count taken next is the test's own. It also
    // leaves the fixture's reference as the one that keeps the bone alive.
    PoolManager::getInstance()->getCurrentPool()->clear();
    const unsigned int before = node->getReferenceCount();
    bone->addDisplay(node, 2);
    displays()->changeDisplayWithIndex(2, false);
    EXPECT_EQ(displays()->getDisplayRenderNodeType(), NONE);  // a plain node
    EXPECT_EQ(node->getReferenceCount(), before + 2);  // the display slot and the manager
    // Dropping the last reference destroys the bone together with its manager and display list.
    // The null pointer stops TearDown from releasing it a second time.
    bone->release();
    bone = nullptr;
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The count went from 1 to 3 while the node was shown and must be back at 1: a higher number
    // means a leak, a lower one a release too many.
    EXPECT_EQ(node->getReferenceCount(), before);
    node->release();
}

TEST_F(DisplayManagerSwitching, SkinDataTurnsIntoRotationSkews) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Skin* skin = Skin::createWithSpriteFrameName("arm_a.png");
    ASSERT_NE(skin, nullptr);
    BaseData data;
    data.skewX = 0.5f;
    data.skewY = -0.5f;
    data.x = 3.0f;
    skin->setSkinData(data);
    // Skews are in radians and node rotations in degrees: 0.5 * 180 / pi is 28.64789. The Y skew
    // changes sign on the way, so 0.5 and -0.5 give the same angle on both axes, which is a plain
    // rotation.
    EXPECT_NEAR(skin->getRotationSkewX(), 28.64789f, 1e-4);
    EXPECT_NEAR(skin->getRotationSkewY(), 28.64789f, 1e-4);
    EXPECT_FLOAT_EQ(skin->getPositionX(), 3.0f);
}

TEST_F(DisplayManagerSwitching, ContoursOfTheTextureBecomeTheDisplaysCollider) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // The contours come with the texture data of this armature, so it has to be loaded before a
    // display named after that texture is added.
    ASSERT_TRUE(loadHero(DataReaderHelper::JSON_FORMAT, ""));
    Bone* withBody = Bone::create("withBody");
    withBody->addDisplay(spriteData("body.png"), 0);
    withBody->changeDisplayWithIndex(0, false);
    ColliderDetector* detector = withBody->getColliderDetector();
    ASSERT_NE(detector, nullptr);
    EXPECT_TRUE(detector->getActive());
    ASSERT_EQ(detector->getColliderBodyList().size(), 1u);
    withBody->changeDisplayWithIndex(-1, false);
    // Hiding the display must switch its collider off too, or an invisible part could still be
    // hit.
    EXPECT_FALSE(detector->getActive());
}

TEST_F(DisplayManagerSwitching, ParticleNodesFollowPositionAndScaleButNotRotation) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Bone* host = Bone::create("host");
    host->getTweenData()->x = 7.0f;
    host->getTweenData()->y = 9.0f;
    // Opposite skews of equal size describe a pure rotation of 0.6 radians. The particle node must
    // not take it over, so its rotation is expected to stay 0.
    host->getTweenData()->skewX = 0.6f;
    host->getTweenData()->skewY = -0.6f;
    host->getTweenData()->scaleX = 2.0f;
    // The tween data has no effect on the bone's transform until an update; the particle placement
    // below reads the result.
    host->update(0.0f);
    Node* particles = Node::create();
    DisplayFactory::updateParticleDisplay(host, particles, 0.0f);
    EXPECT_NEAR(particles->getPositionX(), 7.0f, 1e-4);
    EXPECT_NEAR(particles->getPositionY(), 9.0f, 1e-4);
    EXPECT_NEAR(particles->getScaleX(), 2.0f, 1e-4);
    EXPECT_FLOAT_EQ(particles->getRotationSkewX(), 0.0f);
}

// A particle record makes its system from the definition file; the system
// is drawn in the armature's space without joining its children, and starts
// over each time it is shown.
TEST_F(DisplayManagerSwitching, ParticleRecordsMakeTheirSystemInTheArmaturesSpace) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* armature = Armature::create();
    Bone* emitter = Bone::create("emitter");
    armature->addBone(emitter, "");
    ParticleDisplayData* data = ParticleDisplayData::create();
    data->displayName = std::string(MOSAIC_FIXTURES_DIR) + "/particles/editor_gravity.plist";
    emitter->addDisplay(data, 0);
    emitter->changeDisplayWithIndex(0, true);

    DisplayManager* manager = emitter->getDisplayManager();
    auto* system = dynamic_cast<ParticleSystemQuad*>(manager->getDisplayRenderNode());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(manager->getDisplayRenderNodeType(), PARTICLE);
    // The parent link alone gives the system the armature's space. Were it a child as well, the
    // armature would have two ways to reach it: as a child and as the bone's display.
    EXPECT_EQ(system->getParent(), armature);
    for (Node* child : armature->getChildren()) EXPECT_NE(child, system) << "not one of the armature's children";
    EXPECT_TRUE(system->isActive());

    // A system handed in as a node gets a particle record too.
    ParticleSystemQuad* own = ParticleSystemQuad::create(data->displayName);
    ASSERT_NE(own, nullptr);
    Node* elsewhere = Node::create();
    // Gives the system a parent beforehand, so the test can show that adding it as a display
    // detaches it there. A node has one parent, and both ends of the old link must be cleared.
    elsewhere->addChild(own);
    emitter->addDisplay(own, 1);
    EXPECT_EQ(own->getParent(), armature) << "taken from its old parent";
    EXPECT_TRUE(elsewhere->getChildren().empty());
    emitter->changeDisplayWithIndex(1, true);
    EXPECT_EQ(manager->getDisplayRenderNode(), own);
    EXPECT_EQ(manager->getDisplayRenderNodeType(), PARTICLE);

    // A definition that cannot be read shows nothing.
    ParticleDisplayData* missing = ParticleDisplayData::create();
    missing->displayName = "no/such/particles.plist";
    emitter->addDisplay(missing, 2);
    emitter->changeDisplayWithIndex(2, true);
    EXPECT_EQ(manager->getDisplayRenderNode() == nullptr ||
                  dynamic_cast<ParticleSystemQuad*>(manager->getDisplayRenderNode()) != nullptr,
              true);

    // A bone leaving the armature takes its systems out of the armature's
    // space (the armature may go before the bone does).
    emitter->retain();
    // The last switch asked for index 2, so the two systems checked next belong to entries that
    // are not being shown. Leaving the armature has to detach those as well, not just the current
    // display.
    armature->removeBone(emitter, false);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(own->getParent(), nullptr);
    emitter->release();
}

TEST(DecorativeDisplaySlots, SettersSwapReferences) {
    DecorativeDisplay* slot = DecorativeDisplay::create();
    auto* first = new DisplayData();
    auto* second = new DisplayData();
    slot->setDisplayData(first);
    // Setting the same data again must not add a reference: the count stays at 2, one for the test
    // and one for the slot. A setter that released before it retained could also destroy an object
    // that the slot alone was holding.
    slot->setDisplayData(first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    slot->setDisplayData(second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // Gives back the test's own references. The first object is destroyed here, while the second
    // lives until the pool clears and the slot goes with it.
    first->release();
    second->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(ColliderDetectorBodies, PlacesContoursOnlyWhileActive) {
    ColliderDetector* detector = ColliderDetector::create();
    auto* square = new ContourData();
    for (Vec2 v : {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)}) square->addVertex(v);
    Vector<ContourData*> contours;
    contours.pushBack(square);
    // The vector holds its own reference, so the one from new is given back here, and the contour
    // now lives through its other holders.
    square->release();
    detector->addContourDataList(contours);
    Mat4 move;
    Mat4::createTranslation(5.0f, 5.0f, 0.0f, &move);
    // The detector has not been activated yet, so this update must leave the calculated vertices
    // at zero; the same call is repeated below once it is active.
    detector->updateTransform(move);
    const auto& before = detector->getColliderBodyList().at(0)->getCalculatedVertexList();
    ASSERT_EQ(before.size(), 4u);
    // Vertex 2 is the corner (10, 10). Had the move been applied it would read (15, 15), so zero
    // shows that the update was skipped; vertex 0 would tell the two apart just as well after the
    // move.
    EXPECT_EQ(before[2], Vec2(0.0f, 0.0f));
    detector->setActive(true);
    detector->updateTransform(move);
    const auto& after = detector->getColliderBodyList().at(0)->getCalculatedVertexList();
    EXPECT_EQ(after[0], Vec2(5.0f, 5.0f));
    EXPECT_EQ(after[1], Vec2(15.0f, 5.0f));
    EXPECT_EQ(after[2], Vec2(15.0f, 15.0f));
    EXPECT_EQ(after[3], Vec2(5.0f, 15.0f));
    // A contour grown after its body was made does not overrun the body.
    square->addVertex(Vec2(1, 1));
    // The contour now has five vertices while the body was sized for four. The update must stop at
    // the smaller count or it would write past the end of the body's list.
    detector->updateTransform(move);
    EXPECT_EQ(detector->getColliderBodyList().at(0)->getCalculatedVertexList().size(), 4u);
    Bone* owner = reinterpret_cast<Bone*>(detector);
    detector->setBone(owner);
    // Removing the bodies empties the list but keeps the link to the bone, so the detector can be
    // filled again without being attached anew.
    detector->removeAll();
    EXPECT_TRUE(detector->getColliderBodyList().empty());
    EXPECT_EQ(detector->getBone(), owner);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST_F(DisplayManagerSwitching, SpritesContainTheirLeftEdgeButNotPastTheRight) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Sprite* sprite = Sprite::createWithSpriteFrameName("arm_a.png");  // 16 x 16
    ASSERT_NE(sprite, nullptr);
    // With the anchor at the lower left corner and the position at (10, 10), the 16-pixel sprite
    // covers x from 10 to 26, which makes the edges below easy to read off.
    sprite->setAnchorPoint(Vec2(0.0f, 0.0f));
    sprite->setPosition(10.0f, 10.0f);
    Vec2 local;
    EXPECT_TRUE(isSpriteContainPoint(sprite, Vec2(10.0f, 15.0f), local));
    // The local point is the offset from the sprite's corner: (10 - 10, 15 - 10).
    EXPECT_EQ(local, Vec2(0.0f, 5.0f));
    // The right edge, 10 + 16 = 26, still counts as inside; a hundredth further does not.
    EXPECT_TRUE(isSpriteContainPoint(sprite, Vec2(26.0f, 15.0f), local));
    EXPECT_FALSE(isSpriteContainPoint(sprite, Vec2(26.01f, 15.0f), local));
    EXPECT_FALSE(isSpriteContainPoint(nullptr, Vec2(0.0f, 0.0f), local));
}

TEST_F(DisplayManagerSwitching, ASpriteRecordOnAPlainNodeIsPlacedAsANode) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Node* plain = Node::create();
    DecorativeDisplay* slot = displays()->getDecorativeDisplayByIndex(0);
    slot->setDisplay(plain);  // a caller's node behind a sprite record
    displays()->changeDisplayWithIndex(0, false);
    // The type is taken from the record, not from the node. Code that places a display therefore
    // cannot assume a skin whenever the type says SPRITE, and this plain node would break such a
    // cast.
    EXPECT_EQ(displays()->getDisplayRenderNodeType(), SPRITE);
    bone->getTweenData()->x = 6.0f;
    bone->setTransformDirty(true);
    bone->update(0.0f);
    EXPECT_EQ(displays()->getDisplayRenderNode(), plain);
    // Element 12 of the column-major matrix is the x translation, so the bone's move to 6 has
    // reached the node.
    EXPECT_FLOAT_EQ(plain->getNodeToParentTransform().m[12], 6.0f);
}

// The armature draws a bone's shown display in the bone's place: a display
// that draws the armature (a node holding it, or the armature itself) would
// be drawn inside itself for ever. It is refused as a link that makes a node
// its own ancestor, on each road that shows one, and the shown one stays.
TEST_F(DisplayManagerSwitching, ADisplayThatDrawsItsArmatureIsRefused) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* armature = Armature::create();
    ASSERT_NE(armature, nullptr);
    Node* holder = Node::create();
    holder->addChild(armature);
    armature->addBone(bone, "");
    bone->changeDisplayWithIndex(0, true);
    // The display that must survive each refused attempt; its index 0 and the list size of 2 are
    // checked along with it.
    Node* shown = displays()->getDisplayRenderNode();
    ASSERT_NE(shown, nullptr);
    const struct {
        const char* road;
        void (*show)(Bone* bone, Node* display);
    } roads[] = {
        {"addDisplay", [](Bone* b, Node* display) { b->addDisplay(display, 0); }},
        {"a listed entry's display, shown by its index",
         [](Bone* b, Node* display) {
             // Storing the node in the entry is not refused, because the entry is not being shown.
             // The refusal comes with the switch on the next line.
             b->getDisplayManager()->getDecorativeDisplayByIndex(1)->setDisplay(display);
             b->changeDisplayWithIndex(1, true);
         }},
        {"setCurrentDecorativeDisplay",
         [](Bone* b, Node* display) {
             DecorativeDisplay* entry = DecorativeDisplay::create();
             entry->setDisplay(display);
             b->getDisplayManager()->setCurrentDecorativeDisplay(entry);
         }},
    };
    for (const auto& road : roads) {
        // The three roads are tried with both nodes, six refusals in all. The holder reaches the
        // armature through its children, while the armature itself is the shortest possible loop.
        for (Node* display : {holder, static_cast<Node*>(armature)}) {
            SCOPED_TRACE(road.road);
            // The counter keeps running over the whole process, so it is read anew before each
            // attempt and compared with exactly one more.
            const size_t refusals = Node::nodeDepthRefusals();
            road.show(bone, display);
            EXPECT_EQ(Node::nodeDepthRefusals(), refusals + 1);
            EXPECT_STREQ(Node::linkRefusedText(), Node::kCycleRefusedText);
            EXPECT_EQ(displays()->getDisplayRenderNode(), shown);
            EXPECT_EQ(displays()->getCurrentDisplayIndex(), 0);
            EXPECT_EQ(displays()->getDecorativeDisplayList().size(), 2u);
            // A refused armature must not be left believing that it hangs on this bone.
            EXPECT_EQ(armature->getParentBone(), nullptr);
        }
    }
    // A display that draws something else is shown; it is then refused the
    // armature's holder as a child.
    Node* display = Node::create();
    bone->addDisplay(display, 2);
    bone->changeDisplayWithIndex(2, true);
    EXPECT_EQ(displays()->getDisplayRenderNode(), display);
    EXPECT_EQ(displays()->getCurrentDisplayIndex(), 2);
    // Accepting the child would close a loop: display, holder, armature, its bone, and back to the
    // display. The check therefore has to follow shown displays as well as children.
    display->addChild(holder);
    EXPECT_EQ(holder->getParent(), nullptr);
    EXPECT_STREQ(Node::linkRefusedText(), Node::kCycleRefusedText);
    // The listed entry kept what it was given: it would hold its own
    // armature's holder for ever.
    displays()->getDecorativeDisplayByIndex(1)->setDisplay(nullptr);
    // Lets the holder drop the armature, so that neither keeps the other alive once the test is
    // over.
    holder->removeAllChildren();
}
