#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>

#include <LinearMath/btIDebugDraw.h>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/V3F_C4F.h"
#include "engine/renderer/CustomCommand.h"

namespace mosaic {

class GLProgram;
class Renderer;

// Bullet's debug-draw sink for a 3D physics world: every shape, contact and
// constraint Bullet describes arrives as a coloured segment, and the whole
// frame's segments are drawn by one GL_LINES call from one buffer, with depth
// testing, through a single custom render command. The vertex memory only
// grows and is reused after clear(); the GL buffer is re-uploaded only when
// lines were added since the last draw. Main (GL) thread only.
class Physics3DDebugDrawer : public btIDebugDraw {
public:
    // Bullet's wireframe | constraints | constraint limits.
    static constexpr int DEFAULT_DEBUG_MODE = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
    static constexpr int INITIAL_CAPACITY = 512;

    Physics3DDebugDrawer();
    ~Physics3DDebugDrawer() override;

    Physics3DDebugDrawer(const Physics3DDebugDrawer&) = delete;
    Physics3DDebugDrawer& operator=(const Physics3DDebugDrawer&) = delete;

    // Every other btIDebugDraw routine (boxes, spheres, arcs, ...) is Bullet's
    // own and ends up here. The colour's alpha is always 1.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    // A segment from the point along the normal, `distance` long.
    void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance, int lifeTime,
                          const btVector3& color) override;
    void reportErrorWarning(const char* warningString) override;
    void draw3dText(const btVector3& location, const char* textString) override;
    void setDebugMode(int debugMode) override { _debugMode = debugMode; }
    int getDebugMode() const override { return _debugMode; }

    // Forgets the lines; the memory stays for the next frame.
    void clear();
    // Queues the lines for this frame: global Z 0, identity model-view.
    void draw(Renderer* renderer);
    // The command's body; runs inside Renderer::render.
    void drawImplement(const Mat4& transform, uint32_t flags);

    // Inspection (diagnostics and tests).
    int getBufferCapacity() const { return _bufferCapacity; }
    int getBufferCount() const { return _bufferCount; }
    const V3F_C4F* getVertices() const { return _buffer; }
    bool isDirty() const { return _dirty; }
    // How many times the vertices went to the GL buffer.
    unsigned getUploadCount() const { return _uploadCount; }
    const CustomCommand& getCustomCommand() const { return _customCommand; }

private:
    // Room for `count` more vertices: grows by the larger of `count` and the
    // current capacity. False (and unchanged) when memory runs out.
    bool ensureCapacity(int count);
    // The program and the GL buffers; made on the first draw, inside the
    // renderer, so a world may switch debug drawing on before a GL context
    // exists. False when the program is not available.
    bool setupGL();
    void setAttributePointers();

    GLuint _vao = 0;
    GLuint _vbo = 0;
    int _bufferCapacity = 0;
    int _bufferCount = 0;
    V3F_C4F* _buffer = nullptr;
    BlendFunc _blendFunc = BlendFunc::DISABLE;
    CustomCommand _customCommand;
    GLProgram* _program = nullptr;
    Renderer* _renderer = nullptr;  // the one of the last draw(), for its statistics
    bool _dirty = true;
    int _debugMode = DEFAULT_DEBUG_MODE;
    bool _usesVAO = false;
    unsigned _uploadCount = 0;
};

}  // namespace mosaic
