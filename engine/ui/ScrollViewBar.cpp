#include "engine/ui/ScrollViewBar.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/foundation/NumberCast.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Utils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

namespace mosaic {
namespace ui {

namespace {
// A white half disc of 12 x 6 pixels, flat side down, and a white strip of
// 12 x 1 pixels (PNG).
const char* kScrollBarHalfCircleImage = "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAGCAYAAAD37n+BAAAAPElEQVR42mP4//8/AxIuBeIzQPwTis9AxeBqYAxlqCQucAaqBq4Bn2JkTQwwZxALSok1HW4LA9RzxIKfADALD2ojh991AAAAAElFTkSuQmCC";
const char* kScrollBarBodyImage = "iVBORw0KGgoAAAANSUhEUgAAAAwAAAABCAYAAADq6085AAAADElEQVR42mP4TyIAAJPVL9H9FOSBAAAAAElFTkSuQmCC";

const Color3B kScrollBarDefaultColor(52, 65, 87);
const uint8_t kScrollBarDefaultOpacity = 102;
const float kScrollBarDefaultMargin = 20.0f;
const float kScrollBarDefaultAutoHideTime = 0.2f;
const float kScrollBarShrinkFactor = 20.0f;
}  // namespace

ScrollViewBar::ScrollViewBar(ScrollView* parent, ScrollView::Direction direction)
    : _parent(parent), _direction(direction) {
    _opacity = kScrollBarDefaultOpacity;
    _marginFromBoundary = kScrollBarDefaultMargin;
    _marginForLength = kScrollBarDefaultMargin;
    _autoHideTime = kScrollBarDefaultAutoHideTime;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    if (_parent) _parent->_followingBars.push_back(this);
}

ScrollViewBar::~ScrollViewBar() {
    if (!_parent) return;
    auto& bars = _parent->_followingBars;
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
}

ScrollViewBar* ScrollViewBar::create(ScrollView* parent, ScrollView::Direction direction) {
    return initAutoreleased(new (std::nothrow) ScrollViewBar(parent, direction),
                            [&](ScrollViewBar& bar) { return bar.init(); });
}

bool ScrollViewBar::init() {
    if (!ProtectedNode::init() ||
        !chargeOwnContent(ContentCosts::kScrollViewBarBytes, "a scroll bar"))
        return false;
    _upperHalfCircle = utils::createSpriteFromBase64(kScrollBarHalfCircleImage);
    if (!_upperHalfCircle) return false;
    _upperHalfCircle->setAnchorPoint(Vec2(0.5f, 0.0f));
    addProtectedChild(_upperHalfCircle);

    _lowerHalfCircle = Sprite::createWithTexture(_upperHalfCircle->getTexture(), _upperHalfCircle->getTextureRect(),
                                                 _upperHalfCircle->isTextureRectRotated());
    if (!_lowerHalfCircle) return false;
    _lowerHalfCircle->setScaleY(-1.0f);
    _lowerHalfCircle->setAnchorPoint(Vec2(0.5f, 0.0f));
    addProtectedChild(_lowerHalfCircle);

    _body = utils::createSpriteFromBase64(kScrollBarBodyImage);
    if (!_body) return false;
    _body->setAnchorPoint(Vec2(0.5f, 0.0f));
    addProtectedChild(_body);

    setColor(kScrollBarDefaultColor);
    onScrolled(Vec2::ZERO);
    ProtectedNode::setOpacity(0);
    _autoHideRemainingTime = 0.0f;

    if (_direction == ScrollView::Direction::HORIZONTAL) setRotation(90.0f);
    return true;
}

void ScrollViewBar::onEnter() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    ProtectedNode::onEnter();
    scheduleUpdate();
}

void ScrollViewBar::update(float deltaTime) { processAutoHide(deltaTime); }

void ScrollViewBar::setPositionFromCorner(const Vec2& positionFromCorner) {
    if (_direction == ScrollView::Direction::VERTICAL) {
        _marginForLength = positionFromCorner.y;
        _marginFromBoundary = positionFromCorner.x;
    } else {
        _marginForLength = positionFromCorner.x;
        _marginFromBoundary = positionFromCorner.y;
    }
}

Vec2 ScrollViewBar::getPositionFromCorner() const {
    if (_direction == ScrollView::Direction::VERTICAL) return Vec2(_marginFromBoundary, _marginForLength);
    return Vec2(_marginForLength, _marginFromBoundary);
}

void ScrollViewBar::setWidth(float width) {
    if (!hasImages()) return;
    const float scale = width / _body->getContentSize().width;
    _body->setScaleX(scale);
    _upperHalfCircle->setScale(scale);
    _lowerHalfCircle->setScale(-scale);
}

float ScrollViewBar::getWidth() const { return hasImages() ? _body->getBoundingBox().size.width : 0.0f; }

void ScrollViewBar::setAutoHideEnabled(bool autoHideEnabled) {
    _autoHideEnabled = autoHideEnabled;
    if (!_autoHideEnabled && !_touching && _autoHideRemainingTime <= 0.0f)
        ProtectedNode::setOpacity(_opacity);
    else
        ProtectedNode::setOpacity(0);
}

void ScrollViewBar::updateLength(float length) {
    _length = length;
    if (!hasImages()) return;
    const float ratio = length / _body->getTextureRect().size.height;
    _body->setScaleY(ratio);
    _upperHalfCircle->setPositionY(_body->getPositionY() + length);
}

void ScrollViewBar::processAutoHide(float deltaTime) {
    if (!_autoHideEnabled || _autoHideRemainingTime <= 0.0f || _touching) return;
    _autoHideRemainingTime -= deltaTime;
    if (_autoHideRemainingTime <= _autoHideTime) {
        _autoHideRemainingTime = std::max(0.0f, _autoHideRemainingTime);
        // A script's hide time of 0 makes the fraction no number: hidden.
        ProtectedNode::setOpacity(saturatingCast<uint8_t>(_opacity * (_autoHideRemainingTime / _autoHideTime)));
    }
}

void ScrollViewBar::onTouchBegan() {
    if (!_autoHideEnabled) return;
    _touching = true;
}

void ScrollViewBar::onTouchEnded() {
    if (!_autoHideEnabled) return;
    _touching = false;
    if (_autoHideRemainingTime <= 0.0f) return;
    _autoHideRemainingTime = _autoHideTime;
}

void ScrollViewBar::onScrolled(const Vec2& outOfBoundary) {
    if (_autoHideEnabled) {
        _autoHideRemainingTime = _autoHideTime;
        ProtectedNode::setOpacity(_opacity);
    }
    // A bar made without its view (or before init) has nothing to follow.
    Layout* inner = _parent ? _parent->getInnerContainer() : nullptr;
    if (!inner) return;
    float innerContainerMeasure = 0.0f;
    float scrollViewMeasure = 0.0f;
    float outOfBoundaryValue = 0.0f;
    float innerContainerPosition = 0.0f;
    if (_direction == ScrollView::Direction::VERTICAL) {
        innerContainerMeasure = inner->getContentSize().height;
        scrollViewMeasure = _parent->getContentSize().height;
        outOfBoundaryValue = outOfBoundary.y;
        innerContainerPosition = -inner->getPositionY();
    } else if (_direction == ScrollView::Direction::HORIZONTAL) {
        innerContainerMeasure = inner->getContentSize().width;
        scrollViewMeasure = _parent->getContentSize().width;
        outOfBoundaryValue = outOfBoundary.x;
        innerContainerPosition = -inner->getPositionX();
    }
    const float length = calculateLength(innerContainerMeasure, scrollViewMeasure, outOfBoundaryValue);
    const Vec2 position = calculatePosition(innerContainerMeasure, scrollViewMeasure, innerContainerPosition,
                                            outOfBoundaryValue, length);
    updateLength(length);
    setPosition(position);
}

float ScrollViewBar::calculateLength(float innerContainerMeasure, float scrollViewMeasure,
                                     float outOfBoundaryValue) const {
    float denominatorValue = innerContainerMeasure;
    if (outOfBoundaryValue != 0.0f) denominatorValue += std::fabs(outOfBoundaryValue) * kScrollBarShrinkFactor;
    // An empty view (both sizes 0 before the first layout) has no bar to show.
    if (denominatorValue <= 0.0f) return 0.0f;
    const float lengthRatio = scrollViewMeasure / denominatorValue;
    return std::fabs(scrollViewMeasure - 2.0f * _marginForLength) * lengthRatio;
}

Vec2 ScrollViewBar::calculatePosition(float innerContainerMeasure, float scrollViewMeasure,
                                      float innerContainerPosition, float outOfBoundaryValue, float length) const {
    float denominatorValue = innerContainerMeasure - scrollViewMeasure;
    if (outOfBoundaryValue != 0.0f) denominatorValue += std::fabs(outOfBoundaryValue);
    float positionRatio = 0.0f;
    if (denominatorValue != 0.0f) {
        positionRatio = innerContainerPosition / denominatorValue;
        positionRatio = std::max(positionRatio, 0.0f);
        positionRatio = std::min(positionRatio, 1.0f);
    }
    const float position = (scrollViewMeasure - length - 2.0f * _marginForLength) * positionRatio + _marginForLength;
    if (_direction == ScrollView::Direction::VERTICAL)
        return Vec2(_parent->getContentSize().width - _marginFromBoundary, position);
    return Vec2(position, _marginFromBoundary);
}

}  // namespace ui
}  // namespace mosaic
