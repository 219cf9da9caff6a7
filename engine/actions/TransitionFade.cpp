#include "engine/actions/TransitionFade.h"

#include <new>

#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/foundation/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace mosaic {

namespace {
constexpr GLuint kFadeDepthStencilFormat = 0x88F0;  // GL_DEPTH24_STENCIL8

// A window-sized picture of the scene, centred on the window; null when the
// render texture cannot be made.
RenderTexture* captureTransitionPicture(Scene* scene, const Size& size) {
    RenderTexture* picture = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                                   Texture2D::PixelFormat::RGBA8888, kFadeDepthStencilFormat);
    if (!picture) return nullptr;
    picture->getSprite()->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(size.width / 2, size.height / 2);
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->begin();
    scene->visit();
    picture->end();
    return picture;
}
// A fade cut short still runs its actions on the layer, which would keep it
// alive once it leaves the transition.
void stopUnfinishedFadeLayer(Node* transition, bool handedOver) {
    Node* layer = transition->getChildByTag(kTransitionFadeLayerTag);
    if (layer && !handedOver) layer->cleanup();
}

}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return initAutoreleased(new (std::nothrow) TransitionFade(),
                            [&](TransitionFade& t) { return t.initWithDuration(duration, scene, color); });
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B(0, 0, 0));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, Color3B(0, 0, 0));
}

void TransitionFade::enterTransition() {
    LayerColor* layer = LayerColor::create(_color);
    if (!layer) {
        // Without the layer the fade has nothing to run; hand over at once so
        // the dispatcher does not stay off.
        hideOutShowIn();
        finish();
        return;
    }
    _inScene->setVisible(false);
    addChild(layer, 2, kTransitionFadeLayerTag);
    Node* fader = getChildByTag(kTransitionFadeLayerTag);
    const float half = _duration / 2;
    fader->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                      FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    stopUnfinishedFadeLayer(this, _handedOver);
    removeChildByTag(kTransitionFadeLayerTag, false);
}

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionCrossFade(),
                            [&](TransitionCrossFade& t) { return t.initWithDuration(duration, scene); });
}

void TransitionCrossFade::draw(Renderer*, const Mat4&, uint32_t) {
    // Only the pictures on the layer are shown.
}

void TransitionCrossFade::enterTransition() {
    const Size size = _director->getWinSize();
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    RenderTexture* inPicture = layer ? captureTransitionPicture(_inScene, size) : nullptr;
    RenderTexture* outPicture = inPicture ? captureTransitionPicture(_outScene, size) : nullptr;
    if (!outPicture) {
        // No pictures, nothing to fade: end now rather than leave the
        // transition (and with it all input) stuck.
        hideOutShowIn();
        finish();
        return;
    }

    inPicture->getSprite()->setBlendFunc(BlendFunc{GL_ONE, GL_ONE});
    outPicture->getSprite()->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    layer->addChild(inPicture);
    layer->addChild(outPicture);
    inPicture->getSprite()->setOpacity(255);
    outPicture->getSprite()->setOpacity(255);

    outPicture->getSprite()->runAction(Sequence::create(FadeTo::create(_duration, 0),
                                                        CallFunc::create([this] { hideOutShowIn(); }),
                                                        CallFunc::create([this] { finish(); })));
    addChild(layer, 2, kTransitionFadeLayerTag);
}

void TransitionCrossFade::onExit() {
    stopUnfinishedFadeLayer(this, _handedOver);
    removeChildByTag(kTransitionFadeLayerTag, false);
    TransitionScene::onExit();
}

}  // namespace mosaic
