#pragma once

#include <rapidjson/document.h>

namespace mosaic {
namespace studio {

class StudioBinaryLoader;
class StudioBinaryNode;

// What a studio component reads itself from (the argument of
// Component::readFromData): the component's description as a JSON object, or
// its node of an old binary document together with that document. The binary
// node's children are the description's entries, read by position.
struct ComponentReadRecord {
    const rapidjson::Value* json = nullptr;
    StudioBinaryNode* binaryNode = nullptr;
    StudioBinaryLoader* binaryLoader = nullptr;
};

}  // namespace studio
}  // namespace mosaic
