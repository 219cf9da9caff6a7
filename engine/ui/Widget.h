/*
 * Declares a scene node whose subclasses fill in virtual hooks for drawn parts, press states and
 * cloning, while the base keeps the shared state: size and position in absolute or percent form,
 * touch points and callbacks, flips, layout parameters and focus. Many inline setters only store a
 * value, so it takes effect when other code next reads it. Creation has an order: a widget's own
 * content is charged first, its parts are made next, and a check that they all exist comes before
 * any part is used. Focus belongs to the whole program through static pointers rather than to one
 * widget tree.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/foundation/Map.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/scene/ProtectedNode.h"
#include "engine/ui/LayoutParameter.h"

namespace mosaic {

// Names are enough here because this header handles these types only through pointers.
// LayoutParameter is included in full instead, since its nested Type enum is used for a field.
class Camera;
class EventListenerTouchOneByOne;
class Sprite;
class GLProgramState;
class Touch;
class Event;

// What the image and text widgets answer about the file they last loaded.
struct ResourceData {
    int type = 0;
    std::string file;
    std::string plist;

    // Declaring the three-argument constructor suppresses the implicit default one, so an empty
    // answer needs this line.
    ResourceData() = default;
    ResourceData(int t, const std::string& f, const std::string& p) : type(t), file(f), plist(p) {}
};

namespace ui {

class Scale9Sprite;

class LayoutComponent;

// The base node of every widget: a size and position policy relative to the
// parent widget, touch handling through one listener, bright and highlight
// states reported to the press-state hooks, layout parameters, cloning and
// keyboard focus.
class Widget : public ProtectedNode, public LayoutParameterProtocol {
public:
    enum class FocusDirection : int { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
    enum class PositionType : int { ABSOLUTE = 0, PERCENT = 1 };
    enum class SizeType : int { ABSOLUTE = 0, PERCENT = 1 };
    enum class TouchEventType : int { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class TextureResType : int { LOCAL = 0, PLIST = 1 };
    // NONE lies outside the two drawable styles and is the field's starting value, so until a
    // style is set, a comparison with NORMAL is false as well as one with HIGHLIGHT.
    enum class BrightStyle : int { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };

    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;
    using ccWidgetEventCallback = std::function<void(Ref*, int)>;

    static Widget* create();
    ~Widget() override;

    bool init() override;
    std::string getDescription() const override { return "Widget"; }

    // States.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    void setHighlighted(bool highlight);
    bool isHighlighted() const { return _highlight; }

    // Touch.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    void setPropagateTouchEvents(bool isPropagate) { _propagateTouchEvents = isPropagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    virtual bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const;
    bool isClippingParentContainsPoint(const Vec2& pt);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    virtual bool onTouchBegan(Touch* touch, Event* unusedEvent);
    virtual void onTouchMoved(Touch* touch, Event* unusedEvent);
    virtual void onTouchEnded(Touch* touch, Event* unusedEvent);
    virtual void onTouchCancelled(Touch* touch, Event* unusedEvent);
    // Returns a reference to the member, not a snapshot: a caller that holds on to it sees
    // whatever position is stored there later. Copy the value to compare one touch with the next.
    // The move and end getters work the same way.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    // Despite the name there is one slot, not a list: adding A and then B leaves only B, and
    // passing an empty function removes the callback. The click and event callbacks below follow
    // the same rule in slots of their own, so setting one kind leaves the others alone.
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventListener = callback; }
    virtual void addCCSEventListener(const ccWidgetEventCallback& callback) { _ccEventCallback = callback; }

    // Size.
    void setContentSize(const Size& contentSize) override;
    // Goes through the virtual setContentSize, so a subclass that overrides that one gets resize
    // with it.
    virtual void resize(const Size& size) { setContentSize(size); }
    const Size& getCustomSize() const { return _customSize; }
    // An override must return a reference to something that outlives the call, such as a member.
    // The renderer size below is returned by value, so an override there may compute it on the
    // spot.
    virtual const Size& getLayoutSize() { return _contentSize; }
    virtual Size getVirtualRendererSize() const { return _contentSize; }
    // By default the widget counts as its own renderer. A subclass that draws through an inner
    // node can return that node, and should then keep getVirtualRendererSize in step with it.
    virtual Node* getVirtualRenderer() { return this; }
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return _sizeType; }
    virtual void setSizePercent(const Vec2& percent);
    // Not const, unlike getCustomSize, so it cannot be called through a const Widget;
    // getPositionPercent has the same limit.
    const Vec2& getSizePercent();
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    // Stores the flag without any layout work; sizes already set stay as they are until something
    // recomputes them. The layout component switch below behaves likewise.
    void setUnifySizeEnabled(bool enable) { _unifySize = enable; }
    bool isUnifySizeEnabled() const { return _unifySize; }
    void setLayoutComponentEnabled(bool enable) { _usingLayoutComponent = enable; }
    bool isLayoutComponentEnabled() const { return _usingLayoutComponent; }
    void updateSizeAndPosition();
    void updateSizeAndPosition(const Size& parentSize);

    // Position.
    void setPosition(const Vec2& pos) override;
    using Node::setPosition;
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent();
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }
    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;
    Vec2 getWorldPosition() const;

    // Flipping is a negative node scale; the scale reported stays positive.
    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return _flippedY; }
    // Setters and getters are overridden as a pair because of the flip sign: if the getter were
    // left to Node, a widget given scale 2 and then flipped would report -2, and code that reads
    // the scale and writes it back would mix up size and direction.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    float getScaleX() const override;
    float getScaleY() const override;
    float getScale() const override;

    // Layout parameters, one per parameter type; the last type set is current.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const override;

    // Cloning.
    Widget* clone();
    void copyProperties(Widget* model);

    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackType(const std::string& type) { _callbackType = type; }
    const std::string& getCallbackType() const { return _callbackType; }

    // Focus.
    bool isFocused() const { return _focused; }
    void setFocused(bool focus);
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocusEnabled(bool enable) { _focusEnabled = enable; }
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    void requestFocus();
    static Widget* getCurrentFocusedWidget();
    static void enableDpadNavigation(bool enable);
    void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus);
    void onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus);

    // Both hooks are empty until assigned, and calling an empty std::function throws, so test them
    // before a call.
    std::function<void(Widget*, Widget*)> onFocusChanged;
    std::function<Widget*(FocusDirection)> onNextFocusedWidget;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

    // Declared without a body, which suffices for the static pointer further down.
    class FocusNavigationController;

protected:
    // Protected, so outside code cannot build a bare widget with new and skip init; subclasses can
    // still construct through it.
    Widget();

    // A renderer's picture from a file (LOCAL) or a sprite frame's name (PLIST).
    static void loadRendererPicture(Scale9Sprite* renderer, const std::string& name, TextureResType type);
    static void loadRendererPicture(Sprite* renderer, const std::string& name, TextureResType type);
    // Nine-slice drawing needs the custom size: turning it on stops ignoring
    // the size and keeps in `prevIgnoreSize` whether it was ignored; turning
    // it off restores that.
    void adaptIgnoreSizeToScale9(bool scale9Enabled, bool& prevIgnoreSize);

    virtual void onSizeChanged();
    virtual void initRenderer() {}
    // What this kind of widget holds of its own once made and drawn, beside
    // the parts charged as they are made (its sprites, listeners, labels):
    // charged by init before its parts are made.
    virtual size_t ownContentBytes() const { return 0; }
    // Whether every part initRenderer made exists: one that could not be
    // made (its failure said where) leaves the widget unmade, refused by
    // init, before any part is used.
    bool partsMade(std::initializer_list<const Node*> parts) {
        // The flag is inherited and only ever raised here, never lowered. With parts {a, null, b}
        // the loop passes a, raises the flag at the second and still returns false after b.
        for (const Node* part : parts)
            if (!part) _protectedChildMissing = true;
        // The answer covers earlier failures too: a flag raised before this call gives false even
        // when each part in this list exists, or when the list is empty.
        return !_protectedChildMissing;
    }
    // Empty bodies let a widget without a pressed or disabled look leave these hooks alone.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    virtual void adaptRenderers() {}
    virtual Widget* createCloneInstance();
    // Copies nothing here, so a subclass with fields of its own must override it to carry them
    // into a clone. The model arrives as a plain Widget and has to be cast before those fields can
    // be read.
    virtual void copySpecialProperties(Widget* model) {}
    virtual void copyClonedWidgetChildren(Widget* model);

    Widget* getWidgetParent();
    LayoutComponent* ensureLayoutComponent();
    void updateContentSizeWithTextureSize(const Size& size);
    void updateChildrenDisplayedRGBA();
    GLProgramState* getNormalGLProgramState() const;
    GLProgramState* getGrayGLProgramState() const;

    bool _usingLayoutComponent = false;
    bool _unifySize = false;
    bool _enabled = true;
    bool _bright = true;
    // Touch starts off while enabled and bright start on, so a new widget looks active before it
    // takes input.
    bool _touchEnabled = false;
    bool _highlight = false;
    bool _affectByClipping = false;
    bool _ignoreSize = false;
    bool _propagateTouchEvents = true;
    BrightStyle _brightStyle = BrightStyle::NONE;
    SizeType _sizeType = SizeType::ABSOLUTE;
    PositionType _positionType = PositionType::ABSOLUTE;
    int _actionTag = 0;
    Size _customSize;
    Vec2 _sizePercent;
    Vec2 _positionPercent;
    bool _hitted = false;
    const Camera* _hittedByCamera = nullptr;
    // Null until a listener is made, so code that reaches through it must test it first.
    EventListenerTouchOneByOne* _touchListener = nullptr;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    Map<int, LayoutParameter*> _layoutParameterDictionary;
    // Selects the current entry of the map above; NONE matches the map's empty start.
    LayoutParameter::Type _layoutParameterType = LayoutParameter::Type::NONE;
    bool _focused = false;
    bool _focusEnabled = true;
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventListener;
    ccWidgetEventCallback _ccEventCallback;
    std::string _callbackType;
    std::string _callbackName;

    // One pointer for the whole program, so at most one widget is recorded as focused. It is a
    // plain pointer that does not keep the widget alive, so it must stop naming a widget before
    // that widget is destroyed.
    static Widget* _focusedWidget;
    static FocusNavigationController* _focusNavigationController;

    // A derived class may reach protected members only through its own type, so these classes need
    // friendship to touch the protected state of some other, plain Widget.
    friend class PageView;
    friend class ScrollView;
    friend class ListView;
};

}  // namespace ui
}  // namespace mosaic
