#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3D.h"
#include "engine/scripting/js-bindings/auto/Binding3DArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"

namespace mosaic {

void js_mosaic_3d_Animation3D_register(BindingContext& ctx) {
    using A = Animation3D;
    ctx.cls<A>("jsb", "Animation3D")
        .constructor()
        .method("initWithFile", &A::initWithFile)
        .method("init", [](A&, const Animation3DData&) {})
        .method("getBoneCurveByName", &A::getBoneCurveByName)
        .method("getDuration", &A::getDuration);
}

void js_mosaic_3d_Animate3D_register(BindingContext& ctx) {
    using A = Animate3D;
    ctx.cls<A>("jsb", "Animate3D")
        .parent<ActionInterval>()
        .constructor()
        .method("setKeyFrameUserInfo", &A::setKeyFrameUserInfo)
        .method("getSpeed", &A::getSpeed)
        .method("setQuality", &A::setQuality)
        .method("setWeight", &A::setWeight)
        .method("removeFromMap", &A::removeFromMap)
        .method("initWithFrames", &A::initWithFrames)
        .method("getOriginInterval", &A::getOriginInterval)
        .method("setSpeed", &A::setSpeed)
        .method("init", overloads([](A& a, Animation3D* animation) { return a.init(animation); },
                                  [](A& a, Animation3D* animation, float from, float duration) {
                                      return a.init(animation, from, duration);
                                  }))
        .method("setOriginInterval", &A::setOriginInterval)
        .method("getWeight", &A::getWeight)
        .method("getQuality", &A::getQuality)
        .staticMethod("create", overloads(
            [](Animation3D* animation) { return A::create(animation); },
            [](Animation3D* animation, float from, float duration) { return A::create(animation, from, duration); }))
        .staticMethod("getTransitionTime", &A::getTransitionTime)
        .staticMethod("createWithFrames", defaults([](Animation3D* animation, int start, int end, float frameRate) {
            return A::createWithFrames(animation, start, end, frameRate);
        }, 30.0f))
        .staticMethod("setTransitionTime", &A::setTransitionTime);
}

}  // namespace mosaic
