#pragma once

// A bound call that makes or grows content the account charges (a label's
// text, a particle system's pool): what the account refused during it (its
// line said) is raised for the script to catch, unlogged, whatever the call
// answers (an initialiser's false, nothing).

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/foundation/ContentBudget.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

template <class Call>
auto jsbRefusedByAccount(Call&& call) {
    using Result = decltype(std::forward<Call>(call)());
    const size_t refusals = ContentAccount::process().refusals();
    auto refusal = [refusals] {
        return ContentAccount::process().refusals() != refusals ? ContentAccount::kRefusedText
                                                                : nullptr;
    };
    if constexpr (std::is_void<Result>::value) {
        std::forward<Call>(call)();
        return JsbChecked<>{refusal(), true};
    } else {
        Result value = std::forward<Call>(call)();
        return JsbChecked<Result>{refusal(), value, true};
    }
}

}  // namespace mosaic
