/*
 * Looks up and drives UI animations by file and animation name. Loading turns a file's
 * "actionlist", from JSON or from binary nodes, into a list of ActionObject and stores it under
 * the file's bare name. The play and stop calls share one name lookup and hand back the object
 * found, or null when nothing matches. A file has to be loaded before its animations can be found,
 * and releaseActions empties the map that loading fills.
 */
#include "engine/editor-support/studio/ActionManagerEx.h"

#include <cstring>

#include "engine/editor-support/studio/ActionObject.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"

namespace mosaic {
namespace studio {

namespace {
ActionManagerEx* s_actionManager = nullptr;
}

ActionManagerEx* ActionManagerEx::getInstance() {
    if (s_actionManager == nullptr) s_actionManager = new (std::nothrow) ActionManagerEx();
    return s_actionManager;
}

// Stops and drops the animations first, as the destructor by itself only clears the map. The
// static pointer is reset before the release, so a later getInstance makes a new manager.
void ActionManagerEx::destroyInstance() {
    if (s_actionManager == nullptr) return;
    s_actionManager->releaseActions();
    ActionManagerEx* manager = s_actionManager;
    s_actionManager = nullptr;
    manager->release();
}

ActionManagerEx::~ActionManagerEx() { _actionDic.clear(); }

// "ui/menu/Main.json" gives "Main.json"; a name without '/' is kept whole, and null gives the
// empty key.
std::string ActionManagerEx::fileKey(const char* fileName) {
    std::string path = fileName ? fileName : "";
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ActionManagerEx::initWithDictionary(const char* jsonName, const rapidjson::Value& dic, Ref* root) {
    DictionaryHelper* helper = DictionaryHelper::getInstance();
    Vector<ActionObject*> list;
    const int count = helper->getArrayCount(dic, "actionlist", 0);
    for (int i = 0; i < count; ++i) {
        auto* action = new (std::nothrow) ActionObject();
        if (!action) continue;
        action->autorelease();
        action->initWithDictionary(helper->getDictionaryFromArray(dic, "actionlist", i), root);
        list.pushBack(action);
    }
    _actionDic[fileKey(jsonName)] = std::move(list);
}

void ActionManagerEx::initWithBinary(const char* file, Ref* root, StudioBinaryLoader* loader,
                                     StudioBinaryNode* node) {
    Vector<ActionObject*> list;
    StudioBinaryNode* actionList = nullptr;
    // A null loader or node counts as having no children, so the file still gets an entry, with an
    // empty list.
    const int count = (loader && node) ? node->getChildCount() : 0;
    for (int i = 0; i < count && actionList == nullptr; ++i) {
        StudioBinaryNode* child = node->getChild(loader, i);
        const char* name = child ? child->getName(loader) : nullptr;
        if (name && std::strcmp(name, "actionlist") == 0) actionList = child;
    }
    const int actionCount = actionList ? actionList->getChildCount() : 0;
    for (int i = 0; i < actionCount; ++i) {
        StudioBinaryNode* child = actionList->getChild(loader, i);
        if (child == nullptr) continue;
        auto* action = new (std::nothrow) ActionObject();
        if (!action) continue;
        action->autorelease();
        action->initWithBinary(loader, child, root);
        list.pushBack(action);
    }
    _actionDic[fileKey(file)] = std::move(list);
}

// When two animations of a file share a name, the first in load order is found.
ActionObject* ActionManagerEx::getActionByName(const char* jsonName, const char* actionName) {
    auto it = _actionDic.find(fileKey(jsonName));
    if (it == _actionDic.end() || actionName == nullptr) return nullptr;
    for (ActionObject* action : it->second)
        if (std::strcmp(action->getName(), actionName) == 0) return action;
    return nullptr;
}

// A callback set by an earlier call stays in place, since play() does not touch it; the overload
// with `func` replaces it.
ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->play();
    return action;
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName, CallFunc* func) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->play(func);
    return action;
}

ActionObject* ActionManagerEx::stopActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->stop();
    return action;
}

// Stopping comes before the clear, while the list still holds the objects.
void ActionManagerEx::releaseActions() {
    for (auto& entry : _actionDic)
        for (ActionObject* action : entry.second) action->stop();
    _actionDic.clear();
}

}  // namespace studio
}  // namespace mosaic
