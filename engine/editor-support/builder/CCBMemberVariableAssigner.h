#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"

namespace mosaic {

class Node;

namespace builder {

// Receives the nodes a native document hands out by member name, and the
// custom properties of its nodes.
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    // True when the assignee took the node.
    virtual bool assignMemberVariable(Ref* target, const char* memberVariableName, Node* node) = 0;
    virtual bool assignCustomProperty(Ref* target, const char* memberVariableName, const Value& value) {
        (void)target;
        (void)memberVariableName;
        (void)value;
        return false;
    }
};

}  // namespace builder
}  // namespace mosaic
