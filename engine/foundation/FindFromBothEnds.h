#pragma once

#include <cstddef>

namespace mosaic {

// The index in [front, back) at which `matches(index)` holds, looked for
// from both ends at once, or -1: a game empties a list in the order it
// filled it as often as in the reverse, and either way what it takes out is
// found at once. `visited` (when given) counts the steps.
template <class Matches>
long findFromBothEnds(std::size_t front, std::size_t back, Matches matches,
                      std::size_t* visited = nullptr) {
    while (front < back) {
        if (visited) ++*visited;
        if (matches(front)) return static_cast<long>(front);
        --back;
        if (matches(back)) return static_cast<long>(back);
        ++front;
    }
    return -1;
}

}  // namespace mosaic
