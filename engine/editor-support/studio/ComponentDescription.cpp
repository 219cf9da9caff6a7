/*
 * Fills one flat set of entries from either a JSON object or a binary node tree, so that the
 * components reading it need not care which they were given. JSON entries are found by key, binary
 * ones by child position. Class name and file data are required; the rest keep their defaults when
 * absent.
 */
#include "engine/editor-support/studio/ComponentDescription.h"

#include <cstdlib>

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"

namespace mosaic {
namespace studio {

namespace {

bool readJson(const rapidjson::Value& json, ComponentDescription& out) {
    DictionaryHelper* helper = DictionaryHelper::getInstance();
    const char* className = helper->getStringValue(json, "classname", nullptr);
    if (className == nullptr) return false;
    out.className = className;
    if (const char* name = helper->getStringValue(json, "name", nullptr)) out.name = name;
    out.loop = helper->getIntValue(json, "loop", 0) != 0;
    if (const char* selected = helper->getStringValue(json, "selectedactionname", nullptr)) {
        out.hasSelectedActionName = true;
        out.selectedActionName = selected;
    }
    // Entries read so far stay filled in when this fails, so the result counts only if read
    // returns true.
    const rapidjson::Value& fileData = helper->getSubDictionary(json, "fileData");
    if (!fileData.IsObject()) return false;
    if (const char* path = helper->getStringValue(fileData, "path", nullptr)) {
        out.hasPath = true;
        out.path = path;
    }
    if (const char* plist = helper->getStringValue(fileData, "plistFile", nullptr)) {
        out.hasPlist = true;
        out.plist = plist;
    }
    out.resourceType = helper->getIntValue(fileData, "resourceType", -1);
    return true;
}

// The value of child `index`, or false when there is no such child.
bool childValue(StudioBinaryNode* node, StudioBinaryLoader* loader, int index, std::string& out) {
    StudioBinaryNode* child = node ? node->getChild(loader, index) : nullptr;
    if (child == nullptr) return false;
    const char* value = child->getValue(loader);
    out = value ? value : "";
    return true;
}

bool readBinary(StudioBinaryNode* node, StudioBinaryLoader* loader, int fileDataPosition,
                ComponentDescription& out) {
    // Also turns away a null node, which the direct calls on node below depend on.
    if (!childValue(node, loader, 1, out.className)) return false;
    childValue(node, loader, 2, out.name);
    StudioBinaryNode* fileData = node->getChild(loader, fileDataPosition);
    if (fileData == nullptr) return false;
    out.hasPath = childValue(fileData, loader, 0, out.path);
    out.hasPlist = childValue(fileData, loader, 1, out.plist);
    std::string type;
    // A missing child keeps -1, but atoi turns empty or non-numeric text into 0, so such an entry
    // counts as type 0.
    if (childValue(fileData, loader, 2, type)) out.resourceType = std::atoi(type.c_str());
    std::string loop;
    if (childValue(node, loader, 5, loop)) out.loop = std::atoi(loop.c_str()) != 0;
    out.hasSelectedActionName = childValue(node, loader, 6, out.selectedActionName);
    return true;
}

}  // namespace

bool ComponentDescription::read(const ComponentReadRecord* record, int binaryFileDataPosition) {
    *this = ComponentDescription();
    if (record == nullptr) return false;
    // JSON wins when the record holds both forms, and binaryFileDataPosition then plays no part.
    if (record->json != nullptr) return readJson(*record->json, *this);
    if (record->binaryNode != nullptr && record->binaryLoader != nullptr) {
        binary = true;
        return readBinary(record->binaryNode, record->binaryLoader, binaryFileDataPosition, *this);
    }
    return false;
}

}  // namespace studio
}  // namespace mosaic
