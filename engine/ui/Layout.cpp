/*
 * Holds widgets, arranges them through a manager chosen by layout type, clips them, paints an
 * optional background and moves focus among them. Changes to children, size or type mark the
 * layout dirty, and the next visit does the arranging before anything is drawn. Clipping works by
 * stencil or by scissor: both queue commands around the children, so the GL state changes when the
 * renderer runs them, not during the visit. Focus requests enter at findNextFocusedWidget, which
 * goes down into children, steps along the layout's axis or hands the request up; _isFocusPassing
 * marks a layout that is receiving focus in this way.
 */
#include "engine/ui/Layout.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StencilStateManager.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry layoutTypeEntry("Layout", &Layout::createInstance);

Layout::Layout() { _stencilStateManager = new StencilStateManager(); }

// The stencil node is not in the child list, so the reference taken in setClippingEnabled is
// dropped here when a layout dies with clipping still on. The state manager is owned outright and
// deleted whatever the clipping type.
Layout::~Layout() {
    if (_clippingStencil) {
        _clippingStencil->release();
        _clippingStencil = nullptr;
    }
    delete _stencilStateManager;
}

Layout* Layout::create() {
    return initAutoreleased(new (std::nothrow) Layout(), [](Layout& layout) { return layout.init(); });
}

Ref* Layout::createInstance() { return create(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    onPassFocusToChild = [this](FocusDirection d, Widget* w) { return findNearestChildWidgetIndex(d, w); };
    return true;
}

// ---------------------------------------------------------------- children

void Layout::addChild(Node* child) { Layout::addChild(child, child->getLocalZOrder(), child->getTag()); }

// The qualified call bypasses virtual dispatch, so a subclass that overrides the three-argument
// form is not entered from here.
void Layout::addChild(Node* child, int localZOrder) { Layout::addChild(child, localZOrder, child->getTag()); }

void Layout::addChild(Node* child, int localZOrder, int tag) {
    if (auto* widget = dynamic_cast<Widget*>(child)) supplyTheLayoutParameterLackToChild(widget);
    Widget::addChild(child, localZOrder, tag);
    _doLayoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    if (auto* widget = dynamic_cast<Widget*>(child)) supplyTheLayoutParameterLackToChild(widget);
    Widget::addChild(child, localZOrder, name);
    _doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    _doLayoutDirty = true;
}

void Layout::removeAllChildren() {
    Widget::removeAllChildren();
    _doLayoutDirty = true;
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    _doLayoutDirty = true;
}

// Replaces a missing parameter or one of the wrong kind and keeps a fitting one, margins included.
// A child moved from a relative to a vertical layout therefore loses its relative settings and
// starts with a fresh linear parameter. Other layout types leave the child's parameter as it is.
void Layout::supplyTheLayoutParameterLackToChild(Widget* child) {
    if (!child) return;
    switch (_layoutType) {
        case Type::HORIZONTAL:
        case Type::VERTICAL:
            if (!dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter()))
                child->setLayoutParameter(LinearLayoutParameter::create());
            break;
        case Type::RELATIVE:
            if (!dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter()))
                child->setLayoutParameter(RelativeLayoutParameter::create());
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- life cycle

void Layout::onEnter() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Widget::onEnter();
    // The stencil node has no parent to forward the event, so it is entered by hand; onExit
    // mirrors this.
    if (_clippingStencil) _clippingStencil->onEnter();
    _doLayoutDirty = true;
    _clippingRectDirty = true;
}

void Layout::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit))
        return;
    Widget::onExit();
    if (_clippingStencil) _clippingStencil->onExit();
}

void Layout::setCameraMask(unsigned short mask, bool applyChildren) {
    Widget::setCameraMask(mask, applyChildren);
    if (_clippingStencil) _clippingStencil->setCameraMask(mask, applyChildren);
}

// ---------------------------------------------------------------- layout

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    for (Node* child : _children) {
        if (auto* widget = dynamic_cast<Widget*>(child)) supplyTheLayoutParameterLackToChild(widget);
    }
    _doLayoutDirty = true;
}

void Layout::forceDoLayout() {
    requestDoLayout();
    doLayout();
}

LayoutManager* Layout::createLayoutManager() {
    switch (_layoutType) {
        case Type::VERTICAL: return LinearVerticalLayoutManager::create();
        case Type::HORIZONTAL: return LinearHorizontalLayoutManager::create();
        case Type::RELATIVE: return RelativeLayoutManager::create();
        default: return nullptr;
    }
}

// Lazy pass: visit calls it each time, and it returns at once unless something marked the layout
// dirty. Sorting comes first so that the manager sees the children in sorted order. A type without
// a manager leaves the children where they are. The flag is cleared last, so marks raised while
// the manager moves children do not start another pass.
void Layout::doLayout() {
    if (!_doLayoutDirty) return;
    sortAllChildren();
    if (LayoutManager* manager = createLayoutManager()) manager->doLayout(this);
    _doLayoutDirty = false;
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    setStencilClippingSize(_contentSize);
    _doLayoutDirty = true;
    _clippingRectDirty = true;
    if (_backGroundImage) {
        _backGroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
        if (_backGroundScale9Enabled)
            _backGroundImage->setPreferredSize(_contentSize);
        else
            _backGroundImage->setPreferredSize(_backGroundImageTextureSize);
    }
    if (_colorRender) _colorRender->setContentSize(_contentSize);
    if (_gradientRender) _gradientRender->setContentSize(_contentSize);
}

// ---------------------------------------------------------------- drawing and clipping

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Renderers are fitted and children arranged before the clipping choice, so all three drawing
    // paths see final positions in the same frame.
    adaptRenderers();
    doLayout();
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (_clippingType == ClippingType::STENCIL)
        stencilClippingVisit(renderer, parentTransform, parentFlags);
    else
        scissorClippingVisit(renderer, parentTransform, parentFlags);
}

// Queues, in order, the manager's first step, the stencil shape, the manager's second step, the
// content and the manager's last step. The three callbacks run when the renderer executes the
// queue, which is why the commands are members and not locals: they have to outlive this call.
void Layout::stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // The group gives the layout its own render queue, so that commands of other nodes cannot be
    // sorted in between the stencil steps and the content.
    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    StencilStateManager* manager = _stencilStateManager;
    _beforeVisitCmdStencil.init(_globalZOrder);
    _beforeVisitCmdStencil.func = [manager]() { manager->onBeforeVisit(); };
    renderer->addCommand(&_beforeVisitCmdStencil);

    if (_clippingStencil) _clippingStencil->visit(renderer, _modelViewTransform, flags);

    _afterDrawStencilCmd.init(_globalZOrder);
    _afterDrawStencilCmd.func = [manager]() { manager->onAfterDrawStencil(); };
    renderer->addCommand(&_afterDrawStencilCmd);

    sortAllChildren();
    sortAllProtectedChildren();
    // Both lists are copied and their nodes retained, so a visit that adds or removes children
    // neither upsets the loops nor frees a node still to be drawn.
    std::vector<Node*> children(_children.begin(), _children.end());
    std::vector<Node*> protectedChildren(_protectedChildren.begin(), _protectedChildren.end());
    for (Node* node : children) node->retain();
    for (Node* node : protectedChildren) node->retain();
    std::size_t i = 0;
    std::size_t j = 0;
    // Drawing order: children below zero, protected children below zero, the layout itself, the
    // remaining protected children, the remaining children. The backgrounds sit at -2 and -1, so
    // they come after ordinary children with negative z and before those at zero or above.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(renderer, _modelViewTransform, flags);
    for (; j < protectedChildren.size() && protectedChildren[j]->getLocalZOrder() < 0; ++j)
        protectedChildren[j]->visit(renderer, _modelViewTransform, flags);
    if (isVisibleToVisitingCamera()) draw(renderer, _modelViewTransform, flags);
    for (; j < protectedChildren.size(); ++j) protectedChildren[j]->visit(renderer, _modelViewTransform, flags);
    for (; i < children.size(); ++i) children[i]->visit(renderer, _modelViewTransform, flags);
    for (Node* node : children) node->release();
    for (Node* node : protectedChildren) node->release();

    _afterVisitCmdStencil.init(_globalZOrder);
    _afterVisitCmdStencil.func = [manager]() { manager->onAfterVisit(); };
    renderer->addCommand(&_afterVisitCmdStencil);

    renderer->popGroup();
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Layout::scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // The clip rectangle is in world space, so a moved ancestor invalidates it even when this
    // layout has not changed.
    if (parentFlags & FLAG_DIRTY_MASK) _clippingRectDirty = true;
    _beforeVisitCmdScissor.init(_globalZOrder);
    _beforeVisitCmdScissor.func = [this]() { onBeforeVisitScissor(); };
    renderer->addCommand(&_beforeVisitCmdScissor);

    ProtectedNode::visit(renderer, parentTransform, parentFlags);

    _afterVisitCmdScissor.init(_globalZOrder);
    _afterVisitCmdScissor.func = [this]() { onAfterVisitScissor(); };
    renderer->addCommand(&_afterVisitCmdScissor);
}

// Saves the scissor state found at this point, so that nested layouts unwind like a stack: an
// inner layout sees the test enabled with the outer rectangle and gives that rectangle back
// afterwards. The rectangle is sent to the view only when it differs from the current one.
void Layout::onBeforeVisitScissor() {
    GLView* glView = Director::getInstance()->getOpenGLView();
    if (!glView) return;
    _scissorOldState = glView->isScissorEnabled();
    if (!_scissorOldState) glEnable(GL_SCISSOR_TEST);
    const Rect& clippingRect = getClippingRect();
    _clippingOldRect = glView->getScissorRect();
    if (!_clippingOldRect.equals(clippingRect))
        glView->setScissorInPoints(clippingRect.origin.x, clippingRect.origin.y, clippingRect.size.width,
                                   clippingRect.size.height);
}

// If the test was off before, turning it off is enough and the rectangle is left as set; the next
// clipping layout compares it with its own. Otherwise an outer scissor is still in force and needs
// its rectangle back.
void Layout::onAfterVisitScissor() {
    GLView* glView = Director::getInstance()->getOpenGLView();
    if (!glView) return;
    if (_scissorOldState) {
        if (!_clippingOldRect.equals(_clippingRect))
            glView->setScissorInPoints(_clippingOldRect.origin.x, _clippingOldRect.origin.y,
                                       _clippingOldRect.size.width, _clippingOldRect.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Walks up through an unbroken chain of layouts to the nearest one that clips; a parent of another
// type ends the search.
Layout* Layout::getClippingParent() {
    Layout* parent = dynamic_cast<Layout*>(getParent());
    while (parent) {
        if (parent->isClippingEnabled()) return parent;
        parent = dynamic_cast<Layout*>(parent->getParent());
    }
    return nullptr;
}

// World-space clip rectangle, cached until the dirty flag is raised. The size uses just the scale
// terms of the transform. With a clipping ancestor the result is the overlap of the two, and since
// the ancestor's rectangle is asked for in the same way, it already includes the limits above it.
const Rect& Layout::getClippingRect() {
    if (!_clippingRectDirty) return _clippingRect;
    const Vec2 worldPos = convertToWorldSpace(Vec2::ZERO);
    const AffineTransform t = getNodeToWorldAffineTransform();
    const float scissorWidth = _contentSize.width * t.a;
    const float scissorHeight = _contentSize.height * t.d;
    _clippingParent = getClippingParent();
    if (!_clippingParent) {
        _clippingRect = Rect(worldPos.x, worldPos.y, scissorWidth, scissorHeight);
    } else {
        const Rect& parentRect = _clippingParent->getClippingRect();
        float finalX = worldPos.x;
        float finalWidth = scissorWidth;
        // Example: at x = 50 and 200 wide inside a parent from 100 to 200, x becomes 100 and the
        // width 150; the right edge at 250 exceeds the parent by 50, which leaves 100 to 200.
        if (worldPos.x < parentRect.origin.x) {
            finalX = parentRect.origin.x;
            finalWidth = scissorWidth - (parentRect.origin.x - worldPos.x);
        }
        const float rightExcess = (worldPos.x + scissorWidth) - (parentRect.origin.x + parentRect.size.width);
        if (rightExcess > 0.0f) finalWidth -= rightExcess;
        float finalY = worldPos.y;
        float finalHeight = scissorHeight;
        if (worldPos.y < parentRect.origin.y) {
            finalY = parentRect.origin.y;
            finalHeight = scissorHeight - (parentRect.origin.y - worldPos.y);
        }
        const float topExcess = (worldPos.y + scissorHeight) - (parentRect.origin.y + parentRect.size.height);
        if (topExcess > 0.0f) finalHeight -= topExcess;
        // Without overlap the subtraction goes below zero: 50 wide at x = 0 against a parent
        // starting at 100 gives 50 - 100 = -50, clamped here to an empty rectangle.
        if (finalWidth < 0.0f) finalWidth = 0.0f;
        if (finalHeight < 0.0f) finalHeight = 0.0f;
        _clippingRect = Rect(finalX, finalY, finalWidth, finalHeight);
    }
    _clippingRectDirty = false;
    return _clippingRect;
}

void Layout::setStencilClippingSize(const Size& size) {
    if (!_clippingEnabled || _clippingType != ClippingType::STENCIL || !_clippingStencil) return;
    Vec2 rect[4] = {Vec2::ZERO, Vec2(size.width, 0.0f), Vec2(size.width, size.height), Vec2(0.0f, size.height)};
    _clippingStencil->clear();
    _clippingStencil->drawPolygon(rect, 4, Color4F(0.0f, 1.0f, 0.0f, 1.0f), 0.0f, Color4F(0.0f, 1.0f, 0.0f, 1.0f));
}

void Layout::setClippingEnabled(bool able) {
    if (able == _clippingEnabled) return;
    // The flag has to be set before setStencilClippingSize runs, as that returns early while
    // clipping is off.
    _clippingEnabled = able;
    if (_clippingType != ClippingType::STENCIL) return;
    if (able) {
        _clippingStencil = DrawNode::create(2);
        if (!_clippingStencil) return;
        // The node is kept out of the tree, so this reference keeps it alive until clipping goes
        // off or the layout is destroyed. A running layout has already had its own onEnter, so the
        // new node is entered here.
        _clippingStencil->retain();
        if (_running) _clippingStencil->onEnter();
        setStencilClippingSize(_contentSize);
    } else if (_clippingStencil) {
        if (_running) _clippingStencil->onExit();
        _clippingStencil->release();
        _clippingStencil = nullptr;
    }
}

void Layout::setClippingType(ClippingType type) {
    if (type == _clippingType) return;
    // Clipping is switched off under the old type and on again under the new one, so that the
    // stencil node is released or created as needed. Changing _clippingType first would make
    // setClippingEnabled(false) skip the release.
    const bool clippingEnabled = isClippingEnabled();
    setClippingEnabled(false);
    _clippingType = type;
    setClippingEnabled(clippingEnabled);
}

// ---------------------------------------------------------------- background

void Layout::addBackGroundImage() {
    _backGroundImage = Scale9Sprite::create();
    _backGroundImage->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_backGroundImage, -1, -1);
    _backGroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) return;
    if (!_backGroundImage) {
        addBackGroundImage();
        _backGroundImage->setRenderingType(_backGroundScale9Enabled ? Scale9Sprite::RenderingType::SLICE
                                                                    : Scale9Sprite::RenderingType::SIMPLE);
    }
    _backGroundImageFileName = fileName;
    _bgImageTexType = texType;
    loadRendererPicture(_backGroundImage, fileName, _bgImageTexType);
    // The picture's size is read before setPreferredSize below overrides it; plain mode later
    // returns to this size.
    _backGroundImageTextureSize = _backGroundImage->getContentSize();
    _backGroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    _backGroundImage->setPreferredSize(_backGroundScale9Enabled ? _contentSize : _backGroundImageTextureSize);
    // Colour and opacity set while there was no picture were just stored, so they are applied now.
    _backGroundImage->setColor(_backGroundImageColor);
    _backGroundImage->setOpacity(_backGroundImageOpacity);
}

void Layout::setBackGroundImageScale9Enabled(bool able) {
    if (_backGroundScale9Enabled == able) return;
    // The flag is changed first because setBackGroundImage reads it. With no file name that call
    // returns at once and leaves an empty sprite carrying the new mode.
    _backGroundScale9Enabled = able;
    if (!_backGroundImage) {
        addBackGroundImage();
        setBackGroundImage(_backGroundImageFileName, _bgImageTexType);
    }
    if (_backGroundScale9Enabled) {
        _backGroundImage->setRenderingType(Scale9Sprite::RenderingType::SLICE);
        _backGroundImage->setPreferredSize(_contentSize);
    } else {
        _backGroundImage->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
        _backGroundImage->setPreferredSize(_backGroundImageTextureSize);
    }
    setBackGroundImageCapInsets(_backGroundImageCapInsets);
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    _backGroundImageCapInsets = capInsets;
    if (_backGroundScale9Enabled && _backGroundImage) _backGroundImage->setCapInsets(capInsets);
}

void Layout::removeBackGroundImage() {
    if (!_backGroundImage) return;
    removeProtectedChild(_backGroundImage, true);
    _backGroundImage = nullptr;
    // Clearing the name also keeps a later mode change from bringing the removed picture back,
    // since setBackGroundImage ignores an empty name.
    _backGroundImageFileName = "";
    _backGroundImageTextureSize = Size::ZERO;
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    _backGroundImageColor = color;
    if (_backGroundImage) _backGroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(uint8_t opacity) {
    _backGroundImageOpacity = opacity;
    if (_backGroundImage) _backGroundImage->setOpacity(opacity);
}

ResourceData Layout::getRenderFile() {
    return ResourceData(static_cast<int>(_bgImageTexType), _backGroundImageFileName, "");
}

// Works in two steps: the first switch drops the renderer of the old type, the second makes the
// one for the new type and loads it with the stored colours, opacity and direction. Values set
// while the type was NONE thus appear now. Going from SOLID to GRADIENT, for example, removes
// _colorRender and then builds _gradientRender.
void Layout::setBackGroundColorType(BackGroundColorType type) {
    if (_colorType == type) return;
    switch (_colorType) {
        case BackGroundColorType::NONE:
            if (_colorRender) {
                removeProtectedChild(_colorRender, true);
                _colorRender = nullptr;
            }
            if (_gradientRender) {
                removeProtectedChild(_gradientRender, true);
                _gradientRender = nullptr;
            }
            break;
        case BackGroundColorType::SOLID:
            if (_colorRender) {
                removeProtectedChild(_colorRender, true);
                _colorRender = nullptr;
            }
            break;
        case BackGroundColorType::GRADIENT:
            if (_gradientRender) {
                removeProtectedChild(_gradientRender, true);
                _gradientRender = nullptr;
            }
            break;
    }
    _colorType = type;
    switch (_colorType) {
        case BackGroundColorType::SOLID:
            // A background that could not be made leaves the layout without
            // one (the failure said where it was made).
            _colorRender = LayerColor::create();
            if (!_colorRender) {
                _colorType = BackGroundColorType::NONE;
                return;
            }
            _colorRender->setContentSize(_contentSize);
            _colorRender->setOpacity(_cOpacity);
            _colorRender->setColor(_cColor);
            addProtectedChild(_colorRender, -2, -1);
            break;
        case BackGroundColorType::GRADIENT:
            _gradientRender = LayerGradient::create();
            if (!_gradientRender) {
                _colorType = BackGroundColorType::NONE;
                return;
            }
            _gradientRender->setContentSize(_contentSize);
            _gradientRender->setOpacity(_cOpacity);
            _gradientRender->setStartColor(_gStartColor);
            _gradientRender->setEndColor(_gEndColor);
            _gradientRender->setVector(_alongVector);
            addProtectedChild(_gradientRender, -2, -1);
            break;
        default: break;
    }
}

void Layout::setBackGroundColor(const Color3B& color) {
    _cColor = color;
    if (_colorRender) _colorRender->setColor(color);
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    _gStartColor = startColor;
    if (_gradientRender) _gradientRender->setStartColor(startColor);
    _gEndColor = endColor;
    if (_gradientRender) _gradientRender->setEndColor(endColor);
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    _cOpacity = opacity;
    switch (_colorType) {
        case BackGroundColorType::SOLID: if (_colorRender) _colorRender->setOpacity(opacity); break;
        case BackGroundColorType::GRADIENT: if (_gradientRender) _gradientRender->setOpacity(opacity); break;
        default: break;
    }
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
    _alongVector = vector;
    if (_gradientRender) _gradientRender->setVector(vector);
}

// ---------------------------------------------------------------- cloning

Widget* Layout::createCloneInstance() { return Layout::create(); }

void Layout::copyClonedWidgetChildren(Widget* model) { Widget::copyClonedWidgetChildren(model); }

// Copies through the setters so that the clone builds its own renderers and stencil node. The
// colour type goes before the colours, which then reach a renderer that exists. The clipping type
// may follow the flag, since setClippingType turns clipping off and on again around the change.
void Layout::copySpecialProperties(Widget* widget) {
    auto* layout = dynamic_cast<Layout*>(widget);
    if (!layout) return;
    setBackGroundImageScale9Enabled(layout->_backGroundScale9Enabled);
    setBackGroundImage(layout->_backGroundImageFileName, layout->_bgImageTexType);
    setBackGroundImageCapInsets(layout->_backGroundImageCapInsets);
    setBackGroundColorType(layout->_colorType);
    setBackGroundColor(layout->_cColor);
    setBackGroundColor(layout->_gStartColor, layout->_gEndColor);
    setBackGroundColorOpacity(layout->_cOpacity);
    setBackGroundColorVector(layout->_alongVector);
    setLayoutType(layout->_layoutType);
    setClippingEnabled(layout->_clippingEnabled);
    setClippingType(layout->_clippingType);
    _loopFocus = layout->_loopFocus;
    _passFocusToChild = layout->_passFocusToChild;
    _isInterceptTouch = layout->_isInterceptTouch;
}

// ---------------------------------------------------------------- focus

Size Layout::getLayoutAccumulatedSize() const {
    // Child sizes and half of each widget's margins are summed on both axes, then the cross axis
    // is brought back to an average. Three widgets of 100 x 40 without margins in a horizontal
    // layout sum to 300 x 120, and 120 - 120 / 3 * 2 leaves 300 x 40.
    Size layoutSize;
    int widgetCount = 0;
    for (Node* child : _children) {
        if (auto* layout = dynamic_cast<Layout*>(child)) {
            layoutSize = layoutSize + layout->getLayoutAccumulatedSize();
        } else if (auto* widget = dynamic_cast<Widget*>(child)) {
            ++widgetCount;
            Margin m;
            if (LayoutParameter* p = widget->getLayoutParameter()) m = p->getMargin();
            layoutSize = layoutSize + widget->getContentSize() +
                         Size(m.right + m.left, m.top + m.bottom) * 0.5f;
        }
    }
    // Nested layouts are not counted, so the count may be 0; 1 makes the corrections below
    // subtract nothing and avoids dividing by zero.
    if (widgetCount < 1) widgetCount = 1;
    if (_layoutType == Type::HORIZONTAL)
        layoutSize = layoutSize - Size(0.0f, layoutSize.height / widgetCount * (widgetCount - 1));
    if (_layoutType == Type::VERTICAL)
        layoutSize = layoutSize - Size(layoutSize.width / widgetCount * (widgetCount - 1), 0.0f);
    return layoutSize;
}

Vec2 Layout::getWorldCenterPoint(Widget* widget) const {
    auto* layout = dynamic_cast<Layout*>(widget);
    // A layout is measured by its content and not by its own box, which may differ from what it
    // holds.
    Size widgetSize = layout ? layout->getLayoutAccumulatedSize() : widget->getContentSize();
    return widget->convertToWorldSpace(Vec2(widgetSize.width / 2.0f, widgetSize.height / 2.0f));
}

float Layout::calculateNearestDistance(Widget* baseWidget) { return calculateFocusDistance(baseWidget, false); }

float Layout::calculateFarthestDistance(Widget* baseWidget) { return calculateFocusDistance(baseWidget, true); }

// The nearest (or farthest) distance from the base widget to a focusable
// widget of this layout, nested layouts searched through.
float Layout::calculateFocusDistance(Widget* baseWidget, bool farthest) {
    // The starting value loses to any real distance, and a nested layout with nothing focusable
    // returns it unchanged, so such a layout does not win the comparison below.
    float distance = farthest ? -FLT_MAX : FLT_MAX;
    Vec2 widgetPosition = getWorldCenterPoint(baseWidget);
    for (Node* node : _children) {
        float length;
        if (auto* layout = dynamic_cast<Layout*>(node)) {
            length = layout->calculateFocusDistance(baseWidget, farthest);
        } else if (auto* w = dynamic_cast<Widget*>(node)) {
            if (!w->isFocusEnabled()) continue;
            length = (getWorldCenterPoint(w) - widgetPosition).length();
        } else {
            continue;
        }
        length = std::trunc(length);
        if (farthest ? length > distance : length < distance) distance = length;
    }
    return distance;
}

int Layout::findFirstFocusEnabledWidgetIndex() {
    int index = 0;
    for (Node* node : _children) {
        auto* w = dynamic_cast<Widget*>(node);
        if (w && w->isFocusEnabled()) return index;
        ++index;
    }
    return 0;
}

int Layout::findNearestChildWidgetIndex(FocusDirection direction, Widget* baseWidget) {
    return findFocusChildWidgetIndex(direction, baseWidget, false);
}

int Layout::findFarthestChildWidgetIndex(FocusDirection direction, Widget* baseWidget) {
    return findFocusChildWidgetIndex(direction, baseWidget, true);
}

// The index of the focusable child nearest to (or farthest from) the base
// widget; a nested layout counts by its own nearest (or farthest) widget.
int Layout::findFocusChildWidgetIndex(FocusDirection direction, Widget* baseWidget, bool farthest) {
    if (!baseWidget || baseWidget == this) return findFirstFocusEnabledWidgetIndex();
    if (static_cast<int>(direction) > 3) return 0;
    int found = 0;
    float distance = farthest ? -FLT_MAX : FLT_MAX;
    int index = 0;
    Vec2 widgetPosition = getWorldCenterPoint(baseWidget);
    for (Node* node : _children) {
        auto* w = dynamic_cast<Widget*>(node);
        if (w && w->isFocusEnabled()) {
            float length;
            if (auto* layout = dynamic_cast<Layout*>(w))
                length = layout->calculateFocusDistance(baseWidget, farthest);
            else
                length = (getWorldCenterPoint(w) - widgetPosition).length();
            // The comparison is strict, so of two children at the same distance the earlier one
            // wins. Distances 120, 80 and 80 give index 1 for the nearest and index 0 for the
            // farthest.
            if (farthest ? length > distance : length < distance) {
                found = index;
                distance = length;
            }
        }
        ++index;
    }
    return found;
}

Widget* Layout::findFirstNonLayoutWidget() {
    for (Node* node : _children) {
        if (auto* layout = dynamic_cast<Layout*>(node)) {
            if (Widget* found = layout->findFirstNonLayoutWidget()) return found;
        } else if (auto* w = dynamic_cast<Widget*>(node)) {
            return w;
        }
    }
    return nullptr;
}

// Picks nearest or farthest by comparing the old focus with this layout's first leaf. Moving LEFT
// from x = 300 towards a leaf at 100 is a plain entry, so the nearest child is taken. Moving RIGHT
// from 300 with the leaf at 100 means focus has come round from the other end, so the search takes
// the farthest child. Without a base widget the current functor stays.
void Layout::findProperSearchingFunctor(FocusDirection direction, Widget* baseWidget) {
    if (!baseWidget) return;
    Widget* leaf = findFirstNonLayoutWidget();
    if (!leaf) leaf = this;
    Vec2 previousWidgetPosition = getWorldCenterPoint(baseWidget);
    Vec2 widgetPosition = getWorldCenterPoint(leaf);
    bool nearest = false;
    switch (direction) {
        case FocusDirection::LEFT: nearest = previousWidgetPosition.x > widgetPosition.x; break;
        case FocusDirection::RIGHT: nearest = previousWidgetPosition.x <= widgetPosition.x; break;
        case FocusDirection::UP: nearest = previousWidgetPosition.y < widgetPosition.y; break;
        case FocusDirection::DOWN: nearest = previousWidgetPosition.y > widgetPosition.y; break;
    }
    if (nearest)
        onPassFocusToChild = [this](FocusDirection d, Widget* w) { return findNearestChildWidgetIndex(d, w); };
    else
        onPassFocusToChild = [this](FocusDirection d, Widget* w) { return findFarthestChildWidgetIndex(d, w); };
}

bool Layout::checkFocusEnabledChild() const {
    for (Node* node : _children) {
        auto* w = dynamic_cast<Widget*>(node);
        if (w && w->isFocusEnabled()) return true;
    }
    return false;
}

// Returns the first widget at or after the index, then tries from the start. With a widget at 0
// and sprites at 1 and 2, index 1 gives the widget at 0. An index past the end works too; null
// means that no child is a widget.
Widget* Layout::getChildWidgetByIndex(long index) const {
    const long size = static_cast<long>(_children.size());
    for (long i = index < 0 ? 0 : index; i < size; ++i) {
        if (auto* w = dynamic_cast<Widget*>(_children.at(static_cast<std::size_t>(i)))) return w;
    }
    for (long i = 0; i < index && i < size; ++i) {
        if (auto* w = dynamic_cast<Widget*>(_children.at(static_cast<std::size_t>(i)))) return w;
    }
    return nullptr;
}

// Returning this layout tells findNextFocusedWidget that no child could take focus, so it can turn
// to the parent. The functor is chosen before it is called, as the choice depends on the direction
// of this move.
Widget* Layout::passFocusToChild(FocusDirection direction, Widget* current) {
    if (!checkFocusEnabledChild()) return this;
    Widget* previousWidget = getCurrentFocusedWidget();
    findProperSearchingFunctor(direction, previousWidget);
    int index = onPassFocusToChild ? onPassFocusToChild(direction, previousWidget) : 0;
    return giveFocusTo(direction, current, getChildWidgetByIndex(index));
}

// Tells whether focus moving this way would leave the outermost layout. Along a layout's axis the
// widget must be at the matching end; across it the question goes to the parent. For the last
// child of a row inside a column, moving RIGHT, the row and then the column pass the question up,
// and with no layout above the answer is true. A parent that is neither horizontal nor vertical
// answers false.
bool Layout::isLastWidgetInContainer(Widget* widget, FocusDirection direction) const {
    auto* parent = dynamic_cast<Layout*>(widget->getParent());
    if (!parent) return true;
    const Vector<Node*>& container = parent->getChildren();
    const long index = container.getIndex(widget);
    const long last = static_cast<long>(container.size()) - 1;
    if (parent->getLayoutType() == Type::HORIZONTAL) {
        if (direction == FocusDirection::LEFT) return index == 0 ? isLastWidgetInContainer(parent, direction) : false;
        if (direction == FocusDirection::RIGHT)
            return index == last ? isLastWidgetInContainer(parent, direction) : false;
        return isLastWidgetInContainer(parent, direction);
    }
    if (parent->getLayoutType() == Type::VERTICAL) {
        if (direction == FocusDirection::UP) return index == 0 ? isLastWidgetInContainer(parent, direction) : false;
        if (direction == FocusDirection::DOWN)
            return index == last ? isLastWidgetInContainer(parent, direction) : false;
        return isLastWidgetInContainer(parent, direction);
    }
    return false;
}

// Finds an ancestor that loops along the axis of the move. Layouts without loop focus, or with the
// other axis, are passed over; a looping parent that is neither horizontal nor vertical ends the
// search with false.
bool Layout::isWidgetAncestorSupportLoopFocus(Widget* widget, FocusDirection direction) const {
    auto* parent = dynamic_cast<Layout*>(widget->getParent());
    if (!parent) return false;
    if (!parent->isLoopFocus()) return isWidgetAncestorSupportLoopFocus(parent, direction);
    const Type layoutType = parent->getLayoutType();
    if (layoutType == Type::HORIZONTAL) {
        if (direction == FocusDirection::LEFT || direction == FocusDirection::RIGHT) return true;
        return isWidgetAncestorSupportLoopFocus(parent, direction);
    }
    if (layoutType == Type::VERTICAL) {
        if (direction == FocusDirection::DOWN || direction == FocusDirection::UP) return true;
        return isWidgetAncestorSupportLoopFocus(parent, direction);
    }
    return false;
}

// A plain widget gets the focus event and is the final answer. A layout is marked as receiving
// focus and asked in turn, so that it chooses a child or passes the request on; without the mark
// it could treat the call as a step from one of its children.
Widget* Layout::giveFocusTo(FocusDirection direction, Widget* current, Widget* candidate) {
    if (auto* layout = dynamic_cast<Layout*>(candidate)) {
        layout->_isFocusPassing = true;
        return layout->findNextFocusedWidget(direction, layout);
    }
    dispatchFocusEvent(current, candidate);
    return candidate;
}

// Steps from the current child by +1 or -1 until a focusable child turns up. At an end, loop focus
// restarts at the other one: with three children, 2 + 1 = 3 becomes 0, and 0 - 1 = -1 becomes 2.
// Without it the request goes on through the base class, or, at the outermost edge with no looping
// ancestor, focus stays where it is.
Widget* Layout::walkFocus(FocusDirection direction, Widget* current, long step) {
    long position = _children.getIndex(current) + step;
    while (true) {
        const long count = static_cast<long>(_children.size());
        if (position < 0 || position >= count) {
            if (!_loopFocus) {
                if (isLastWidgetInContainer(current, direction)) {
                    if (isWidgetAncestorSupportLoopFocus(this, direction))
                        return Widget::findNextFocusedWidget(direction, this);
                    return dynamic_cast<Layout*>(current) ? current : _focusedWidget;
                }
                return Widget::findNextFocusedWidget(direction, this);
            }
            // Without this test the loop would go round endlessly when no child takes focus.
            if (!checkFocusEnabledChild()) return dynamic_cast<Layout*>(current) ? current : _focusedWidget;
            position = step > 0 ? 0 : count - 1;
        }
        Widget* candidate = getChildWidgetByIndex(position);
        if (!candidate) return current;
        if (candidate->isFocusEnabled()) return giveFocusTo(direction, current, candidate);
        // Skip a widget that takes no focus, without any event.
        current = candidate;
        // Counted from the skipped widget itself, which getChildWidgetByIndex may have found
        // beyond the position asked for.
        position = _children.getIndex(current) + step;
    }
}

Widget* Layout::getNextFocusedWidget(FocusDirection direction, Widget* current) {
    return walkFocus(direction, current, 1);
}

Widget* Layout::getPreviousFocusedWidget(FocusDirection direction, Widget* current) {
    return walkFocus(direction, current, -1);
}

// Entry point for a move. When this layout holds focus or is receiving it, focus goes down to a
// child, or up if passing down is off or no child takes it. Otherwise the move starts from one of
// the children and goes along the axis or to the edge rule.
Widget* Layout::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    if (_isFocusPassing || isFocused()) {
        auto* parent = dynamic_cast<Layout*>(getParent());
        _isFocusPassing = false;
        if (_passFocusToChild) {
            Widget* w = passFocusToChild(direction, current);
            if (dynamic_cast<Layout*>(w) && parent) {
                parent->_isFocusPassing = true;
                return parent->findNextFocusedWidget(direction, this);
            }
            return w;
        }
        if (!parent) return this;
        parent->_isFocusPassing = true;
        return parent->findNextFocusedWidget(direction, this);
    }
    if (!current->isFocused() && !dynamic_cast<Layout*>(current)) return current;

    // For moves across the axis: the request goes on through the base class when there is more
    // beyond this layout or an ancestor loops that way; otherwise the focus stays.
    auto edgeRule = [&]() -> Widget* {
        if (!isLastWidgetInContainer(this, direction) || isWidgetAncestorSupportLoopFocus(current, direction))
            return Widget::findNextFocusedWidget(direction, this);
        return current;
    };
    switch (_layoutType) {
        case Type::HORIZONTAL:
            switch (direction) {
                case FocusDirection::LEFT: return getPreviousFocusedWidget(direction, current);
                case FocusDirection::RIGHT: return getNextFocusedWidget(direction, current);
                default: return edgeRule();
            }
        case Type::VERTICAL:
            switch (direction) {
                case FocusDirection::UP: return getPreviousFocusedWidget(direction, current);
                case FocusDirection::DOWN: return getNextFocusedWidget(direction, current);
                default: return edgeRule();
            }
        default: return current;
    }
}

}  // namespace ui
}  // namespace mosaic
