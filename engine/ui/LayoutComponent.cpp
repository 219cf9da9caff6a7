/*
 * Converts between an owner node's real position and size and a stored description of them:
 * fractions of the parent's size plus margins to its edges. The setters go one way, changing the
 * owner and then recomputing the fractions and margins of the axes they touch. refreshLayout goes
 * the other way, rebuilding the owner's geometry from the stored values after the parent has
 * changed size, and then passes layout on to the owner's content. Without a parent there is
 * nothing to measure against, so size and position are set plainly and the stored values stay as
 * they were.
 */
#include "engine/ui/LayoutComponent.h"

#include <algorithm>
#include <new>
#include <typeinfo>

#include "engine/scene/Node.h"
#include "engine/ui/Helper.h"
#include "engine/ui/PageView.h"

namespace mosaic {
namespace ui {

// Both the key that bindLayoutComponent looks up and the name the constructor gives each
// component; the two must agree or binding would not find an earlier component.
const char* LayoutComponent::COMPONENT_NAME = "__ui_layout";

LayoutComponent::LayoutComponent() { _name = COMPONENT_NAME; }

LayoutComponent* LayoutComponent::create() {
    return initAutoreleased(new (std::nothrow) LayoutComponent(),
                            [](LayoutComponent& component) { return component.init(); });
}

bool LayoutComponent::init() { return Component::init(); }

// Returns the component already attached under COMPONENT_NAME, or creates and attaches one, so
// repeated calls on a node do not stack up components. The dynamic_cast means a component of
// another type under that name does not count as a match. The result is null for a null node or
// when creation fails.
LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    if (!node) return nullptr;
    if (auto* existing = dynamic_cast<LayoutComponent*>(node->getComponent(COMPONENT_NAME))) return existing;
    LayoutComponent* component = create();
    if (component) node->addComponent(component);
    return component;
}

// Null covers both a missing owner and an owner without a parent, so callers can test for the two
// with one check.
Node* LayoutComponent::getOwnerParent() const { return _owner ? _owner->getParent() : nullptr; }

// Derives both side margins from the owner's current geometry. With a parent 200 wide and an owner
// 50 wide at x 100 with anchor 0.5, the left margin is 100 - 25 = 75 and the right one 200 - (100
// + 25) = 75. It uses the content size, so the owner's scale plays no part. Call it after the
// owner has been changed, not before.
void LayoutComponent::refreshHorizontalMargin() {
    Node* parent = getOwnerParent();
    if (!parent) return;
    const Vec2& pos = _owner->getPosition();
    const Vec2& anchor = _owner->getAnchorPoint();
    const Size& size = _owner->getContentSize();
    _leftMargin = pos.x - anchor.x * size.width;
    _rightMargin = parent->getContentSize().width - (pos.x + (1.0f - anchor.x) * size.width);
}

// Vertical twin of refreshHorizontalMargin; y grows upward, so the bottom margin is the one
// measured from zero.
void LayoutComponent::refreshVerticalMargin() {
    Node* parent = getOwnerParent();
    if (!parent) return;
    const Vec2& pos = _owner->getPosition();
    const Vec2& anchor = _owner->getAnchorPoint();
    const Size& size = _owner->getContentSize();
    _bottomMargin = pos.y - anchor.y * size.height;
    _topMargin = parent->getContentSize().height - (pos.y + (1.0f - anchor.y) * size.height);
}

void LayoutComponent::setUsingPercentContentSize(bool isUsed) { _usingPercentWidth = _usingPercentHeight = isUsed; }

// Both fractions are stored, but an axis is resized at once only if its percent flag is already
// on, so set the flags first when the change should show immediately.
void LayoutComponent::setPercentContentSize(const Vec2& percent) {
    setPercentWidth(percent.x);
    setPercentHeight(percent.y);
}

const Vec2& LayoutComponent::getAnchorPosition() const { return _owner ? _owner->getAnchorPoint() : Vec2::ZERO; }

// Changes the anchor without letting the owner move on screen: the shift of the bounding box is
// measured and undone through the position. For an unscaled owner 100 wide at x 50, going from
// anchor 0.5 to 0 moves the box's left side from 0 to 50, so the offset is -50 and the new x is 0.
// Going through setPosition also renews the fractions and margins.
void LayoutComponent::setAnchorPosition(const Vec2& point) {
    if (!_owner) return;
    Rect oldRect = _owner->getBoundingBox();
    _owner->setAnchorPoint(point);
    Rect newRect = _owner->getBoundingBox();
    Vec2 offset(oldRect.origin.x - newRect.origin.x, oldRect.origin.y - newRect.origin.y);
    setPosition(_owner->getPosition() + offset);
}

const Vec2& LayoutComponent::getPosition() const { return _owner ? _owner->getPosition() : Vec2::ZERO; }

// Moves the owner and records the new spot as fractions and margins, so that a later refreshLayout
// starts from it.
void LayoutComponent::setPosition(const Vec2& position) {
    if (!_owner) return;
    Node* parent = getOwnerParent();
    if (!parent) {
        _owner->setPosition(position);
        return;
    }
    Vec2 pos = position;
    const Size& parentSize = parent->getContentSize();
    if (parentSize.width != 0.0f) {
        _positionPercentX = pos.x / parentSize.width;
    } else {
        // A parent of zero width gives no usable fraction and would mean dividing by zero. If the
        // fraction is what places this axis, x becomes 0 too, which is what refreshLayout would
        // compute from a zero width.
        _positionPercentX = 0.0f;
        if (_usingPositionPercentX || _horizontalEdge == HorizontalEdge::Center) pos.x = 0.0f;
    }
    if (parentSize.height != 0.0f) {
        _positionPercentY = pos.y / parentSize.height;
    } else {
        _positionPercentY = 0.0f;
        if (_usingPositionPercentY || _verticalEdge == VerticalEdge::Center) pos.y = 0.0f;
    }
    _owner->setPosition(pos);
    // Margins are read from the owner, so they have to follow the move.
    refreshHorizontalMargin();
    refreshVerticalMargin();
}

// Percent placement and a pinned edge exclude each other: switching this on drops the edge, and
// setHorizontalEdge switches this off again. Switching it off leaves the edge alone.
void LayoutComponent::setPositionPercentXEnabled(bool isUsed) {
    _usingPositionPercentX = isUsed;
    if (_usingPositionPercentX) _horizontalEdge = HorizontalEdge::None;
}

// The fraction is stored even without an owner or parent. The owner moves now only if the fraction
// governs x, which includes the Center edge, because refreshLayout places an unstretched centered
// owner by it. With a parent 400 wide, 0.25 puts x at 100.
void LayoutComponent::setPositionPercentX(float percentMargin) {
    _positionPercentX = percentMargin;
    if (!_owner) return;
    Node* parent = getOwnerParent();
    if (!parent) return;
    if (_usingPositionPercentX || _horizontalEdge == HorizontalEdge::Center) {
        _owner->setPositionX(parent->getContentSize().width * _positionPercentX);
        refreshHorizontalMargin();
    }
}

void LayoutComponent::setPositionPercentYEnabled(bool isUsed) {
    _usingPositionPercentY = isUsed;
    if (_usingPositionPercentY) _verticalEdge = VerticalEdge::None;
}

void LayoutComponent::setPositionPercentY(float percentMargin) {
    _positionPercentY = percentMargin;
    if (!_owner) return;
    Node* parent = getOwnerParent();
    if (!parent) return;
    if (_usingPositionPercentY || _verticalEdge == VerticalEdge::Center) {
        _owner->setPositionY(parent->getContentSize().height * _positionPercentY);
        refreshVerticalMargin();
    }
}

// Pins the owner without moving it: the fraction and margins are taken from where it stands now,
// so the next refresh keeps that relation to the parent. Position the owner before choosing the
// edge, or set the margins by hand afterwards.
void LayoutComponent::setHorizontalEdge(HorizontalEdge hEdge) {
    _horizontalEdge = hEdge;
    if (_horizontalEdge != HorizontalEdge::None) _usingPositionPercentX = false;
    if (!_owner || !getOwnerParent()) return;
    Node* parent = getOwnerParent();
    Vec2 ownerPoint = _owner->getPosition();
    const Size& parentSize = parent->getContentSize();
    _positionPercentX = parentSize.width != 0.0f ? ownerPoint.x / parentSize.width : 0.0f;
    refreshHorizontalMargin();
}

void LayoutComponent::setVerticalEdge(VerticalEdge vEdge) {
    _verticalEdge = vEdge;
    if (_verticalEdge != VerticalEdge::None) _usingPositionPercentY = false;
    if (!_owner || !getOwnerParent()) return;
    Node* parent = getOwnerParent();
    Vec2 ownerPoint = _owner->getPosition();
    const Size& parentSize = parent->getContentSize();
    _positionPercentY = parentSize.height != 0.0f ? ownerPoint.y / parentSize.height : 0.0f;
    refreshVerticalMargin();
}

const Size& LayoutComponent::getSize() const { return _owner ? _owner->getContentSize() : Size::ZERO; }

// Resizes the owner and stores the size as fractions of the parent: 50 in a parent 200 wide gives
// 0.25. The margins follow, since a resize moves the owner's sides.
void LayoutComponent::setSize(const Size& size) {
    if (!_owner) return;
    Node* parent = getOwnerParent();
    if (!parent) {
        _owner->setContentSize(size);
        return;
    }
    Size ownerSize = size;
    const Size& parentSize = parent->getContentSize();
    if (parentSize.width != 0.0f) {
        _percentWidth = ownerSize.width / parentSize.width;
    } else {
        _percentWidth = 0.0f;
        // A width taken from the fraction collapses to 0 along with the parent. Stretch with the
        // Center edge is left out because refreshLayout takes that width from the two margins, not
        // from the fraction.
        if (_usingPercentWidth || (_usingStretchWidth && _horizontalEdge != HorizontalEdge::Center))
            ownerSize.width = 0.0f;
    }
    if (parentSize.height != 0.0f) {
        _percentHeight = ownerSize.height / parentSize.height;
    } else {
        _percentHeight = 0.0f;
        if (_usingPercentHeight || (_usingStretchHeight && _verticalEdge != VerticalEdge::Center))
            ownerSize.height = 0.0f;
    }
    _owner->setContentSize(ownerSize);
    refreshHorizontalMargin();
    refreshVerticalMargin();
}

float LayoutComponent::getSizeWidth() const { return getSize().width; }
float LayoutComponent::getSizeHeight() const { return getSize().height; }

// Touches the horizontal values only; the height is copied from the owner and written back
// unchanged, so the vertical margins stay valid.
void LayoutComponent::setSizeWidth(float width) {
    if (!_owner) return;
    Size ownerSize = _owner->getContentSize();
    ownerSize.width = width;
    Node* parent = getOwnerParent();
    if (parent) {
        const float parentWidth = parent->getContentSize().width;
        if (parentWidth != 0.0f) {
            _percentWidth = ownerSize.width / parentWidth;
        } else {
            _percentWidth = 0.0f;
            if (_usingPercentWidth) ownerSize.width = 0.0f;
        }
        _owner->setContentSize(ownerSize);
        refreshHorizontalMargin();
    } else {
        _owner->setContentSize(ownerSize);
    }
}

void LayoutComponent::setSizeHeight(float height) {
    if (!_owner) return;
    Size ownerSize = _owner->getContentSize();
    ownerSize.height = height;
    Node* parent = getOwnerParent();
    if (parent) {
        const float parentHeight = parent->getContentSize().height;
        if (parentHeight != 0.0f) {
            _percentHeight = ownerSize.height / parentHeight;
        } else {
            _percentHeight = 0.0f;
            if (_usingPercentHeight) ownerSize.height = 0.0f;
        }
        _owner->setContentSize(ownerSize);
        refreshVerticalMargin();
    } else {
        _owner->setContentSize(ownerSize);
    }
}

// Percent and stretch are two rivals for the width, so enabling one here disables the other;
// setStretchWidthEnabled does the reverse.
void LayoutComponent::setPercentWidthEnabled(bool isUsed) {
    _usingPercentWidth = isUsed;
    if (_usingPercentWidth) _usingStretchWidth = false;
}

// Without the percent flag the value is only remembered. With it, 0.5 in a parent 300 wide makes
// the owner 150 wide at once, and the side margins are renewed.
void LayoutComponent::setPercentWidth(float percentWidth) {
    _percentWidth = percentWidth;
    if (!_owner || !_usingPercentWidth) return;
    Node* parent = getOwnerParent();
    if (!parent) return;
    Size ownerSize = _owner->getContentSize();
    ownerSize.width = parent->getContentSize().width * _percentWidth;
    _owner->setContentSize(ownerSize);
    refreshHorizontalMargin();
}

void LayoutComponent::setPercentHeightEnabled(bool isUsed) {
    _usingPercentHeight = isUsed;
    if (_usingPercentHeight) _usingStretchHeight = false;
}

void LayoutComponent::setPercentHeight(float percentHeight) {
    _percentHeight = percentHeight;
    if (!_owner || !_usingPercentHeight) return;
    Node* parent = getOwnerParent();
    if (!parent) return;
    Size ownerSize = _owner->getContentSize();
    ownerSize.height = parent->getContentSize().height * _percentHeight;
    _owner->setContentSize(ownerSize);
    refreshVerticalMargin();
}

void LayoutComponent::setStretchWidthEnabled(bool isUsed) {
    _usingStretchWidth = isUsed;
    if (_usingStretchWidth) _usingPercentWidth = false;
}

void LayoutComponent::setStretchHeightEnabled(bool isUsed) {
    _usingStretchHeight = isUsed;
    if (_usingStretchHeight) _usingPercentHeight = false;
}

// Rebuilds the owner's geometry from the stored values; call it once the parent has its new size.
// It does not renew the margins or fractions itself, so under the Left edge the right margin may
// no longer match the owner's real distance afterwards.
void LayoutComponent::refreshLayout() {
    if (!_actived || !_owner) return;
    Node* parent = getOwnerParent();
    if (!parent) return;

    const Size& parentSize = parent->getContentSize();
    const Vec2& anchor = _owner->getAnchorPoint();
    Size ownerSize = _owner->getContentSize();
    Vec2 ownerPosition = _owner->getPosition();

    switch (_horizontalEdge) {
        case HorizontalEdge::None:
            // In each case the width comes before x, because the anchor offset depends on the new
            // width. Percent-only mode turns stretching off here but leaves plain percents
            // working.
            if (_usingStretchWidth && !_isPercentOnly) {
                ownerSize.width = parentSize.width * _percentWidth;
                ownerPosition.x = _leftMargin + anchor.x * ownerSize.width;
            } else {
                if (_usingPositionPercentX) ownerPosition.x = parentSize.width * _positionPercentX;
                if (_usingPercentWidth) ownerSize.width = parentSize.width * _percentWidth;
            }
            break;
        case HorizontalEdge::Left:
            // Percent-only mode makes a pinned edge inert, so the owner keeps its x and width.
            if (_isPercentOnly) break;
            if (_usingPercentWidth || _usingStretchWidth) ownerSize.width = parentSize.width * _percentWidth;
            ownerPosition.x = _leftMargin + anchor.x * ownerSize.width;
            break;
        case HorizontalEdge::Right:
            if (_isPercentOnly) break;
            if (_usingPercentWidth || _usingStretchWidth) ownerSize.width = parentSize.width * _percentWidth;
            // Holds the right gap: with a parent 300 wide, margin 20, anchor 0.5 and width 100, x
            // is 300 - (20 + 50) = 230, so the owner ends at 280.
            ownerPosition.x = parentSize.width - (_rightMargin + (1.0f - anchor.x) * ownerSize.width);
            break;
        case HorizontalEdge::Center:
            if (_isPercentOnly) break;
            if (_usingStretchWidth) {
                // Both margins stay fixed and the width takes the rest: 400 - 50 - 30 = 320. The
                // clamp keeps the width from turning negative when the margins exceed the parent.
                ownerSize.width = std::max(0.0f, parentSize.width - _leftMargin - _rightMargin);
                ownerPosition.x = _leftMargin + anchor.x * ownerSize.width;
            } else {
                if (_usingPercentWidth) ownerSize.width = parentSize.width * _percentWidth;
                ownerPosition.x = parentSize.width * _positionPercentX;
            }
            break;
    }

    // Same rules as above for y, with Bottom in the role of Left and Top in the role of Right.
    switch (_verticalEdge) {
        case VerticalEdge::None:
            if (_usingStretchHeight && !_isPercentOnly) {
                ownerSize.height = parentSize.height * _percentHeight;
                ownerPosition.y = _bottomMargin + anchor.y * ownerSize.height;
            } else {
                if (_usingPositionPercentY) ownerPosition.y = parentSize.height * _positionPercentY;
                if (_usingPercentHeight) ownerSize.height = parentSize.height * _percentHeight;
            }
            break;
        case VerticalEdge::Bottom:
            if (_isPercentOnly) break;
            if (_usingPercentHeight || _usingStretchHeight) ownerSize.height = parentSize.height * _percentHeight;
            ownerPosition.y = _bottomMargin + anchor.y * ownerSize.height;
            break;
        case VerticalEdge::Top:
            if (_isPercentOnly) break;
            if (_usingPercentHeight || _usingStretchHeight) ownerSize.height = parentSize.height * _percentHeight;
            ownerPosition.y = parentSize.height - (_topMargin + (1.0f - anchor.y) * ownerSize.height);
            break;
        case VerticalEdge::Center:
            if (_isPercentOnly) break;
            if (_usingStretchHeight) {
                ownerSize.height = std::max(0.0f, parentSize.height - _topMargin - _bottomMargin);
                ownerPosition.y = _bottomMargin + anchor.y * ownerSize.height;
            } else {
                if (_usingPercentHeight) ownerSize.height = parentSize.height * _percentHeight;
                ownerPosition.y = parentSize.height * _positionPercentY;
            }
            break;
    }

    // Written straight to the owner, since this class's own setters would recompute the stored
    // values that drive the layout.
    _owner->setPosition(ownerPosition);
    _owner->setContentSize(ownerSize);

    // Matches PageView exactly; a class derived from it takes the other branch. The exact match is
    // also what makes the static_cast valid.
    if (typeid(*_owner) == typeid(PageView)) {
        auto* pageView = static_cast<PageView*>(_owner);
        pageView->forceDoLayout();
        // Loops over a copy of the list, so a page's layout that alters the view's items cannot
        // upset the iteration.
        for (Widget* page : Vector<Widget*>(pageView->getItems())) Helper::doLayout(page);
    } else {
        Helper::doLayout(_owner);
    }
}

}  // namespace ui
}  // namespace mosaic
