/*
 * Publishes the component container, the component base class and the script-driven component.
 * Component is open to script subclasses, while the other two cannot be built with new.
 */
#include "engine/scripting/js-bindings/auto/ComponentBindings.h"

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentContainer.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/ComponentJS.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// A container is not reference counted, so scripts get no constructor and work with one that the
// engine holds.
void js_mosaic_ComponentContainer_register(BindingContext& ctx) {
    // Both forms of remove take one argument, so its type decides: a string removes by name, and a
    // component object fails the string form or matches the second one. The C++ method get is
    // published as getComponent.
    ctx.cls<ComponentContainer>("cc", "ComponentContainer")
        .noConstructor()
        .method("visit", &ComponentContainer::visit)
        .method("remove", overloads(
            [](ComponentContainer& c, const std::string& name) { return c.remove(name); },
            [](ComponentContainer& c, Component* component) { return c.remove(component); }))
        .method("removeAll", &ComponentContainer::removeAll)
        .method("add", &ComponentContainer::add)
        .method("isEmpty", &ComponentContainer::isEmpty)
        .method("getComponent", "get", &ComponentContainer::get);
}

// The extendable mark lets script classes derive from cc.Component, and the plain constructor
// serves them as well as new.
void js_mosaic_Component_register(BindingContext& ctx) {
    // The static create is a second way to make a component beside new.
    ctx.cls<Component>("cc", "Component")
        .constructor()
        .extendable()
        .method("setEnabled", &Component::setEnabled)
        .method("setName", &Component::setName)
        .method("isEnabled", &Component::isEnabled)
        .method("getOwner", &Component::getOwner)
        .method("init", &Component::init)
        .method("setOwner", &Component::setOwner)
        .method("getName", &Component::getName)
        .staticMethod("create", &Component::create);
}

void js_mosaic_ComponentJS_register(BindingContext& ctx) {
    // Made only through cc.ComponentJS.create (a hand-written function);
    // everything else is inherited from cc.Component.
    ctx.cls<ComponentJS>("cc", "ComponentJS").parent<Component>().noConstructor();
}

}  // namespace mosaic
