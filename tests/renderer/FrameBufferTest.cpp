/*
 * Checks the default frame buffer that FrameBuffer keeps for the whole process, using a headless
 * GL context and a fake view. A test obtains it through the fixture, which retains it, then drives
 * it with FrameBuffer's own calls and inspects recorded GL calls, GL state or a pixel. The
 * fixture's reference and the autorelease pool both bear on its life, so the order in which they
 * let go matters.
 */
#include "engine/renderer/FrameBuffer.h"

#include <gtest/gtest.h>

#include "engine/foundation/AutoreleasePool.h"
#include "support/FakeGLView.h"
#include "support/GLCallRecorder.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace frame_buffer_test {

using experimental::FrameBuffer;
using experimental::Viewport;
using testing::GLCallRecorder;

// Holds the default frame buffer for one test and destroys it afterwards,
// so every test starts without one.
class FrameBufferTest : public ::testing::Test {
protected:
    // The pool goes first so that references it still owes are dropped before the fixture's own.
    // The second clear drains anything autoreleased during that release.
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (_held) _held->release();
        _held = nullptr;
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Retains the first non-null result and no later one, so the single release in TearDown
    // balances it however often a test calls this.
    FrameBuffer* holdDefault(GLView* view) {
        FrameBuffer* fbo = FrameBuffer::getOrCreateDefaultFBO(view);
        if (fbo && !_held) {
            fbo->retain();
            _held = fbo;
        }
        return fbo;
    }
    FrameBuffer* _held = nullptr;
};

TEST(ViewportTest, DefaultIsTheUnitRectangle) {
    Viewport viewport;
    EXPECT_EQ(viewport._left, 0.0f);
    EXPECT_EQ(viewport._bottom, 0.0f);
    EXPECT_EQ(viewport._width, 1.0f);
    EXPECT_EQ(viewport._height, 1.0f);
    // A negative origin and a zero height come back as given, neither clamped nor replaced by the
    // default of 1.
    Viewport given(-2, 3, 640, 0);
    EXPECT_EQ(given._left, -2.0f);
    EXPECT_EQ(given._height, 0.0f);
}

TEST_F(FrameBufferTest, NoViewNoDefaultUntilAViewComes) {
    MOSAIC_REQUIRE_GL(gl);
    EXPECT_EQ(FrameBuffer::getOrCreateDefaultFBO(nullptr), nullptr);
    EXPECT_EQ(FrameBuffer::getOrCreateDefaultFBO(nullptr), nullptr);
    {
        GLCallRecorder rec;
        FrameBuffer::applyDefaultFBO();
        EXPECT_TRUE(rec.calls().empty()) << rec.dump();
    }
    auto* view = testing::FakeGLView::create(64, 64);
    FrameBuffer* fbo = holdDefault(view);
    ASSERT_NE(fbo, nullptr);
    EXPECT_TRUE(fbo->isDefaultFBO());
    // Whatever view comes later, the same object.
    EXPECT_EQ(FrameBuffer::getOrCreateDefaultFBO(nullptr), fbo);
    EXPECT_EQ(FrameBuffer::getOrCreateDefaultFBO(testing::FakeGLView::create(8, 8)), fbo);
}

TEST_F(FrameBufferTest, WrapsTheBoundFrameBufferAndDeletesItWhenGone) {
    MOSAIC_REQUIRE_GL(gl);
    // The frame buffer is given storage and left bound before the default is created, because the
    // default takes its name from the binding at that moment.
    GLuint name = 0, color = 0;
    glGenFramebuffers(1, &name);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 4, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    FrameBuffer* fbo = holdDefault(testing::FakeGLView::create(4, 4));
    ASSERT_NE(fbo, nullptr);
    EXPECT_EQ(fbo->getFBO(), name);
    // Without unbinding first, name would still be bound and an applyFBO that did nothing would
    // pass.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    fbo->applyFBO();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), name);

    // A reference left in the pool would keep the object alive past the release below. Setting
    // _held to null stops TearDown from releasing it again.
    PoolManager::getInstance()->getCurrentPool()->clear();
    _held->release();
    _held = nullptr;
    EXPECT_FALSE(glIsFramebuffer(name));
    EXPECT_EQ(FrameBuffer::getOrCreateDefaultFBO(nullptr), nullptr) << "the default is gone with it";
    glDeleteRenderbuffers(1, &color);
}

TEST_F(FrameBufferTest, ClearAllClearsColourDepthAndStencilAndLeavesItBound) {
    MOSAIC_REQUIRE_GL(gl);
    FrameBuffer* fbo = holdDefault(testing::FakeGLView::create(64, 64));
    ASSERT_NE(fbo, nullptr);
    // Yellow and stencil 7 are written before recording starts, so the black pixel must come from
    // clearAllFBOs and the recorder holds its calls alone.
    glClearColor(1, 1, 0, 1);
    glClearStencil(7);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    GLCallRecorder rec;
    FrameBuffer::clearAllFBOs();
    auto clearColor = rec.named("glClearColor");
    ASSERT_EQ(clearColor.size(), 1u) << rec.dump();
    EXPECT_EQ(clearColor[0].floats, (std::vector<float>{0, 0, 0, 1}));
    auto depth = rec.named("glClearDepthf");
    ASSERT_EQ(depth.size(), 1u);
    EXPECT_EQ(depth[0].floats[0], 1.0f);
    auto stencil = rec.named("glClearStencil");
    ASSERT_EQ(stencil.size(), 1u);
    EXPECT_EQ(stencil[0].args[0], 0);
    auto clears = rec.named("glClear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].args[0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    auto binds = rec.named("glBindFramebuffer");
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds.back().args[1], static_cast<long long>(fbo->getFBO()));

    const auto pixel = gl.pixel(10, 10);
    EXPECT_EQ(pixel, (std::vector<unsigned char>{0, 0, 0, 255}));
}

TEST_F(FrameBufferTest, ClearColourIsUsed) {
    MOSAIC_REQUIRE_GL(gl);
    FrameBuffer* fbo = holdDefault(testing::FakeGLView::create(64, 64));
    ASSERT_NE(fbo, nullptr);
    // Red differs from the opaque black that the previous test sees without a set colour.
    fbo->setClearColor(Color4F(1, 0, 0, 1));
    FrameBuffer::clearAllFBOs();
    EXPECT_EQ(gl.pixel(5, 5), (std::vector<unsigned char>{255, 0, 0, 255}));
}

}  // namespace frame_buffer_test
}  // namespace mosaic
