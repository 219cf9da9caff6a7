#pragma once

// A bound call that makes or grows content the account charges (a label's
// text, a particle system's pool): what the account refused during it (its
// line said) is raised for the script to catch, unlogged.

#include <cstddef>
#include <utility>

#include "engine/foundation/ContentBudget.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

template <class Call>
JsbChecked<> jsbRefusedByAccount(Call&& call) {
    const size_t refusals = ContentAccount::process().refusals();
    std::forward<Call>(call)();
    const bool refused = ContentAccount::process().refusals() != refusals;
    return {refused ? ContentAccount::kRefusedText : nullptr, true};
}

}  // namespace mosaic
