#pragma once

#include <cstdint>
#include <set>

#include "engine/foundation/Color.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

class GLView;

namespace experimental {

// A rectangle that cameras draw into: left, bottom, width, height.
struct Viewport {
    Viewport() = default;
    Viewport(float left, float bottom, float width, float height)
        : _left(left), _bottom(bottom), _width(width), _height(height) {}

    float _left = 0.0f;
    float _bottom = 0.0f;
    float _width = 1.0f;
    float _height = 1.0f;
};

// The GL frame buffer of the view together with the values it is cleared with.
class FrameBuffer : public Ref {
public:
    // The default frame buffer; created from the view's bound frame buffer
    // on the first call with a view, null before that.
    static FrameBuffer* getOrCreateDefaultFBO(GLView* view);
    static void applyDefaultFBO();
    static void clearAllFBOs();
    // Every registered frame buffer but the one given (already cleared).
    static void clearAllFBOsBut(const FrameBuffer* skipped);

    ~FrameBuffer() override;

    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearDepth(float depth) { _clearDepth = depth; }
    void setClearStencil(int8_t stencil) { _clearStencil = stencil; }
    float getClearDepth() const { return _clearDepth; }
    int8_t getClearStencil() const { return _clearStencil; }

    void applyFBO();
    void clearFBO();
    bool isDefaultFBO() const { return _isDefault; }
    uint32_t getFBO() const { return _fbo; }
    // The identifier cameras order their targets by (0 for the default one)
    // and the size in pixels (0 until known).
    uint8_t getFID() const { return _fid; }
    unsigned int getWidth() const { return _width; }
    unsigned int getHeight() const { return _height; }

protected:
    FrameBuffer();

    uint32_t _fbo = 0;
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    float _clearDepth = 1.0f;
    int8_t _clearStencil = 0;
    bool _isDefault = false;
    uint8_t _fid = 0;
    unsigned int _width = 0;
    unsigned int _height = 0;

    static FrameBuffer* _defaultFBO;
    static std::set<FrameBuffer*> _frameBuffers;
};

}  // namespace experimental
}  // namespace mosaic
