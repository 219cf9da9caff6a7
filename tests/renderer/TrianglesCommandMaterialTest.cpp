// Material ids of triangles commands built from real programs on Mesa.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/renderer/TrianglesCommand.h"
#include "renderer/RendererTestSupport.h"

namespace mosaic {
namespace triangles_command_material_test {

// Nothing is drawn here, only ids and the batching flag are compared, so the vertices can stay
// zeroed. The program and programState used by the tests come from the base fixture.
class TrianglesCommandMaterialFixture : public testing::RendererGLFixture {
protected:
    TrianglesCommand::Triangles triangles() {
        return {vertices, indices, 3, 3};
    }

    // A program that was built comes back retained, so the caller owes it one release. A failed
    // build comes back as null, which callers must check first.
    static GLProgram* makeProgram(const char* fragment) {
        GLProgram* made = GLProgram::createWithByteArrays(testing::rendererTestVertexShader(), fragment);
        if (made) made->retain();
        return made;
    }

    V3F_C4B_T2F vertices[3] = {};
    unsigned short indices[3] = {0, 1, 2};
};

TEST_F(TrianglesCommandMaterialFixture, IdHashesTheProgramsGLNameTextureAndBlend) {
    TrianglesCommand command;
    command.init(0.0f, 77u, programState, BlendFunc::ALPHA_NON_PREMULTIPLIED, triangles(), Mat4::IDENTITY, 0);
    // A zero GL name would mean there is no linked program, and the id comparison below would
    // prove little.
    ASSERT_NE(program->getProgram(), 0u);
    EXPECT_EQ(command.getMaterialID(),
              TrianglesCommand::computeMaterialID(program->getProgram(), 77u, BlendFunc::ALPHA_NON_PREMULTIPLIED));
    EXPECT_FALSE(command.isSkipBatching());
    // The same inputs again keep the id.
    const uint32_t id = command.getMaterialID();
    command.init(0.0f, 77u, programState, BlendFunc::ALPHA_NON_PREMULTIPLIED, triangles(), Mat4::IDENTITY, 0);
    EXPECT_EQ(command.getMaterialID(), id);
}

TEST_F(TrianglesCommandMaterialFixture, ChangingOnlyTheProgramInsideTheStateChangesTheId) {
    GLProgram* other = makeProgram(testing::rendererTestFragmentShader());
    ASSERT_NE(other, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    ASSERT_NE(state, nullptr);
    TrianglesCommand command;
    command.init(0.0f, 5u, state, BlendFunc::ALPHA_PREMULTIPLIED, triangles(), Mat4::IDENTITY, 0);
    const uint32_t before = command.getMaterialID();
    // The state object stays the same and only its program is swapped. An id taken from the
    // state's address, or kept from the first init, would fail the checks below.
    state->setGLProgram(other);
    command.init(0.0f, 5u, state, BlendFunc::ALPHA_PREMULTIPLIED, triangles(), Mat4::IDENTITY, 0);
    EXPECT_NE(command.getMaterialID(), before);
    EXPECT_EQ(command.getMaterialID(),
              TrianglesCommand::computeMaterialID(other->getProgram(), 5u, BlendFunc::ALPHA_PREMULTIPLIED));
    other->release();
}

TEST_F(TrianglesCommandMaterialFixture, AStateWithUniformValuesNeverBatchesEvenAfterLosingThem) {
    // u_tint gives the state a uniform of its own, which the fixture's plain program does not
    // have.
    GLProgram* tinted = makeProgram(
        "uniform vec4 u_tint;\n"
        "varying vec4 v_color;\n"
        "varying vec2 v_texCoord;\n"
        "void main() { gl_FragColor = texture2D(CC_Texture0, v_texCoord) * v_color * u_tint; }\n");
    ASSERT_NE(tinted, nullptr);
    GLProgramState* state = GLProgramState::create(tinted);
    ASSERT_NE(state, nullptr);
    ASSERT_GT(state->getUniformCount(), 0u);
    TrianglesCommand command;
    command.init(0.0f, 5u, state, BlendFunc::ALPHA_PREMULTIPLIED, triangles(), Mat4::IDENTITY, 0);
    // With a uniform value in the state the id is 0 instead of a hash, and the command asks not to
    // be batched.
    EXPECT_EQ(command.getMaterialID(), 0u);
    EXPECT_TRUE(command.isSkipBatching());

    state->setGLProgram(program);
    ASSERT_EQ(state->getUniformCount(), 0u);
    command.init(0.0f, 5u, state, BlendFunc::ALPHA_PREMULTIPLIED, triangles(), Mat4::IDENTITY, 0);
    EXPECT_EQ(command.getMaterialID(),
              TrianglesCommand::computeMaterialID(program->getProgram(), 5u, BlendFunc::ALPHA_PREMULTIPLIED));
    // The id is a normal hash again, yet the flag set by the earlier init stays. Reusing a command
    // object therefore does not make it batchable again.
    EXPECT_TRUE(command.isSkipBatching());
    tinted->release();
}

}  // namespace triangles_command_material_test
}  // namespace mosaic
