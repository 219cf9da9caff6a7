/*
 * Exposes the actions that take no time to scripts under cc, one function per class, through the
 * BindingContext passed in. ActionInstant comes first because the others descend from it, and
 * CallFunc comes before CallFuncN for the same reason.
 */
#include "engine/scripting/js-bindings/auto/ActionInstantBindings.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// Has no rows of its own; it joins the instants to FiniteTimeAction, which must already be
// registered.
void js_mosaic_ActionInstant_register(BindingContext& ctx) {
    ctx.cls<ActionInstant>("cc", "ActionInstant").parent<FiniteTimeAction>().noConstructor();
}

void js_mosaic_Show_register(BindingContext& ctx) {
    ctx.cls<Show>("cc", "Show").parent<ActionInstant>().constructor().extendable().staticMethod("create",
                                                                                                  &Show::create);
}

void js_mosaic_Hide_register(BindingContext& ctx) {
    ctx.cls<Hide>("cc", "Hide").parent<ActionInstant>().constructor().extendable().staticMethod("create",
                                                                                                  &Hide::create);
}

void js_mosaic_ToggleVisibility_register(BindingContext& ctx) {
    ctx.cls<ToggleVisibility>("cc", "ToggleVisibility")
        .parent<ActionInstant>()
        .constructor()
        .staticMethod("create", &ToggleVisibility::create);
}

// A C++ default argument is not part of a function pointer's type, so the default is restated
// here: create() acts as create(true). The init row is given no default.
void js_mosaic_RemoveSelf_register(BindingContext& ctx) {
    ctx.cls<RemoveSelf>("cc", "RemoveSelf")
        .parent<ActionInstant>()
        .constructor()
        .method("init", &RemoveSelf::init)
        .staticMethod("create", defaults(&RemoveSelf::create, true));
}

void js_mosaic_FlipX_register(BindingContext& ctx) {
    ctx.cls<FlipX>("cc", "FlipX")
        .parent<ActionInstant>()
        .constructor()
        .extendable()
        .method("initWithFlipX", &FlipX::initWithFlipX)
        .staticMethod("create", &FlipX::create);
}

void js_mosaic_FlipY_register(BindingContext& ctx) {
    ctx.cls<FlipY>("cc", "FlipY")
        .parent<ActionInstant>()
        .constructor()
        .extendable()
        .method("initWithFlipY", &FlipY::initWithFlipY)
        .staticMethod("create", &FlipY::create);
}

void js_mosaic_Place_register(BindingContext& ctx) {
    ctx.cls<Place>("cc", "Place")
        .parent<ActionInstant>()
        .constructor()
        .extendable()
        .method("initWithPosition", &Place::initWithPosition)
        .staticMethod("create", &Place::create);
}

// The script names of the two call-function classes differ from the native
// ones: cc._CallFunc is mosaic::CallFunc, cc.CallFunc is mosaic::CallFuncN.
void js_mosaic_CallFunc_register(BindingContext& ctx) {
    // The second argument is the script name and the third the native one; they are spelled out
    // because they differ.
    ctx.cls<CallFunc>("cc", "_CallFunc", "CallFunc")
        .parent<ActionInstant>()
        .constructor()
        .extendable()
        .method("execute", &CallFunc::execute);
}

// Scripts see cc.CallFunc as a child of cc._CallFunc, so execute is inherited. The parent is named
// by its native type, which makes the script names look reversed.
void js_mosaic_CallFuncN_register(BindingContext& ctx) {
    ctx.cls<CallFuncN>("cc", "CallFunc", "CallFuncN").parent<CallFunc>().constructor().extendable();
}

}  // namespace mosaic
