#pragma once

#include "extensions/GUI/Control.h"
#include "extensions/GUI/ControlSupport.h"

namespace mosaic {

class Sprite;

namespace extension {

// The saturation and brightness square of the colour picker: its marker
// moves within a circle and the box below it gives the two values.
class ControlSaturationBrightnessPicker : public Control {
public:
    static ControlSaturationBrightnessPicker* create(Node* target, Vec2 pos);

    virtual float getSaturation() const { return _saturation; }
    virtual float getBrightness() const { return _brightness; }
    virtual Sprite* getBackground() const { return _background; }
    virtual Sprite* getOverlay() const { return _overlay; }
    virtual Sprite* getShadow() const { return _shadow; }
    virtual Sprite* getSlider() const { return _slider; }
    virtual const Vec2& getStartPos() const { return _startPos; }
    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);
    // The background takes the pure colour of the hue.
    virtual void tintBackgroundForHsv(const HsvColour& hsv);
    // The marker goes where the saturation and brightness put it.
    virtual void placeSliderForHsv(const HsvColour& hsv);

    void setEnabled(bool enabled) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

    int getBoxPos() const { return _boxPos; }
    int getBoxSize() const { return _boxSize; }

    ControlSaturationBrightnessPicker();
    ~ControlSaturationBrightnessPicker() override;

protected:
    void moveSliderTo(Vec2 location);
    bool trySliderPosition(const Vec2& location);

    float _saturation = 0;
    float _brightness = 0;
    Sprite* _background = nullptr;
    Sprite* _overlay = nullptr;
    Sprite* _shadow = nullptr;
    Sprite* _slider = nullptr;
    Vec2 _startPos;
    int _boxPos = 0;
    int _boxSize = 0;
};

}  // namespace extension
}  // namespace mosaic
