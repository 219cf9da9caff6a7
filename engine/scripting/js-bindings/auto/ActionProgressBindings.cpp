#include "engine/scripting/js-bindings/auto/ActionProgressBindings.h"

#include "engine/actions/ActionProgressTimer.h"
#include "engine/actions/ActionTween.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_ProgressTo_register(BindingContext& ctx) {
    ctx.cls<ProgressTo>("cc", "ProgressTo")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration", &ProgressTo::initWithDuration)
        .staticMethod("create", &ProgressTo::create);
}

void js_mosaic_ProgressFromTo_register(BindingContext& ctx) {
    ctx.cls<ProgressFromTo>("cc", "ProgressFromTo")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration", &ProgressFromTo::initWithDuration)
        .staticMethod("create", &ProgressFromTo::create);
}

void js_mosaic_ActionTween_register(BindingContext& ctx) {
    ctx.cls<ActionTween>("cc", "ActionTween")
        .parent<ActionInterval>()
        .noConstructor()
        .extendSnippet()
        .method("initWithDuration", &ActionTween::initWithDuration)
        .staticMethod("create", &ActionTween::create);
}

}  // namespace mosaic
