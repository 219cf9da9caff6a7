/*
 * Checks how a StateBlock turns text keys and values into render state, and how it brings GL to
 * that state. A block keeps a bit for each state that differs from the defaults, and the shared
 * default block mirrors what GL currently holds. Binding a block or calling restore compares
 * against that mirror, sends only the needed calls and updates the mirror. The GL tests record
 * those calls, so mirror and context must agree before recording starts.
 */
#include "engine/renderer/RenderState.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/renderer/GLStateCache.h"
#include "support/GLCallRecorder.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace render_state_test {

using testing::GLCallRecorder;
using SB = RenderState::StateBlock;

// One StateBlock field read back by name.
long renderStateTestField(const SB& block, const std::string& field) {
    // The names are the same keys that setState takes, so one string from the table drives both
    // the write and the read. Flags widen to 0 or 1, and an unknown name fails the test without
    // stopping it.
    if (field == "blend") return block.getBlend();
    if (field == "blendSrc") return static_cast<long>(block.getBlendSrc());
    if (field == "blendDst") return static_cast<long>(block.getBlendDst());
    if (field == "cullFace") return block.getCullFace();
    if (field == "cullFaceSide") return static_cast<long>(block.getCullFaceSide());
    if (field == "frontFace") return static_cast<long>(block.getFrontFace());
    if (field == "depthTest") return block.getDepthTest();
    if (field == "depthWrite") return block.getDepthWrite();
    if (field == "depthFunc") return static_cast<long>(block.getDepthFunction());
    ADD_FAILURE() << "unknown field " << field;
    return -1;
}

// A case starts from a fresh block, so bits holds only what this one key and value caused.
struct SetStateCase {
    const char* key;
    const char* value;
    long expected;  // value of the field named by key
    long bits;      // the block's bits afterwards
};

class StateBlockSetStateTest : public ::testing::TestWithParam<SetStateCase> {};

TEST_P(StateBlockSetStateTest, KeyAndValueSetFieldAndBit) {
    const SetStateCase& c = GetParam();
    SB* block = SB::create();
    block->setState(c.key, c.value);
    EXPECT_EQ(renderStateTestField(*block, c.key), c.expected);
    EXPECT_EQ(block->getBits(), c.bits);
}

// A bit means "differs from the default", not "was set". Blending is on by default, so blend
// "true" leaves 0 and "false" sets RS_BLEND, while cullFace works the other way round. An
// enumeration word that is not recognised ends at the default: "sideways" gives GL_LESS and no
// bit.
INSTANTIATE_TEST_SUITE_P(
    Table, StateBlockSetStateTest,
    mosaic_params::Values(
        SetStateCase{"blend", "false", 0, SB::RS_BLEND},
        // Flags are true only for exactly "true".
        SetStateCase{"blend", "TRUE", 0, SB::RS_BLEND},
        SetStateCase{"blend", "true", 1, 0},
        SetStateCase{"cullFace", "true", 1, SB::RS_CULL_FACE},
        SetStateCase{"cullFace", "yes", 0, 0},
        SetStateCase{"depthTest", "false", 0, SB::RS_DEPTH_TEST},
        SetStateCase{"depthTest", "true", 1, 0},
        SetStateCase{"depthWrite", "true", 1, SB::RS_DEPTH_WRITE},
        SetStateCase{"depthWrite", "True", 0, 0},
        // Enumerations are compared upper-cased.
        SetStateCase{"depthFunc", "lequal", GL_LEQUAL, SB::RS_DEPTH_FUNC},
        SetStateCase{"depthFunc", "ALWAYS", GL_ALWAYS, SB::RS_DEPTH_FUNC},
        SetStateCase{"depthFunc", "notEqual", GL_NOTEQUAL, SB::RS_DEPTH_FUNC},
        SetStateCase{"depthFunc", "LESS", GL_LESS, 0},
        SetStateCase{"depthFunc", "sideways", GL_LESS, 0},
        SetStateCase{"cullFaceSide", "front", GL_FRONT, SB::RS_CULL_FACE_SIDE},
        SetStateCase{"cullFaceSide", "FRONT_AND_BACK", GL_FRONT_AND_BACK, SB::RS_CULL_FACE_SIDE},
        SetStateCase{"cullFaceSide", "BACK", GL_BACK, 0},
        SetStateCase{"cullFaceSide", "up", GL_BACK, 0},
        SetStateCase{"frontFace", "cw", GL_CW, SB::RS_FRONT_FACE},
        SetStateCase{"frontFace", "CCW", GL_CCW, 0},
        SetStateCase{"blendSrc", "src_alpha", GL_SRC_ALPHA, SB::RS_BLEND_FUNC},
        SetStateCase{"blendSrc", "ONE_MINUS_CONSTANT_ALPHA", GL_ONE_MINUS_CONSTANT_ALPHA, SB::RS_BLEND_FUNC},
        SetStateCase{"blendSrc", "nonsense", GL_ONE, 0},
        SetStateCase{"blendDst", "one_minus_src_alpha", GL_ONE_MINUS_SRC_ALPHA, SB::RS_BLEND_FUNC},
        SetStateCase{"blendDst", "ZERO", GL_ZERO, 0},
        SetStateCase{"blendDst", "SRC_ALPHA_SATURATE", GL_SRC_ALPHA_SATURATE, SB::RS_BLEND_FUNC}));

TEST(StateBlockTest, UnknownKeyChangesNothing) {
    SB* block = SB::create();
    // Keys are case-sensitive, unlike the enumeration values: "Blend" is not "blend", so blending
    // stays at its default of true.
    block->setState("Blend", "false");
    block->setState("stencil", "true");
    EXPECT_TRUE(block->getBlend());
    EXPECT_EQ(block->getBits(), 0);
}

// Source and destination share one bit, which is worked out from the pair as a whole. It clears
// only once both are back at {ONE, ZERO}; resetting the source alone is not enough.
TEST(StateBlockTest, BlendPairDecidesTheBlendFunctionBit) {
    SB* block = SB::create();
    block->setState("blendSrc", "src_alpha");
    block->setState("blendDst", "one_minus_src_alpha");
    EXPECT_EQ(block->getBlendSrc(), static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(block->getBlendDst(), static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(block->getBits(), SB::RS_BLEND_FUNC);
    block->setState("blendSrc", "ONE");
    EXPECT_EQ(block->getBits(), SB::RS_BLEND_FUNC) << "{ONE, ONE_MINUS_SRC_ALPHA} still differs";
    block->setState("blendDst", "ZERO");
    EXPECT_EQ(block->getBits(), 0);
}

TEST(StateBlockTest, HashAndDirtyAreFixed) {
    SB* block = SB::create();
    EXPECT_EQ(block->getHash(), 0x12345678u);
    EXPECT_TRUE(block->isDirty());
}

class RenderStateGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Finalize has to come first: initialize keeps a default block that already exists, so
        // bits left by an earlier test would survive into this one. The cached GL values are
        // dropped as well, because they may not match the context any more.
        RenderState::finalize();
        RenderState::initialize();
        GL::invalidateStateCache();
    }
    void TearDown() override {
        RenderState::finalize();
        GL::invalidateStateCache();
    }
};

TEST_F(RenderStateGLTest, InitializeTwiceKeepsOneDefaultBlock) {
    SB* first = SB::_defaultState;
    ASSERT_NE(first, nullptr);
    RenderState::initialize();
    EXPECT_EQ(SB::_defaultState, first);
    RenderState::finalize();
    EXPECT_EQ(SB::_defaultState, nullptr);
    // Reached with _defaultState null, so restore has to cope with being called after finalize.
    SB::restore(0);  // no default block: nothing happens, no crash
}

TEST_F(RenderStateGLTest, RestoreKeepsOverriddenBitsAndResetsTheRest) {
    MOSAIC_REQUIRE_GL(gl);
    SB* def = SB::_defaultState;
    // The context and the mirror are changed by hand in the same way. Otherwise restore would
    // start from a mirror that does not describe GL.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    def->setCullFace(true);
    def->setDepthWrite(true);
    ASSERT_EQ(def->getBits(), 0x14);

    GLCallRecorder rec;
    // The argument names the bits to leave alone. Of 0x14, the cull face bit 0x4 is kept and the
    // depth write bit 0x10 is reset, which takes exactly one call.
    SB::restore(0x4);
    ASSERT_EQ(rec.calls().size(), 1u) << rec.dump();
    EXPECT_EQ(rec.calls()[0].name, "glDepthMask");
    EXPECT_EQ(rec.calls()[0].args[0], GL_FALSE);
    EXPECT_EQ(def->getBits(), 0x4);
    EXPECT_FALSE(def->getDepthWrite());
    EXPECT_TRUE(def->getCullFace());

    // Every bit covered: nothing reaches GL.
    rec.clear();
    SB::restore(0x4);
    EXPECT_TRUE(rec.calls().empty()) << rec.dump();

    // With nothing to keep, the remaining cull face bit is reset in GL and in the mirror.
    SB::restore(0);
    EXPECT_EQ(def->getBits(), 0);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(RenderStateGLTest, BindSendsOnlyDifferencesFromTheMirror) {
    MOSAIC_REQUIRE_GL(gl);
    SB* block = SB::create();
    block->setDepthFunction(GL_LEQUAL);
    block->setCullFace(true);
    block->setCullFaceSide(GL_FRONT);

    // The recorder starts after the setters, so what it counts comes from bind.
    GLCallRecorder rec;
    block->bind();
    EXPECT_EQ(rec.count("glEnable"), 1u) << rec.dump();
    EXPECT_EQ(rec.count("glCullFace"), 1u) << rec.dump();
    EXPECT_EQ(rec.count("glDepthFunc"), 1u) << rec.dump();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    // After a bind the mirror carries the bits of the bound block. The next bind or restore
    // depends on this to know what to undo.
    EXPECT_EQ(SB::_defaultState->getBits(), block->getBits());

    // A second bind of the same block finds GL already there.
    rec.clear();
    block->bind();
    EXPECT_TRUE(rec.calls().empty()) << rec.dump();

    // Another block without those states puts them back.
    SB* plain = SB::create();
    rec.clear();
    // The plain block has no bits, yet its bind makes three calls: the mirror still lists three
    // states from the previous block, and they have to go back to their defaults.
    plain->bind();
    EXPECT_EQ(rec.count("glDisable"), 1u) << rec.dump();
    EXPECT_EQ(rec.count("glCullFace"), 1u) << rec.dump();
    EXPECT_EQ(rec.count("glDepthFunc"), 1u) << rec.dump();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(SB::_defaultState->getBits(), 0);
}

TEST_F(RenderStateGLTest, BlendFunctionGoesThroughTheStateCache) {
    MOSAIC_REQUIRE_GL(gl);
    SB* block = SB::create();
    block->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    block->bind();
    GLenum src = 0, dst = 0;
    GL::getCachedBlendFunc(&src, &dst);
    EXPECT_EQ(src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    SB::restore(0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "{ONE, ZERO} turns blending off";
    // src and dst still hold the first pair at this point, so the checks below also show that the
    // cache now reports the new one.
    GL::getCachedBlendFunc(&src, &dst);
    EXPECT_EQ(src, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(dst, static_cast<GLenum>(GL_ZERO));
}

}  // namespace render_state_test
}  // namespace mosaic
