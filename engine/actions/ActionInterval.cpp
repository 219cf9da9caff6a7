/*
 * Runs actions that last for a time and combines them. ActionInterval::step turns elapsed time
 * into progress from 0 to 1 and offers it to the script host before calling update. Sequence and
 * Spawn hold exactly two parts, nest pairs for longer lists, and drive their parts by passing on
 * progress, not by stepping them. startWithTarget has to come before the updates, since it resets
 * the clock and, in Sequence, the split point and the current part. Both retain their parts until
 * destruction.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <new>

namespace mosaic {

// ActionInterval

bool ActionInterval::initWithDuration(float d) {
    // Replacing 0 keeps later divisions by _duration defined, such as the one in
    // Sequence::startWithTarget when both parts are instant.
    _duration = d == 0.0f ? MIN_DURATION : d;
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

ActionInterval* ActionInterval::clone() const { return nullptr; }

ActionInterval* ActionInterval::reverse() const { return nullptr; }

// _elapsed advances in step alone, so a part that Sequence drives through update stays at 0 and
// never counts as done there, which keeps its updates coming.
bool ActionInterval::isDone() const { return _elapsed >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

// With a duration of 2 and steps of 0.5, the first step gives progress 0 and the second 0.25, so a
// run always shows its starting state first.
void ActionInterval::step(float dt) {
    if (_firstTick) {
        // The frame time that led to the first step belongs to no run.
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }

    // The maximum matters for a negative duration, which initWithDuration lets through.
    float progress = _elapsed / std::max(_duration, MIN_DURATION);
    // Written so that not-a-number ends the action (becomes 1).
    progress = progress < 1.0f ? (progress > 0.0f ? progress : 0.0f) : 1.0f;

    if (offerUpdateToScript(this, progress)) return;
    update(progress);
}

// ExtraAction

ExtraAction* ExtraAction::create() {
    auto* action = new (std::nothrow) ExtraAction();
    if (action) action->autorelease();
    return action;
}

ExtraAction* ExtraAction::clone() const { return ExtraAction::create(); }

ExtraAction* ExtraAction::reverse() const { return ExtraAction::create(); }

void ExtraAction::update(float time) { (void)time; }

void ExtraAction::step(float dt) { (void)dt; }

// DelayTime

DelayTime* DelayTime::create(float d) {
    return initAutoreleased(new (std::nothrow) DelayTime(),
                            [&](DelayTime& action) { return action.initWithDuration(d); });
}

void DelayTime::update(float time) { (void)time; }

DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }

// Waiting is the same in both directions, so the duration is all that carries over.
DelayTime* DelayTime::reverse() const { return DelayTime::create(_duration); }

// Sequence

namespace {

// The arguments must end with a null pointer, which stops the loop; a null first action gives an
// empty list.
std::vector<FiniteTimeAction*> sequenceReadVariableList(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* now = first; now; now = va_arg(args, FiniteTimeAction*)) list.push_back(now);
    return list;
}

// A list of actions as a Sequence or Spawn of pairs nested from the left,
// ((a, b), c) ...; a lone action is paired with one that does nothing.
template <typename Pair>
Pair* pairedFromLeft(const std::vector<FiniteTimeAction*>& list) {
    if (list.empty()) return nullptr;
    if (list.size() == 1) return Pair::createWithTwoActions(list[0], ExtraAction::create());
    FiniteTimeAction* folded = list[0];
    for (std::size_t i = 1; i < list.size() && folded; ++i) folded = Pair::createWithTwoActions(folded, list[i]);
    // The cast holds because a list of two or more has gone through createWithTwoActions at least
    // once, so folded is a Pair or null.
    return static_cast<Pair*>(folded);
}

std::vector<FiniteTimeAction*> sequenceListOfVector(const Vector<FiniteTimeAction*>& actions) {
    return std::vector<FiniteTimeAction*>(actions.begin(), actions.end());
}

}  // namespace

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    if (!actionOne || !actionTwo) return nullptr;
    return initAutoreleased(new (std::nothrow) Sequence(),
                            [&](Sequence& sequence) { return sequence.initWithTwoActions(actionOne, actionTwo); });
}

Sequence* Sequence::createFromList(const std::vector<FiniteTimeAction*>& list) { return pairedFromLeft<Sequence>(list); }

Sequence* Sequence::createWithVariableList(FiniteTimeAction* action1, va_list args) {
    return createFromList(sequenceReadVariableList(action1, args));
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    return initAutoreleased(new (std::nothrow) Sequence(),
                            [&](Sequence& sequence) { return sequence.init(arrayOfActions); });
}

Sequence::~Sequence() {
    safeRelease(_actions[0]);
    safeRelease(_actions[1]);
}

bool Sequence::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
    const std::vector<FiniteTimeAction*> list = sequenceListOfVector(arrayOfActions);
    // An empty list would leave both slots unfilled.
    if (list.empty()) return false;
    if (list.size() == 1) return initWithTwoActions(list[0], ExtraAction::create());
    FiniteTimeAction* folded = list[0];
    // Stops before the last action because this object must itself be the outermost pair: for a,
    // b, c, d, folded becomes ((a, b), c) and d fills the second slot. A null from a failed pair
    // makes the final init return false.
    for (std::size_t i = 1; i + 1 < list.size() && folded; ++i) folded = createWithTwoActions(folded, list[i]);
    return initWithTwoActions(folded, list.back());
}

bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    if (!actionOne || !actionTwo) return false;
    initWithDuration(actionOne->getDuration() + actionTwo->getDuration());
    setRetained(_actions[0], actionOne);
    setRetained(_actions[1], actionTwo);
    return true;
}

Sequence* Sequence::clone() const {
    if (!_actions[0] || !_actions[1]) return nullptr;
    FiniteTimeAction* one = _actions[0]->clone();
    FiniteTimeAction* two = _actions[1]->clone();
    // A part that can't be cloned arrives as null and makes the result null.
    return createWithTwoActions(one, two);
}

Sequence* Sequence::reverse() const {
    if (!_actions[0] || !_actions[1]) return nullptr;
    FiniteTimeAction* second = _actions[1]->reverse();
    FiniteTimeAction* first = _actions[0]->reverse();
    // A part without a reverse (an absolute action) makes the whole
    // sequence irreversible.
    return createWithTwoActions(second, first);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The share of the run that belongs to the first part: durations 1 and 3 give 0.25. A _last of
    // -1 means no part has started yet.
    _split = _actions[0] ? _actions[0]->getDuration() / _duration : 0.0f;
    _last = -1;
}

void Sequence::stop() {
    // Just the current part needs stopping, as update stops a part when it leaves it.
    if (_last != -1 && _actions[_last]) _actions[_last]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!_actions[0] || !_actions[1]) return;

    int found = 0;
    float local = 0.0f;
    // With a split of 0.25, t = 0.1 is 0.4 of the first part, and t = 0.5 is a third of the
    // second.
    if (t < _split) {
        found = 0;
        local = _split != 0.0f ? t / _split : 1.0f;
    } else {
        found = 1;
        // A split of 1 means the second part adds no time; it goes straight to its end instead of
        // dividing by 0.
        local = _split == 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
    }

    if (found == 1) {
        if (_last == -1) {
            // The first action was skipped over: run it through once.
            _actions[0]->startWithTarget(_target);
            updateThroughScript(_actions[0], 1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            // Frames seldom land on the split. Going from t = 0.2 to 0.3 with a split of 0.25
            // leaves the first part at 0.8, so it is brought to its end before the second starts.
            updateThroughScript(_actions[0], 1.0f);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Progress went backwards (a reversing ease or ReverseTime).
        updateThroughScript(_actions[1], 0.0f);
        _actions[1]->stop();
    }

    if (found == _last && _actions[found]->isDone()) return;
    // Runs after the other part has been stopped, so the new part starts from the state that one
    // left on the target.
    if (found != _last) _actions[found]->startWithTarget(_target);
    updateThroughScript(_actions[found], local);
    _last = found;
}

// Spawn

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    if (!action1 || !action2) return nullptr;
    return initAutoreleased(new (std::nothrow) Spawn(),
                            [&](Spawn& spawn) { return spawn.initWithTwoActions(action1, action2); });
}

Spawn* Spawn::createFromList(const std::vector<FiniteTimeAction*>& list) { return pairedFromLeft<Spawn>(list); }

Spawn* Spawn::createWithVariableList(FiniteTimeAction* action1, va_list args) {
    return createFromList(sequenceReadVariableList(action1, args));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    return initAutoreleased(new (std::nothrow) Spawn(), [&](Spawn& spawn) { return spawn.init(arrayOfActions); });
}

Spawn::~Spawn() {
    safeRelease(_one);
    safeRelease(_two);
}

bool Spawn::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
    const std::vector<FiniteTimeAction*> list = sequenceListOfVector(arrayOfActions);
    if (list.empty()) return false;
    if (list.size() == 1) return initWithTwoActions(list[0], ExtraAction::create());
    FiniteTimeAction* folded = list[0];
    for (std::size_t i = 1; i + 1 < list.size() && folded; ++i) folded = createWithTwoActions(folded, list[i]);
    return initWithTwoActions(folded, list.back());
}

bool Spawn::initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    if (!action1 || !action2) return false;
    const float d1 = action1->getDuration();
    const float d2 = action2->getDuration();
    initWithDuration(std::max(d1, d2));

    FiniteTimeAction* one = action1;
    FiniteTimeAction* two = action2;
    // Pad the shorter action so both end together.
    if (d1 > d2) {
        // update gives both parts the same progress, so without padding the shorter would be
        // stretched. With durations 3 and 1, the second becomes itself followed by a delay of 2.
        two = Sequence::createWithTwoActions(action2, DelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = Sequence::createWithTwoActions(action1, DelayTime::create(d2 - d1));
    }
    // Padding can fail to allocate; returning here leaves both slots as they were.
    if (!one || !two) return false;
    setRetained(_one, one);
    setRetained(_two, two);
    return true;
}

Spawn* Spawn::clone() const {
    if (!_one || !_two) return nullptr;
    FiniteTimeAction* one = _one->clone();
    FiniteTimeAction* two = _two->clone();
    return createWithTwoActions(one, two);
}

Spawn* Spawn::reverse() const {
    if (!_one || !_two) return nullptr;
    // Padding is reversed along with its action: an action of 1 followed by a delay of 2 becomes
    // the delay and then the action, so both parts still end together.
    FiniteTimeAction* one = _one->reverse();
    FiniteTimeAction* two = _two->reverse();
    return createWithTwoActions(one, two);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_one) _one->startWithTarget(target);
    if (_two) _two->startWithTarget(target);
}

void Spawn::stop() {
    if (_one) _one->stop();
    if (_two) _two->stop();
    ActionInterval::stop();
}

void Spawn::update(float time) {
    if (_one) updateThroughScript(_one, time);
    // Updated second, so where both parts set the same property, this one has the last word.
    if (_two) updateThroughScript(_two, time);
}

}  // namespace mosaic
