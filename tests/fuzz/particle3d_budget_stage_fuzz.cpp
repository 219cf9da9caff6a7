// seeds: fixtures/particle3d
// dict: particle-script.dict
// options: -timeout=15 -rss_limit_mb=2560 -malloc_limit_mb=768
// 3D particle scripts (.pu) played as a game plays them (Particle3DStage.h)
// with the quotas the file gives: only the engine's budget of one system
// (PUSystemBudget) holds what they multiply. The limits follow from it. Its
// 512 MB of records, clones and renderer storage are millions of small
// allocations, which the address sanitizer's red zones, quarantine and
// shadow make about three times as large, beside some 1 GB of the view, the
// libraries and the fuzzer's own; no single allocation of a budgeted system
// passes 768 MB. An update at the budget's 4 M component calls is a few tens
// of milliseconds in a release build and over a second with the sanitizer
// and the fuzzer's coverage counters (some 300 ns a call, measured): the
// first frame prepares the pools and five more update and draw them, which
// keeps a seed at the limit near 8 s, inside the 15 s a game would give a
// load and a moment of play in such a build; the harness's own watchdog
// ends an input at 25 s.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/Particle3DStage.h"

namespace {

constexpr unsigned int kInputSeconds = 25;
constexpr int kFrames = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    fuzz_watchdog::Input watched(kInputSeconds);
    particle3d_stage::play(data, size, kFrames);
    return 0;
}
