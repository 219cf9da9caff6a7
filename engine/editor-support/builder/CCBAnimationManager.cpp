/*
 * Plays named sequences of keyframes on the nodes of a loaded document. The setters fill per-node
 * maps of tracks, base values and retained objects, and a run looks a sequence up by id, stops
 * what is running, sets each node to its first frame and queues actions for the rest. Callback and
 * sound keyframes run on the root node together with a completion action. That action leads to
 * onSequenceCompleted, which starts a chained sequence and then tells the delegate and the
 * callback target. The root node must be set before a run, or the run is refused.
 */
#include "engine/editor-support/builder/CCBAnimationManager.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/editor-support/builder/CCBSoundEffect.h"
#include "engine/foundation/Log.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace builder {

CCBAnimationManager::CCBAnimationManager() : _alive(std::make_shared<bool>(true)) { init(); }

CCBAnimationManager::~CCBAnimationManager() {
    // The root node may already be gone (the reader or a script can outlive
    // the document), so it is not touched; the completion action finds the
    // manager gone through the liveness flag instead.
    *_alive = false;
    _rootNode = nullptr;
    setDelegate(nullptr);
    // The objects in this map are held by references that setObject took by hand, so they are
    // released one by one; clearing the map alone would leak them.
    for (auto& node : _objects)
        for (auto& entry : node.second) safeRelease(entry.second);
    safeRelease(_target);
}

bool CCBAnimationManager::init() {
    _animationCompleteCallbackFunc = nullptr;
    safeRelease(_target);
    return true;
}

// Lookups.

int CCBAnimationManager::getSequenceId(const char* sequenceName) const {
    if (!sequenceName) return -1;
    const std::string name(sequenceName);
    for (CCBSequence* sequence : _sequences)
        if (name == sequence->getName()) return sequence->getSequenceId();
    return -1;
}

CCBSequence* CCBAnimationManager::getSequenceById(int sequenceId) const {
    for (CCBSequence* sequence : _sequences)
        if (sequence->getSequenceId() == sequenceId) return sequence;
    return nullptr;
}

float CCBAnimationManager::getSequenceDuration(const char* sequenceName) const {
    if (!sequenceName) return 0.0f;
    const std::string name(sequenceName);
    for (CCBSequence* sequence : _sequences)
        if (name == sequence->getName()) return sequence->getDuration();
    return 0.0f;
}

const char* CCBAnimationManager::getRunningSequenceName() const {
    return _runningSequence ? _runningSequence->getName() : nullptr;
}

Size CCBAnimationManager::getContainerSize(Node* node) const {
    return node ? node->getContentSize() : _rootContainerSize;
}

Size CCBAnimationManager::containerOf(Node* node) const {
    return getContainerSize(node ? node->getParent() : nullptr);
}

// Document data.

void CCBAnimationManager::setNodeSequences(Node* node, const SequenceTracks& sequences) {
    _nodeSequences[node] = sequences;
}

void CCBAnimationManager::setBaseValue(const Value& value, Node* node, const std::string& propertyName) {
    _baseValues[node][propertyName] = value;
}

const Value& CCBAnimationManager::getBaseValue(Node* node, const std::string& propertyName) {
    // Indexing inserts a default value when the node or property has none, so this lookup can grow
    // the map.
    return _baseValues[node][propertyName];
}

void CCBAnimationManager::setObject(Ref* object, Node* node, const std::string& propertyName) {
    Ref*& slot = _objects[node][propertyName];
    setRetained(slot, object);
}

Ref* CCBAnimationManager::getObject(Node* node, const std::string& propertyName) {
    auto& objects = _objects[node];
    auto it = objects.find(propertyName);
    return it == objects.end() ? nullptr : it->second;
}

// Each map moves on its own, and only if fromNode has an entry there; the entry then replaces
// toNode's data instead of merging. If fromNode has base values but no objects, toNode gets those
// values and keeps its own objects.
void CCBAnimationManager::moveAnimationsFromNode(Node* fromNode, Node* toNode) {
    auto baseValues = _baseValues.find(fromNode);
    if (baseValues != _baseValues.end()) {
        // Taken out and erased before toNode is indexed, since inserting could invalidate an
        // iterator of a hash map and fromNode may equal toNode.
        auto moved = std::move(baseValues->second);
        _baseValues.erase(baseValues);
        _baseValues[toNode] = std::move(moved);
    }
    auto objects = _objects.find(fromNode);
    if (objects != _objects.end()) {
        auto moved = std::move(objects->second);
        _objects.erase(objects);
        auto& target = _objects[toNode];
        for (auto& entry : target) safeRelease(entry.second);
        target = std::move(moved);
    }
    auto sequences = _nodeSequences.find(fromNode);
    if (sequences != _nodeSequences.end()) {
        auto moved = std::move(sequences->second);
        _nodeSequences.erase(sequences);
        _nodeSequences[toNode] = std::move(moved);
    }
}

void CCBAnimationManager::addDocumentOutletNode(Node* node) { _documentOutletNodes.pushBack(node); }

void CCBAnimationManager::addDocumentCallbackNode(Node* node) { _documentCallbackNodes.pushBack(node); }

void CCBAnimationManager::setCallFunc(CallFunc* callFunc, const std::string& callbackNamed) {
    // Null removes the entry. Keys have the form that actionForCallbackKeyframe builds, such as
    // "1:onHit" for target type 1 and selector onHit.
    if (!callFunc) {
        _keyframeCallFuncs.erase(callbackNamed);
        return;
    }
    _keyframeCallFuncs.insert(callbackNamed, callFunc);
}

void CCBAnimationManager::setCompletedAnimationCallback(Ref* target, SEL_CallFunc callback) {
    setRetained(_target, target);
    _animationCompleteCallbackFunc = callback;
}

void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* delegate) {
    if (delegate == _delegate) return;
    // Only delegates that are also a Ref are counted. The new one is retained before the old one
    // is released, in case the old one held the last reference to it.
    if (auto* ref = dynamic_cast<Ref*>(delegate)) ref->retain();
    if (auto* old = dynamic_cast<Ref*>(_delegate)) old->release();
    _delegate = delegate;
}

// Playing.

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration) {
    const int sequenceId = getSequenceId(name);
    // -1 may mean an unknown name or a sequence whose id is -1, so the call gives up only when no
    // sequence has that id.
    if (sequenceId == -1 && !getSequenceById(-1)) {
        log("CCBAnimationManager: no sequence named %s", name ? name : "(null)");
        return;
    }
    runAnimationsForSequenceIdTweenDuration(sequenceId, tweenDuration);
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* name) {
    runAnimationsForSequenceNamedTweenDuration(name, 0.0f);
}

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration) {
    // Looked up before anything is stopped: an unknown id changes nothing.
    CCBSequence* sequence = getSequenceById(sequenceId);
    if (!sequence) {
        log("CCBAnimationManager: no sequence with id %d", sequenceId);
        return;
    }
    if (!_rootNode) {
        log("CCBAnimationManager: no root node to play sequence %d on", sequenceId);
        return;
    }
    // Playing may hand the last reference to the sequence's channel actions.
    sequence->retain();

    // Also ends the previous run's completion and channel actions, which live on the root node, so
    // an interrupted sequence does not report itself as completed.
    _rootNode->stopAllActions();

    for (auto& entry : _nodeSequences) {
        Node* node = entry.first;
        node->stopAllActions();

        // Names of the properties this sequence drives on the node. A node without a track for it
        // keeps the set empty and gets all its base values and objects back.
        std::set<std::string> animated;
        auto tracks = entry.second.find(sequenceId);
        if (tracks != entry.second.end()) {
            for (auto& track : tracks->second) {
                animated.insert(track.first);
                applyFirstFrame(node, track.second, tweenDuration);
                runPropertyTimeline(node, track.second, tweenDuration);
            }
        }

        // Puts back the properties that other sequences animated.
        auto baseValues = _baseValues.find(node);
        if (baseValues != _baseValues.end()) {
            for (auto& base : baseValues->second)
                if (!animated.count(base.first)) applyPropertyValue(base.first, node, base.second, nullptr, tweenDuration);
        }
        auto objects = _objects.find(node);
        if (objects != _objects.end()) {
            for (auto& object : objects->second)
                if (!animated.count(object.first))
                    applyPropertyValue(object.first, node, Value::Null, object.second, tweenDuration);
        }
    }

    std::weak_ptr<bool> alive = _alive;
    auto* completion = CallFunc::create([this, alive] {
        auto flag = alive.lock();
        if (flag && *flag) onSequenceCompleted();
    });
    runChannelsAndCompletion(sequence, tweenDuration, completion);

    _runningSequence = sequence;
    sequence->release();
}

void CCBAnimationManager::applyFirstFrame(Node* node, CCBSequenceProperty* track, float tweenDuration) {
    const std::string name = track->getName();
    auto& keyframes = track->getKeyframes();
    // A track without keyframes counts as animated but has no frame to show, so the stored base
    // value or object is applied here.
    if (keyframes.empty()) {
        applyPropertyValue(name, node, getBaseValue(node, name), getObject(node, name), tweenDuration);
        return;
    }
    CCBKeyframe* first = keyframes.at(0);
    applyPropertyValue(name, node, first->getValue(), first->getObject(), tweenDuration);
}

void CCBAnimationManager::runPropertyTimeline(Node* node, CCBSequenceProperty* track, float tweenDuration) {
    auto& keyframes = track->getKeyframes();
    // One keyframe is a constant, already set by applyFirstFrame; movement needs two.
    if (keyframes.size() < 2) return;

    Vector<FiniteTimeAction*> actions;
    // The timeline starts once the tween to the first frame is over. With a first keyframe at 0.5
    // and a tween of 0.25 the delay is 0.75, and with both zero no delay is added.
    const float firstDelay = keyframes.at(0)->getTime() + tweenDuration;
    if (firstDelay > 0.0f) actions.pushBack(DelayTime::create(firstDelay));

    const std::string name = track->getName();
    // Works on neighbouring pairs: three keyframes give (0, 1) and (1, 2). The easing comes from
    // the pair's start, so that of the last keyframe is not used.
    for (std::size_t i = 0; i + 1 < keyframes.size(); ++i) {
        CCBKeyframe* start = keyframes.at(i);
        CCBKeyframe* end = keyframes.at(i + 1);
        if (ActionInterval* action = actionForKeyframes(start, end, name, node)) {
            if (ActionInterval* eased = getEaseAction(action, start->getEasingType(), start->getEasingOpt()))
                actions.pushBack(eased);
        }
    }
    if (!actions.empty()) node->runAction(Sequence::create(actions));
}

namespace {

// A channel keyframe's action at its time.
struct BuilderChannelKey {
    float time;
    FiniteTimeAction* action;
};

// The keys as one sequence, each after the delay since the one before it,
// then `last` (if any) at `lastTime`; null when there is nothing to run.
Sequence* builderChannelKeysSequence(const std::vector<BuilderChannelKey>& keys, float lastTime,
                                     FiniteTimeAction* last) {
    // Keys at 0.5, 0.5 and 1.25 with last at 2 become delay 0.5, two actions, delay 0.75, an
    // action, delay 0.75, last.
    Vector<FiniteTimeAction*> actions;
    float time = 0.0f;
    for (const BuilderChannelKey& key : keys) {
        if (key.time - time > 0.0f) actions.pushBack(DelayTime::create(key.time - time));
        // The maximum keeps time from running back: a key at 0.5 that follows one at 1 gets no
        // delay, and the keys after it are still measured from 1.
        time = std::max(time, key.time);
        actions.pushBack(key.action);
    }
    if (last) {
        if (lastTime - time > 0.0f) actions.pushBack(DelayTime::create(lastTime - time));
        actions.pushBack(last);
    }
    return actions.empty() ? nullptr : Sequence::create(actions);
}

// The keyframes of a channel that make an action, in the channel's order.
template <typename MakeAction>
std::vector<BuilderChannelKey> builderChannelKeys(CCBSequenceProperty* channel, MakeAction makeAction) {
    std::vector<BuilderChannelKey> keys;
    if (!channel) return keys;
    // A keyframe whose maker returns null is left out without shifting the others, because delays
    // are computed later from the absolute times.
    for (CCBKeyframe* keyframe : channel->getKeyframes())
        if (FiniteTimeAction* action = makeAction(keyframe->getValue().asValueVector()))
            keys.push_back({keyframe->getTime(), action});
    return keys;
}

}  // namespace

FiniteTimeAction* CCBAnimationManager::actionForCallbackKeyframe(const ValueVector& parts) {
    if (parts.size() < 2) return nullptr;
    const std::string selectorName = parts[0].asString();
    const int targetType = parts[1].asInt();

    if (_jsControlled) {
        CallFunc* callFunc = _keyframeCallFuncs.at(std::to_string(targetType) + ":" + selectorName);
        // A clone, so the registered action itself is not run and can serve the same keyframe
        // again in a later run.
        return callFunc ? callFunc->clone() : nullptr;
    }

    // Type 1 is the root node and 2 the owner; any other type leaves the target null and the
    // keyframe without an action.
    Ref* target = targetType == 1 ? static_cast<Ref*>(_rootNode) : targetType == 2 ? _owner : nullptr;
    auto* resolver = dynamic_cast<CCBSelectorResolver*>(target);
    if (!resolver || selectorName.empty()) return nullptr;
    SEL_CallFuncN selector = resolver->resolveCallFuncSelector(target, selectorName.c_str());
    if (!selector) return nullptr;
    // The holder keeps the target alive for as long as the callback exists.
    target->retain();
    std::shared_ptr<Ref> holder(target, [](Ref* held) { held->release(); });
    return CallFuncN::create([holder, selector](Node* node) { (holder.get()->*selector)(node); });
}

FiniteTimeAction* CCBAnimationManager::actionForSoundKeyframe(const ValueVector& parts) {
    return parts.empty() ? nullptr : CCBSoundEffect::create(parts[0].asString());
}

Sequence* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
    auto make = [this](const ValueVector& parts) { return actionForCallbackKeyframe(parts); };
    return builderChannelKeysSequence(builderChannelKeys(channel, make), 0.0f, nullptr);
}

Sequence* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
    auto make = [this](const ValueVector& parts) { return actionForSoundKeyframe(parts); };
    return builderChannelKeysSequence(builderChannelKeys(channel, make), 0.0f, nullptr);
}

void CCBAnimationManager::runChannelsAndCompletion(CCBSequence* sequence, float tweenDuration,
                                                   FiniteTimeAction* completion) {
    // Callback and sound keyframes up to the sequence's end share one action
    // with the completion: run as separate actions, a keyframe at the very
    // end took its step after the completion, whose chained sequence had
    // already stopped it. Callbacks go before sounds of the same time.
    auto makeCallback = [this](const ValueVector& parts) { return actionForCallbackKeyframe(parts); };
    auto makeSound = [this](const ValueVector& parts) { return actionForSoundKeyframe(parts); };
    std::vector<BuilderChannelKey> keys = builderChannelKeys(sequence->getCallbackChannel(), makeCallback);
    const std::vector<BuilderChannelKey> sounds = builderChannelKeys(sequence->getSoundChannel(), makeSound);
    keys.insert(keys.end(), sounds.begin(), sounds.end());
    // Callbacks were put in front, and a stable sort keeps equal times in that order; std::sort
    // could swap a callback and a sound that are both at 1.0. The search below needs the sorted
    // order as well.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const BuilderChannelKey& a, const BuilderChannelKey& b) { return a.time < b.time; });
    const float duration = sequence->getDuration();
    // Strictly later than the end: with a duration of 2, a key at 2 stays with the completion and
    // one at 2.5 moves to afterEnd.
    const auto late =
        std::find_if(keys.begin(), keys.end(), [duration](const BuilderChannelKey& k) { return k.time > duration; });
    const std::vector<BuilderChannelKey> afterEnd(late, keys.end());
    keys.erase(late, keys.end());
    // The tween moves the completion only: duration 2 and tween 0.25 complete at 2.25, while
    // channel keys keep their own times. The completion also makes the sequence non-null when
    // there are no keys.
    _rootNode->runAction(builderChannelKeysSequence(keys, duration + tweenDuration, completion));
    // Keyframes past the end still fire when no chained sequence replaces
    // this one.
    if (Sequence* rest = builderChannelKeysSequence(afterEnd, 0.0f, nullptr)) _rootNode->runAction(rest);
}

void CCBAnimationManager::onSequenceCompleted() {
    if (!_runningSequence) return;
    // Whatever the callbacks below do, this manager stays until they return.
    retain();
    // Copied before _runningSequence is cleared, because the chained run and the callbacks can set
    // it anew. If nothing was started meanwhile, getRunningSequenceName returns null inside the
    // callbacks.
    const std::string name = _runningSequence->getName();
    const int chainedId = _runningSequence->getChainedSequenceId();
    _runningSequence = nullptr;

    if (_lastCompletedSequenceName != name) _lastCompletedSequenceName = name;
    // Started before anyone is told, so a sequence run from the delegate or the callback replaces
    // the chained one rather than being stopped by it. A sequence chained to its own id loops and
    // reports each pass.
    if (chainedId != -1) runAnimationsForSequenceIdTweenDuration(chainedId, 0.0f);
    if (_delegate) _delegate->animationSequenceCompleted(name.c_str());
    if (_target && _animationCompleteCallbackFunc) (_target->*_animationCompleteCallbackFunc)();
    release();
}

}  // namespace builder
}  // namespace mosaic
