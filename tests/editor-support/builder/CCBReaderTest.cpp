// Reading documents into node trees: member assignment in both modes, custom
// properties, embedded documents, auto-play, reuse of a reader.

#include <gtest/gtest.h>

#include <string>

#include "BuilderTestNodes.h"
#include "BuilderTestSupport.h"
#include "engine/actions/ActionInterval.h"
#include "engine/editor-support/builder/CCBFile.h"
#include "engine/editor-support/builder/CCBSequence.h"
#include "engine/foundation/LegacyArray.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

namespace mosaic {
namespace ccbi_reader_test {

using builder::CCBAnimationManager;
using builder::CCBReader;
using ccbi_test::Document;
using ccbi_test::FallbackAssigner;
using ccbi_test::NodeRecord;
using ccbi_test::TestOwner;
namespace value = ccbi_test::value;

using ReaderTest = ccbi_test::BuilderTest;

// Unpacks the list into plain strings so that one EXPECT_EQ can check length, order and content
// together.
std::vector<std::string> strings(const ValueVector& values) {
    std::vector<std::string> out;
    for (const Value& v : values) out.push_back(v.asString());
    return out;
}

std::vector<int> ints(const ValueVector& values) {
    std::vector<int> out;
    for (const Value& v : values) out.push_back(v.asInt());
    return out;
}

// One document covers the common property setters, class lookup by name and the hand-over of the
// animation manager. Each property record is a type number, a property name and a value; the last
// argument of value::position and value::size picks how the numbers relate to the container.
TEST_F(ReaderTest, BuildsTheTreeWithCommonPropertiesAndClasses) {
    Document doc;
    doc.root.properties = {{0, "position", value::position(10, 20, 1)},
                           {1, "contentSize", value::size(100, 50, 0)},
                           {2, "anchorPoint", value::pair(0.25f, 0.75f)},
                           {5, "rotation", value::number(30)},
                           {27, "skew", value::pair(5, 6)},
                           {6, "tag", value::integer(42)},
                           {9, "visible", value::boolean(false)}};
    // The child repeats the root's numbers with position type 2, which measures from the right and
    // top edges. In the root's 100 x 50 that gives 100 - 10 = 90 and 50 - 20 = 30. The result also
    // shows that the root's content size is already set when the child's position is resolved.
    NodeRecord layer;
    layer.className = "CCLayer";
    layer.properties = {{0, "position", value::position(10, 20, 2)}};
    doc.root.children = {layer, NodeRecord()};

    auto* reader = newReader();
    Node* root = read(reader, doc.bytes());
    // Fatal on purpose: the checks below dereference root, and a failed read returns null.
    ASSERT_NE(root, nullptr);
    // Position type 1 in the 480 x 320 parent.
    EXPECT_EQ(root->getPosition(), Vec2(10, 300));
    EXPECT_EQ(root->getContentSize(), Size(100, 50));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_FLOAT_EQ(root->getRotation(), 30);
    EXPECT_FLOAT_EQ(root->getSkewX(), 5);
    EXPECT_FLOAT_EQ(root->getSkewY(), 6);
    EXPECT_EQ(root->getTag(), 42);
    EXPECT_FALSE(root->isVisible());
    ASSERT_EQ(root->getChildrenCount(), 2u);
    // The cast shows that the class name chose the created type; a plain Node would make it null.
    auto* child = dynamic_cast<Layer*>(root->getChildren().at(0));
    ASSERT_NE(child, nullptr);
    // Its container is the root's content size.
    EXPECT_EQ(child->getPosition(), Vec2(90, 30));
    // The document root holds its manager; nothing else keeps a user object.
    EXPECT_EQ(root->getUserObject(), reader->getAnimationManager());
    EXPECT_EQ(child->getUserObject(), nullptr);
    EXPECT_EQ(reader->getAnimationManager()->getRootNode(), root);
}

TEST_F(ReaderTest, APlatformTwoPropertyIsNotHandledButPositionStillMovesTheNode) {
    Document doc;
    // The fourth member of a property record is its platform. Both records carry platform 2 and
    // both values differ from a new node's, so the test can tell them apart: the position arrives
    // as (10, 20) while the rotation stays 0 instead of becoming 30.
    doc.root.properties = {{0, "position", value::position(10, 20, 0), 2}, {5, "rotation", value::number(30), 2}};
    Node* root = read(newReader(), doc.bytes());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(root->getRotation(), 0);
}

TEST_F(ReaderTest, UnknownNamesOfLoggingTypesLogAndChangeNothing) {
    Document doc;
    // The gradient layer does not accept a property called "color", nor one called "locked". Such
    // a name is logged and the read goes on, so a document with a surplus property still yields
    // its node.
    doc.root.className = "CCLayerGradient";
    doc.root.properties = {{13, "color", value::color(1, 2, 3)}, {3, "locked", value::pair(1, 2)}};
    std::string logged;
    Node* root = readLogged(newReader(), doc.bytes(), logged);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(logged.find("Unexpected property: 'color'!"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Unexpected property: 'locked'!"), std::string::npos) << logged;
    // Compares with a newly created gradient instead of a written-out colour, so the test keeps
    // holding if the default colour changes.
    EXPECT_EQ(root->getColor(), LayerGradient::create()->getColor());
}

// One row of the assignment test: whether the owner accepts the member, and how many times the
// reader's own assigner must then be asked. An owner that accepts gives 0 calls, one that refuses
// gives 1.
struct AssignmentCase {
    bool ownerTakes;
    size_t fallbackCalls;
};

class NativeAssignmentTest : public ReaderTest, public ::testing::WithParamInterface<AssignmentCase> {};

TEST_P(NativeAssignmentTest, OwnerFirstThenTheReadersAssigner) {
    Document doc;
    // Member type 2 addresses the owner passed to the read; type 1, used further down, addresses
    // the document itself.
    doc.root.memberType = 2;
    doc.root.memberName = "hero";
    FallbackAssigner fallback;
    // The same fallback object fills two roles: as second argument it is the assigner asked after
    // the owner, as fourth the listener told about the finished root. Its two records, assigned
    // and loaded, keep the roles apart.
    auto* reader = new CCBReader(builder::NodeLoaderLibrary::getInstance(), &fallback, nullptr, &fallback);
    // Hands the reference from new to the autorelease pool, so no release is needed on the early
    // exits of the ASSERT lines.
    reader->autorelease();
    TestOwner* owner = TestOwner::create();
    owner->takesMembers = GetParam().ownerTakes;
    Node* root = read(reader, doc.bytes(), owner);
    ASSERT_NE(root, nullptr);
    // The owner records the offer in both cases, also when it refuses. A size of 1 therefore shows
    // that it was asked exactly once, not that it took the member.
    ASSERT_EQ(owner->assigned.size(), 1u);
    EXPECT_EQ(owner->assigned[0], std::make_pair(std::string("hero"), root));
    EXPECT_EQ(fallback.assigned.size(), GetParam().fallbackCalls);
    // Native mode binds members directly; the name lists belong to script-controlled documents and
    // must stay empty here.
    EXPECT_TRUE(reader->getOwnerOutletNames().empty());
    // The finished root was announced to the listener.
    EXPECT_EQ(fallback.loaded, std::vector<Node*>{root});
}

INSTANTIATE_TEST_SUITE_P(Owner, NativeAssignmentTest,
                         mosaic_params::Values(AssignmentCase{true, 0}, AssignmentCase{false, 1}));

TEST_F(ReaderTest, ScriptControlledDocumentCollectsNamesInsteadOfBinding) {
    Document doc;
    // This flag switches the reader from binding to collecting: names and nodes are put in lists
    // for a script to bind later. An owner is still passed to the read below to show that it is
    // not asked.
    doc.jsControlled = true;
    doc.root.controllerName = "MainController";
    NodeRecord button;
    button.className = "CCMenuItemImage";
    button.controllerName = "";
    button.memberType = 2;
    button.memberName = "playButton";
    // The number after the callback name is its target, with the same meaning as a member type: 2
    // is the owner, 1 the document. So "onPlay" must end up in the reader's owner lists and
    // "onPress" in the manager's document lists.
    button.properties = {{21, "block", value::callback("onPlay", 2)}};
    NodeRecord title;
    title.memberType = 1;
    title.memberName = "title";
    // A control callback also carries a number for its control events, here 32, which has to come
    // out unchanged in the event list.
    title.properties = {{25, "ccControl", value::controlCallback("onPress", 1, 32)}};
    doc.root.children = {button, title};
    // A sequence record holds duration, name, id, chained id, callback keyframes and sound
    // keyframes. Each callback keyframe is a time, a name and a target, so this sequence calls the
    // owner at 0.5 and the document at 0.75.
    doc.sequences = {{1.0f, "intro", 0, -1, {{0.5f, "onHit", 2}, {0.75f, "onDone", 1}}, {}}};

    auto* reader = newReader();
    TestOwner* owner = TestOwner::create();
    Node* root = read(reader, doc.bytes(), owner);
    ASSERT_NE(root, nullptr);
    CCBAnimationManager* manager = reader->getAnimationManager();
    EXPECT_TRUE(reader->isJSControlled());
    // Nothing was offered to the owner, although one was passed and a member with target 2 exists.
    EXPECT_TRUE(owner->assigned.empty());
    EXPECT_EQ(manager->getDocumentControllerName(), "MainController");
    EXPECT_EQ(strings(reader->getOwnerOutletNames()), std::vector<std::string>{"playButton"});
    // Outlet names and nodes are parallel lists: entry i of one belongs to entry i of the other.
    // The size is asserted first because at(0) needs an element.
    ASSERT_EQ(reader->getOwnerOutletNodes().size(), 1u);
    EXPECT_EQ(reader->getOwnerOutletNodes().at(0), root->getChildren().at(0));
    EXPECT_EQ(strings(manager->getDocumentOutletNames()), std::vector<std::string>{"title"});
    EXPECT_EQ(manager->getDocumentOutletNodes().at(0), root->getChildren().at(1));
    EXPECT_EQ(strings(reader->getOwnerCallbackNames()), std::vector<std::string>{"onPlay"});
    // A plain callback has no event number of its own and is listed with 1, which keeps the event
    // list as long as the list of names.
    EXPECT_EQ(ints(reader->getOwnerCallbackControlEvents()), std::vector<int>{1});
    EXPECT_EQ(strings(manager->getDocumentCallbackNames()), std::vector<std::string>{"onPress"});
    EXPECT_EQ(ints(manager->getDocumentCallbackControlEvents()), std::vector<int>{32});
    // Keyframe callbacks are stored as target, colon, name, in keyframe order: target 2 with
    // "onHit" becomes "2:onHit". The extra parentheses keep the comma inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(strings(manager->getKeyframeCallbacks()), (std::vector<std::string>{"2:onHit", "1:onDone"}));
    // Nodes and managers are parallel lists as well. A document without embedded documents
    // contributes one pair, its root and its own manager.
    ASSERT_EQ(reader->getNodesWithAnimationManagers().size(), 1u);
    EXPECT_EQ(reader->getNodesWithAnimationManagers().at(0), root);
    EXPECT_EQ(reader->getAnimationManagersForNodes().at(0), manager);
}

// Counterpart of the script-controlled case: here the callback name is looked up on the owner
// during the read and the result is installed on the menu item.
TEST_F(ReaderTest, NativeCallbacksResolveThroughTheOwner) {
    Document doc;
    NodeRecord item;
    item.className = "CCMenuItemImage";
    item.properties = {{21, "block", value::callback("onPlay", 2)}, {9, "isEnabled", value::boolean(false)}};
    doc.root.children = {item};
    TestOwner* owner = TestOwner::create();
    Node* root = read(newReader(), doc.bytes(), owner);
    ASSERT_NE(root, nullptr);
    auto* menuItem = dynamic_cast<MenuItem*>(root->getChildren().at(0));
    ASSERT_NE(menuItem, nullptr);
    EXPECT_FALSE(menuItem->isEnabled());
    ASSERT_TRUE(static_cast<bool>(menuItem->getCallback()));
    // Calling the callback by hand stands in for a tap. The owner records the sender it receives,
    // so the last check proves both that the right method was bound and that the item itself is
    // passed on.
    menuItem->getCallback()(menuItem);
    EXPECT_EQ(owner->played, std::vector<Ref*>{static_cast<Ref*>(menuItem)});
}

TEST_F(ReaderTest, CustomPropertiesGoToAnAssigningNodeAndTheFallback) {
    // The extra class is registered in a library fetched for this test instead of the one from
    // getInstance, which other tests use and which would keep the registration.
    auto* library = builder::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    auto* loader = new ccbi_test::CustomNodeLoader();
    library->registerNodeLoader("CustomNode", loader);
    // Gives up the reference from new; from here on the library's own reference keeps the loader
    // alive.
    loader->release();
    FallbackAssigner fallback;
    // With no listener given, the fallback serves as assigner alone, so whatever it records under
    // custom was refused by the node.
    auto* reader = new CCBReader(library, &fallback, nullptr, nullptr);
    reader->autorelease();

    Document doc;
    doc.root.className = "CustomNode";
    // The names decide where each value goes. "tag" is a property every node has and is set
    // directly; "level", "speed", "boss" and "note" are taken by the custom node; "refusedCount"
    // is refused and passed on. The text is built with an explicit length of 5, because a bare
    // literal would already end at the zero byte before reaching the writer.
    doc.root.properties = {{6, "level", value::integer(-3)},   {7, "speed", value::number(1.5f)},
                           {9, "boss", value::boolean(true)},  {24, "note", value::text(std::string("ab\0cd", 5))},
                           {6, "tag", value::integer(7)},      {6, "refusedCount", value::integer(9)},
                           {7, "speed", value::number(2.5f)}};
    Node* root = read(reader, doc.bytes());
    auto* custom = dynamic_cast<ccbi_test::CustomNode*>(root);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(root->getTag(), 7);
    // Seven records leave four entries: "tag" and "refusedCount" went elsewhere, and the two
    // "speed" records share one key.
    ASSERT_EQ(custom->custom.size(), 4u);
    EXPECT_EQ(custom->custom["level"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(custom->custom["level"].asInt(), -3);
    // A repeated name replaces the earlier value.
    EXPECT_FLOAT_EQ(custom->custom["speed"].asFloat(), 2.5f);
    EXPECT_TRUE(custom->custom["boss"].asBool());
    // Texts stop at their first zero byte.
    EXPECT_EQ(custom->custom["note"].asString(), "ab");
    // The fallback sees the refused name alone. Values the node accepted are not offered a second
    // time.
    ASSERT_EQ(fallback.custom.size(), 1u);
    EXPECT_EQ(fallback.custom[0].first, "refusedCount");
    EXPECT_EQ(fallback.custom[0].second.asInt(), 9);
}

TEST_F(ReaderTest, AutoPlayMinusOneStartsNothingAndZeroStartsSequenceZero) {
    // 0 is a valid sequence id, so "no auto-play" is written as -1. Testing the id for being
    // non-zero would lose the second case.
    for (int autoPlay : {-1, 0}) {
        SCOPED_TRACE(autoPlay);
        Document doc;
        doc.sequences = {{2.0f, "intro", 0, -1, {}, {}}};
        doc.autoPlayId = autoPlay;
        auto* reader = newReader();
        Node* root = read(reader, doc.bytes());
        ASSERT_NE(root, nullptr);
        // The name is null while nothing runs, hence the separate pointer check before the string
        // comparison.
        const char* running = reader->getAnimationManager()->getRunningSequenceName();
        if (autoPlay == -1) {
            EXPECT_EQ(running, nullptr);
            EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
        } else {
            ASSERT_NE(running, nullptr);
            EXPECT_STREQ(running, "intro");
            EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
        }
    }
}

TEST_F(ReaderTest, ARepeatedSequenceIdInARecordKeepsTheSecondTracks) {
    Document doc;
    doc.sequences = {{1.0f, "s", 0, -1, {}, {}}};
    doc.autoPlayId = 0;
    // Two records for sequence 0 each bring a rotation track with one keyframe at time 0. Because
    // sequence 0 is auto-played, that keyframe's value shows on the node right after the read,
    // with no time step. The later record wins: 20, not 10.
    doc.root.sequences = {{0, {{"rotation", 5, {{0.0f, 1, 0.0f, value::number(10)}}}}},
                          {0, {{"rotation", 5, {{0.0f, 1, 0.0f, value::number(20)}}}}}};
    Node* root = read(newReader(), doc.bytes());
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->getRotation(), 20);
}

TEST_F(ReaderTest, SequencesFoundByNameAndIdInFileOrder) {
    Document doc;
    // The three entries overlap on purpose: "loop" has the ids 3 and 4, and id 3 belongs to both
    // "loop" and "other". Lookups take the first match in file order, so "loop" gives id 3, and id
    // 3 gives the 1 second sequence.
    doc.sequences = {{1.0f, "loop", 3, -1, {}, {}}, {2.0f, "loop", 4, -1, {}, {}}, {3.0f, "other", 3, -1, {}, {}}};
    auto* reader = newReader();
    ASSERT_NE(read(reader, doc.bytes()), nullptr);
    CCBAnimationManager* manager = reader->getAnimationManager();
    EXPECT_EQ(manager->getSequenceId("loop"), 3);
    // Lookups that find nothing have fixed answers: -1 for an id, null for a sequence, 0 for a
    // duration.
    EXPECT_EQ(manager->getSequenceId("none"), -1);
    EXPECT_FLOAT_EQ(manager->getSequenceById(3)->getDuration(), 1.0f);
    EXPECT_EQ(manager->getSequenceById(9), nullptr);
    // The duration is found by name directly. Going through the id would turn "other" into 3 and
    // then return the 1 second of "loop" instead of 3.
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("other"), 3.0f);
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("none"), 0.0f);
    // Sequences without callback or sound keyframes have no channels at all.
    EXPECT_EQ(manager->getSequenceById(3)->getCallbackChannel(), nullptr);
    EXPECT_EQ(manager->getSequenceById(3)->getSoundChannel(), nullptr);
}

TEST_F(ReaderTest, SoundKeyframesBecomeTheSoundChannel) {
    Document doc;
    // A sound keyframe is a time, a file name and three floats. The numbers all differ, so a
    // swapped field would show in the checks below.
    doc.sequences = {{1.0f, "s", 0, -1, {}, {{0.25f, "hit.wav", 1.5f, -0.5f, 0.75f}}}};
    auto* reader = newReader();
    ASSERT_NE(read(reader, doc.bytes()), nullptr);
    builder::CCBSequenceProperty* channel = reader->getAnimationManager()->getSequenceById(0)->getSoundChannel();
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(channel->getKeyframes().size(), 1u);
    builder::CCBKeyframe* key = channel->getKeyframes().at(0);
    EXPECT_FLOAT_EQ(key->getTime(), 0.25f);
    // The keyframe's value is itself a list: the file name followed by the three floats in record
    // order. The time is not part of it but is kept by the keyframe.
    const ValueVector& parts = key->getValue().asValueVector();
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].asString(), "hit.wav");
    EXPECT_FLOAT_EQ(parts[1].asFloat(), 1.5f);
    EXPECT_FLOAT_EQ(parts[2].asFloat(), -0.5f);
    EXPECT_FLOAT_EQ(parts[3].asFloat(), 0.75f);
    // The channel becomes a delay and one sound action.
    Sequence* action = reader->getAnimationManager()->actionForSoundChannel(channel);
    ASSERT_NE(action, nullptr);
    // Playing the sound takes no time of its own, so the total is the 0.25 second delay.
    EXPECT_FLOAT_EQ(action->getDuration(), 0.25f);
}

// A second document read by the same reader resolves its own strings and
// hands out only its own lists and manager.
TEST_F(ReaderTest, AReaderReadsASecondDocumentWithItsOwnStringTable) {
    // The first document fills the lists that must not leak into the second: an owner outlet and a
    // keyframe callback. The second has an outlet of its own but no callback, so its callback list
    // has to be empty.
    Document first;
    first.jsControlled = true;
    NodeRecord outlet;
    outlet.memberType = 2;
    outlet.memberName = "firstOutlet";
    first.root.children = {outlet};
    first.sequences = {{1.0f, "one", 0, -1, {{0.1f, "fromFirst", 1}}, {}}};

    Document second;
    second.jsControlled = true;
    second.root.className = "CCLayer";
    second.root.memberType = 2;
    second.root.memberName = "secondOutlet";
    second.sequences = {{1.0f, "two", 5, -1, {}, {}}};

    auto* reader = newReader();
    Node* firstRoot = read(reader, first.bytes());
    ASSERT_NE(firstRoot, nullptr);
    // Kept across the second read. The pointer stays usable because the first root holds its
    // manager as user object.
    CCBAnimationManager* firstManager = reader->getAnimationManager();
    Node* secondRoot = read(reader, second.bytes());
    ASSERT_NE(secondRoot, nullptr);
    // "CCLayer" does not occur in the first document, so a reader still using that document's
    // strings could not create this layer.
    EXPECT_NE(dynamic_cast<Layer*>(secondRoot), nullptr);
    CCBAnimationManager* secondManager = reader->getAnimationManager();
    // Each read gets a manager of its own. Reusing the first one would change the animations of a
    // tree already handed out.
    EXPECT_NE(secondManager, firstManager);
    EXPECT_EQ(firstRoot->getUserObject(), firstManager);
    EXPECT_EQ(secondRoot->getUserObject(), secondManager);
    EXPECT_EQ(secondManager->getRootNode(), secondRoot);
    EXPECT_EQ(strings(reader->getOwnerOutletNames()), std::vector<std::string>{"secondOutlet"});
    EXPECT_EQ(reader->getOwnerOutletNodes().size(), 1u);
    EXPECT_EQ(reader->getNodesWithAnimationManagers().size(), 1u);
    ASSERT_EQ(secondManager->getSequences().size(), 1u);
    EXPECT_STREQ(secondManager->getSequences().at(0)->getName(), "two");
    EXPECT_TRUE(secondManager->getKeyframeCallbacks().empty());
}

// Files on disk: embedded documents and the name rules.
class ReaderFilesTest : public ReaderTest {
protected:
    // The base set-up runs first, then the folder is made. Naming it after the running test keeps
    // the files of different tests apart.
    void SetUp() override {
        ReaderTest::SetUp();
        // A dot in a folder of the root path must survive the extension cut.
        folder = ccbi_test::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "res.v2/";
        // With -p one call creates the root folder and its "parts" folder and accepts folders that
        // already exist. The quotes keep a path with spaces in one piece.
        const std::string make = "mkdir -p '" + folder + "parts'";
        ASSERT_EQ(std::system(make.c_str()), 0);
    }
    // Root path of the current test, ending in a slash so that file names can be appended
    // directly.
    std::string folder;
};

TEST_F(ReaderFilesTest, EmbeddedDocumentTakesThePlaceholdersPlaceAndOnlyExposedExtras) {
    Document child;
    // The anchor point is an ordinary property of the embedded document while "skew" is an extra
    // one, which makes it open to change by the embedding document.
    child.root.properties = {{2, "anchorPoint", value::pair(0, 0)}};
    child.root.extraProperties = {{27, "skew", value::pair(0, 0)}};
    child.sequences = {{5.0f, "idle", 0, -1, {}, {}}};
    child.autoPlayId = 0;
    ccbi_test::writeFile(folder + "button.ccbi", child.bytes());

    Document parent;
    NodeRecord placeholder;
    // A placeholder names another document in its "ccbFile" property, here without extension. Its
    // ordinary properties, position and tag, move to the embedded root that replaces it.
    placeholder.className = "CCBFile";
    placeholder.properties = {{0, "position", value::position(30, 40, 0)},
                              {23, "ccbFile", value::text("button")},
                              {6, "tag", value::integer(12)}};
    // Tries to override both values. Just the exposed "skew" gets through as (9, 8); the anchor
    // point stays at the embedded document's (0, 0) instead of (1, 1).
    placeholder.extraProperties = {{27, "skew", value::pair(9, 8)}, {2, "anchorPoint", value::pair(1, 1)}};
    parent.root.children = {placeholder};

    auto* reader = newReader();
    // Has to come before the read, since embedded names are looked up below this path: "button"
    // becomes button.ccbi in the test's folder.
    reader->setCCBRootPath(folder.c_str());
    Node* root = read(reader, parent.bytes());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    Node* embedded = root->getChildren().at(0);
    // The placeholder itself is gone from the tree; the embedded root sits in its position among
    // the children.
    EXPECT_EQ(dynamic_cast<builder::CCBFile*>(embedded), nullptr);
    EXPECT_EQ(embedded->getPosition(), Vec2(30, 40));
    EXPECT_EQ(embedded->getTag(), 12);
    // "skew" is exposed by the embedded document, "anchorPoint" is not.
    EXPECT_FLOAT_EQ(embedded->getSkewX(), 9);
    EXPECT_FLOAT_EQ(embedded->getSkewY(), 8);
    EXPECT_EQ(embedded->getAnchorPoint(), Vec2(0, 0));
    // The list of exposed names gave way to the embedded document's manager.
    auto* embeddedManager = dynamic_cast<CCBAnimationManager*>(embedded->getUserObject());
    ASSERT_NE(embeddedManager, nullptr);
    EXPECT_NE(embeddedManager, reader->getAnimationManager());
    EXPECT_EQ(embeddedManager->getRootNode(), embedded);
    // The embedded document's auto-play was honoured by its own manager, independent of the outer
    // document, which has no sequences.
    ASSERT_NE(embeddedManager->getRunningSequenceName(), nullptr);
    EXPECT_STREQ(embeddedManager->getRunningSequenceName(), "idle");
    EXPECT_EQ(root->getUserObject(), reader->getAnimationManager());
}

TEST_F(ReaderFilesTest, AnEmbeddedNameKeepsItsFoldersAndGetsTheExtensionReplaced) {
    Document child;
    child.root.className = "CCLayer";
    ccbi_test::writeFile(folder + "parts/button.ccbi", child.bytes());
    Document parent;
    NodeRecord placeholder;
    placeholder.className = "CCBFile";
    // The name has a folder and a different extension. "parts/button.ccb" is cut to "parts/button"
    // and gets ".ccbi". Losing the folder would look for button.ccbi directly in the root path,
    // where this test writes no file.
    placeholder.properties = {{23, "ccbFile", value::text("parts/button.ccb")}};
    parent.root.children = {placeholder};
    auto* reader = newReader();
    reader->setCCBRootPath(folder.c_str());
    Node* root = read(reader, parent.bytes());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<Layer*>(root->getChildren().at(0)), nullptr);
}

TEST_F(ReaderFilesTest, ADocumentRootedAtAPlaceholderIsRootedAtTheEmbeddedRoot) {
    Document child;
    child.root.className = "CCLayer";
    ccbi_test::writeFile(folder + "inner.ccbi", child.bytes());
    Document outer;
    outer.root.className = "CCBFile";
    outer.root.properties = {{23, "ccbFile", value::text("inner")}};
    // The outer document alone has a sequence, so the one running action counted at the end must
    // come from it and not from the embedded document.
    outer.sequences = {{0.5f, "s", 0, -1, {}, {}}};
    outer.autoPlayId = 0;
    auto* reader = newReader();
    reader->setCCBRootPath(folder.c_str());
    Node* root = read(reader, outer.bytes());
    // The assertion also covers a failed read, because dynamic_cast of a null pointer gives null.
    ASSERT_NE(dynamic_cast<Layer*>(root), nullptr);
    // The manager must follow the replacement: it names the embedded root, not the placeholder it
    // was first reading.
    EXPECT_EQ(reader->getAnimationManager()->getRootNode(), root);
    // The sequence runs on the root that stays.
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

TEST_F(ReaderFilesTest, AMissingEmbeddedDocumentLeavesAnEmptyPlaceholder) {
    Document parent;
    NodeRecord placeholder;
    placeholder.className = "CCBFile";
    placeholder.properties = {{23, "ccbFile", value::text("absent")}};
    parent.root.children = {placeholder};
    auto* reader = newReader();
    reader->setCCBRootPath(folder.c_str());
    std::string logged;
    Node* root = readLogged(reader, parent.bytes(), logged);
    ASSERT_NE(root, nullptr);
    // A missing file is not fatal to the outer document. The read succeeds and the placeholder
    // stays in the tree without children, with a log line naming the file after the extension was
    // added.
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren().at(0)->getChildrenCount(), 0u);
    EXPECT_NE(logged.find("absent.ccbi could not be read"), std::string::npos) << logged;
}

TEST_F(ReaderFilesTest, DocumentsThatEmbedThemselvesFail) {
    // loop embeds itself; a embeds b, which embeds a.
    auto embedding = [](const std::string& name) {
        // Builds a document whose one child is a placeholder for the given name.
        Document doc;
        NodeRecord placeholder;
        placeholder.className = "CCBFile";
        placeholder.properties = {{23, "ccbFile", value::text(name)}};
        doc.root.children = {placeholder};
        return doc.bytes();
    };
    ccbi_test::writeFile(folder + "loop.ccbi", embedding("loop"));
    // One link is written with extension and the other without. The cycle a, b, a is therefore
    // found just when names are compared after they are resolved to files, not as they are
    // written.
    ccbi_test::writeFile(folder + "a.ccbi", embedding("b.ccbi"));
    ccbi_test::writeFile(folder + "b.ccbi", embedding("a"));
    for (const char* name : {"loop", "a"}) {
        SCOPED_TRACE(name);
        auto* reader = newReader();
        reader->setCCBRootPath(folder.c_str());
        ::testing::internal::CaptureStdout();
        Node* root = reader->readNodeGraphFromFile((folder + name).c_str());
        // Ends the capture before any check runs. GoogleTest allows one stdout capture at a time,
        // so it must be closed before the next pass opens another.
        const std::string logged = ::testing::internal::GetCapturedStdout();
        // Unlike a missing file, a cycle makes the whole read fail, and the manager is left
        // without a root node.
        EXPECT_EQ(root, nullptr);
        EXPECT_NE(logged.find("embeds itself"), std::string::npos) << logged;
        EXPECT_EQ(reader->getAnimationManager()->getRootNode(), nullptr);
    }
}

TEST_F(ReaderFilesTest, FileNamesGetTheExtensionUnlessTheyEndWithIt) {
    Document doc;
    doc.root.className = "CCLayer";
    ccbi_test::writeFile(folder + "hero.ccbi", doc.bytes());
    // This file holds a default document, a plain node, while hero.ccbi holds a layer. The type of
    // the result thus tells which of the two files was opened.
    ccbi_test::writeFile(folder + "hero.CCBI.ccbi", Document().bytes());
    EXPECT_NE(dynamic_cast<Layer*>(newReader()->readNodeGraphFromFile((folder + "hero").c_str())), nullptr);
    EXPECT_NE(dynamic_cast<Layer*>(newReader()->readNodeGraphFromFile((folder + "hero.ccbi").c_str())), nullptr);
    // The comparison is case-sensitive: "hero.CCBI" does not end with ".ccbi", gets it appended
    // and opens hero.CCBI.ccbi, whose root is no layer.
    Node* upper = newReader()->readNodeGraphFromFile((folder + "hero.CCBI").c_str());
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(dynamic_cast<Layer*>(upper), nullptr);
    EXPECT_EQ(newReader()->readNodeGraphFromFile(""), nullptr);
    EXPECT_EQ(newReader()->readNodeGraphFromFile(nullptr), nullptr);

    Scene* scene = newReader()->createSceneWithNodeGraphFromFile((folder + "hero").c_str());
    ASSERT_NE(scene, nullptr);
    int layers = 0;
    // Counts layers instead of children, so the test makes no claim about what else a scene may
    // contain. Each comparison adds 0 or 1.
    for (Node* child : scene->getChildren()) layers += dynamic_cast<Layer*>(child) != nullptr;
    EXPECT_EQ(layers, 1);
    // When the document cannot be read there is no scene at all, not an empty one.
    EXPECT_EQ(newReader()->createSceneWithNodeGraphFromFile((folder + "nothing").c_str()), nullptr);
}

TEST_F(ReaderTest, AReaderWithoutLibraryYieldsNoNode) {
    // A reader built without arguments has no loaders, so even the default document's CCNode
    // cannot be created. The read then ends with null and a log line naming the class.
    auto* reader = new CCBReader();
    reader->autorelease();
    std::string logged;
    EXPECT_EQ(readLogged(reader, Document().bytes(), logged), nullptr);
    EXPECT_NE(logged.find("no corresponding node loader for CCNode"), std::string::npos) << logged;
}

TEST_F(ReaderTest, ALaterRegistrationDoesNotReplaceADefaultLoader) {
    builder::NodeLoaderLibrary* library = builder::NodeLoaderLibrary::getInstance();
    builder::NodeLoader* sprite = library->getNodeLoader("CCSprite");
    ASSERT_NE(sprite, nullptr);
    auto* other = new builder::NodeLoader();
    // The name is already taken in the library, and the first registration wins. The check
    // compares loader pointers, so an equal but different loader would not pass.
    library->registerNodeLoader("CCSprite", other);
    // The reference from new is given up here whether or not the library kept the loader.
    other->release();
    EXPECT_EQ(library->getNodeLoader("CCSprite"), sprite);
    EXPECT_EQ(library->getNodeLoader("CCNothing"), nullptr);
}

// The reading primitives have data only while a document is being read.
class ReadingProbeLoader : public builder::NodeLoader {
public:
    // Runs in the middle of a read, once for each node of the registered class, which makes it the
    // place to sample the reader's state. It returns a plain node so that the read can go on.
    Node* createNode(Node* parent, CCBReader* reader) override {
        seen.push_back(reader->isReading());
        return Node::create();
    }
    // One entry for each created node, in creation order.
    std::vector<bool> seen;
};

TEST_F(ReaderTest, ReadingHoldsOnlyDuringTheRead) {
    auto* library = builder::NodeLoaderLibrary::library();
    auto* probe = new ReadingProbeLoader();
    library->registerNodeLoader("Probe", probe);
    // The probe is still read after this release; the library's reference keeps it alive until
    // then.
    probe->release();
    auto* reader = new CCBReader(library);
    reader->autorelease();
    EXPECT_FALSE(reader->isReading()) << "a new reader reads nothing";
    Document doc;
    doc.root.className = "Probe";
    NodeRecord child;
    child.className = "Probe";
    doc.root.children = {child};
    ASSERT_NE(read(reader, doc.bytes()), nullptr);
    // Two entries, for the root and its child: the state holds through the nested node and not
    // just at the start.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(reader->isReading()) << "nor once the read is over";
    // The root's class is still known, so the read fails at the child, after work has begun. That
    // covers the path on which the state must be reset although no tree is returned.
    doc.root.children[0].className = "Unknown";
    std::string logged;
    EXPECT_EQ(readLogged(reader, doc.bytes(), logged), nullptr);
    EXPECT_FALSE(reader->isReading()) << "nor after a failed read";
}

}  // namespace ccbi_reader_test
}  // namespace mosaic
