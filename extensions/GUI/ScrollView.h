/*
 * Declares a scrolling, zooming layer and the delegate it reports to. Offset, zoom and touch calls
 * all concern one container node, while the layer keeps the view size, direction and touch state
 * as protected members for subclasses. TableView calls the base touch handlers from its own and
 * reads that touch state to decide which cell is pressed. It also installs itself as the delegate,
 * so a reported scroll drives its recycling of cells.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/actions/ActionTween.h"
#include "engine/foundation/Geometry.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Layer.h"

namespace mosaic {

class Action;
class EventListenerTouchOneByOne;

namespace extension {

class ScrollView;

// Hears every scroll and zoom of a scroll view; not owned by the view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() {}
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

// A window (the view) onto a larger container node: one finger drags the
// container with overshoot, inertia and a spring back; two fingers zoom it.
// Drawing is clipped to the view's rectangle.
class ScrollView : public Layer, public ActionTweenDelegate {
public:
    // TableView uses NONE to mark a list not laid out yet: it differs from the direction in use,
    // so the next content size update resets the offset.
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    static ScrollView* create(Size size, Node* container = nullptr);
    static ScrollView* create();

    bool init() override;
    // Not virtual: TableView hides it with its own version, which calls this one first and gives
    // up if it fails.
    bool initWithViewSize(Size size, Node* container = nullptr);

    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset();
    void setContentOffsetInDuration(Vec2 offset, float dt);
    void stopAnimatedContentOffset();
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    float getZoomScale();
    void setZoomScaleInDuration(float scale, float dt);
    // Stores the bound without touching the container, so a scale already applied stays as it is.
    void setMinScale(float minScale) { _minScale = minScale; }
    void setMaxScale(float maxScale) { _maxScale = maxScale; }
    Vec2 minContainerOffset();
    Vec2 maxContainerOffset();
    bool isNodeVisible(Node* node);
    // Pause and resume the container and its children; a node's own pause stays reachable.
    using Layer::pause;
    using Layer::resume;
    void pause(Ref* sender);
    void resume(Ref* sender);
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    Size getViewSize() const { return _viewSize; }
    void setViewSize(Size size);
    Node* getContainer() { return _container; }
    void setContainer(Node* container);
    Direction getDirection() const { return _direction; }
    // Records the axis and moves nothing. A table that already has cells needs reloadData()
    // afterwards, because its cell positions were summed along the old axis.
    virtual void setDirection(Direction direction) { _direction = direction; }
    ScrollViewDelegate* getDelegate() { return _delegate; }
    // Not virtual: TableView declares a pair of the same name for its own delegate type, so
    // reaching this one on a table takes the ScrollView:: qualifier.
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    void updateInset();
    bool isClippingToBounds() { return _clippingToBounds; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool hasVisibleParents() const;
    void updateTweenAction(float value, const std::string& key) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::addChild;
    // Overriding two overloads would hide the remaining inherited ones; the using line above keeps
    // them callable.
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;

    // The view's rectangle in world space.
    Rect getViewRect();

    ScrollView();
    ~ScrollView() override;

protected:
    void relocateContainer(bool animated);
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(Node* node);
    void onBeforeDraw();
    void onAfterDraw();
    void removeTouchListener();

    ScrollViewDelegate* _delegate = nullptr;
    Direction _direction = Direction::BOTH;
    bool _dragging = false;
    Node* _container = nullptr;
    // Once this is set, TableView drops its pressed cell, so a drag does not end as a tap.
    bool _touchMoved = false;
    Vec2 _maxInset;
    Vec2 _minInset;
    bool _bounceable = false;
    bool _clippingToBounds = false;
    Vec2 _scrollDistance;
    Vec2 _touchPoint;
    float _touchLength = 0;
    // TableView picks a cell to highlight while this holds exactly one touch; a second finger
    // clears the highlight.
    std::vector<Touch*> _touches;
    Size _viewSize;
    float _minScale = 0;
    float _maxScale = 0;
    Rect _parentScissorRect;
    bool _scissorRestored = false;
    EventListenerTouchOneByOne* _scrollTouchListener = nullptr;
    CustomCommand _beforeDrawCommand;
    CustomCommand _afterDrawCommand;
    Action* _animatedScrollAction = nullptr;
};

}  // namespace extension
}  // namespace mosaic
