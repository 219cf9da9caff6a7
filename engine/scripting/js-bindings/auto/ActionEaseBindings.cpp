/*
 * Registers the ease actions, which wrap an inner action, as script classes. Two templates
 * describe the concrete eases that differ only in type, name and parent, while the bases and
 * cc.EaseBezierAction are written out because they have rows of their own. The classes form a tree
 * under cc.ActionEase, and each description names its parent, so a base must be registered before
 * the eases below it, and cc.ActionInterval before them all. A wrong parent argument in a one-line
 * function would still give a working create but the wrong inherited methods.
 */
#include "engine/scripting/js-bindings/auto/ActionEaseBindings.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {
namespace {

// A concrete ease of one inner action: "ctor", the extend snippet and a
// single-form create (a new script object per call).
template <class E, class P>
void actionEaseBindingsSimple(BindingContext& ctx, const char* name) {
    // The word template before parent is required because the type returned by cls<E> depends on
    // E; without it the compiler would read the angle bracket as a less-than sign. &E::create is
    // bound without a cast, so this helper fits only classes whose create has one form; an
    // overloaded create would not compile here.
    ctx.cls<E>("cc", name).template parent<P>().constructor().extendable().staticMethod("create", &E::create);
}

// The elastic eases: create takes the period or leaves the default 0.3;
// the form is chosen by the argument count and the result is the bound
// object of the new ease.
template <class E>
void actionEaseBindingsElastic(BindingContext& ctx, const char* name) {
    // Lambdas are needed because a pointer to create would either be ambiguous or lose its default
    // argument. For example, create(action, 0.5) reaches the two-argument lambda and
    // create(action) the other, where the C++ side supplies the period. The parent is fixed to
    // EaseElastic, so the period accessors are inherited by each ease made here.
    ctx.cls<E>("cc", name)
        .template parent<EaseElastic>()
        .constructor()
        .extendable()
        .staticMethod("create", overloads([](ActionInterval* action, float period) { return E::create(action, period); },
                                          [](ActionInterval* action) { return E::create(action); }));
}

}  // namespace

// Root of the ease classes: getInnerAction is registered only here, and the other eases reach it
// through their parents.
void js_mosaic_ActionEase_register(BindingContext& ctx) {
    ctx.cls<ActionEase>("cc", "ActionEase")
        .parent<ActionInterval>()
        .noConstructor()
        .method("initWithAction", &ActionEase::initWithAction)
        .method("getInnerAction", &ActionEase::getInnerAction);
}

// Registers its own initWithAction row under the same name as the one on cc.ActionEase, so for
// this class and its kinds the row here is found first. Scripts cannot use new on it but still
// have the static create.
void js_mosaic_EaseRateAction_register(BindingContext& ctx) {
    ctx.cls<EaseRateAction>("cc", "EaseRateAction")
        .parent<ActionEase>()
        .noConstructor()
        .method("setRate", &EaseRateAction::setRate)
        .method("initWithAction", &EaseRateAction::initWithAction)
        .method("getRate", &EaseRateAction::getRate)
        .staticMethod("create", &EaseRateAction::create);
}

// The default period is passed to defaults explicitly because a member pointer drops C++ default
// arguments: initWithAction(action) runs with EaseElastic::DEFAULT_PERIOD. There is no create row
// here; the elastic kinds bring their own.
void js_mosaic_EaseElastic_register(BindingContext& ctx) {
    ctx.cls<EaseElastic>("cc", "EaseElastic")
        .parent<ActionEase>()
        .noConstructor()
        .method("setPeriod", &EaseElastic::setPeriod)
        .method("initWithAction", defaults(&EaseElastic::initWithAction, EaseElastic::DEFAULT_PERIOD))
        .method("getPeriod", &EaseElastic::getPeriod);
}

// Adds no methods; it exists as the shared parent of the three bounce eases, so a row added here
// would reach all of them.
void js_mosaic_EaseBounce_register(BindingContext& ctx) {
    ctx.cls<EaseBounce>("cc", "EaseBounce").parent<ActionEase>().noConstructor();
}

// Written out instead of using the simple helper because it has a setter beyond create. Scripts
// look the setter up by this exact string, so changing its spelling would break their calls.
void js_mosaic_EaseBezierAction_register(BindingContext& ctx) {
    ctx.cls<EaseBezierAction>("cc", "EaseBezierAction")
        .parent<ActionEase>()
        .constructor()
        .extendable()
        .method("setBezierParamer", &EaseBezierAction::setBezierParamer)
        .staticMethod("create", &EaseBezierAction::create);
}

// EaseIn, EaseOut and EaseInOut name EaseRateAction as parent, which is how they get setRate and
// getRate without rows of their own.
void js_mosaic_EaseIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseIn, EaseRateAction>(ctx, "EaseIn"); }

void js_mosaic_EaseOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseOut, EaseRateAction>(ctx, "EaseOut"); }

void js_mosaic_EaseInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseInOut, EaseRateAction>(ctx, "EaseInOut"); }

// From here to the cubic eases the parent is ActionEase itself, so these classes offer no rate or
// period accessors to scripts.
void js_mosaic_EaseExponentialIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseExponentialIn, ActionEase>(ctx, "EaseExponentialIn"); }

void js_mosaic_EaseExponentialOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseExponentialOut, ActionEase>(ctx, "EaseExponentialOut"); }

void js_mosaic_EaseExponentialInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseExponentialInOut, ActionEase>(ctx, "EaseExponentialInOut"); }

void js_mosaic_EaseSineIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseSineIn, ActionEase>(ctx, "EaseSineIn"); }

void js_mosaic_EaseSineOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseSineOut, ActionEase>(ctx, "EaseSineOut"); }

void js_mosaic_EaseSineInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseSineInOut, ActionEase>(ctx, "EaseSineInOut"); }

void js_mosaic_EaseBackIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseBackIn, ActionEase>(ctx, "EaseBackIn"); }

void js_mosaic_EaseBackOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseBackOut, ActionEase>(ctx, "EaseBackOut"); }

void js_mosaic_EaseBackInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseBackInOut, ActionEase>(ctx, "EaseBackInOut"); }

void js_mosaic_EaseQuadraticActionIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseQuadraticActionIn, ActionEase>(ctx, "EaseQuadraticActionIn"); }

void js_mosaic_EaseQuadraticActionOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseQuadraticActionOut, ActionEase>(ctx, "EaseQuadraticActionOut"); }

void js_mosaic_EaseQuadraticActionInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseQuadraticActionInOut, ActionEase>(ctx, "EaseQuadraticActionInOut"); }

void js_mosaic_EaseQuarticActionIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseQuarticActionIn, ActionEase>(ctx, "EaseQuarticActionIn"); }

void js_mosaic_EaseQuarticActionOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseQuarticActionOut, ActionEase>(ctx, "EaseQuarticActionOut"); }

void js_mosaic_EaseQuarticActionInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseQuarticActionInOut, ActionEase>(ctx, "EaseQuarticActionInOut"); }

void js_mosaic_EaseQuinticActionIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseQuinticActionIn, ActionEase>(ctx, "EaseQuinticActionIn"); }

void js_mosaic_EaseQuinticActionOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseQuinticActionOut, ActionEase>(ctx, "EaseQuinticActionOut"); }

void js_mosaic_EaseQuinticActionInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseQuinticActionInOut, ActionEase>(ctx, "EaseQuinticActionInOut"); }

void js_mosaic_EaseCircleActionIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseCircleActionIn, ActionEase>(ctx, "EaseCircleActionIn"); }

void js_mosaic_EaseCircleActionOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseCircleActionOut, ActionEase>(ctx, "EaseCircleActionOut"); }

void js_mosaic_EaseCircleActionInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseCircleActionInOut, ActionEase>(ctx, "EaseCircleActionInOut"); }

void js_mosaic_EaseCubicActionIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseCubicActionIn, ActionEase>(ctx, "EaseCubicActionIn"); }

void js_mosaic_EaseCubicActionOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseCubicActionOut, ActionEase>(ctx, "EaseCubicActionOut"); }

void js_mosaic_EaseCubicActionInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseCubicActionInOut, ActionEase>(ctx, "EaseCubicActionInOut"); }

// The bounce eases hang below EaseBounce, so js_mosaic_EaseBounce_register has to run before these
// three.
void js_mosaic_EaseBounceIn_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseBounceIn, EaseBounce>(ctx, "EaseBounceIn"); }

void js_mosaic_EaseBounceOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseBounceOut, EaseBounce>(ctx, "EaseBounceOut"); }

void js_mosaic_EaseBounceInOut_register(BindingContext& ctx) { actionEaseBindingsSimple<EaseBounceInOut, EaseBounce>(ctx, "EaseBounceInOut"); }

// The elastic helper takes no parent argument; js_mosaic_EaseElastic_register must already have
// run when these three are called.
void js_mosaic_EaseElasticIn_register(BindingContext& ctx) { actionEaseBindingsElastic<EaseElasticIn>(ctx, "EaseElasticIn"); }

void js_mosaic_EaseElasticOut_register(BindingContext& ctx) { actionEaseBindingsElastic<EaseElasticOut>(ctx, "EaseElasticOut"); }

void js_mosaic_EaseElasticInOut_register(BindingContext& ctx) { actionEaseBindingsElastic<EaseElasticInOut>(ctx, "EaseElasticInOut"); }

}  // namespace mosaic
