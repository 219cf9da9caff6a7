/*
 * Gives scene nodes the behaviour of interface controls: size and position held both as values and
 * as shares of the parent, press states, touch, focus and cloning. A new size travels from
 * setContentSize through onSizeChanged to the child widgets, which lay themselves out again. A
 * touch accepted by onTouchBegan drives the highlight, is offered to parent widgets if propagation
 * is on, and ends as a click or a cancel. With _usingLayoutComponent set, a LayoutComponent holds
 * the shares instead. The focus holder and the d-pad controller are static, so all widgets share
 * them.
 */
#include "engine/ui/Widget.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventFocus.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Touch.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {
namespace ui {

// Moves the focus with the d-pad keys: each key press steps from the widget
// that holds the focus through the widget tree.
class Widget::FocusNavigationController {
public:
    // The listener's callback captures this, so it has to be unregistered before the controller's
    // memory goes.
    ~FocusNavigationController() { detachKeyListener(); }

    void setNavigationEnabled(bool enabled) {
        if (_enableFocusNavigation == enabled) return;
        _enableFocusNavigation = enabled;
        if (enabled)
            attachKeyListener();
        else
            detachKeyListener();
    }
    void setFirstFocusedWidget(Widget* widget) { _firstFocusedWidget = widget; }
    Widget* firstFocusedWidget() const { return _firstFocusedWidget; }
    // A destroyed widget must never be stepped from.
    void forgetWidget(Widget* widget) {
        if (_firstFocusedWidget == widget) _firstFocusedWidget = nullptr;
    }

private:
    void attachKeyListener() {
        if (_keyboardListener) return;
        _keyboardListener = EventListenerKeyboard::create();
        if (!_keyboardListener) return;
        // The step is taken when the key is released, so holding a key down does not run through
        // several widgets.
        _keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) {
            onNavigationKey(key, event);
        };
        // This reference is the controller's own. It keeps the pointer valid through the removal
        // in detachKeyListener, which then gives it back.
        _keyboardListener->retain();
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_keyboardListener,
                                                                                         _keyboardEventPriority);
    }
    void detachKeyListener() {
        if (!_keyboardListener) return;
        // peekInstance can return null. There is then no dispatcher to unregister from, but the
        // reference below is still given back.
        if (Director* director = Director::peekInstance())
            if (director->getEventDispatcher()) director->getEventDispatcher()->removeEventListener(_keyboardListener);
        _keyboardListener->release();
        _keyboardListener = nullptr;
    }
    void onNavigationKey(EventKeyboard::KeyCode key, Event*) {
        // Without a starting widget the key is ignored; setFocused supplies one as soon as a
        // widget gains the focus.
        if (!_enableFocusNavigation || !_firstFocusedWidget) return;
        FocusDirection direction;
        switch (key) {
            case EventKeyboard::KeyCode::KEY_DPAD_LEFT: direction = FocusDirection::LEFT; break;
            case EventKeyboard::KeyCode::KEY_DPAD_RIGHT: direction = FocusDirection::RIGHT; break;
            case EventKeyboard::KeyCode::KEY_DPAD_UP: direction = FocusDirection::UP; break;
            case EventKeyboard::KeyCode::KEY_DPAD_DOWN: direction = FocusDirection::DOWN; break;
            default: return;
        }
        // The result is the starting point for the next key. Widget's own search returns the
        // current widget when it finds no other, so the pointer then stays where it is.
        _firstFocusedWidget = _firstFocusedWidget->findNextFocusedWidget(direction, _firstFocusedWidget);
    }

    EventListenerKeyboard* _keyboardListener = nullptr;
    Widget* _firstFocusedWidget = nullptr;
    bool _enableFocusNavigation = false;
    const int _keyboardEventPriority = 1;
};

// Not an owning reference: setFocused stores the pointer without retaining it, so the destructor
// has to clear it.
Widget* Widget::_focusedWidget = nullptr;
Widget::FocusNavigationController* Widget::_focusNavigationController = nullptr;

namespace {
// Per-component a / b, 0 where the divisor is not positive.
Vec2 widgetSafeRatio(const Size& a, const Size& b) {
    return Vec2(b.width > 0.0f ? a.width / b.width : 0.0f, b.height > 0.0f ? a.height / b.height : 0.0f);
}
}  // namespace

Widget::Widget() {}

Widget::~Widget() {
    // The listener's callbacks capture this, so it is taken out of the dispatcher before the
    // widget's reference is given up.
    if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
    if (_focusNavigationController) _focusNavigationController->forgetWidget(this);
    // When the focus holder dies the controller goes too, so d-pad navigation stays off until
    // enableDpadNavigation(true) makes a new one.
    if (_focusedWidget == this) {
        delete _focusNavigationController;
        _focusNavigationController = nullptr;
        _focusedWidget = nullptr;
    }
}

Widget* Widget::create() {
    return initAutoreleased(new (std::nothrow) Widget(), [](Widget& widget) { return widget.init(); });
}

bool Widget::init() {
    if (!ProtectedNode::init() || !chargeOwnContent(ownContentBytes(), "a widget")) return false;
    // The renderer parts have to exist before setBright below runs a press-state handler.
    initRenderer();
    // A renderer part that could not be made leaves the widget unmade.
    if (isProtectedChildMissing()) return false;
    setBright(true);
    // This default handler is what moves the focus flags, through onFocusChange. Code that assigns
    // its own onFocusChanged takes that job over for this widget.
    onFocusChanged = [this](Widget* lost, Widget* got) { onFocusChange(lost, got); };
    onNextFocusedWidget = nullptr;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreContentAdaptWithSize(true);
    return true;
}

void Widget::onEnter() {
    // When the script side reports the event as handled, everything below is skipped,
    // ProtectedNode::onEnter included.
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    // Shares set while the widget was not running were only stored. This pass resolves them
    // against the parent's present size.
    if (!_usingLayoutComponent) updateSizeAndPosition();
    ProtectedNode::onEnter();
}

void Widget::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit))
        return;
    unscheduleUpdate();
    ProtectedNode::onExit();
}

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Comes before the drawing pass, and a hidden widget skips it, so its renderers are brought up
    // to date on the first frame it is visible again.
    adaptRenderers();
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
}

Widget* Widget::getWidgetParent() { return dynamic_cast<Widget*>(getParent()); }

LayoutComponent* Widget::ensureLayoutComponent() {
    auto* component = dynamic_cast<LayoutComponent*>(getComponent(LayoutComponent::COMPONENT_NAME));
    if (component) return component;
    component = LayoutComponent::create();
    if (component) addComponent(component);
    return component;
}

// ---------------------------------------------------------------- states

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    if (_bright) {
        // The disabled look leaves _brightStyle untouched, so it may still say NORMAL. Without the
        // reset, setBrightStyle would see no change, return early and leave the widget looking
        // disabled.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style) return;
    _brightStyle = style;
    switch (_brightStyle) {
        case BrightStyle::NORMAL: onPressStateChangedToNormal(); break;
        case BrightStyle::HIGHLIGHT: onPressStateChangedToPressed(); break;
        default: break;
    }
}

void Widget::setHighlighted(bool highlight) {
    if (highlight == _highlight) return;
    // The flag is recorded even for a widget that is not bright, but the look then stays the
    // disabled one.
    _highlight = highlight;
    if (_bright)
        setBrightStyle(_highlight ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    else
        onPressStateChangedToDisabled();
}

// ---------------------------------------------------------------- size

void Widget::setContentSize(const Size& contentSize) {
    // An equal size stops here, which also ends the walk down the tree where nothing changes. Note
    // that _customSize is not written in that case.
    if (contentSize.equals(_contentSize)) return;
    ProtectedNode::setContentSize(contentSize);
    // _customSize remembers what was asked for, even when the renderer's size is the one in force.
    // Asking for 200 x 50 with _ignoreSize on and a 120 x 40 renderer leaves a content size of 120
    // x 40 and a custom size of 200 x 50; in a running 400 x 100 parent the share becomes (0.5,
    // 0.5).
    _customSize = contentSize;
    if (!_unifySize && _ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
    if (!_usingLayoutComponent && _running) {
        Size parentSize = getParent() ? getParent()->getContentSize() : Size::ZERO;
        _sizePercent = widgetSafeRatio(_customSize, parentSize);
    }
    // Runs last, because child widgets read this widget's content size to lay themselves out.
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // With _unifySize on, the argument is not stored; the custom size is simply applied again.
    if (_unifySize) {
        setContentSize(_customSize);
        return;
    }
    if (_ignoreSize == ignore) return;
    _ignoreSize = ignore;
    if (_ignoreSize)
        setContentSize(getVirtualRendererSize());
    else
        setContentSize(_customSize);
}

void Widget::setSizePercent(const Vec2& percent) {
    // The component keeps the share itself and does the layout, so _sizePercent and _customSize
    // are left alone on this path.
    if (_usingLayoutComponent) {
        LayoutComponent* component = ensureLayoutComponent();
        component->setUsingPercentContentSize(true);
        component->setPercentContentSize(percent);
        component->refreshLayout();
        return;
    }
    _sizePercent = percent;
    Size cSize = _customSize;
    // Only a running widget resolves the share at once: (0.5, 0.1) of a 400 x 300 parent is 200 x
    // 30. Otherwise the old custom size stands until a later layout pass.
    if (_running) {
        Size parentSize = getParent() ? getParent()->getContentSize() : Size::ZERO;
        cSize = Size(parentSize.width * percent.x, parentSize.height * percent.y);
    }
    if (_ignoreSize)
        setContentSize(getVirtualRendererSize());
    else
        setContentSize(cSize);
    // setContentSize either stored its own argument, which may be the renderer's size, or returned
    // early and stored nothing. Writing the value here keeps the requested size in both cases.
    _customSize = cSize;
}

void Widget::setSizeType(SizeType type) {
    _sizeType = type;
    if (_usingLayoutComponent) ensureLayoutComponent()->setUsingPercentContentSize(type == SizeType::PERCENT);
}

const Vec2& Widget::getSizePercent() {
    // The component has the current value. It is copied into the member so that a reference to it
    // can be returned.
    if (_usingLayoutComponent) _sizePercent = ensureLayoutComponent()->getPercentContentSize();
    return _sizePercent;
}

void Widget::updateSizeAndPosition() {
    Size parentSize = getParent() ? getParent()->getContentSize() : Size::ZERO;
    updateSizeAndPosition(parentSize);
}

void Widget::updateSizeAndPosition(const Size& parentSize) {
    // ABSOLUTE keeps the size and derives the share; PERCENT does the reverse. With _ignoreSize
    // off, a 100 x 50 child of a 400 x 200 parent has the share (0.25, 0.25). If the parent widens
    // to 800, PERCENT makes the child 200 x 50, while ABSOLUTE keeps 100 x 50 and lowers the share
    // to (0.125, 0.25).
    switch (_sizeType) {
        case SizeType::ABSOLUTE:
            setContentSize(_ignoreSize ? getVirtualRendererSize() : _customSize);
            _sizePercent = widgetSafeRatio(_customSize, parentSize);
            break;
        case SizeType::PERCENT: {
            Size cSize(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
            setContentSize(_ignoreSize ? getVirtualRendererSize() : cSize);
            // Set after setContentSize, which would otherwise leave the renderer's size here when
            // _ignoreSize is on.
            _customSize = cSize;
            break;
        }
    }
    Vec2 absPos = getPosition();
    // Position follows the same split as size. For ABSOLUTE, a parent without area gives a share
    // of zero instead of a division by zero.
    switch (_positionType) {
        case PositionType::ABSOLUTE:
            if (parentSize.width <= 0.0f || parentSize.height <= 0.0f)
                _positionPercent = Vec2::ZERO;
            else
                _positionPercent = Vec2(absPos.x / parentSize.width, absPos.y / parentSize.height);
            break;
        case PositionType::PERCENT:
            absPos = Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y);
            break;
    }
    setPosition(absPos);
}

void Widget::updateContentSizeWithTextureSize(const Size& size) {
    if (_unifySize || _ignoreSize)
        setContentSize(size);
    else
        setContentSize(_customSize);
}

void Widget::onSizeChanged() {
    if (_usingLayoutComponent) return;
    // Loops over a copy of the child list, so a child added or removed during the layout does not
    // upset the iteration. A child whose size changes comes back here for its own children.
    for (Node* child : Vector<Node*>(getChildren())) {
        if (auto* widget = dynamic_cast<Widget*>(child)) widget->updateSizeAndPosition();
    }
}

void Widget::updateChildrenDisplayedRGBA() {
    setColor(getColor());
    setOpacity(getOpacity());
}

GLProgramState* Widget::getNormalGLProgramState() const {
    return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

GLProgramState* Widget::getGrayGLProgramState() const {
    return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_GRAYSCALE);
}

// ---------------------------------------------------------------- position

void Widget::setPosition(const Vec2& pos) {
    // Keeps the stored share in step with a direct move: x = 100 in a parent 400 wide stores 0.25.
    // While not running, or under a parent that is not a Widget, only the position changes.
    if (!_usingLayoutComponent && _running) {
        if (Widget* parent = getWidgetParent()) {
            const Size& pSize = parent->getContentSize();
            if (pSize.width <= 0.0f || pSize.height <= 0.0f)
                _positionPercent = Vec2::ZERO;
            else
                _positionPercent = Vec2(pos.x / pSize.width, pos.y / pSize.height);
        }
    }
    ProtectedNode::setPosition(pos);
}

void Widget::setPositionPercent(const Vec2& percent) {
    if (_usingLayoutComponent) {
        LayoutComponent* component = ensureLayoutComponent();
        component->setPositionPercentX(percent.x);
        component->setPositionPercentY(percent.y);
        component->refreshLayout();
        return;
    }
    // Stored before the checks, so the share is kept when it cannot be applied yet. The layout
    // pass in onEnter applies it if the position type is PERCENT.
    _positionPercent = percent;
    if (_running) {
        if (Widget* parent = getWidgetParent()) {
            const Size& pSize = parent->getContentSize();
            setPosition(Vec2(pSize.width * percent.x, pSize.height * percent.y));
        }
    }
}

const Vec2& Widget::getPositionPercent() {
    if (_usingLayoutComponent) {
        LayoutComponent* component = ensureLayoutComponent();
        _positionPercent = Vec2(component->getPositionPercentX(), component->getPositionPercentY());
    }
    return _positionPercent;
}

void Widget::setPositionType(PositionType type) {
    _positionType = type;
    if (_usingLayoutComponent) {
        LayoutComponent* component = ensureLayoutComponent();
        component->setPositionPercentXEnabled(type != PositionType::ABSOLUTE);
        component->setPositionPercentYEnabled(type != PositionType::ABSOLUTE);
    }
}

// The position marks the anchor point, not a corner. With x = 200, anchor 0.5 and width 100, the
// left edge is at 150 and the right edge at 250.
float Widget::getLeftBoundary() const { return getPosition().x - getAnchorPoint().x * _contentSize.width; }
float Widget::getBottomBoundary() const { return getPosition().y - getAnchorPoint().y * _contentSize.height; }
float Widget::getRightBoundary() const { return getLeftBoundary() + _contentSize.width; }
float Widget::getTopBoundary() const { return getBottomBoundary() + _contentSize.height; }

Vec2 Widget::getWorldPosition() const {
    // The anchor is a share of the size, so it is first turned into a local point: 0.5 of a width
    // of 100 is 50.
    return convertToWorldSpace(Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height));
}

// ---------------------------------------------------------------- flip and scale

void Widget::setFlippedX(bool flippedX) {
    // A flip is kept as a negative scale on the node, hidden by the getters. The scale is read
    // before the flag changes and written back after it: a scale of 2 becomes -2 on the node,
    // while getScaleX still returns 2. Reading it after the change would return -2 and cancel the
    // flip.
    float realScale = getScaleX();
    _flippedX = flippedX;
    setScaleX(realScale);
}

void Widget::setFlippedY(bool flippedY) {
    float realScale = getScaleY();
    _flippedY = flippedY;
    setScaleY(realScale);
}

void Widget::setScaleX(float scaleX) { ProtectedNode::setScaleX(_flippedX ? -scaleX : scaleX); }
void Widget::setScaleY(float scaleY) { ProtectedNode::setScaleY(_flippedY ? -scaleY : scaleY); }

void Widget::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
    setScaleZ(scale);
}

void Widget::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

float Widget::getScaleX() const {
    float scale = ProtectedNode::getScaleX();
    return _flippedX ? -scale : scale;
}

float Widget::getScaleY() const {
    float scale = ProtectedNode::getScaleY();
    return _flippedY ? -scale : scale;
}

float Widget::getScale() const { return getScaleX(); }

// ---------------------------------------------------------------- layout parameters

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (!parameter) return;
    // Parameters are filed by layout type, and the one set last decides which type
    // getLayoutParameter returns.
    _layoutParameterDictionary.insert(static_cast<int>(parameter->getLayoutType()), parameter);
    _layoutParameterType = parameter->getLayoutType();
}

LayoutParameter* Widget::getLayoutParameter() const {
    return _layoutParameterDictionary.at(static_cast<int>(_layoutParameterType));
}

// ---------------------------------------------------------------- cloning

Widget* Widget::createCloneInstance() { return Widget::create(); }

Widget* Widget::clone() {
    Widget* clonedWidget = createCloneInstance();
    if (!clonedWidget) return nullptr;
    // The widget's own properties come first, then its children, which are cloned the same way all
    // the way down.
    clonedWidget->copyProperties(this);
    clonedWidget->copyClonedWidgetChildren(this);
    return clonedWidget;
}

void Widget::copyClonedWidgetChildren(Widget* model) {
    if (!model) return;
    for (Node* child : Vector<Node*>(model->getChildren())) {
        auto* widget = dynamic_cast<Widget*>(child);
        // Child nodes that are not widgets are left out of the clone.
        if (!widget) continue;
        if (Widget* copy = widget->clone()) addChild(copy);
    }
}

void Widget::copyProperties(Widget* model) {
    if (!model) return;
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    // Has to follow setEnabled, which sets the brightness as well and would overwrite a model
    // whose two flags differ.
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setLocalZOrder(model->getLocalZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    // Assigned directly, because ignoreContentAdaptWithSize would resize the widget. The
    // setContentSize call that follows overwrites _customSize, so the model's custom size and
    // share are copied after it.
    _ignoreSize = model->_ignoreSize;
    setContentSize(model->_contentSize);
    _customSize = model->_customSize;
    _sizeType = model->getSizeType();
    _sizePercent = model->_sizePercent;
    _positionType = model->_positionType;
    _positionPercent = model->_positionPercent;
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    // getScaleX hides the flip, so the scale copied above is the unmirrored one; this call adds
    // the sign. Copying the node's raw negative scale as well would flip the widget twice.
    setFlippedX(model->_flippedX);
    setFlippedY(model->_flippedY);
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    _touchEventCallback = model->_touchEventCallback;
    _clickEventListener = model->_clickEventListener;
    _focused = model->_focused;
    _focusEnabled = model->_focusEnabled;
    _propagateTouchEvents = model->_propagateTouchEvents;
    // Runs after the common properties, so a value it sets replaces the one copied above.
    copySpecialProperties(model);
    for (auto& entry : model->_layoutParameterDictionary) {
        // Cloned rather than shared, so a later change to the copy's parameter does not move the
        // model.
        if (entry.second) setLayoutParameter(entry.second->clone());
    }
}

// ---------------------------------------------------------------- touch

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    if (enabled) {
        // A listener the account refused (its line said) leaves the widget
        // as it was: the making it was part of is refused whole.
        _touchListener = EventListenerTouchOneByOne::create();
        if (!_touchListener) return;
        _touchEnabled = true;
        // The widget holds its own reference as long as touch is on; disabling touch or destroying
        // the widget gives it back.
        _touchListener->retain();
        _touchListener->setSwallowTouches(true);
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else {
        _touchEnabled = false;
        // Removal comes before release, so the pointer is still backed by the widget's reference
        // while the dispatcher uses it.
        _eventDispatcher->removeEventListener(_touchListener);
        if (_touchListener) _touchListener->release();
        _touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    // The setting lives in the listener. It has no effect while touch is off, and it is lost when
    // touch is turned off, because a new listener starts with swallowing on.
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const { return _touchListener ? _touchListener->isSwallowTouches() : false; }

bool Widget::hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const {
    // The rectangle is in the widget's own space and the transform passed along leads from world
    // space into it, so a scaled or rotated widget is tested by its actual shape.
    Rect rect(0.0f, 0.0f, _contentSize.width, _contentSize.height);
    return screenPointHitsRect(pt, camera, getWorldToNodeTransform(), rect, p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& pt) {
    // Climbs from one clipping layout to the next. The point has to lie inside all of them, as a
    // layout that contains it may itself be cut off by an outer one. The walk ends with true when
    // no clipping layout is left above.
    Widget* tested = this;
    while (true) {
        tested->_affectByClipping = false;
        Node* parent = tested->getParent();
        Layout* clippingParent = nullptr;
        while (parent) {
            auto* layoutParent = dynamic_cast<Layout*>(parent);
            if (layoutParent && layoutParent->isClippingEnabled()) {
                clippingParent = layoutParent;
                break;
            }
            parent = parent->getParent();
        }
        if (!clippingParent) return true;
        tested->_affectByClipping = true;
        const Camera* camera = Camera::getVisitingCamera();
        // Outside a camera's visit, the camera remembered from an earlier hit or lent by a child
        // is used instead.
        if (!camera) camera = tested->_hittedByCamera;
        if (!clippingParent->hitTest(pt, camera, nullptr)) return false;
        tested = clippingParent;
    }
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    Widget* widgetParent = getWidgetParent();
    if (!widgetParent) return;
    // The camera is lent to the parent for the length of the call, so that hit tests made there
    // use the one the touch came through. By default interceptTouchEvent passes the event on, and
    // so it climbs the chain of widget parents until one is missing.
    widgetParent->_hittedByCamera = _hittedByCamera;
    widgetParent->interceptTouchEvent(event, sender, touch);
    widgetParent->_hittedByCamera = nullptr;
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    propagateTouchEvent(event, sender, touch);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    _hitted = false;
    bool takesPart = isVisible() && isEnabled();
    if (takesPart) {
        // A hidden ancestor of any kind, or a disabled widget ancestor, makes this widget refuse
        // the touch, although its own flags are still on.
        for (Node* node = getParent(); node; node = node->getParent()) {
            if (!node->isVisible()) {
                takesPart = false;
                break;
            }
            auto* widget = dynamic_cast<Widget*>(node);
            if (widget && !widget->isEnabled()) {
                takesPart = false;
                break;
            }
        }
    }
    if (takesPart) {
        _touchBeganPosition = touch->getLocation();
        const Camera* camera = Camera::getVisitingCamera();
        if (hitTest(_touchBeganPosition, camera, nullptr) && isClippingParentContainsPoint(_touchBeganPosition)) {
            // Remembered so that onTouchMoved tests later points through the same camera as the
            // first.
            _hittedByCamera = camera;
            _hitted = true;
        }
    }
    if (!_hitted) return false;
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    // The callback may drop the last outside reference to this widget. The pair keeps it alive
    // until the callback returns, but release may then destroy it, so no member may be used
    // afterwards.
    retain();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    // The highlight follows the finger, going off when it leaves the widget and on again when it
    // returns. onTouchEnded relies on this.
    setHighlighted(hitTest(_touchMovePosition, _hittedByCamera, nullptr));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    retain();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::MOVED);
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read before it is cleared, because it tells whether the touch was last seen over the widget.
    // Press, slide off and lift gives CANCELED and no click; press, slide off, slide back and lift
    // gives ENDED and a click.
    bool highlight = _highlight;
    setHighlighted(false);
    if (highlight)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch*, Event*) {
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::releaseUpEvent() {
    retain();
    // The focus moves before the callbacks run, so they already see this widget as the holder. The
    // touch callback comes before the click listener, and the one reference covers all three
    // steps.
    if (isFocusEnabled()) requestFocus();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::ENDED);
    if (_clickEventListener) _clickEventListener(this);
    release();
}

void Widget::cancelUpEvent() {
    retain();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::CANCELED);
    release();
}

// ---------------------------------------------------------------- focus

void Widget::setFocused(bool focus) {
    // Losing the focus clears only the widget's own flag. _focusedWidget changes when another
    // widget gains the focus, and the d-pad controller then starts from that widget.
    _focused = focus;
    if (focus) {
        _focusedWidget = this;
        if (_focusNavigationController) _focusNavigationController->setFirstFocusedWidget(this);
    }
}

Widget* Widget::getCurrentFocusedWidget() { return _focusedWidget; }

void Widget::requestFocus() {
    if (this == _focusedWidget) return;
    dispatchFocusEvent(_focusedWidget, this);
}

void Widget::onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus) {
    if (widgetLostFocus) widgetLostFocus->setFocused(false);
    if (widgetGetFocus) widgetGetFocus->setFocused(true);
}

void Widget::dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus) {
    // A caller may name a widget that does not hold the focus, as findNextFocusedWidget can when
    // it passes itself. The real holder is put in its place, so that the right widget is told of
    // the loss.
    if (widgetLoseFocus && !widgetLoseFocus->isFocused()) widgetLoseFocus = _focusedWidget;
    if (widgetGetFocus == widgetLoseFocus) return;
    // Both widgets are told, the gaining one first. With the default handlers the flags are set
    // twice to the same values, which does no harm and lets either handler be replaced.
    if (widgetGetFocus && widgetGetFocus->onFocusChanged) widgetGetFocus->onFocusChanged(widgetLoseFocus, widgetGetFocus);
    if (widgetLoseFocus && widgetLoseFocus->onFocusChanged)
        widgetLoseFocus->onFocusChanged(widgetLoseFocus, widgetGetFocus);
    EventFocus event(widgetLoseFocus, widgetGetFocus);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    if (onNextFocusedWidget) {
        // A custom choice wins over the layout search, and the focus is moved here at once. A null
        // answer falls back to that search.
        if (Widget* next = onNextFocusedWidget(direction)) {
            dispatchFocusEvent(this, next);
            return next;
        }
    }
    auto* currentLayout = dynamic_cast<Layout*>(current);
    if (isFocused() || currentLayout) {
        // The enclosing layout decides first; a current widget that is itself a layout is asked
        // only when there is none. With neither, the focus stays where it is.
        if (auto* parentLayout = dynamic_cast<Layout*>(getParent()))
            return parentLayout->findNextFocusedWidget(direction, current);
        if (currentLayout) return currentLayout->findNextFocusedWidget(direction, current);
        return current;
    }
    return current;
}

void Widget::adaptIgnoreSizeToScale9(bool scale9Enabled, bool& prevIgnoreSize) {
    if (scale9Enabled) {
        // The old setting is read before the call replaces it and stored only afterwards, so
        // nothing the call does to prevIgnoreSize survives. Call this only when the mode changes:
        // a second call with true would save the false just set, and switching back could not
        // restore the original.
        const bool ignoreBefore = _ignoreSize;
        ignoreContentAdaptWithSize(false);
        prevIgnoreSize = ignoreBefore;
    } else {
        ignoreContentAdaptWithSize(prevIgnoreSize);
    }
}

void Widget::loadRendererPicture(Scale9Sprite* renderer, const std::string& name, TextureResType type) {
    switch (type) {
        case TextureResType::LOCAL: renderer->initWithFile(name); break;
        case TextureResType::PLIST: renderer->initWithSpriteFrameName(name); break;
    }
}

void Widget::loadRendererPicture(Sprite* renderer, const std::string& name, TextureResType type) {
    switch (type) {
        case TextureResType::LOCAL: renderer->setTexture(name); break;
        case TextureResType::PLIST: renderer->setSpriteFrame(name); break;
    }
}

void Widget::enableDpadNavigation(bool enable) {
    if (enable) {
        if (!_focusNavigationController) {
            _focusNavigationController = new FocusNavigationController();
            // A new controller starts from the present focus holder, because setFocused informs
            // only a controller that already exists.
            _focusNavigationController->setFirstFocusedWidget(_focusedWidget);
        }
        _focusNavigationController->setNavigationEnabled(true);
    } else {
        // Deleting the controller also unregisters its key listener; deleting null is harmless, so
        // disabling twice is fine.
        delete _focusNavigationController;
        _focusNavigationController = nullptr;
    }
}

}  // namespace ui
}  // namespace mosaic
