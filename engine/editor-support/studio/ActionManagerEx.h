#pragma once

#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class CallFunc;

namespace studio {

class ActionObject;
class StudioBinaryLoader;
class StudioBinaryNode;

// The UI animations of every loaded UI file, kept by the file's bare name
// (the part after its last '/'), played and stopped by animation name.
class ActionManagerEx : public Ref {
public:
    static ActionManagerEx* getInstance();
    static void destroyInstance();

    ActionManagerEx() = default;
    ~ActionManagerEx() override;

    // `dic` is the object holding the "actionlist" array; `root` is the root
    // widget of the tree just read. A second load of the same file key
    // replaces the first one's animations.
    void initWithDictionary(const char* jsonName, const rapidjson::Value& dic, Ref* root);
    // `node` is the binary node whose children hold the "actionlist" node.
    void initWithBinary(const char* file, Ref* root, StudioBinaryLoader* loader, StudioBinaryNode* node);

    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName, CallFunc* func);
    ActionObject* stopActionByName(const char* jsonName, const char* actionName);

    // Stops every animation of every file, then drops them all.
    void releaseActions();

private:
    static std::string fileKey(const char* fileName);

    std::unordered_map<std::string, Vector<ActionObject*>> _actionDic;
};

}  // namespace studio
}  // namespace mosaic
