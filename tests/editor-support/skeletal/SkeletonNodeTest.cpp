// The skeleton nodes drawn through the real director into a headless GL
// view: slot order, blending and draw calls, premultiplied colours, large
// attachments, bounding boxes, listeners, time scale, and nodes without data.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SkeletalTestSupport.h"
#include "engine/editor-support/skeletal/PolygonBatch.h"
#include "engine/editor-support/skeletal/SkeletonAnimation.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace {

using mosaic::Rect;
using mosaic::Scene;
using mosaic::skeletal::SkeletonAnimation;
using mosaic::skeletal::SkeletonRenderer;
using mosaic::skeletal_test::armJson;
using mosaic::skeletal_test::replaced;
using mosaic::skeletal_test::writeArmFiles;
using mosaic::testing::Rgba;

// Used only in failure messages, so a mismatch prints the pixel that was read. It includes alpha,
// which near does not compare.
std::string describe(const Rgba& c) {
    return "rgba(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
           std::to_string(c[3]) + ")";
}

// Compares red, green and blue and ignores alpha. The default tolerance absorbs rounding in
// blending: an expected 128 accepts 125 to 131, so a half-transparent colour may come out as 127
// or 128 on different drivers.
bool near(const Rgba& color, int r, int g, int b, int tolerance = 3) {
    return std::abs(color[0] - r) <= tolerance && std::abs(color[1] - g) <= tolerance &&
           std::abs(color[2] - b) <= tolerance;
}

// The usual course of a test is load, an assertion that the node is not null, changes to the node,
// show, and then reads of pixels or of the draw call count. Pixels mean nothing until show has run
// the harness.
class SkeletonNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<mosaic::testing::SceneRenderHarness>(64, 64);
        // The harness has to exist first, because the macro examines it to decide whether the test
        // can draw.
        MOSAIC_REQUIRE_SCENE_GL(*harness);
    }
    // Drops the harness at the end of each test, so the next one starts with a view of its own and
    // no scene left over.
    void TearDown() override { harness.reset(); }

    // Writes the (edited) arm into a folder of its own and loads it.
    template <typename Node>
    Node* load(const std::string& json, const std::string& folder) {
        // The returned folder is joined directly to the file names, so it must end in a separator.
        // The atlas and its page image lie beside the JSON, which is why only the JSON is passed
        // in for editing.
        const std::string dir = writeArmFiles(folder, json);
        return Node::createWithFile(dir + "arm.json", dir + "arm.atlas");
    }
    // Each call builds a new scene, so one test can show several nodes in turn, each without the
    // others. Pixels and draw calls read afterwards belong to the last frame run.
    void show(mosaic::Node* node, int frames = 2) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        harness->run(scene, frames);
    }
    // The count is for one frame and not a running sum: the slot order test expects 1 after show
    // has drawn two frames. Read it before anything else is drawn.
    int64_t drawCalls() { return mosaic::Director::getInstance()->getRenderer()->getDrawnBatches(); }

    std::unique_ptr<mosaic::testing::SceneRenderHarness> harness;
};

TEST_F(SkeletonNodeTest, DrawsTheAttachmentsInSlotOrder) {
    SkeletonRenderer* node = load<SkeletonRenderer>(armJson(), "order");
    ASSERT_NE(node, nullptr);
    node->updateWorldTransform();
    show(node);
    // The sample points follow from the pose. The lower bone stands at (30, 20) and its mesh
    // reaches from x 30 to 50 and y 15 to 25, so x 38 shows the mesh alone, x 48 the mesh under
    // the hand, and x 52 the hand past the mesh's right edge.
    EXPECT_TRUE(near(harness->pixel(20, 20), 255, 0, 0)) << describe(harness->pixel(20, 20));  // the upper region
    EXPECT_TRUE(near(harness->pixel(38, 20), 0, 255, 0)) << describe(harness->pixel(38, 20));  // the lower mesh
    // The half-transparent hand lies over the mesh: blue over green.
    EXPECT_TRUE(near(harness->pixel(48, 20), 0, 128, 127)) << describe(harness->pixel(48, 20));
    // Here the hand lies over the black background, so its blue at half alpha comes out as 127
    // with nothing else mixed in.
    EXPECT_TRUE(near(harness->pixel(52, 20), 0, 0, 127)) << describe(harness->pixel(52, 20));
    EXPECT_TRUE(near(harness->pixel(20, 40), 0, 0, 0)) << describe(harness->pixel(20, 40));
    // The three slots take their images from one atlas page and blend alike, so they fit into a
    // single batch.
    EXPECT_EQ(drawCalls(), 1);

    // With the hand first in the draw order the mesh covers it.
    spSkeleton* skeleton = node->getSkeleton();
    // The draw order is an array of pointers to the skeleton's slots. All three entries are
    // rewritten, so it still names each slot once; changing just one would draw a slot twice and
    // lose another.
    skeleton->drawOrder[0] = skeleton->slots[2];
    skeleton->drawOrder[1] = skeleton->slots[0];
    skeleton->drawOrder[2] = skeleton->slots[1];
    // Draws one more frame of the scene that is already running, which shows that the new order is
    // read when drawing and needs no reload.
    harness->step();
    EXPECT_TRUE(near(harness->pixel(48, 20), 0, 255, 0)) << describe(harness->pixel(48, 20));
    // The mesh does not reach this point, so the hand looks the same whether it is drawn first or
    // last.
    EXPECT_TRUE(near(harness->pixel(52, 20), 0, 0, 127)) << describe(harness->pixel(52, 20));
}

// A skeleton, animated or plain, is drawn in the frame its scene first
// shows, as a sprite made beside it is: it stands in its setup pose before
// any update or animation posed it.
TEST_F(SkeletonNodeTest, ANewSkeletonIsDrawnInItsFirstFrame) {
    // Both classes go through the same check because an animated node with no animation set has
    // nothing but its setup pose to show.
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "SkeletonAnimation" : "SkeletonRenderer");
        mosaic::Node* node = nullptr;
        if (animated)
            node = load<SkeletonAnimation>(armJson(), "first-a");
        else
            node = load<SkeletonRenderer>(armJson(), "first-r");
        ASSERT_NE(node, nullptr);
        // One frame only, and no updateWorldTransform before it as in the other drawing tests.
        // With a second frame, an update in between could pose the bones and hide a skeleton that
        // was missing at first.
        show(node, 1);
        EXPECT_TRUE(near(harness->pixel(20, 20), 255, 0, 0)) << describe(harness->pixel(20, 20));
        EXPECT_TRUE(near(harness->pixel(38, 20), 0, 255, 0)) << describe(harness->pixel(38, 20));
    }
}

TEST_F(SkeletonNodeTest, ABlendChangeBetweenSlotsSplitsTheDrawCalls) {
    SkeletonRenderer* node =
        load<SkeletonRenderer>(replaced(armJson(), "\"blend\": \"normal\"", "\"blend\": \"additive\""), "blend");
    ASSERT_NE(node, nullptr);
    node->updateWorldTransform();
    show(node);
    // The additive slot is the middle one, so the batches run normal, additive, normal. At either
    // end of the order it would give only two.
    EXPECT_EQ(drawCalls(), 3);
    // Over black, adding the green gives the same result as covering with it, so this checks that
    // the split lost nothing, not which blend was used.
    EXPECT_TRUE(near(harness->pixel(38, 20), 0, 255, 0)) << describe(harness->pixel(38, 20));
}

// One combination of slot alpha and node opacity, with the colour rule switched on or off.
struct PremultipliedCase {
    const char* name;
    bool premultiplied;
    float slotAlpha;
    uint8_t nodeOpacity;
    int red;  // the upper region's red over black
};

class PremultipliedTest : public SkeletonNodeTest, public ::testing::WithParamInterface<PremultipliedCase> {};

TEST_P(PremultipliedTest, VertexColourFollowsTheAlphaRule) {
    if (IsSkipped() || HasFatalFailure()) return;
    const PremultipliedCase& c = GetParam();
    SkeletonRenderer* node = load<SkeletonRenderer>(armJson(), "colour");
    ASSERT_NE(node, nullptr);
    // When set, the alpha is multiplied into the red, green and blue of the vertices; when clear,
    // only the vertex alpha changes.
    node->setOpacityModifyRGB(c.premultiplied);
    node->setOpacity(c.nodeOpacity);
    // The alpha is written straight into the slot and no animation runs, so nothing overwrites it
    // before the frame is drawn.
    node->findSlot("upper")->a = c.slotAlpha;
    node->updateWorldTransform();
    show(node);
    EXPECT_TRUE(near(harness->pixel(20, 20), c.red, 0, 0)) << describe(harness->pixel(20, 20));
}

// With the rule on, slot alpha 0.5 takes red from 255 to 127, and node opacity 128 takes it to
// 128. With it off, red stays 255 at half alpha, since the blend adds the source colour as it
// stands. The opaque case is the control: multiplying by 1 changes nothing.
INSTANTIATE_TEST_SUITE_P(Colours, PremultipliedTest,
                         mosaic_params::Values(PremultipliedCase{"premultiplied_half", true, 0.5f, 255, 127},
                                           PremultipliedCase{"straight_half", false, 0.5f, 255, 255},
                                           PremultipliedCase{"premultiplied_opaque", true, 1, 255, 255},
                                           PremultipliedCase{"premultiplied_node_opacity", true, 1, 128, 128}),
                         [](const ::testing::TestParamInfo<PremultipliedCase>& info) {
                             // GoogleTest builds the test's name from this, so the case names must
                             // be unique and keep to letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// A grid mesh of n x n vertices over the lower region, 20 x 10 at the lower bone.
std::string gridMesh(int n) {
    std::string vertices, uvs, triangles;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Needs n of at least 2, since n - 1 is the divisor. Dividing by it makes the last row
            // and column land exactly on 1, so the grid fills the same area as the quad it
            // replaces.
            const float u = float(i) / float(n - 1), v = float(j) / float(n - 1);
            vertices += (vertices.empty() ? "" : ", ") + std::to_string(u * 20) + ", " + std::to_string(v * 10 - 5);
            // The texture's v runs downwards while y runs upwards, hence 1 - v: the bottom row at
            // y -5 gets 1, as in the arm's own quad.
            uvs += (uvs.empty() ? "" : ", ") + std::to_string(u) + ", " + std::to_string(1 - v);
            // Vertices in the last column and the last row start no cell, as they have no
            // neighbour to the right or above. That leaves (n - 1) x (n - 1) cells of two
            // triangles: for n = 60, 3481 cells and 20886 indices.
            if (i + 1 < n && j + 1 < n) {
                // The corners of one cell, counted row by row. With n = 60, i = 0 and j = 1 they
                // are a = 60, b = 61, c = 120 and d = 121, giving the triangles 60, 61, 121 and
                // 121, 120, 60, which share the diagonal from a to d.
                const int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
                triangles += (triangles.empty() ? "" : ", ") + std::to_string(a) + ", " + std::to_string(b) + ", " +
                             std::to_string(d) + ", " + std::to_string(d) + ", " + std::to_string(c) + ", " +
                             std::to_string(a);
            }
        }
    return "{ \"type\": \"mesh\", \"uvs\": [ " + uvs + " ], \"triangles\": [ " + triangles + " ], \"vertices\": [ " +
           vertices + " ] }";
}

TEST_F(SkeletonNodeTest, AttachmentsLargerThanTheBuffersAreDrawnWhole) {
    // 60 x 60 vertices: more than the batch's 2000 and the first world-vertex buffer's 500.
    const std::string original = "{ \"type\": \"mesh\", \"uvs\": [ 0, 1, 0, 0, 1, 0, 1, 1 ], \"triangles\": [ 0, 1, 2, 2, 3, 0 ],\n"
                                 "                        \"vertices\": [ 0, -5, 0, 5, 20, 5, 20, -5 ], \"hull\": 4 }";
    // The quad is found by its text, so the string above has to match the arm's JSON character for
    // character, line break and indent included.
    SkeletonRenderer* node = load<SkeletonRenderer>(replaced(armJson(), original, gridMesh(60)), "large");
    ASSERT_NE(node, nullptr);
    node->updateWorldTransform();
    show(node);
    // This point and the next lie near opposite corners of the grid, one among its first vertices
    // and one among its last, so a mesh cut short at a buffer's end would leave one of them
    // without green. Both keep clear of the hand.
    EXPECT_TRUE(near(harness->pixel(32, 16), 0, 255, 0)) << describe(harness->pixel(32, 16));
    EXPECT_TRUE(near(harness->pixel(44, 24), 0, 255, 0)) << describe(harness->pixel(44, 24));
    EXPECT_TRUE(near(harness->pixel(20, 20), 255, 0, 0)) << describe(harness->pixel(20, 20));
    // The grid does not fit beside the upper quad, and the batch it grew to
    // is full when the hand comes: three pieces.
    EXPECT_EQ(drawCalls(), 3);
    // The hand comes after the large mesh, so this shows that drawing carries on correctly once
    // the buffers have grown.
    EXPECT_TRUE(near(harness->pixel(52, 20), 0, 0, 127)) << describe(harness->pixel(52, 20));
}

TEST_F(SkeletonNodeTest, BoundingBoxCoversTheAttachmentsEvenLeftOfAndBelowTheOrigin) {
    SkeletonRenderer* node = load<SkeletonRenderer>(armJson(), "bounds");
    ASSERT_NE(node, nullptr);
    // The node's position is part of the result: the attachments span x 10 to 54 and y 15 to 25 in
    // the skeleton, so the box starts at 13, 19 and measures 44 by 10.
    node->setPosition(3, 4);
    node->updateWorldTransform();
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 13, 1e-3f);
    EXPECT_NEAR(box.origin.y, 19, 1e-3f);
    EXPECT_NEAR(box.size.width, 44, 1e-3f);
    EXPECT_NEAR(box.size.height, 10, 1e-3f);
    // Moves the skeleton inside its node until each edge is negative. The right edge becomes -43
    // and the top -71, where a maximum that started from 0 would stay at 0.
    node->getSkeleton()->x = -100;
    node->getSkeleton()->y = -100;
    // No updateWorldTransform is called after the move, so the box has to take the skeleton's
    // current x and y into account when it is asked for.
    box = node->getBoundingBox();
    EXPECT_NEAR(box.getMaxX(), 3 - 100 + 54, 1e-3f);  // the skeleton's own right edge, not 0
    EXPECT_NEAR(box.getMaxY(), 4 - 100 + 25, 1e-3f);
    // Nothing attached: an empty rectangle where the node stands.
    for (const char* slot : {"upper", "lower", "hand"}) EXPECT_TRUE(node->setAttachment(slot, std::string()));
    box = node->getBoundingBox();
    // The skeleton still stands at -100, -100, yet the empty box sits at the node's own position.
    // The comparisons are exact, as no attachment enters the result.
    EXPECT_EQ(box.origin.x, 3);
    EXPECT_EQ(box.origin.y, 4);
    EXPECT_EQ(box.size.width, 0);
    EXPECT_EQ(box.size.height, 0);
}

TEST_F(SkeletonNodeTest, SkinsAndAttachmentsThroughTheNode) {
    SkeletonRenderer* node = load<SkeletonRenderer>(armJson(), "skins");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->setSkin(std::string()));  // an empty name clears the skin
    EXPECT_TRUE(node->setSkin(nullptr));
    // An unknown name is reported by the return value, for skins here and for attachments below.
    EXPECT_FALSE(node->setSkin("winter"));
    EXPECT_TRUE(node->setSkin("default"));
    EXPECT_TRUE(node->setAttachment("hand", "fist"));
    EXPECT_FALSE(node->setAttachment("hand", "glove"));
    EXPECT_NE(node->getAttachment("hand", "fist"), nullptr);
    EXPECT_NE(node->findBone("lower"), nullptr);
    EXPECT_EQ(node->findSlot("foot"), nullptr);
}

TEST_F(SkeletonNodeTest, EntryListenersHearBeforeTheNodeListeners) {
    SkeletonAnimation* node = load<SkeletonAnimation>(armJson(), "listeners");
    ASSERT_NE(node, nullptr);
    std::vector<std::string> heard;
    node->setStartListener([&](int track) { heard.push_back("node start " + std::to_string(track)); });
    node->setEndListener([&](int track) { heard.push_back("node end " + std::to_string(track)); });
    node->setCompleteListener([&](int, int loops) { heard.push_back("node complete " + std::to_string(loops)); });
    node->setEventListener([&](int, spEvent* event) { heard.push_back("node event " + std::to_string(event->intValue)); });
    // The node's listeners are set before this call and so hear the start. The entry exists only
    // once the call returns, so its own listeners, attached next, come too late for it, and the
    // list below holds no entry start.
    spTrackEntry* entry = node->setAnimation(0, "wave", false);
    ASSERT_NE(entry, nullptr);
    node->setTrackEndListener(entry, [&](int) { heard.push_back("entry end"); });
    node->setTrackEventListener(entry, [&](int, spEvent* event) { heard.push_back("entry event " + std::to_string(event->intValue)); });
    node->setTrackCompleteListener(entry, [&](int, int) { heard.push_back("entry complete"); });
    // The first update passes the two event keys of wave, with the values 7 and 8. The second
    // brings the time to 1.2, past the end, and completes the first loop.
    node->update(0.6f);
    node->update(0.6f);
    // Replacing the animation ends the old entry within this very call, with no update needed, and
    // the end of wave is heard before the start of raise.
    node->setAnimation(0, "raise", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"node start 0", "entry event 7", "node event 7", "entry event 8",
                                               "node event 8", "entry complete", "node complete 1", "entry end",
                                               "node end 0", "node start 0"}));
    // An unknown animation gives a null entry. The list was compared before these two calls, so
    // they have no part in the order checked above.
    EXPECT_EQ(node->setAnimation(0, "dance", false), nullptr);
    EXPECT_EQ(node->addAnimation(0, "dance", false), nullptr);
}

TEST_F(SkeletonNodeTest, TimeScaleTwoPlaysTwiceAsFast) {
    SkeletonAnimation* node = load<SkeletonAnimation>(armJson(), "timescale");
    ASSERT_NE(node, nullptr);
    node->setTimeScale(2);
    spTrackEntry* entry = node->setAnimation(0, "raise", false);
    node->update(0.25f);
    // The scale acts on the step before it reaches either clock: 0.25 x 2 = 0.5 for the entry and
    // for the skeleton alike. At 90 degrees a second that puts the upper arm at 45.
    EXPECT_FLOAT_EQ(entry->time, 0.5f);
    EXPECT_FLOAT_EQ(node->getSkeleton()->time, 0.5f);
    node->update(0.0f);  // the apply of the new time
    EXPECT_NEAR(node->findBone("upper")->rotation, 45, 1e-3f);
}

TEST_F(SkeletonNodeTest, MixingTwoAnimationsThroughTheNode) {
    SkeletonAnimation* node = load<SkeletonAnimation>(armJson(), "mix");
    ASSERT_NE(node, nullptr);
    // The mix is stored for the pair in this direction, raise to wave, and has to be set before
    // the change of animation that uses it.
    node->setMix("raise", "wave", 0.5f);
    node->setAnimation(0, "raise", true);
    node->update(0.5f);  // halfway up
    EXPECT_NEAR(node->findBone("upper")->rotation, 45, 1e-3f);
    node->setAnimation(0, "wave", true);
    node->update(0.25f);  // half of the mix: raise, still playing underneath, holds the upper bone
    // raise has gone on from 0.5 to 0.75 seconds during the mix, and 90 x 0.75 = 67.5. Had it been
    // frozen at the change, the bone would still be at 45.
    EXPECT_NEAR(node->findBone("upper")->rotation, 67.5f, 1e-3f);
    // The outgoing entry hangs on the current one for as long as the mix lasts. The next update
    // takes the mix to 0.75 seconds, past its 0.5, and the entry is let go.
    EXPECT_NE(node->getCurrent()->previous, nullptr);
    node->update(0.5f);
    EXPECT_EQ(node->getCurrent()->previous, nullptr);
    show(node, 1);  // and it draws
}

TEST_F(SkeletonNodeTest, PosesTheBonesAtChosenTimes) {
    SkeletonAnimation* node = load<SkeletonAnimation>(armJson(), "poses");
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "raise", false);
    float played = 0;
    for (const float time : {0.0f, 0.25f, 0.5f, 1.0f}) {
        // update takes a step and not a time, so the part already played is subtracted: the steps
        // are 0, 0.25, 0.25 and 0.5.
        node->update(time - played);
        played = time;
        // raise turns the upper arm from 0 to 90 degrees over one second
        // about its origin at (10, 20); the lower arm starts 20 along it.
        const float radians = 90 * time * 3.14159265f / 180;
        // At 0.5 seconds the angle is 45 degrees and the lower bone stands near (24.14, 34.14); at
        // 1 second it is straight above the upper one, at (10, 40).
        const spBone* lower = node->findBone("lower");
        EXPECT_NEAR(node->findBone("upper")->worldRotation, 90 * time, 1e-3f) << "time " << time;
        EXPECT_NEAR(lower->worldX, 10 + 20 * std::cos(radians), 1e-3f) << "time " << time;
        EXPECT_NEAR(lower->worldY, 20 + 20 * std::sin(radians), 1e-3f) << "time " << time;
    }
    // The fist replaces the hand from 0.5 s on.
    EXPECT_STREQ(node->findSlot("hand")->attachment->name, "fist");
}

TEST_F(SkeletonNodeTest, DebugBonesMarkTheRootBlueAndTheOthersGreen) {
    SkeletonRenderer* node = load<SkeletonRenderer>(armJson(), "debug");
    ASSERT_NE(node, nullptr);
    // Brings the root's mark in from the corner of the view, where part of it would be cut off.
    // The other marks move by the same 8, so the target at (50, 20) appears at (58, 28), still
    // inside the 64 pixels.
    node->setPosition(8, 8);
    node->setDebugBonesEnabled(true);
    node->setDebugSlotsEnabled(true);
    EXPECT_TRUE(node->getDebugBonesEnabled());
    node->updateWorldTransform();
    show(node);
    EXPECT_TRUE(near(harness->pixel(8, 8), 0, 0, 255, 40)) << describe(harness->pixel(8, 8));  // the root
    EXPECT_TRUE(near(harness->pixel(18, 28), 0, 255, 0, 40)) << describe(harness->pixel(18, 28));  // upper's origin
    // The target lies beneath the hand's image, so finding green here also shows that the marks
    // are drawn after the attachments.
    EXPECT_TRUE(near(harness->pixel(58, 28), 0, 255, 0, 40)) << describe(harness->pixel(58, 28));  // the target
}

// A chain of `bones` bones, each a child of the one before.
std::string boneChainJson(int bones) {
    std::string json = R"({"skeleton":{"hash":"chain","skeletal":"2.1.27","width":10,"height":10},"bones":[{"name":"b0"})";
    // Parents are written before their children, each bone naming the one just before it: b1 hangs
    // on b0 and b2 on b1.
    for (int i = 1; i < bones; ++i) {
        json += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"b)" + std::to_string(i - 1) +
                R"(","length":1})";
    }
    // With no slots there are no attachments to draw, so the draw calls counted for such a
    // skeleton come from the debug marks.
    return json + R"(],"slots":[],"skins":{"default":{}},"animations":{}})";
}

// The debug marks are a draw call per kind of mark, however many bones:
// a call per bone made a long chain's debug view cost more than its frame.
TEST_F(SkeletonNodeTest, DebugBonesOfALongChainAreAFewDrawCalls) {
    auto debugDrawCalls = [&](int bones) {
        SkeletonRenderer* node = load<SkeletonRenderer>(boneChainJson(bones), "debug-chain-" + std::to_string(bones));
        // The ASSERT macros return without a value and cannot be used in a lambda that returns
        // one, so a failed load is recorded here and answered with -1.
        EXPECT_NE(node, nullptr);
        if (!node) return int64_t(-1);
        node->setDebugBonesEnabled(true);
        node->setDebugSlotsEnabled(true);
        show(node, 1);
        return drawCalls();
    };
    const int64_t few = debugDrawCalls(3);
    // Without this, two skeletons that drew no marks at all would pass the comparison below.
    EXPECT_GT(few, 0);
    EXPECT_EQ(debugDrawCalls(600), few);
}

TEST_F(SkeletonNodeTest, NodesWithoutDataAreSafe) {
    // Made through init rather than createWithFile, so neither node ever gets a skeleton and the
    // animated one has nothing to play. Each call below has to cope with that.
    auto* renderer = new SkeletonRenderer();
    renderer->init();
    renderer->autorelease();
    auto* animation = new SkeletonAnimation();
    animation->init();
    animation->autorelease();
    renderer->update(0.1f);
    animation->update(0.1f);
    EXPECT_EQ(animation->setAnimation(0, "raise", true), nullptr);
    EXPECT_EQ(animation->addAnimation(0, "raise", true, 1), nullptr);
    EXPECT_EQ(animation->getCurrent(), nullptr);
    animation->setMix("a", "b", 1);
    animation->clearTracks();
    EXPECT_EQ(renderer->findBone("root"), nullptr);
    EXPECT_FALSE(renderer->setSkin("default"));
    renderer->setPosition(5, 6);
    // As with a skeleton that has nothing attached, the box is empty and lies at the node's
    // position.
    const Rect box = renderer->getBoundingBox();
    EXPECT_EQ(box.origin.x, 5);
    EXPECT_EQ(box.size.width, 0);
    Scene* scene = Scene::create();
    scene->addChild(renderer);
    scene->addChild(animation);
    harness->run(scene, 3);  // entered, updated and drawn
    EXPECT_TRUE(near(harness->pixel(32, 32), 0, 0, 0));
}

TEST_F(SkeletonNodeTest, CreationFailsOnMissingOrMalformedFiles) {
    // A complete set of files, so that in the two calls below just the one with the wrong name is
    // missing.
    const std::string dir = writeArmFiles("missing", armJson());
    EXPECT_EQ(SkeletonAnimation::createWithFile(dir + "arm.json", dir + "none.atlas"), nullptr);
    EXPECT_EQ(SkeletonRenderer::createWithFile(dir + "none.json", dir + "arm.atlas"), nullptr);
    EXPECT_EQ(load<SkeletonRenderer>("{\"bones\": [", "malformed"), nullptr);
    // A page image that does not load gives no atlas, so no node.
    const std::string broken = writeArmFiles("broken-page", armJson());
    // Overwrites the page after the valid set was written, so the JSON and the atlas text are
    // still good and only the image is unreadable.
    mosaic::skeletal_test::writeWhole(broken + "arm.png", "garbage");
    EXPECT_EQ(SkeletonRenderer::createWithFile(broken + "arm.json", broken + "arm.atlas"), nullptr);
    // The constructor that loads leaves an empty, safe node on failure.
    SkeletonAnimation empty(dir + "arm.json", dir + "none.atlas");
    // A constructor cannot return null as createWithFile does, so a null skeleton is how a caller
    // recognises the failure.
    EXPECT_EQ(empty.getSkeleton(), nullptr);
    EXPECT_EQ(empty.getState(), nullptr);
}

// A page image the atlas cannot have is named in one line with its atlas,
// whether it is missing or does not load; the atlas itself is not blamed.
TEST_F(SkeletonNodeTest, APageImageThatFailsIsNamedWithItsAtlas) {
    struct PageCase {
        const char* folder;
        bool writeBroken;  // garbage in place of the page, else no page at all
        const char* why;
    };
    // Counts the runs within one process, so a repeated test gets new folders and nothing kept
    // from an earlier round under the same path can alter the log.
    static int round = 0;
    ++round;
    for (const PageCase& c : {PageCase{"page-missing", false, "is not found"},
                              PageCase{"page-broken", true, "cannot be loaded"}}) {
        const std::string dir = writeArmFiles(c.folder + std::to_string(round), armJson());
        // Removed in both cases, because writeArmFiles puts a valid page there; the broken case
        // then writes its garbage into the empty place.
        std::remove((dir + "arm.png").c_str());
        if (c.writeBroken) mosaic::skeletal_test::writeWhole(dir + "arm.png", "garbage");
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(SkeletonRenderer::createWithFile(dir + "arm.json", dir + "arm.atlas"), nullptr);
        // Ends the capture, which has to happen before the loop comes round, since GoogleTest
        // allows one capture of stdout at a time.
        const std::string log = ::testing::internal::GetCapturedStdout();
        // The message ends in a line break, so the whole text, from the atlas to the reason, must
        // stand together on a single line.
        const std::string line = "Skeleton: the atlas " + dir + "arm.atlas needs its page image " + dir +
                                 "arm.png, which " + c.why + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << c.folder << ":\n" << log;
        EXPECT_EQ(log.find("Error reading atlas"), std::string::npos) << log;
        EXPECT_EQ(log.find("file not found"), std::string::npos) << "the page is named once:\n" << log;
    }
}

TEST_F(SkeletonNodeTest, BatchRefusesWhatSixteenBitIndicesCannotDraw) {
    mosaic::skeletal::PolygonBatch* batch = mosaic::skeletal::PolygonBatch::createWithCapacity(4);
    ASSERT_NE(batch, nullptr);
    const float vertices[6] = {0, 0, 1, 0, 1, 1};
    // Three vertices have the indices 0 to 2, so index 3 points past them and the whole piece is
    // turned away, its valid indices included.
    const int outside[3] = {0, 1, 3};
    // The vertex count is given in floats: 6 stands for three x, y pairs. The same array serves as
    // texture coordinates, whose values do not matter here.
    batch->add(nullptr, vertices, vertices, 6, outside, 3, mosaic::Color4B(255, 255, 255, 255));
    EXPECT_EQ(batch->getVerticesCount(), 0);
    const int inside[3] = {0, 1, 2};
    batch->add(nullptr, vertices, vertices, 6, inside, 3, mosaic::Color4B(255, 255, 255, 255));
    EXPECT_EQ(batch->getVerticesCount(), 3);
    // One vertex more than the limit, two floats each. The indices passed with it are valid, so
    // the size alone is the reason for refusing it.
    std::vector<float> huge(size_t(mosaic::skeletal::PolygonBatch::maxVertices + 1) * 2, 0.0f);
    batch->add(nullptr, huge.data(), huge.data(), int(huge.size()), inside, 3, mosaic::Color4B(255, 255, 255, 255));
    EXPECT_EQ(batch->getVerticesCount(), 3);  // refused, the batch kept
    // The refusal must come before any growing: the capacity is still the 4 vertices the batch was
    // made with.
    EXPECT_EQ(batch->getCapacity(), 4);
    batch->flush();
    EXPECT_EQ(batch->getVerticesCount(), 0);
}

}  // namespace
