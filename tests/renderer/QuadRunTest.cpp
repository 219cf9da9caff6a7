// Quads queued through Renderer::queueQuad: one run per material in queue
// order, drawn as a command per quad would have been, and the cases that
// need a command of their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/QuadRunCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"
#include "renderer/RendererTestSupport.h"

namespace mosaic {
namespace quad_run_test {

using testing::rendererTestQuad;
using testing::rendererTestRGBA;

class QuadRunFixture : public testing::RendererFixture {
protected:
    bool queue(GLuint texture, const V3F_C4B_T2F_Quad& quad, const Mat4& transform = Mat4::IDENTITY,
               float z = 0.0f, uint32_t flags = 0, GLProgramState* state = nullptr) {
        return renderer->queueQuad(z, texture, state ? state : programState, BlendFunc::ALPHA_PREMULTIPLIED,
                                   reinterpret_cast<const V3F_C4B_T2F*>(&quad), transform, flags);
    }
    const std::vector<RenderCommand*>& zeroQueue() {
        return renderer->getRenderQueue(0)->getSubQueue(RenderQueue::GROUP_Z_ZERO);
    }

};

TEST_F(QuadRunFixture, QuadsOfOneMaterialShareARunAndRunsKeepTheQueueOrder) {
    const GLuint red = makeTexture(255, 0, 0);
    const GLuint green = makeTexture(0, 255, 0);
    ASSERT_TRUE(queue(red, rendererTestQuad(-0.9f, -0.5f, -0.5f, 0.5f)));
    ASSERT_TRUE(queue(red, rendererTestQuad(-0.6f, -0.5f, 0.0f, 0.5f)));
    // Overlaps both neighbours: above the red before it, under the red after.
    ASSERT_TRUE(queue(green, rendererTestQuad(-0.2f, -0.5f, 0.4f, 0.5f)));
    ASSERT_TRUE(queue(red, rendererTestQuad(0.3f, -0.5f, 0.9f, 0.5f)));
    ASSERT_EQ(zeroQueue().size(), 3u);
    const auto* first = dynamic_cast<QuadRunCommand*>(zeroQueue()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getQuadCount(), 2);

    renderer->render();
    EXPECT_EQ(pixelAt(-0.7f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(-0.1f, 0.0f), rendererTestRGBA(0, 255, 0));
    EXPECT_EQ(pixelAt(0.35f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.95f, 0.0f), rendererTestRGBA(0, 0, 0));
    EXPECT_EQ(renderer->getRenderQueue(0)->size(), 0) << "render forgets the runs";
}

TEST_F(QuadRunFixture, AQuadIsMovedByItsTransformWhenQueued) {
    const GLuint red = makeTexture(255, 0, 0);
    V3F_C4B_T2F_Quad quad = rendererTestQuad(-0.2f, -0.2f, 0.2f, 0.2f);
    Mat4 moveRight;
    Mat4::createTranslation(0.6f, 0.0f, 0.0f, &moveRight);
    ASSERT_TRUE(queue(red, quad, moveRight));
    // The run holds its own copy: the node may change its quad after its visit.
    quad = rendererTestQuad(-0.9f, -0.9f, -0.8f, -0.8f);
    renderer->render();
    EXPECT_EQ(pixelAt(0.6f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.0f, 0.0f), rendererTestRGBA(0, 0, 0));
    EXPECT_EQ(pixelAt(-0.85f, -0.85f), rendererTestRGBA(0, 0, 0));
}

TEST_F(QuadRunFixture, ACommandBetweenQuadsEndsTheRun) {
    const GLuint red = makeTexture(255, 0, 0);
    const GLuint green = makeTexture(0, 255, 0);
    ASSERT_TRUE(queue(red, rendererTestQuad(-0.9f, -0.5f, 0.0f, 0.5f)));
    V3F_C4B_T2F_Quad middle = rendererTestQuad(-0.3f, -0.5f, 0.5f, 0.5f);
    QuadCommand command;
    command.init(0.0f, green, programState, BlendFunc::ALPHA_PREMULTIPLIED, &middle, 1, Mat4::IDENTITY, 0);
    renderer->addCommand(&command);
    ASSERT_TRUE(queue(red, rendererTestQuad(0.2f, -0.5f, 0.9f, 0.5f)));
    ASSERT_EQ(zeroQueue().size(), 3u) << "a run, the command, a new run";
    renderer->render();
    EXPECT_EQ(pixelAt(-0.6f, 0.0f), rendererTestRGBA(255, 0, 0));
    EXPECT_EQ(pixelAt(0.0f, 0.0f), rendererTestRGBA(0, 255, 0)) << "above the first run";
    EXPECT_EQ(pixelAt(0.35f, 0.0f), rendererTestRGBA(255, 0, 0)) << "the second run above the command";
}

// A run first in a flush draws from its own vertices; triangles after it in
// the same flush need the shared buffers, so the run is copied there first.
TEST_F(QuadRunFixture, TrianglesAfterARunInOneFlushDrawBoth) {
    const GLuint green = makeTexture(0, 255, 0);
    ASSERT_TRUE(queue(green, rendererTestQuad(-0.9f, -0.5f, -0.5f, 0.5f)));
    testing::RendererTestTriangle triangle(green, programState);
    renderer->addCommand(&triangle.command);
    renderer->render();
    EXPECT_EQ(pixelAt(-0.7f, 0.0f), rendererTestRGBA(0, 255, 0)) << "the run";
    EXPECT_EQ(pixelAt(0.8f, 0.0f), rendererTestRGBA(0, 255, 0)) << "inside the triangle";
    EXPECT_EQ(pixelAt(0.2f, 0.4f), rendererTestRGBA(0, 0, 0)) << "above the triangle's diagonal";
}

TEST_F(QuadRunFixture, AFullRunIsFollowedByAnotherAndEveryQuadIsDrawn) {
    const GLuint red = makeTexture(255, 0, 0);
    const GLuint green = makeTexture(0, 255, 0);
    // Tiny quads off to the left fill the first run; the last quad, the
    // one past it, is the only one in the right half.
    const V3F_C4B_T2F_Quad filler = rendererTestQuad(-0.99f, -0.99f, -0.98f, -0.98f);
    for (int i = 0; i < QuadRunCommand::MAX_QUADS; ++i) ASSERT_TRUE(queue(red, filler));
    ASSERT_TRUE(queue(green, rendererTestQuad(0.2f, -0.5f, 0.8f, 0.5f)));
    ASSERT_TRUE(queue(green, rendererTestQuad(0.2f, -0.5f, 0.8f, 0.5f)));
    ASSERT_EQ(zeroQueue().size(), 2u);
    EXPECT_EQ(static_cast<QuadRunCommand*>(zeroQueue()[0])->getQuadCount(), QuadRunCommand::MAX_QUADS);

    for (int i = 0; i < QuadRunCommand::MAX_QUADS; ++i) ASSERT_TRUE(queue(green, filler));
    ASSERT_EQ(zeroQueue().size(), 3u) << "the green run was full at its limit";
    renderer->render();
    EXPECT_EQ(pixelAt(0.5f, 0.0f), rendererTestRGBA(0, 255, 0));
    EXPECT_EQ(pixelAt(-0.985f, -0.985f), rendererTestRGBA(0, 255, 0)) << "the last run's quads";
}

// Each case needs a command of its own: the quad is refused and nothing is
// queued.
TEST_F(QuadRunFixture, QuadsARunCannotDrawAreRefused) {
    const GLuint red = makeTexture(255, 0, 0);
    GLProgram* mvp = GLProgram::createWithByteArrays(
        "attribute vec4 a_position;\nattribute vec4 a_color;\nattribute vec2 a_texCoord;\n"
        "varying vec4 v_color;\nvarying vec2 v_texCoord;\n"
        "void main() { gl_Position = CC_MVPMatrix * a_position; v_color = a_color; v_texCoord = a_texCoord; }\n",
        testing::rendererTestFragmentShader());
    ASSERT_NE(mvp, nullptr);
    GLProgramState* mvpState = GLProgramState::create(mvp);
    GLProgram* tinted = GLProgram::createWithByteArrays(
        testing::rendererTestVertexShader(),
        "uniform vec4 u_tint;\nvarying vec4 v_color;\nvarying vec2 v_texCoord;\n"
        "void main() { gl_FragColor = texture2D(CC_Texture0, v_texCoord) * v_color * u_tint; }\n");
    ASSERT_NE(tinted, nullptr);
    GLProgramState* tintedState = GLProgramState::create(tinted);
    tintedState->setUniformVec4("u_tint", Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    ASSERT_GT(tintedState->getUniformCount(), 0u);

    const V3F_C4B_T2F_Quad quad = rendererTestQuad(-0.5f, -0.5f, 0.5f, 0.5f);
    struct Case {
        const char* what;
        float z;
        uint32_t flags;
        GLProgramState* state;
    };
    const Case cases[] = {
        {"a global z order above 0", 1.0f, 0, programState},
        {"a global z order below 0", -1.0f, 0, programState},
        {"a 3D visit", 0.0f, 1u << 3, programState},
        {"a program that reads the model-view", 0.0f, 0, mvpState},
        {"a program state with uniforms of its own", 0.0f, 0, tintedState},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(queue(red, quad, Mat4::IDENTITY, c.z, c.flags, c.state)) << c.what;
        EXPECT_EQ(renderer->getRenderQueue(0)->size(), 0) << c.what;
    }
    EXPECT_FALSE(renderer->queueQuad(0.0f, red, programState, BlendFunc::ALPHA_PREMULTIPLIED, nullptr,
                                     Mat4::IDENTITY, 0))
        << "no quad";
}

// A run's storage lent to an upload (held by another owner, as the render
// thread holds it until it ran the upload) is not written again: the run
// writes other storage until it is given back.
TEST(QuadRunStorage, LentStorageIsNotWrittenUntilGivenBack) {
    QuadRunCommand run;
    const V3F_C4B_T2F_Quad quad = rendererTestQuad(0.0f, 0.0f, 1.0f, 1.0f);
    Mat4 moveRight;
    Mat4::createTranslation(10.0f, 0.0f, 0.0f, &moveRight);
    run.start(1, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    run.append(reinterpret_cast<const V3F_C4B_T2F*>(&quad), Mat4::IDENTITY);
    const V3F_C4B_T2F* first = run.getVertices();
    std::shared_ptr<const void> lent = run.getVerticesOwner();

    run.start(1, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    run.append(reinterpret_cast<const V3F_C4B_T2F*>(&quad), moveRight);
    EXPECT_NE(run.getVertices(), first);
    EXPECT_FLOAT_EQ(first[0].vertices.x, 0.0f) << "the lent vertices are as they were";
    EXPECT_FLOAT_EQ(run.getVertices()[0].vertices.x, 10.0f);
    EXPECT_EQ(run.getQuadCount(), 1);
    EXPECT_EQ(run.getIndexCount(), 6);

    lent.reset();
    run.start(1, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    run.append(reinterpret_cast<const V3F_C4B_T2F*>(&quad), Mat4::IDENTITY);
    EXPECT_EQ(run.getVertices(), first) << "given back, the first storage is written again";
}

}  // namespace quad_run_test
}  // namespace mosaic
