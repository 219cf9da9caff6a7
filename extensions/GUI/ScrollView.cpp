#include "extensions/GUI/ScrollView.h"

#include "engine/platform/GLCalls.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {
namespace extension {

namespace {
constexpr float kScrollAnimationDuration = 0.15f;
constexpr float kScrollDeaccelerateRate = 0.95f;
constexpr float kScrollDeaccelerateDistance = 1.0f;
constexpr float kScrollBounceDamping = 0.35f;
constexpr float kScrollMoveInch = 7.0f / 160.0f;
constexpr float kScrollInsetRatio = 0.2f;
constexpr size_t kScrollTouchesReserved = 15;

float scrollConvertDistanceFromPointToInch(float pointDistance) {
    GLView* glView = Director::getInstance()->getOpenGLView();
    const float factor = glView ? (glView->getScaleX() + glView->getScaleY()) / 2 : 1.0f;
    const int dpi = Device::getDPI();
    return pointDistance * factor / static_cast<float>(dpi > 0 ? dpi : 160);
}
}  // namespace

ScrollView* ScrollView::create(Size size, Node* container) {
    return initAutoreleased(new (std::nothrow) ScrollView(), [&](ScrollView& made) {
        return made.initWithViewSize(size, container);
    });
}

ScrollView* ScrollView::create() {
    return initAutoreleased(new (std::nothrow) ScrollView(),
                            [&](ScrollView& made) { return made.init(); });
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    if (_animatedScrollAction) _animatedScrollAction->release();
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(Size size, Node* container) {
    if (!Layer::init()) return false;
    _container = container;
    if (!_container) {
        _container = Layer::create();
        if (!_container) return false;
        _container->ignoreAnchorPointForPosition(false);
        _container->setAnchorPoint(Vec2::ZERO);
    }
    setViewSize(size);
    // A scroll view that cannot be touched is not made.
    setTouchEnabled(true);
    if (!isTouchEnabled()) return false;
    _touches.reserve(kScrollTouchesReserved);
    _delegate = nullptr;
    _bounceable = true;
    _clippingToBounds = true;
    _direction = Direction::BOTH;
    _container->setPosition(Vec2::ZERO);
    _touchLength = 0.0f;
    addChild(_container);
    _minScale = _maxScale = 1.0f;
    return true;
}

bool ScrollView::isNodeVisible(Node* node) {
    if (!node || !_container) return false;
    const Vec2 offset = getContentOffset();
    const float scale = getZoomScale();
    const Rect viewRect(-offset.x / scale, -offset.y / scale, _viewSize.width / scale, _viewSize.height / scale);
    return viewRect.intersectsRect(node->getBoundingBox());
}

void ScrollView::pause(Ref* sender) {
    // A view never initialised (no size given) has no container to pause.
    if (!_container) return;
    _container->pause();
    for (Node* child : _container->getChildren()) child->pause();
}

void ScrollView::resume(Ref* sender) {
    if (!_container) return;
    for (Node* child : _container->getChildren()) child->resume();
    _container->resume();
}

void ScrollView::removeTouchListener() {
    if (!_scrollTouchListener) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(_scrollTouchListener);
    _scrollTouchListener = nullptr;
}

bool ScrollView::isTouchEnabled() const { return _scrollTouchListener != nullptr; }

void ScrollView::setTouchEnabled(bool enabled) {
    removeTouchListener();
    if (enabled) {
        auto* listener = EventListenerTouchOneByOne::create();
        if (!listener) return;
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        _scrollTouchListener = listener;
        return;
    }
    _dragging = false;
    _touchMoved = false;
    _touches.clear();
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!_container) return;
    if (animated) {
        setContentOffsetInDuration(offset, kScrollAnimationDuration);
        return;
    }
    if (!_bounceable) {
        const Vec2 minOffset = minContainerOffset();
        const Vec2 maxOffset = maxContainerOffset();
        offset.x = std::max(minOffset.x, std::min(maxOffset.x, offset.x));
        offset.y = std::max(minOffset.y, std::min(maxOffset.y, offset.y));
    }
    _container->setPosition(offset);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float dt) {
    if (!_container) return;
    stopAnimatedContentOffset();
    auto* scroll = MoveTo::create(dt, offset);
    auto* expire = CallFuncN::create([this](Node* node) { stoppedAnimatedScroll(node); });
    Action* sequence = Sequence::create(scroll, expire, nullptr);
    _container->runAction(sequence);
    sequence->retain();
    if (_animatedScrollAction) _animatedScrollAction->release();
    _animatedScrollAction = sequence;
    schedule(scheduleSelector(&ScrollView::performedAnimatedScroll));
}

void ScrollView::stopAnimatedContentOffset() {
    if (!_animatedScrollAction) return;
    // Only a scroll that is still running is stopped.
    if (!_animatedScrollAction->isDone() && _container) _container->stopAction(_animatedScrollAction);
    _animatedScrollAction->release();
    _animatedScrollAction = nullptr;
    unschedule(scheduleSelector(&ScrollView::performedAnimatedScroll));
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

Vec2 ScrollView::getContentOffset() { return _container ? _container->getPosition() : Vec2::ZERO; }

void ScrollView::setZoomScale(float scale) {
    if (!_container || _container->getScale() == scale) return;
    Vec2 centre;
    if (_touchLength == 0.0f) {
        centre = convertToWorldSpace(Vec2(_viewSize.width * 0.5f, _viewSize.height * 0.5f));
    } else {
        centre = _touchPoint;
    }
    const Vec2 oldCentre = _container->convertToNodeSpace(centre);
    _container->setScale(std::max(_minScale, std::min(_maxScale, scale)));
    const Vec2 newCentre = _container->convertToWorldSpace(oldCentre);
    const Vec2 offset = centre - newCentre;
    if (_delegate) _delegate->scrollViewDidZoom(this);
    setContentOffset(_container->getPosition() + offset);
}

float ScrollView::getZoomScale() { return _container ? _container->getScale() : 1.0f; }

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, kScrollAnimationDuration);
    } else {
        setZoomScale(scale);
    }
}

void ScrollView::setZoomScaleInDuration(float scale, float dt) {
    if (dt <= 0) {
        setZoomScale(scale);
        return;
    }
    if (!_container || _container->getScale() == scale) return;
    runAction(ActionTween::create(dt, "zoomScale", _container->getScale(), scale));
}

void ScrollView::updateTweenAction(float value, const std::string& key) { setZoomScale(value); }

void ScrollView::setViewSize(Size size) {
    _viewSize = size;
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container) return;
    removeAllChildrenWithCleanup(true);
    _container = container;
    _container->ignoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    addChild(_container);
    setViewSize(_viewSize);
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 oldPoint = _container->getPosition();
    const Vec2 minOffset = minContainerOffset();
    const Vec2 maxOffset = maxContainerOffset();
    float x = oldPoint.x;
    float y = oldPoint.y;
    if (_direction == Direction::BOTH || _direction == Direction::HORIZONTAL) {
        x = std::min(maxOffset.x, std::max(x, minOffset.x));
    }
    if (_direction == Direction::BOTH || _direction == Direction::VERTICAL) {
        y = std::max(minOffset.y, std::min(y, maxOffset.y));
    }
    if (y != oldPoint.y || x != oldPoint.x) setContentOffset(Vec2(x, y), animated);
}

Vec2 ScrollView::maxContainerOffset() {
    if (!_container) return Vec2::ZERO;
    const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    const float w = _container->getContentSize().width * _container->getScaleX();
    const float h = _container->getContentSize().height * _container->getScaleY();
    return Vec2(anchor.x * w, anchor.y * h);
}

Vec2 ScrollView::minContainerOffset() {
    if (!_container) return Vec2::ZERO;
    const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    const float w = _container->getContentSize().width * _container->getScaleX();
    const float h = _container->getContentSize().height * _container->getScaleY();
    return Vec2(_viewSize.width - w + anchor.x * w, _viewSize.height - h + anchor.y * h);
}

void ScrollView::deaccelerateScrolling(float dt) {
    if (_dragging) {
        unschedule(scheduleSelector(&ScrollView::deaccelerateScrolling));
        return;
    }
    _container->setPosition(_container->getPosition() + _scrollDistance);
    const Vec2 maxInset = _bounceable ? _maxInset : maxContainerOffset();
    const Vec2 minInset = _bounceable ? _minInset : minContainerOffset();
    const float newX = _container->getPositionX();
    const float newY = _container->getPositionY();
    _scrollDistance = _scrollDistance * kScrollDeaccelerateRate;
    setContentOffset(Vec2(newX, newY));

    const bool vertical = _direction == Direction::BOTH || _direction == Direction::VERTICAL;
    const bool horizontal = _direction == Direction::BOTH || _direction == Direction::HORIZONTAL;
    if ((std::fabs(_scrollDistance.x) <= kScrollDeaccelerateDistance &&
         std::fabs(_scrollDistance.y) <= kScrollDeaccelerateDistance) ||
        (vertical && (newY >= maxInset.y || newY <= minInset.y)) ||
        (horizontal && (newX >= maxInset.x || newX <= minInset.x))) {
        unschedule(scheduleSelector(&ScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

void ScrollView::stoppedAnimatedScroll(Node* node) {
    unschedule(scheduleSelector(&ScrollView::performedAnimatedScroll));
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::performedAnimatedScroll(float dt) {
    if (_dragging) {
        unschedule(scheduleSelector(&ScrollView::performedAnimatedScroll));
        return;
    }
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

const Size& ScrollView::getContentSize() const { return _container ? _container->getContentSize() : _contentSize; }

void ScrollView::setContentSize(const Size& size) {
    if (!_container) return;
    _container->setContentSize(size);
    updateInset();
}

void ScrollView::updateInset() {
    if (!_container) return;
    _maxInset = maxContainerOffset();
    _maxInset = Vec2(_maxInset.x + _viewSize.width * kScrollInsetRatio, _maxInset.y + _viewSize.height * kScrollInsetRatio);
    _minInset = minContainerOffset();
    _minInset = Vec2(_minInset.x - _viewSize.width * kScrollInsetRatio, _minInset.y - _viewSize.height * kScrollInsetRatio);
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (_container != child && _container) {
        _container->addChild(child, zOrder, tag);
    } else {
        Layer::addChild(child, zOrder, tag);
    }
}

void ScrollView::addChild(Node* child, int zOrder, const std::string& name) {
    if (_container != child && _container) {
        _container->addChild(child, zOrder, name);
    } else {
        Layer::addChild(child, zOrder, name);
    }
}

void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (_container) _container->removeAllChildrenWithCleanup(cleanup);
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (_container != child && _container) {
        _container->removeChild(child, cleanup);
    } else {
        Layer::removeChild(child, cleanup);
    }
}

void ScrollView::onBeforeDraw() {
    if (!_clippingToBounds) return;
    _scissorRestored = false;
    const Rect frame = getViewRect();
    GLView* glView = Director::getInstance()->getOpenGLView();
    if (!glView) return;
    if (!glView->isScissorEnabled()) {
        glEnable(GL_SCISSOR_TEST);
        glView->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        return;
    }
    _scissorRestored = true;
    _parentScissorRect = glView->getScissorRect();
    if (frame.intersectsRect(_parentScissorRect)) {
        const float x = std::max(frame.origin.x, _parentScissorRect.origin.x);
        const float y = std::max(frame.origin.y, _parentScissorRect.origin.y);
        const float xx = std::min(frame.getMaxX(), _parentScissorRect.getMaxX());
        const float yy = std::min(frame.getMaxY(), _parentScissorRect.getMaxY());
        glView->setScissorInPoints(x, y, xx - x, yy - y);
    } else {
        // Outside the enclosing clip nothing of this view may show.
        glView->setScissorInPoints(0, 0, 0, 0);
    }
}

void ScrollView::onAfterDraw() {
    if (!_clippingToBounds) return;
    GLView* glView = Director::getInstance()->getOpenGLView();
    if (!glView) return;
    if (_scissorRestored) {
        glView->setScissorInPoints(_parentScissorRect.origin.x, _parentScissorRect.origin.y,
                                   _parentScissorRect.size.width, _parentScissorRect.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    _beforeDrawCommand.init(_globalZOrder);
    _beforeDrawCommand.func = [this]() { onBeforeDraw(); };
    renderer->addCommand(&_beforeDrawCommand);

    std::vector<Node*> children(_children.begin(), _children.end());
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        children[i]->visit(renderer, _modelViewTransform, flags);
    }
    if (isVisibleToVisitingCamera()) draw(renderer, _modelViewTransform, flags);
    for (; i < children.size(); ++i) children[i]->visit(renderer, _modelViewTransform, flags);

    _afterDrawCommand.init(_globalZOrder);
    _afterDrawCommand.func = [this]() { onAfterDraw(); };
    renderer->addCommand(&_afterDrawCommand);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

bool ScrollView::hasVisibleParents() const {
    for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!isVisible() || !hasVisibleParents()) return false;
    const Rect frame = getViewRect();
    if (_touches.size() > 2 || _touchMoved || !frame.containsPoint(touch->getLocation())) return false;
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) _touches.push_back(touch);
    if (_touches.size() == 1) {
        _touchPoint = convertTouchToNodeSpace(touch);
        _touchMoved = false;
        _dragging = true;
        _scrollDistance = Vec2::ZERO;
        _touchLength = 0.0f;
    } else if (_touches.size() == 2) {
        _touchPoint = (convertTouchToNodeSpace(_touches[0]) + convertTouchToNodeSpace(_touches[1])) * 0.5f;
        _touchLength = _container->convertTouchToNodeSpace(_touches[0])
                           .distance(_container->convertTouchToNodeSpace(_touches[1]));
        _dragging = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (!isVisible()) return;
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) return;
    if (_touches.size() == 1 && _dragging) {
        const Vec2 newPoint = convertTouchToNodeSpace(_touches[0]);
        Vec2 moveDistance = newPoint - _touchPoint;
        float distance = 0.0f;
        const Vec2 minOffset = minContainerOffset();
        const Vec2 maxOffset = maxContainerOffset();
        const Vec2 position = _container->getPosition();
        const bool outsideX = position.x < minOffset.x || position.x > maxOffset.x;
        const bool outsideY = position.y < minOffset.y || position.y > maxOffset.y;
        if (_direction == Direction::VERTICAL) {
            distance = moveDistance.y;
            if (outsideY) moveDistance.y *= kScrollBounceDamping;
        } else if (_direction == Direction::HORIZONTAL) {
            distance = moveDistance.x;
            if (outsideX) moveDistance.x *= kScrollBounceDamping;
        } else {
            distance = std::sqrt(moveDistance.x * moveDistance.x + moveDistance.y * moveDistance.y);
            if (outsideY) moveDistance.y *= kScrollBounceDamping;
            if (outsideX) moveDistance.x *= kScrollBounceDamping;
        }
        if (!_touchMoved) {
            if (std::fabs(scrollConvertDistanceFromPointToInch(distance)) < kScrollMoveInch) return;
            // The first move past the threshold only starts the drag.
            moveDistance = Vec2::ZERO;
        }
        _touchPoint = newPoint;
        _touchMoved = true;
        if (_dragging) {
            if (_direction == Direction::VERTICAL) moveDistance = Vec2(0.0f, moveDistance.y);
            if (_direction == Direction::HORIZONTAL) moveDistance = Vec2(moveDistance.x, 0.0f);
            _scrollDistance = moveDistance;
            setContentOffset(_container->getPosition() + moveDistance);
        }
        return;
    }
    if (_touches.size() == 2 && !_dragging) {
        // A pinch that began with both fingers on one point has no scale.
        if (_touchLength == 0.0f) return;
        const float length = _container->convertTouchToNodeSpace(_touches[0])
                                 .distance(_container->convertTouchToNodeSpace(_touches[1]));
        setZoomScale(getZoomScale() * length / _touchLength);
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisible()) return;
    auto found = std::find(_touches.begin(), _touches.end(), touch);
    if (found != _touches.end()) {
        if (_touches.size() == 1 && _touchMoved) schedule(scheduleSelector(&ScrollView::deaccelerateScrolling));
        _touches.erase(found);
    }
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    if (!isVisible()) return;
    auto found = std::find(_touches.begin(), _touches.end(), touch);
    if (found != _touches.end()) _touches.erase(found);
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

Rect ScrollView::getViewRect() {
    Vec2 screenPos = convertToWorldSpace(Vec2::ZERO);
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (Node* p = _parent; p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    if (scaleX < 0.0f) {
        screenPos.x += _viewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        screenPos.y += _viewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return Rect(screenPos.x, screenPos.y, _viewSize.width * scaleX, _viewSize.height * scaleY);
}

}  // namespace extension
}  // namespace mosaic
