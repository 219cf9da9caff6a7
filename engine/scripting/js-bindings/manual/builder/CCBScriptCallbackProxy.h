#pragma once

#include <string>

#include <jsapi.h>

#include "engine/editor-support/builder/CCBMemberVariableAssigner.h"
#include "engine/editor-support/builder/CCBSelectorResolver.h"
#include "engine/scene/Layer.h"

namespace mosaic {

class JSCallbackWrapper;

namespace builder {
class NodeLoader;
}

// The node of a script-controlled document's records of the empty class
// name: a layer that resolves the document's callback names to its two
// handlers, which call the function of that name on its script owner.
//
// The proxy keeps one callback name: every resolution replaces it, so each
// handler resolved through the same proxy calls the name resolved last.
class CCBScriptCallbackProxy : public Layer,
                               public builder::CCBSelectorResolver,
                               public builder::CCBMemberVariableAssigner {
public:
    // Initialised and autoreleased; null when it cannot be made.
    static CCBScriptCallbackProxy* create();

    CCBScriptCallbackProxy() = default;
    ~CCBScriptCallbackProxy() override;

    builder::SEL_MenuHandler resolveMenuItemSelector(Ref* target, const char* selectorName) override;
    builder::SEL_CCControlHandler resolveControlSelector(Ref* target, const char* selectorName) override;
    bool assignMemberVariable(Ref* target, const char* memberVariableName, Node* node) override;
    virtual void nodeLoaded(Node* node, builder::NodeLoader* loader);
    // A new proxy with no callback name and the same script owner: neither
    // initialised nor autoreleased (null when it cannot be made).
    virtual builder::CCBSelectorResolver* cloneResolver();

    // Call owner[callbackName]() when the owner is an object; the sender
    // and the event are not passed.
    void menuItemHandler(Ref* sender);
    void controlHandler(Ref* sender, extension::Control::EventType controlEvent);

    const std::string& getCallbackName() const { return _callbackName; }
    // The script owner, kept reachable (and current across moving
    // collections) by the host; undefined until one is given.
    void setScriptOwner(JS::HandleValue owner);
    JS::Value getScriptOwner() const;

private:
    void setCallbackName(const char* selectorName);
    void callOwner();

    std::string _callbackName;
    // Holds the owner as its `this` value: the host traces it.
    JSCallbackWrapper* _owner = nullptr;
};

}  // namespace mosaic
