#pragma once

// Stand-in script hosts for the tests of what the engine offers a script
// host (node, component and action events, removed objects).

#include <string>
#include <vector>

#include "engine/foundation/ScriptEngineProtocol.h"

namespace mosaic {
namespace testing {

// A host of the JavaScript kind that runs nothing: every call does nothing
// and claims nothing; a test's host overrides what it watches.
class StandInScriptHost : public ScriptEngineProtocol {
public:
    int getScriptType() override { return kScriptTypeJavascript; }
    void removeScriptObjectByObject(Ref*) override {}
    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*) override { return 0; }
    int sendEvent(ScriptEvent*) override { return 0; }
    bool handleAssert(const char*) override { return false; }
    bool parseConfig(ConfigType, const std::string&) override { return false; }
};

// Records the action of every node event it is offered, and claims the
// event while `*handled` is true (always, without a `handled`).
class NodeEventScriptHost : public StandInScriptHost {
public:
    explicit NodeEventScriptHost(std::vector<int>* nodeActions, const bool* handled = nullptr)
        : _nodeActions(nodeActions), _handled(handled) {}
    int sendEvent(ScriptEvent* event) override {
        if (event->type != kNodeEvent) return 0;
        _nodeActions->push_back(*static_cast<int*>(static_cast<BasicScriptData*>(event->data)->value));
        return !_handled || *_handled ? 1 : 0;
    }

private:
    std::vector<int>* _nodeActions;
    const bool* _handled;
};

}  // namespace testing
}  // namespace mosaic
