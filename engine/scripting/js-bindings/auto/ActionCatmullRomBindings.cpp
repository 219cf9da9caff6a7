#include "engine/scripting/js-bindings/auto/ActionCatmullRomBindings.h"

#include "engine/actions/ActionCatmullRom.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_CardinalSplineTo_register(BindingContext& ctx) {
    // The point array has no script class: getPoints answers null for it
    // as for an action without points.
    ctx.cls<CardinalSplineTo>("cc", "CardinalSplineTo")
        .parent<ActionInterval>()
        .constructor()
        .method("getPoints", &CardinalSplineTo::getPoints)
        .method("updatePosition", &CardinalSplineTo::updatePosition);
}

void js_mosaic_CardinalSplineBy_register(BindingContext& ctx) {
    ctx.cls<CardinalSplineBy>("cc", "CardinalSplineBy").parent<CardinalSplineTo>().constructor();
}

void js_mosaic_CatmullRomTo_register(BindingContext& ctx) {
    ctx.cls<CatmullRomTo>("cc", "CatmullRomTo").parent<CardinalSplineTo>().noConstructor();
}

void js_mosaic_CatmullRomBy_register(BindingContext& ctx) {
    ctx.cls<CatmullRomBy>("cc", "CatmullRomBy").parent<CardinalSplineBy>().noConstructor();
}

}  // namespace mosaic
