/*
 * Checks how a GLProgramState stores uniform and attribute values by name and sends them to GL
 * when it is applied. The tests build a small program from the shader texts below, wrap it in a
 * state, set values, pointers, callbacks or auto bindings, and then call apply or one of its
 * halves. What reached GL is judged from recorded calls, from values read back out of the program,
 * from counters in callbacks and, at the end, from drawn pixels. States can be shared through a
 * cache or made fresh, and several tests depend on which kind they hold and on who owns the
 * reference.
 */
#include "engine/renderer/GLProgramState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/scene/Node.h"
#include "renderer/ShadersTestSupport.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace gl_program_state_test {

using testing::GLCallRecorder;
using testing::ShadersGLTest;

// A program with three samplers, a float, a vec4, a vec4 array and a matrix
// in its fragment shader, and a position and a colour attribute.
const char* const glProgramStateTestVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_matrix;
varying vec4 v_color;
void main() {
    gl_Position = u_matrix * a_position;
    v_color = a_color;
}
)";

// Each uniform feeds the output colour, because a GLSL linker may drop an unused one and its name
// would then have no record. The 2 in u_list is matched by the two-element arrays the value test
// passes.
const char* const glProgramStateTestFragment = R"(
varying vec4 v_color;
uniform sampler2D u_first;
uniform sampler2D u_second;
uniform sampler2D u_third;
uniform float u_amount;
uniform vec4 u_tint;
uniform vec4 u_list[2];
void main() {
    vec2 uv = vec2(0.5);
    gl_FragColor = v_color * u_tint * u_amount + u_list[0] + u_list[1] +
                   texture2D(u_first, uv) + texture2D(u_second, uv) + texture2D(u_third, uv);
}
)";

// Has none of the sampler names of the first fragment shader, so switching programs shows what a
// state drops and what it keeps. It leaves v_color unread, which GLSL allows.
const char* const glProgramStateTestOtherFragment = R"(
uniform sampler2D u_other;
void main() { gl_FragColor = texture2D(u_other, vec2(0.5)); }
)";

// Gives null when compiling or linking fails. Some tests pass the result straight to
// GLProgramState::create, which answers null with null, so one assert on the state covers both
// steps.
GLProgram* glProgramStateTestProgram() {
    return GLProgram::createWithByteArrays(glProgramStateTestVertex, glProgramStateTestFragment);
}

TEST_F(ShadersGLTest, SharedStateIsOnePerProgramAndCreateIsNew) {
    GLProgram* program = glProgramStateTestProgram();
    ASSERT_NE(program, nullptr);
    // The first call creates the state and the cache keeps it; the second call below finds it by
    // program and returns the same pointer.
    GLProgramState* shared = GLProgramState::getOrCreateWithGLProgram(program);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(program), shared);
    EXPECT_EQ(shared->getReferenceCount(), 1u);  // the cache's, not autoreleased
    EXPECT_EQ(shared->getGLProgram(), program);

    // create bypasses the sharing, so values set on this state do not show up in the shared one.
    GLProgramState* own = GLProgramState::create(program);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    // own is still alive here, so the second state cannot be given the same address by reuse and
    // differing pointers do mean two objects.
    EXPECT_NE(GLProgramState::create(program), own);
    EXPECT_EQ(GLProgramState::create(nullptr), nullptr);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(nullptr), nullptr);

    // Values: one per user uniform, one per attribute.
    EXPECT_EQ(own->getUniformCount(), program->getUniforms().size());
    EXPECT_EQ(own->getVertexAttribCount(), 2u);
    // Lookup works by name and by location. An unknown name and a location the program lacks both
    // give null, so callers must check before using the result.
    EXPECT_NE(own->getUniformValue("u_tint"), nullptr);
    EXPECT_EQ(own->getUniformValue("u_nothing"), nullptr);
    EXPECT_EQ(own->getUniformValue(12345), nullptr);
}

TEST_F(ShadersGLTest, StateByNameNeedsACachedProgram) {
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor");
    ASSERT_NE(state, nullptr);
    // The program itself comes from the cache under the same name; the state only wraps it, and
    // asking again by name gives the same shared state.
    EXPECT_EQ(state->getGLProgram(), GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor"));
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor"), state);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("NoSuchProgram"), nullptr);
}

TEST_F(ShadersGLTest, StateWithShadersCompilesTheFilesOnce) {
    const std::string vertex = testing::shadersTestWriteFile("glprogramstate_a.vsh", glProgramStateTestVertex);
    const std::string fragment = testing::shadersTestWriteFile("glprogramstate_a.fsh", glProgramStateTestFragment);
    GLProgramState* first = GLProgramState::getOrCreateWithShaders(vertex, fragment, "");
    ASSERT_NE(first, nullptr);
    // The cache key is the vertex path, a plus, the fragment path, a plus and the defines. With
    // empty defines the key therefore ends in a plus.
    GLProgram* cached = GLProgramCache::getInstance()->getGLProgram(vertex + "+" + fragment + "+");
    EXPECT_EQ(first->getGLProgram(), cached);

    // Changing the files on disk shows that the second call compiles nothing.
    testing::shadersTestWriteFile("glprogramstate_a.fsh", "this does not compile");
    GLProgramState* second = GLProgramState::getOrCreateWithShaders(vertex, fragment, "");
    ASSERT_NE(second, nullptr);
    // Unlike the lookups by program or by program name, this one makes a new state per call and
    // shares just the compiled program.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getGLProgram(), cached);

    // Other defines are another program; one that fails is not cached.
    EXPECT_EQ(GLProgramState::getOrCreateWithShaders(vertex, fragment, "X 1"), nullptr);
    // The defines are part of the key, so "X 1" misses the cache and the files are read again. The
    // fragment file is broken by now, the compile fails and nothing is stored under the new key.
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(vertex + "+" + fragment + "+X 1"), nullptr);
}

TEST_F(ShadersGLTest, TextureUnitsAreHandedOutByName) {
    GLProgramState* state = GLProgramState::create(glProgramStateTestProgram());
    ASSERT_NE(state, nullptr);
    // Units for named textures start at 4 in a new state. Units 0 to 3 are where the built-in
    // samplers CC_Texture0 to CC_Texture3 point.
    EXPECT_EQ(state->getNextTextureUnit(), 4);

    state->setUniformTexture("u_first", 11u);
    state->setUniformTexture("u_second", 12u);
    // Setting a name a second time replaces its texture but keeps its unit: u_first stays on 4
    // while its texture goes from 11 to 13. u_second has taken 5 in between.
    state->setUniformTexture("u_first", 13u);
    EXPECT_EQ(state->getUniformValue("u_first")->getTextureUnit(), 4u);
    EXPECT_EQ(state->getUniformValue("u_first")->getTextureId(), 13u);
    EXPECT_EQ(state->getUniformValue("u_second")->getTextureUnit(), 5u);
    // By location: the name decides the unit.
    const GLint third = state->getGLProgram()->getUniform("u_third")->location;
    state->setUniformTexture(third, 14u);
    EXPECT_EQ(state->getTextureUnit("u_third"), 6);
    // A name without a uniform uses up no unit. After 4, 5 and 6 for the three samplers the next
    // one is still 7.
    state->setUniformTexture("u_nothing", 15u);
    EXPECT_EQ(state->getTextureUnit("u_nothing"), -1);
    EXPECT_EQ(state->getNextTextureUnit(), 7);

    // Applying sends the unit and binds the texture on it.
    GLCallRecorder rec;
    state->apply(Mat4::IDENTITY);
    bool boundOnUnit4 = false;
    GLenum active = 0;
    // glBindTexture acts on whichever unit was activated last, so the loop has to carry the active
    // unit along the recorded calls to tell where texture 13 was bound.
    for (const auto& call : rec.calls()) {
        if (call.name == "glActiveTexture") active = static_cast<GLenum>(call.args[0]);
        if (call.name == "glBindTexture" && call.args[1] == 13) boundOnUnit4 = active == GL_TEXTURE0 + 4;
    }
    EXPECT_TRUE(boundOnUnit4) << rec.dump();
    // A sampler uniform holds a unit number, not a texture name, so u_second must read 5 and not
    // 12.
    GLint unit = -1;
    glGetUniformiv(state->getGLProgram()->getProgram(), state->getGLProgram()->getUniform("u_second")->location,
                   &unit);
    EXPECT_EQ(unit, 5);

    // Another program: values start again, a new name gets unit 1, names
    // already handed out keep theirs.
    GLProgram* other = GLProgram::createWithByteArrays(glProgramStateTestVertex, glProgramStateTestOtherFragment);
    ASSERT_NE(other, nullptr);
    state->setGLProgram(other);
    EXPECT_EQ(state->getGLProgram(), other);
    EXPECT_EQ(state->getUniformValue("u_first"), nullptr);
    state->setUniformTexture("u_other", 21u);
    EXPECT_EQ(state->getTextureUnit("u_other"), 1);
    EXPECT_EQ(state->getTextureUnit("u_first"), 4);
}

TEST_F(ShadersGLTest, StateUniformValuesReachGLOnce) {
    GLProgram* program = glProgramStateTestProgram();
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformVec4("u_tint", Vec4(0.25f, 0.5f, 0.75f, 1.0f));
    state->setUniformFloat("u_amount", 2.0f);
    // A scale by 3 puts 3 in element 0 of the matrix, which is the element read back further down.
    Mat4 matrix;
    Mat4::createScale(3.0f, 3.0f, 3.0f, &matrix);
    state->setUniformMat4("u_matrix", matrix);
    // The array stays in scope until the test ends, as an array set by pointer must outlive the
    // applies that read it.
    const Vec4 list[2] = {Vec4(1, 2, 3, 4), Vec4(5, 6, 7, 8)};
    state->setUniformVec4v("u_list", 2, list);

    GLCallRecorder rec;
    state->apply(Mat4::IDENTITY);
    state->apply(Mat4::IDENTITY);
    // Two applies, one call of each kind: the second apply finds the program's cached values equal
    // and sends nothing.
    EXPECT_EQ(rec.count("glUniform4f"), 1u) << rec.dump();
    EXPECT_EQ(rec.count("glUniform1f"), 1u) << rec.dump();
    EXPECT_EQ(rec.count("glUniform4fv"), 1u) << rec.dump();
    EXPECT_EQ(rec.count("glUniformMatrix4fv"), 1u) << rec.dump();

    const GLuint name = program->getProgram();
    GLfloat values[16] = {};
    glGetUniformfv(name, program->getUniform("u_tint")->location, values);
    EXPECT_EQ(values[2], 0.75f);
    glGetUniformfv(name, program->getUniform("u_matrix")->location, values);
    EXPECT_EQ(values[0], 3.0f);
    // The program's own records know the array just as u_list, so GL is asked directly for element
    // 1. Its fourth component is the 8 of Vec4(5, 6, 7, 8).
    glGetUniformfv(name, glGetUniformLocation(name, "u_list[1]"), values);
    EXPECT_EQ(values[3], 8.0f);

    // A pointer value is read at every apply.
    const Vec4 changed[2] = {Vec4(0, 0, 0, 0), Vec4(9, 9, 9, 9)};
    state->setUniformVec4v("u_list", 2, changed);
    state->apply(Mat4::IDENTITY);
    // The count goes from 1 to 2 because the new contents differ from the cached ones.
    EXPECT_EQ(rec.count("glUniform4fv"), 2u);
    glGetUniformfv(name, glGetUniformLocation(name, "u_list[1]"), values);
    EXPECT_EQ(values[0], 9.0f);
}

TEST_F(ShadersGLTest, AttributeValuesAndMask) {
    GLProgramState* state = GLProgramState::create(glProgramStateTestProgram());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getVertexAttribsFlags(), 0u);

    // A state whose mask is 0 enables no arrays and applies no attributes.
    {
        // The recorder is confined to this block so that its counts cover the empty mask alone.
        GLCallRecorder rec;
        state->applyAttributes(true);
        state->applyAttributes(false);
        EXPECT_EQ(rec.count("glEnableVertexAttribArray"), 0u) << rec.dump();
        EXPECT_EQ(rec.count("glDisableVertexAttribArray"), 0u) << rec.dump();
        EXPECT_EQ(rec.count("glVertexAttribPointer"), 0u) << rec.dump();
    }

    // A name the program does not have changes nothing.
    static const GLfloat data[8] = {};
    state->setVertexAttribPointer("a_texCoord", 2, GL_FLOAT, GL_FALSE, 0, const_cast<GLfloat*>(data));
    EXPECT_EQ(state->getVertexAttribsFlags(), 0u);
    EXPECT_EQ(state->getVertexAttribCount(), 2u);
    EXPECT_EQ(state->getVertexAttribValue("a_texCoord"), nullptr);

    // A known one gains its bit at once.
    state->setVertexAttribPointer("a_color", 4, GL_FLOAT, GL_FALSE, 0, const_cast<GLfloat*>(data));
    // The mask has one bit per attribute index. Colour is index 1, so the mask is 2; the callback
    // for position at index 0 then adds 1, making 3.
    EXPECT_EQ(state->getVertexAttribsFlags(), 1u << GLProgram::VERTEX_ATTRIB_COLOR);
    int positionCalls = 0;
    // The counter is captured by reference and so must outlive the applies below.
    state->setVertexAttribCallback("a_position", [&positionCalls](VertexAttrib* attribute) {
        EXPECT_EQ(attribute->name, "a_position");
        ++positionCalls;
    });
    EXPECT_EQ(state->getVertexAttribsFlags(), 3u);

    GLCallRecorder rec;
    state->applyAttributes(true);
    EXPECT_EQ(positionCalls, 1);
    // Both attributes are applied, yet GL gets one pointer call, for colour. Position has a
    // callback, which is run in its place and here sets no pointer.
    ASSERT_EQ(rec.count("glVertexAttribPointer"), 1u) << rec.dump();
    EXPECT_EQ(rec.named("glVertexAttribPointer")[0].args[0], GLProgram::VERTEX_ATTRIB_COLOR);
    EXPECT_EQ(GL::getCachedVertexAttribs(), 3u);

    // Without the flags the arrays are left as they are.
    GL::enableVertexAttribs(0);
    // With false the values are still applied, as the second callback run shows; just the enabling
    // of arrays is skipped, so the cached mask stays 0.
    state->applyAttributes(false);
    EXPECT_EQ(GL::getCachedVertexAttribs(), 0u);
    EXPECT_EQ(positionCalls, 2);
}

// Counts the live copies of a callback through the shared pointer it holds.
struct GLProgramStateTestToken {
    std::shared_ptr<int> token = std::make_shared<int>(0);
    // The token itself is one owner and is subtracted. If one stored callback holds a copy,
    // use_count is 2 and this gives 1.
    long copies() const { return token.use_count() - 1; }
};

TEST_F(ShadersGLTest, CloneOwnsItsOwnCallbacks) {
    GLProgram* program = glProgramStateTestProgram();
    ASSERT_NE(program, nullptr);
    GLProgramStateTestToken uniformToken;
    GLProgramStateTestToken attributeToken;
    {
        auto* state = GLProgramState::create(program);
        // The extra reference keeps the state alive when the pool is cleared below, so its end is
        // decided by the explicit release.
        state->retain();
        {
            // These local copies live in an inner block. Once it closes, the callback stored in
            // the state is the one remaining holder; otherwise the counts below would be one too
            // high.
            std::shared_ptr<int> held = uniformToken.token;
            state->setUniformCallback("u_amount", [held](GLProgram*, Uniform*) { ++*held; });
            std::shared_ptr<int> attributeHeld = attributeToken.token;
            state->setVertexAttribCallback("a_position", [attributeHeld](VertexAttrib*) { ++*attributeHeld; });
        }
        EXPECT_EQ(uniformToken.copies(), 1);
        EXPECT_EQ(attributeToken.copies(), 1);

        GLProgramState* copy = state->clone();
        ASSERT_NE(copy, nullptr);
        copy->retain();
        // The clone copies the function objects instead of sharing them, so each token now has two
        // holders and either state can die first.
        EXPECT_EQ(uniformToken.copies(), 2);
        EXPECT_EQ(attributeToken.copies(), 2);
        EXPECT_EQ(copy->getGLProgram(), program);
        EXPECT_EQ(copy->getVertexAttribsFlags(), state->getVertexAttribsFlags());
        EXPECT_EQ(copy->getNodeBinding(), nullptr);

        // Each runs its own copy.
        copy->apply(Mat4::IDENTITY);
        EXPECT_EQ(*uniformToken.token, 1);
        EXPECT_EQ(*attributeToken.token, 1);

        // Replacing a callback by a plain value deletes it.
        copy->setUniformFloat("u_amount", 1.0f);
        EXPECT_EQ(uniformToken.copies(), 1);
        EXPECT_EQ(copy->getUniformValue("u_amount")->getKind(), UniformValue::Kind::VALUE);

        // The pool's references must go first. The release that follows then drops the last one
        // and destroys the state, while the clone's attribute callback survives with a count of 1.
        PoolManager::getInstance()->getCurrentPool()->clear();
        state->release();
        EXPECT_EQ(uniformToken.copies(), 0);
        EXPECT_EQ(attributeToken.copies(), 1);
        copy->release();
    }
    EXPECT_EQ(uniformToken.copies(), 0);
    EXPECT_EQ(attributeToken.copies(), 0);
}

TEST_F(ShadersGLTest, CallbackReplacedByItselfStaysValid) {
    GLProgramState* state = GLProgramState::create(glProgramStateTestProgram());
    ASSERT_NE(state, nullptr);
    int calls = 0;
    state->setUniformCallback("u_amount", [&calls](GLProgram*, Uniform* uniform) {
        EXPECT_EQ(uniform->name, "u_amount");
        ++calls;
    });
    UniformValue* value = state->getUniformValue("u_amount");
    ASSERT_EQ(value->getKind(), UniformValue::Kind::CALLBACK_FUNCTION);
    // Setting a value to a copy of itself must not free what it copies.
    UniformValue copy = *value;
    *value = copy;
    *value = *value;
    // The callback has gone through a copy and a self-assignment by now. Exactly one call shows
    // that the value still holds a working function.
    state->applyUniforms();
    EXPECT_EQ(calls, 1);
}

// Resolvers are asked in the order they were made until one handles a binding.
class GLProgramStateTestResolver : public GLProgramState::AutoBindingResolver {
public:
    // Being constructed is enough to be asked, as the tests hand a resolver to no one. The log is
    // borrowed and must outlive the resolver.
    GLProgramStateTestResolver(bool handles, std::vector<std::string>* log, std::string name)
        : _handles(handles), _log(log), _name(std::move(name)) {}
    // Records the question before answering, so the log also shows resolvers that declined. A
    // typical entry is "first:u_tint=NODE_COLOR@node"; a null node ends it in "@none".
    bool resolveAutoBinding(GLProgramState*, Node* node, const std::string& uniformName,
                            const std::string& autoBinding) override {
        _log->push_back(_name + ":" + uniformName + "=" + autoBinding + (node ? "@node" : "@none"));
        return _handles;
    }

private:
    bool _handles;
    std::vector<std::string>* _log;
    std::string _name;
};

TEST_F(ShadersGLTest, AutoBindingsAreResolvedWhenANodeIsBound) {
    GLProgramState* state = GLProgramState::create(glProgramStateTestProgram());
    ASSERT_NE(state, nullptr);
    std::vector<std::string> log;
    {
        // Construction order decides who is asked first. The first declines, the second handles
        // the binding, and so the third leaves no entry in the log.
        GLProgramStateTestResolver first(false, &log, "first");
        GLProgramStateTestResolver second(true, &log, "second");
        GLProgramStateTestResolver third(true, &log, "third");

        state->setParameterAutoBinding("u_tint", "NODE_COLOR");
        EXPECT_TRUE(log.empty());  // no node bound yet: only stored
        EXPECT_EQ(state->getAutoBindings().at("u_tint"), "NODE_COLOR");

        Node* node = Node::create();
        // Binding a node is what triggers the stored auto bindings to be resolved.
        state->setNodeBinding(node);
        EXPECT_EQ(log, (std::vector<std::string>{"first:u_tint=NODE_COLOR@node", "second:u_tint=NODE_COLOR@node"}));
        log.clear();
        state->setParameterAutoBinding("u_tint", "OTHER");
        // A node is bound now, so changing the binding resolves it at once: again the first and
        // second are asked, giving two entries.
        EXPECT_EQ(log.size(), 2u);

        // A clone keeps the bindings but not the node.
        GLProgramState* copy = state->clone();
        EXPECT_EQ(copy->getNodeBinding(), nullptr);
        EXPECT_EQ(copy->getAutoBindings().at("u_tint"), "OTHER");
    }
    // Destroyed resolvers are no longer asked.
    log.clear();
    state->applyAutoBinding("u_tint", "OTHER");
    EXPECT_TRUE(log.empty());
}

// What a person sees: the state's uniform and attribute values draw a quad.
TEST_F(ShadersGLTest, AppliedStateDrawsWithItsValues) {
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName("ShaderPosition_uColor");
    ASSERT_NE(state, nullptr);
    // With an identity projection and the identity passed to apply, the quad's coordinates are
    // already clip coordinates.
    Director::getInstance()->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    static const GLfloat quad[] = {-1, -1, 0, -1, -1, 1, 0, 1};  // the left half
    state->setUniformVec4("u_color", Vec4(1.0f, 0.0f, 1.0f, 1.0f));
    state->setUniformFloat("u_pointSize", 1.0f);
    state->setVertexAttribPointer("a_position", 2, GL_FLOAT, GL_FALSE, 0, const_cast<GLfloat*>(quad));

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With no buffer bound, GL takes the attribute pointer as an address in client memory; with
    // one bound it would be an offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    state->apply(Mat4::IDENTITY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The quad spans x from -1 to 0, so the sample at x 16 shows u_color and the one at 48 keeps
    // the clear colour.
    EXPECT_EQ(gl->pixel(16, 32), (std::vector<unsigned char>{255, 0, 255, 255}));
    EXPECT_EQ(gl->pixel(48, 32), (std::vector<unsigned char>{0, 0, 0, 255}));
}

}  // namespace gl_program_state_test
}  // namespace mosaic
