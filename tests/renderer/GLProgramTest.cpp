/*
 * Checks how a GLProgram is built from shader text and how it sends uniforms to GL. The first part
 * turns define strings into preprocessor lines and needs no GL context. The GL tests then compile
 * and link small shaders, look at the attribute and uniform records collected from the linked
 * program, and follow values through the cache that holds back repeated sends. Built-in uniforms,
 * whose names begin with CC_, are found by location and filled from the model view matrix and the
 * Director's state. Setting uniforms needs the program to be in use first, so the tests call use
 * before they send values.
 */
#include "engine/renderer/GLProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Mat4.h"
#include "renderer/ShadersTestSupport.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace gl_program_test {

using testing::GLCallRecorder;
using testing::ShadersGLTest;

// ---------------------------------------------------------------------------
// Defines text (no GL needed).

struct GLProgramDefinesCase {
    // Entries are separated by semicolons; within an entry a space parts the name from its value,
    // and a name may stand alone.
    const char* defines;
    const char* text;
};

// Derives from the plain parameter fixture, so these cases run without a GL context.
class GLProgramDefinesTest : public ::testing::TestWithParam<GLProgramDefinesCase> {};

TEST_P(GLProgramDefinesTest, MakesOneDefineLinePerEntry) {
    EXPECT_EQ(GLProgram::makeDefinesText(GetParam().defines), GetParam().text);
}

// An empty string gives no lines at all, but a trailing semicolon opens one more entry: "A 1;B;"
// ends in a define line with no name. Spaces are kept, and a value such as (1+2) passes through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, GLProgramDefinesTest,
    mosaic_params::Values(GLProgramDefinesCase{"", ""}, GLProgramDefinesCase{"A", "#define A\n"},
                      GLProgramDefinesCase{"A 1;B", "#define A 1\n#define B\n"},
                      GLProgramDefinesCase{"A 1;B;", "#define A 1\n#define B\n#define \n"},
                      GLProgramDefinesCase{"X (1+2);Y 3;Z", "#define X (1+2)\n#define Y 3\n#define Z\n"}));

// ---------------------------------------------------------------------------
// Sources shared by the GL tests.

const char* const glProgramTestVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_custom;
varying vec4 v_color;
void main() {
    // a_custom is never given an array, so it stays (0, 0).
    gl_Position = CC_MVPMatrix * a_position + vec4(a_custom, 0.0, 0.0);
    v_color = a_color;
}
)";

const char* const glProgramTestFragment = R"(
varying vec4 v_color;
void main() { gl_FragColor = v_color; }
)";

// A vertex shader that uses arrays, a "CC_" name of its own and the
// alpha-test threshold name.
const char* const glProgramTestUniformsVertex = R"(
attribute vec4 a_position;
uniform vec4 u_palette[3];
uniform float u_scale;
uniform vec4 CC_OwnValue;
uniform float CC_alpha_value;
void main() {
    gl_Position = a_position * u_scale + u_palette[0] + u_palette[2] + CC_OwnValue * CC_alpha_value;
}
)";

// Has no uniforms of its own, so the records and send counts in tests that use it come from the
// vertex shader alone.
const char* const glProgramTestWhiteFragment = R"(
void main() { gl_FragColor = vec4(1.0); }
)";

// Uses the defines made from "RED 1.0;GREEN 0.5".
const char* const glProgramTestDefinesFragment = R"(
void main() { gl_FragColor = vec4(RED, GREEN, 0.0, 1.0); }
)";

TEST_F(ShadersGLTest, CreateCompilesLinksAndFindsBuiltIns) {
    // The vertex shader uses CC_MVPMatrix without declaring it, so this compiles because the
    // program supplies the declarations of the built-ins.
    GLProgram* program = GLProgram::createWithByteArrays(glProgramTestVertex, glProgramTestFragment);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(testing::shadersTestIsLinked(program->getProgram()));
    // The flags follow what the linked shaders really use. Declared but unused built-ins are not
    // active, so their location is -1 and their flag false.
    EXPECT_TRUE(program->usesMVP());
    EXPECT_FALSE(program->usesP());
    EXPECT_FALSE(program->usesMV());
    EXPECT_FALSE(program->usesNormal());
    EXPECT_FALSE(program->usesTime());
    EXPECT_FALSE(program->usesRandom());
    EXPECT_EQ(program->getBuiltInUniformLocation(GLProgram::UNIFORM_P_MATRIX), -1);
    EXPECT_NE(program->getBuiltInUniformLocation(GLProgram::UNIFORM_MVP_MATRIX), -1);
    // The shaders are gone after the link, and so are their logs.
    EXPECT_EQ(program->getVertexShaderLog(), "");
    EXPECT_EQ(program->getFragmentShaderLog(), "");
}

TEST_F(ShadersGLTest, AttributesAreRecordedAtTheirFixedIndices) {
    GLProgram* program = GLProgram::createWithByteArrays(glProgramTestVertex, glProgramTestFragment);
    ASSERT_NE(program, nullptr);
    VertexAttrib* position = program->getVertexAttrib("a_position");
    VertexAttrib* color = program->getVertexAttrib("a_color");
    VertexAttrib* custom = program->getVertexAttrib("a_custom");
    ASSERT_NE(position, nullptr);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(custom, nullptr);
    // Position and colour must land on fixed indices, since drawing code sets arrays by constant
    // and not by asking the program. The index of a_custom is left to the linker and compared with
    // GL's own answer.
    EXPECT_EQ(position->index, 0u);
    EXPECT_EQ(color->index, 1u);
    EXPECT_EQ(custom->index, static_cast<GLuint>(glGetAttribLocation(program->getProgram(), "a_custom")));
    EXPECT_EQ(position->type, static_cast<GLenum>(GL_FLOAT_VEC4));
    EXPECT_EQ(custom->type, static_cast<GLenum>(GL_FLOAT_VEC2));
    // The shader has no such attribute, and a missing record is null, not an entry with a dummy
    // index.
    EXPECT_EQ(program->getVertexAttrib("a_texCoord"), nullptr);
    EXPECT_EQ(program->getUniform("u_nothing"), nullptr);
}

TEST_F(ShadersGLTest, UniformRecordsCutArraysAndSkipEngineNames) {
    GLProgram* program = GLProgram::createWithByteArrays(glProgramTestUniformsVertex, glProgramTestWhiteFragment);
    ASSERT_NE(program, nullptr);
    Uniform* palette = program->getUniform("u_palette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->name, "u_palette");
    // GL counts array elements up to the highest one used. The shader reads elements 0 and 2, so
    // the size is 3.
    EXPECT_EQ(palette->size, 3);
    EXPECT_EQ(palette->type, static_cast<GLenum>(GL_FLOAT_VEC4));
    EXPECT_EQ(palette->location, glGetUniformLocation(program->getProgram(), "u_palette"));
    // GL reports an array under the name of its first element. The record is cut at the bracket,
    // so the bare name finds it and the indexed one does not.
    EXPECT_EQ(program->getUniform("u_palette[0]"), nullptr);
    Uniform* scale = program->getUniform("u_scale");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->type, static_cast<GLenum>(GL_FLOAT));
    // Names beginning with "CC_" belong to the engine, the threshold too.
    EXPECT_EQ(program->getUniform("CC_OwnValue"), nullptr);
    EXPECT_EQ(program->getUniform("CC_alpha_value"), nullptr);
    // Four uniforms are active in the shader; the two whose names begin with CC_ are left out,
    // which leaves u_palette and u_scale.
    EXPECT_EQ(program->getUniforms().size(), 2u);
    // Nothing asked GL for a location it does not have.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShadersGLTest, CompileFailureGivesNullAndKeepsTheLog) {
    const char* broken = "void main() { gl_FragColor = vec4(1.0) +; }";
    EXPECT_EQ(GLProgram::createWithByteArrays(glProgramTestVertex, broken), nullptr);

    // The static creator returns just null on failure, so the log can be read only from an object
    // made by hand. It comes from new, not from the pool, and must be released here.
    auto* program = new GLProgram();
    EXPECT_FALSE(program->initWithByteArrays(glProgramTestVertex, broken));
    EXPECT_NE(program->getFragmentShaderLog(), "");
    EXPECT_EQ(program->getVertexShaderLog(), "");  // compiled fine
    program->release();
}

TEST_F(ShadersGLTest, LinkFailureIsReportedAsFailure) {
    // Both compile; the fragment shader reads a varying no vertex shader writes.
    const char* fragment = "varying vec4 v_unknown;\nvoid main() { gl_FragColor = v_unknown; }";
    const char* vertex = "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }";

    auto* program = new GLProgram();
    // Init compiles and attaches but does not link, so a mismatch between two valid shaders shows
    // up in the separate link step.
    ASSERT_TRUE(program->initWithByteArrays(vertex, fragment));
    EXPECT_FALSE(program->link());
    EXPECT_NE(program->getProgramLog(), "");
    EXPECT_FALSE(testing::shadersTestIsLinked(program->getProgram()));
    // Attributes are recorded from a linked program, so a failed link leaves the list empty.
    EXPECT_TRUE(program->getVertexAttribs().empty());
    program->release();

    // The creator runs the link as well and passes its failure on as null.
    EXPECT_EQ(GLProgram::createWithByteArrays(vertex, fragment), nullptr);
    // A fragment shader without main compiles but cannot link.
    EXPECT_EQ(GLProgram::createWithByteArrays(vertex, "float unused() { return 1.0; }"), nullptr);
}

TEST_F(ShadersGLTest, DefinesReachTheShader) {
    // The string becomes two lines, "#define RED 1.0" and "#define GREEN 0.5", placed where the
    // fragment shader can see them.
    GLProgram* program = GLProgram::createWithByteArrays(
        "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }", glProgramTestDefinesFragment,
        "RED 1.0;GREEN 0.5");
    ASSERT_NE(program, nullptr);
    // Without the defines the fragment shader does not compile.
    EXPECT_EQ(GLProgram::createWithByteArrays("attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }",
                                              glProgramTestDefinesFragment),
              nullptr);

    // Draw a full-screen quad and see the defined colour.
    program->use();
    // The corners run bottom left, bottom right, top left, top right, the order a triangle strip
    // needs to fill the whole clip square.
    const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
    // Buffer 0 makes GL read the quad from client memory, so the array must stay alive until the
    // draw call.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const std::vector<unsigned char> rgba = gl->pixel(10, 10);
    EXPECT_EQ(rgba[0], 255);
    // Green of 0.5 is 127.5 on a scale of 255 and may be rounded either way, hence the tolerance
    // of 1.
    EXPECT_NEAR(rgba[1], 128, 1);
    EXPECT_EQ(rgba[2], 0);
}

TEST_F(ShadersGLTest, FilesAreReadAsSources) {
    const std::string vertex = testing::shadersTestWriteFile(
        "glprogram_test.vsh", "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n");
    // The helper returns the path it wrote, which is then given to the program as a file name.
    const std::string fragment = testing::shadersTestWriteFile("glprogram_test.fsh", glProgramTestWhiteFragment);
    GLProgram* program = GLProgram::createWithFilenames(vertex, fragment);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(testing::shadersTestIsLinked(program->getProgram()));
    // A missing file is empty text, which does not compile.
    EXPECT_EQ(GLProgram::createWithFilenames(vertex, std::string(MOSAIC_TEST_TMP_DIR) + "/no_such.fsh"), nullptr);
}

TEST_F(ShadersGLTest, UpdateUniformsPointsSamplersAtTheirUnits) {
    const char* fragment = R"(
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_uv) + texture2D(CC_Texture1, v_uv) + texture2D(CC_Texture3, v_uv);
}
)";
    const char* vertex = "attribute vec4 a_position;\nvarying vec2 v_uv;\n"
                         "void main() { v_uv = a_position.xy; gl_Position = a_position; }";
    GLProgram* program = GLProgram::createWithByteArrays(vertex, fragment);
    ASSERT_NE(program, nullptr);
    const GLint sampler1 = program->getBuiltInUniformLocation(GLProgram::UNIFORM_SAMPLER1);
    const GLint sampler3 = program->getBuiltInUniformLocation(GLProgram::UNIFORM_SAMPLER3);
    ASSERT_NE(sampler1, -1);
    ASSERT_NE(sampler3, -1);
    // The shader skips CC_Texture2, so that sampler is not active and has no location, while the
    // later CC_Texture3 still gets its own.
    EXPECT_EQ(program->getBuiltInUniformLocation(GLProgram::UNIFORM_SAMPLER2), -1);
    GLint unit = -1;
    // The test never sets the samplers itself; creating the program has done it. Samplers start at
    // 0 after a link, so reading 1 and 3 proves that they were set.
    glGetUniformiv(program->getProgram(), sampler1, &unit);
    EXPECT_EQ(unit, 1);
    glGetUniformiv(program->getProgram(), sampler3, &unit);
    EXPECT_EQ(unit, 3);
}

TEST_F(ShadersGLTest, ValueCacheSendsEachValueOnce) {
    GLProgram* program = GLProgram::createWithByteArrays(glProgramTestUniformsVertex, glProgramTestWhiteFragment);
    ASSERT_NE(program, nullptr);
    // glUniform calls write to the program in use, so this has to come before any value is set.
    program->use();
    const GLint scale = program->getUniform("u_scale")->location;
    const GLint palette = program->getUniform("u_palette")->location;

    GLCallRecorder rec;
    // The cache is keyed by location. The first 2.0 is sent, the same value again is held back,
    // and 3.0 differs and goes out as the second call.
    program->setUniformLocationWith1f(scale, 2.0f);
    program->setUniformLocationWith1f(scale, 2.0f);
    EXPECT_EQ(rec.count("glUniform1f"), 1u) << rec.dump();
    program->setUniformLocationWith1f(scale, 3.0f);
    EXPECT_EQ(rec.count("glUniform1f"), 2u) << rec.dump();

    // Twelve floats make three vec4s, the full size of u_palette. The count passed below is in
    // vec4s, so 1 covers four floats and 3 covers all twelve.
    const GLfloat values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    program->setUniformLocationWith4fv(palette, values, 1);
    program->setUniformLocationWith4fv(palette, values, 1);
    EXPECT_EQ(rec.count("glUniform4fv"), 1u);
    // A longer value at the same location is sent and cached under its size...
    program->setUniformLocationWith4fv(palette, values, 3);
    EXPECT_EQ(rec.count("glUniform4fv"), 2u);
    program->setUniformLocationWith4fv(palette, values, 3);
    EXPECT_EQ(rec.count("glUniform4fv"), 2u);
    // ...and a shorter one equal to its start is not sent again.
    program->setUniformLocationWith4fv(palette, values, 2);
    // Two vec4s are the first eight of the twelve cached floats, so comparing that many finds no
    // difference.
    EXPECT_EQ(rec.count("glUniform4fv"), 2u);
    const GLfloat other[4] = {0, 0, 0, 0};
    program->setUniformLocationWith4fv(palette, other, 1);
    EXPECT_EQ(rec.count("glUniform4fv"), 3u);

    // A location the program does not have sends nothing.
    program->setUniformLocationWith1f(-1, 5.0f);
    program->setUniformLocationWith4f(-1, 1, 2, 3, 4);
    EXPECT_EQ(rec.count("glUniform1f"), 2u);
    EXPECT_EQ(rec.count("glUniform4f"), 0u);

    // GL holds what was sent last.
    GLfloat sent[4] = {};
    // Element 0 of the palette was last written by the four zeros, and the scale by 3.0.
    glGetUniformfv(program->getProgram(), palette, sent);
    EXPECT_EQ(sent[0], 0.0f);
    glGetUniformfv(program->getProgram(), scale, sent);
    EXPECT_EQ(sent[0], 3.0f);
}

TEST_F(ShadersGLTest, BuiltInsAreSentOnlyWhenUsed) {
    // Only CC_SinTime of the three time uniforms is declared.
    const char* vertex = "attribute vec4 a_position;\n"
                         "void main() { gl_Position = a_position * CC_SinTime.w; }";
    GLProgram* timed = GLProgram::createWithByteArrays(vertex, glProgramTestWhiteFragment);
    ASSERT_NE(timed, nullptr);
    EXPECT_TRUE(timed->usesTime());
    Director* director = Director::getInstance();

    timed->use();
    GLCallRecorder rec;
    // This sends the built-ins the program uses. Here that is CC_SinTime alone, so one 4f call
    // goes out and no matrix is sent.
    timed->setUniformsForBuiltins(Mat4::IDENTITY);
    // The time uniforms at -1 send nothing; the matrices are not used.
    EXPECT_EQ(rec.count("glUniform4f"), 1u) << rec.dump();
    EXPECT_EQ(rec.count("glUniformMatrix4fv"), 0u) << rec.dump();

    GLfloat sinTime[4] = {};
    glGetUniformfv(timed->getProgram(), timed->getBuiltInUniformLocation(GLProgram::UNIFORM_SIN_TIME), sinTime);
    // Time is counted in frames and not read from a clock: 120 frames at an interval of 1/60 give
    // a t of 2. The same product must be formed here to match what was sent.
    const float t = static_cast<float>(director->getTotalFrames()) * director->getAnimationInterval();
    EXPECT_FLOAT_EQ(sinTime[0], t / 8.0f);
    EXPECT_FLOAT_EQ(sinTime[3], std::sin(t));

    GLProgram* untimed = GLProgram::createWithByteArrays(glProgramTestVertex, glProgramTestFragment);
    ASSERT_NE(untimed, nullptr);
    EXPECT_FALSE(untimed->usesTime());
    untimed->use();
    // Clears the calls recorded for the timed program, so that the counts below belong to this
    // one.
    rec.clear();
    untimed->setUniformsForBuiltins(Mat4::IDENTITY);
    EXPECT_EQ(rec.count("glUniform4f"), 0u) << rec.dump();
    // This shader uses CC_MVPMatrix and no other matrix, so exactly one matrix is sent.
    EXPECT_EQ(rec.count("glUniformMatrix4fv"), 1u) << rec.dump();
    // The same matrix again is not sent again.
    untimed->setUniformsForBuiltins(Mat4::IDENTITY);
    EXPECT_EQ(rec.count("glUniformMatrix4fv"), 1u) << rec.dump();
}

TEST_F(ShadersGLTest, NormalMatrixIsTheInverseTransposeWithoutTranslation) {
    const char* vertex = "attribute vec4 a_position;\nattribute vec3 a_normal;\nvarying vec3 v_n;\n"
                         "void main() { v_n = CC_NormalMatrix * a_normal; gl_Position = a_position; }";
    const char* fragment = "varying vec3 v_n;\nvoid main() { gl_FragColor = vec4(v_n, 1.0); }";
    GLProgram* program = GLProgram::createWithByteArrays(vertex, fragment);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->usesNormal());

    Mat4 modelView;
    // Unequal scales make the test tell an inverse from a plain copy: 2, 4 and 8 must turn into
    // 0.5, 0.25 and 0.125.
    Mat4::createScale(2.0f, 4.0f, 8.0f, &modelView);
    // Elements 12 to 14 hold the translation of a column-major matrix. They are set so that any
    // leak into the normal matrix would show as a wrong element.
    modelView.m[12] = 10.0f;
    modelView.m[13] = 20.0f;
    modelView.m[14] = 30.0f;
    program->use();
    program->setUniformsForBuiltins(modelView);

    GLfloat normal[9] = {};
    // The uniform is a 3 by 3 matrix, so GL writes nine floats and the array must have room for
    // them.
    glGetUniformfv(program->getProgram(), program->getBuiltInUniformLocation(GLProgram::UNIFORM_NORMAL_MATRIX),
                   normal);
    const GLfloat expected[9] = {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(normal[i], expected[i]) << "element " << i;
}

TEST_F(ShadersGLTest, ModelViewProjectionPlacesTheDrawing) {
    GLProgram* program = GLProgram::createWithByteArrays(glProgramTestVertex, glProgramTestFragment);
    ASSERT_NE(program, nullptr);
    Director* director = Director::getInstance();
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // The projection halves x; the model view moves the unit square right.
    Mat4 projection;
    // The model view is applied first and the projection after it: x in [-1, 1] moves to [0, 2]
    // and is then halved to [0, 1].
    Mat4::createScale(0.5f, 1.0f, 1.0f, &projection);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    Mat4 modelView;
    Mat4::createTranslation(1.0f, 0.0f, 0.0f, &modelView);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program->use();
    program->setUniformsForBuiltins(modelView);
    // The square [-1, 1]² in model space ends at x in [0, 1] on screen.
    const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // Four bytes per vertex, all green. The GL_TRUE passed with them scales 255 to 1.0 in the
    // shader.
    const GLubyte colors[] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_EQ(gl->pixel(48, 32)[1], 255);  // right half: drawn
    EXPECT_EQ(gl->pixel(16, 32)[1], 0);    // left half: untouched
}

TEST_F(ShadersGLTest, ResetForgetsGLObjectsButKeepsRecords) {
    GLProgram* program = GLProgram::createWithByteArrays(glProgramTestUniformsVertex, glProgramTestWhiteFragment);
    ASSERT_NE(program, nullptr);
    // The name has to be saved before reset, which sets the stored one to 0 and so leaves no other
    // way to delete the object.
    const GLuint name = program->getProgram();
    Uniform* scale = program->getUniform("u_scale");
    program->reset();
    EXPECT_EQ(program->getProgram(), 0u);
    // The same pointer comes back, so anyone still holding a uniform record can go on using it
    // after a reset.
    EXPECT_EQ(program->getUniform("u_scale"), scale);
    // The object is not deleted by reset (it belongs to a context that is
    // gone when reset is used); delete it here.
    EXPECT_TRUE(glIsProgram(name));
    glDeleteProgram(name);
}

TEST_F(ShadersGLTest, DescriptionNamesTheGLObjects) {
    GLProgram* program = GLProgram::createWithByteArrays(glProgramTestVertex, glProgramTestFragment);
    ASSERT_NE(program, nullptr);
    char expected[128];
    // The address is padded to at least eight hex digits and may be longer on a 64-bit platform.
    // Both shader names are 0 because the shaders are dropped after the link.
    std::snprintf(expected, sizeof(expected), "<GLProgram = %08zX | Program = %i, VertexShader = 0, FragmentShader = 0>",
                  reinterpret_cast<size_t>(program), static_cast<int>(program->getProgram()));
    EXPECT_EQ(program->getDescription(), expected);
}

}  // namespace gl_program_test
}  // namespace mosaic
