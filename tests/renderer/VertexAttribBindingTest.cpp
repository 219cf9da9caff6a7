// A mesh drawn through a pass with a vertex attribute binding, on both the
// vertex-array-object path and the plain path, read back from headless GL.

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "engine/3d/MeshVertexIndexData.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/VertexAttribBinding.h"
#include "renderer/RendererTestSupport.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace vertex_attrib_binding_test {

using testing::GLCallRecorder;
using testing::rendererTestRGBA;

// Positions are clip coordinates; the colour comes from the mesh.
const char* vertexAttribBindingTestVertexShader() {
    // Only a_position and a_color are declared, although the mesh also carries a normal. The tests
    // rely on that gap to see how an attribute unknown to the program is treated.
    return "attribute vec4 a_position;\n"
           "attribute vec4 a_color;\n"
           "varying vec4 v_color;\n"
           "void main() {\n"
           "    gl_Position = a_position;\n"
           "    v_color = a_color;\n"
           "}\n";
}

const char* vertexAttribBindingTestFragmentShader() {
    return "varying vec4 v_color;\n"
           "void main() { gl_FragColor = v_color; }\n";
}

// The byte size assumes 4-byte floats: 3 components give 12 bytes and 4 give 16.
MeshVertexAttrib vertexAttribBindingTestAttrib(int slot, int components) {
    MeshVertexAttrib attrib;
    attrib.componentCount = components;
    attrib.glType = GL_FLOAT;
    attrib.attributeSlot = slot;
    attrib.byteSize = components * 4;
    return attrib;
}

// A quad of two triangles from (x0, y0) to (x1, y1); each vertex holds a
// position, a normal the test program does not read, and a colour: 40 bytes.
MeshData vertexAttribBindingTestQuad(float x0, float y0, float x1, float y1, float r, float g, float b) {
    MeshData mesh;
    // The order here must match the order of the floats written below, because offsets follow from
    // it: position at 0, normal at 12, colour at 24, and 12 + 12 + 16 = 40 bytes in total.
    mesh.attributes = {vertexAttribBindingTestAttrib(GLProgram::VERTEX_ATTRIB_POSITION, 3),
                       vertexAttribBindingTestAttrib(GLProgram::VERTEX_ATTRIB_NORMAL, 3),
                       vertexAttribBindingTestAttrib(GLProgram::VERTEX_ATTRIB_COLOR, 4)};
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const auto& corner : corners) {
        // Ten floats per corner: x, y and a zero z, then the normal (0, 0, 1), then r, g, b with
        // full alpha.
        mesh.vertices.insert(mesh.vertices.end(), {corner[0], corner[1], 0.0f, 0.0f, 0.0f, 1.0f, r, g, b, 1.0f});
    }
    // Both triangles share the diagonal from corner 0 to corner 2. The six indices are the count
    // that drawThrough passes to GL.
    mesh.partIndices = {{0, 1, 2, 0, 2, 3}};
    // makeQuad looks the sub-mesh up by this id, so the two strings have to agree.
    mesh.partIds = {"quad"};
    return mesh;
}

class VertexAttribBindingFixture : public testing::RendererGLFixture {
protected:
    void SetUp() override {
        testing::RendererGLFixture::SetUp();
        // The base SetUp can skip or fail, but that only ends the base function. Without this
        // check the code below would go on to build a program with no usable context.
        if (IsSkipped() || HasFatalFailure()) return;
        meshProgram = GLProgram::createWithByteArrays(vertexAttribBindingTestVertexShader(),
                                                      vertexAttribBindingTestFragmentShader());
        ASSERT_NE(meshProgram, nullptr);
        meshProgram->retain();
        // The binding cache is shared by the whole process, so tests compare against this starting
        // count and not against zero.
        bindingsBefore = VertexAttribBinding::getCachedBindingCount();
    }

    void TearDown() override {
        // The pool is cleared first so that autoreleased bindings are gone before the count is
        // compared. All of this has to happen before the base TearDown, and it is left out when no
        // working context was set up.
        if (gl && gl->ok()) {
            PoolManager::getInstance()->getCurrentPool()->clear();
            EXPECT_EQ(VertexAttribBinding::getCachedBindingCount(), bindingsBefore) << "a binding outlived the test";
        }
        // Still null when SetUp returned early. Otherwise this balances the retain made there.
        safeRelease(meshProgram);
        testing::RendererGLFixture::TearDown();
    }

    // The sub-mesh of a quad; its vertex data stays alive in the pool.
    MeshIndexData* makeQuad(float x0, float y0, float x1, float y1, float r, float g, float b) {
        MeshVertexData* data = MeshVertexData::create(vertexAttribBindingTestQuad(x0, y0, x1, y1, r, g, b));
        if (!data) return nullptr;
        // Callers get only the sub-mesh. A test that clears the pool itself must retain the vertex
        // data as well as this part.
        return data->findMeshIndexData("quad");
    }

    // Binds the pass, draws the six indices, unbinds.
    static void drawThrough(Pass* pass) {
        pass->bind(Mat4::IDENTITY);
        // The null pointer is an offset of 0 into the bound element buffer, so the draw only works
        // between bind and unbind, while the pass has that buffer in place.
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        pass->unbind();
    }

    GLProgram* meshProgram = nullptr;
    std::size_t bindingsBefore = 0;
};

// true: the configuration offers vertex array objects.
class VertexAttribBindingPathTest : public VertexAttribBindingFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Passes the test parameter on to the base fixture, so that the whole body runs under the
    // chosen configuration.
    bool rendererWantsVAO() const override { return GetParam(); }
};

TEST_P(VertexAttribBindingPathTest, TheMeshShowsItsColourThroughThePass) {
    const bool withVAO = GetParam();
    // Only the array object run may be skipped. The plain run needs nothing special from the
    // driver.
    if (withVAO && !Configuration::getInstance()->supportsShareableVAO())
        GTEST_SKIP() << "the driver has no vertex array objects";
    // Makes sure the configuration really took the requested path. Otherwise both parameters could
    // exercise the same code and still pass.
    ASSERT_EQ(Configuration::getInstance()->supportsShareableVAO(), withVAO);

    MeshIndexData* quad = makeQuad(-0.8f, -0.6f, 0.0f, 0.6f, 0.0f, 1.0f, 0.0f);
    ASSERT_NE(quad, nullptr);
    GLProgramState* state = GLProgramState::create(meshProgram);
    ASSERT_NE(state, nullptr);
    Material* material = Material::createWithGLStateProgram(state);
    ASSERT_NE(material, nullptr);
    Pass* pass = material->getTechnique()->getPassByIndex(0);

    VertexAttribBinding* binding = VertexAttribBinding::create(quad, state);
    ASSERT_NE(binding, nullptr);
    // The normal is in the mesh but not in the program.
    EXPECT_EQ(binding->getVertexAttribsFlags(),
              static_cast<uint32_t>(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR));
    // A name of 0 means the binding has no array object and must set its attributes up on each
    // bind.
    EXPECT_EQ(binding->getVAO() != 0, withVAO);
    pass->setVertexAttribBinding(binding);
    EXPECT_EQ(pass->getVertexAttributeBinding(), binding);

    // Started after the binding was created, so calls made while filling the array object are not
    // counted. What is recorded belongs to the bind, draw and unbind alone.
    GLCallRecorder recorder;
    drawThrough(pass);
    if (withVAO) {
        EXPECT_GT(recorder.count("glBindVertexArrayOES"), 0u);
        EXPECT_EQ(recorder.count("glVertexAttribPointer"), 0u) << "the layout lives in the array object";
        EXPECT_EQ(GL::getCachedVAO(), 0u) << "unbind leaves no array object bound";
    } else {
        EXPECT_EQ(recorder.count("glBindVertexArrayOES"), 0u);
        // Position at offset 0 and colour after position and normal, both over
        // the 40-byte stride.
        const std::vector<testing::GLCall> pointers = recorder.named("glVertexAttribPointer");
        ASSERT_EQ(pointers.size(), 2u) << recorder.dump();
        // The two pointer calls may come in either order, so each expected call is searched for
        // among all that were recorded.
        bool sawPosition = false, sawColor = false;
        for (const testing::GLCall& call : pointers) {
            // The arguments are slot, component count, type, normalized, stride and offset. The
            // colour offset of 24 is six floats of 4 bytes, so the unread normal still takes up
            // its room.
            const std::vector<long long> position = {GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, 0, 40, 0};
            const std::vector<long long> color = {GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, 0, 40, 24};
            sawPosition = sawPosition || call.args == position;
            sawColor = sawColor || call.args == color;
        }
        EXPECT_TRUE(sawPosition && sawColor) << recorder.dump();
        // Starts at -1 so that a query which writes nothing cannot pass for an unbound buffer.
        GLint elementBuffer = -1;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
        EXPECT_EQ(elementBuffer, 0) << "unbind leaves no element buffer bound";
    }
    EXPECT_EQ(pixelAt(-0.4f, 0.0f), rendererTestRGBA(0, 255, 0));
    // The quad spans x from -0.8 to 0 and y from -0.6 to 0.6. This point lies above the diagonal,
    // so it is covered by the second triangle and shows that all six indices were used.
    EXPECT_EQ(pixelAt(-0.75f, 0.5f), rendererTestRGBA(0, 255, 0));
    // This point is to the right of the quad and the next one is above it. Both must keep the
    // black background, which catches positions read with a wrong stride or offset.
    EXPECT_EQ(pixelAt(0.4f, 0.0f), rendererTestRGBA(0, 0, 0));
    EXPECT_EQ(pixelAt(-0.4f, 0.8f), rendererTestRGBA(0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(VertexAttribBindingPathTest, TwoMeshesDrawnInTurnEachShowTheirOwnBuffers) {
    if (GetParam() && !Configuration::getInstance()->supportsShareableVAO())
        GTEST_SKIP() << "the driver has no vertex array objects";
    MeshIndexData* left = makeQuad(-0.9f, -0.5f, -0.1f, 0.5f, 1.0f, 0.0f, 0.0f);
    MeshIndexData* right = makeQuad(0.1f, -0.5f, 0.9f, 0.5f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(left && right);
    // One program state serves both meshes, so the two bindings differ only in the mesh. If
    // bindings were looked up by state alone, the second draw would repeat the left quad.
    GLProgramState* state = GLProgramState::create(meshProgram);
    Material* material = Material::createWithGLStateProgram(state);
    ASSERT_NE(material, nullptr);
    Pass* pass = material->getTechnique()->getPassByIndex(0);

    pass->setVertexAttribBinding(VertexAttribBinding::create(left, state));
    drawThrough(pass);
    // Replaces the first binding on the same pass. Buffers or an array object left over from the
    // first draw would show up as a missing blue quad.
    pass->setVertexAttribBinding(VertexAttribBinding::create(right, state));
    drawThrough(pass);

    EXPECT_EQ(pixelAt(-0.5f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.5f, 0.0f), rendererTestRGBA(0, 0, 255));
    // The quads end at x = -0.1 and start again at x = 0.1, so the centre stays black.
    EXPECT_EQ(pixelAt(0.0f, 0.0f), rendererTestRGBA(0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Paths, VertexAttribBindingPathTest, mosaic_params::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Becomes the suffix of the test name, so a failure tells which of
                             // the two paths broke.
                             return info.param ? "VertexArrayObject" : "PlainBuffers";
                         });

TEST_F(VertexAttribBindingFixture, PassesOfTwoTechniquesShareOneBindingPerMeshAndProgramState) {
    MeshIndexData* quad = makeQuad(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f);
    ASSERT_NE(quad, nullptr);
    GLProgramState* state = GLProgramState::create(meshProgram);
    // Same program but a separate state object, used below to show that sharing goes by state and
    // not by program.
    GLProgramState* otherState = GLProgramState::create(meshProgram);
    Material* material = Material::createWithGLStateProgram(state);
    ASSERT_NE(material, nullptr);
    Technique* second = Technique::createWithGLProgramState(material, state);
    ASSERT_NE(second, nullptr);
    material->addTechnique(second);

    const bool withVAO = Configuration::getInstance()->supportsShareableVAO();
    // Has to exist before the first create, since the generation of the array object is what gets
    // counted.
    GLCallRecorder recorder;
    VertexAttribBinding* first = VertexAttribBinding::create(quad, state);
    ASSERT_NE(first, nullptr);
    material->getTechniqueByIndex(0)->getPassByIndex(0)->setVertexAttribBinding(first);
    // Same mesh and same state, so the cache must hand back the existing object.
    VertexAttribBinding* again = VertexAttribBinding::create(quad, state);
    second->getPassByIndex(0)->setVertexAttribBinding(again);
    EXPECT_EQ(again, first);
    EXPECT_EQ(second->getPassByIndex(0)->getVertexAttributeBinding(),
              material->getTechniqueByIndex(0)->getPassByIndex(0)->getVertexAttributeBinding());
    if (withVAO) {
        EXPECT_EQ(recorder.count("glGenVertexArraysOES"), 1u) << "one array object for both passes";
    }

    VertexAttribBinding* other = VertexAttribBinding::create(quad, otherState);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first) << "another program state needs its own binding";
    // Three create calls add two entries: one for the quad with state, found again by the second
    // call, and one for the quad with otherState.
    EXPECT_EQ(VertexAttribBinding::getCachedBindingCount(), bindingsBefore + 2);

    // A clone shares the binding.
    Pass* clone = second->getPassByIndex(0)->clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getVertexAttributeBinding(), first);
}

TEST_F(VertexAttribBindingFixture, AReleasedBindingLeavesTheCacheAndItsArrayObjectIsDeleted) {
    MeshIndexData* quad = makeQuad(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f);
    ASSERT_NE(quad, nullptr);
    // The sub-mesh, the state and the mesh owner are each retained, so clearing the pool below
    // takes away the binding while everything it was built from lives on.
    quad->retain();
    GLProgramState* state = GLProgramState::create(meshProgram);
    state->retain();
    // The owner of the sub-mesh must stay alive too.
    MeshVertexData* owner = quad->getMeshVertexData();
    owner->retain();

    VertexAttribBinding* binding = VertexAttribBinding::create(quad, state);
    ASSERT_NE(binding, nullptr);
    // Read now because the binding is gone after the pool is cleared. It is 0 where array objects
    // are not supported, and the checks on deletion are then left out.
    const GLuint vao = binding->getVAO();
    binding->bind();  // leaves the array object current in the cache
    EXPECT_EQ(VertexAttribBinding::getCachedBindingCount(), bindingsBefore + 1);
    {
        GLCallRecorder recorder;
        // The pool holds the only reference to the binding, so this destroys it.
        PoolManager::getInstance()->getCurrentPool()->clear();
        // The count drops back, which shows that a cache entry does not keep its binding alive.
        EXPECT_EQ(VertexAttribBinding::getCachedBindingCount(), bindingsBefore);
        if (vao != 0) {
            EXPECT_EQ(recorder.count("glDeleteVertexArraysOES"), 1u);
            // GL may hand a deleted name out again. If the state cache still held it, a later bind
            // of the reused name could be taken for redundant and left out.
            EXPECT_EQ(GL::getCachedVAO(), 0u) << "the state cache must not keep a deleted name";
        }
    }
    // A new binding of the same pair is made afresh and works.
    VertexAttribBinding* fresh = VertexAttribBinding::create(quad, state);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(VertexAttribBinding::getCachedBindingCount(), bindingsBefore + 1);
    // Balances the three retains above. The fresh binding belongs to the pool, which TearDown
    // clears before it compares the count.
    owner->release();
    state->release();
    quad->release();
}

TEST_F(VertexAttribBindingFixture, NullArgumentsGiveNoBinding) {
    MeshIndexData* quad = makeQuad(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f);
    GLProgramState* state = GLProgramState::create(meshProgram);
    ASSERT_TRUE(quad && state);
    EXPECT_EQ(VertexAttribBinding::create(nullptr, state), nullptr);
    EXPECT_EQ(VertexAttribBinding::create(quad, nullptr), nullptr);
    // A refused request must not leave an entry behind in the cache either.
    EXPECT_EQ(VertexAttribBinding::getCachedBindingCount(), bindingsBefore);
}

TEST_F(VertexAttribBindingFixture, NamesTheProgramDoesNotHaveAreIgnored) {
    MeshIndexData* quad = makeQuad(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f);
    GLProgramState* state = GLProgramState::create(meshProgram);
    ASSERT_TRUE(quad && state);
    VertexAttribBinding* binding = VertexAttribBinding::create(quad, state);
    ASSERT_NE(binding, nullptr);
    const uint32_t mask = binding->getVertexAttribsFlags();
    // The mesh has a normal but the program has no such attribute, so this call must change
    // nothing: the mask stays the same and no value can be looked up under that name.
    binding->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_NORMAL, 3, GL_FLOAT, GL_FALSE, 40, nullptr);
    EXPECT_EQ(binding->getVertexAttribsFlags(), mask);
    EXPECT_EQ(binding->getVertexAttribValue(GLProgram::ATTRIBUTE_NAME_NORMAL), nullptr);
    // The counterpart: an attribute known to both mesh and program has a value and is enabled from
    // the start.
    VertexAttribValue* color = binding->getVertexAttribValue(GLProgram::ATTRIBUTE_NAME_COLOR);
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(color->isEnabled());
}

TEST_F(VertexAttribBindingFixture, NoBindingWhenGLReportsNoVertexAttributes) {
    // The attribute limit is read once per process: a fresh process, in
    // which this test makes the first binding, with no context current so
    // that GL reports nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child these objects are still made with the context current. It is dropped only
    // inside the exit statement, just before the binding is requested.
    MeshIndexData* quad = makeQuad(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f);
    GLProgramState* state = GLProgramState::create(meshProgram);
    ASSERT_TRUE(quad && state);
    EXPECT_EXIT(
        {
            EGLDisplay display = eglGetCurrentDisplay();
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            VertexAttribBinding* binding = VertexAttribBinding::create(quad, state);
            const bool refused = binding == nullptr && VertexAttribBinding::getCachedBindingCount() == 0;
            std::_Exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace vertex_attrib_binding_test
}  // namespace mosaic
