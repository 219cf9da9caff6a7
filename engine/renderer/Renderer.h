#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"

namespace mosaic {

// Collects the frame's render commands and draws them; owned by the director.
class Renderer {
public:
    Renderer();
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Called when the director adopts a GL view; nothing is drawn before.
    void initGLView();
    bool isGLViewAssigned() const { return _glViewAssigned; }

    // Draws what is queued, then forgets it.
    void render();
    // Forgets the queued commands without drawing them.
    void clean();
    // Clears the colour and depth buffers with the clear colour.
    void clear();

    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setDepthTest(bool enable);
    bool getDepthTest() const { return _isDepthTestFor2D; }

    // Draw statistics: one batch and its vertices per GL draw call.
    void addDrawnBatches(std::ptrdiff_t number) { _drawnBatches += number; }
    void addDrawnVertices(std::ptrdiff_t number) { _drawnVertices += number; }
    int64_t getDrawnBatches() const { return _drawnBatches; }
    int64_t getDrawnVertices() const { return _drawnVertices; }
    void clearDrawStats() {
        _drawnBatches = 0;
        _drawnVertices = 0;
    }

    // How many times render and clear ran (for diagnostics and tests).
    unsigned long getRenderCount() const { return _renderCount; }
    unsigned long getClearCount() const { return _clearCount; }

private:
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool _glViewAssigned = false;
    int64_t _drawnBatches = 0;
    int64_t _drawnVertices = 0;
    bool _isDepthTestFor2D = false;
    unsigned long _renderCount = 0;
    unsigned long _clearCount = 0;
};

}  // namespace mosaic
