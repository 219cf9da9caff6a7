#include "engine/scripting/js-bindings/auto/AnimationBindings.h"

#include <string>

#include "engine/actions/Animation.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_Animation_register(BindingContext& ctx) {
    ctx.cls<Animation>("cc", "Animation")
        // The constructor is protected. A new animation is the created one
        // before init gave it its one loop; the extra reference balances the
        // binding's own autorelease (see cc.Node).
        .constructor([]() {
            Animation* made = Animation::create();
            if (made) {
                made->retain();
                made->setLoops(0);
            }
            return made;
        })
        .extendable()
        .method("getLoops", &Animation::getLoops)
        .method("addSpriteFrame", &Animation::addSpriteFrame)
        .method("setRestoreOriginalFrame", &Animation::setRestoreOriginalFrame)
        .method("clone", &Animation::clone)
        .method("getDuration", &Animation::getDuration)
        .method("initWithAnimationFrames", &Animation::initWithAnimationFrames)
        .method("init", &Animation::init)
        .method("setFrames", &Animation::setFrames)
        .method("getFrames", &Animation::getFrames)
        .method("setLoops", &Animation::setLoops)
        .method("setDelayPerUnit", &Animation::setDelayPerUnit)
        .method("addSpriteFrameWithFile", &Animation::addSpriteFrameWithFile)
        .method("getTotalDelayUnits", &Animation::getTotalDelayUnits)
        .method("getDelayPerUnit", &Animation::getDelayPerUnit)
        .method("initWithSpriteFrames", defaults(&Animation::initWithSpriteFrames, 0.0f, 1u))
        .method("getRestoreOriginalFrame", &Animation::getRestoreOriginalFrame)
        .method("addSpriteFrameWithTexture", &Animation::addSpriteFrameWithTexture)
        .staticMethod("createWithAnimationFrames", "create", overloads(
            []() { return Animation::create(); },
            [](const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
                return Animation::create(frames, delayPerUnit, loops);
            },
            [](const Vector<AnimationFrame*>& frames, float delayPerUnit) {
                return Animation::create(frames, delayPerUnit, 1);
            }))
        .staticMethod("createWithSpriteFrames", defaults(&Animation::createWithSpriteFrames, 0.0f, 1u));
}

void js_mosaic_AnimationFrame_register(BindingContext& ctx) {
    ctx.cls<AnimationFrame>("cc", "AnimationFrame")
        // The constructor is protected; an empty frame is the default one.
        .constructor([]() {
            AnimationFrame* made = AnimationFrame::create(nullptr, 0.0f, ValueMap());
            if (made) made->retain();
            return made;
        })
        .extendable()
        .method("setSpriteFrame", &AnimationFrame::setSpriteFrame)
        .method("getUserInfo", overloads([](AnimationFrame& f) -> ValueMap { return f.getUserInfo(); }))
        .method("setDelayUnits", &AnimationFrame::setDelayUnits)
        .method("clone", &AnimationFrame::clone)
        .method("getSpriteFrame", &AnimationFrame::getSpriteFrame)
        .method("getDelayUnits", &AnimationFrame::getDelayUnits)
        .method("setUserInfo", &AnimationFrame::setUserInfo)
        .method("initWithSpriteFrame", &AnimationFrame::initWithSpriteFrame)
        .staticMethod("create", &AnimationFrame::create);
}

}  // namespace mosaic
