#include "engine/foundation/EventDispatcher.h"

#include <algorithm>

#include "engine/actions/TransitionScene.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventListenerAcceleration.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/EventListenerFocus.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerMouse.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Touch.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

// Counts nested dispatches; the count drops again on every way out.
class EventDispatcherDepthGuard {
public:
    explicit EventDispatcherDepthGuard(int& depth) : _depth(depth) { ++_depth; }
    ~EventDispatcherDepthGuard() { --_depth; }
    EventDispatcherDepthGuard(const EventDispatcherDepthGuard&) = delete;
    EventDispatcherDepthGuard& operator=(const EventDispatcherDepthGuard&) = delete;

private:
    int& _depth;
};

// Takes the listener's entry out, keeping the others' order; the entries it
// visits and shifts are counted in `steps`.
bool eventDispatcherEraseOne(std::vector<EventListener*>& list, EventListener* listener,
                             size_t& steps) {
    auto it = std::find(list.begin(), list.end(), listener);
    steps += size_t(it - list.begin());
    if (it == list.end()) return false;
    steps += size_t(list.end() - it);
    list.erase(it);
    return true;
}

// Where the listener is in `list`: the slot remembered for it when that still
// holds it, else found by a scan whose entries are counted in `steps`;
// list.size() when it is not there.
size_t eventDispatcherFind(const std::vector<EventListener*>& list, const EventListener* listener,
                           size_t slot, size_t& steps) {
    ++steps;
    if (slot < list.size() && list[slot] == listener) return slot;
    auto it = std::find(list.begin(), list.end(), listener);
    steps += size_t(it - list.begin());
    return size_t(it - list.begin());
}

void eventDispatcherEraseTouch(std::vector<Touch*>& touches, Touch* touch) {
    auto it = std::find(touches.begin(), touches.end(), touch);
    if (it != touches.end()) touches.erase(it);
}

// Leading listeners with a negative priority, counted on the list as it is:
// a count remembered from an earlier sort may be stale after purges.
size_t eventDispatcherCountNegative(const std::vector<EventListener*>& fixed) {
    size_t count = 0;
    while (count < fixed.size() && fixed[count]->getFixedPriority() < 0) ++count;
    return count;
}

// Calls `visit` on every node below `root`, parent before children, in
// child order, as a recursion would, but with the pending nodes on the heap:
// a tree nested 100,000 deep must not run out of stack. A node's children
// are read after its visit.
template <class Visit>
void eventDispatcherForDescendants(Node* root, Visit&& visit) {
    std::vector<Node*> pending(root->getChildren().rbegin(), root->getChildren().rend());
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        visit(node);
        const auto& children = node->getChildren();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

const char* const kEventDispatcherInternalIDs[] = {
    "event_come_to_foreground",
    "event_come_to_background",
    "event_renderer_recreated",
};

}  // namespace

// Registered and filed: a listener re-added during the dispatch that removed
// it waits for the end of that dispatch like any other addition.
bool EventDispatcher::isLive(const EventListener* listener) {
    return listener->isRegistered() && !listener->_awaitingAddition;
}

bool EventDispatcher::isEligible(const EventListener* listener) {
    return listener->isEnabled() && !listener->isPaused() && isLive(listener);
}

// ---- EventListenerVector --------------------------------------------------

void EventDispatcher::EventListenerVector::push_back(EventListener* listener) {
    auto& list = listener->getFixedPriority() == 0 ? _sceneGraphListeners : _fixedListeners;
    if (list.capacity() == 0) list.reserve(100);
    listener->_dispatcherSlot = list.size();
    list.push_back(listener);
}

bool EventDispatcher::EventListenerVector::eraseNow(EventListener* listener, bool& found) {
    found = true;
    for (auto* list : {&_sceneGraphListeners, &_fixedListeners}) {
        const size_t slot = eventDispatcherFind(*list, listener, listener->_dispatcherSlot, _steps);
        if (slot == list->size()) continue;
        (*list)[slot] = nullptr;
        ++_holes;
        return list == &_sceneGraphListeners;
    }
    found = false;
    return false;
}

void EventDispatcher::EventListenerVector::dropHoles() {
    for (auto* list : {&_sceneGraphListeners, &_fixedListeners}) {
        _steps += list->size();
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    }
    _holes = 0;
    renumber();
}

void EventDispatcher::EventListenerVector::renumber() {
    for (auto* list : {&_sceneGraphListeners, &_fixedListeners}) {
        _steps += list->size();
        for (size_t i = 0; i < list->size(); ++i)
            if (EventListener* listener = (*list)[i]) listener->_dispatcherSlot = i;
    }
}

// ---- construction ----------------------------------------------------------

EventDispatcher::EventDispatcher() {
    _toAddedListeners.reserve(50);
    _toRemovedListeners.reserve(50);
    for (const char* id : kEventDispatcherInternalIDs) _internalCustomListenerIDs.insert(id);
}

EventDispatcher::~EventDispatcher() {
    // Nothing is kept at destruction, not even the internal ids.
    _internalCustomListenerIDs.clear();
    removeAllEventListeners();
}

EventListener::ListenerID EventDispatcher::listenerIdOfEvent(const Event* event) {
    switch (event->getType()) {
        case Event::Type::KEYBOARD:
            return EventListenerKeyboard::LISTENER_ID;
        case Event::Type::ACCELERATION:
            return EventListenerAcceleration::LISTENER_ID;
        case Event::Type::MOUSE:
            return EventListenerMouse::LISTENER_ID;
        case Event::Type::FOCUS:
            return EventListenerFocus::LISTENER_ID;
        case Event::Type::CONTROLLER:
            return EventListener::CONTROLLER_LISTENER_ID;
        case Event::Type::CUSTOM:
            return static_cast<const EventCustom*>(event)->getEventName();
        default:
            return {};
    }
}

EventDispatcher::EventListenerVector* EventDispatcher::getListeners(const EventListener::ListenerID& listenerID) const {
    auto it = _listenerMap.find(listenerID);
    return it == _listenerMap.end() ? nullptr : it->second.get();
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    return getListeners(listenerID) != nullptr;
}

void EventDispatcher::setDirty(const EventListener::ListenerID& listenerID, DirtyFlag flag) {
    _priorityDirtyFlagMap[listenerID] |= static_cast<int>(flag);
}

// ---- node bookkeeping ------------------------------------------------------

void EventDispatcher::associateNodeAndEventListener(Node* node, EventListener* listener) {
    std::vector<EventListener*>& listeners = _nodeListenersMap[node];
    listener->_nodeSlot = listeners.size();
    listeners.push_back(listener);
}

void EventDispatcher::dissociateNodeAndEventListener(Node* node, EventListener* listener) {
    auto it = _nodeListenersMap.find(node);
    if (it == _nodeListenersMap.end()) return;
    std::vector<EventListener*>& listeners = it->second;
    const size_t slot =
        eventDispatcherFind(listeners, listener, listener->_nodeSlot, _listenerSteps);
    if (slot == listeners.size()) return;
    // The last one takes its place: a node's listeners are held in no order
    // (their ranks come from the scene), and erasing the first of a million
    // would shift all the others.
    listeners[slot] = listeners.back();
    listeners[slot]->_nodeSlot = slot;
    listeners.pop_back();
    if (listeners.empty()) _nodeListenersMap.erase(it);
}

void EventDispatcher::unlinkListener(EventListener* listener) {
    listener->setRegistered(false);
    if (Node* node = listener->getAssociatedNode()) {
        dissociateNodeAndEventListener(node, listener);
        listener->setAssociatedNode(nullptr);
    }
}

void EventDispatcher::queueRemoval(EventListener* listener) {
    // Removing the same listener twice during one dispatch must still erase
    // and release it only once.
    if (!_toRemovedSet.insert(listener).second) return;
    _toRemovedListeners.push_back(listener);
}

bool EventDispatcher::eraseFromPendingAdditions(EventListener* listener) {
    // Only a listener waiting to be filed is among them: no scan for the others.
    if (!listener->_awaitingAddition) return false;
    auto it = std::find(_toAddedListeners.begin(), _toAddedListeners.end(), listener);
    _listenerSteps += size_t(it - _toAddedListeners.begin()) + 1;
    if (it == _toAddedListeners.end()) return false;
    _listenerSteps += size_t(_toAddedListeners.end() - it);
    _toAddedListeners.erase(it);
    listener->_awaitingAddition = false;
    listener->setRegistered(false);
    listener->release();
    return true;
}

// ---- registration ------------------------------------------------------------

void EventDispatcher::addEventListener(EventListener* listener) {
    try {
        if (_inDispatch == 0) {
            addEventListenerNow(listener);
        } else {
            _toAddedListeners.push_back(listener);
            listener->_awaitingAddition = true;
        }
    } catch (const std::bad_alloc&) {
        listener->setRegistered(false);
        throw;
    }
    listener->retain();
}

void EventDispatcher::addEventListenerNow(EventListener* listener) {
    listener->_awaitingAddition = false;
    const EventListener::ListenerID& listenerID = listener->getListenerID();
    // Where memory runs out the dispatcher stays as it was: no id is filed
    // without its lists, and a listener filed is taken back out.
    auto it = _listenerMap.find(listenerID);
    if (it == _listenerMap.end()) {
        std::unique_ptr<EventListenerVector> lists(new EventListenerVector(_listenerSteps));
        it = _listenerMap.emplace(listenerID, std::move(lists)).first;
    }
    EventListenerVector* slot = it->second.get();
    slot->push_back(listener);
    try {
        fileEventListener(listener);
    } catch (const std::bad_alloc&) {
        bool filed = false;
        slot->eraseNow(listener, filed);
        throw;
    }
}

void EventDispatcher::fileEventListener(EventListener* listener) {
    const EventListener::ListenerID& listenerID = listener->getListenerID();
    if (listener->getFixedPriority() != 0) {
        setDirty(listenerID, DirtyFlag::FIXED_PRIORITY);
        return;
    }
    setDirty(listenerID, DirtyFlag::SCENE_GRAPH_PRIORITY);
    Node* node = listener->getAssociatedNode();
    associateNodeAndEventListener(node, listener);
    if (!node->isRunning()) return;
    // Adding to a running node resumes all of its listeners; when none is
    // paused only the new one is, so adding n costs n, not n²/2.
    if (_pausedNodes.count(node)) {
        resumeEventListenersForTarget(node, false);
    } else {
        listener->setPaused(false);
        markNodeDirty(node);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (!listener->checkAvailable()) return;
    // A listener lives in one place at a time; filing it twice would leave a
    // reference behind when it is removed.
    if (listener->isRegistered()) return;
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    addEventListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || fixedPriority == 0) return;
    if (!listener->checkAvailable()) return;
    if (listener->isRegistered()) return;
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setRegistered(true);
    listener->setPaused(false);
    addEventListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (listener && listener->checkAvailable()) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// ---- removal -----------------------------------------------------------------

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;

    // A listener is filed under its own id only.
    EventListener* released = nullptr;
    auto it = _listenerMap.find(listener->getListenerID());
    if (it != _listenerMap.end()) {
        EventListenerVector* lists = it->second.get();
        bool filed = false;
        bool inSceneGraph = false;
        if (_inDispatch == 0) {
            inSceneGraph = lists->eraseNow(listener, filed);
            if (filed) {
                unlinkListener(listener);
                released = listener;
            }
        } else {
            // Nothing is released while callbacks run: the entry stays,
            // unregistered and so skipped, until the dispatch ends.
            auto& sceneGraph = lists->getSceneGraphPriorityListeners();
            auto& fixed = lists->getFixedPriorityListeners();
            const size_t at = listener->_dispatcherSlot;  // as the holes' drop left it
            inSceneGraph =
                eventDispatcherFind(sceneGraph, listener, at, _listenerSteps) != sceneGraph.size();
            filed = inSceneGraph ||
                    eventDispatcherFind(fixed, listener, at, _listenerSteps) != fixed.size();
            if (filed) {
                unlinkListener(listener);
                queueRemoval(listener);
            }
        }
        if (filed) {
            setDirty(it->first,
                     inSceneGraph ? DirtyFlag::SCENE_GRAPH_PRIORITY : DirtyFlag::FIXED_PRIORITY);
            if (_inDispatch == 0 && lists->empty()) {
                _priorityDirtyFlagMap.erase(it->first);
                _listenerMap.erase(it);
            }
        }
    }

    // Added during this dispatch (perhaps after an earlier removal): it must
    // not be filed when the dispatch ends.
    eraseFromPendingAdditions(listener);

    // Last, so that whatever the release destroys finds the tables consistent.
    if (released) released->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    _nodePriorityMap.erase(target);
    _dirtyNodes.erase(target);
    _pausedNodes.erase(target);

    auto it = _nodeListenersMap.find(target);
    if (it != _nodeListenersMap.end()) {
        std::vector<EventListener*> listeners = it->second;
        for (EventListener* listener : listeners) removeEventListener(listener);
    }

    std::vector<EventListener*> dropped;
    for (auto pending = _toAddedListeners.begin(); pending != _toAddedListeners.end();) {
        EventListener* listener = *pending;
        if (listener->getAssociatedNode() == target) {
            listener->setAssociatedNode(nullptr);
            listener->setRegistered(false);
            listener->_awaitingAddition = false;
            dropped.push_back(listener);
            pending = _toAddedListeners.erase(pending);
        } else {
            ++pending;
        }
    }
    for (EventListener* listener : dropped) listener->release();

    if (!recursive) return;
    eventDispatcherForDescendants(
        target, [this](Node* node) { removeEventListenersForTarget(node, false); });
}

void EventDispatcher::removeEventListenersForListenerID(const EventListener::ListenerID& listenerID) {
    std::vector<EventListener*> released;
    auto it = _listenerMap.find(listenerID);
    if (it != _listenerMap.end()) {
        EventListenerVector* lists = it->second.get();
        for (auto* list : {&lists->getSceneGraphPriorityListeners(), &lists->getFixedPriorityListeners()}) {
            _listenerSteps += list->size();
            for (EventListener* listener : *list) {
                unlinkListener(listener);
                // During a dispatch the entries stay for the walk; queueing
                // them makes the end of the outermost dispatch erase them.
                if (_inDispatch == 0) {
                    released.push_back(listener);
                } else {
                    queueRemoval(listener);
                }
            }
        }
        _priorityDirtyFlagMap.erase(listenerID);
        if (_inDispatch == 0) _listenerMap.erase(it);
    }

    for (auto pending = _toAddedListeners.begin(); pending != _toAddedListeners.end();) {
        EventListener* listener = *pending;
        if (listener->getListenerID() == listenerID) {
            listener->setRegistered(false);
            listener->_awaitingAddition = false;
            released.push_back(listener);
            pending = _toAddedListeners.erase(pending);
        } else {
            ++pending;
        }
    }
    for (EventListener* listener : released) listener->release();
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    removeEventListenersForListenerID(customEventName);
}

void EventDispatcher::removeEventListenersOfKind(EventListener::Type listenerType) {
    switch (listenerType) {
        case EventListener::Type::TOUCH_ONE_BY_ONE:
            removeEventListenersForListenerID(EventListenerTouchOneByOne::LISTENER_ID);
            break;
        case EventListener::Type::TOUCH_ALL_AT_ONCE:
            removeEventListenersForListenerID(EventListenerTouchAllAtOnce::LISTENER_ID);
            break;
        case EventListener::Type::KEYBOARD:
            removeEventListenersForListenerID(EventListenerKeyboard::LISTENER_ID);
            break;
        case EventListener::Type::MOUSE:
            removeEventListenersForListenerID(EventListenerMouse::LISTENER_ID);
            break;
        case EventListener::Type::ACCELERATION:
            removeEventListenersForListenerID(EventListenerAcceleration::LISTENER_ID);
            break;
        default:
            break;
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener::ListenerID> types;
    types.reserve(_listenerMap.size());
    for (const auto& entry : _listenerMap) {
        if (_internalCustomListenerIDs.count(entry.first) == 0) types.push_back(entry.first);
    }
    for (const auto& type : types) removeEventListenersForListenerID(type);
    // Listeners still waiting to be added go too (unless internal).
    std::vector<EventListener::ListenerID> pendingTypes;
    for (EventListener* listener : _toAddedListeners) {
        if (_internalCustomListenerIDs.count(listener->getListenerID()) == 0)
            pendingTypes.push_back(listener->getListenerID());
    }
    for (const auto& type : pendingTypes) removeEventListenersForListenerID(type);
}

// ---- pause, resume, priority -------------------------------------------------

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    auto it = _nodeListenersMap.find(target);
    bool paused = false;
    if (it != _nodeListenersMap.end()) {
        _listenerSteps += it->second.size();
        for (EventListener* listener : it->second) listener->setPaused(true);
        paused = !it->second.empty();
    }
    for (EventListener* listener : _toAddedListeners) {
        if (listener->getAssociatedNode() != target) continue;
        listener->setPaused(true);
        paused = true;
    }
    if (paused) _pausedNodes.insert(target);
    if (!recursive) return;
    eventDispatcherForDescendants(
        target, [this](Node* node) { pauseEventListenersForTarget(node, false); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    _pausedNodes.erase(target);
    auto it = _nodeListenersMap.find(target);
    if (it != _nodeListenersMap.end()) {
        _listenerSteps += it->second.size();
        for (EventListener* listener : it->second) listener->setPaused(false);
    }
    for (EventListener* listener : _toAddedListeners) {
        if (listener->getAssociatedNode() == target) listener->setPaused(false);
    }
    // Only this node's listeners change: its children are resumed (and
    // marked) on their own, as each node entering the scene is. Marking the
    // whole subtree here made entering a chain of n nodes cost n²/2.
    markNodeDirty(target);
    if (!recursive) return;
    eventDispatcherForDescendants(
        target, [this](Node* node) { resumeEventListenersForTarget(node, false); });
}

void EventDispatcher::markNodeDirty(Node* node) {
    ++_nodeSteps;
    if (_nodeListenersMap.count(node)) _dirtyNodes.insert(node);
}

void EventDispatcher::setDirtyForNode(Node* node) {
    if (!node) return;
    markNodeDirty(node);
    eventDispatcherForDescendants(node, [this](Node* descendant) { markNodeDirty(descendant); });
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // 0 is the scene-graph rank; a fixed-priority listener cannot take it.
    if (!listener || fixedPriority == 0) return;
    for (auto& entry : _listenerMap) {
        auto& fixed = entry.second->getFixedPriorityListeners();
        if (std::find(fixed.begin(), fixed.end(), listener) == fixed.end()) continue;
        if (listener->getFixedPriority() != fixedPriority) {
            listener->setFixedPriority(fixedPriority);
            setDirty(entry.first, DirtyFlag::FIXED_PRIORITY);
        }
        return;
    }
}

// ---- sorting -----------------------------------------------------------------

void EventDispatcher::flushDirtyNodes() {
    if (_dirtyNodes.empty()) return;
    for (Node* node : _dirtyNodes) {
        auto it = _nodeListenersMap.find(node);
        if (it == _nodeListenersMap.end()) continue;
        for (EventListener* listener : it->second) setDirty(listener->getListenerID(), DirtyFlag::SCENE_GRAPH_PRIORITY);
    }
    _dirtyNodes.clear();
}

void EventDispatcher::sortEventListeners(const EventListener::ListenerID& listenerID) {
    auto it = _priorityDirtyFlagMap.find(listenerID);
    if (it == _priorityDirtyFlagMap.end()) return;
    int dirty = it->second;
    it->second = 0;
    if (dirty == 0) return;

    if (dirty & static_cast<int>(DirtyFlag::FIXED_PRIORITY)) sortEventListenersOfFixedPriority(listenerID);
    if (dirty & static_cast<int>(DirtyFlag::SCENE_GRAPH_PRIORITY)) {
        Node* root = Director::getInstance()->getRunningScene();
        if (root) {
            sortEventListenersOfSceneGraphPriority(listenerID, root);
        } else {
            // Ranks come from the running scene: wait for one.
            _priorityDirtyFlagMap[listenerID] = static_cast<int>(DirtyFlag::SCENE_GRAPH_PRIORITY);
        }
    }
}

void EventDispatcher::sortEventListenersOfFixedPriority(const EventListener::ListenerID& listenerID) {
    EventListenerVector* lists = getListeners(listenerID);
    if (!lists) return;
    auto& fixed = lists->getFixedPriorityListeners();
    if (fixed.empty()) return;
    std::stable_sort(fixed.begin(), fixed.end(), [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    });
    lists->renumber();
}

void EventDispatcher::sortEventListenersOfSceneGraphPriority(const EventListener::ListenerID& listenerID,
                                                             Node* rootNode) {
    EventListenerVector* lists = getListeners(listenerID);
    if (!lists) return;
    auto& sceneGraph = lists->getSceneGraphPriorityListeners();
    if (sceneGraph.empty()) return;

    _nodePriorityIndex = 0;
    _nodePriorityMap.clear();
    rankNodes(rootNode);

    auto rank = [this](const EventListener* listener) {
        auto it = _nodePriorityMap.find(listener->getAssociatedNode());
        return it == _nodePriorityMap.end() ? 0 : it->second;
    };
    std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                     [&rank](const EventListener* a, const EventListener* b) { return rank(a) > rank(b); });
    lists->renumber();
}

void EventDispatcher::rankNodes(Node* root) {
    collectRanked(root);
    // Lower global Z draws first and so ranks lower; within one global Z
    // the node visited later ranks higher.
    for (const auto& bucket : _globalZOrderNodeMap) {
        for (Node* ranked : bucket.second) _nodePriorityMap[ranked] = ++_nodePriorityIndex;
    }
    _globalZOrderNodeMap.clear();
}

void EventDispatcher::collectRanked(Node* root) {
    // The draw order, walked with the pending nodes on the heap: a tree
    // nested 100,000 deep must not run out of stack. For each node: its
    // children below local Z 0 (drawn before it), the node, the others.
    struct Pending {
        Node* node;
        size_t next;
        bool ranked;
    };
    std::vector<Pending> pending;
    auto enter = [&](Node* node) {
        ++_nodeSteps;
        node->sortAllChildren();
        pending.push_back({node, 0, false});
    };
    enter(root);
    while (!pending.empty()) {
        Pending& top = pending.back();
        Node* node = top.node;
        const auto& children = node->getChildren();
        if (!top.ranked) {
            Node* child = top.next < children.size() ? children.at(top.next) : nullptr;
            if (child && child->getLocalZOrder() < 0) {
                ++top.next;
                enter(child);
                continue;
            }
            top.ranked = true;
            if (_nodeListenersMap.count(node) != 0)
                _globalZOrderNodeMap[node->getGlobalZOrder()].push_back(node);
            // A transition draws the scenes it shows (they are not its
            // children) where it draws itself: their listeners rank there,
            // the scene drawn on top above the other.
            auto* transition = node == root ? dynamic_cast<TransitionScene*>(node) : nullptr;
            if (transition && transition->getInScene() && transition->getOutScene()) {
                const bool inOnTop = transition->isInSceneOnTop();
                collectRanked(inOnTop ? transition->getOutScene() : transition->getInScene());
                collectRanked(inOnTop ? transition->getInScene() : transition->getOutScene());
            }
        }
        if (top.next < children.size()) {
            Node* child = children.at(top.next++);
            if (child) enter(child);
            continue;
        }
        pending.pop_back();
    }
}

// ---- delivery ----------------------------------------------------------------

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchEvent(&event);
}

bool EventDispatcher::isInputEvent(const Event* event) {
    switch (event->getType()) {
        case Event::Type::TOUCH:
        case Event::Type::MOUSE:
        case Event::Type::KEYBOARD:
            return true;
        default:
            return false;
    }
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_isEnabled || !event) return;
    if (_inputHeld && isInputEvent(event)) return;

    flushDirtyNodes();

    // A callback may drop the last outside reference to this dispatcher (a
    // director reset, say); keep it alive until the dispatch has unwound.
    retain();
    {
        EventDispatcherDepthGuard depth(_inDispatch);
        if (event->getType() == Event::Type::TOUCH) {
            dispatchTouchEvent(static_cast<EventTouch*>(event));
        } else {
            EventListener::ListenerID listenerID = listenerIdOfEvent(event);
            sortEventListeners(listenerID);
            if (EventListenerVector* lists = getListeners(listenerID)) {
                auto onEvent = [event](EventListener* listener) {
                    event->setCurrentTarget(listener->getAssociatedNode());
                    // Touch listeners have no generic callback; a custom event
                    // named after their id must not reach an empty one.
                    if (listener->_onEvent) listener->_onEvent(event);
                    return event->isStopped();
                };
                if (event->getType() == Event::Type::MOUSE) {
                    dispatchTouchEventToListeners(lists, onEvent);
                } else {
                    dispatchEventToListeners(lists, onEvent);
                }
            }
            finishDispatch(event);
        }
    }
    release();
}

void EventDispatcher::dispatchEventToListeners(EventListenerVector* listeners,
                                               const std::function<bool(EventListener*)>& onEvent) {
    // The walk runs over copies taken now: a nested dispatch may re-sort the
    // lists while this walk waits in a callback, and reading them by index
    // would then skip listeners or call one twice. Nothing is released before
    // the outermost dispatch ends, so the copied pointers stay valid; whether
    // a listener still runs is judged just before its turn.
    const std::vector<EventListener*> fixed = listeners->getFixedPriorityListeners();
    const std::vector<EventListener*> sceneGraph = listeners->getSceneGraphPriorityListeners();

    size_t i = 0;
    const size_t negativeEnd = eventDispatcherCountNegative(fixed);
    for (; i < negativeEnd; ++i) {
        if (isEligible(fixed[i]) && onEvent(fixed[i])) return;
    }
    for (EventListener* listener : sceneGraph) {
        if (isEligible(listener) && onEvent(listener)) return;
    }
    for (; i < fixed.size(); ++i) {
        if (isEligible(fixed[i]) && onEvent(fixed[i])) return;
    }
}

void EventDispatcher::dispatchTouchEventToListeners(EventListenerVector* listeners,
                                                    const std::function<bool(EventListener*)>& onEvent) {
    // Copies, as in the plain walk. After a callback stops the event (a touch
    // dispatch may then have ended inside it) nothing here is touched again.
    const std::vector<EventListener*> fixed = listeners->getFixedPriorityListeners();
    const std::vector<EventListener*>& sceneGraph = listeners->getSceneGraphPriorityListeners();

    size_t i = 0;
    const size_t negativeEnd = eventDispatcherCountNegative(fixed);
    for (; i < negativeEnd; ++i) {
        if (isEligible(fixed[i]) && onEvent(fixed[i])) return;
    }

    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene && !sceneGraph.empty()) {
        // Eligibility is judged once, before the first camera.
        std::vector<EventListener*> sceneListeners;
        sceneListeners.reserve(sceneGraph.size());
        for (EventListener* listener : sceneGraph) {
            if (isEligible(listener)) sceneListeners.push_back(listener);
        }

        // A callback may take a camera out of the scene; hold the ones being
        // walked until the walk is over.
        std::vector<Camera*> cameras(scene->getCameras().begin(), scene->getCameras().end());
        for (Camera* camera : cameras) camera->retain();

        bool stopped = false;
        for (auto cam = cameras.rbegin(); cam != cameras.rend() && !stopped; ++cam) {
            Camera* camera = *cam;
            if (!camera->isVisible()) continue;
            Camera::_visitingCamera = camera;
            const auto cameraFlag = static_cast<unsigned short>(camera->getCameraFlag());
            for (EventListener* listener : sceneListeners) {
                // Paused or disabled meanwhile still counts; removed (or removed
                // and re-added) since the walk began does not.
                if (!isLive(listener)) continue;
                Node* node = listener->getAssociatedNode();
                if (!node || (node->getCameraMask() & cameraFlag) == 0) continue;
                if (onEvent(listener)) {
                    stopped = true;
                    break;
                }
            }
        }
        Camera::_visitingCamera = nullptr;
        for (Camera* camera : cameras) camera->release();
        if (stopped) return;
    }

    for (; i < fixed.size(); ++i) {
        if (isEligible(fixed[i]) && onEvent(fixed[i])) return;
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    sortEventListeners(EventListenerTouchOneByOne::LISTENER_ID);
    sortEventListeners(EventListenerTouchAllAtOnce::LISTENER_ID);

    EventListenerVector* oneByOneListeners = getListeners(EventListenerTouchOneByOne::LISTENER_ID);
    EventListenerVector* allAtOnceListeners = getListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    if (!oneByOneListeners && !allAtOnceListeners) return;

    const bool needsMutableSet = oneByOneListeners && allAtOnceListeners;
    // Copies: a callback may replace the event's touches.
    const std::vector<Touch*> originalTouches = event->getTouches();
    std::vector<Touch*> mutableTouches = originalTouches;
    size_t mutableIndex = 0;

    if (oneByOneListeners) {
        for (Touch* touch : originalTouches) {
            bool isSwallowed = false;
            auto onTouchEvent = [&](EventListener* baseListener) -> bool {
                // A custom listener may carry this id as its event name.
                if (baseListener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) return false;
                auto* listener = static_cast<EventListenerTouchOneByOne*>(baseListener);
                if (!isLive(listener)) return false;

                event->setCurrentTarget(listener->getAssociatedNode());
                bool isClaimed = false;
                const EventTouch::EventCode code = event->getEventCode();
                if (code == EventTouch::EventCode::BEGAN) {
                    if (listener->onTouchBegan) {
                        isClaimed = listener->onTouchBegan(touch, event);
                        if (isClaimed && isLive(listener)) listener->_claimedTouches.push_back(touch);
                    }
                } else {
                    auto& claimed = listener->_claimedTouches;
                    if (std::find(claimed.begin(), claimed.end(), touch) != claimed.end()) {
                        isClaimed = true;
                        switch (code) {
                            case EventTouch::EventCode::MOVED:
                                if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                                break;
                            case EventTouch::EventCode::ENDED:
                                if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
                                if (listener->isRegistered()) eventDispatcherEraseTouch(claimed, touch);
                                break;
                            case EventTouch::EventCode::CANCELLED:
                                if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
                                if (listener->isRegistered()) eventDispatcherEraseTouch(claimed, touch);
                                break;
                            default:
                                break;
                        }
                    }
                }

                if (event->isStopped()) {
                    finishDispatch(event);
                    return true;
                }
                if (isClaimed && isLive(listener) && listener->_needSwallow) {
                    if (needsMutableSet && mutableIndex < mutableTouches.size()) {
                        mutableTouches.erase(mutableTouches.begin() + static_cast<std::ptrdiff_t>(mutableIndex));
                        isSwallowed = true;
                    }
                    return true;
                }
                return false;
            };

            dispatchTouchEventToListeners(oneByOneListeners, onTouchEvent);
            if (event->isStopped()) return;
            if (!isSwallowed) ++mutableIndex;
        }
    }

    if (allAtOnceListeners && !mutableTouches.empty()) {
        auto onTouchesEvent = [&](EventListener* baseListener) -> bool {
            if (baseListener->getType() != EventListener::Type::TOUCH_ALL_AT_ONCE) return false;
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(baseListener);
            if (!isLive(listener)) return false;

            event->setCurrentTarget(listener->getAssociatedNode());
            switch (event->getEventCode()) {
                case EventTouch::EventCode::BEGAN:
                    if (listener->onTouchesBegan) listener->onTouchesBegan(mutableTouches, event);
                    break;
                case EventTouch::EventCode::MOVED:
                    if (listener->onTouchesMoved) listener->onTouchesMoved(mutableTouches, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (listener->onTouchesEnded) listener->onTouchesEnded(mutableTouches, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (listener->onTouchesCancelled) listener->onTouchesCancelled(mutableTouches, event);
                    break;
            }
            if (event->isStopped()) {
                finishDispatch(event);
                return true;
            }
            return false;
        };
        dispatchTouchEventToListeners(allAtOnceListeners, onTouchesEvent);
        if (event->isStopped()) return;
    }

    finishDispatch(event);
}

// ---- end of a dispatch ---------------------------------------------------------

void EventDispatcher::purgeListenerID(const EventListener::ListenerID& listenerID) {
    EventListenerVector* lists = getListeners(listenerID);
    if (!lists) return;
    // One pass over each list, however many went: the unregistered entries
    // are dropped, the rest keep their order.
    std::vector<EventListener*> released;
    for (auto* list : {&lists->getSceneGraphPriorityListeners(), &lists->getFixedPriorityListeners()}) {
        _listenerSteps += list->size();
        auto kept = std::stable_partition(
            list->begin(), list->end(),
            [](const EventListener* listener) { return listener->isRegistered(); });
        released.insert(released.end(), kept, list->end());
        list->erase(kept, list->end());
    }
    if (released.empty()) return;
    lists->renumber();
    dropFromPendingRemovals(released);
    for (EventListener* listener : released) listener->release();
}

void EventDispatcher::dropFromPendingRemovals(const std::vector<EventListener*>& listeners) {
    if (_toRemovedListeners.empty()) return;
    std::unordered_set<EventListener*> dropped;
    for (EventListener* listener : listeners) {
        if (_toRemovedSet.erase(listener)) dropped.insert(listener);
    }
    if (dropped.empty()) return;
    _toRemovedListeners.erase(
        std::remove_if(_toRemovedListeners.begin(), _toRemovedListeners.end(),
                       [&dropped](EventListener* l) { return dropped.count(l) != 0; }),
        _toRemovedListeners.end());
}

void EventDispatcher::cleanEmptyListenerIDs() {
    for (auto it = _listenerMap.begin(); it != _listenerMap.end();) {
        if (it->second->empty()) {
            _priorityDirtyFlagMap.erase(it->first);
            it = _listenerMap.erase(it);
        } else {
            ++it;
        }
    }
}

void EventDispatcher::purgePendingRemovals() {
    // Releases may run destructors that remove more listeners; loop until
    // nothing is left.
    while (!_toRemovedListeners.empty()) {
        std::vector<EventListener*> pending;
        pending.swap(_toRemovedListeners);
        _toRemovedSet.clear();
        // The ones not filed again since their removal go in one pass over
        // each list they are in; a listener re-added during the dispatch is
        // filed twice now, and its stale entry is taken out by itself.
        std::unordered_map<EventListener::ListenerID, std::unordered_set<EventListener*>> gone;
        std::vector<EventListener*> refiled;
        for (EventListener* listener : pending) {
            if (listener->isRegistered())
                refiled.push_back(listener);
            else
                gone[listener->getListenerID()].insert(listener);
        }
        for (auto& entry : gone) {
            auto it = _listenerMap.find(entry.first);
            if (it == _listenerMap.end()) continue;
            EventListenerVector* lists = it->second.get();
            const auto& set = entry.second;
            for (auto* list :
                 {&lists->getSceneGraphPriorityListeners(), &lists->getFixedPriorityListeners()}) {
                _listenerSteps += list->size();
                list->erase(std::remove_if(list->begin(), list->end(),
                                           [&set](EventListener* l) { return set.count(l) != 0; }),
                            list->end());
            }
            lists->renumber();
            if (lists->empty()) {
                _priorityDirtyFlagMap.erase(it->first);
                _listenerMap.erase(it);
            }
        }
        for (EventListener* listener : refiled) {
            auto it = _listenerMap.find(listener->getListenerID());
            if (it == _listenerMap.end()) continue;
            EventListenerVector* lists = it->second.get();
            auto& sceneGraph = lists->getSceneGraphPriorityListeners();
            auto& fixed = lists->getFixedPriorityListeners();
            // The stale entry is the one in the other list, or the earlier
            // one in the same list.
            if (listener->getFixedPriority() == 0) {
                if (!eventDispatcherEraseOne(fixed, listener, _listenerSteps))
                    eventDispatcherEraseOne(sceneGraph, listener, _listenerSteps);
            } else {
                if (!eventDispatcherEraseOne(sceneGraph, listener, _listenerSteps))
                    eventDispatcherEraseOne(fixed, listener, _listenerSteps);
            }
            lists->renumber();
            if (lists->empty()) {
                _priorityDirtyFlagMap.erase(it->first);
                _listenerMap.erase(it);
            }
        }
        for (EventListener* listener : pending) listener->release();
    }
}

void EventDispatcher::finishDispatch(Event* event) {
    // Only the outermost dispatch applies what the callbacks changed.
    if (_inDispatch > 1) return;

    if (event->getType() == Event::Type::TOUCH) {
        purgeListenerID(EventListenerTouchOneByOne::LISTENER_ID);
        purgeListenerID(EventListenerTouchAllAtOnce::LISTENER_ID);
    } else {
        purgeListenerID(listenerIdOfEvent(event));
    }
    cleanEmptyListenerIDs();

    while (!_toAddedListeners.empty() || !_toRemovedListeners.empty()) {
        if (!_toAddedListeners.empty()) {
            std::vector<EventListener*> added;
            added.swap(_toAddedListeners);
            for (EventListener* listener : added) addEventListenerNow(listener);
        }
        purgePendingRemovals();
    }
}

}  // namespace mosaic
