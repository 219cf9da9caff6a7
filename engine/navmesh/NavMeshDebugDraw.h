#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>
#include <vector>

#include <DebugDraw.h>

#include "engine/foundation/Color.h"
#include "engine/foundation/V3F_C4F.h"
#include "engine/foundation/Vec3.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/RenderState.h"

namespace mosaic {

class GLProgram;
class Renderer;
class Mat4;

// Collects recastnavigation's debug-draw primitives into one GL buffer and
// draws them through a custom render command, one draw call per primitive.
class NavMeshDebugDraw : public duDebugDraw {
public:
    struct Primitive {
        uint32_t type = 0;  // GL primitive; 0 for kinds that are not drawn
        bool depthMask = true;
        uint16_t start = 0;
        uint16_t end = 0;
        float size = 1.0f;
    };

    // GL objects (buffer, program) are made on the first draw, so a mesh can
    // be loaded where no GL context is current.
    NavMeshDebugDraw();
    ~NavMeshDebugDraw() override;

    void depthMask(bool state) override;
    void texture(bool state) override;
    void begin(duDebugDrawPrimitives prim, float size = 1.0f) override;
    void vertex(const float* pos, unsigned int color) override;
    void vertex(const float x, const float y, const float z, unsigned int color) override;
    void vertex(const float* pos, unsigned int color, const float* uv) override;
    void vertex(const float x, const float y, const float z, unsigned int color, const float u,
                const float v) override;
    void end() override;

    // Drops all vertices and primitives.
    void clear();
    // Queues the custom command that draws everything collected.
    void draw(Renderer* renderer);
    void drawImplement(const Mat4& transform, uint32_t flags);

    bool getCurrentDepthMask() const { return _currentDepthMask; }
    RenderState::StateBlock* getStateBlock() const { return _stateBlock; }
    const std::vector<V3F_C4F>& getVertices() const { return _vertices; }
    const std::vector<Primitive*>& getPrimitives() const { return _primitives; }
    bool isDirty() const { return _dirty; }
    CustomCommand& getCustomCommand() { return _customCommand; }

    NavMeshDebugDraw(const NavMeshDebugDraw&) = delete;
    NavMeshDebugDraw& operator=(const NavMeshDebugDraw&) = delete;

private:
    void ensureGLObjects();

    std::vector<V3F_C4F> _vertices;
    std::vector<Primitive*> _primitives;
    Primitive* _currentPrimitive = nullptr;
    GLProgram* _program = nullptr;
    CustomCommand _customCommand;
    RenderState::StateBlock* _stateBlock = nullptr;
    Renderer* _drawRenderer = nullptr;
    bool _currentDepthMask = true;
    GLuint _vbo = 0;
    bool _dirty = true;
};

}  // namespace mosaic
