#pragma once

#include <string>

#include "engine/editor-support/studio/ComponentReadRecord.h"

namespace mosaic {
namespace studio {

// The entries of a studio component description, read from either form of
// a ComponentReadRecord. JSON keys: "classname", "name", "loop",
// "selectedactionname" and the "fileData" object with "path", "plistFile"
// and "resourceType". The binary form holds the same entries by position.
struct ComponentDescription {
    // Where the binary form keeps its file data; the attribute component's
    // descriptions keep it one place earlier than the others.
    static constexpr int kFileDataPosition = 4;
    static constexpr int kAttributeFileDataPosition = 3;

    // False when the record is null or holds neither form, or when the class
    // name or the file-data object is missing.
    bool read(const ComponentReadRecord* record, int binaryFileDataPosition = kFileDataPosition);
    bool isBinary() const { return binary; }

    bool binary = false;
    std::string className;
    std::string name;
    bool hasPath = false;
    std::string path;
    bool hasPlist = false;
    std::string plist;
    // -1 when absent.
    int resourceType = -1;
    bool loop = false;
    bool hasSelectedActionName = false;
    std::string selectedActionName;
};

}  // namespace studio
}  // namespace mosaic
