/*
 * Registers the progress timer with scripts as a node class that can be constructed, extended or
 * obtained from create. Percentage, sprite, midpoint and bar change rate bind straight to the
 * engine's accessors, while the type is cast between the engine's enum and an int in both
 * directions.
 */
#include "engine/scripting/js-bindings/auto/ProgressTimerBindings.h"

#include "engine/foundation/Vec2.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// setReverseDirection sits inside overloads although it has one form, because that decides the
// error text for a wrong argument count. Binding the member directly, as its neighbours do, would
// change what scripts see.
void js_mosaic_ProgressTimer_register(BindingContext& ctx) {
    // The type travels as a plain int both ways; the engine draws only the
    // values it knows.
    ctx.cls<ProgressTimer>("cc", "ProgressTimer")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("initWithSprite", &ProgressTimer::initWithSprite)
        .method("isReverseDirection", &ProgressTimer::isReverseDirection)
        .method("setBarChangeRate", &ProgressTimer::setBarChangeRate)
        .method("getPercentage", &ProgressTimer::getPercentage)
        .method("setSprite", &ProgressTimer::setSprite)
        .method("getType", [](ProgressTimer& p) { return static_cast<int>(p.getType()); })
        .method("getSprite", &ProgressTimer::getSprite)
        .method("setMidpoint", &ProgressTimer::setMidpoint)
        .method("getBarChangeRate", &ProgressTimer::getBarChangeRate)
        // Its count error is the short text.
        .method("setReverseDirection",
                overloads([](ProgressTimer& p, bool reverse) { p.setReverseDirection(reverse); }))
        .method("getMidpoint", &ProgressTimer::getMidpoint)
        .method("setPercentage", &ProgressTimer::setPercentage)
        .method("setType", [](ProgressTimer& p, int type) { p.setType(static_cast<ProgressTimer::Type>(type)); })
        .staticMethod("create", &ProgressTimer::create);
}

}  // namespace mosaic
