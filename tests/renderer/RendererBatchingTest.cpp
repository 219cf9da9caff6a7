// How many draw calls the renderer makes: triangle batching by material id,
// the shared-buffer limits, the batch records and mesh batching. Real GL on
// Mesa; the draws are counted by the recording layer.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"
#include "renderer/RendererTestSupport.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace renderer_batching_test {

using testing::GLCallRecorder;

// Commands are handed to the renderer by address, so the fixture owns them and they have to
// outlive render().
class RendererBatchingFixture : public testing::RendererFixture {
protected:
    void SetUp() override {
        testing::RendererFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the textures would be made with no working context.
        if (IsSkipped() || HasFatalFailure()) return;
        textureA = makeTexture(255, 0, 0);
        textureB = makeTexture(0, 255, 0);
        quad = testing::rendererTestQuad(-0.5f, -0.5f, 0.5f, 0.5f);
    }

    void TearDown() override {
        quads.clear();
        customs.clear();
        // The renderer is destroyed here while the base fixture has not yet been torn down, so it
        // can still release its GL objects.
        renderer.reset();
        testing::RendererGLFixture::TearDown();
    }

    // 'A' and 'B' one quad of texture A or B, 'S' a quad of texture A that
    // skips batching, 'C' a custom command.
    void addSequence(const std::string& sequence) {
        for (char c : sequence) {
            if (c == 'C') {
                // A deque does not move its elements when it grows at the end, so the addresses
                // already queued stay valid.
                customs.emplace_back();
                customs.back().init(0.0f);
                renderer->addCommand(&customs.back());
                continue;
            }
            quads.emplace_back();
            QuadCommand& command = quads.back();
            // Program, blend function and transform are the same for the whole sequence. Only the
            // texture sets one quad's material apart from another's.
            command.init(0.0f, c == 'B' ? textureB : textureA, programState, BlendFunc::ALPHA_PREMULTIPLIED, &quad,
                         1, Mat4::IDENTITY, 0);
            if (c == 'S') command.setSkipBatching(true);
            renderer->addCommand(&command);
        }
    }

    GLuint textureA = 0;
    GLuint textureB = 0;
    V3F_C4B_T2F_Quad quad;
    std::deque<QuadCommand> quads;
    std::deque<CustomCommand> customs;
};

// One row: the letters that addSequence understands and the number of glDrawElements calls they
// should cost.
struct RendererBatchingCase {
    const char* name;
    const char* sequence;
    size_t draws;
};

class RendererBatchingTest : public RendererBatchingFixture,
                             public ::testing::WithParamInterface<RendererBatchingCase> {};

TEST_P(RendererBatchingTest, DrawCallsFollowTheMaterialRuns) {
    const RendererBatchingCase& c = GetParam();
    addSequence(c.sequence);
    // Created after the commands are queued, so calls made by the set-up are not counted.
    GLCallRecorder recorder;
    renderer->render();
    EXPECT_EQ(recorder.count("glDrawElements"), c.draws) << recorder.dump();
    // The renderer's own statistic has to agree with the calls that really reached GL.
    EXPECT_EQ(renderer->getDrawnBatches(), static_cast<int64_t>(c.draws));
    // Every quad's six indices are drawn exactly once.
    long long indices = 0;
    // Argument 1 of glDrawElements is the index count. The sum catches a quad that was dropped or
    // drawn twice, which the number of calls alone would not show: "AAAAAA" must be one call with
    // 36 indices.
    for (const auto& call : recorder.named("glDrawElements")) indices += call.args[1];
    EXPECT_EQ(indices, static_cast<long long>(quads.size()) * 6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Only neighbours merge. In "ABA" the two A quads share a material but are not adjacent, so there
// are three draws. A custom command ends the run before it, so "ACA" takes two, while in "CAA"
// there is no run to end yet. An S quad has the texture of A and still neither joins its
// neighbours nor lets them join across it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererBatchingTest,
    mosaic_params::Values(RendererBatchingCase{"sameMaterialIsOneDraw", "AA", 1},
                      RendererBatchingCase{"manySameMaterialIsOneDraw", "AAAAAA", 1},
                      RendererBatchingCase{"otherTextureBetweenIsThree", "ABA", 3},
                      RendererBatchingCase{"skipBatchingBetweenIsThree", "ASA", 3},
                      RendererBatchingCase{"skipBatchingNeverMerges", "SS", 2},
                      RendererBatchingCase{"customBetweenIsTwo", "ACA", 2},
                      RendererBatchingCase{"customFirstIsOne", "CAA", 1},
                      RendererBatchingCase{"textureChangeIsTwo", "AAB", 2},
                      RendererBatchingCase{"nothingQueuedIsNoDraw", "", 0},
                      RendererBatchingCase{"onlyCustomIsNoDraw", "CC", 0}),
    [](const ::testing::TestParamInfo<RendererBatchingCase>& info) { return std::string(info.param.name); });

// One row: the vertex and index counts of the commands in queue order, and the draws expected. The
// commands share one material, so only the buffer limits can split them.
struct RendererLimitCase {
    const char* name;
    std::vector<std::pair<int, int>> commands;  // vertices, indices
    size_t draws;
};

class RendererLimitTest : public RendererBatchingFixture, public ::testing::WithParamInterface<RendererLimitCase> {};

TEST_P(RendererLimitTest, FlushesBeforeTheSharedBuffersOverflowAndRefusesWhatNeverFits) {
    const RendererLimitCase& c = GetParam();
    // One big array for all commands: index 0 everywhere is valid for any
    // vertex count, and degenerate triangles draw nothing.
    std::vector<V3F_C4B_T2F> vertices(Renderer::VBO_SIZE + 8);
    // Both arrays are 8 elements longer than the limits so that the refused commands still point
    // at memory that exists. A new case that exceeds a limit by more than 8 needs larger arrays.
    std::vector<unsigned short> indices(Renderer::INDEX_VBO_SIZE + 8, 0);
    std::deque<TrianglesCommand> commands;
    long long expectedIndices = 0;
    for (const auto& counts : c.commands) {
        commands.emplace_back();
        TrianglesCommand::Triangles triangles;
        triangles.verts = vertices.data();
        triangles.vertCount = counts.first;
        triangles.indices = indices.data();
        triangles.indexCount = counts.second;
        commands.back().init(0.0f, textureA, programState, BlendFunc::ALPHA_PREMULTIPLIED, triangles, Mat4::IDENTITY,
                             0);
        renderer->addCommand(&commands.back());
        // A command has to fit both limits, and a count equal to the limit still fits. One that is
        // too large on its own is left out of the sum, since it must not be drawn at all.
        if (counts.first <= Renderer::VBO_SIZE && counts.second <= Renderer::INDEX_VBO_SIZE)
            expectedIndices += counts.second;
    }
    GLCallRecorder recorder;
    renderer->render();
    EXPECT_EQ(recorder.count("glDrawElements"), c.draws);
    long long drawn = 0;
    for (const auto& call : recorder.named("glDrawElements")) drawn += call.args[1];
    EXPECT_EQ(drawn, expectedIndices);
    // The vertex uploads never exceed the shared buffer.
    for (const auto& call : recorder.named("glBufferData")) {
        // Argument 1 is a size in bytes, so the limit is multiplied by the vertex size. Index
        // uploads go to another target and are passed over here.
        if (call.args[0] == GL_ARRAY_BUFFER) {
            EXPECT_LE(call.args[1], static_cast<long long>(Renderer::VBO_SIZE * sizeof(V3F_C4B_T2F)));
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The limits apply to the running total: 32768 + 32768 = 65536 vertices fit in one flush, while
// 32768 + 32769 = 65537 force the first command out before the second is added. Indices work
// alike, with 49152 + 49152 = 98304 fitting and 49152 + 49155 = 98307 not. A refused command does
// not split the batch either: the two small ones around the 65537-vertex command still share one
// draw.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererLimitTest,
    mosaic_params::Values(
        RendererLimitCase{"exactly65536VerticesIsOneFlush", {{32768, 3}, {32768, 3}}, 1},
        RendererLimitCase{"oneVertexMoreFlushesFirst", {{32768, 3}, {32769, 3}}, 2},
        RendererLimitCase{"exactly98304IndicesIsOneFlush", {{3, 49152}, {3, 49152}}, 1},
        RendererLimitCase{"threeIndicesMoreFlushesFirst", {{3, 49152}, {3, 49155}}, 2},
        RendererLimitCase{"oneCommandAtBothLimits", {{65536, 98304}}, 1},
        RendererLimitCase{"tooManyVerticesIsRefused", {{3, 3}, {65537, 3}, {3, 3}}, 1},
        RendererLimitCase{"tooManyIndicesIsRefused", {{3, 98307}}, 0}),
    [](const ::testing::TestParamInfo<RendererLimitCase>& info) { return std::string(info.param.name); });

// Alternating textures keep neighbours from merging, so 501 quads need 501 batch records, one more
// than the starting capacity.
TEST_F(RendererBatchingFixture, FiveHundredAndOneRecordsGrowTheCapacityTo700WithoutLosingAny) {
    std::string alternating;
    for (int i = 0; i < 501; ++i) alternating += i % 2 ? 'B' : 'A';
    addSequence(alternating);
    // Queueing commands does not grow the records; that happens during render.
    EXPECT_EQ(renderer->getBatchRecordCapacity(), 500);
    GLCallRecorder recorder;
    renderer->render();
    EXPECT_EQ(renderer->getBatchRecordCapacity(), 700);
    const auto draws = recorder.named("glDrawElements");
    ASSERT_EQ(draws.size(), 501u);
    for (size_t i = 0; i < draws.size(); ++i) {
        ASSERT_EQ(draws[i].args[1], 6) << "record " << i;
        // Argument 3 is the byte offset into the index buffer. With six two-byte indices per quad,
        // record 500 starts at byte 6000. Records damaged or lost while growing would show up as a
        // wrong offset or count.
        ASSERT_EQ(draws[i].args[3], static_cast<long long>(i * 6 * sizeof(GLushort))) << "record " << i;
    }
}

// Meshes of one material id share the set-up of the first.
class RendererMeshBatchingFixture : public testing::RendererGLFixtureNoVAO {
protected:
    void SetUp() override {
        testing::RendererGLFixtureNoVAO::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeRenderer();
        meshState = GLProgramState::create(program);
        ASSERT_NE(meshState, nullptr);
        // Takes a reference of the fixture's own, so the state lives until safeRelease in
        // TearDown.
        meshState->retain();
        const GLsizei stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
        // The pointers are byte offsets into the bound vertex buffer: three floats of position
        // fill bytes 0 to 11, four colour bytes follow at 12 and the texture coordinates start at
        // 16. They have to match the layout of V3F_C4B_T2F.
        meshState->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                                          nullptr);
        meshState->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                          reinterpret_cast<GLvoid*>(12));
        meshState->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                                          reinterpret_cast<GLvoid*>(16));
        const V3F_C4B_T2F_Quad quad = testing::rendererTestQuad(-1.0f, -1.0f, 1.0f, 1.0f);
        const GLushort indices[6] = {0, 1, 2, 3, 2, 1};
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), &quad, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        texture = makeTexture(0, 0, 255);
        triangleQuad = testing::rendererTestQuad(-0.5f, -0.5f, 0.5f, 0.5f);
    }

    void TearDown() override {
        meshes.clear();
        quads.clear();
        renderer.reset();
        // The names are still 0 if SetUp returned early, and then there may be no context to
        // delete them in.
        if (buffers[0]) glDeleteBuffers(2, buffers);
        safeRelease(meshState);
        testing::RendererGLFixtureNoVAO::TearDown();
    }

    // 'M' a mesh, 'K' the same mesh skipping batching, 'N' a mesh of
    // another material id, 'T' a quad command.
    void addSequence(const std::string& sequence) {
        for (char c : sequence) {
            if (c == 'T') {
                quads.emplace_back();
                quads.back().init(0.0f, texture, programState, BlendFunc::DISABLE, &triangleQuad, 1, Mat4::IDENTITY,
                                  8);
                // Marked opaque like the meshes.
                quads.back().setTransparent(false);
                renderer->addCommand(&quads.back());
                continue;
            }
            // The vector may move its pointers when it grows, but the meshes themselves stay in
            // place, so the addresses given to the renderer stay valid.
            meshes.emplace_back(std::make_unique<MeshCommand>());
            MeshCommand& mesh = *meshes.back();
            mesh.init(0.0f, texture, meshState, nullptr, buffers[0], buffers[1], GL_TRIANGLES, GL_UNSIGNED_SHORT, 6,
                      Mat4::IDENTITY, 0);
            mesh.setTransparent(false);
            // An N mesh gets the same texture as the others in init; only its id is made from 0.
            // The id alone therefore decides whether a set-up is shared.
            mesh.genMaterialID(c == 'N' ? 0u : texture, meshState, buffers[0], buffers[1], BlendFunc::DISABLE);
            if (c == 'K') mesh.setSkipBatching(true);
            renderer->addCommand(&mesh);
        }
    }

    GLProgramState* meshState = nullptr;
    GLuint buffers[2] = {0, 0};
    GLuint texture = 0;
    V3F_C4B_T2F_Quad triangleQuad;
    std::vector<std::unique_ptr<MeshCommand>> meshes;
    std::deque<QuadCommand> quads;
};

// Draws and set-ups are separate numbers because batching meshes saves state changes, not draw
// calls.
struct RendererMeshCase {
    const char* name;
    const char* sequence;
    size_t draws;
    size_t setUps;  // binds of the mesh's vertex buffer
};

class RendererMeshBatchingTest : public RendererMeshBatchingFixture,
                                 public ::testing::WithParamInterface<RendererMeshCase> {};

TEST_P(RendererMeshBatchingTest, EqualIdsKeepTheFirstMeshesSetUp) {
    const RendererMeshCase& c = GetParam();
    addSequence(c.sequence);
    GLCallRecorder recorder;
    renderer->render();
    EXPECT_EQ(recorder.count("glDrawElements"), c.draws) << recorder.dump();
    size_t setUps = 0;
    for (const auto& call : recorder.named("glBindBuffer")) {
        // Only binds of the mesh's own vertex buffer count, so buffers that the quad command binds
        // do not disturb the number.
        if (call.args[0] == GL_ARRAY_BUFFER && call.args[1] == static_cast<long long>(buffers[0])) ++setUps;
    }
    EXPECT_EQ(setUps, c.setUps) << recorder.dump();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two equal meshes make two draws on one set-up. A quad between them closes the mesh batch, so
// "MTM" sets up twice. In "MKM" the middle mesh stands alone, and the last one has to set up again
// although its id equals the first one's, which makes three.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererMeshBatchingTest,
    mosaic_params::Values(RendererMeshCase{"twoEqualMeshesSetUpOnce", "MM", 2, 1},
                      RendererMeshCase{"threeEqualMeshesSetUpOnce", "MMM", 3, 1},
                      RendererMeshCase{"trianglesBetweenCloseTheBatch", "MTM", 3, 2},
                      RendererMeshCase{"otherIdSetsUpAgain", "MN", 2, 2},
                      RendererMeshCase{"skipBatchingDrawsAlone", "MKM", 3, 3}),
    [](const ::testing::TestParamInfo<RendererMeshCase>& info) { return std::string(info.param.name); });

}  // namespace renderer_batching_test
}  // namespace mosaic
