#pragma once

#include "engine/scene/ProtectedNode.h"
#include "engine/ui/ScrollView.h"

namespace mosaic {

class Sprite;

namespace ui {

// The thin bar with round ends that shows where a scroll view's window is
// and how much of the content it covers; it fades out after scrolling.
class ScrollViewBar : public ProtectedNode {
public:
    static ScrollViewBar* create(ScrollView* parent, ScrollView::Direction direction);

    bool init() override;
    void onEnter() override;
    void update(float deltaTime) override;

    void setPositionFromCorner(const Vec2& positionFromCorner);
    Vec2 getPositionFromCorner() const;
    void setWidth(float width);
    float getWidth() const;
    void setAutoHideEnabled(bool autoHideEnabled);
    bool isAutoHideEnabled() const { return _autoHideEnabled; }
    void setAutoHideTime(float autoHideTime) { _autoHideTime = autoHideTime; }
    float getAutoHideTime() const { return _autoHideTime; }
    // The opacity the bar shows with; the node's own opacity follows later.
    void setOpacity(uint8_t opacity) override { _opacity = opacity; }
    uint8_t getOpacity() const override { return _opacity; }
    float getLength() const { return _length; }
    // False until init has made the bar's sprites.
    bool hasImages() const { return _body != nullptr; }

    ~ScrollViewBar() override;

    virtual void onScrolled(const Vec2& outOfBoundary);
    void onTouchBegan();
    void onTouchEnded();

protected:
    ScrollViewBar(ScrollView* parent, ScrollView::Direction direction);

    float calculateLength(float innerContainerMeasure, float scrollViewMeasure, float outOfBoundaryValue) const;
    Vec2 calculatePosition(float innerContainerMeasure, float scrollViewMeasure, float innerContainerPosition,
                           float outOfBoundaryValue, float length) const;
    void updateLength(float length);
    void processAutoHide(float deltaTime);

    // Null once the view is gone (it clears this as it goes).
    ScrollView* _parent;
    ScrollView::Direction _direction;
    Sprite* _upperHalfCircle = nullptr;
    Sprite* _lowerHalfCircle = nullptr;
    Sprite* _body = nullptr;
    uint8_t _opacity = 102;
    float _marginFromBoundary = 20.0f;
    float _marginForLength = 20.0f;
    bool _touching = false;
    bool _autoHideEnabled = true;
    float _autoHideTime = 0.2f;
    float _autoHideRemainingTime = 0.0f;
    float _length = 0.0f;

    friend class ScrollView;
};

}  // namespace ui
}  // namespace mosaic
