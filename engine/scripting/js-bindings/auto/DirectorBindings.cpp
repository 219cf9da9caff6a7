/*
 * Publishes the Director singleton to scripts, from the scene stack and frame loop to the matrix
 * stacks. Most calls go straight to the member function. The three that put a scene on show pass
 * through a shared check first, and the three that replace a scheduler, action manager or event
 * dispatcher refuse null while converting the argument. A refused call therefore leaves the
 * director as it was, and the script sees an error it can catch.
 */
#include "engine/scripting/js-bindings/auto/DirectorBindings.h"

#include "engine/actions/ActionManager.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {
// runWithScene, pushScene and replaceScene refuse a scene with nothing to
// show (a transition never given its scenes), catchably, before the director
// would enter it half made; and null, which a create that failed hands back.
template <void (Director::*Run)(Scene*)>
JsbChecked<> directorBindingsRun(Director& director, Scene* scene) {
    // The null test has to come first, because the next test calls a member function on the scene.
    // Both tests run before the director is touched, so neither refusal changes the scene stack.
    if (!scene) return {"the scene is null (a create that failed hands back null)"};
    if (!scene->canBeShown())
        return {"the transition has no scene to show (make it with a duration and a scene, as create takes them)"};
    (director.*Run)(scene);
    // An empty result carries no error text, which marks the call as done; the refusals above
    // return their text instead.
    return {};
}
}  // namespace

// Registers cc.Director. The scene calls are instances of directorBindingsRun, with the member
// function as a template argument. Each instance is then an ordinary function that takes the
// director and the scene, and it needs no captured state. A new call that takes a scene to show
// should be bound the same way, since a bare member pointer would skip both checks. popScene,
// popToRootScene and popToSceneStackLevel take no scene from the script, so they are bound
// directly.
void js_mosaic_Director_register(BindingContext& ctx) {
    // There is no constructor, so scripts share the one director that getInstance returns. The
    // setters for the scheduler, the action manager and the event dispatcher use lambdas only to
    // state JsbNonNull in the parameter type; the member functions themselves take a plain
    // pointer. setNotificationNode and setOpenGLView are bound as they are, without that rule.
    ctx.cls<Director>("cc", "Director")
        .noConstructor()
        .method("runWithScene", directorBindingsRun<&Director::runWithScene>)
        .method("pushScene", directorBindingsRun<&Director::pushScene>)
        .method("replaceScene", directorBindingsRun<&Director::replaceScene>)
        .method("popScene", &Director::popScene)
        .method("popToRootScene", &Director::popToRootScene)
        .method("popToSceneStackLevel", &Director::popToSceneStackLevel)
        .method("init", &Director::init)
        .method("mainLoop", &Director::mainLoop)
        .method("drawScene", &Director::drawScene)
        .method("startAnimation", &Director::startAnimation)
        .method("stopAnimation", &Director::stopAnimation)
        .method("pause", &Director::pause)
        .method("resume", &Director::resume)
        .method("end", &Director::end)
        .method("restart", &Director::restart)
        .method("purgeCachedData", &Director::purgeCachedData)
        .method("setGLDefaultValues", &Director::setGLDefaultValues)
        .method("setDefaultValues", &Director::setDefaultValues)
        .method("setViewport", &Director::setViewport)
        .method("resetMatrixStack", &Director::resetMatrixStack)
        .method("setAnimationInterval", &Director::setAnimationInterval)
        .method("setContentScaleFactor", &Director::setContentScaleFactor)
        .method("setAlphaBlending", &Director::setAlphaBlending)
        .method("setDepthTest", &Director::setDepthTest)
        .method("setDisplayStats", &Director::setDisplayStats)
        .method("setNextDeltaTimeZero", &Director::setNextDeltaTimeZero)
        .method("setProjection", &Director::setProjection)
        .method("setClearColor", &Director::setClearColor)
        .method("setOpenGLView", &Director::setOpenGLView)
        // The frame loop uses these at once: null is an argument error.
        .method("setScheduler", [](Director& d, JsbNonNull<Scheduler> v) { d.setScheduler(v); })
        .method("setActionManager", [](Director& d, JsbNonNull<ActionManager> v) { d.setActionManager(v); })
        .method("setEventDispatcher", [](Director& d, JsbNonNull<EventDispatcher> v) { d.setEventDispatcher(v); })
        .method("setNotificationNode", &Director::setNotificationNode)
        .method("getOpenGLView", &Director::getOpenGLView)
        .method("getScheduler", &Director::getScheduler)
        .method("getActionManager", &Director::getActionManager)
        .method("getEventDispatcher", &Director::getEventDispatcher)
        .method("getTextureCache", &Director::getTextureCache)
        .method("getRunningScene", &Director::getRunningScene)
        .method("getNotificationNode", &Director::getNotificationNode)
        .method("getAnimationInterval", &Director::getAnimationInterval)
        .method("getContentScaleFactor", &Director::getContentScaleFactor)
        .method("getDeltaTime", &Director::getDeltaTime)
        .method("getFrameRate", &Director::getFrameRate)
        .method("getSecondsPerFrame", &Director::getSecondsPerFrame)
        .method("getZEye", &Director::getZEye)
        .method("getTotalFrames", &Director::getTotalFrames)
        .method("isPaused", &Director::isPaused)
        .method("isDisplayStats", &Director::isDisplayStats)
        .method("isNextDeltaTimeZero", &Director::isNextDeltaTimeZero)
        .method("isSendCleanupToScene", &Director::isSendCleanupToScene)
        .method("getWinSize", &Director::getWinSize)
        .method("getWinSizeInPixels", &Director::getWinSizeInPixels)
        .method("getVisibleSize", &Director::getVisibleSize)
        .method("getVisibleOrigin", &Director::getVisibleOrigin)
        .method("convertToGL", &Director::convertToGL)
        .method("convertToUI", &Director::convertToUI)
        .method("pushMatrix", &Director::pushMatrix)
        .method("popMatrix", &Director::popMatrix)
        .method("loadIdentityMatrix", &Director::loadIdentityMatrix)
        .method("loadMatrix", &Director::loadMatrix)
        .method("multiplyMatrix", &Director::multiplyMatrix)
        .method("getMatrix", &Director::getMatrix)
        .staticMethod("getInstance", &Director::getInstance);
}

}  // namespace mosaic
