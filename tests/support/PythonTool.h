#pragma once
// The Python the tests run their tools and loopback peers with. Every tool
// in the tree uses only the standard library, so it runs with -S: a
// machine's site-packages (and what their .pth files run at every start,
// 50 ms on some machines) stay out of the tests.

#include <string>

namespace test_python {

inline constexpr const char* kNoSite = "-S";

// The start of a shell command: the interpreter, quoted, and its flag.
inline std::string shell() {
    return std::string("'") + MOSAIC_PYTHON + "' " + kNoSite;
}

}  // namespace test_python
