#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

enum class ResolutionPolicy : int32_t {
    EXACT_FIT = 0,
    NO_BORDER = 1,
    SHOW_ALL = 2,
    FIXED_HEIGHT = 3,
    FIXED_WIDTH = 4,
    UNKNOWN = 5,
};

struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
};

// The outcome of fitting a design resolution into a frame.
struct DesignResolutionFit {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Size designSize;  // FIXED_HEIGHT and FIXED_WIDTH widen or narrow one side
    Rect viewport;    // pixels; the origin is negative where the design area is cut off
};

// Fits `design` into `frame` (pixels) under the policy. False, with `fit`
// untouched, unless all four sides are greater than 0.
bool fitDesignResolution(const Size& frame, const Size& design, ResolutionPolicy policy, DesignResolutionFit* fit);

// The part of the design area that shows in the frame: under NO_BORDER the
// frame's size in design units, centred; otherwise the whole design area.
Rect visibleDesignRect(const Size& frame, const Size& design, float scaleX, float scaleY, ResolutionPolicy policy);

// The lowest clear bit among the first `slotCount` bits of `usedMask`; -1
// when all of them are set.
int lowestFreeTouchSlot(unsigned int usedMask, int slotCount);

// A frame position in pixels in design units (y still pointing down).
Vec2 touchLocationInDesign(float x, float y, const Rect& viewport, float scaleX, float scaleY);

// The window the engine draws into: frame size in pixels, the design
// resolution the game is laid out in, the policy mapping one onto the other,
// and the resulting scale and viewport. Platform subclasses supply the
// surface, buffer swapping and input.
class GLView : public Ref {
public:
    GLView();
    ~GLView() override;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    // True when swapBuffers ends a frame without waiting for it to be drawn
    // (frames in flight), false when it presents the drawn frame.
    virtual bool keepsFramesInFlight() const { return false; }
    virtual void setIMEKeyboardState(bool open) = 0;
    virtual bool windowShouldClose() { return false; }
    virtual void pollInputEvents() { pollEvents(); }
    virtual void pollEvents() {}

    virtual const Size& getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);
    virtual void setFrameZoomFactor(float zoomFactor) {}
    virtual float getFrameZoomFactor() const { return 1.0f; }
    virtual void setCursorVisible(bool visible) {}
    virtual int getRetinaFactor() const { return 1; }
    virtual bool setContentScaleFactor(float scaleFactor) { return false; }
    virtual float getContentScaleFactor() const { return 1.0f; }
    virtual bool isRetinaDisplay() const { return false; }
    virtual void* getEAGLView() const { return nullptr; }

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }

    // Makes the rectangle (in design units) the cameras' default viewport in pixels.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual Rect getScissorRect() const;

    virtual void setViewName(const std::string& viewname) { _viewName = viewname; }

    // Raw touch reports: ids identify a finger for the platform, positions are
    // in frame pixels with the origin at the top left. Each finger gets the
    // lowest free of 15 touch slots from its first report to its last.
    virtual void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[], float fs[], float ms[]);
    virtual void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);
    const std::string& getViewName() const { return _viewName; }

    const Rect& getViewPortRect() const { return _viewPortRect; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    static void setGLContextAttrs(const GLContextAttrs& attrs) { s_glContextAttrs = attrs; }
    static GLContextAttrs getGLContextAttrs() { return s_glContextAttrs; }

protected:
    void updateDesignResolutionSize();
    void handleTouchesOfEndOrCancel(int code, int num, intptr_t ids[], float xs[], float ys[]);

    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    std::string _viewName;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;

    static GLContextAttrs s_glContextAttrs;
};

}  // namespace mosaic
