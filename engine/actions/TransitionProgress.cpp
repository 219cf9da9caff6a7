#include "engine/actions/TransitionProgress.h"

#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgressTimer.h"
#include "engine/foundation/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace mosaic {

namespace {

constexpr GLuint kProgressDepthStencilFormat = 0x88F0;  // GL_DEPTH24_STENCIL8

struct ProgressShape {
    ProgressTimer::Type type;
    bool setReverse;
    bool reverse;
    bool setBar;
    Vec2 midpoint;
    Vec2 barChangeRate;
    float percentage;
};

ProgressTimer* makeShapedProgressNode(RenderTexture* texture, const ProgressShape& shape) {
    ProgressTimer* node = ProgressTimer::create(texture->getSprite());
    if (!node) return nullptr;
    node->getSprite()->setFlippedY(true);
    node->setType(shape.type);
    if (shape.setReverse) node->setReverseDirection(shape.reverse);
    if (shape.setBar) {
        node->setMidpoint(shape.midpoint);
        node->setBarChangeRate(shape.barChangeRate);
    }
    node->setPercentage(shape.percentage);
    const Size size = Director::getInstance()->getWinSize();
    node->setPosition(size.width / 2, size.height / 2);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    return node;
}

}  // namespace

TransitionProgress* TransitionProgress::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionProgress(),
                            [&](TransitionProgress& t) { return t.initWithDuration(duration, scene); });
}
TransitionProgressRadialCCW* TransitionProgressRadialCCW::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionProgressRadialCCW(),
                            [&](TransitionProgressRadialCCW& t) { return t.initWithDuration(duration, scene); });
}
TransitionProgressRadialCW* TransitionProgressRadialCW::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionProgressRadialCW(),
                            [&](TransitionProgressRadialCW& t) { return t.initWithDuration(duration, scene); });
}
TransitionProgressHorizontal* TransitionProgressHorizontal::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionProgressHorizontal(),
                            [&](TransitionProgressHorizontal& t) { return t.initWithDuration(duration, scene); });
}
TransitionProgressVertical* TransitionProgressVertical::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionProgressVertical(),
                            [&](TransitionProgressVertical& t) { return t.initWithDuration(duration, scene); });
}
TransitionProgressInOut* TransitionProgressInOut::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionProgressInOut(),
                            [&](TransitionProgressInOut& t) { return t.initWithDuration(duration, scene); });
}
TransitionProgressOutIn* TransitionProgressOutIn::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionProgressOutIn(),
                            [&](TransitionProgressOutIn& t) { return t.initWithDuration(duration, scene); });
}

void TransitionProgress::chooseSceneOrder() { _isInSceneOnTop = false; }
void TransitionProgressInOut::chooseSceneOrder() { _isInSceneOnTop = false; }

void TransitionProgress::configureProgress() {
    _sceneToBeModified = _outScene;
    _from = 100;
    _to = 0;
}

void TransitionProgressInOut::configureProgress() {
    _sceneToBeModified = _inScene;
    _from = 0;
    _to = 100;
}

ProgressTimer* TransitionProgress::makeProgressNode(RenderTexture*) { return nullptr; }

void TransitionProgress::enterTransition() {
    configureProgress();

    const Size size = _director->getWinSize();
    RenderTexture* texture = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                                   Texture2D::PixelFormat::RGBA8888, kProgressDepthStencilFormat);
    ProgressTimer* node = nullptr;
    if (texture) {
        texture->getSprite()->setAnchorPoint(Vec2(0.5f, 0.5f));
        texture->setPosition(size.width / 2, size.height / 2);
        texture->setAnchorPoint(Vec2(0.5f, 0.5f));
        texture->beginWithClear(0, 0, 0, 1);
        _sceneToBeModified->visit();
        texture->end();
        if (_sceneToBeModified == _outScene) hideOutShowIn();
        node = makeProgressNode(texture);
    }
    if (!node) {
        // No picture or no timer to show it: hand over now instead of leaving
        // the transition, and with it all input, stuck.
        hideOutShowIn();
        finish();
        return;
    }
    node->runAction(Sequence::create(ProgressFromTo::create(_duration, _from, _to),
                                     CallFunc::create([this] { finish(); })));
    addChild(node, 2, kTransitionProgressNodeTag);
}

void TransitionProgress::onExit() {
    removeChildByTag(kTransitionProgressNodeTag, true);
    TransitionScene::onExit();
}

ProgressTimer* TransitionProgressRadialCCW::makeProgressNode(RenderTexture* texture) {
    return makeShapedProgressNode(texture, {ProgressTimer::Type::RADIAL, true, false, false, {}, {}, 100});
}
ProgressTimer* TransitionProgressRadialCW::makeProgressNode(RenderTexture* texture) {
    return makeShapedProgressNode(texture, {ProgressTimer::Type::RADIAL, true, true, false, {}, {}, 100});
}
ProgressTimer* TransitionProgressHorizontal::makeProgressNode(RenderTexture* texture) {
    return makeShapedProgressNode(texture,
                                  {ProgressTimer::Type::BAR, false, false, true, Vec2(1, 0), Vec2(1, 0), 100});
}
ProgressTimer* TransitionProgressVertical::makeProgressNode(RenderTexture* texture) {
    return makeShapedProgressNode(texture,
                                  {ProgressTimer::Type::BAR, false, false, true, Vec2(0, 0), Vec2(0, 1), 100});
}
ProgressTimer* TransitionProgressInOut::makeProgressNode(RenderTexture* texture) {
    return makeShapedProgressNode(texture,
                                  {ProgressTimer::Type::BAR, false, false, true, Vec2(0.5f, 0.5f), Vec2(1, 1), 0});
}
ProgressTimer* TransitionProgressOutIn::makeProgressNode(RenderTexture* texture) {
    return makeShapedProgressNode(texture,
                                  {ProgressTimer::Type::BAR, false, false, true, Vec2(0.5f, 0.5f), Vec2(1, 1), 100});
}

}  // namespace mosaic
