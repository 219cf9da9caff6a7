/*
 * Exposes to scripts the objects that show a bone's displays and those that detect collisions on
 * them. A DisplayManager works for one bone and hands out DecorativeDisplay objects, each of which
 * gives access to a display node and a ColliderDetector; the detector in turn lists its
 * ColliderBody objects. Scripts can use `new` for the manager alone, and detectors and decorative
 * displays come from their create functions or from getters. Display data can be passed in
 * signatures but has no script class of its own.
 */
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/ColliderDetector.h"
#include "engine/editor-support/studio/DecorativeDisplay.h"
#include "engine/editor-support/studio/DisplayManager.h"
#include "engine/scripting/js-bindings/auto/StudioArmatureBindingArgs.h"

namespace mosaic {

using studio::BoneData;
using studio::Bone;
using studio::ColliderBody;
using studio::ColliderDetector;
using studio::ColliderFilter;
using studio::DecorativeDisplay;
using studio::DisplayData;
using studio::DisplayManager;

// Filters and bodies exist for the type registry: bodies reach scripts as
// the elements of getColliderBodyList.
void js_mosaic_studio_ColliderFilter_register(BindingContext& ctx) {
    // Has neither methods nor create: the entry makes the type known and refuses `new`.
    ctx.cls<ColliderFilter>("ccs", "ColliderFilter").noConstructor();
}

void js_mosaic_studio_ColliderBody_register(BindingContext& ctx) {
    // Scripts can hold a body and pass it on, but no method is registered for reading or changing
    // it.
    ctx.cls<ColliderBody>("ccs", "ColliderBody").noConstructor();
}

void js_mosaic_studio_ColliderDetector_register(BindingContext& ctx) {
    // The bone is optional: both init and create have a form without it, and setBone can supply it
    // later. The bone parameter is a plain pointer, not a StudioRequired as in the display
    // manager's init and create.
    ctx.cls<ColliderDetector>("ccs", "ColliderDetector")
        .noConstructor()
        .method("getBone", &ColliderDetector::getBone)
        .method("getActive", &ColliderDetector::getActive)
        .method("getColliderBodyList", &ColliderDetector::getColliderBodyList)
        .method("updateTransform", &ColliderDetector::updateTransform)
        .method("removeAll", &ColliderDetector::removeAll)
        .method("init", overloads([](ColliderDetector& d) { return d.init(); },
                                  [](ColliderDetector& d, Bone* bone) { return d.init(bone); }))
        .method("setActive", &ColliderDetector::setActive)
        .method("setBone", &ColliderDetector::setBone)
        .staticMethod("create", overloads([]() { return ColliderDetector::create(); },
                                          [](Bone* bone) { return ColliderDetector::create(bone); }));
}

void js_mosaic_studio_DecorativeDisplay_register(BindingContext& ctx) {
    // `new` is refused, so a script makes one with create. The display node and the collider
    // detector can each be replaced afterwards through their setters.
    ctx.cls<DecorativeDisplay>("ccs", "DecorativeDisplay")
        .noConstructor()
        .method("getColliderDetector", &DecorativeDisplay::getColliderDetector)
        .method("getDisplay", &DecorativeDisplay::getDisplay)
        .method("setDisplay", &DecorativeDisplay::setDisplay)
        .method("init", &DecorativeDisplay::init)
        // Display data has no script class: only null is passed, and a
        // record read back is null.
        .method("setDisplayData", &DecorativeDisplay::setDisplayData)
        .method("getDisplayData", &DecorativeDisplay::getDisplayData)
        .method("setColliderDetector", &DecorativeDisplay::setColliderDetector)
        .staticMethod("create", &DecorativeDisplay::create);
}

void js_mosaic_studio_DisplayManager_register(BindingContext& ctx) {
    // There are two ways to a working manager: create with a bone, or `new` followed by init with
    // a bone. Both take the bone as StudioRequired, so null is refused at the call instead of
    // failing later when a display is shown. After a bare `new`, init has to come before the
    // display calls. For containPoint the argument count picks the form: one point, or separate x
    // and y numbers. The lambdas for init and containPoint return the native result; those for
    // addDisplay and initDisplayList return nothing.
    ctx.cls<DisplayManager>("ccs", "DisplayManager")
        .constructor()
        .method("getCurrentDecorativeDisplay", &DisplayManager::getCurrentDecorativeDisplay)
        .method("getDisplayRenderNode", &DisplayManager::getDisplayRenderNode)
        .method("getAnchorPointInPoints", &DisplayManager::getAnchorPointInPoints)
        .method("setCurrentDecorativeDisplay", &DisplayManager::setCurrentDecorativeDisplay)
        .method("getDisplayRenderNodeType", &DisplayManager::getDisplayRenderNodeType)
        .method("removeDisplay", &DisplayManager::removeDisplay)
        .method("setForceChangeDisplay", &DisplayManager::setForceChangeDisplay)
        // The manager reads its bone whenever it shows a display.
        .method("init", [](DisplayManager& m, const StudioRequired<Bone>& bone) { return m.init(bone.native); })
        .method("getContentSize", &DisplayManager::getContentSize)
        .method("getBoundingBox", &DisplayManager::getBoundingBox)
        // The class of the first argument picks the form.
        .method("addDisplay", overloads(
            [](DisplayManager& m, Node* display, int index) { m.addDisplay(display, index); },
            [](DisplayManager& m, DisplayData* data, int index) { m.addDisplay(data, index); }))
        .method("containPoint", overloads(
            [](DisplayManager& m, const Vec2& point) { return m.containPoint(point); },
            [](DisplayManager& m, float x, float y) { return m.containPoint(x, y); }))
        .method("initDisplayList", [](DisplayManager& m, BoneData* data) { m.initDisplayList(data); })
        .method("changeDisplayWithIndex", &DisplayManager::changeDisplayWithIndex)
        .method("changeDisplayWithName", &DisplayManager::changeDisplayWithName)
        .method("isForceChangeDisplay", &DisplayManager::isForceChangeDisplay)
        .method("getDecorativeDisplayByIndex", &DisplayManager::getDecorativeDisplayByIndex)
        .method("getCurrentDisplayIndex", &DisplayManager::getCurrentDisplayIndex)
        .method("getAnchorPoint", &DisplayManager::getAnchorPoint)
        .method("getDecorativeDisplayList", &DisplayManager::getDecorativeDisplayList)
        .method("isVisible", &DisplayManager::isVisible)
        .method("setVisible", &DisplayManager::setVisible)
        .staticMethod("create", [](const StudioRequired<Bone>& bone) { return DisplayManager::create(bone.native); });
}

}  // namespace mosaic
