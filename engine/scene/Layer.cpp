/*
 * Turns touch, accelerometer and key input into calls on a layer node, and passes those on to a
 * script engine when the node is scripted. Each enable setter keeps a flag and a listener
 * together: switching on creates the listener, fills in callbacks that lead to the layer's
 * handlers and registers it with the event dispatcher, and switching off removes it. The default
 * handlers pack their arguments into a small data object and send it through layerSendScriptEvent.
 * Touch settings are read only when the listener is built, so changing one rebuilds it.
 */
#include "engine/scene/Layer.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventAcceleration.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerAcceleration.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/StringUtils.h"
#include "engine/platform/Device.h"

namespace mosaic {

namespace {

int layerSendScriptEvent(int kind, void* data) {
    ScriptEngineManager* manager = ScriptEngineManager::getInstance();
    ScriptEngineProtocol* engine = manager ? manager->getScriptEngine() : nullptr;
    // Having no engine gives 0, the same answer as a script that returns 0.
    if (!engine) return 0;
    ScriptEvent event(kind, data);
    // The event and the data behind it live on the callers' stacks, so the engine must not keep
    // pointers to them after sendEvent returns.
    return engine->sendEvent(&event);
}

}  // namespace

Layer::Layer() {
    // Stored directly: the setter would also mark the transform dirty.
    _ignoreAnchorPoint = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer* Layer::create() {
    return initAutoreleased(new (std::nothrow) Layer(), [&](Layer& layer) { return layer.init(); });
}

bool Layer::init() {
    // A new layer covers the whole window; the size is taken once and not followed afterwards by
    // this code.
    setContentSize(_director->getWinSize());
    return true;
}

std::string Layer::getDescription() const { return StringUtils::format("<Layer | Tag = %d>", _nodeTag); }

void Layer::setTouchEnabled(bool enabled) {
    // Repeated calls with the same value do nothing, so a second listener is never registered.
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (!enabled) {
        if (_touchListener && _eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        // The pointer must be cleared as well, because a later enable stops early while it is set.
        _touchListener = nullptr;
        return;
    }
    if (_touchListener) return;
    if (!_eventDispatcher) return;

    // The mode selects the listener type: one callback per touch, or one per group of touches.
    // Swallowing is handed over only in the first case.
    if (_touchMode != ALL_AT_ONCE) {
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        if (!listener) return;
        listener->setSwallowTouches(_swallowsTouches);
        // The callbacks hold a plain this and do not keep the layer alive, so the listener must
        // not be called once the layer is gone.
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        _touchListener = listener;
    } else {
        EventListenerTouchAllAtOnce* listener = EventListenerTouchAllAtOnce::create();
        if (!listener) return;
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        _touchListener = listener;
    }
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Layer::setTouchMode(int mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    if (_touchEnabled) {
        // Off and on again, because the existing listener is of the other type; the new mode is
        // already stored, so the rebuilt listener uses it. While touch is disabled, storing the
        // mode is enough.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setSwallowTouches(bool swallowsTouches) {
    if (_swallowsTouches == swallowsTouches) return;
    _swallowsTouches = swallowsTouches;
    if (_touchEnabled) {
        // The running listener got its swallow setting when it was made, so it is replaced by one
        // built with the new value.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (_accelerometerEnabled == enabled) return;
    _accelerometerEnabled = enabled;
    Device::setAccelerometerEnabled(enabled);
    // Any earlier listener is dropped first in both directions, so enabling starts from an empty
    // pointer.
    if (_accelerationListener && _eventDispatcher) _eventDispatcher->removeEventListener(_accelerationListener);
    _accelerationListener = nullptr;
    if (enabled && _eventDispatcher) {
        _accelerationListener =
            EventListenerAcceleration::create([this](Acceleration* a, Event* e) { onAcceleration(a, e); });
        if (_accelerationListener) {
            _eventDispatcher->addEventListenerWithSceneGraphPriority(_accelerationListener, this);
        }
    }
}

void Layer::setAccelerometerInterval(double interval) {
    // The interval is not stored: a call made while the accelerometer is disabled or the layer is
    // not running is simply dropped and has to be repeated later.
    if (_accelerometerEnabled && _running) Device::setAccelerometerInterval(static_cast<float>(interval));
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (_keyboardEnabled == enabled) return;
    _keyboardEnabled = enabled;
    if (_keyboardListener && _eventDispatcher) _eventDispatcher->removeEventListener(_keyboardListener);
    _keyboardListener = nullptr;
    if (enabled && _eventDispatcher) {
        _keyboardListener = EventListenerKeyboard::create();
        // The callbacks are set before the listener is registered, so it never receives a key
        // without them.
        if (_keyboardListener) {
            _keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode k, Event* e) { onKeyPressed(k, e); };
            _keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode k, Event* e) { onKeyReleased(k, e); };
            _eventDispatcher->addEventListenerWithSceneGraphPriority(_keyboardListener, this);
        }
    }
}

// ---------------------------------------------------------------- script forwarding

bool Layer::onTouchBegan(Touch* touch, Event* event) {
    // For a Lua layer the script's answer decides, and any value but 0 means true; with no engine
    // running the answer is false. Layers that are not Lua layers answer true.
    if (_scriptType == kScriptTypeLua) {
        TouchScriptData data(0, this, touch, event);
        return layerSendScriptEvent(kTouchEvent, &data) != 0;
    }
    return true;
}

void Layer::onTouchMoved(Touch* touch, Event* event) {
    if (_scriptType != kScriptTypeLua) return;
    // The first argument is the phase, shared by the single and the grouped touch events: 0 began,
    // 1 moved, 2 ended, 3 cancelled.
    TouchScriptData data(1, this, touch, event);
    layerSendScriptEvent(kTouchEvent, &data);
}

void Layer::onTouchEnded(Touch* touch, Event* event) {
    if (_scriptType != kScriptTypeLua) return;
    TouchScriptData data(2, this, touch, event);
    layerSendScriptEvent(kTouchEvent, &data);
}

void Layer::onTouchCancelled(Touch* touch, Event* event) {
    if (_scriptType != kScriptTypeLua) return;
    TouchScriptData data(3, this, touch, event);
    layerSendScriptEvent(kTouchEvent, &data);
}

void Layer::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    if (_scriptType != kScriptTypeLua) return;
    // Passes the address of the caller's vector and no copy, so the script side can use it only
    // during this call.
    TouchesScriptData data(0, this, &touches, event);
    layerSendScriptEvent(kTouchesEvent, &data);
}

void Layer::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    if (_scriptType != kScriptTypeLua) return;
    TouchesScriptData data(1, this, &touches, event);
    layerSendScriptEvent(kTouchesEvent, &data);
}

void Layer::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    if (_scriptType != kScriptTypeLua) return;
    TouchesScriptData data(2, this, &touches, event);
    layerSendScriptEvent(kTouchesEvent, &data);
}

void Layer::onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {
    if (_scriptType != kScriptTypeLua) return;
    TouchesScriptData data(3, this, &touches, event);
    layerSendScriptEvent(kTouchesEvent, &data);
}

void Layer::onAcceleration(Acceleration* acceleration, Event* event) {
    // Unlike touches, which go to Lua only, acceleration and key events are sent for every script
    // type except none.
    if (_scriptType == kScriptTypeNone) return;
    BasicScriptData data(this, acceleration);
    layerSendScriptEvent(kAccelerometerEvent, &data);
}

void Layer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) {
    if (_scriptType == kScriptTypeNone) return;
    // The key code travels as a plain int, so the script sees the numeric value of the enum.
    LayerKeypadScriptData data{static_cast<int>(keyCode), this};
    layerSendScriptEvent(kKeypadEvent, &data);
}

// ---------------------------------------------------------------- __LayerRGBA

__LayerRGBA* __LayerRGBA::create() {
    return initAutoreleased(new (std::nothrow) __LayerRGBA(), [&](__LayerRGBA& layer) { return layer.init(); });
}

}  // namespace mosaic
