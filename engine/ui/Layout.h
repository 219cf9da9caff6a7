/*
 * Declares a container widget that keeps its arrangement, clipping, background and focus settings
 * as plain fields and offers itself to a layout manager through LayoutProtocol. Arrangement is
 * deferred: requestDoLayout() only raises a dirty flag, which starts raised, so a new container
 * already has a layout pending. Clipping has a stencil path and a scissor path, each with its own
 * visit helper taking the same arguments as visit() and its own render commands. Focus search
 * works on child indexes, with a replaceable callback that maps a direction and a widget to an
 * index.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/ui/LayoutManager.h"
#include "engine/ui/Widget.h"

namespace mosaic {

// Forward declarations are enough for types held only by pointer. GroupCommand and CustomCommand
// are members by value, so their full headers have to be included above.
class DrawNode;
class LayerColor;
class LayerGradient;
class StencilStateManager;

namespace ui {

class Scale9Sprite;

// The container widget: arranges its widget children with a layout manager,
// clips what it draws to its rectangle, draws an optional background, and
// steers keyboard focus between its children.
class Layout : public Widget, public LayoutProtocol {
public:
    enum class Type : int { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3 };
    // A scissor test cuts to an axis-aligned screen rectangle, so it can't follow a rotated
    // container exactly. A stencil can follow any shape, but that shape has to be drawn first.
    enum class ClippingType : int { STENCIL = 0, SCISSOR = 1 };
    enum class BackGroundColorType : int { NONE = 0, SOLID = 1, GRADIENT = 2 };

    static Layout* create();
    static Ref* createInstance();
    ~Layout() override;

    bool init() override;
    std::string getDescription() const override { return "Layout"; }

    // In C++ a single addChild declared here would hide every inherited overload, so all the
    // needed forms are declared together.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Widget::visit;
    // Default arguments on a virtual method come from the static type of the pointer, so an
    // override with a different default would act differently when called through Widget or Node.
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

    // Clipping.
    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType type);
    ClippingType getClippingType() const { return _clippingType; }
    // The scissor rectangle in world points (cached until the layout moves).
    const Rect& getClippingRect();

    // Layout.
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }
    virtual void forceDoLayout();
    // Moves nothing by itself; several requests in a row leave the same single flag set.
    virtual void requestDoLayout() { _doLayoutDirty = true; }
    void doLayout() override;
    LayoutManager* createLayoutManager() override;
    Size getLayoutContentSize() const override { return getContentSize(); }
    // This is the full child list, including nodes that aren't widgets, so code arranging it can't
    // assume that each element is a Widget. Adding or removing children while iterating over it
    // can invalidate the iteration.
    const Vector<Node*>& getLayoutElements() const override { return getChildren(); }

    // Background image.
    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void removeBackGroundImage();
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9Enabled; }
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }
    void setBackGroundImageColor(const Color3B& color);
    const Color3B& getBackGroundImageColor() const { return _backGroundImageColor; }
    // The range is 0 to 255, and a larger integer wraps without an error: 256 arrives as 0, fully
    // transparent.
    void setBackGroundImageOpacity(uint8_t opacity);
    uint8_t getBackGroundImageOpacity() const { return _backGroundImageOpacity; }
    const Size& getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }
    ResourceData getRenderFile();
    // Null until a background image exists, so check the result before using it.
    Scale9Sprite* getBackGroundImage() const { return _backGroundImage; }

    // Background colour.
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundColor() const { return _cColor; }
    const Color3B& getBackGroundStartColor() const { return _gStartColor; }
    const Color3B& getBackGroundEndColor() const { return _gEndColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return _cOpacity; }
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _alongVector; }

    // Focus.
    void setLoopFocus(bool loop) { _loopFocus = loop; }
    bool isLoopFocus() const { return _loopFocus; }
    void setPassFocusToChild(bool pass) { _passFocusToChild = pass; }
    bool isPassFocusToChild() const { return _passFocusToChild; }
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;

    // Empty until assigned, and calling an empty std::function throws std::bad_function_call, so
    // test it first. The signature matches the nearest and farthest child searches below, so
    // either can be bound here.
    std::function<int(FocusDirection, Widget*)> onPassFocusToChild;

protected:
    // Protected so that outside code goes through create() and can't construct a layout directly
    // without init().
    Layout();

    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    // The model arrives as a Widget pointer, so its layout-specific fields can be reached only
    // after a downcast.
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void supplyTheLayoutParameterLackToChild(Widget* child);
    void addBackGroundImage();
    void setStencilClippingSize(const Size& size);
    void stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void onBeforeVisitScissor();
    void onAfterVisitScissor();
    Layout* getClippingParent();

    // Focus searches.
    int findNearestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);
    int findFarthestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);
    int findFirstFocusEnabledWidgetIndex();
    float calculateNearestDistance(Widget* baseWidget);
    float calculateFarthestDistance(Widget* baseWidget);
    float calculateFocusDistance(Widget* baseWidget, bool farthest);
    // The nearest and farthest searches differ by one flag, so a change here can affect both.
    int findFocusChildWidgetIndex(FocusDirection direction, Widget* baseWidget, bool farthest);
    Vec2 getWorldCenterPoint(Widget* widget) const;
    Size getLayoutAccumulatedSize() const;
    Widget* findFirstNonLayoutWidget();
    void findProperSearchingFunctor(FocusDirection direction, Widget* baseWidget);
    Widget* passFocusToChild(FocusDirection direction, Widget* current);
    bool checkFocusEnabledChild() const;
    // The index is signed because a backward walk can leave the range: from child 0, a step of -1
    // gives -1, which an unsigned type would turn into a huge number.
    Widget* getChildWidgetByIndex(long index) const;
    Widget* getPreviousFocusedWidget(FocusDirection direction, Widget* current);
    Widget* getNextFocusedWidget(FocusDirection direction, Widget* current);
    // Walks the children from `current` by `step` (+1 or -1), skipping those
    // that take no focus, and gives focus to the first that does.
    Widget* walkFocus(FocusDirection direction, Widget* current, long step);
    // Focus goes to `candidate`, or into it when it is a layout.
    Widget* giveFocusTo(FocusDirection direction, Widget* current, Widget* candidate);
    bool isLastWidgetInContainer(Widget* widget, FocusDirection direction) const;
    bool isWidgetAncestorSupportLoopFocus(Widget* widget, FocusDirection direction) const;

    bool _backGroundScale9Enabled = false;
    Scale9Sprite* _backGroundImage = nullptr;
    std::string _backGroundImageFileName;
    Rect _backGroundImageCapInsets;
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    TextureResType _bgImageTexType = TextureResType::LOCAL;
    Size _backGroundImageTextureSize;
    Color3B _backGroundImageColor = Color3B::WHITE;
    uint8_t _backGroundImageOpacity = 255;
    LayerColor* _colorRender = nullptr;
    LayerGradient* _gradientRender = nullptr;
    // The solid colour is stored apart from the two gradient colours, so each background type has
    // its own values.
    Color3B _cColor = Color3B::WHITE;
    Color3B _gStartColor = Color3B::WHITE;
    Color3B _gEndColor = Color3B::WHITE;
    // A unit vector along negative y.
    Vec2 _alongVector = Vec2(0.0f, -1.0f);
    uint8_t _cOpacity = 255;
    bool _clippingEnabled = false;
    Type _layoutType = Type::ABSOLUTE;
    ClippingType _clippingType = ClippingType::STENCIL;
    DrawNode* _clippingStencil = nullptr;
    bool _scissorOldState = false;
    Rect _clippingOldRect;
    Rect _clippingRect;
    Layout* _clippingParent = nullptr;
    // Starts true because _clippingRect holds no computed value yet. Read the rectangle through
    // getClippingRect(), since the raw field may be stale.
    bool _clippingRectDirty = true;
    StencilStateManager* _stencilStateManager = nullptr;
    // The commands are members, so they live as long as the layout and need no allocation per
    // visit. There is one set per layout, not one per draw.
    GroupCommand _groupCommand;
    // Stencil clipping has three commands against the scissor's two, because drawing the stencil
    // shape and drawing the content tested against it need a state change between them.
    CustomCommand _beforeVisitCmdStencil;
    CustomCommand _afterDrawStencilCmd;
    CustomCommand _afterVisitCmdStencil;
    CustomCommand _beforeVisitCmdScissor;
    CustomCommand _afterVisitCmdScissor;
    bool _doLayoutDirty = true;
    bool _isInterceptTouch = false;
    bool _loopFocus = false;
    bool _passFocusToChild = true;
    bool _isFocusPassing = false;
};

}  // namespace ui
}  // namespace mosaic
