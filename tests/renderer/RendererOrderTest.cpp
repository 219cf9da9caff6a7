// The order in which the renderer runs a frame's commands and the GL state
// each group runs them with (custom commands report what they see).

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"
#include "renderer/RendererTestSupport.h"

namespace mosaic {
namespace renderer_order_test {

// A custom command with a test-chosen depth that notes its name and the GL
// flags current when it runs.
class RendererOrderCommand : public CustomCommand {
public:
    // add() calls this after init() and the flag setters, so the test's depth stands whatever
    // those calls wrote to the field.
    void setDepthForTest(float depth) { _depth = depth; }
};

// One record per executed command, pushed by the command's own func during render(), so a record's
// position in seen is its place in the run order.
struct RendererOrderSeen {
    std::string name;
    bool depthTest;
    bool depthWrite;
    bool blend;
    bool cull;
};

class RendererOrderFixture : public testing::RendererFixture {
protected:
    // The groups were built with a raw pointer to the renderer, so they go before it. Resetting
    // the renderer here also makes the base TearDown skip its clean() call and go on to the GL
    // objects and the context.
    void TearDown() override {
        groups.clear();
        commands.clear();
        renderer.reset();
        testing::RendererGLFixture::TearDown();
    }

    // Adds a command to the current queue. kind: '2' 2D, 'o' opaque 3D,
    // 't' transparent 3D.
    RendererOrderCommand& add(const std::string& name, float z, char kind = '2', float depth = 0.0f) {
        // The renderer is handed this element's address, and growing a deque at its end leaves
        // references to earlier elements valid.
        commands.emplace_back();
        RendererOrderCommand& command = commands.back();
        command.init(z);
        command.set3D(kind != '2');
        command.setTransparent(kind == 't');
        command.setDepthForTest(depth);
        // The name is captured by value because func runs later, inside render(), when the
        // caller's string may be gone.
        command.func = [this, name] {
            GLboolean depthWrite = GL_FALSE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
            seen.push_back({name, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, depthWrite == GL_TRUE,
                            glIsEnabled(GL_BLEND) == GL_TRUE, glIsEnabled(GL_CULL_FACE) == GL_TRUE});
        };
        renderer->addCommand(&command);
        return command;
    }

    // Joins the names with single spaces and no leading one, so a whole run order compares as one
    // string; it is empty when nothing ran.
    std::string order() const {
        std::string out;
        for (const auto& s : seen) out += (out.empty() ? "" : " ") + s.name;
        return out;
    }

    std::deque<RendererOrderCommand> commands;
    std::deque<std::unique_ptr<GroupCommand>> groups;
    std::vector<RendererOrderSeen> seen;
};

// Negative Z sorts ascending (-5, -1), opaque 3D keeps submission order, transparent 3D sorts by
// falling depth (9, 5, 1), Z 0 keeps submission order, and positive Z sorts ascending (1, 3). NaN
// is neither below nor above zero and -0.0 equals zero, so both stay in the Z 0 group where they
// were submitted.
TEST_F(RendererOrderFixture, GroupsRunInOrderAndSortOnlyWhereTheyShould) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    add("p3", 3.0f);
    add("a", 0.0f);
    add("t5", 0.0f, 't', 5.0f);
    add("n1", -1.0f);
    add("o1", 0.0f, 'o');
    add("t9", 0.0f, 't', 9.0f);
    add("nan", nan);
    add("p1", 1.0f);
    add("t1", 0.0f, 't', 1.0f);
    add("o2", 0.0f, 'o');
    add("n5", -5.0f);
    add("mz", -0.0f);
    renderer->render();
    EXPECT_EQ(order(), "n5 n1 o1 o2 t9 t5 t1 a nan mz p1 p3");
}

TEST_F(RendererOrderFixture, EachGroupRunsWithItsDepthBlendAndCullState) {
    add("neg", -1.0f);
    add("opaque", 0.0f, 'o');
    add("transparent", 0.0f, 't');
    add("flat", 0.0f);
    add("pos", 1.0f);
    renderer->render();
    // Stops the case here on a wrong count, since the loop below indexes seen by the expected
    // positions.
    ASSERT_EQ(seen.size(), 5u);
    // name, depth test, depth write, blend, cull
    const std::vector<RendererOrderSeen> expected = {{"neg", false, false, true, false},
                                                     {"opaque", true, true, false, true},
                                                     {"transparent", true, false, true, true},
                                                     {"flat", false, false, true, false},
                                                     {"pos", false, false, true, false}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(seen[i].name, expected[i].name);
        EXPECT_EQ(seen[i].depthTest, expected[i].depthTest);
        EXPECT_EQ(seen[i].depthWrite, expected[i].depthWrite);
        EXPECT_EQ(seen[i].blend, expected[i].blend);
        EXPECT_EQ(seen[i].cull, expected[i].cull);
    }
}

TEST_F(RendererOrderFixture, DepthTestFor2DTurnsDepthOnInThe2DGroups) {
    renderer->setDepthTest(true);
    add("flat", 0.0f);
    renderer->render();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].depthTest);
    EXPECT_TRUE(seen[0].depthWrite);
    EXPECT_FALSE(seen[0].cull);
    // setDepthTest itself left depth testing on, and the queue gives it back.
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
}

TEST_F(RendererOrderFixture, GroupCommandsDrawTheirQueueWhereTheyStand) {
    add("a", 0.0f);
    groups.push_back(std::make_unique<GroupCommand>(renderer.get()));
    GroupCommand& group = *groups.back();
    group.init(0.0f);
    // The group command enters the current queue before its own queue is pushed, which fixes its
    // place between "a" and "b".
    renderer->addCommand(&group);
    renderer->pushGroup(group.getRenderQueueID());
    add("in-pos", 2.0f);
    add("in-x", 0.0f);
    // A nested group at negative Z within the group.
    groups.push_back(std::make_unique<GroupCommand>(renderer.get()));
    GroupCommand& inner = *groups.back();
    inner.init(-1.0f);
    renderer->addCommand(&inner);
    renderer->pushGroup(inner.getRenderQueueID());
    add("inner", 0.0f);
    renderer->popGroup();
    renderer->popGroup();
    // Both pops are done, so this and "neg" land in the same queue as "a".
    add("b", 0.0f);
    add("neg", -3.0f);
    renderer->render();
    // "neg" sorts first by its Z of -3. At the outer group's place its queue runs in its own Z
    // order: the nested group at -1, then "in-x" at 0, then "in-pos" at 2. The Z of 2 counts only
    // inside the group, so "b" still follows.
    EXPECT_EQ(order(), "neg a inner in-x in-pos b");
    // The frame is forgotten in every queue.
    for (int id = 0; id < renderer->getRenderQueueCount(); ++id) EXPECT_EQ(renderer->getRenderQueue(id)->size(), 0);
}

TEST_F(RendererOrderFixture, AGroupCommandInsideItsOwnQueueIsNotFollowedForever) {
    groups.push_back(std::make_unique<GroupCommand>(renderer.get()));
    GroupCommand& group = *groups.back();
    renderer->addCommand(&group);
    renderer->pushGroup(group.getRenderQueueID());
    add("inside", 0.0f);
    // Puts the group into the queue it draws, making a cycle: render() has to return, with
    // "inside" run exactly once.
    renderer->addCommand(&group);
    renderer->popGroup();
    renderer->render();
    EXPECT_EQ(order(), "inside");
}

TEST_F(RendererOrderFixture, ClearMirrorsDepthWriteOffInTheDefaultStateBlock) {
    RenderState::StateBlock* defaultState = RenderState::StateBlock::_defaultState;
    if (!defaultState) GTEST_SKIP() << "no default state block";
    // Starts from true, so the false read after clear() can only come from clear().
    defaultState->setDepthWrite(true);
    renderer->setClearColor(Color4F(0.0f, 0.0f, 1.0f, 1.0f));
    renderer->clear();
    EXPECT_FALSE(defaultState->getDepthWrite());
    // Starts at the opposite of the expected value, so a query that wrote nothing would fail the
    // check.
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(depthWrite, GL_FALSE);
    EXPECT_EQ(gl->pixel(10, 10), testing::rendererTestRGBA(0, 0, 255));
}

}  // namespace renderer_order_test
}  // namespace mosaic
