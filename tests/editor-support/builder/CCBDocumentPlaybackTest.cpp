// A whole document: nested nodes of several classes, custom properties, a
// sequence with keyframes and callbacks chained to a second one, played with
// fixed steps to the values its keyframes give.

#include <gtest/gtest.h>

#include <string>

#include "BuilderTestNodes.h"
#include "BuilderTestSupport.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace ccbi_playback_test {

using builder::CCBAnimationManager;
using ccbi_test::Document;
using ccbi_test::NodeRecord;
using ccbi_test::TestOwner;
namespace value = ccbi_test::value;

using PlaybackTest = ccbi_test::BuilderTest;

TEST_F(PlaybackTest, ADocumentBuildsItsTreeAndPlaysItsTimeline) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    auto* library = builder::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    auto* loader = new ccbi_test::CustomNodeLoader();
    // Registration comes before the release: until the library has the loader, the reference from
    // new is the one that keeps it alive.
    library->registerNodeLoader("Panel", loader);
    loader->release();
    auto* reader = new builder::CCBReader(library);
    reader->autorelease();

    Document doc;
    // "intro" has id 0, lasts 2 s, calls onHit at 1 s and chains to id 1. "idle" lasts 1 s, and
    // its -1 means that nothing follows it.
    doc.sequences = {{2.0f, "intro", 0, 1, {{1.0f, "onHit", 2}}, {}}, {1.0f, "idle", 1, -1, {}, {}}};
    doc.autoPlayId = 0;
    doc.root.className = "CCLayer";
    doc.root.properties = {{1, "contentSize", value::size(100, 100, 1)}};

    NodeRecord panel;
    panel.className = "Panel";
    panel.memberType = 2;
    panel.memberName = "panel";
    // Position type 4 is a percentage of the parent: 50 and 50 inside 480 x 320 give (240, 160).
    panel.properties = {{0, "position", value::position(50, 50, 4)},
                        {1, "contentSize", value::size(200, 100, 0)},
                        {6, "level", value::integer(3)},
                        {24, "title", value::text("Arena")}};

    NodeRecord hero;
    hero.className = "CCSprite";
    hero.memberType = 2;
    hero.memberName = "hero";
    hero.properties = {{0, "position", value::position(0, 0, 0)},
                       {5, "rotation", value::number(15)},
                       {12, "opacity", value::byte(255)},
                       {13, "color", value::color(255, 255, 255)}};
    // Tracks are grouped by sequence id. A keyframe is a time, an easing type, an easing rate and
    // a value, and the easing shapes the segment that starts at that keyframe. The middle position
    // keyframe therefore eases the stretch from 1 s to 2 s.
    hero.sequences = {
        {0,
         {{"position", 0,
           {{0.0f, 1, 0.0f, value::pair(0, 0)}, {1.0f, 3, 2.0f, value::pair(100, 50)},
            {2.0f, 1, 0.0f, value::pair(100, 100)}}},
          {"opacity", 12, {{0.0f, 1, 0.0f, value::byte(0)}, {1.0f, 1, 0.0f, value::byte(200)}}},
          {"rotation", 5, {{0.5f, 1, 0.0f, value::number(0)}, {1.5f, 1, 0.0f, value::number(90)}}}}},
        {1, {{"color", 13, {{0.0f, 1, 0.0f, value::color(255, 0, 0)}}}}}};
    NodeRecord shadow;
    shadow.properties = {{0, "position", value::position(10, 10, 1)}};
    // The braces copy the records, so hero and shadow must be complete before this line, and panel
    // before the next.
    panel.children = {hero, shadow};
    doc.root.children = {panel};

    TestOwner* owner = TestOwner::create();
    Node* root = reader->readNodeGraphFromData(ccbi_test::dataOf(doc.bytes()), owner, Size(480, 320));
    ASSERT_NE(root, nullptr);
    enter(root);
    CCBAnimationManager* manager = reader->getAnimationManager();

    // The tree: a layer of 480 x 320 percent-size, the panel at the centre.
    ASSERT_NE(dynamic_cast<Layer*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), Size(480, 320));
    ASSERT_EQ(root->getChildrenCount(), 1u);
    auto* panelNode = dynamic_cast<ccbi_test::CustomNode*>(root->getChildren().at(0));
    ASSERT_NE(panelNode, nullptr);
    EXPECT_EQ(panelNode->getPosition(), Vec2(240, 160));
    EXPECT_EQ(panelNode->custom["level"].asInt(), 3);
    EXPECT_EQ(panelNode->custom["title"].asString(), "Arena");
    ASSERT_EQ(panelNode->getChildrenCount(), 2u);
    auto* heroNode = dynamic_cast<Sprite*>(panelNode->getChildren().at(0));
    ASSERT_NE(heroNode, nullptr);
    // Position type 1 inside the panel's 200 x 100.
    EXPECT_EQ(panelNode->getChildren().at(1)->getPosition(), Vec2(10, 90));
    // Only panel and hero have a member name; the root and the shadow are not passed to the owner.
    ASSERT_EQ(owner->assigned.size(), 2u);
    // A record is assigned before its children are read.
    EXPECT_EQ(owner->assigned[0], std::make_pair(std::string("panel"), static_cast<Node*>(panelNode)));
    EXPECT_EQ(owner->assigned[1], std::make_pair(std::string("hero"), static_cast<Node*>(heroNode)));

    // Auto-play started "intro" with its first frames at once.
    ASSERT_NE(manager->getRunningSequenceName(), nullptr);
    EXPECT_STREQ(manager->getRunningSequenceName(), "intro");
    EXPECT_EQ(heroNode->getOpacity(), 0);
    // The first rotation keyframe lies at 0.5 s, yet its value 0 already replaces the base value
    // 15 when the sequence starts.
    EXPECT_FLOAT_EQ(heroNode->getRotation(), 0);

    advance(0.5f);
    // Half of the first linear second: (0, 0) to (100, 50) gives (50, 25), and opacity 0 to 200
    // gives 100. The tolerances allow for the fixed steps.
    EXPECT_NEAR(heroNode->getPositionX(), 50, 2.0f);
    EXPECT_NEAR(heroNode->getPositionY(), 25, 2.0f);
    EXPECT_NEAR(heroNode->getOpacity(), 100, 3);
    EXPECT_TRUE(owner->hits.empty());

    advance(0.55f);  // 1.05 s: the callback keyframe at 1 s has fired
    EXPECT_EQ(owner->hits, std::vector<Node*>{root});
    // The turn runs from 0.5 s to 1.5 s, so at 1.05 s it is at 0.55 * 90 = 49.5. Opacity had its
    // last keyframe at 1 s and holds 200.
    EXPECT_NEAR(heroNode->getRotation(), 49.5f, 3.0f);
    EXPECT_EQ(heroNode->getOpacity(), 200);

    advance(0.5f);  // 1.55 s: the segment eased out (rate 2) by its first keyframe
    EXPECT_FLOAT_EQ(heroNode->getPositionX(), 100);
    // Ease out with rate 2 raises the progress to 1 / 2: 0.55 becomes about 0.742, so y is near 50
    // + 37.1 = 87.1, where a linear run would give 77.5.
    EXPECT_NEAR(heroNode->getPositionY(), 50 + 50 * std::pow(0.55f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(heroNode->getRotation(), 90);

    advance(0.5f);  // 2.05 s: "idle" chained in, restoring what it does not animate
    ASSERT_NE(manager->getRunningSequenceName(), nullptr);
    EXPECT_STREQ(manager->getRunningSequenceName(), "idle");
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "intro");
    // Only the color has a keyframe in "idle". Rotation, opacity and position return to the values
    // in the hero's properties, not to where "intro" left them.
    EXPECT_EQ(heroNode->getColor(), Color3B(255, 0, 0));
    EXPECT_FLOAT_EQ(heroNode->getRotation(), 15);
    EXPECT_EQ(heroNode->getOpacity(), 255);
    EXPECT_EQ(heroNode->getPosition(), Vec2(0, 0));

    advance(1.0f);
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "idle");
    // The count is still one: the callback belongs to "intro", and neither the chained sequence
    // nor its end calls it again.
    EXPECT_EQ(owner->hits.size(), 1u);
}

}  // namespace ccbi_playback_test
}  // namespace mosaic
