/*
 * Describes the two camera actions to scripts. The eye, center and up accessors are registered
 * once on cc.ActionCamera and reach cc.OrbitCamera through its parent row, so the first function
 * has to run before the second.
 */
#include "engine/scripting/js-bindings/auto/ActionCameraBindings.h"

#include "engine/actions/ActionCamera.h"
#include "engine/foundation/Vec3.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// setEye is overloaded in C++, so its bare name has no single address to bind; the two lambdas
// pick one form each. A script call setEye(0, 0, 10) has three arguments and takes the float form,
// while setEye(point) takes the Vec3 form.
void js_mosaic_ActionCamera_register(BindingContext& ctx) {
    ctx.cls<ActionCamera>("cc", "ActionCamera")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("setEye", overloads([](ActionCamera& c, const Vec3& eye) { c.setEye(eye); },
                                    [](ActionCamera& c, float x, float y, float z) { c.setEye(x, y, z); }))
        .method("getEye", &ActionCamera::getEye)
        .method("setUp", &ActionCamera::setUp)
        .method("getCenter", &ActionCamera::getCenter)
        .method("setCenter", &ActionCamera::setCenter)
        .method("getUp", &ActionCamera::getUp);
}

void js_mosaic_OrbitCamera_register(BindingContext& ctx) {
    // sphericalRadius answers through three out-parameters, which no script
    // argument can be: the row exists and always fails its conversions.
    ctx.cls<OrbitCamera>("cc", "OrbitCamera")
        .parent<ActionCamera>()
        .constructor()
        .extendable()
        .method("sphericalRadius", [](OrbitCamera& c, float* r, float* zenith,
                                      float* azimuth) { c.sphericalRadius(r, zenith, azimuth); })
        .method("initWithDuration", &OrbitCamera::initWithDuration)
        .staticMethod("create", &OrbitCamera::create);
}

}  // namespace mosaic
