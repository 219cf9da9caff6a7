/*
 * Makes one-off changes to a target from within the action system. step offers progress 1 to the
 * script host and, if it isn't taken, calls update, where a subclass does its work. The create
 * functions return autoreleased objects, or null on failure, and clone and reverse build new ones
 * from the stored settings. CallFuncN keeps the update of CallFunc and replaces execute, the hook
 * it calls.
 */
#include "engine/actions/ActionInstant.h"

#include <new>

#include "engine/foundation/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace mosaic {

namespace {

template <class T>
T* actionInstantAutoreleased(T* action) {
    if (action) action->autorelease();
    return action;
}

// The flips act on sprites only; any other target is left alone, with one
// line in the log the first time it happens.
Sprite* actionInstantSpriteTarget(Node* target, const char* actionName, bool& warned) {
    // A null target returns before the check on warned, so it doesn't use up the single log line.
    if (!target) return nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite && !warned) {
        warned = true;
        log("%s: the target is not a Sprite; the action does nothing", actionName);
    }
    return sprite;
}

}  // namespace

// ActionInstant

ActionInstant* ActionInstant::clone() const { return nullptr; }

// Null stands for no reverse; Sequence and Spawn answer a null part with a null result for the
// whole.
ActionInstant* ActionInstant::reverse() const { return nullptr; }

// True even before the first step. Sequence::update relies on this: once it has updated an instant
// part, it returns early instead of repeating the change on later frames.
bool ActionInstant::isDone() const { return true; }

void ActionInstant::step(float dt) {
    (void)dt;
    const float updateDt = 1.0f;
    // A true result means the script has handled this update, so the native one must not run as
    // well.
    if (offerUpdateToScript(this, updateDt)) return;
    update(updateDt);
}

void ActionInstant::update(float time) { (void)time; }

// Show, Hide, ToggleVisibility

Show* Show::create() { return actionInstantAutoreleased(new (std::nothrow) Show()); }

void Show::update(float time) {
    (void)time;
    if (_target) _target->setVisible(true);
}

ActionInstant* Show::reverse() const { return Hide::create(); }

Show* Show::clone() const { return Show::create(); }

Hide* Hide::create() { return actionInstantAutoreleased(new (std::nothrow) Hide()); }

void Hide::update(float time) {
    (void)time;
    if (_target) _target->setVisible(false);
}

ActionInstant* Hide::reverse() const { return Show::create(); }

Hide* Hide::clone() const { return Hide::create(); }

ToggleVisibility* ToggleVisibility::create() {
    return actionInstantAutoreleased(new (std::nothrow) ToggleVisibility());
}

void ToggleVisibility::update(float time) {
    (void)time;
    if (_target) _target->setVisible(!_target->isVisible());
}

// A toggle undoes a toggle, so the reverse is simply another one.
ToggleVisibility* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }

ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }

// RemoveSelf

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    auto* action = new (std::nothrow) RemoveSelf();
    if (action && action->init(isNeedCleanUp)) return actionInstantAutoreleased(action);
    // Reached after a failed allocation too; deleting null does nothing.
    delete action;
    return nullptr;
}

bool RemoveSelf::init(bool isNeedCleanUp) {
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}

void RemoveSelf::update(float time) {
    (void)time;
    if (_target) _target->removeFromParentAndCleanup(_isNeedCleanUp);
}

// A removal isn't undone here: the reverse removes again with the same flag.
RemoveSelf* RemoveSelf::reverse() const { return RemoveSelf::create(_isNeedCleanUp); }

RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(_isNeedCleanUp); }

// FlipX, FlipY

FlipX* FlipX::create(bool x) {
    auto* action = new (std::nothrow) FlipX();
    if (action && action->initWithFlipX(x)) return actionInstantAutoreleased(action);
    delete action;
    return nullptr;
}

bool FlipX::initWithFlipX(bool x) {
    _flipX = x;
    return true;
}

void FlipX::update(float time) {
    (void)time;
    // Shared by all FlipX actions, while FlipY has its own, so a warning from one doesn't silence
    // the other.
    static bool warned = false;
    if (Sprite* sprite = actionInstantSpriteTarget(_target, "FlipX", warned)) sprite->setFlippedX(_flipX);
}

// Negates the stored flag and doesn't restore what the sprite had: the reverse of FlipX(true) sets
// false even if the sprite was flipped beforehand.
FlipX* FlipX::reverse() const { return FlipX::create(!_flipX); }

FlipX* FlipX::clone() const { return FlipX::create(_flipX); }

FlipY* FlipY::create(bool y) {
    auto* action = new (std::nothrow) FlipY();
    if (action && action->initWithFlipY(y)) return actionInstantAutoreleased(action);
    delete action;
    return nullptr;
}

bool FlipY::initWithFlipY(bool y) {
    _flipY = y;
    return true;
}

void FlipY::update(float time) {
    (void)time;
    static bool warned = false;
    if (Sprite* sprite = actionInstantSpriteTarget(_target, "FlipY", warned)) sprite->setFlippedY(_flipY);
}

FlipY* FlipY::reverse() const { return FlipY::create(!_flipY); }

FlipY* FlipY::clone() const { return FlipY::create(_flipY); }

// Place

Place* Place::create(const Vec2& pos) {
    auto* action = new (std::nothrow) Place();
    if (action && action->initWithPosition(pos)) return actionInstantAutoreleased(action);
    delete action;
    return nullptr;
}

bool Place::initWithPosition(const Vec2& pos) {
    _position = pos;
    return true;
}

void Place::update(float time) {
    (void)time;
    if (_target) _target->setPosition(_position);
}

// The earlier position isn't recorded, so the reverse places the target at the same point.
Place* Place::reverse() const { return clone(); }

Place* Place::clone() const { return Place::create(_position); }

// CallFunc, CallFuncN

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* action = new (std::nothrow) CallFunc();
    if (action && action->initWithFunction(func)) return actionInstantAutoreleased(action);
    delete action;
    return nullptr;
}

bool CallFunc::initWithFunction(const std::function<void()>& func) {
    // The function is copied with its captures; anything captured by pointer or reference must
    // outlive this action and its clones.
    _function = func;
    return true;
}

void CallFunc::execute() {
    // Calling an empty std::function would throw, so an unset one is skipped.
    if (_function) _function();
}

void CallFunc::update(float time) {
    (void)time;
    execute();
}

CallFunc* CallFunc::reverse() const { return clone(); }

CallFunc* CallFunc::clone() const { return CallFunc::create(_function); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto* action = new (std::nothrow) CallFuncN();
    if (action && action->initWithFunction(func)) return actionInstantAutoreleased(action);
    delete action;
    return nullptr;
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
    _functionN = func;
    return true;
}

void CallFuncN::execute() {
    if (_functionN) _functionN(_target);
}

CallFuncN* CallFuncN::reverse() const { return clone(); }

// The inherited clone would copy _function, which CallFuncN leaves empty, and lose the callback.
CallFuncN* CallFuncN::clone() const { return CallFuncN::create(_functionN); }

}  // namespace mosaic
