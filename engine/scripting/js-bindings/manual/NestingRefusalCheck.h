#pragma once

// A bound call that adds a child (every addChild road): what the tree
// refused during it for its depth (its line said) is raised for the script
// to catch.

#include <cstddef>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

template <class Call>
JsbChecked<> jsbRefusedForNesting(Call&& call) {
    const size_t refused = Node::nodeDepthRefusals();
    std::forward<Call>(call)();
    return {Node::nodeDepthRefusals() != refused ? Node::kNestingRefusedText : nullptr, true};
}

}  // namespace mosaic
