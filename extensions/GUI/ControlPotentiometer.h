/*
 * Declares a dial that holds a value between a minimum and a maximum and is drawn with a thumb
 * sprite and a progress timer. The touch overrides receive engine touches, while the potentiometer
 * calls take plain points for the three stages of a drag. Turning is relative: each step is
 * measured from the point of the step before, which the object keeps, so the stages belong in the
 * order began, moved, ended.
 */
#pragma once

#include "extensions/GUI/Control.h"

namespace mosaic {

class ProgressTimer;
class Sprite;

namespace extension {

// A rotary control: a finger turning around the centre changes the value by
// the swept angle, one full turn covering the whole range.
class ControlPotentiometer : public Control {
public:
    static ControlPotentiometer* create(const char* backgroundFile, const char* progressFile, const char* thumbFile);

    bool initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* trackSprite, ProgressTimer* progressTimer,
                                                       Sprite* thumbSprite);

    void setValue(float value);
    float getValue() const { return _value; }
    void setMinimumValue(float minimumValue);
    float getMinimumValue() const { return _minimumValue; }
    void setMaximumValue(float maximumValue);
    float getMaximumValue() const { return _maximumValue; }

    virtual Sprite* getThumbSprite() const { return _thumbSprite; }
    virtual void setThumbSprite(Sprite* sprite);
    virtual ProgressTimer* getProgressTimer() const { return _progressTimer; }
    virtual void setProgressTimer(ProgressTimer* timer);
    // Returns a reference to the stored point, so what it refers to changes with the next
    // setPreviousLocation. Copy it first to compare an old point with a new one.
    virtual const Vec2& getPreviousLocation() const { return _previousLocation; }
    virtual void setPreviousLocation(const Vec2& location) { _previousLocation = location; }

    void setEnabled(bool enabled) override;
    bool isTouchInside(Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void potentiometerBegan(const Vec2& location);
    void potentiometerMoved(const Vec2& location);
    void potentiometerEnded(const Vec2& location);

    float distanceBetweenPointAndPoint(const Vec2& point1, const Vec2& point2);
    // Degrees from line B to line A, each measured clockwise from +y.
    float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(const Vec2& beginLineA,
                                                                               const Vec2& endLineA,
                                                                               const Vec2& beginLineB,
                                                                               const Vec2& endLineB);

    ControlPotentiometer();
    ~ControlPotentiometer() override;

private:
    float _value = 0;
    // Both limits start at 0, so the range is empty until they are set.
    float _minimumValue = 0;
    float _maximumValue = 0;
    // Null until a sprite is set, so the getter can return null before initialisation.
    Sprite* _thumbSprite = nullptr;
    ProgressTimer* _progressTimer = nullptr;
    // The earlier end of the swept angle. With a range of 0 to 100, a quarter turn from here is
    // worth 25.
    Vec2 _previousLocation;
};

}  // namespace extension
}  // namespace mosaic
