#pragma once

#include <functional>

namespace mosaic {

// Hands a function to the main (engine) thread. The default is the
// director's scheduler, which runs posted functions at the end of its tick;
// tests substitute their own scheduler or queue.
using MainThreadPoster = std::function<void(std::function<void()>)>;

MainThreadPoster defaultMainThreadPoster();

}  // namespace mosaic
