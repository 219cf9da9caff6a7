// The quad store: insert/remove/move bookkeeping, resizing, capacity limits,
// and what a draw sends to GL on both the VAO and the plain-buffer path.

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "renderer/TexturesTestSupport.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace texture_atlas_test {

using testing::GLCallRecorder;
using testing::TexturesGLTest;

// A quad tagged with a letter in its top-left x, so orders read as text.
V3F_C4B_T2F_Quad atlasTestQuad(char tag) {
    // Value initialisation zeroes the quad, so the tag is the one non-zero field; 'A' is stored as
    // 65.0f.
    V3F_C4B_T2F_Quad quad{};
    quad.tl.vertices.x = static_cast<float>(tag);
    return quad;
}

// Reads through peekQuads, not getQuads: getQuads marks the atlas dirty, which would spoil the
// isDirty checks that follow calls to this function.
std::string atlasTestOrder(const TextureAtlas* atlas) {
    std::string order;
    for (ssize_t i = 0; i < atlas->getTotalQuads(); ++i) {
        const float x = atlas->peekQuads()[i].tl.vertices.x;
        // A zero x marks an empty quad and is written as the character '0', which keeps gaps
        // visible in the text.
        order.push_back(x == 0.0f ? '0' : static_cast<char>(x));
    }
    return order;
}

// Owns the texture and the atlas of a test. Tests create the atlas themselves, through makeAtlas
// or directly into the member, and TearDown releases it even when an ASSERT ends the test early.
class AtlasTest : public TexturesGLTest {
protected:
    void SetUp() override {
        TexturesGLTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // texture upload below would still run.
        if (IsSkipped()) return;
        // Solid red, so drawn quads show red times their vertex colour, well apart from the blue
        // clear colour.
        std::vector<unsigned char> red = testing::texturesSolidRGBA(2, 2, 255, 0, 0, 255);
        texture = new Texture2D();
        ASSERT_TRUE(texture->initWithData(red.data(), static_cast<ssize_t>(red.size()), Texture2D::PixelFormat::RGBA8888,
                                          2, 2, Size(2, 2)));
    }
    void TearDown() override {
        // Released before the base class tears down what its own SetUp made.
        safeRelease(atlas);
        safeRelease(texture);
        TexturesGLTest::TearDown();
    }
    void makeAtlas(ssize_t capacity, const std::string& tags) {
        atlas = new TextureAtlas();
        ASSERT_TRUE(atlas->initWithTexture(texture, capacity));
        // Writing at an index equal to the total grows the total by one, so "ABC" ends with three
        // quads. The tags have to fit in the capacity.
        for (size_t i = 0; i < tags.size(); ++i) {
            V3F_C4B_T2F_Quad quad = atlasTestQuad(tags[i]);
            atlas->updateQuad(&quad, static_cast<ssize_t>(i));
        }
    }
    // Identity matrices and the texture-and-colour program, blending off, on
    // a blue frame: quads in clip space show as they are.
    bool useClipSpaceProgram() {
        Director* director = Director::getInstance();
        director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
        if (!program) return false;
        // Uniforms go to the program in use, so use() comes before the built-in uniforms are set.
        program->use();
        program->setUniformsForBuiltins();
        glDisable(GL_BLEND);
        // The clear colour stays set, and later glClear calls in the tests count on it being blue.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return true;
    }
    // Switches the configuration's VAO answer (the GL context stays).
    void useVAOPath(bool withVAO) {
        // Call it before the atlas is created: the atlas then has a VAO or not according to this
        // answer.
        Configuration::GPUInfo info;
        info.hasExtensions = true;
        // Both lists keep the mapbuffer extension, so the two paths differ in the VAO alone.
        info.extensions = withVAO ? "GL_OES_vertex_array_object GL_OES_mapbuffer" : "GL_OES_mapbuffer";
        info.maxTextureSize = 4096;
        Configuration::getInstance()->applyGPUInfo(info);
    }

    Texture2D* texture = nullptr;
    TextureAtlas* atlas = nullptr;
};

// --- bookkeeping table: ABCDEF and one operation ---

struct AtlasEditCase {
    const char* what;
    std::string start;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    void (*edit)(TextureAtlas*);
    std::string result;
};

std::ostream& operator<<(std::ostream& os, const AtlasEditCase& c) { return os << c.what; }

class AtlasEdits : public AtlasTest, public ::testing::WithParamInterface<AtlasEditCase> {};

TEST_P(AtlasEdits, GiveTheExpectedOrder) {
    const AtlasEditCase& c = GetParam();
    // Capacity 8 leaves room for the six starting quads and an insertion.
    makeAtlas(8, c.start);
    // Filling the atlas may have set the flag. Clearing it here means a true value below can come
    // only from the edit.
    atlas->setDirty(false);
    c.edit(atlas);
    EXPECT_EQ(atlasTestOrder(atlas), c.result);
    EXPECT_TRUE(atlas->isDirty());
}

// Inserts a quad tagged X, which appears in none of the starting orders and so marks the insertion
// point.
void atlasInsertX(TextureAtlas* a, ssize_t index) {
    V3F_C4B_T2F_Quad quad = atlasTestQuad('X');
    a->insertQuad(&quad, index);
}

// Move arguments are the old index, the amount and the new index, and the new index counts in the
// finished order. Moving 2 from 1 to 3 takes out BC, leaving ADEF, and puts the run back at index
// 3: ADEBCF. Removal takes the index and then the amount.
INSTANTIATE_TEST_SUITE_P(
    Operations, AtlasEdits,
    mosaic_params::Values(
        AtlasEditCase{"move 2 from 4 to 1", "ABCDEF", [](TextureAtlas* a) { a->moveQuadsFromIndex(4, 2, 1); }, "AEFBCD"},
        AtlasEditCase{"move 2 from 1 to 3", "ABCDEF", [](TextureAtlas* a) { a->moveQuadsFromIndex(1, 2, 3); }, "ADEBCF"},
        AtlasEditCase{"move first to last", "ABCDEF", [](TextureAtlas* a) { a->moveQuadsFromIndex(0, 1, 5); }, "BCDEFA"},
        AtlasEditCase{"move last to first", "ABCDEF", [](TextureAtlas* a) { a->moveQuadsFromIndex(5, 1, 0); }, "FABCDE"},
        AtlasEditCase{"insert at the end", "ABC", [](TextureAtlas* a) { atlasInsertX(a, 3); }, "ABCX"},
        AtlasEditCase{"insert at 0", "ABC", [](TextureAtlas* a) { atlasInsertX(a, 0); }, "XABC"},
        AtlasEditCase{"insert in the middle", "ABC", [](TextureAtlas* a) { atlasInsertX(a, 1); }, "AXBC"},
        AtlasEditCase{"remove the last", "ABC", [](TextureAtlas* a) { a->removeQuadAtIndex(2); }, "AB"},
        AtlasEditCase{"remove the first of 3", "ABC", [](TextureAtlas* a) { a->removeQuadAtIndex(0); }, "BC"},
        AtlasEditCase{"remove a run inside", "ABCDEF", [](TextureAtlas* a) { a->removeQuadsAtIndex(1, 2); }, "ADEF"},
        AtlasEditCase{"remove the run ending the range", "ABCDEF",
                      [](TextureAtlas* a) { a->removeQuadsAtIndex(4, 2); }, "ABCD"}));

TEST_F(AtlasTest, MovingARunOntoItselfChangesNothing) {
    makeAtlas(8, "ABCDEF");
    atlas->setDirty(false);
    // Old and new index are both 2, so nothing moves and the flag stays clear, which spares an
    // upload.
    atlas->moveQuadsFromIndex(2, 2, 2);
    EXPECT_EQ(atlasTestOrder(atlas), "ABCDEF");
    EXPECT_FALSE(atlas->isDirty());
}

TEST_F(AtlasTest, UpdateQuadBeyondTheTotalGrowsItWithZeroQuads) {
    makeAtlas(8, "");
    V3F_C4B_T2F_Quad quad = atlasTestQuad('E');
    // Index 5 in an empty atlas makes the total 6, and the skipped places 0 to 4 read as zero
    // quads.
    atlas->updateQuad(&quad, 5);
    EXPECT_EQ(atlas->getTotalQuads(), 6);
    EXPECT_EQ(atlasTestOrder(atlas), "00000E");
    // An index below the total overwrites in place and leaves the total alone.
    quad = atlasTestQuad('C');
    atlas->updateQuad(&quad, 2);
    EXPECT_EQ(atlas->getTotalQuads(), 6);
    EXPECT_EQ(atlasTestOrder(atlas), "00C00E");
}

TEST_F(AtlasTest, InsertIntoAFullAtlasIsRefused) {
    makeAtlas(3, "ABC");
    // With 3 of 3 places used, the insertion is dropped; it neither grows the atlas nor pushes out
    // the last quad.
    atlasInsertX(atlas, 0);
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    EXPECT_EQ(atlasTestOrder(atlas), "ABC");
}

TEST_F(AtlasTest, ShiftAndEmptyFillDoNotMarkDirty) {
    makeAtlas(8, "ABCD");
    atlas->setDirty(false);
    atlas->shiftQuadsFromIndex(2, 4);  // C D to 4 and 5
    // The shift copies quads without changing the total, so the copies at 4 and 5 lie past the end
    // until the total goes from 4 to 6. The originals at 2 and 3 are still there.
    atlas->increaseTotalQuadsWith(2);
    EXPECT_EQ(atlasTestOrder(atlas), "ABCDCD");
    atlas->fillWithEmptyQuadsFromIndex(2, 2);
    EXPECT_EQ(atlasTestOrder(atlas), "AB00CD");
    // These calls leave the flag to the caller. A draw uploads on the dirty flag, so code that
    // needs the change on the GPU has to set it.
    EXPECT_FALSE(atlas->isDirty());
    atlas->removeAllQuads();
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_EQ(atlas->getDescription(), "<TextureAtlas | totalQuads = 0>");
}

TEST_F(AtlasTest, IndicesFollowTheTwoTrianglePattern) {
    makeAtlas(3, "");
    // Quad n uses its base vertex 4n plus 0, 1, 2 and 3, 2, 1. For n = 2 the base is 8, giving 8,
    // 9, 10, 11, 10, 9.
    const std::vector<GLushort> expected = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9};
    EXPECT_EQ(std::vector<GLushort>(atlas->getIndices(), atlas->getIndices() + 18), expected);
}

// --- capacity ---

TEST_F(AtlasTest, CapacitiesBeyondTheLimitAreRefusedAndIndicesStopAtOneDrawCall) {
    atlas = new TextureAtlas();
    // Refused capacities leave the object uninitialised but usable, so the same atlas is tried
    // again with a valid one.
    EXPECT_FALSE(atlas->initWithTexture(texture, TextureAtlas::MAX_CAPACITY + 1));
    EXPECT_FALSE(atlas->initWithTexture(texture, -1));
    // Accepted although it exceeds one draw call, because larger draws are split into runs.
    ASSERT_TRUE(atlas->initWithTexture(texture, TextureAtlas::MAX_QUADS + 10));
    // The index pattern covers one draw call: its last quad's indices are the
    // last addressable vertices.
    const GLushort* last = atlas->getIndices() + (TextureAtlas::MAX_QUADS - 1) * 6;
    // The fourth index of a quad is its highest vertex, 4n + 3. Reaching 65535 at the last quad
    // means MAX_QUADS is 16384, as 16383 x 4 + 3 = 65535.
    EXPECT_EQ(last[3], 65535);
    GLint size = 0;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, atlas->getIndexBuffer());
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Six indices of two bytes make 12 bytes per quad. The ten quads beyond MAX_QUADS add nothing
    // to the index buffer.
    EXPECT_EQ(size, TextureAtlas::MAX_QUADS * 12);
    ASSERT_TRUE(atlas->resizeCapacity(10));
    // A refused resize has to leave the earlier capacity of 10 in force.
    EXPECT_FALSE(atlas->resizeCapacity(TextureAtlas::MAX_CAPACITY + 1));
    EXPECT_EQ(atlas->getCapacity(), 10);
    // Growing from 10 quads has to extend the index pattern again, up to the end of one draw call.
    ASSERT_TRUE(atlas->resizeCapacity(TextureAtlas::MAX_QUADS * 2));
    EXPECT_EQ(atlas->getIndices()[(TextureAtlas::MAX_QUADS - 1) * 6 + 3], 65535);
}

TEST_F(AtlasTest, ResizeSmallerCutsTheTotalAndLargerKeepsTheQuads) {
    makeAtlas(6, "ABCDEF");
    // Resizing to the current capacity succeeds and loses no quads.
    ASSERT_TRUE(atlas->resizeCapacity(6));
    ASSERT_TRUE(atlas->resizeCapacity(4));
    EXPECT_EQ(atlas->getCapacity(), 4);
    EXPECT_EQ(atlasTestOrder(atlas), "ABCD");
    // Growing again does not bring back E and F, which the cut to 4 dropped.
    ASSERT_TRUE(atlas->resizeCapacity(10));
    EXPECT_EQ(atlas->getCapacity(), 10);
    EXPECT_EQ(atlasTestOrder(atlas), "ABCD");
    // Raises the total from 4 to 10 without writing quads, which exposes the added storage; it has
    // to read as zeros.
    atlas->increaseTotalQuadsWith(6);
    EXPECT_EQ(atlasTestOrder(atlas), "ABCD000000");
    // Quad 9, fourth index: 9 x 4 + 3 = 39.
    EXPECT_EQ(atlas->getIndices()[9 * 6 + 3], 39) << "indices were refilled for the new capacity";
    EXPECT_TRUE(atlas->isDirty());
    GLint size = 0;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, atlas->getIndexBuffer());
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    EXPECT_EQ(size, 10 * 12);
}

// --- drawing, on both paths ---

class AtlasDrawPaths : public AtlasTest, public ::testing::WithParamInterface<bool> {};

// The parameter tells whether the VAO path is used; both paths have to give the same draws, upload
// counts and statistics.
TEST_P(AtlasDrawPaths, DrawsFromTheStartOffsetAndUploadsOnlyAfterChanges) {
    useVAOPath(GetParam());
    makeAtlas(8, "ABCDEF");
    // Confirms that the wanted path is really taken, since both would otherwise look alike in the
    // checks below.
    ASSERT_EQ(atlas->getVAO() != 0, GetParam());
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->clearDrawStats();

    GLCallRecorder recorder;
    // Zero quads must not touch GL at all, not even to upload the pending changes.
    atlas->drawNumberOfQuads(0, 0);
    EXPECT_TRUE(recorder.calls().empty()) << "zero quads: " << recorder.dump();

    atlas->drawNumberOfQuads(2, 3);
    auto draws = recorder.named("glDrawElements");
    ASSERT_EQ(draws.size(), 1u) << recorder.dump();
    // Two quads are 12 indices. The start is a byte offset into the index buffer: 3 quads x 6
    // indices x 2 bytes = 36.
    EXPECT_EQ(draws[0].args, (std::vector<long long>{GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, 36}));
    // The six updates in makeAtlas are gathered into one upload at the first real draw.
    EXPECT_EQ(atlas->getUploadCount(), 1u);
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    // The statistic counts indices, 6 per quad, and not the 4 distinct vertices.
    EXPECT_EQ(renderer->getDrawnVertices(), 12);

    recorder.clear();
    atlas->drawQuads();
    EXPECT_EQ(recorder.count("glBufferData"), 0u) << recorder.dump();
    EXPECT_EQ(recorder.count("glBufferSubData"), 0u) << recorder.dump();
    EXPECT_EQ(atlas->getUploadCount(), 1u) << "a second draw without changes uploads nothing";
    draws = recorder.named("glDrawElements");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[1], 36);
    EXPECT_EQ(draws[0].args[3], 0);

    // The result is ignored on purpose: handing out writable quads is enough to mark the atlas
    // dirty, as the caller might change them.
    atlas->getQuads();
    atlas->drawQuads();
    EXPECT_EQ(atlas->getUploadCount(), 2u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two quads of the atlas, left and right halves' inner squares, drawn with the
// texture-and-colour program: the pixels a person would see.
TEST_P(AtlasDrawPaths, DrawnQuadsShowTheTextureTimesTheirColour) {
    useVAOPath(GetParam());
    atlas = new TextureAtlas();
    ASSERT_TRUE(atlas->initWithTexture(texture, 4));
    // Builds a quad from x0 to x1 with y from -0.5 to 0.5. Texture t is 0 at the top, matching
    // image rows that start at the top.
    auto makeQuad = [](float x0, float x1, Color4B colour) {
        V3F_C4B_T2F_Quad quad{};
        quad.bl.vertices = Vec3(x0, -0.5f, 0);
        quad.br.vertices = Vec3(x1, -0.5f, 0);
        quad.tl.vertices = Vec3(x0, 0.5f, 0);
        quad.tr.vertices = Vec3(x1, 0.5f, 0);
        quad.bl.texCoords = Tex2F(0, 1);
        quad.br.texCoords = Tex2F(1, 1);
        quad.tl.texCoords = Tex2F(0, 0);
        quad.tr.texCoords = Tex2F(1, 0);
        quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = colour;
        return quad;
    };
    // On the 64-pixel surface the left quad spans about x 3 to 29 and the right one 35 to 61,
    // which leaves a gap around x 32.
    V3F_C4B_T2F_Quad left = makeQuad(-0.9f, -0.1f, Color4B(255, 255, 255, 255));
    V3F_C4B_T2F_Quad right = makeQuad(0.1f, 0.9f, Color4B(128, 255, 255, 255));
    atlas->updateQuad(&left, 0);
    atlas->updateQuad(&right, 1);

    ASSERT_TRUE(useClipSpaceProgram());
    atlas->drawQuads();

    EXPECT_EQ(gl->pixel(16, 32), (std::vector<unsigned char>{255, 0, 0, 255}));
    const std::vector<unsigned char> tinted = gl->pixel(48, 32);
    // Red 255 times a tint of 128/255 gives 128, with one step allowed for rounding.
    EXPECT_NEAR(tinted[0], 128, 1);
    // The texture has no blue, so 0 here also rules out the blue clear colour.
    EXPECT_EQ(tinted[2], 0);
    EXPECT_EQ(gl->pixel(32, 32), (std::vector<unsigned char>{0, 0, 255, 255})) << "the gap stays clear";
    // The quads end at clip-space y 0.5, which is pixel 48, so y 60 lies above them.
    EXPECT_EQ(gl->pixel(16, 60), (std::vector<unsigned char>{0, 0, 255, 255}));
}

// More quads than one 16-bit indexed call addresses: every one is drawn, in
// runs whose vertices start at each run's first quad.
TEST_P(AtlasDrawPaths, QuadsBeyondOneDrawCallAreDrawnInRuns) {
    useVAOPath(GetParam());
    // 16384 x 2 + 5 = 32773 quads, which split into runs of 16384, 16384 and 5.
    const ssize_t total = TextureAtlas::MAX_QUADS * 2 + 5;
    atlas = new TextureAtlas();
    ASSERT_TRUE(atlas->initWithTexture(texture, total));
    // Every quad is degenerate but the last of each run, which covers a
    // column of its own: a run drawn from the wrong vertices shows nothing.
    const ssize_t shown[] = {TextureAtlas::MAX_QUADS - 1, TextureAtlas::MAX_QUADS * 2 - 1, total - 1};
    // All four corners sit at the origin, so the quad has no area and draws no pixels.
    V3F_C4B_T2F_Quad empty{};
    for (ssize_t i = 0; i < total; ++i) atlas->updateQuad(&empty, i);
    for (int k = 0; k < 3; ++k) {
        // Columns start at -0.9, -0.3 and 0.3 and are 0.4 wide, so they do not overlap and each
        // run can be checked alone. Texture coordinates stay 0, which is enough for a solid red
        // texture.
        const float x0 = -0.9f + 0.6f * float(k);
        V3F_C4B_T2F_Quad quad{};
        quad.bl.vertices = Vec3(x0, -0.5f, 0);
        quad.br.vertices = Vec3(x0 + 0.4f, -0.5f, 0);
        quad.tl.vertices = Vec3(x0, 0.5f, 0);
        quad.tr.vertices = Vec3(x0 + 0.4f, 0.5f, 0);
        quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = Color4B(255, 255, 255, 255);
        atlas->updateQuad(&quad, shown[k]);
    }
    ASSERT_TRUE(useClipSpaceProgram());
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->clearDrawStats();
    GLCallRecorder recorder;
    atlas->drawQuads();
    EXPECT_EQ(recorder.count("glDrawElements"), 3u) << recorder.dump();
    EXPECT_EQ(renderer->getDrawnBatches(), 3);
    // 32773 x 6 = 196638, so the statistic has to add up all the runs and hold more than 16 bits.
    EXPECT_EQ(renderer->getDrawnVertices(), total * 6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int k = 0; k < 3; ++k) {
        // Columns at x = -0.7, -0.1, 0.5 of clip space on the 64-pixel view.
        const int px = int((-0.7f + 0.6f * float(k) + 1.0f) * 32.0f);
        EXPECT_EQ(gl->pixel(px, 32), (std::vector<unsigned char>{255, 0, 0, 255})) << "run " << k;
    }

    // A range in the middle that crosses a run boundary.
    glClear(GL_COLOR_BUFFER_BIT);
    recorder.clear();
    // Quads 16379 to 16388 straddle index 16384 but still need one call, because a run is counted
    // from the first quad drawn and not from multiples of MAX_QUADS.
    atlas->drawNumberOfQuads(10, TextureAtlas::MAX_QUADS - 5);
    EXPECT_EQ(recorder.count("glDrawElements"), 1u) << recorder.dump();
    EXPECT_EQ(gl->pixel(int((-0.7f + 1.0f) * 32.0f), 32), (std::vector<unsigned char>{255, 0, 0, 255}));
    // The second column's quad, at index 32767, is outside the range, so its place keeps the clear
    // colour.
    EXPECT_EQ(gl->pixel(int((-0.1f + 1.0f) * 32.0f), 32), (std::vector<unsigned char>{0, 0, 255, 255}));

    // Afterwards an ordinary draw starts at the first quad again.
    glClear(GL_COLOR_BUFFER_BIT);
    // A copy by value, so the quad handed to updateQuad does not point into the storage being
    // written.
    V3F_C4B_T2F_Quad first = atlas->peekQuads()[shown[0]];
    atlas->updateQuad(&first, 0);
    atlas->drawNumberOfQuads(1, 0);
    // Quad 0 now holds the first column. It shows only if the vertex start used by the earlier
    // runs has been put back to the first quad.
    EXPECT_EQ(gl->pixel(int((-0.7f + 1.0f) * 32.0f), 32), (std::vector<unsigned char>{255, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(VAOAndPlainBuffers, AtlasDrawPaths, mosaic_params::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Replaces the default numeric suffix, so a failing test names its
                             // path.
                             return info.param ? std::string("WithVAO") : std::string("WithoutVAO");
                         });

}  // namespace texture_atlas_test
}  // namespace mosaic
