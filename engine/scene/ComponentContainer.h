#pragma once

#include <string>
#include <unordered_map>

namespace mosaic {

class Component;
class Node;

// The per-node registry of components by name; it fans the node's enter,
// exit and per-frame update out to them. Owned by its node, which calls
// removeAll before deleting it.
class ComponentContainer {
public:
    explicit ComponentContainer(Node* node);
    ~ComponentContainer();

    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    Component* get(const std::string& name) const;
    // False (and nothing changes) when a component of the same name is present.
    bool add(Component* com);
    bool remove(const std::string& name);
    // Removes whatever component is registered under com's current name.
    bool remove(Component* com);
    // Removes every component and cancels the owner's per-frame update.
    void removeAll();
    void visit(float delta);
    void onEnter();
    void onExit();
    bool isEmpty() const { return _componentMap.empty(); }

private:
    std::unordered_map<std::string, Component*> _componentMap;
    Node* _owner;
};

}  // namespace mosaic
