/*
 * Positions the children of a layout in a row, in a column, or relative to the parent and to each
 * other, without changing their sizes. Each manager takes the size and the elements from the
 * layout, skips children that lack the matching kind of parameter, and sets positions with y
 * growing upward. The linear managers need one pass with a running boundary. The relative manager
 * makes several passes, because a child may depend on a sibling that comes later, and it shares
 * working state between its methods through members, so one manager must not run two layouts at
 * the same time.
 */
#include "engine/ui/LayoutManager.h"

#include <new>

#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace ui {

namespace {
// A null from a failed nothrow new passes straight through. Otherwise the autorelease pool takes
// over the creation reference, so a caller that keeps the manager has to retain it.
template <typename T>
T* layoutManagerAutoreleased(T* manager) {
    if (manager) manager->autorelease();
    return manager;
}

// Null when the node does not implement the protocol, has no parameter, or carries one of another
// kind; callers treat all of these as a child to skip. Both casts accept a null pointer.
LinearLayoutParameter* layoutManagerLinearParameter(Node* node) {
    auto* protocol = dynamic_cast<LayoutParameterProtocol*>(node);
    return protocol ? dynamic_cast<LinearLayoutParameter*>(protocol->getLayoutParameter()) : nullptr;
}

RelativeLayoutParameter* layoutManagerRelativeParameter(Widget* widget) {
    return widget ? dynamic_cast<RelativeLayoutParameter*>(widget->getLayoutParameter()) : nullptr;
}
}  // namespace

LinearHorizontalLayoutManager* LinearHorizontalLayoutManager::create() {
    return layoutManagerAutoreleased(new (std::nothrow) LinearHorizontalLayoutManager());
}

// Lays widgets from left to right. With anchor x 0.5, width 100, left margin 10 and the boundary
// at 0, x is 0 + 50 + 10 = 60. Skipped children take up no room, as the boundary does not advance
// for them.
void LinearHorizontalLayoutManager::doLayout(LayoutProtocol* layout) {
    const Size layoutSize = layout->getLayoutContentSize();
    Vector<Node*> container = layout->getLayoutElements();
    float leftBoundary = 0.0f;
    for (Node* subWidget : container) {
        auto* child = dynamic_cast<Widget*>(subWidget);
        if (!child) continue;
        LinearLayoutParameter* parameter = layoutManagerLinearParameter(child);
        if (!parameter) continue;
        const Vec2 ap = child->getAnchorPoint();
        const Size cs = child->getContentSize();
        float finalPosX = leftBoundary + ap.x * cs.width;
        float finalPosY;
        switch (parameter->getGravity()) {
            case LinearLayoutParameter::LinearGravity::BOTTOM: finalPosY = ap.y * cs.height; break;
            case LinearLayoutParameter::LinearGravity::CENTER_VERTICAL:
                // Centers the child whatever its anchor: in a height of 200, a child 40 high with
                // anchor 0 gets 100 - 20 = 80 and spans 80 to 120.
                finalPosY = layoutSize.height * 0.5f - (0.5f - ap.y) * cs.height;
                break;
            // Any other gravity puts the child at the top.
            default: finalPosY = layoutSize.height - (1.0f - ap.y) * cs.height; break;
        }
        const Margin& margin = parameter->getMargin();
        finalPosX += margin.left;
        finalPosY -= margin.top;
        child->setPosition(Vec2(finalPosX, finalPosY));
        // Read after setPosition, since the right boundary depends on the new place and already
        // includes the left margin. The right margin only delays the start of the next child.
        leftBoundary = child->getRightBoundary() + margin.right;
    }
}

LinearVerticalLayoutManager* LinearVerticalLayoutManager::create() {
    return layoutManagerAutoreleased(new (std::nothrow) LinearVerticalLayoutManager());
}

// Lays children from top to bottom, so the boundary starts at the full height and falls. Unlike
// the horizontal manager it accepts any node with a linear parameter, because it works out the
// lower side itself instead of asking a Widget for it.
void LinearVerticalLayoutManager::doLayout(LayoutProtocol* layout) {
    const Size layoutSize = layout->getLayoutContentSize();
    Vector<Node*> container = layout->getLayoutElements();
    float topBoundary = layoutSize.height;
    for (Node* subWidget : container) {
        LinearLayoutParameter* parameter = layoutManagerLinearParameter(subWidget);
        if (!parameter) continue;
        const Vec2 ap = subWidget->getAnchorPoint();
        const Size cs = subWidget->getContentSize();
        float finalPosX;
        switch (parameter->getGravity()) {
            case LinearLayoutParameter::LinearGravity::RIGHT: finalPosX = layoutSize.width - (1.0f - ap.x) * cs.width; break;
            case LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL:
                finalPosX = layoutSize.width * 0.5f - (0.5f - ap.x) * cs.width;
                break;
            // Any other gravity aligns the child to the left side.
            default: finalPosX = ap.x * cs.width; break;
        }
        float finalPosY = topBoundary - (1.0f - ap.y) * cs.height;
        const Margin& margin = parameter->getMargin();
        finalPosX += margin.left;
        finalPosY -= margin.top;
        subWidget->setPosition(Vec2(finalPosX, finalPosY));
        // Lower side of the child minus its bottom margin. From a boundary of 300, height 50,
        // anchor 0.5, top margin 10 and bottom margin 5 give y = 300 - 25 - 10 = 265, and the next
        // child starts at 265 - 25 - 5 = 235.
        topBoundary = subWidget->getPosition().y - ap.y * cs.height - margin.bottom;
    }
}

RelativeLayoutManager* RelativeLayoutManager::create() {
    return layoutManagerAutoreleased(new (std::nothrow) RelativeLayoutManager());
}

// Collects the widgets and clears their placed marks from an earlier layout; a mark left set would
// make doLayout skip the widget. The count is added to, not set, so doLayout has to zero it first.
// Widgets without a relative parameter are counted as well, which only adds passes.
Vector<Widget*> RelativeLayoutManager::getAllWidgets(LayoutProtocol* layout) {
    Vector<Widget*> widgetChildren;
    for (Node* subWidget : layout->getLayoutElements()) {
        auto* child = dynamic_cast<Widget*>(subWidget);
        if (!child) continue;
        if (RelativeLayoutParameter* parameter = layoutManagerRelativeParameter(child)) parameter->_put = false;
        ++_unlayoutChildCount;
        widgetChildren.pushBack(child);
    }
    return widgetChildren;
}

// Finds the sibling that the widget names as its reference and, as a side effect, stores that
// sibling's parameter in _relativeWidgetLP. With duplicate names the first in list order wins. The
// widget must have a relative parameter, which doLayout checks beforehand.
Widget* RelativeLayoutManager::getRelativeWidget(Widget* widget) {
    Widget* relativeWidget = nullptr;
    RelativeLayoutParameter* parameter = layoutManagerRelativeParameter(widget);
    const std::string relativeName = parameter->getRelativeToWidgetName();
    // Without this exit, a widget that names no reference would match a sibling whose own name is
    // empty.
    if (relativeName.empty()) return nullptr;
    for (Widget* sibling : _widgetChildren) {
        RelativeLayoutParameter* rlayoutParameter = layoutManagerRelativeParameter(sibling);
        if (rlayoutParameter && rlayoutParameter->getRelativeName() == relativeName) {
            relativeWidget = sibling;
            _relativeWidgetLP = rlayoutParameter;
            break;
        }
    }
    return relativeWidget;
}

// Computes the position before margins into _finalPositionX and _finalPositionY. False means the
// reference sibling has not been placed yet and the widget must be tried again in a later pass.
bool RelativeLayoutManager::calculateFinalPositionWithRelativeWidget(LayoutProtocol* layout) {
    using Align = RelativeLayoutParameter::RelativeAlign;
    const Vec2 ap = _widget->getAnchorPoint();
    const Size cs = _widget->getContentSize();
    // A location align whose sibling cannot be found keeps this origin and still counts as placed,
    // with its margins added afterwards.
    _finalPositionX = 0.0f;
    _finalPositionY = 0.0f;
    Widget* relativeWidget = getRelativeWidget(_widget);
    RelativeLayoutParameter* parameter = layoutManagerRelativeParameter(_widget);
    const Align align = parameter->getAlign();
    const Size layoutSize = layout->getLayoutContentSize();
    const int alignValue = static_cast<int>(align);

    if (alignValue >= 10 && alignValue <= 21 && relativeWidget) {
        // The sibling's boundaries still describe its old place at this point, so using them would
        // put the widget next to the wrong spot.
        if (_relativeWidgetLP && !_relativeWidgetLP->_put) return false;
    }
    float L = 0, R = 0, T = 0, B = 0;
    Size rs;
    if (relativeWidget) {
        L = relativeWidget->getLeftBoundary();
        R = relativeWidget->getRightBoundary();
        T = relativeWidget->getTopBoundary();
        B = relativeWidget->getBottomBoundary();
        rs = relativeWidget->getContentSize();
    }
    switch (align) {
        // Parent aligns put one side of the widget on the parent's side and convert that to the
        // anchor point. A widget without an align goes to the top left corner.
        case Align::NONE:
        case Align::PARENT_TOP_LEFT:
            _finalPositionX = ap.x * cs.width;
            _finalPositionY = layoutSize.height - (1.0f - ap.y) * cs.height;
            break;
        case Align::PARENT_TOP_CENTER_HORIZONTAL:
            // With a layout 400 wide and a widget 100 wide with anchor 0, x is 200 - 50 = 150,
            // leaving 150 on both sides.
            _finalPositionX = layoutSize.width * 0.5f - cs.width * (0.5f - ap.x);
            _finalPositionY = layoutSize.height - (1.0f - ap.y) * cs.height;
            break;
        case Align::PARENT_TOP_RIGHT:
            _finalPositionX = layoutSize.width - (1.0f - ap.x) * cs.width;
            _finalPositionY = layoutSize.height - (1.0f - ap.y) * cs.height;
            break;
        case Align::PARENT_LEFT_CENTER_VERTICAL:
            _finalPositionX = ap.x * cs.width;
            _finalPositionY = layoutSize.height * 0.5f - cs.height * (0.5f - ap.y);
            break;
        case Align::CENTER_IN_PARENT:
            _finalPositionX = layoutSize.width * 0.5f - cs.width * (0.5f - ap.x);
            _finalPositionY = layoutSize.height * 0.5f - cs.height * (0.5f - ap.y);
            break;
        case Align::PARENT_RIGHT_CENTER_VERTICAL:
            _finalPositionX = layoutSize.width - (1.0f - ap.x) * cs.width;
            _finalPositionY = layoutSize.height * 0.5f - cs.height * (0.5f - ap.y);
            break;
        case Align::PARENT_LEFT_BOTTOM:
            _finalPositionX = ap.x * cs.width;
            _finalPositionY = ap.y * cs.height;
            break;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL:
            _finalPositionX = layoutSize.width * 0.5f - cs.width * (0.5f - ap.x);
            _finalPositionY = ap.y * cs.height;
            break;
        case Align::PARENT_RIGHT_BOTTOM:
            _finalPositionX = layoutSize.width - (1.0f - ap.x) * cs.width;
            _finalPositionY = ap.y * cs.height;
            break;
        // From here on the widget touches the sibling's box: above means its bottom side is at T,
        // below its top side at B, left its right side at L, and right its left side at R.
        case Align::LOCATION_ABOVE_LEFTALIGN:
            if (!relativeWidget) break;
            _finalPositionX = L + ap.x * cs.width;
            _finalPositionY = T + ap.y * cs.height;
            break;
        case Align::LOCATION_ABOVE_CENTER:
            if (!relativeWidget) break;
            // Lines up the two middles: with L 100, a sibling 80 wide and a widget 40 wide with
            // anchor 0, x is 140 - 20 = 120, so both middles are at 140.
            _finalPositionX = L + rs.width * 0.5f + ap.x * cs.width - cs.width * 0.5f;
            _finalPositionY = T + ap.y * cs.height;
            break;
        case Align::LOCATION_ABOVE_RIGHTALIGN:
            if (!relativeWidget) break;
            _finalPositionX = R - (1.0f - ap.x) * cs.width;
            _finalPositionY = T + ap.y * cs.height;
            break;
        case Align::LOCATION_LEFT_OF_TOPALIGN:
            if (!relativeWidget) break;
            // Puts the right side on L: with L 200, width 60 and anchor 0.5, x is 200 - 30 = 170.
            _finalPositionX = L - (1.0f - ap.x) * cs.width;
            _finalPositionY = T - (1.0f - ap.y) * cs.height;
            break;
        case Align::LOCATION_LEFT_OF_CENTER:
            if (!relativeWidget) break;
            _finalPositionX = L - (1.0f - ap.x) * cs.width;
            _finalPositionY = B + rs.height * 0.5f + ap.y * cs.height - cs.height * 0.5f;
            break;
        case Align::LOCATION_LEFT_OF_BOTTOMALIGN:
            if (!relativeWidget) break;
            _finalPositionX = L - (1.0f - ap.x) * cs.width;
            _finalPositionY = B + ap.y * cs.height;
            break;
        case Align::LOCATION_RIGHT_OF_TOPALIGN:
            if (!relativeWidget) break;
            _finalPositionX = R + ap.x * cs.width;
            _finalPositionY = T - (1.0f - ap.y) * cs.height;
            break;
        case Align::LOCATION_RIGHT_OF_CENTER:
            if (!relativeWidget) break;
            _finalPositionX = R + ap.x * cs.width;
            _finalPositionY = B + rs.height * 0.5f + ap.y * cs.height - cs.height * 0.5f;
            break;
        case Align::LOCATION_RIGHT_OF_BOTTOMALIGN:
            if (!relativeWidget) break;
            _finalPositionX = R + ap.x * cs.width;
            _finalPositionY = B + ap.y * cs.height;
            break;
        case Align::LOCATION_BELOW_LEFTALIGN:
            if (!relativeWidget) break;
            _finalPositionX = L + ap.x * cs.width;
            _finalPositionY = B - (1.0f - ap.y) * cs.height;
            break;
        case Align::LOCATION_BELOW_CENTER:
            if (!relativeWidget) break;
            _finalPositionX = L + rs.width * 0.5f + ap.x * cs.width - cs.width * 0.5f;
            _finalPositionY = B - (1.0f - ap.y) * cs.height;
            break;
        case Align::LOCATION_BELOW_RIGHTALIGN:
            if (!relativeWidget) break;
            _finalPositionX = R - (1.0f - ap.x) * cs.width;
            _finalPositionY = B - (1.0f - ap.y) * cs.height;
            break;
        default: break;
    }
    return true;
}

// Adds the margins to the position just computed, so it must run after
// calculateFinalPositionWithRelativeWidget succeeds. A positive margin pushes the widget away from
// the side it is aligned to, and a centered axis gets none. For example, LOCATION_LEFT_OF_TOPALIGN
// with right margin 8 and top margin 4 moves it by -8 and -4.
void RelativeLayoutManager::calculateFinalPositionWithRelativeAlign() {
    using Align = RelativeLayoutParameter::RelativeAlign;
    RelativeLayoutParameter* parameter = layoutManagerRelativeParameter(_widget);
    const Margin mg = parameter->getMargin();
    switch (parameter->getAlign()) {
        case Align::NONE:
        case Align::PARENT_TOP_LEFT:
        case Align::LOCATION_RIGHT_OF_TOPALIGN:
        case Align::LOCATION_BELOW_LEFTALIGN:
            _finalPositionX += mg.left;
            _finalPositionY -= mg.top;
            break;
        case Align::PARENT_TOP_CENTER_HORIZONTAL:
        case Align::LOCATION_BELOW_CENTER: _finalPositionY -= mg.top; break;
        case Align::PARENT_TOP_RIGHT:
        case Align::LOCATION_LEFT_OF_TOPALIGN:
        case Align::LOCATION_BELOW_RIGHTALIGN:
            _finalPositionX -= mg.right;
            _finalPositionY -= mg.top;
            break;
        case Align::PARENT_LEFT_CENTER_VERTICAL:
        case Align::LOCATION_RIGHT_OF_CENTER: _finalPositionX += mg.left; break;
        case Align::CENTER_IN_PARENT: break;
        case Align::PARENT_RIGHT_CENTER_VERTICAL:
        case Align::LOCATION_LEFT_OF_CENTER: _finalPositionX -= mg.right; break;
        case Align::PARENT_LEFT_BOTTOM:
        case Align::LOCATION_ABOVE_LEFTALIGN:
        case Align::LOCATION_RIGHT_OF_BOTTOMALIGN:
            _finalPositionX += mg.left;
            _finalPositionY += mg.bottom;
            break;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL:
        case Align::LOCATION_ABOVE_CENTER: _finalPositionY += mg.bottom; break;
        case Align::PARENT_RIGHT_BOTTOM:
        case Align::LOCATION_ABOVE_RIGHTALIGN:
        case Align::LOCATION_LEFT_OF_BOTTOMALIGN:
            _finalPositionX -= mg.right;
            _finalPositionY += mg.bottom;
            break;
        default: break;
    }
}

// Repeats passes over the widgets until every chain of references has had time to resolve. With C
// placed next to B, B next to A, and the list order C, B, A, the first pass places A, the second B
// and the third C.
void RelativeLayoutManager::doLayout(LayoutProtocol* layout) {
    _unlayoutChildCount = 0;
    _widgetChildren = getAllWidgets(layout);
    while (_unlayoutChildCount > 0) {
        for (Widget* subWidget : _widgetChildren) {
            _widget = subWidget;
            RelativeLayoutParameter* parameter = layoutManagerRelativeParameter(_widget);
            if (!parameter || parameter->_put) continue;
            // getRelativeWidget writes this only on a match, so the previous widget's value is
            // cleared first.
            _relativeWidgetLP = nullptr;
            if (!calculateFinalPositionWithRelativeWidget(layout)) continue;
            calculateFinalPositionWithRelativeAlign();
            _widget->setPosition(Vec2(_finalPositionX, _finalPositionY));
            // Set only after the position is applied: from now on siblings, even later ones in
            // this same pass, may read this widget's boundaries.
            parameter->_put = true;
        }
        // Drops once per pass, not per placed widget. A chain without a loop needs at most as many
        // passes as there are widgets, and widgets that refer to each other in a circle cannot
        // keep the loop running; they simply stay where they were.
        --_unlayoutChildCount;
    }
    // Working state is dropped so that the manager does not hold on to widgets between layouts.
    _widgetChildren.clear();
    _widget = nullptr;
    _relativeWidgetLP = nullptr;
}

}  // namespace ui
}  // namespace mosaic
