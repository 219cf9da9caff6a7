// What a person sees: batched quads, the five render groups in order and
// the VAO and non-VAO paths, read back from a headless Mesa context.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"
#include "renderer/RendererTestSupport.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace renderer_pixel_test {

using testing::GLCallRecorder;
using testing::rendererTestRGBA;

// Builds on the fixture that leaves the renderer unmade, so each case calls makeRenderer() itself;
// the VAO comparison needs two renderers, each made under a different configuration.
class RendererPixelFixture : public testing::RendererGLFixture {
protected:
    // Commands point into quads and the renderer was given pointers to commands; nothing renders
    // after this point, so both can be emptied before the renderer and then the context go.
    void TearDown() override {
        quads.clear();
        commands.clear();
        renderer.reset();
        testing::RendererGLFixture::TearDown();
    }

    QuadCommand& addQuad(float z, GLuint texture, const V3F_C4B_T2F_Quad& quad, uint32_t flags = 0,
                         bool transparent = true) {
        // Keeps a copy for the command to point at, since the argument is often a temporary that
        // ends with the call, before render() reads the vertices.
        quads.push_back(quad);
        commands.emplace_back();
        QuadCommand& command = commands.back();
        command.init(z, texture, programState, BlendFunc::ALPHA_PREMULTIPLIED, &quads.back(), 1, Mat4::IDENTITY,
                     flags);
        command.setTransparent(transparent);
        renderer->addCommand(&command);
        return command;
    }

    // Nested squares, one per group (two in each Z group), submitted in an
    // order unlike the drawing order: each later group must cover the
    // centre of the earlier ones.
    void addFiveGroupScene() {
        // One white texture serves all seven quads, so the colour on screen comes from the vertex
        // colours alone and the quads differ only in Z, flags and transparency.
        const GLuint white = makeTexture(255, 255, 255);
        auto square = [](float half, float z, Color4B color) {
            return testing::rendererTestQuad(-half, -half, half, half, z, color);
        };
        addQuad(3.0f, white, square(0.3f, 0.0f, Color4B(255, 255, 255, 255)));
        addQuad(0.0f, white, square(0.5f, 0.0f, Color4B(0, 255, 255, 255)));
        addQuad(1.0f, white, square(0.4f, 0.0f, Color4B(255, 0, 255, 255)));
        // The vertex z of -0.5 gives a window depth of 0.25 against 0.5 for the opaque square at z
        // 0, so with a less-than depth test this one passes in front of it.
        addQuad(0.0f, white, square(0.6f, -0.5f, Color4B(0, 0, 255, 255)), 8, true);
        addQuad(-1.0f, white, square(0.8f, 0.0f, Color4B(255, 255, 0, 255)));
        addQuad(0.0f, white, square(0.7f, 0.0f, Color4B(0, 255, 0, 255)), 8, false);
        addQuad(-2.0f, white, square(0.9f, 0.0f, Color4B(255, 0, 0, 255)));
    }

    // Each probe sits on a strip that one square covers and the next smaller one does not: x -0.85
    // is inside the 0.9 square but outside the 0.8 one. A larger square drawn too late would paint
    // over the strips of the smaller ones.
    void expectFiveGroupPixels() {
        EXPECT_EQ(pixelAt(-0.95f, 0.0f), rendererTestRGBA(0, 0, 0)) << "outside";
        EXPECT_EQ(pixelAt(-0.85f, 0.0f), rendererTestRGBA(255, 0, 0)) << "Z -2";
        EXPECT_EQ(pixelAt(-0.75f, 0.0f), rendererTestRGBA(255, 255, 0)) << "Z -1";
        EXPECT_EQ(pixelAt(-0.65f, 0.0f), rendererTestRGBA(0, 255, 0)) << "opaque 3D";
        EXPECT_EQ(pixelAt(-0.55f, 0.0f), rendererTestRGBA(0, 0, 255)) << "transparent 3D";
        EXPECT_EQ(pixelAt(-0.45f, 0.0f), rendererTestRGBA(0, 255, 255)) << "2D Z 0";
        EXPECT_EQ(pixelAt(-0.35f, 0.0f), rendererTestRGBA(255, 0, 255)) << "Z 1";
        EXPECT_EQ(pixelAt(0.0f, 0.0f), rendererTestRGBA(255, 255, 255)) << "Z 3";
    }

    // A deque because commands keep pointers to its elements, which must stay put as more quads
    // are added at the end.
    std::deque<V3F_C4B_T2F_Quad> quads;
    std::deque<QuadCommand> commands;
};

TEST_F(RendererPixelFixture, TwoQuadsOfOneTextureAreOneDrawWithTheRightPixels) {
    makeRenderer();
    const GLuint red = makeTexture(255, 0, 0);
    addQuad(0.0f, red, testing::rendererTestQuad(-0.9f, -0.5f, -0.1f, 0.5f));
    addQuad(0.0f, red, testing::rendererTestQuad(0.1f, -0.5f, 0.9f, 0.5f));
    // Made after the textures and the renderer, so the counts cover only what render() calls.
    GLCallRecorder recorder;
    renderer->render();
    EXPECT_EQ(recorder.count("glDrawElements"), 1u);
    EXPECT_EQ(pixelAt(-0.5f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.5f, 0.0f), rendererTestRGBA(255, 0, 0));
    // The gap from -0.1 to 0.1 must stay black, which shows that the shared draw did not join the
    // two quads.
    EXPECT_EQ(pixelAt(0.0f, 0.0f), rendererTestRGBA(0, 0, 0));
    EXPECT_EQ(pixelAt(-0.5f, 0.8f), rendererTestRGBA(0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Joining the two red quads into one draw would spoil an overlap: drawn before green, x 0.45 would
// turn green; drawn after it, x 0.0 would turn red.
TEST_F(RendererPixelFixture, AnotherTextureBetweenMakesThreeDrawsInSubmissionOrder) {
    makeRenderer();
    const GLuint red = makeTexture(255, 0, 0);
    const GLuint green = makeTexture(0, 255, 0);
    addQuad(0.0f, red, testing::rendererTestQuad(-0.9f, -0.5f, 0.2f, 0.5f));
    // Overlaps both neighbours: it must sit above the first and below the last.
    addQuad(0.0f, green, testing::rendererTestQuad(-0.3f, -0.5f, 0.5f, 0.5f));
    addQuad(0.0f, red, testing::rendererTestQuad(0.4f, -0.5f, 0.9f, 0.5f));
    GLCallRecorder recorder;
    renderer->render();
    EXPECT_EQ(recorder.count("glDrawElements"), 3u);
    EXPECT_EQ(pixelAt(-0.6f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.0f, 0.0f), rendererTestRGBA(0, 255, 0));
    EXPECT_EQ(pixelAt(0.45f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.7f, 0.0f), rendererTestRGBA(255, 0, 0));
}

TEST_F(RendererPixelFixture, QuadsAreDrawnThroughTheirModelViewMatrix) {
    makeRenderer();
    const GLuint red = makeTexture(255, 0, 0);
    // Filled by hand rather than through addQuad(), which passes the identity matrix.
    quads.push_back(testing::rendererTestQuad(-0.2f, -0.2f, 0.2f, 0.2f));
    commands.emplace_back();
    Mat4 moveRight;
    Mat4::createTranslation(0.6f, 0.0f, 0.0f, &moveRight);
    commands.back().init(0.0f, red, programState, BlendFunc::ALPHA_PREMULTIPLIED, &quads.back(), 1, moveRight, 0);
    renderer->addCommand(&commands.back());
    renderer->render();
    // The shift of 0.6 moves the quad from -0.2..0.2 to 0.4..0.8, so the old centre is empty and
    // the new one is red.
    EXPECT_EQ(pixelAt(0.0f, 0.0f), rendererTestRGBA(0, 0, 0));
    EXPECT_EQ(pixelAt(0.6f, 0.0f), rendererTestRGBA(255, 0, 0));
}

TEST_F(RendererPixelFixture, TheFiveGroupsDrawInOrderAndTheDepthAndCullFlagsComeBack) {
    makeRenderer();
    addFiveGroupScene();
    // These are the values expected back. The 3D groups run with culling and depth testing on, and
    // the transparent one with depth writes off, so a leaked group state would show in the checks
    // below.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    renderer->render();
    expectFiveGroupPixels();
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(depthWrite, GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RendererPixelFixture, VAOAndNonVAOPathsRenderIdentically) {
    if (!Configuration::getInstance()->supportsShareableVAO())
        GTEST_SKIP() << "the driver has no vertex array objects";
    std::vector<unsigned char> withVAO;
    {
        // The block ends the first recorder's life before the second one is made, so each counts
        // its own path only.
        makeRenderer();
        ASSERT_TRUE(renderer->usesVAO());
        addFiveGroupScene();
        GLCallRecorder recorder;
        renderer->render();
        EXPECT_GT(recorder.count("glBindVertexArrayOES"), 0u);
        expectFiveGroupPixels();
        // Saved as a whole picture because the renderer and the configuration are replaced before
        // the second run.
        withVAO = gl->readPixels();
    }
    // Everything tied to the first renderer goes before the configuration changes under it.
    commands.clear();
    quads.clear();
    renderer.reset();

    // glClear leaves depth untouched while depth writes are masked; old depth values could then
    // reject the second picture's 3D quads.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rendererTestConfigure(false);
    // The calls above went straight to the GL, so the cached state is dropped before the new
    // renderer relies on it.
    GL::invalidateStateCache();
    // Confirms that hiding the extension took effect; otherwise the comparison would pit the VAO
    // path against itself.
    ASSERT_FALSE(Configuration::getInstance()->supportsShareableVAO());
    makeRenderer();
    ASSERT_FALSE(renderer->usesVAO());
    addFiveGroupScene();
    GLCallRecorder recorder;
    renderer->render();
    EXPECT_EQ(recorder.count("glBindVertexArrayOES"), 0u);
    EXPECT_GT(recorder.count("glVertexAttribPointer"), 0u);
    expectFiveGroupPixels();
    EXPECT_TRUE(gl->readPixels() == withVAO) << "the two paths drew different pictures";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RendererPixelFixture, ARefusedOversizeCommandLeavesTheRestOfTheFrameIntact) {
    makeRenderer();
    const GLuint red = makeTexture(255, 0, 0);
    // One vertex more than the buffer's capacity, while the three indices are few and in range, so
    // the vertex count alone is what gets the command refused.
    std::vector<V3F_C4B_T2F> huge(Renderer::VBO_SIZE + 1);
    std::vector<unsigned short> hugeIndices(3, 0);
    TrianglesCommand oversize;
    oversize.init(0.0f, red, programState, BlendFunc::ALPHA_PREMULTIPLIED,
                  {huge.data(), hugeIndices.data(), Renderer::VBO_SIZE + 1, 3}, Mat4::IDENTITY, 0);
    addQuad(0.0f, red, testing::rendererTestQuad(-0.9f, -0.5f, -0.1f, 0.5f));
    renderer->addCommand(&oversize);
    addQuad(0.0f, red, testing::rendererTestQuad(0.1f, -0.5f, 0.9f, 0.5f));
    GLCallRecorder recorder;
    renderer->render();
    // A single draw means the refused command added none of its own and did not split the batch of
    // the two quads around it.
    EXPECT_EQ(recorder.count("glDrawElements"), 1u);
    EXPECT_EQ(pixelAt(-0.5f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.5f, 0.0f), rendererTestRGBA(255, 0, 0));
}

// Buffers are made once for their capacity: frames only replace the vertex
// bytes they use, and quads draw from the prebuilt quad indices.
TEST_F(RendererPixelFixture, FramesNeverReallocateBuffersAndQuadsUploadNoIndices) {
    makeRenderer();
    const GLuint red = makeTexture(255, 0, 0);
    // Starts after makeRenderer(), so buffers allocated during set-up are not counted and any
    // glBufferData seen belongs to a frame.
    GLCallRecorder recorder;
    for (int frame = 0; frame < 3; ++frame) {
        addQuad(0.0f, red, testing::rendererTestQuad(-0.9f, -0.5f, -0.1f, 0.5f));
        addQuad(0.0f, red, testing::rendererTestQuad(0.1f, -0.5f, 0.9f, 0.5f));
        renderer->render();
        // Cleared only after render(), which reads the quads through the commands' pointers.
        quads.clear();
        commands.clear();
    }
    EXPECT_EQ(recorder.count("glBufferData"), 0u) << recorder.dump();
    size_t vertexUploads = 0;
    for (const testing::GLCall& call : recorder.named("glBufferSubData")) {
        EXPECT_EQ(call.args.at(0), GL_ARRAY_BUFFER) << "no index upload for quads";
        ++vertexUploads;
    }
    // One upload and one draw for each of the three frames, so the two quads of a frame share
    // both.
    EXPECT_EQ(vertexUploads, 3u);
    EXPECT_EQ(recorder.count("glDrawElements"), 3u);
    EXPECT_EQ(pixelAt(-0.5f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.5f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.0f, 0.0f), rendererTestRGBA(0, 0, 0));
}

// A flush that holds any other triangles sends its own indices, rebased
// after the quads before them.
TEST_F(RendererPixelFixture, TrianglesAmongQuadsUploadTheirIndicesAndDrawInPlace) {
    makeRenderer();
    const GLuint green = makeTexture(0, 255, 0);
    addQuad(0.0f, green, testing::rendererTestQuad(-0.9f, -0.5f, -0.5f, 0.5f));
    // Owns the vertex and index arrays its command points into, so it has to outlive render().
    testing::RendererTestTriangle triangle(green, programState);
    renderer->addCommand(&triangle.command);
    // The first quad has four vertices, so the triangle's indices 0, 1, 2 have to become 4, 5, 6
    // and this quad has to start at vertex 7. A wrong base would draw one of them from another's
    // corners.
    addQuad(0.0f, green, testing::rendererTestQuad(-0.3f, -0.5f, 0.0f, 0.5f));
    GLCallRecorder recorder;
    renderer->render();
    EXPECT_EQ(recorder.count("glBufferData"), 0u);
    EXPECT_EQ(recorder.count("glBufferSubData"), 2u) << "the vertices and the indices";
    EXPECT_EQ(pixelAt(-0.7f, 0.0f), rendererTestRGBA(0, 255, 0)) << "the first quad";
    EXPECT_EQ(pixelAt(-0.15f, 0.0f), rendererTestRGBA(0, 255, 0)) << "the quad after the triangle";
    EXPECT_EQ(pixelAt(0.8f, 0.0f), rendererTestRGBA(0, 255, 0)) << "inside the triangle";
    // The diagonal runs from (0.1, -0.6) to (0.9, 0.6) with a slope of 1.5. At x 0.2 it is at y
    // -0.45, so 0.4 lies above it and stays black; at x 0.8 it is at 0.45, so y 0 lies inside.
    EXPECT_EQ(pixelAt(0.2f, 0.4f), rendererTestRGBA(0, 0, 0)) << "above the triangle's diagonal";
}

}  // namespace renderer_pixel_test
}  // namespace mosaic
