/*
 * Runs a named animation made of several ActionNodes as one unit. Loading reads the name, loop
 * flag and unit time, then builds the nodes and passes them the unit time, from which they make
 * their actions. play() shows the start, starts the nodes' actions and schedules
 * simulationActionUpdate, which moves nothing itself but waits until all nodes are done. It then
 * runs the callback and either plays again or unschedules itself.
 */
#include "engine/editor-support/studio/ActionObject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/actions/ActionInstant.h"
#include "engine/editor-support/studio/ActionNode.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Utils.h"

namespace mosaic {
namespace studio {

ActionObject::ActionObject() {
    _scheduler = Director::getInstance()->getScheduler();
    if (_scheduler) _scheduler->retain();
}

ActionObject::~ActionObject() {
    _loop = false;
    if (_scheduler) {
        _scheduler->unscheduleAllForTarget(this);
        _scheduler->release();
    }
    _actionNodeList.clear();
    if (_callback) _callback->release();
}

void ActionObject::setUnitTime(float time) {
    _unitTime = time;
    for (ActionNode* node : _actionNodeList) node->setUnitTime(_unitTime);
}

// Called once a node is loaded, since setting the unit time makes it build its action from its
// frames and widget. `node` must not be null.
void ActionObject::appendNode(ActionNode* node) {
    node->setUnitTime(_unitTime);
    _actionNodeList.pushBack(node);
}

// The longest span of a single node counts, not the distance from the earliest to the latest frame
// of all: spans 0 to 20 and 10 to 40 with a unit time of 0.1 give 3.0 seconds.
void ActionObject::computeTotalTime() {
    int maxSpan = 0;
    for (ActionNode* node : _actionNodeList)
        maxSpan = std::max(maxSpan, node->getLastFrameIndex() - node->getFirstFrameIndex());
    _totalTime = static_cast<float>(maxSpan) * _unitTime;
}

void ActionObject::initWithDictionary(const rapidjson::Value& dic, Ref* root) {
    DictionaryHelper* helper = DictionaryHelper::getInstance();
    setName(helper->getStringValue(dic, "name", ""));
    setLoop(helper->getBooleanValue(dic, "loop", false));
    setUnitTime(helper->getFloatValue(dic, "unittime", 0.0f));
    const int count = helper->getArrayCount(dic, "actionnodelist", 0);
    for (int i = 0; i < count; ++i) {
        auto* node = new (std::nothrow) ActionNode();
        if (!node) continue;
        node->autorelease();
        node->initWithDictionary(helper->getDictionaryFromArray(dic, "actionnodelist", i), root);
        appendNode(node);
    }
    computeTotalTime();
}

void ActionObject::initWithBinary(StudioBinaryLoader* loader, StudioBinaryNode* node, Ref* root) {
    if (loader == nullptr || node == nullptr) return;
    StudioBinaryNode* nodeList = nullptr;
    const int count = node->getChildCount();
    // The node list is only remembered here and read after the loop, so "unittime" may come after
    // it and still reach the nodes. "loop" is on only for the number 1; the text "true" reads as
    // 0.
    for (int i = 0; i < count; ++i) {
        StudioBinaryNode* child = node->getChild(loader, i);
        if (child == nullptr) continue;
        const char* name = child->getName(loader);
        const char* value = child->getValue(loader);
        if (name == nullptr) continue;
        if (value == nullptr) value = "";
        if (std::strcmp(name, "name") == 0) setName(value);
        else if (std::strcmp(name, "loop") == 0) setLoop(std::atoi(value) == 1);
        else if (std::strcmp(name, "unittime") == 0) setUnitTime(static_cast<float>(utils::atof(value)));
        else if (std::strcmp(name, "actionnodelist") == 0) nodeList = child;
    }
    if (nodeList == nullptr) return;
    const int nodeCount = nodeList->getChildCount();
    for (int i = 0; i < nodeCount; ++i) {
        StudioBinaryNode* child = nodeList->getChild(loader, i);
        if (child == nullptr) continue;
        auto* actionNode = new (std::nothrow) ActionNode();
        if (!actionNode) continue;
        actionNode->autorelease();
        actionNode->initWithBinary(loader, child, root);
        appendNode(actionNode);
    }
    computeTotalTime();
}

void ActionObject::addActionNode(ActionNode* node) {
    if (node == nullptr) return;
    appendNode(node);
}

void ActionObject::removeActionNode(ActionNode* node) {
    if (node == nullptr) return;
    _actionNodeList.eraseObject(node);
}

void ActionObject::play() {
    stop();
    // The built actions begin with the move to the second frame, so the widgets must be put at the
    // start first; a replay would otherwise begin from where the last one ended.
    updateToFrameByTime(0.0f);
    for (ActionNode* node : _actionNodeList) node->playAction();
    _playing = true;
    if (_scheduler)
        _scheduler->schedule(scheduleSelector(&ActionObject::simulationActionUpdate), this, 0.0f, kRepeatForever,
                             0.0f, false);
}

// Retains `func` before releasing the old callback, so passing the same one again works. Null
// removes the callback.
void ActionObject::play(CallFunc* func) {
    play();
    if (func) func->retain();
    if (_callback) _callback->release();
    _callback = func;
}

void ActionObject::pause() { _playing = false; }

// Keeps the callback, which play() relies on when a loop starts over, as it calls stop() first.
void ActionObject::stop() {
    for (ActionNode* node : _actionNodeList) node->stopAction();
    _playing = false;
    if (_scheduler) _scheduler->unschedule(scheduleSelector(&ActionObject::simulationActionUpdate), this);
}

void ActionObject::updateToFrameByTime(float time) {
    _currentTime = time;
    for (ActionNode* node : _actionNodeList) node->updateActionToTimeLine(time);
}

void ActionObject::simulationActionUpdate(float) {
    // One unfinished node is enough to wait for the next update. With no nodes the animation ends
    // at the first update.
    for (ActionNode* node : _actionNodeList)
        if (!node->isActionDoneOnce()) return;
    // The node list may change under the callback; keep this object alive.
    retain();
    if (_callback) _callback->execute();
    if (_loop) {
        play();
    } else {
        _playing = false;
        if (_scheduler) _scheduler->unschedule(scheduleSelector(&ActionObject::simulationActionUpdate), this);
    }
    release();
}

}  // namespace studio
}  // namespace mosaic
