/*
 * Lends render-queue ids to group commands and takes them back, so a new queue is created only
 * when no returned id is waiting. A command that finds a manager retains it and holds one id from
 * construction to destruction.
 */
#include "engine/renderer/GroupCommand.h"

#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

GroupCommandManager::GroupCommandManager(Renderer* renderer) : _renderer(renderer) {}

GroupCommandManager::~GroupCommandManager() = default;

int GroupCommandManager::getGroupID() {
    if (!_unusedIDs.empty()) {
        const int groupID = _unusedIDs.back();
        _unusedIDs.pop_back();
        return groupID;
    }
    return _renderer ? _renderer->createRenderQueue() : -1;
}

void GroupCommandManager::releaseGroupID(int groupID) {
    // Keeps -1, the id of a command that got no queue, out of the list, where getGroupID would
    // hand it out; 0 is dropped too.
    if (groupID > 0) _unusedIDs.push_back(groupID);
}

GroupCommand::GroupCommand() {
    Director* director = Director::getInstance();
    takeGroupID(director ? director->getRenderer() : nullptr);
}

GroupCommand::GroupCommand(Renderer* renderer) { takeGroupID(renderer); }

void GroupCommand::takeGroupID(Renderer* renderer) {
    _type = Type::GROUP_COMMAND;
    if (!renderer) return;
    _manager = renderer->getGroupCommandManager();
    if (!_manager) return;
    _manager->retain();
    _renderQueueID = _manager->getGroupID();
}

GroupCommand::~GroupCommand() {
    if (_manager) {
        // The id goes back first, since release() may destroy the manager.
        _manager->releaseGroupID(_renderQueueID);
        _manager->release();
    }
}

void GroupCommand::init(float globalZOrder) {
    _globalOrder = globalZOrder;
    if (!_manager) return;
    // Releasing before asking again matters: a released 5 is on top of the list, so the next line
    // pops 5.
    _manager->releaseGroupID(_renderQueueID);
    _renderQueueID = _manager->getGroupID();
}

}  // namespace mosaic
