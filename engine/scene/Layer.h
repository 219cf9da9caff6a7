#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/Color.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Acceleration;
class Event;
class EventListener;
class EventListenerAcceleration;
class EventListenerKeyboard;
class Touch;

// What a layer hands the script engine with a key event.
struct LayerKeypadScriptData {
    int keyCode;
    void* nativeObject;
};

// A full-window node that can take input: touches (one at a time or all at
// once), keys and accelerometer readings. Listeners are registered with
// scene-graph priority only while their input is switched on, so the
// dispatcher orders the layer by draw order and pauses it while it is not
// running. Subclasses override the handlers.
class Layer : public Node {
public:
    enum TouchMode { ALL_AT_ONCE = 0, ONE_BY_ONE = 1 };

    static Layer* create();

    bool init() override;
    std::string getDescription() const override;

    virtual bool legacyTouchBegan(Touch* touch, Event* event) { return false; }
    virtual void legacyTouchMoved(Touch* touch, Event* event) {}
    virtual void legacyTouchEnded(Touch* touch, Event* event) {}
    virtual void legacyTouchCancelled(Touch* touch, Event* event) {}
    virtual void legacyTouchesBegan(std::set<Touch*>* touches, Event* event) {}
    virtual void legacyTouchesMoved(std::set<Touch*>* touches, Event* event) {}
    virtual void legacyTouchesEnded(std::set<Touch*>* touches, Event* event) {}
    virtual void legacyTouchesCancelled(std::set<Touch*>* touches, Event* event) {}

    // Claims every touch that reaches it (script type 1: the engine decides).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);

    virtual void legacyDidAccelerate(Acceleration* acceleration) {}
    virtual void onAcceleration(Acceleration* acceleration, Event* event);
    virtual void legacyRegisterWithTouchDispatcher() {}

    // A change while touch is on replaces the listener.
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() const { return _touchMode; }
    virtual void setSwallowTouches(bool swallowsTouches);
    virtual bool isSwallowTouches() const { return _swallowsTouches; }

    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    // Also switches the device accelerometer (one switch for the program).
    virtual void setAccelerometerEnabled(bool enabled);
    // Reaches the device only while the accelerometer is on and the layer runs.
    virtual void setAccelerometerInterval(double interval);

    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    virtual void setKeyboardEnabled(bool enabled);
    virtual void legacyKeyPressed(int keyCode) {}
    virtual void legacyKeyReleased(int keyCode) {}
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event) {}
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);
    virtual bool isKeypadEnabled() const { return _keyboardEnabled; }
    virtual void setKeypadEnabled(bool enabled) { setKeyboardEnabled(enabled); }
    virtual void legacyKeyBackClicked() {}
    virtual void legacyKeyMenuClicked() {}

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }

    EventListener* getTouchListener() const { return _touchListener; }
    EventListenerKeyboard* getKeyboardListener() const { return _keyboardListener; }
    EventListenerAcceleration* getAccelerationListener() const { return _accelerationListener; }

protected:
    Layer();

    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keyboardEnabled = false;
    EventListener* _touchListener = nullptr;
    EventListenerKeyboard* _keyboardListener = nullptr;
    EventListenerAcceleration* _accelerationListener = nullptr;
    int _touchMode = ALL_AT_ONCE;
    bool _swallowsTouches = true;
};

// A layer that also offers the legacy colour interface.
class __LayerRGBA : public Layer, public __RGBAProtocol {  // __RGBAProtocol: Node.h
public:
    static __LayerRGBA* create();

    void setColor(const Color3B& color) override { Layer::setColor(color); }
    const Color3B& getColor() const override { return Layer::getColor(); }
    const Color3B& getDisplayedColor() const override { return Layer::getDisplayedColor(); }
    uint8_t getDisplayedOpacity() const override { return Layer::getDisplayedOpacity(); }
    uint8_t getOpacity() const override { return Layer::getOpacity(); }
    void setOpacity(uint8_t opacity) override { Layer::setOpacity(opacity); }
    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() const override { return false; }
    bool isCascadeColorEnabled() const override { return Layer::isCascadeColorEnabled(); }
    void setCascadeColorEnabled(bool enabled) override { Layer::setCascadeColorEnabled(enabled); }
    void updateDisplayedColor(const Color3B& color) override { Layer::updateDisplayedColor(color); }
    bool isCascadeOpacityEnabled() const override { return Layer::isCascadeOpacityEnabled(); }
    void setCascadeOpacityEnabled(bool enabled) override { Layer::setCascadeOpacityEnabled(enabled); }
    void updateDisplayedOpacity(uint8_t opacity) override { Layer::updateDisplayedOpacity(opacity); }

protected:
    __LayerRGBA() = default;
};

}  // namespace mosaic
