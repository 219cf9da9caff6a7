/*
 * Gives scripts cc.Action and three of its direct kinds, with one function filling in one class
 * description on the binding context. Each row pairs a script-side name with a member pointer or a
 * small lambda, so a script call passes through the toolkit's conversions to the C++ method. The
 * functions share nothing but the context they are handed, and the parent rows make their order
 * matter.
 */
#include "engine/scripting/js-bindings/auto/ActionBindings.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/foundation/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// clone and reverse are bound through lambdas on Action&, so the compiler resolves the call and
// its return type instead of one named member pointer.
void js_mosaic_Action_register(BindingContext& ctx) {
    ctx.cls<Action>("cc", "Action")
        .constructor()
        .extendable()
        .method("startWithTarget", &Action::startWithTarget)
        .method("setOriginalTarget", &Action::setOriginalTarget)
        .method("clone", [](Action& a) { return a.clone(); })
        .method("getOriginalTarget", &Action::getOriginalTarget)
        .method("stop", &Action::stop)
        .method("update", &Action::update)
        .method("getTarget", &Action::getTarget)
        .method("getFlags", &Action::getFlags)
        .method("step", &Action::step)
        .method("setTag", &Action::setTag)
        .method("getTag", &Action::getTag)
        .method("setTarget", &Action::setTarget)
        .method("isDone", &Action::isDone)
        .method("setFlags", &Action::setFlags)
        .method("reverse", [](Action& a) { return a.reverse(); });
}

// The duration rows sit on this class so that classes registered with it as parent inherit them.
void js_mosaic_FiniteTimeAction_register(BindingContext& ctx) {
    ctx.cls<FiniteTimeAction>("cc", "FiniteTimeAction")
        .parent<Action>()
        .noConstructor()
        .method("setDuration", &FiniteTimeAction::setDuration)
        .method("getDuration", &FiniteTimeAction::getDuration);
}

// The speed accessors are the two rows here that carry two names each. Unlike cc.Action and
// cc.Follow, this class is not marked extendable.
void js_mosaic_Speed_register(BindingContext& ctx) {
    ctx.cls<Speed>("cc", "Speed")
        .parent<Action>()
        .constructor()
        .method("_setSpeed", "setSpeed", &Speed::setSpeed)
        .method("setInnerAction", &Speed::setInnerAction)
        .method("_getSpeed", "getSpeed", &Speed::getSpeed)
        .method("initWithAction", &Speed::initWithAction)
        .method("getInnerAction", &Speed::getInnerAction)
        .staticMethod("create", &Speed::create);
}

// A function pointer carries no C++ default arguments, so the boundary default is restated for
// both rows: create(node) runs as create(node, Rect::ZERO).
void js_mosaic_Follow_register(BindingContext& ctx) {
    ctx.cls<Follow>("cc", "Follow")
        .parent<Action>()
        .constructor()
        .extendable()
        .method("setBoundarySet", &Follow::setBoundarySet)
        .method("initWithTarget", defaults(&Follow::initWithTarget, Rect::ZERO))
        .method("isBoundarySet", &Follow::isBoundarySet)
        .staticMethod("create", defaults(&Follow::create, Rect::ZERO));
}

}  // namespace mosaic
