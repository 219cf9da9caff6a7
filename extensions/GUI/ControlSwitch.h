#pragma once

#include <cstdint>
#include <string>

#include "engine/actions/ActionTween.h"
#include "engine/scene/Sprite.h"
#include "extensions/GUI/Control.h"

namespace mosaic {

class ClippingNode;
class Label;
class Texture2D;

namespace extension {

// The picture of a switch: the on and off images side by side with the thumb
// between them, sliding inside a clip shaped by the mask image.
class ControlSwitchSprite : public Sprite, public ActionTweenDelegate {
public:
    static ControlSwitchSprite* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                       Label* onLabel, Label* offLabel);

    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                            Label* onLabel, Label* offLabel);
    void needsLayout();

    // The horizontal shift of the strip, kept within [off, on] position.
    virtual void setSliderXPosition(float sliderXPosition);
    virtual float getSliderXPosition() const { return _sliderXPosition; }
    virtual float getOnPosition() const { return _onPosition; }
    virtual void setOnPosition(float position) { _onPosition = position; }
    virtual float getOffPosition() const { return _offPosition; }
    virtual void setOffPosition(float position) { _offPosition = position; }
    virtual Texture2D* getMaskTexture() const { return _maskTexture; }
    virtual void setMaskTexture(Texture2D* texture);
    virtual uint32_t getTextureLocation() const { return _textureLocation; }
    virtual void setTextureLocation(uint32_t location) { _textureLocation = location; }
    virtual uint32_t getMaskLocation() const { return _maskLocation; }
    virtual void setMaskLocation(uint32_t location) { _maskLocation = location; }
    virtual Sprite* getOnSprite() const { return _onSprite; }
    virtual void setOnSprite(Sprite* sprite);
    virtual Sprite* getOffSprite() const { return _offSprite; }
    virtual void setOffSprite(Sprite* sprite);
    virtual Sprite* getThumbSprite() const { return _thumbSprite; }
    virtual void setThumbSprite(Sprite* sprite);
    virtual Label* getOnSideLabel() const { return _onLabel; }
    virtual void setOnSideLabel(Label* label);
    virtual Label* getOffSideLabel() const { return _offLabel; }
    virtual void setOffSideLabel(Label* label);

    void updateTweenAction(float value, const std::string& key) override { setSliderXPosition(value); }

    ControlSwitchSprite();
    ~ControlSwitchSprite() override;

private:
    float _sliderXPosition = 0;
    float _onPosition = 0;
    float _offPosition = 0;
    Texture2D* _maskTexture = nullptr;
    uint32_t _textureLocation = 0;
    uint32_t _maskLocation = 0;
    Sprite* _onSprite = nullptr;
    Sprite* _offSprite = nullptr;
    Sprite* _thumbSprite = nullptr;
    Label* _onLabel = nullptr;
    Label* _offLabel = nullptr;
    Sprite* _clipperStencil = nullptr;
};

// An on/off control: a tap toggles it, a drag moves the thumb and the
// release decides the side.
class ControlSwitch : public Control {
public:
    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                 Label* onLabel, Label* offLabel);

    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                            Label* onLabel, Label* offLabel);

    void setOn(bool isOn);
    void setOn(bool isOn, bool animated);
    bool isOn() const { return _on; }
    bool hasMoved() const { return _moved; }
    Vec2 locationFromTouch(Touch* touch);

    ControlSwitchSprite* getSwitchSprite() const { return _switchSprite; }

    void setEnabled(bool enabled) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    ControlSwitch();
    ~ControlSwitch() override;

private:
    void settleAfterTouch(Touch* touch);

    ControlSwitchSprite* _switchSprite = nullptr;
    float _initialTouchXPosition = 0;
    bool _moved = false;
    bool _on = false;
};

}  // namespace extension
}  // namespace mosaic
