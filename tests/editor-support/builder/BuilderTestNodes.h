/*
 * Each class here answers the calls a reader makes on program objects and keeps what it was handed
 * in public containers, so a test reads a document first and compares the contents afterwards. The
 * return values are the other half: they tell the caller whether a member or property was taken,
 * or which method a name stands for. Nodes and senders are kept as plain pointers without a
 * retain, so they may be used only while something else holds the tree.
 */
#pragma once

// Program-side classes the builder tests hand to readers: an owner that takes
// members and resolves callbacks, a fallback assigner, and a node class that
// takes custom properties, with its loader.

#include <string>
#include <utility>
#include <vector>

#include "engine/editor-support/builder/CCBMemberVariableAssigner.h"
#include "engine/editor-support/builder/CCBSelectorResolver.h"
#include "engine/editor-support/builder/NodeLoader.h"
#include "engine/editor-support/builder/NodeLoaderListener.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace ccbi_test {

class TestOwner : public Node, public builder::CCBMemberVariableAssigner, public builder::CCBSelectorResolver {
public:
    // The owner is autoreleased: retain it if it must outlive the next clearing of the pool.
    static TestOwner* create() {
        auto* owner = new TestOwner();
        owner->init();
        owner->autorelease();
        return owner;
    }

    // The offer is recorded before the answer is given, so refused members show up in the list
    // too.
    bool assignMemberVariable(Ref* target, const char* name, Node* node) override {
        assigned.emplace_back(name, node);
        return takesMembers;
    }
    // The match is exact and case-sensitive, and a null name is not allowed because a string is
    // built from it.
    builder::SEL_MenuHandler resolveMenuItemSelector(Ref* target, const char* name) override {
        if (std::string(name) == "onPlay") return static_cast<builder::SEL_MenuHandler>(&TestOwner::onPlay);
        return nullptr;
    }
    builder::SEL_CallFuncN resolveCallFuncSelector(Ref* target, const char* name) override {
        if (std::string(name) == "onHit") return static_cast<builder::SEL_CallFuncN>(&TestOwner::onHit);
        return nullptr;
    }
    builder::SEL_CCControlHandler resolveControlSelector(Ref* target, const char* name) override {
        if (std::string(name) == "onPress") return static_cast<builder::SEL_CCControlHandler>(&TestOwner::onPress);
        return nullptr;
    }

    void onPlay(Ref* sender) { played.push_back(sender); }
    void onHit(Node* node) { hits.push_back(node); }
    void onPress(Ref* sender, extension::Control::EventType) { pressed.push_back(sender); }

    bool takesMembers = true;
    std::vector<std::pair<std::string, Node*>> assigned;
    std::vector<Ref*> played;
    std::vector<Node*> hits;
    std::vector<Ref*> pressed;
};

struct FallbackAssigner : builder::CCBMemberVariableAssigner, builder::NodeLoaderListener {
    bool assignMemberVariable(Ref* target, const char* name, Node* node) override {
        assigned.emplace_back(name, node);
        return true;
    }
    // A list rather than a map, so repeated names and their order stay visible.
    bool assignCustomProperty(Ref* target, const char* name, const Value& value) override {
        custom.emplace_back(name, value);
        return true;
    }
    void nodeLoaded(Node* node, builder::NodeLoader* loader) override { loaded.push_back(node); }

    std::vector<std::pair<std::string, Node*>> assigned;
    std::vector<std::pair<std::string, Value>> custom;
    std::vector<Node*> loaded;
};

// Takes the custom properties of its record; refuses the names "refused*".
class CustomNode : public Node, public builder::CCBMemberVariableAssigner {
public:
    bool assignMemberVariable(Ref*, const char*, Node*) override { return false; }
    bool assignCustomProperty(Ref* target, const char* name, const Value& value) override {
        // Searching backwards from position 0 matches only a prefix: "refusedX" is refused,
        // "notRefused" is taken.
        if (std::string(name).rfind("refused", 0) == 0) return false;
        // A repeated name overwrites the earlier value.
        custom[name] = value;
        return true;
    }
    ValueMap custom;
};

class CustomNodeLoader : public builder::NodeLoader {
public:
    Node* createNode(Node* parent, builder::CCBReader* reader) override {
        auto* node = new CustomNode();
        node->init();
        node->autorelease();
        return node;
    }
};

}  // namespace ccbi_test
}  // namespace mosaic
