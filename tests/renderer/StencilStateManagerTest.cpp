/*
 * Drives nested stencil clipping against a real headless GL context and checks it in two ways: by
 * the colours left in the frame and by the GL state or recorded GL calls. A level goes through
 * three steps: onBeforeVisit, draw the shape, onAfterDrawStencil, draw the children, onAfterVisit.
 * Levels close in the reverse of the order they opened, because a static layer counter shared by
 * the managers picks the stencil bit of each one. The counter reads -1 when no level is open, and
 * the fixture checks that after each test so an unbalanced visit cannot leak into the next.
 */
#include "engine/renderer/StencilStateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"
#include "support/GLCallRecorder.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace stencil_state_manager_test {

using testing::GLCallRecorder;

// Reads state back from GL itself rather than from the engine's state cache, so a cached value
// that never reached the driver would show up as a mismatch.
GLint stencilTestInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Built-in programs belong to the test's context: drop them with it.
class StencilStateManagerTest : public ::testing::Test {
protected:
    // Runs before each test and gives it a context of its own, so GL state one test leaves behind
    // does not reach the next. Whether the context could be created is asked in the test bodies,
    // whose first line leaves the test when ok() is false.
    void SetUp() override {
        _gl = std::make_unique<testing::HeadlessGLContext>();
        Configuration::GPUInfo info;
        Configuration::getInstance()->applyGPUInfo(info);
        RenderState::initialize();
        // The state cache outlives a context. Without this it could still hold bindings from the
        // previous test's context and skip calls that the new one needs.
        GL::invalidateStateCache();
    }
    void TearDown() override {
        // The cached programs are GL objects, so they have to go while their context still exists;
        // the context itself is released last.
        GLProgramCache::destroyInstance();
        GL::invalidateStateCache();
        RenderState::finalize();
        // The layer counter is static and would survive into the next test, where the first level
        // would then start on the wrong bit.
        EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
        _gl.reset();
    }

    std::unique_ptr<testing::HeadlessGLContext> _gl;

    // A rectangle in clip coordinates with the plain-colour program.
    static void drawRect(float x0, float y0, float x1, float y1, float r, float g, float b) {
        // The ASSERT below returns from this helper only, not from the test that called it, so a
        // missing program also shows as wrong pixels later on.
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
        ASSERT_NE(program, nullptr);
        const GLfloat vertices[] = {x0, y0, x1, y0, x1, y1, x0, y1};
        program->use();
        program->setUniformsForBuiltins();
        program->setUniformLocationWith4f(program->getUniformLocation("u_color"), r, g, b, 1.0f);
        // With buffer 0 bound, the attribute pointer refers to the local array. With another
        // buffer bound, GL would take the same pointer as an offset into that buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }

    // Blue marks pixels nothing was drawn to. glClear obeys the colour and stencil write masks, so
    // this belongs before a level is opened; afterwards it would clear only the bits that level
    // may write.
    static void clearBlue() {
        glClearColor(0, 0, 1, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // Draws a full-screen red child clipped by a shape [x0, x1] x [-0.5, 0.5].
    static void drawClipped(StencilStateManager& manager, float x0, float x1) {
        // The first rectangle is the shape and should reach only the stencil. It is white, so if
        // it leaked into the frame the pixel would pass neither the red nor the blue check.
        manager.onBeforeVisit();
        drawRect(x0, -0.5f, x1, 0.5f, 1, 1, 1);
        manager.onAfterDrawStencil();
        drawRect(-1, -1, 1, 1, 1, 0, 0);
        manager.onAfterVisit();
    }
};

// The comparison is exact, with no tolerance: the tests use only channel values 0 and 1, which are
// stored as 0 and 255. Alpha is not looked at.
bool stencilTestIsRed(const std::vector<unsigned char>& p) { return p[0] == 255 && p[1] == 0 && p[2] == 0; }
bool stencilTestIsBlue(const std::vector<unsigned char>& p) { return p[0] == 0 && p[1] == 0 && p[2] == 255; }

// The shape covers half of each axis around the centre. Pixel (2, 2) lies outside it on both axes
// and (32, 60) on the vertical one only, so each direction of clipping is seen to work.
TEST_F(StencilStateManagerTest, ClippedQuadShowsOnlyInsideTheShape) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    [[maybe_unused]] testing::HeadlessGLContext& gl = *_gl;
    clearBlue();
    StencilStateManager manager;
    drawClipped(manager, -0.5f, 0.5f);
    EXPECT_TRUE(stencilTestIsRed(gl.pixel(32, 32)));
    EXPECT_TRUE(stencilTestIsBlue(gl.pixel(2, 2))) << "outside the shape";
    EXPECT_TRUE(stencilTestIsBlue(gl.pixel(32, 60))) << "above the shape";
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(StencilStateManagerTest, InvertedLevelKeepsTheOutside) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    [[maybe_unused]] testing::HeadlessGLContext& gl = *_gl;
    clearBlue();
    StencilStateManager manager;
    // Set before the visit begins. The expected colours are those of the plain test swapped at the
    // same three pixels.
    manager.setInverted(true);
    drawClipped(manager, -0.5f, 0.5f);
    EXPECT_TRUE(stencilTestIsBlue(gl.pixel(32, 32)));
    EXPECT_TRUE(stencilTestIsRed(gl.pixel(2, 2)));
    EXPECT_TRUE(stencilTestIsRed(gl.pixel(32, 60)));
}

TEST_F(StencilStateManagerTest, NestedLevelsClipToTheIntersection) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    [[maybe_unused]] testing::HeadlessGLContext& gl = *_gl;
    clearBlue();
    StencilStateManager outer;
    StencilStateManager inner;
    outer.onBeforeVisit();
    drawRect(-1, -0.5f, 0.5f, 0.5f, 1, 1, 1);
    outer.onAfterDrawStencil();
    drawClipped(inner, -0.5f, 1.0f);
    outer.onAfterVisit();
    EXPECT_TRUE(stencilTestIsBlue(gl.pixel(8, 32))) << "only inside the outer shape";
    EXPECT_TRUE(stencilTestIsRed(gl.pixel(32, 32))) << "inside both";
    EXPECT_TRUE(stencilTestIsBlue(gl.pixel(56, 32))) << "only inside the inner shape";
}

TEST_F(StencilStateManagerTest, LevelsUseOneBitEachAndRestoreTheOuterState) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    [[maybe_unused]] testing::HeadlessGLContext& gl = *_gl;
    clearBlue();
    StencilStateManager outer;
    StencilStateManager inner;
    // Created after the clear, so that the call counts below cover the managers' work and not the
    // set-up.
    GLCallRecorder rec;

    outer.onBeforeVisit();
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), 0);
    auto masks = rec.named("glStencilMask");
    ASSERT_EQ(masks.size(), 1u) << rec.dump();
    // Layer n owns the bit 1 << n, so layer 0 writes through mask 1 and layer 1, further down,
    // through mask 2.
    EXPECT_EQ(masks[0].args[0], 1);
    // Depth writes are off while the shape is drawn; otherwise the invisible shape could hide
    // children behind it.
    EXPECT_EQ(stencilTestInteger(GL_DEPTH_WRITEMASK), GL_FALSE);
    outer.onAfterDrawStencil();
    auto funcs = rec.named("glStencilFunc");
    ASSERT_FALSE(funcs.empty());
    EXPECT_EQ(funcs.back().args, (std::vector<long long>{GL_EQUAL, 1, 1}));

    // Drops the outer level's calls, so the counts that follow belong to the inner level alone.
    rec.clear();
    inner.onBeforeVisit();
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), 1);
    masks = rec.named("glStencilMask");
    ASSERT_EQ(masks.size(), 1u) << rec.dump();
    EXPECT_EQ(masks[0].args[0], 2);
    // The layer's bit is cleared under the full-screen quad, then the shape
    // will set it.
    funcs = rec.named("glStencilFunc");
    ASSERT_EQ(funcs.size(), 2u);
    // GL_NEVER fails each fragment, so the fail operation, the first argument of glStencilOp, does
    // the stencil work and no colour is written. GL_ZERO clears the layer's bit under the quad,
    // then GL_REPLACE sets it under the shape.
    EXPECT_EQ(funcs[0].args, (std::vector<long long>{GL_NEVER, 2, 2}));
    auto ops = rec.named("glStencilOp");
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].args, (std::vector<long long>{GL_ZERO, GL_KEEP, GL_KEEP}));
    EXPECT_EQ(ops[1].args, (std::vector<long long>{GL_REPLACE, GL_KEEP, GL_KEEP}));
    EXPECT_EQ(rec.count("glDrawArrays"), 1u);
    inner.onAfterDrawStencil();
    funcs = rec.named("glStencilFunc");
    // 3 is the inner bit 2 plus the outer bit 1. A pixel passes only where both are set, which is
    // how nesting becomes an intersection.
    EXPECT_EQ(funcs.back().args, (std::vector<long long>{GL_EQUAL, 3, 3}));
    inner.onAfterVisit();

    // Back to the outer level's drawing state.
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), 0);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_FUNC), GL_EQUAL);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_REF), 1);
    // GL can report a mask with more bits than the stencil buffer holds, such as all ones, so only
    // the low eight are compared.
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_VALUE_MASK) & 0xFF, 1);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_WRITEMASK) & 0xFF, 1);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_FAIL), GL_KEEP);

    outer.onAfterVisit();
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_FUNC), GL_ALWAYS);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_WRITEMASK) & 0xFF, 0xFF);
    EXPECT_EQ(stencilTestInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
}

TEST_F(StencilStateManagerTest, StateBeforeAnEnabledOuterTestIsKept) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    [[maybe_unused]] testing::HeadlessGLContext& gl = *_gl;
    // These values all differ from GL's defaults, and the three stencil operations differ from
    // each other, so a field that was reset or swapped instead of restored is caught.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_LEQUAL, 5, 0x0F);
    glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
    glStencilMask(0x3C);
    glDepthMask(GL_FALSE);
    StencilStateManager manager;
    manager.onBeforeVisit();
    manager.onAfterDrawStencil();
    // Depth writes were off before the level opened, so starting to draw the children must not
    // switch them on.
    EXPECT_EQ(stencilTestInteger(GL_DEPTH_WRITEMASK), GL_FALSE);
    manager.onAfterVisit();
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_FUNC), GL_LEQUAL);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_REF), 5);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_VALUE_MASK) & 0xFF, 0x0F);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_FAIL), GL_INCR);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_PASS_DEPTH_FAIL), GL_DECR);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_PASS_DEPTH_PASS), GL_INVERT);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_WRITEMASK) & 0xFF, 0x3C);
}

TEST_F(StencilStateManagerTest, DeeperThanTheStencilBitsStaysBalancedAndHidesTheShape) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    [[maybe_unused]] testing::HeadlessGLContext& gl = *_gl;
    const GLint bits = stencilTestInteger(GL_STENCIL_BITS);
    ASSERT_GT(bits, 0);
    clearBlue();
    // One level more than there are stencil bits. With 8 bits, layers 0 to 7 take one each and the
    // extra level is layer 8, for which no bit is left.
    std::vector<StencilStateManager> levels(static_cast<size_t>(bits) + 1);
    for (GLint i = 0; i < bits; ++i) {
        levels[i].onBeforeVisit();
        // Each shape fills the screen, so the bits of the outer levels are set everywhere and
        // cannot hide the extra level's child.
        drawRect(-1, -1, 1, 1, 1, 1, 1);
        levels[i].onAfterDrawStencil();
    }
    StencilStateManager& extra = levels.back();
    extra.onBeforeVisit();
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), bits);
    drawRect(-1, -1, 1, 1, 0, 1, 0);  // the shape of the extra level
    extra.onAfterDrawStencil();
    drawRect(-1, -1, 1, 1, 1, 0, 0);  // its child
    extra.onAfterVisit();
    for (GLint i = bits - 1; i >= 0; --i) levels[i].onAfterVisit();
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
    // Red means the child was drawn although its level has no bit to clip with. Green would mean
    // its shape had reached the frame.
    EXPECT_TRUE(stencilTestIsRed(gl.pixel(32, 32))) << "the extra level's shape must not show";
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    GLboolean colorMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    // Colour writes have to be on again after the levels close, or later drawing would leave no
    // trace.
    EXPECT_TRUE(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3]);
}

TEST_F(StencilStateManagerTest, InnerLevelsRestoreTheStateOfTheLevelAroundThem) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    [[maybe_unused]] testing::HeadlessGLContext& gl = *_gl;
    clearBlue();
    // A chain of levels: each inner one takes the state from the level
    // around it, and closing it puts that level's clipped drawing back.
    std::vector<StencilStateManager> levels(4);
    for (StencilStateManager& level : levels) {
        level.onBeforeVisit();
        drawRect(-1, -1, 1, 1, 1, 1, 1);
        level.onAfterDrawStencil();
    }
    // The decrement happens inside the test, so i runs 3, 2, 1 and the unsigned index never wraps.
    // Level 0 is closed separately, since it has no level around it.
    for (size_t i = levels.size(); i-- > 1;) {
        levels[i].onAfterVisit();
        // All bits of the levels still open. For i = 3, (2 << 2) - 1 = 7, the bits of layers 0 to
        // 2, while the write mask is that of layer 2 alone, 1 << 2 = 4.
        const GLint outer = GLint((2u << (i - 1)) - 1);
        EXPECT_EQ(stencilTestInteger(GL_STENCIL_FUNC), GL_EQUAL) << i;
        EXPECT_EQ(stencilTestInteger(GL_STENCIL_REF), outer) << i;
        EXPECT_EQ(stencilTestInteger(GL_STENCIL_VALUE_MASK) & 0xFF, outer) << i;
        EXPECT_EQ(stencilTestInteger(GL_STENCIL_WRITEMASK) & 0xFF, GLint(1u << (i - 1))) << i;
        EXPECT_EQ(stencilTestInteger(GL_STENCIL_FAIL), GL_KEEP) << i;
        EXPECT_EQ(stencilTestInteger(GL_STENCIL_PASS_DEPTH_PASS), GL_KEEP) << i;
        EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    }
    levels[0].onAfterVisit();
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_FUNC), GL_ALWAYS);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_WRITEMASK) & 0xFF, 0xFF);
    // A level opened at the top afterwards reads the state as it is now.
    glEnable(GL_STENCIL_TEST);
    // Changed after the chain has closed: the new level must save and restore these values, not
    // those kept from the earlier visit.
    glStencilFunc(GL_LEQUAL, 5, 0x0F);
    StencilStateManager again;
    again.onBeforeVisit();
    again.onAfterDrawStencil();
    again.onAfterVisit();
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_FUNC), GL_LEQUAL);
    EXPECT_EQ(stencilTestInteger(GL_STENCIL_REF), 5);
    glDisable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
}

TEST_F(StencilStateManagerTest, FullScreenClearCountsOneBatch) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    [[maybe_unused]] testing::HeadlessGLContext& gl = *_gl;
    Renderer* renderer = Director::getInstance()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->clearDrawStats();
    // The quad may change the projection while it draws. Equal depths before and after show that
    // its pushes and pops balance.
    const std::size_t depth = Director::getInstance()->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    StencilStateManager::drawFullScreenQuadClearStencil();
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    EXPECT_EQ(renderer->getDrawnVertices(), 4);
    EXPECT_EQ(Director::getInstance()->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), depth);
}

}  // namespace stencil_state_manager_test
}  // namespace mosaic
