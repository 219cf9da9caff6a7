#pragma once

#include "engine/platform/GLCalls.h"

#include "engine/foundation/Color.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec3.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

namespace mosaic {

// Coloured 3D line segments (single lines and box edges) drawn with one
// GL_LINES call; the vertex buffer is refreshed only after a change.
class DrawNode3D : public Node {
public:
    struct LineVertex {
        Vec3 vertex;
        Color4B color;
    };

    static DrawNode3D* create();

    bool init() override;
    void drawLine(const Vec3& from, const Vec3& to, const Color4F& color);
    // Eight corners in the order of AABB::getCorners.
    void drawCube(Vec3* vertices, const Color4F& color);
    void clear();
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onDraw(const Mat4& transform, uint32_t flags);

    int getCapacity() const { return _bufferCapacity; }
    int getVertexCount() const { return _bufferCount; }

protected:
    DrawNode3D() = default;
    ~DrawNode3D() override;

private:
    // False (and nothing added) when the array cannot grow.
    bool ensureCapacity(int count);

    GLuint _vao = 0;
    GLuint _vbo = 0;
    int _bufferCapacity = 0;
    GLsizei _bufferCount = 0;
    LineVertex* _buffer = nullptr;
    BlendFunc _blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    CustomCommand _customCommand;
    bool _dirty = false;
};

}  // namespace mosaic
