/*
 * Publishes the engine's Camera to scripts as cc.Camera, a child class of Node. A single
 * registration function names the class on the binding context and then chains one entry for each
 * script method. Most entries are bare member function pointers, so the argument and result
 * conversions follow from the C++ signatures, and a change to a Camera signature changes what
 * scripts may pass. The static entries cover the factories, the visiting and default cameras and
 * the default viewport.
 */
#include "engine/scripting/js-bindings/auto/CameraBindings.h"

#include "engine/foundation/Vec3.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraBackgroundBrush.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// Two entries need more than a plain pointer. The last argument of lookAt may be left out and is
// then (0, 1, 0), so a script can give the target alone and keep the Y axis as up. The static_cast
// on create names the no-argument signature, which leaves the compiler exactly one function to
// bind even where create is overloaded; taking the address of an overloaded name without it would
// be ambiguous.
void js_mosaic_Camera_register(BindingContext& ctx) {
    // Viewports have no script form: their setters always fail the
    // conversion and the getter answers null.
    ctx.cls<Camera>("cc", "Camera")
        .parent<Node>()
        .constructor()
        .method("getDepth", &Camera::getDepth)
        .method("getViewProjectionMatrix", &Camera::getViewProjectionMatrix)
        .method("applyViewport", &Camera::applyViewport)
        .method("setBackgroundBrush", &Camera::setBackgroundBrush)
        .method("lookAt", defaults(&Camera::lookAt, Vec3(0.0f, 1.0f, 0.0f)))
        .method("apply", &Camera::apply)
        .method("getBackgroundBrush", &Camera::getBackgroundBrush)
        .method("getProjectionMatrix", &Camera::getProjectionMatrix)
        .method("isBrushValid", &Camera::isBrushValid)
        .method("getDepthInView", &Camera::getDepthInView)
        .method("clearBackground", &Camera::clearBackground)
        .method("setAdditionalProjection", &Camera::setAdditionalProjection)
        .method("setViewport", &Camera::setViewport)
        .method("initDefault", &Camera::initDefault)
        .method("getCameraFlag", &Camera::getCameraFlag)
        .method("getType", &Camera::getType)
        .method("initOrthographic", &Camera::initOrthographic)
        .method("getRenderOrder", &Camera::getRenderOrder)
        .method("setDepth", &Camera::setDepth)
        .method("setScene", &Camera::setScene)
        .method("projectGL", &Camera::projectGL)
        .method("getViewMatrix", &Camera::getViewMatrix)
        .method("getNearPlane", &Camera::getNearPlane)
        .method("project", &Camera::project)
        .method("setCameraFlag", &Camera::setCameraFlag)
        .method("getFarPlane", &Camera::getFarPlane)
        .method("applyFrameBufferObject", &Camera::applyFrameBufferObject)
        .method("setFrameBufferObject", &Camera::setFrameBufferObject)
        .method("isViewProjectionUpdated", &Camera::isViewProjectionUpdated)
        .method("initPerspective", &Camera::initPerspective)
        .staticMethod("createOrthographic", &Camera::createOrthographic)
        .staticMethod("getVisitingCamera", &Camera::getVisitingCamera)
        .staticMethod("create", static_cast<Camera* (*)()>(&Camera::create))
        .staticMethod("createPerspective", &Camera::createPerspective)
        .staticMethod("getDefaultViewport", &Camera::getDefaultViewport)
        .staticMethod("setDefaultViewport", &Camera::setDefaultViewport)
        .staticMethod("getDefaultCamera", &Camera::getDefaultCamera);
}

}  // namespace mosaic
