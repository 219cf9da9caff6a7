/*
 * Declares a two-part stepper whose value, limits and step are doubles. The limit and wrap setters
 * pass the current value through setValue again, so they too can change it and send an event.
 * Touch handlers record the half in use and whether the finger is inside, and the scheduled update
 * reads that half on each tick.
 */
#pragma once

#include "extensions/GUI/Control.h"

namespace mosaic {

class Label;
class Sprite;

namespace extension {

// A minus half and a plus half: a tap steps the value on release, holding a
// half repeats the step, slowly first and then on every tick.
class ControlStepper : public Control {
public:
    // NONE also stands for a finger on a half that cannot step further.
    enum class TouchedPart { MINUS, PLUS, NONE };

    static ControlStepper* create(Sprite* minusSprite, Sprite* plusSprite);

    bool initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite);

    virtual void setWraps(bool wraps);
    virtual void setMinimumValue(double minimumValue);
    virtual void setMaximumValue(double maximumValue);
    virtual void setValue(double value);
    virtual double getValue() const { return _value; }
    // Takes effect from the next step; the value stays as it is and no event is sent.
    virtual void setStepValue(double stepValue) { _stepValue = stepValue; }
    // With send false the limits and label colours still apply, but no handler is told.
    virtual void setValueWithSendingEvent(double value, bool send);
    virtual bool isContinuous() const { return _continuous; }
    virtual Sprite* getMinusSprite() const { return _minusSprite; }
    virtual void setMinusSprite(Sprite* sprite);
    virtual Sprite* getPlusSprite() const { return _plusSprite; }
    virtual void setPlusSprite(Sprite* sprite);
    virtual Label* getMinusLabel() const { return _minusLabel; }
    virtual void setMinusLabel(Label* label);
    virtual Label* getPlusLabel() const { return _plusLabel; }
    virtual void setPlusLabel(Label* label);

    void update(float dt) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // Restarts the slow phase from the beginning.
    void startAutorepeat();
    void stopAutorepeat();
    void updateLayoutUsingTouchLocation(const Vec2& location);

    TouchedPart getTouchedPart() const { return _touchedPart; }

    static const Color3B kEnabledLabelColour;
    static const Color3B kDisabledLabelColour;

    ControlStepper();
    ~ControlStepper() override;

private:
    void whitenBothHalves();

    double _value = 0;
    // Decides only whether repeated steps send events; the step on release sends one regardless.
    bool _continuous = false;
    bool _autorepeat = false;
    bool _wraps = false;
    double _minimumValue = 0;
    double _maximumValue = 0;
    double _stepValue = 0;
    // Lets onTouchMoved tell a re-entry from a move within the control.
    bool _touchInsideFlag = false;
    TouchedPart _touchedPart = TouchedPart::NONE;
    // Ticks since the repeat began, starting from -1.
    int _autorepeatCount = 0;
    Sprite* _minusSprite = nullptr;
    Sprite* _plusSprite = nullptr;
    Label* _minusLabel = nullptr;
    Label* _plusLabel = nullptr;
};

}  // namespace extension
}  // namespace mosaic
