/*
 * Declares the colour panel that owns a hue ring, a saturation/brightness square and a background,
 * and keeps the chosen colour as HSV.
 */
#pragma once

#include "extensions/GUI/Control.h"
#include "extensions/GUI/ControlSupport.h"

namespace mosaic {

class Sprite;

namespace extension {

class ControlHuePicker;
class ControlSaturationBrightnessPicker;

// A panel with a hue ring around a saturation/brightness square; dragging on
// either changes the colour and sends VALUE_CHANGED.
class ControlColourPicker : public Control {
public:
    static ControlColourPicker* create();

    // The sprite sheet every part is drawn from.
    static const char* const kSpriteSheetPlist;
    static const char* const kSpriteSheetTexture;

    // The getters lend the part without adding a reference, and give null before init has built
    // it.
    virtual ControlSaturationBrightnessPicker* getcolourPicker() const { return _colourPicker; }
    virtual void setcolourPicker(ControlSaturationBrightnessPicker* picker);
    virtual ControlHuePicker* getHuePicker() const { return _huePicker; }
    virtual void setHuePicker(ControlHuePicker* picker);
    virtual Sprite* getBackground() const { return _background; }
    virtual void setBackground(Sprite* sprite);

    bool init() override;
    void setColor(const Color3B& colour) override;
    void setEnabled(bool enabled) override;
    // The panel claims no touches itself; its two child pickers handle them.
    bool onTouchBegan(Touch* touch, Event* event) override { return false; }
    void onTouchMoved(Touch* touch, Event* event) override {}

    void hueSliderValueChanged(Ref* sender, EventType controlEvent);
    void colourSliderValueChanged(Ref* sender, EventType controlEvent);

    // Finer than the node's colour, which is rounded to bytes, and it keeps a hue even for greys.
    const HsvColour& getHsv() const { return _hsv; }

    ControlColourPicker();
    ~ControlColourPicker() override;

private:
    void syncPickersFromHsv();
    void applyHsvToNodeColour();

    HsvColour _hsv;
    // Each of these three pointers holds one reference, given back by the destructor.
    ControlSaturationBrightnessPicker* _colourPicker = nullptr;
    ControlHuePicker* _huePicker = nullptr;
    Sprite* _background = nullptr;
};

}  // namespace extension
}  // namespace mosaic
