/*
 * Draws a solid square through a PrimitiveCommand in a 64 by 64 scene and reads pixels back, once
 * with an index buffer and once with bare vertices. PrimitiveSquare builds its buffers and
 * primitive in create; its draw then refills the node's own command and queues it. The test
 * parameter picks the indexed or the plain form, and both must give the same picture. The harness
 * has to run or step the scene before pixels are read, since moving the node changes nothing on
 * screen by itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Primitive.h"
#include "engine/renderer/PrimitiveCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/VertexIndexBuffer.h"
#include "engine/renderer/VertexIndexData.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace primitive_command_test {

using testing::Rgba;

// Three floats take bytes 0 to 11 and the colour bytes 12 to 15. The stream offsets 0 and 12 in
// create depend on this layout.
struct PrimitiveVertex {
    float x, y, z;
    uint8_t r, g, b, a;
};

// A node drawing a solid square through a primitive command, as an owner
// of its own vertex buffer would.
class PrimitiveSquare : public Node {
public:
    static PrimitiveSquare* create(float size, Color4B colour, bool indexed) {
        auto* node = new PrimitiveSquare();
        node->autorelease();
        const PrimitiveVertex corners[4] = {{0, 0, 0, colour.r, colour.g, colour.b, colour.a},
                                            {size, 0, 0, colour.r, colour.g, colour.b, colour.a},
                                            {0, size, 0, colour.r, colour.g, colour.b, colour.a},
                                            {size, size, 0, colour.r, colour.g, colour.b, colour.a}};
        VertexBuffer* buffer = VertexBuffer::create(sizeof(PrimitiveVertex), 4);
        buffer->updateVertices(corners, 4, 0);
        VertexData* data = VertexData::create();
        data->setStream(buffer, VertexStreamAttribute(0, GLProgram::VERTEX_ATTRIB_POSITION, GL_FLOAT, 3));
        data->setStream(buffer, VertexStreamAttribute(12, GLProgram::VERTEX_ATTRIB_COLOR, GL_UNSIGNED_BYTE, 4, true));
        IndexBuffer* indices = nullptr;
        if (indexed) {
            // The same two triangles that a strip makes of the four corners: 0,1,2 and then 2,1,3,
            // which share the diagonal from 1 to 2.
            const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
            indices = IndexBuffer::create(IndexBuffer::IndexType::INDEX_16_BIT, 6);
            indices->updateIndices(order, 6, 0);
        }
        node->_primitive = Primitive::create(data, indices, indexed ? GL_TRIANGLES : GL_TRIANGLE_STRIP);
        // Paired with the release in the destructor, so the primitive lives as long as the node
        // whose command points at it.
        node->_primitive->retain();
        node->_primitive->setCount(indexed ? 6 : 4);
        node->setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR));
        return node;
    }
    ~PrimitiveSquare() override { safeRelease(_primitive); }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        _command.init(_globalZOrder, 0, getGLProgramState(), BlendFunc::DISABLE, _primitive, transform, flags);
        // The queue is handed the address of the command, which is why it is a member: a local
        // would be gone before the renderer draws.
        renderer->addCommand(&_command);
    }

    const PrimitiveCommand& command() const { return _command; }

private:
    Primitive* _primitive = nullptr;
    PrimitiveCommand _command;
};

class PrimitiveCommandTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    testing::SceneRenderHarness harness{64, 64};
};

TEST_P(PrimitiveCommandTest, TheRendererDrawsItInTheNodesPlace) {
    Scene* scene = Scene::create();
    PrimitiveSquare* square = PrimitiveSquare::create(16, Color4B(255, 0, 0, 255), GetParam());
    ASSERT_NE(square, nullptr);
    square->setPosition(8, 8);
    scene->addChild(square);
    harness.run(scene, 2);
    EXPECT_EQ(square->command().getType(), RenderCommand::Type::PRIMITIVE_COMMAND);
    // The square covers 8 to 24 on both axes, so 16,16 is its centre, while 4,4 and 28,28 lie just
    // outside opposite corners.
    EXPECT_EQ(harness.pixel(16, 16), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(4, 4), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(28, 28), (Rgba{0, 0, 0, 255}));
    // It moves with its node.
    square->setPosition(40, 40);
    harness.step(1);
    EXPECT_EQ(harness.pixel(16, 16), (Rgba{0, 0, 0, 255}));
    // Now it covers 40 to 56, with 48,48 at its centre; the old centre must be background again.
    EXPECT_EQ(harness.pixel(48, 48), (Rgba{255, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveCommandTest, mosaic_params::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Indexed") : std::string("Arrays");
                         });

}  // namespace primitive_command_test
}  // namespace mosaic
