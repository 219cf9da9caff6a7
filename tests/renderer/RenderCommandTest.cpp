// Render commands without GL: flags, index cuts, material ids, the shared
// quad indices and group ids.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"

namespace mosaic {
namespace render_command_test {

// The hash that the xxhash command-line tool gives for these bytes, or
// empty when the tool is missing.
std::string renderCommandXxhsum(const void* bytes, size_t size, const std::string& name) {
    // The shell's exit status tells whether the tool can be found. Callers take the empty result
    // as a reason to skip, not as a failure.
    if (std::system("command -v xxhsum >/dev/null 2>&1") != 0) return std::string();
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/" + name;
    {
        // The inner scope closes the stream, which flushes the bytes to disk before the tool opens
        // the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    // -H0 selects the 32-bit XXH32.
    const std::string command = "xxhsum -H0 '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::string();
    char line[256] = {};
    const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    if (!read) return std::string();
    std::string text(line);
    // The tool prints the hash, blanks and then the file name; the cut at the first blank keeps
    // the hash alone.
    return text.substr(0, text.find_first_of(" \t"));
}

// Eight lower-case digits with leading zeros, as the tool prints them: 0x1a2b becomes 00001a2b.
// Without the padding, a hash with a small value would not compare equal as text.
std::string renderCommandHex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08x", value);
    return text;
}

TEST(RenderCommandTest, FreshCommandsAreTransparent2DOfTheirType) {
    CustomCommand custom;
    TrianglesCommand triangles;
    QuadCommand quad;
    MeshCommand mesh;
    EXPECT_EQ(custom.getType(), RenderCommand::Type::CUSTOM_COMMAND);
    EXPECT_EQ(triangles.getType(), RenderCommand::Type::TRIANGLES_COMMAND);
    // A quad command reports the triangles type, so code that switches on the type handles both
    // alike.
    EXPECT_EQ(quad.getType(), RenderCommand::Type::TRIANGLES_COMMAND);
    EXPECT_EQ(mesh.getType(), RenderCommand::Type::MESH_COMMAND);
    EXPECT_TRUE(custom.isTransparent());
    EXPECT_FALSE(custom.is3D());
    EXPECT_FALSE(custom.isSkipBatching());
    EXPECT_EQ(triangles.getBlendType(), BlendFunc::DISABLE);
}

TEST(RenderCommandTest, The3DFlagWithoutACameraKeepsTheDepthAndClearingItZeroesIt) {
    CustomCommand command;
    // 8 is bit 3, the flag of a 3D visit. The flags 1 | 2 further down leave that bit clear, so
    // the same command turns back to 2D.
    command.init(2.0f, Mat4::IDENTITY, 8);
    EXPECT_TRUE(command.is3D());
    EXPECT_EQ(command.getGlobalOrder(), 2.0f);
    EXPECT_EQ(command.getDepth(), 0.0f);
    command.init(0.0f, Mat4::IDENTITY, 1 | 2);
    EXPECT_FALSE(command.is3D());
    // The short form touches only the Z order.
    command.set3D(true);
    command.init(-4.0f);
    EXPECT_TRUE(command.is3D());
    EXPECT_EQ(command.getGlobalOrder(), -4.0f);
}

TEST(RenderCommandTest, CustomCommandRunsItsFunctionAndAnEmptyOneIsANoOp) {
    CustomCommand command;
    // No function is set yet. Calling an empty std::function throws, so execute has to check for
    // one first.
    command.execute();
    int calls = 0;
    command.func = [&calls] { ++calls; };
    command.execute();
    command.execute();
    EXPECT_EQ(calls, 2);
}

TEST(RenderCommandTest, MeshCommandIsAlways3D) {
    MeshCommand mesh;
    // The flags passed are 0, so the 3D state can't have come from them, unlike with a custom
    // command.
    mesh.init(0.0f, 5u, nullptr, nullptr, 1u, 2u, GL_TRIANGLES, GL_UNSIGNED_SHORT, 6, Mat4::IDENTITY, 0);
    EXPECT_TRUE(mesh.is3D());
    EXPECT_TRUE(mesh.isTransparent());
    EXPECT_EQ(mesh.getIndexCount(), 6);
}

// An index count as passed to init and the count the command keeps, the largest multiple of 3 not
// above it: 8 gives 6, 16 gives 15 and 2 gives 0.
struct TrianglesIndexCutCase {
    int given;
    int kept;
};

class TrianglesCommandIndexCutTest : public ::testing::TestWithParam<TrianglesIndexCutCase> {};

TEST_P(TrianglesCommandIndexCutTest, IndexCountIsCutToWholeTriangles) {
    std::vector<V3F_C4B_T2F> vertices(4);
    // 16 entries cover the largest count among the cases, and index 0 is valid for the four
    // vertices.
    std::vector<unsigned short> indices(16, 0);
    TrianglesCommand::Triangles triangles;
    triangles.verts = vertices.data();
    triangles.vertCount = 4;
    triangles.indices = indices.data();
    triangles.indexCount = GetParam().given;
    TrianglesCommand command;
    command.init(0.0f, 1u, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, triangles, Mat4::IDENTITY, 0);
    EXPECT_EQ(command.getIndexCount(), GetParam().kept);
    EXPECT_EQ(command.getVertexCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrianglesCommandIndexCutTest,
                         mosaic_params::Values(TrianglesIndexCutCase{8, 6}, TrianglesIndexCutCase{7, 6},
                                           TrianglesIndexCutCase{6, 6}, TrianglesIndexCutCase{2, 0},
                                           TrianglesIndexCutCase{0, 0}, TrianglesIndexCutCase{16, 15}));

TEST(TrianglesCommandTest, MaterialIdIsXxh32OfProgramTextureAndBlendFactors) {
    // The hashed bytes are four 32-bit words in this order: program, texture, source factor,
    // destination factor. Reordering them changes every id.
    const uint32_t key[4] = {7u, 42u, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    const uint32_t id = TrianglesCommand::computeMaterialID(7u, 42u, BlendFunc::ALPHA_PREMULTIPLIED);
    const std::string expected = renderCommandXxhsum(key, sizeof(key), "renderer_material_key16.bin");
    if (expected.empty()) GTEST_SKIP() << "xxhsum (package xxhash) is not installed";
    EXPECT_EQ(renderCommandHex(id), expected);
    // Any one field changes the id.
    EXPECT_NE(TrianglesCommand::computeMaterialID(8u, 42u, BlendFunc::ALPHA_PREMULTIPLIED), id);
    EXPECT_NE(TrianglesCommand::computeMaterialID(7u, 43u, BlendFunc::ALPHA_PREMULTIPLIED), id);
    // These two blend functions differ in the source factor only, GL_SRC_ALPHA against GL_ONE, so
    // this shows that the source factor is part of the key.
    EXPECT_NE(TrianglesCommand::computeMaterialID(7u, 42u, BlendFunc::ALPHA_NON_PREMULTIPLIED), id);
}

TEST(TrianglesCommandTest, CommandWithoutProgramStateHashesProgramZero) {
    V3F_C4B_T2F vertices[3] = {};
    unsigned short indices[3] = {0, 1, 2};
    TrianglesCommand command;
    command.init(0.0f, 9u, nullptr, BlendFunc::ADDITIVE, {vertices, indices, 3, 3}, Mat4::IDENTITY, 0);
    EXPECT_EQ(command.getMaterialID(), TrianglesCommand::computeMaterialID(0u, 9u, BlendFunc::ADDITIVE));
    // A second init on the same command with another texture must give a new id; one kept from the
    // first init would fail here.
    command.init(0.0f, 10u, nullptr, BlendFunc::ADDITIVE, {vertices, indices, 3, 3}, Mat4::IDENTITY, 0);
    EXPECT_EQ(command.getMaterialID(), TrianglesCommand::computeMaterialID(0u, 10u, BlendFunc::ADDITIVE));
    EXPECT_FALSE(command.isSkipBatching());
}

TEST(MeshCommandTest, MaterialIdIsXxh32OfThe28PackedBytes) {
    MeshCommand mesh;
    // A made-up address that is used as a number and never dereferenced. Its eight bytes all
    // differ, so a truncated or reordered pointer would show in the hash.
    void* state = reinterpret_cast<void*>(static_cast<uintptr_t>(0x1122334455667788ull));
    mesh.genMaterialID(3u, state, 11u, 12u, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    unsigned char key[28];
    const uint32_t tex = 3u, vbo = 11u, ibo = 12u, src = GL_SRC_ALPHA, dst = GL_ONE_MINUS_SRC_ALPHA;
    const uint64_t address = 0x1122334455667788ull;
    // The fields are copied one by one because a struct would pad the 4-byte texture to align the
    // 8-byte address. Packed, they take 4 + 8 + 4 + 4 + 4 + 4 = 28 bytes.
    std::memcpy(key, &tex, 4);
    std::memcpy(key + 4, &address, 8);
    std::memcpy(key + 12, &vbo, 4);
    std::memcpy(key + 16, &ibo, 4);
    std::memcpy(key + 20, &src, 4);
    std::memcpy(key + 24, &dst, 4);
    const std::string expected = renderCommandXxhsum(key, sizeof(key), "renderer_material_key28.bin");
    if (expected.empty()) GTEST_SKIP() << "xxhsum (package xxhash) is not installed";
    EXPECT_EQ(renderCommandHex(mesh.getMaterialID()), expected);
}

// Checks the 0,1,2,3,2,1 pattern of the first `quads` quads.
void quadCommandExpectPattern(const GLushort* indices, int quads) {
    for (int q = 0; q < quads; ++q) {
        const GLushort* six = indices + q * 6;
        // Each quad has four vertices and six indices: quad 1 starts at vertex 4 and must read
        // 4,5,6,7,6,5. A failed assert leaves this helper only, not the test that called it.
        const int b = q * 4;
        ASSERT_TRUE(six[0] == b && six[1] == b + 1 && six[2] == b + 2 && six[3] == b + 3 && six[4] == b + 2 &&
                    six[5] == b + 1)
            << "quad " << q;
    }
}

TEST(QuadCommandTest, SharedIndicesNeverMoveWhileLaterCommandsNeedMore) {
    // Sized for the largest command, so that all three commands can point at the same vertices.
    std::vector<V3F_C4B_T2F_Quad> quads(QuadCommand::MAX_QUADS);
    QuadCommand ten, twenty, most;
    ten.init(0.0f, 1u, nullptr, BlendFunc::DISABLE, quads.data(), 10, Mat4::IDENTITY, 0);
    const unsigned short* tenIndices = ten.getIndices();
    ASSERT_NE(tenIndices, nullptr);
    EXPECT_EQ(ten.getIndexCount(), 60);
    EXPECT_EQ(ten.getVertexCount(), 40);
    EXPECT_EQ(ten.getIndexSize(), 60);

    twenty.init(0.0f, 1u, nullptr, BlendFunc::DISABLE, quads.data(), 20, Mat4::IDENTITY, 0);
    most.init(0.0f, 1u, nullptr, BlendFunc::DISABLE, quads.data(), QuadCommand::MAX_QUADS, Mat4::IDENTITY, 0);
    // The first command of the frame still points at live, unchanged indices.
    EXPECT_EQ(ten.getIndices(), tenIndices);
    // Equal pointers mean one index array serves every count. Had it been reallocated to grow, the
    // first command would be left with a dangling pointer.
    EXPECT_EQ(twenty.getIndices(), tenIndices);
    EXPECT_EQ(most.getIndices(), tenIndices);
    EXPECT_EQ(QuadCommand::getSharedIndexCapacity(), static_cast<int>(QuadCommand::MAX_QUADS) * 6);
    // Read through the pointer taken before the larger commands were set up, over the full
    // capacity.
    quadCommandExpectPattern(tenIndices, static_cast<int>(QuadCommand::MAX_QUADS));
    // The largest quad command exactly fills the renderer's shared buffers, four vertices and six
    // indices to a quad. Changing one of these limits means changing the others.
    EXPECT_EQ(most.getVertexCount(), Renderer::VBO_SIZE);
    EXPECT_EQ(most.getIndexCount(), Renderer::INDEX_VBO_SIZE);
    EXPECT_EQ(reinterpret_cast<const void*>(most.getVertices()), reinterpret_cast<const void*>(quads.data()));
}

class QuadCommandRefusedCountTest : public ::testing::TestWithParam<ssize_t> {};

TEST_P(QuadCommandRefusedCountTest, CountsOutsideTheLimitDrawNothingAndAreLoggedOnce) {
    // Only four quads exist, far fewer than the large counts claim, so init must refuse before it
    // reads any vertices.
    std::vector<V3F_C4B_T2F_Quad> quads(4);
    QuadCommand command;
    ::testing::internal::CaptureStdout();
    // A command refused frame after frame says so the first time only.
    for (int frame = 0; frame < 3; ++frame) {
        command.init(0.0f, 1u, nullptr, BlendFunc::DISABLE, quads.data(), GetParam(), Mat4::IDENTITY, 0);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(command.getIndexCount(), 0);
    EXPECT_EQ(command.getVertexCount(), 0);
    size_t lines = 0;
    for (size_t at = out.find("QuadCommand: refusing"); at != std::string::npos;
         at = out.find("QuadCommand: refusing", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
}

// One past the limit, a negative count, and 2 to the power of 40, whose low 32 bits are all zero:
// narrowed to int before the check, it would pass for an empty command and log nothing.
INSTANTIATE_TEST_SUITE_P(Cases, QuadCommandRefusedCountTest,
                         mosaic_params::Values(QuadCommand::MAX_QUADS + 1, ssize_t{-1}, ssize_t{1} << 40));

TEST(GroupCommandTest, IdsComeFromNewQueuesAndReleasedIdsAreReusedLastInFirstOut) {
    Renderer renderer;
    // Queue 0, the main queue, exists from the start, so group ids begin at 1.
    EXPECT_EQ(renderer.getRenderQueueCount(), 1);
    auto first = std::make_unique<GroupCommand>(&renderer);
    auto second = std::make_unique<GroupCommand>(&renderer);
    auto third = std::make_unique<GroupCommand>(&renderer);
    EXPECT_EQ(first->getType(), RenderCommand::Type::GROUP_COMMAND);
    EXPECT_EQ(first->getRenderQueueID(), 1);
    EXPECT_EQ(second->getRenderQueueID(), 2);
    EXPECT_EQ(third->getRenderQueueID(), 3);
    // Released in the order 2, 1, so the next command gets 1 and the one after it 2.
    second.reset();
    first.reset();
    GroupCommand reuseFirst(&renderer);
    GroupCommand reuseSecond(&renderer);
    EXPECT_EQ(reuseFirst.getRenderQueueID(), 1);
    EXPECT_EQ(reuseSecond.getRenderQueueID(), 2);
    // init gives its id back and takes it again.
    reuseSecond.init(3.0f);
    EXPECT_EQ(reuseSecond.getRenderQueueID(), 2);
    EXPECT_EQ(reuseSecond.getGlobalOrder(), 3.0f);
    // Queues are never removed.
    EXPECT_EQ(renderer.getRenderQueueCount(), 4);
}

TEST(GroupCommandTest, GroupCommandOutlivingItsRendererGivesItsIdBackSafely) {
    auto renderer = std::make_unique<Renderer>();
    GroupCommand command(renderer.get());
    EXPECT_EQ(command.getRenderQueueID(), 1);
    // The renderer goes first on purpose; the command still holds id 1 and has to return it, both
    // in init and in its destructor.
    renderer.reset();
    // The manager stays alive for the command; init can take no new queue.
    command.init(0.0f);
    EXPECT_EQ(command.getRenderQueueID(), 1);
}

TEST(RendererQueueTest, RenderBeforeAGLViewDrawsNothingAndStillEmptiesTheQueues) {
    Renderer renderer;
    CustomCommand command;
    int calls = 0;
    command.func = [&calls] { ++calls; };
    // Queued with no GL view present. The queue must be emptied even though nothing ran, or it
    // would keep a pointer to a command that may be gone by the next render.
    command.init(0.0f);
    renderer.addCommand(&command);
    ASSERT_EQ(renderer.getRenderQueue(0)->size(), 1);
    renderer.render();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(renderer.getRenderQueue(0)->size(), 0);
}

TEST(RendererQueueTest, CommandsGoToTheQueueOnTopOfTheGroupStack) {
    Renderer renderer;
    GroupCommand group(&renderer);
    CustomCommand inside, outside;
    // Added before the push, so the group itself lands in the main queue. With the command added
    // after the pop, that makes the two entries expected there.
    renderer.addCommand(&group);
    renderer.pushGroup(group.getRenderQueueID());
    renderer.addCommand(&inside);
    renderer.popGroup();
    renderer.addCommand(&outside);
    // An unmatched pop keeps the main queue.
    renderer.popGroup();
    EXPECT_EQ(renderer.getCurrentRenderQueueID(), 0);
    EXPECT_EQ(renderer.getRenderQueue(0)->size(), 2);
    EXPECT_EQ((*renderer.getRenderQueue(group.getRenderQueueID()))[0], &inside);
    // A queue id that names no queue drops the command instead of writing
    // past the list.
    renderer.pushGroup(99);
    renderer.addCommand(&outside);
    renderer.popGroup();
    EXPECT_EQ(renderer.getRenderQueue(0)->size(), 2);
    // clean empties the group's queue, id 1, as well as the main one.
    renderer.clean();
    EXPECT_EQ(renderer.getRenderQueue(0)->size(), 0);
    EXPECT_EQ(renderer.getRenderQueue(1)->size(), 0);
}

}  // namespace render_command_test
}  // namespace mosaic
