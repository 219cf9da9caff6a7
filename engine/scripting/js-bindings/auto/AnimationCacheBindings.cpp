#include "engine/scripting/js-bindings/auto/AnimationCacheBindings.h"

#include <string>

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_AnimationCache_register(BindingContext& ctx) {
    ctx.cls<AnimationCache>("cc", "AnimationCache")
        .constructor()
        .extendable()
        .method("getAnimation", &AnimationCache::getAnimation)
        .method("addAnimation", &AnimationCache::addAnimation)
        .method("init", &AnimationCache::init)
        .method("addAnimationsWithDictionary", &AnimationCache::addAnimationsWithDictionary)
        .method("removeAnimation", &AnimationCache::removeAnimation)
        .method("addAnimations", "addAnimationsWithFile", &AnimationCache::addAnimationsWithFile)
        .staticMethod("destroyInstance", &AnimationCache::destroyInstance)
        .staticMethod("getInstance", &AnimationCache::getInstance);
}

}  // namespace mosaic
