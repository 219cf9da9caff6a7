#pragma once
// The standard library's headers that most engine files include, compiled
// once and reused by every engine module but the script bindings (which
// precompile SpiderMonkey's headers). Standard headers only, so that an
// engine file that forgets one of the engine's own headers still fails to
// build.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>
