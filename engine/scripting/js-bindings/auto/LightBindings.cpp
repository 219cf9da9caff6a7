#include "engine/scripting/js-bindings/auto/LightBindings.h"

#include "engine/foundation/Color.h"
#include "engine/foundation/Vec3.h"
#include "engine/scene/Light.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_BaseLight_register(BindingContext& ctx) {
    // The light type and the light flag travel as 32-bit integers.
    ctx.cls<BaseLight>("cc", "BaseLight")
        .parent<Node>()
        .noConstructor()
        .method("setEnabled", &BaseLight::setEnabled)
        .method("getIntensity", &BaseLight::getIntensity)
        .method("isEnabled", &BaseLight::isEnabled)
        .method("getLightType", [](BaseLight& l) { return static_cast<int>(l.getLightType()); })
        .method("setLightFlag", [](BaseLight& l, int flag) { l.setLightFlag(static_cast<LightFlag>(flag)); })
        .method("setIntensity", &BaseLight::setIntensity)
        .method("getLightFlag", [](BaseLight& l) { return static_cast<int>(l.getLightFlag()); });
}

void js_mosaic_DirectionLight_register(BindingContext& ctx) {
    ctx.cls<DirectionLight>("cc", "DirectionLight")
        .parent<BaseLight>()
        .constructor()
        .method("getDirection", &DirectionLight::getDirection)
        .method("getDirectionInWorld", &DirectionLight::getDirectionInWorld)
        .method("setDirection", &DirectionLight::setDirection)
        .staticMethod("create", &DirectionLight::create);
}

void js_mosaic_PointLight_register(BindingContext& ctx) {
    ctx.cls<PointLight>("cc", "PointLight")
        .parent<BaseLight>()
        .constructor()
        .method("getRange", &PointLight::getRange)
        .method("setRange", &PointLight::setRange)
        .staticMethod("create", &PointLight::create);
}

void js_mosaic_SpotLight_register(BindingContext& ctx) {
    ctx.cls<SpotLight>("cc", "SpotLight")
        .parent<BaseLight>()
        .constructor()
        .method("getRange", &SpotLight::getRange)
        .method("setDirection", &SpotLight::setDirection)
        .method("getCosInnerAngle", &SpotLight::getCosInnerAngle)
        .method("getOuterAngle", &SpotLight::getOuterAngle)
        .method("getInnerAngle", &SpotLight::getInnerAngle)
        .method("getDirection", &SpotLight::getDirection)
        .method("getCosOuterAngle", &SpotLight::getCosOuterAngle)
        .method("setOuterAngle", &SpotLight::setOuterAngle)
        .method("setInnerAngle", &SpotLight::setInnerAngle)
        .method("getDirectionInWorld", &SpotLight::getDirectionInWorld)
        .method("setRange", &SpotLight::setRange)
        .staticMethod("create", &SpotLight::create);
}

void js_mosaic_AmbientLight_register(BindingContext& ctx) {
    ctx.cls<AmbientLight>("cc", "AmbientLight")
        .parent<BaseLight>()
        .constructor()
        .staticMethod("create", &AmbientLight::create);
}

}  // namespace mosaic
