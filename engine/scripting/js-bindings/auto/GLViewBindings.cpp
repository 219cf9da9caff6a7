#include "engine/scripting/js-bindings/auto/GLViewBindings.h"

#include "engine/platform/GLView.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_GLView_register(BindingContext& ctx) {
    ctx.cls<GLView>("cc", "GLView")
        .noConstructor()
        .method("setFrameSize", &GLView::setFrameSize)
        .method("getFrameSize", &GLView::getFrameSize)
        .method("setFrameZoomFactor", &GLView::setFrameZoomFactor)
        .method("getFrameZoomFactor", &GLView::getFrameZoomFactor)
        .method("setContentScaleFactor", &GLView::setContentScaleFactor)
        .method("getContentScaleFactor", &GLView::getContentScaleFactor)
        .method("getScaleX", &GLView::getScaleX)
        .method("getScaleY", &GLView::getScaleY)
        .method("isRetinaDisplay", &GLView::isRetinaDisplay)
        .method("getRetinaFactor", &GLView::getRetinaFactor)
        .method("setDesignResolutionSize", &GLView::setDesignResolutionSize)
        .method("getDesignResolutionSize", &GLView::getDesignResolutionSize)
        .method("getResolutionPolicy", &GLView::getResolutionPolicy)
        .method("getVisibleSize", &GLView::getVisibleSize)
        .method("getVisibleOrigin", &GLView::getVisibleOrigin)
        .method("getVisibleRect", &GLView::getVisibleRect)
        .method("setViewPortInPoints", &GLView::setViewPortInPoints)
        .method("getViewPortRect", &GLView::getViewPortRect)
        .method("setScissorInPoints", &GLView::setScissorInPoints)
        .method("isScissorEnabled", &GLView::isScissorEnabled)
        .method("getScissorRect", &GLView::getScissorRect)
        .method("isOpenGLReady", &GLView::isOpenGLReady)
        .method("windowShouldClose", &GLView::windowShouldClose)
        .method("pollEvents", &GLView::pollEvents)
        .method("setIMEKeyboardState", &GLView::setIMEKeyboardState)
        .method("setCursorVisible", &GLView::setCursorVisible)
        .method("setViewName", &GLView::setViewName)
        .method("getViewName", &GLView::getViewName)
        // The context attributes have no script form: setting them always
        // fails its conversion, and reading them gives null.
        .staticMethod("setGLContextAttrs", &GLView::setGLContextAttrs)
        .staticMethod("getGLContextAttrs", &GLView::getGLContextAttrs);
}

}  // namespace mosaic
