#include "engine/scripting/js-bindings/auto/TouchBindings.h"

#include "engine/foundation/Touch.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_Touch_register(BindingContext& ctx) {
    ctx.cls<Touch>("cc", "Touch")
        .constructor()
        .method("getPreviousLocationInView", &Touch::getPreviousLocationInView)
        .method("getLocation", &Touch::getLocation)
        .method("getDelta", &Touch::getDelta)
        .method("getStartLocationInView", &Touch::getStartLocationInView)
        .method("getCurrentForce", &Touch::getCurrentForce)
        .method("getStartLocation", &Touch::getStartLocation)
        .method("getID", &Touch::getID)
        .method("setTouchInfo", overloads(
            [](Touch& t, int id, float x, float y) { t.setTouchInfo(id, x, y); },
            [](Touch& t, int id, float x, float y, float force, float maxForce) {
                t.setTouchInfo(id, x, y, force, maxForce);
            }))
        .method("getMaxForce", &Touch::getMaxForce)
        .method("getLocationInView", &Touch::getLocationInView)
        .method("getPreviousLocation", &Touch::getPreviousLocation);
}

}  // namespace mosaic
