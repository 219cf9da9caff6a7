/*
 * Declares the ring control that keeps a hue, its marker and its background in step.
 */
#pragma once

#include "extensions/GUI/Control.h"

namespace mosaic {

class Sprite;

namespace extension {

// The hue ring of the colour picker: its marker moves round the ring and the
// hue follows the marker's angle.
class ControlHuePicker : public Control {
public:
    static ControlHuePicker* create(Node* target, Vec2 pos);

    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);
    virtual float getHue() const { return _hue; }
    // Takes degrees and ignores NaN and infinity.
    virtual void setHue(float value);
    virtual float getHuePercentage() const { return _huePercentage; }
    virtual void setHuePercentage(float value);
    virtual Sprite* getBackground() const { return _background; }
    virtual void setBackground(Sprite* sprite);
    virtual Sprite* getSlider() const { return _slider; }
    virtual void setSlider(Sprite* sprite);
    virtual const Vec2& getStartPos() const { return _startPos; }

    void setEnabled(bool enabled) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

    ControlHuePicker();
    ~ControlHuePicker() override;

protected:
    // Sets the hue from the angle without checking the distance; touches go through
    // checkSliderPosition first.
    void updateSliderPosition(const Vec2& location);
    bool checkSliderPosition(const Vec2& location);

    // The same hue twice, in degrees and as a fraction of a turn. Change them through the setters,
    // which write both and move the marker.
    float _hue = 0;
    float _huePercentage = 0;
    Sprite* _background = nullptr;
    Sprite* _slider = nullptr;
    // Corner of the ring in the target's coordinates, from which its centre is worked out.
    Vec2 _startPos;
};

}  // namespace extension
}  // namespace mosaic
