#pragma once

#include <string>

#include "engine/foundation/Ref.h"

namespace mosaic {

class Node;

// A named piece of behaviour attached to a node through its component
// container. The base class does nothing itself; a component made while the
// JavaScript host is installed forwards its hooks to the script side.
class Component : public Ref {
public:
    static Component* create();

    Component();
    ~Component() override;

    virtual bool init();
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual void setOwner(Node* owner) { _owner = owner; }
    virtual void update(float delta);
    // Subclasses read their settings from editor data here.
    virtual bool readFromData(void* data) { return true; }
    virtual void onEnter();
    virtual void onExit();
    virtual void onAdd();
    virtual void onRemove();

    bool isEnabled() const { return _enabled; }
    const std::string& getName() const { return _name; }
    Node* getOwner() const { return _owner; }
    int getScriptType() const { return _scriptType; }

protected:
    Node* _owner = nullptr;  // not retained
    std::string _name;
    bool _enabled = true;
    int _scriptType = 0;
};

}  // namespace mosaic
