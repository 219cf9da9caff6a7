#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/editor-support/builder/CCBKeyframe.h"
#include "engine/editor-support/builder/CCBSelectorResolver.h"
#include "engine/editor-support/builder/CCBSequence.h"
#include "engine/editor-support/builder/CCBSequenceProperty.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class ActionInterval;
class FiniteTimeAction;
class Sequence;
class CallFunc;
class Node;

namespace builder {

class CCBReader;

// Told the name of each sequence that completes.
class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() = default;
    virtual void animationSequenceCompleted(const char* name) = 0;
};

// The timelines of one builder document: its sequences, the keyframe tracks
// of every animated node property, the properties' base values, and the
// player that turns a sequence into engine actions on the document's nodes.
class CCBAnimationManager : public Ref {
public:
    // Sequence id -> property name -> track.
    using SequenceTracks = std::unordered_map<int, Map<std::string, CCBSequenceProperty*>>;

    CCBAnimationManager();
    ~CCBAnimationManager() override;

    virtual bool init();

    // Playing. An id or a name that names no sequence, or a manager without a
    // root node, plays nothing and changes nothing (one log line).
    void runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration);
    void runAnimationsForSequenceNamed(const char* name);

    int getSequenceId(const char* sequenceName) const;
    CCBSequence* getSequenceById(int sequenceId) const;
    float getSequenceDuration(const char* sequenceName) const;
    // Null when no sequence runs.
    const char* getRunningSequenceName() const;
    std::string getLastCompletedSequenceName() const { return _lastCompletedSequenceName; }

    Sequence* actionForCallbackChannel(CCBSequenceProperty* channel);
    Sequence* actionForSoundChannel(CCBSequenceProperty* channel);

    void setCompletedAnimationCallback(Ref* target, SEL_CallFunc callback);
    void setDelegate(CCBAnimationManagerDelegate* delegate);
    CCBAnimationManagerDelegate* getDelegate() const { return _delegate; }

    // Document data.
    Vector<CCBSequence*>& getSequences() { return _sequences; }
    void setSequences(const Vector<CCBSequence*>& sequences) { _sequences = sequences; }
    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    void setAutoPlaySequenceId(int sequenceId) { _autoPlaySequenceId = sequenceId; }
    Node* getRootNode() const { return _rootNode; }
    void setRootNode(Node* rootNode) { _rootNode = rootNode; }
    const Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const Size& size) { _rootContainerSize = size; }
    // The node's content size; the root container size for no node.
    Size getContainerSize(Node* node) const;

    void setNodeSequences(Node* node, const SequenceTracks& sequences);
    void setBaseValue(const Value& value, Node* node, const std::string& propertyName);
    const Value& getBaseValue(Node* node, const std::string& propertyName);
    void setObject(Ref* object, Node* node, const std::string& propertyName);
    Ref* getObject(Node* node, const std::string& propertyName);
    void moveAnimationsFromNode(Node* fromNode, Node* toNode);

    void addDocumentOutletName(const std::string& name) { _documentOutletNames.push_back(Value(name)); }
    void addDocumentOutletNode(Node* node);
    void addDocumentCallbackName(const std::string& name) { _documentCallbackNames.push_back(Value(name)); }
    void addDocumentCallbackNode(Node* node);
    void addDocumentCallbackControlEvents(int controlEvents) {
        _documentCallbackControlEvents.push_back(Value(controlEvents));
    }
    ValueVector& getDocumentOutletNames() { return _documentOutletNames; }
    Vector<Node*>& getDocumentOutletNodes() { return _documentOutletNodes; }
    ValueVector& getDocumentCallbackNames() { return _documentCallbackNames; }
    Vector<Node*>& getDocumentCallbackNodes() { return _documentCallbackNodes; }
    ValueVector& getDocumentCallbackControlEvents() { return _documentCallbackControlEvents; }
    ValueVector& getKeyframeCallbacks() { return _keyframeCallbacks; }

    void setDocumentControllerName(const std::string& name) { _documentControllerName = name; }
    std::string getDocumentControllerName() const { return _documentControllerName; }

    void setCallFunc(CallFunc* callFunc, const std::string& callbackNamed);

    void debug() {}

    // The property side of playing (keyframe segments, direct sets, easing).
    ActionInterval* actionForKeyframes(CCBKeyframe* keyframe0, CCBKeyframe* keyframe1, const std::string& propertyName,
                                       Node* node);
    void applyPropertyValue(const std::string& propertyName, Node* node, const Value& value, Ref* object,
                            float tweenDuration);
    ActionInterval* getEaseAction(ActionInterval* action, int easingType, float easingOption);

private:
    friend class CCBReader;

    void applyFirstFrame(Node* node, CCBSequenceProperty* track, float tweenDuration);
    void runPropertyTimeline(Node* node, CCBSequenceProperty* track, float tweenDuration);
    // One keyframe's action from its value; null when it does nothing.
    FiniteTimeAction* actionForCallbackKeyframe(const ValueVector& parts);
    FiniteTimeAction* actionForSoundKeyframe(const ValueVector& parts);
    // The sequence's callback and sound keyframes and its completion on the
    // root node.
    void runChannelsAndCompletion(CCBSequence* sequence, float tweenDuration, FiniteTimeAction* completion);
    void onSequenceCompleted();
    // Element 2 of a "position" or "scale" base value: the position or scale type.
    int baseValueType(Node* node, const char* propertyName);
    Size containerOf(Node* node) const;

    bool _jsControlled = false;
    Ref* _owner = nullptr;
    Vector<CCBSequence*> _sequences;
    std::unordered_map<Node*, SequenceTracks> _nodeSequences;
    std::unordered_map<Node*, std::unordered_map<std::string, Value>> _baseValues;
    std::unordered_map<Node*, std::unordered_map<std::string, Ref*>> _objects;
    int _autoPlaySequenceId = 0;
    Node* _rootNode = nullptr;
    Size _rootContainerSize;
    CCBAnimationManagerDelegate* _delegate = nullptr;
    CCBSequence* _runningSequence = nullptr;
    ValueVector _documentOutletNames;
    Vector<Node*> _documentOutletNodes;
    ValueVector _documentCallbackNames;
    Vector<Node*> _documentCallbackNodes;
    ValueVector _documentCallbackControlEvents;
    ValueVector _keyframeCallbacks;
    Map<std::string, CallFunc*> _keyframeCallFuncs;
    std::string _documentControllerName;
    std::string _lastCompletedSequenceName;
    SEL_CallFunc _animationCompleteCallbackFunc = nullptr;
    Ref* _target = nullptr;
    // Cleared when the manager goes; the completion action checks it, so a
    // completion never reaches a destroyed manager and the destructor need
    // not touch a root node that may already be gone.
    std::shared_ptr<bool> _alive;
};

}  // namespace builder
}  // namespace mosaic
