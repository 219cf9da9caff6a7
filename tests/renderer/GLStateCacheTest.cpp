/*
 * Checks the GL state cache by recording which GL calls get past it. Each test requires a GL
 * context, drives the GL:: functions while a recorder is alive or queries the driver directly, and
 * compares the result with the cached getters. The cache, the default render state block and the
 * configuration are shared by the whole process, so the fixture resets the first two around each
 * test, while tests that depend on VAO support set it themselves.
 */
#include "engine/renderer/GLStateCache.h"

#include <gtest/gtest.h>

#include "engine/foundation/Configuration.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/RenderState.h"
#include "support/GLCallRecorder.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace gl_state_cache_test {

using testing::GLCall;
using testing::GLCallRecorder;

// Sets the configuration's VAO answer without probing the driver.
void glStateCacheTestSetVAOSupport(bool supported) {
    // Only the VAO extension differs between the two answers; the list is non-empty either way.
    Configuration::GPUInfo info;
    info.hasExtensions = true;
    info.extensions = supported ? "GL_OES_vertex_array_object GL_OES_mapbuffer" : "GL_OES_mapbuffer";
    Configuration::getInstance()->applyGPUInfo(info);
}

class GLStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderState::initialize();
        // Without this a value cached by an earlier test could swallow the first call of the next
        // one and spoil its count.
        GL::invalidateStateCache();
    }
    void TearDown() override {
        GL::invalidateStateCache();
        // The last test has already called finalize itself, so this can be the second call in a
        // row.
        RenderState::finalize();
    }
};

TEST_F(GLStateCacheTest, ProgramIsSentOnceAndAgainAfterDelete) {
    MOSAIC_REQUIRE_GL(gl);
    GLCallRecorder rec;
    // No program 5 is created here: the test is about the calls sent, not about drawing with the
    // program.
    GL::useProgram(5);
    GL::useProgram(5);
    EXPECT_EQ(rec.count("glUseProgram"), 1u) << rec.dump();
    GL::deleteProgram(5);
    // -1 stands for "not known". It must differ from 0, which is a real binding, or a following
    // useProgram(0) would be dropped.
    EXPECT_EQ(GL::getCachedProgram(), -1);
    GL::useProgram(5);
    EXPECT_EQ(rec.count("glUseProgram"), 2u) << rec.dump();
    // Deleting a program that is not current keeps the current one.
    GL::useProgram(0);
    GL::deleteProgram(9);
    EXPECT_EQ(GL::getCachedProgram(), 0);
}

TEST_F(GLStateCacheTest, TextureOnSecondUnitActivatesItOnce) {
    MOSAIC_REQUIRE_GL(gl);
    GLCallRecorder rec;
    // Leaves unit 0 active and texture 7 bound there; the clear then drops these set-up calls from
    // the record.
    GL::bindTexture2DN(0, 7);
    rec.clear();
    // Texture 7 is already bound on unit 0, but bindings are remembered per unit, so unit 1 still
    // needs its own bind. The unit switch must come first, because glBindTexture acts on the
    // active unit.
    GL::bindTexture2DN(1, 7);
    ASSERT_EQ(rec.calls().size(), 2u) << rec.dump();
    EXPECT_EQ(rec.calls()[0].name, "glActiveTexture");
    EXPECT_EQ(rec.calls()[0].args[0], GL_TEXTURE1);
    EXPECT_EQ(rec.calls()[1].name, "glBindTexture");
    EXPECT_EQ(rec.calls()[1].args, (std::vector<long long>{GL_TEXTURE_2D, 7}));
    rec.clear();
    GL::bindTexture2DN(1, 7);
    EXPECT_TRUE(rec.calls().empty()) << rec.dump();
    // The same unit with another texture: a bind, but no unit switch.
    GL::bindTexture2DN(1, 8);
    ASSERT_EQ(rec.calls().size(), 1u) << rec.dump();
    EXPECT_EQ(rec.calls()[0].name, "glBindTexture");
}

TEST_F(GLStateCacheTest, InvalidateForgetsTexturesButNotTheActiveUnit) {
    MOSAIC_REQUIRE_GL(gl);
    GL::bindTexture2D(3);
    GLCallRecorder rec;
    GL::invalidateStateCache();
    EXPECT_EQ(GL::getCachedActiveTexture(), static_cast<GLenum>(GL_TEXTURE0));
    GL::bindTexture2D(3);
    // One call proves both halves: the bind is repeated because the texture was forgotten, and no
    // glActiveTexture precedes it because unit 0 is still remembered as active.
    ASSERT_EQ(rec.calls().size(), 1u) << rec.dump();
    EXPECT_EQ(rec.calls()[0].name, "glBindTexture");
}

TEST_F(GLStateCacheTest, DeleteTextureForgetsEveryUnitHoldingIt) {
    MOSAIC_REQUIRE_GL(gl);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    GL::bindTexture2DN(0, texture);
    GL::bindTexture2DN(3, texture);
    // A different name on a unit between the other two shows that only matching entries are
    // cleared.
    GL::bindTexture2DN(2, texture + 100);
    GL::deleteTexture(texture);
    // All bits set marks a unit whose binding is unknown; 0 would mean that no texture is bound.
    EXPECT_EQ(GL::getCachedTexture(0), 0xFFFFFFFFu);
    EXPECT_EQ(GL::getCachedTexture(3), 0xFFFFFFFFu);
    EXPECT_EQ(GL::getCachedTexture(2), texture + 100);
}

// One blend pair with its expected effects. Each name in expectedCalls is followed by a space, the
// last one too, because the test joins the recorded names that way.
struct GLStateCacheBlendCase {
    GLenum src;
    GLenum dst;
    const char* expectedCalls;  // names in order
    bool defaultBlend;
};

class GLStateCacheBlendTest : public GLStateCacheTest,
                              public ::testing::WithParamInterface<GLStateCacheBlendCase> {};

TEST_P(GLStateCacheBlendTest, PairTogglesBlendingAndMirrorsTheDefaultBlock) {
    MOSAIC_REQUIRE_GL(gl);
    const GLStateCacheBlendCase& c = GetParam();
    GLCallRecorder rec;
    GL::blendFunc(c.src, c.dst);
    std::string names;
    for (const GLCall& call : rec.calls()) names += call.name + " ";
    EXPECT_EQ(names, c.expectedCalls);
    RenderState::StateBlock* def = RenderState::StateBlock::_defaultState;
    EXPECT_EQ(def->getBlend(), c.defaultBlend);
    // With blending on, the default block must hold the pair and flag it with RS_BLEND_FUNC. With
    // blending off only the RS_BLEND flag is checked, since the factors no longer matter.
    if (c.defaultBlend) {
        EXPECT_EQ(def->getBlendSrc(), c.src);
        EXPECT_EQ(def->getBlendDst(), c.dst);
        EXPECT_TRUE(def->getBits() & RenderState::StateBlock::RS_BLEND_FUNC);
    } else {
        EXPECT_TRUE(def->getBits() & RenderState::StateBlock::RS_BLEND);
    }
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.defaultBlend);
    // The same pair again reaches GL no more.
    rec.clear();
    GL::blendFunc(c.src, c.dst);
    EXPECT_TRUE(rec.calls().empty()) << rec.dump();
}

// GL_ONE with GL_ZERO replaces the destination outright, which equals no blending, so the cache
// sends glDisable and no glBlendFunc.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GLStateCacheBlendTest,
    mosaic_params::Values(GLStateCacheBlendCase{GL_ONE, GL_ZERO, "glDisable ", false},
                      GLStateCacheBlendCase{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, "glEnable glBlendFunc ", true},
                      GLStateCacheBlendCase{GL_ONE, GL_ONE_MINUS_SRC_ALPHA, "glEnable glBlendFunc ", true}));

TEST_F(GLStateCacheTest, AttributeArraysToggleOnlyChangedBits) {
    MOSAIC_REQUIRE_GL(gl);
    // With VAO support on, enabling arrays may first bind VAO 0 and add a call to the record.
    glStateCacheTestSetVAOSupport(false);
    GL::enableVertexAttribs(3);
    GLCallRecorder rec;
    // The argument is a bit mask of attribute indices. Going from 3 (binary 011) to 7 (111)
    // changes only bit 2, so a single enable for index 2 is expected.
    GL::enableVertexAttribs(7);
    ASSERT_EQ(rec.calls().size(), 1u) << rec.dump();
    EXPECT_EQ(rec.calls()[0].name, "glEnableVertexAttribArray");
    EXPECT_EQ(rec.calls()[0].args[0], 2);
    rec.clear();
    GL::enableVertexAttribs(0);
    auto disabled = rec.named("glDisableVertexAttribArray");
    ASSERT_EQ(disabled.size(), 3u) << rec.dump();
    EXPECT_EQ(disabled[0].args[0], 0);
    EXPECT_EQ(disabled[1].args[0], 1);
    EXPECT_EQ(disabled[2].args[0], 2);
    EXPECT_EQ(rec.calls().size(), 3u) << rec.dump();
    EXPECT_EQ(GL::getCachedVertexAttribs(), 0u);
}

TEST_F(GLStateCacheTest, VertexArrayObjectsOnlyWhenTheConfigurationHasThem) {
    MOSAIC_REQUIRE_GL(gl);
    // The configuration text only steers the cache; it cannot give the driver functions it lacks.
    if (!glext::hasVertexArrayEntryPoints()) GTEST_SKIP() << "driver has no OES VAO entry points";
    GLuint vao = 0;
    glext::genVertexArrays(1, &vao);
    ASSERT_NE(vao, 0u);

    glStateCacheTestSetVAOSupport(false);
    {
        GLCallRecorder rec;
        // With support off the bind is ignored entirely, so the cached VAO stays 0 although a real
        // name was passed.
        GL::bindVAO(vao);
        EXPECT_EQ(rec.count("glBindVertexArrayOES"), 0u) << rec.dump();
        EXPECT_EQ(GL::getCachedVAO(), 0u);
    }
    glStateCacheTestSetVAOSupport(true);
    {
        GLCallRecorder rec;
        GL::bindVAO(vao);
        GL::bindVAO(vao);
        EXPECT_EQ(rec.count("glBindVertexArrayOES"), 1u) << rec.dump();
        // Attribute arrays belong to VAO 0, so enabling binds it first.
        GL::enableVertexAttribs(1);
        auto binds = rec.named("glBindVertexArrayOES");
        ASSERT_EQ(binds.size(), 2u) << rec.dump();
        EXPECT_EQ(binds[1].args[0], 0);
    }
    // Done while support is still on, since bindVAO sends nothing once it is off.
    GL::bindVAO(0);
    glext::deleteVertexArrays(1, &vao);
    glStateCacheTestSetVAOSupport(false);
}

TEST_F(GLStateCacheTest, BlendWithoutDefaultBlockStillReachesGL) {
    MOSAIC_REQUIRE_GL(gl);
    // Removes the default block, so blendFunc has nothing to mirror its values into and must still
    // switch blending in the driver.
    RenderState::finalize();
    GL::blendFunc(GL_SRC_ALPHA, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GL::blendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace gl_state_cache_test
}  // namespace mosaic
