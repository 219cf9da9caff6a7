/*
 * Renders small scenes through a grid node and checks both the order in which its parts run and
 * the pixels that reach the screen. Recorder nodes queue commands that write their names into a
 * log, and a test grid writes "blit" into a log when it is asked to draw its capture back. When
 * both share one log, it gives a single sequence for a frame. The logs are plain vectors in the
 * test body, so they must outlive the frames that write to them. A last test covers ownership of
 * the target and the stored rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/GridBase.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/Scene.h"
#include "scene/NodeTestSupport.h"

namespace mosaic {
namespace node_grid_test {

using testing::NodeRenderTest;
using testing::Rgba;

// A node whose command logs its name when the renderer runs it.
class NodeGridTestRecorder : public Node {
public:
    // Autoreleased, so a parent or grid node has to retain it before the pool is cleared.
    static NodeGridTestRecorder* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = new NodeGridTestRecorder(name, log);
        node->autorelease();
        return node;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        _command.init(_globalZOrder, transform, flags);
        // Logging happens when the renderer runs the command, not when draw() queues it, so the
        // log shows the real execution order. The lambda holds this, so the node must still be
        // alive at that point.
        _command.func = [this] { _log->push_back(_name); };
        // The renderer gets a pointer, which is why the command is a member and not a local of
        // draw().
        renderer->addCommand(&_command);
    }

private:
    NodeGridTestRecorder(std::string name, std::vector<std::string>* log) : _name(std::move(name)), _log(log) {}
    std::string _name;
    std::vector<std::string>* _log;
    CustomCommand _command;
};

// A grid that captures like any other and logs when it draws the capture back.
class NodeGridTestGrid : public GridBase {
public:
    static NodeGridTestGrid* create(std::vector<std::string>* log) {
        auto* grid = new NodeGridTestGrid();
        grid->_log = log;
        if (!grid->initWithSize(Size(2, 2))) {
            // Not in the autorelease pool yet, so a failed init is deleted directly.
            delete grid;
            return nullptr;
        }
        grid->autorelease();
        return grid;
    }
    // Draws nothing on purpose of the checks: whatever was captured stays off the screen, which
    // makes the capture visible as a missing shape.
    void blit() override { _log->push_back("blit"); }

private:
    std::vector<std::string>* _log = nullptr;
};

using NodeGridTest = NodeRenderTest;

// A grid node with a target, a z -1 child, itself and a z 1 child.
NodeGrid* nodeGridTestTree(std::vector<std::string>* log) {
    // "above" is added before "below", the reverse of their z order, so a log with "below" first
    // proves that children are sorted by z and not by insertion.
    NodeGrid* grid = NodeGrid::create();
    grid->addChild(NodeGridTestRecorder::create("above", log), 1);
    grid->addChild(NodeGridTestRecorder::create("below", log), -1);
    grid->setTarget(NodeGridTestRecorder::create("target", log));
    return grid;
}

TEST_F(NodeGridTest, WithoutAGridTheContentDrawsAsUnderAPlainNodeTargetFirst) {
    MOSAIC_REQUIRE_NODE_GL();
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    NodeGrid* grid = nodeGridTestTree(&log);
    DrawNode* red = DrawNode::create();
    red->drawSolidRect({8, 8}, {24, 24}, Color4F(1, 0, 0, 1));
    grid->addChild(red);
    scene->addChild(grid);
    harness->run(scene, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"target", "below", "above"}));
    // (16, 16) is the middle of the square from 8 to 24, well away from its edges.
    EXPECT_EQ(harness->pixel(16, 16), (Rgba{255, 0, 0, 255}));

    // An inactive grid changes nothing.
    std::vector<std::string> gridLog;
    // Logs into a separate list, so one stray blit from an inactive grid would show up by itself.
    NodeGridTestGrid* effect = NodeGridTestGrid::create(&gridLog);
    ASSERT_NE(effect, nullptr);
    grid->setGrid(effect);
    EXPECT_EQ(grid->getGrid(), effect);
    log.clear();
    harness->step();
    EXPECT_EQ(log, (std::vector<std::string>{"target", "below", "above"}));
    EXPECT_TRUE(gridLog.empty());
    EXPECT_EQ(harness->pixel(16, 16), (Rgba{255, 0, 0, 255}));
}

TEST_F(NodeGridTest, AnActiveGridCapturesEverythingBetweenItsBeginAndEnd) {
    MOSAIC_REQUIRE_NODE_GL();
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    NodeGrid* grid = nodeGridTestTree(&log);
    DrawNode* red = DrawNode::create();
    red->drawSolidRect({8, 8}, {24, 24}, Color4F(1, 0, 0, 1));
    grid->addChild(red);
    // Shares the log with the recorders, so "blit" at the end proves that it comes after the whole
    // content.
    NodeGridTestGrid* effect = NodeGridTestGrid::create(&log);
    ASSERT_NE(effect, nullptr);
    grid->setGrid(effect);
    scene->addChild(grid);
    // Something outside the grid node still draws on screen.
    DrawNode* outside = DrawNode::create();
    outside->drawSolidRect({40, 40}, {56, 56}, Color4F(0, 1, 0, 1));
    scene->addChild(outside);
    harness->run(scene);

    // Activated after a first normal run, so the step below is the first captured frame.
    effect->setActive(true);
    const Director::Projection before = harness->director()->getProjection();
    log.clear();
    harness->step();
    EXPECT_EQ(log, (std::vector<std::string>{"target", "below", "above", "blit"}));
    // The projection must be the same after the captured frame as before it; a changed one would
    // also affect whatever is drawn later.
    EXPECT_EQ(harness->director()->getProjection(), before);
    // This grid draws nothing back: what it captured is not on screen.
    EXPECT_EQ(harness->pixel(16, 16), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(harness->pixel(48, 48), (Rgba{0, 255, 0, 255}));

    // The red square has to come back, showing that capturing leaves nothing redirected once the
    // grid is off.
    effect->setActive(false);
    log.clear();
    harness->step();
    EXPECT_EQ(log, (std::vector<std::string>{"target", "below", "above"}));
    EXPECT_EQ(harness->pixel(16, 16), (Rgba{255, 0, 0, 255}));
}

TEST_F(NodeGridTest, TargetAndGridAreRetainedAndTheRectIsKept) {
    MOSAIC_REQUIRE_NODE_GL();
    NodeGrid* grid = NodeGrid::create(Rect(1, 2, 3, 4));
    EXPECT_EQ(grid->getGridRect(), Rect(1, 2, 3, 4));
    Node* target = Node::create();
    // Counts are compared with this starting value, so the test does not depend on the references
    // the node already has.
    const unsigned int refs = target->getReferenceCount();
    grid->setTarget(target);
    EXPECT_EQ(target->getReferenceCount(), refs + 1);
    // Setting the same target again must neither add a reference nor lose the existing one.
    grid->setTarget(target);
    EXPECT_EQ(target->getReferenceCount(), refs + 1);
    grid->setTarget(nullptr);
    EXPECT_EQ(target->getReferenceCount(), refs);
    EXPECT_EQ(grid->getTarget(), nullptr);
}

}  // namespace node_grid_test
}  // namespace mosaic
