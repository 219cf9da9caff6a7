/*
 * Holds, for each axis, two descriptions of one placement, fractions of the parent's size and
 * margins to its edges, together with the flags and edge choice that decide which of them counts.
 * Position and size setters renew the descriptions from the owner, and refreshLayout applies them.
 * Flag and margin setters only store state, so their effect shows at the next refreshLayout.
 */
#pragma once

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/Component.h"

namespace mosaic {

class Node;

namespace ui {

// Keeps its owner's position and size tied to the parent's size: by percents,
// by margins to the parent's edges, or stretched between two margins.
class LayoutComponent : public Component {
public:
    static const char* COMPONENT_NAME;

    // The side of the parent whose margin is kept on a refresh. Center keeps the position fraction
    // instead, or both margins when stretching is on.
    enum class HorizontalEdge : int { None = 0, Left = 1, Right = 2, Center = 3 };
    enum class VerticalEdge : int { None = 0, Bottom = 1, Top = 2, Center = 3 };

    static LayoutComponent* create();
    static LayoutComponent* bindLayoutComponent(Node* node);

    bool init() override;

    void setUsingPercentContentSize(bool isUsed);
    // True only when both axes are in percent mode; one alone reports false.
    bool getUsingPercentContentSize() const { return _usingPercentWidth && _usingPercentHeight; }
    void setPercentContentSize(const Vec2& percent);
    Vec2 getPercentContentSize() const { return Vec2(_percentWidth, _percentHeight); }

    const Vec2& getAnchorPosition() const;
    void setAnchorPosition(const Vec2& point);
    const Vec2& getPosition() const;
    void setPosition(const Vec2& position);

    bool isPositionPercentXEnabled() const { return _usingPositionPercentX; }
    void setPositionPercentXEnabled(bool isUsed);
    float getPositionPercentX() const { return _positionPercentX; }
    void setPositionPercentX(float percentMargin);
    bool isPositionPercentYEnabled() const { return _usingPositionPercentY; }
    void setPositionPercentYEnabled(bool isUsed);
    float getPositionPercentY() const { return _positionPercentY; }
    void setPositionPercentY(float percentMargin);

    HorizontalEdge getHorizontalEdge() const { return _horizontalEdge; }
    void setHorizontalEdge(HorizontalEdge hEdge);
    VerticalEdge getVerticalEdge() const { return _verticalEdge; }
    void setVerticalEdge(VerticalEdge vEdge);

    float getLeftMargin() const { return _leftMargin; }
    // Stores the value without moving the owner. A later setPosition or setSize under a parent
    // overwrites it with a measured margin, so set margins last, then refresh.
    void setLeftMargin(float margin) { _leftMargin = margin; }
    float getRightMargin() const { return _rightMargin; }
    void setRightMargin(float margin) { _rightMargin = margin; }
    float getTopMargin() const { return _topMargin; }
    void setTopMargin(float margin) { _topMargin = margin; }
    float getBottomMargin() const { return _bottomMargin; }
    void setBottomMargin(float margin) { _bottomMargin = margin; }

    const Size& getSize() const;
    void setSize(const Size& size);
    float getSizeWidth() const;
    void setSizeWidth(float width);
    float getSizeHeight() const;
    void setSizeHeight(float height);

    bool isPercentWidthEnabled() const { return _usingPercentWidth; }
    void setPercentWidthEnabled(bool isUsed);
    float getPercentWidth() const { return _percentWidth; }
    void setPercentWidth(float percentWidth);
    bool isPercentHeightEnabled() const { return _usingPercentHeight; }
    void setPercentHeightEnabled(bool isUsed);
    float getPercentHeight() const { return _percentHeight; }
    void setPercentHeight(float percentHeight);

    bool isStretchWidthEnabled() const { return _usingStretchWidth; }
    void setStretchWidthEnabled(bool isUsed);
    bool isStretchHeightEnabled() const { return _usingStretchHeight; }
    void setStretchHeightEnabled(bool isUsed);

    // When off, refreshLayout returns at once; the setters still act on the owner.
    void setActiveEnabled(bool enable) { _actived = enable; }
    // Limits refreshLayout to plain percents: edges and stretching are ignored while it is on.
    void setPercentOnlyEnabled(bool enable) { _isPercentOnly = enable; }

    void refreshLayout();

protected:
    LayoutComponent();

    Node* getOwnerParent() const;
    void refreshHorizontalMargin();
    void refreshVerticalMargin();

    HorizontalEdge _horizontalEdge = HorizontalEdge::None;
    VerticalEdge _verticalEdge = VerticalEdge::None;
    // Distances from the owner's sides to the parent's, in the parent's units; negative where the
    // owner sticks out.
    float _leftMargin = 0.0f;
    float _rightMargin = 0.0f;
    float _bottomMargin = 0.0f;
    float _topMargin = 0.0f;
    bool _usingPositionPercentX = false;
    // A fraction, not a number out of 100: 0.5 is the middle of the parent. It is also used by the
    // Center edge while the flag above is off.
    float _positionPercentX = 0.0f;
    bool _usingPositionPercentY = false;
    float _positionPercentY = 0.0f;
    bool _usingStretchWidth = false;
    bool _usingStretchHeight = false;
    // Fraction of the parent's width, kept up to date by size changes even when percent mode is
    // off, so enabling it later continues from the last recorded ratio.
    float _percentWidth = 0.0f;
    bool _usingPercentWidth = false;
    float _percentHeight = 0.0f;
    bool _usingPercentHeight = false;
    bool _actived = true;
    bool _isPercentOnly = false;
};

}  // namespace ui
}  // namespace mosaic
