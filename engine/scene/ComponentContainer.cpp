#include "engine/scene/ComponentContainer.h"

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace mosaic {

namespace {

// The components as they are now, each retained: a hook may add or remove
// components (or free the owner's last reference to one) while we iterate.
std::vector<Component*> componentContainerSnapshot(const std::unordered_map<std::string, Component*>& map) {
    std::vector<Component*> out;
    out.reserve(map.size());
    for (const auto& entry : map) {
        entry.second->retain();
        out.push_back(entry.second);
    }
    return out;
}

void componentContainerReleaseAll(std::vector<Component*>& components) {
    for (Component* com : components) com->release();
    components.clear();
}

}  // namespace

ComponentContainer::ComponentContainer(Node* node) : _owner(node) { _componentMap.max_load_factor(1.0f); }

ComponentContainer::~ComponentContainer() = default;

Component* ComponentContainer::get(const std::string& name) const {
    auto it = _componentMap.find(name);
    return it == _componentMap.end() ? nullptr : it->second;
}

bool ComponentContainer::add(Component* com) {
    if (com == nullptr) return false;
    const std::string name = com->getName();
    if (_componentMap.find(name) != _componentMap.end()) return false;
    _componentMap.emplace(name, com);
    com->retain();
    com->setOwner(_owner);
    com->onAdd();
    return true;
}

bool ComponentContainer::remove(const std::string& name) {
    auto it = _componentMap.find(name);
    if (it == _componentMap.end()) return false;
    Component* com = it->second;
    _componentMap.erase(it);
    com->onRemove();
    com->setOwner(nullptr);
    com->release();
    return true;
}

bool ComponentContainer::remove(Component* com) {
    if (com == nullptr) return false;
    // Copy: the lookup must not read a name that removal may free.
    const std::string name = com->getName();
    return remove(name);
}

void ComponentContainer::removeAll() {
    if (_componentMap.empty()) return;
    // Empty the map first so that hooks that look components up see the end state.
    std::unordered_map<std::string, Component*> components;
    components.swap(_componentMap);
    for (auto& entry : components) {
        entry.second->onRemove();
        entry.second->setOwner(nullptr);
        entry.second->release();
    }
    _owner->unscheduleUpdate();
}

void ComponentContainer::visit(float delta) {
    if (_componentMap.empty()) return;
    // The owner stays alive even if a component removes it from its parent.
    _owner->retain();
    std::vector<Component*> components = componentContainerSnapshot(_componentMap);
    for (Component* com : components) {
        // A component removed by an earlier one in this pass gets no update.
        auto it = _componentMap.find(com->getName());
        if (it != _componentMap.end() && it->second == com) com->update(delta);
    }
    componentContainerReleaseAll(components);
    _owner->release();
}

void ComponentContainer::onEnter() {
    std::vector<Component*> components = componentContainerSnapshot(_componentMap);
    for (Component* com : components) com->onEnter();
    componentContainerReleaseAll(components);
}

void ComponentContainer::onExit() {
    std::vector<Component*> components = componentContainerSnapshot(_componentMap);
    for (Component* com : components) com->onExit();
    componentContainerReleaseAll(components);
}

}  // namespace mosaic
