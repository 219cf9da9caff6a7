/*
 * Turns the progress value given to update into a visibility, an opacity, a colour or a callback
 * argument. Each action stores its end values at init and reads the node's current state in
 * startWithTarget, so update depends on a start having happened. Opacity and colour results pass
 * through one shared byte conversion. FadeIn and FadeOut also keep weak links to the fade they
 * reverse, recorded on both sides so that destroying either one leaves no dangling pointer.
 */
#include "engine/actions/ActionAppearance.h"

#include <algorithm>

#include <cmath>
#include <new>
#include <utility>

#include "engine/scene/Node.h"

namespace mosaic {

namespace {

// Shared tail of the create methods: the new action is autoreleased once its init succeeds. A
// failed allocation or init ends in the delete, which does nothing for null, and the caller gets
// null.
template <class T, class... Args>
T* actionAppearanceInit(T* action, Args&&... args) {
    if (action && action->initWithDuration(std::forward<Args>(args)...)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

// Truncates toward zero and keeps the low 8 bits, so channels wrap instead of
// clamping. Values no integer can hold (not a number, infinite) give 0.
uint8_t actionAppearanceByte(float value) {
    // The limit lies just below 2^63, about 9.22e18, because converting a float outside the range
    // of long long is undefined.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18f) return 0;
    // 300.7 becomes 300 and then 44; -1.5 becomes -1 and then 255.
    return static_cast<uint8_t>(static_cast<long long>(value) & 0xFF);
}

}  // namespace

// Blink

Blink* Blink::create(float duration, int blinks) {
    return actionAppearanceInit(new (std::nothrow) Blink(), duration, blinks);
}

bool Blink::initWithDuration(float duration, int blinks) {
    ActionInterval::initWithDuration(duration);
    if (blinks < 0) return false;
    _times = blinks;
    return true;
}

Blink* Blink::clone() const { return Blink::create(_duration, _times); }

// Blinking has no direction, so the reverse is an equal copy.
Blink* Blink::reverse() const { return Blink::create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _originalState = target->isVisible();
}

void Blink::stop() {
    // The node may be in a hidden half when the action is stopped, so the visibility saved at
    // start is put back before the base stop.
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}

void Blink::update(float time) {
    // With 2 blinks a progress of 1 leaves a remainder of 0, which would hide the node again; the
    // isDone check skips that update once the action reports done.
    if (!_target || isDone()) return;
    const float slice = 1.0f / static_cast<float>(_times);
    // With 2 blinks a slice is 0.5: progress 0.6 leaves 0.1, which hides the node, and 0.8 leaves
    // 0.3, above 0.25, which shows it.
    const float m = std::fmod(time, slice);
    _target->setVisible(m > slice / 2.0f);
}

// FadeTo, FadeIn, FadeOut

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return actionAppearanceInit(new (std::nothrow) FadeTo(), duration, opacity);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo::~FadeTo() {
    // First this fade leaves its partner's holder list, then the fades pointing here lose their
    // link. Both steps are needed, since either side may be destroyed first.
    setWeakReverse(nullptr);
    for (FadeTo* holder : _reverseHolders) holder->_reverseAction = nullptr;
}

void FadeTo::setWeakReverse(FadeTo* partner) {
    // Setting the same partner again must not add a second entry to its holder list.
    if (partner == _reverseAction) return;
    if (_reverseAction) {
        auto& holders = _reverseAction->_reverseHolders;
        holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    }
    _reverseAction = partner;
    if (partner) partner->_reverseHolders.push_back(this);
}

FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _toOpacity); }

// A fade to a fixed opacity has no reverse of its own, so callers must expect null; FadeIn and
// FadeOut override this.
FadeTo* FadeTo::reverse() const { return nullptr; }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time) {
    if (!_target) return;
    const float from = _fromOpacity;
    const float to = _toOpacity;
    // From 0 to 255 at progress 0.5 gives 127.5, stored as 127.
    _target->setOpacity(actionAppearanceByte(from + (to - from) * time));
}

FadeIn* FadeIn::create(float d) { return actionAppearanceInit(new (std::nothrow) FadeIn(), d, uint8_t{255}); }

FadeIn::~FadeIn() = default;

void FadeIn::setReverseAction(FadeTo* ac) { setWeakReverse(ac); }

// The copy has no partner link, so it fades to 255 even if this one was made by reversing a
// FadeOut.
FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }

FadeTo* FadeIn::reverse() const {
    FadeOut* action = FadeOut::create(_duration);
    // The new action holds this one, never the other way round, so the
    // link makes no cycle.
    if (action) action->setReverseAction(const_cast<FadeIn*>(this));
    return action;
}

void FadeIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The end value is chosen at each start, because the partner's start opacity is known only
    // once the partner has been started.
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : 255;
    if (target) _fromOpacity = target->getOpacity();
}

FadeOut* FadeOut::create(float d) { return actionAppearanceInit(new (std::nothrow) FadeOut(), d, uint8_t{0}); }

FadeOut::~FadeOut() = default;

void FadeOut::setReverseAction(FadeTo* ac) { setWeakReverse(ac); }

FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }

FadeTo* FadeOut::reverse() const {
    FadeIn* action = FadeIn::create(_duration);
    // The link goes from the new fade to this one. If this fade is destroyed first, its destructor
    // clears the link and the new one falls back to 255.
    if (action) action->setReverseAction(const_cast<FadeOut*>(this));
    return action;
}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // If the partner FadeIn began at opacity 100, this fade ends at 100 instead of 0.
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : 0;
    if (target) _fromOpacity = target->getOpacity();
}

// TintTo, TintBy

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return actionAppearanceInit(new (std::nothrow) TintTo(), duration, red, green, blue);
}

TintTo* TintTo::create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }

bool TintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    ActionInterval::initWithDuration(duration);
    _to = Color3B(red, green, blue);
    return true;
}

TintTo* TintTo::clone() const { return TintTo::create(_duration, _to.r, _to.g, _to.b); }

TintTo* TintTo::reverse() const { return nullptr; }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _from = target->getColor();
}

void TintTo::update(float time) {
    if (!_target) return;
    // Progress is not limited to 0..1 here. From 200 to 250 at progress 1.2 gives 260, which wraps
    // to 4.
    auto channel = [time](uint8_t from, uint8_t to) {
        return actionAppearanceByte(static_cast<float>(from) + (static_cast<float>(to) - from) * time);
    };
    _target->setColor(Color3B(channel(_from.r, _to.r), channel(_from.g, _to.g), channel(_from.b, _to.b)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return actionAppearanceInit(new (std::nothrow) TintBy(), duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    ActionInterval::initWithDuration(duration);
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const { return TintBy::create(_duration, _deltaR, _deltaG, _deltaB); }

TintBy* TintBy::reverse() const {
    // Negating the deltas undoes the change relative to whatever colour the node has when the
    // reverse starts.
    return TintBy::create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                          static_cast<int16_t>(-_deltaB));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    const Color3B& color = target->getColor();
    // The start colour is taken again on each start, so running the action twice adds the deltas
    // twice.
    _fromR = color.r;
    _fromG = color.g;
    _fromB = color.b;
}

void TintBy::update(float time) {
    if (!_target) return;
    auto channel = [time](int16_t from, int16_t delta) {
        // A start of 100 with a delta of -50 at progress 0.5 gives 75.
        return actionAppearanceByte(static_cast<float>(from) + static_cast<float>(delta) * time);
    };
    _target->setColor(Color3B(channel(_fromR, _deltaR), channel(_fromG, _deltaG), channel(_fromB, _deltaB)));
}

// ActionFloat

ActionFloat* ActionFloat::create(float duration, float from, float to, ActionFloatCallback callback) {
    return actionAppearanceInit(new (std::nothrow) ActionFloat(), duration, from, to, std::move(callback));
}

bool ActionFloat::initWithDuration(float duration, float from, float to, ActionFloatCallback callback) {
    ActionInterval::initWithDuration(duration);
    _from = from;
    _to = to;
    _callback = std::move(callback);
    return true;
}

ActionFloat* ActionFloat::clone() const { return ActionFloat::create(_duration, _from, _to, _callback); }

// Swapping the ends is enough, as the difference is computed at start. The callback is copied, so
// state it captured by value is separate in the new action.
ActionFloat* ActionFloat::reverse() const { return ActionFloat::create(_duration, _to, _from, _callback); }

void ActionFloat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delta = _to - _from;
}

void ActionFloat::update(float delta) {
    // Written from the end so that progress 1 gives exactly `to`.
    const float value = _to - _delta * (1.0f - delta);
    // No target is needed here, and an empty callback is skipped because calling an empty
    // std::function throws. From 10 to 20 at progress 0.25 passes 12.5.
    if (_callback) _callback(value);
}

}  // namespace mosaic
