#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/foundation/EventListener.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

// Files listeners by listener id and delivers events to them: fixed-priority
// listeners below 0 (ascending), then scene-graph listeners (top-most node
// first), then fixed-priority listeners above 0. Listeners may be added and
// removed from inside callbacks; such changes apply when the outermost
// dispatch ends. Main thread only.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Ranks the listener by the node's place in the running scene's draw
    // order; it starts paused unless the node is running.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is the scene-graph rank and is refused: such a listener would
    // have no node to rank it.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Registers a custom listener at priority 1; returns it (autoreleased)
    // whether or not it could be registered.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeEventListenersForListenerID(const EventListener::ListenerID& listenerID);
    // Touch, keyboard, mouse and acceleration only; other kinds remove nothing.
    void removeEventListenersOfKind(EventListener::Type listenerType);
    // Keeps the internal ids ("event_come_to_foreground" and friends).
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // The node's (and its subtree's) scene-graph listeners need re-ranking.
    void setDirtyForNode(Node* node);
    void setPriority(EventListener* listener, int fixedPriority);

    // A disabled dispatcher drops every event without touching its state.
    void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    bool isEnabled() const { return _isEnabled; }
    // Held input (what a scene transition holds while it runs) is dropped:
    // a tap or key meant for the leaving screen must not land on the
    // arriving one. Every other event (the engine's services, the
    // application's hide and show, custom events) is delivered as ever.
    void setInputHeld(bool held) { _inputHeld = held; }
    bool isInputHeld() const { return _inputHeld; }
    // The player's input: touches, the mouse and keys.
    static bool isInputEvent(const Event* event);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    bool hasEventListener(const EventListener::ListenerID& listenerID) const;
    // True while an event is being delivered (callbacks may be running).
    bool isDispatching() const { return _inDispatch > 0; }

    // Nodes the scene-graph bookkeeping has stepped on (marking nodes for
    // re-ranking, the ranking walk), since creation: entering a chain of n
    // nodes steps on O(n) of them.
    size_t nodeSteps() const { return _nodeSteps; }
    // Listener entries the bookkeeping of removals has visited or moved
    // (found, shifted, renumbered, compacted), since creation: removing n
    // listeners in any order takes O(n) of them.
    size_t listenerSteps() const { return _listenerSteps; }

protected:
    // The registered listeners of one id. A removal outside a dispatch
    // leaves a hole in its list, dropped the next time the list is read, so
    // removing n listeners one by one costs O(n) in all.
    class EventListenerVector {
    public:
        explicit EventListenerVector(size_t& steps) : _steps(steps) {}
        size_t size() const {
            return _fixedListeners.size() + _sceneGraphListeners.size() - _holes;
        }
        bool empty() const { return size() == 0; }

        void push_back(EventListener* listener);
        // Takes the listener's entry out; answers whether it was filed among
        // the scene-graph listeners, or false (and `found` false) when absent.
        bool eraseNow(EventListener* listener, bool& found);

        std::vector<EventListener*>& getFixedPriorityListeners() {
            if (_holes) dropHoles();
            return _fixedListeners;
        }
        std::vector<EventListener*>& getSceneGraphPriorityListeners() {
            if (_holes) dropHoles();
            return _sceneGraphListeners;
        }
        // Every listener learns its place again (after a sort or a purge).
        void renumber();

    private:
        void dropHoles();

        std::vector<EventListener*> _fixedListeners;
        std::vector<EventListener*> _sceneGraphListeners;
        size_t _holes = 0;
        size_t& _steps;  // the dispatcher's listenerSteps
    };

    enum class DirtyFlag { NONE = 0, FIXED_PRIORITY = 1 << 0, SCENE_GRAPH_PRIORITY = 1 << 1, ALL = 3 };

    void addEventListener(EventListener* listener);
    void addEventListenerNow(EventListener* listener);
    // Its dirty marks and its node's books, once it is in its lists.
    void fileEventListener(EventListener* listener);
    EventListenerVector* getListeners(const EventListener::ListenerID& listenerID) const;

    void dispatchTouchEvent(EventTouch* event);
    // Negative fixed priorities, scene-graph listeners, positive priorities.
    void dispatchEventToListeners(EventListenerVector* listeners, const std::function<bool(EventListener*)>& onEvent);
    // As above, but the scene-graph listeners are offered once per visible
    // camera of the running scene, filtered by camera mask.
    void dispatchTouchEventToListeners(EventListenerVector* listeners,
                                       const std::function<bool(EventListener*)>& onEvent);
    void finishDispatch(Event* event);

    void sortEventListeners(const EventListener::ListenerID& listenerID);
    void sortEventListenersOfSceneGraphPriority(const EventListener::ListenerID& listenerID, Node* rootNode);
    void sortEventListenersOfFixedPriority(const EventListener::ListenerID& listenerID);
    // Ranks the nodes of the running scene in draw order; a running
    // transition's are those of the scenes it draws.
    void rankNodes(Node* root);
    void collectRanked(Node* root);
    void markNodeDirty(Node* node);

    void purgeListenerID(const EventListener::ListenerID& listenerID);
    void purgePendingRemovals();
    void dropFromPendingRemovals(const std::vector<EventListener*>& listeners);
    void cleanEmptyListenerIDs();

    void associateNodeAndEventListener(Node* node, EventListener* listener);
    void dissociateNodeAndEventListener(Node* node, EventListener* listener);
    void unlinkListener(EventListener* listener);
    void queueRemoval(EventListener* listener);
    bool eraseFromPendingAdditions(EventListener* listener);

    void flushDirtyNodes();
    void setDirty(const EventListener::ListenerID& listenerID, DirtyFlag flag);

    static EventListener::ListenerID listenerIdOfEvent(const Event* event);
    static bool isLive(const EventListener* listener);
    static bool isEligible(const EventListener* listener);

    std::unordered_map<EventListener::ListenerID, std::unique_ptr<EventListenerVector>> _listenerMap;
    std::unordered_map<EventListener::ListenerID, int> _priorityDirtyFlagMap;
    std::unordered_map<Node*, std::vector<EventListener*>> _nodeListenersMap;
    std::unordered_map<Node*, int> _nodePriorityMap;
    // Scratch space of visitTarget: nodes by global Z, keys kept ascending.
    std::map<float, std::vector<Node*>> _globalZOrderNodeMap;
    std::vector<EventListener*> _toAddedListeners;
    std::vector<EventListener*> _toRemovedListeners;
    std::unordered_set<EventListener*> _toRemovedSet;  // the same, to look up
    std::set<Node*> _dirtyNodes;
    // Nodes whose listeners were paused and not resumed since: adding to a
    // running node resumes all of its listeners only when some are paused.
    std::unordered_set<Node*> _pausedNodes;
    int _inDispatch = 0;
    bool _isEnabled = false;
    bool _inputHeld = false;
    int _nodePriorityIndex = 0;
    size_t _nodeSteps = 0;
    size_t _listenerSteps = 0;
    std::set<std::string> _internalCustomListenerIDs;
};

}  // namespace mosaic
