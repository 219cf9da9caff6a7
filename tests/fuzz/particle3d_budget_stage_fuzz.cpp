// seeds: fixtures/particle3d
// dict: particle-script.dict
// options: -timeout=10 -rss_limit_mb=1792 -malloc_limit_mb=768
// 3D particle scripts (.pu) played as a game plays them (Particle3DStage.h)
// with the quotas the file gives: only the engine's budget of one system
// (PUSystemBudget) holds what they multiply. The limits follow from it: the
// budget's 512 MB of records, clones and renderer storage, about twice that
// under the sanitizer, and the view and libraries beside it make the
// resident limit; no single allocation of a budgeted system passes 768 MB;
// 32 frames of updates of a few tens of milliseconds each, several times
// slower under the sanitizer, stay well within 10 s.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/Particle3DStage.h"

namespace {

constexpr unsigned int kInputSeconds = 15;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    fuzz_watchdog::Input watched(kInputSeconds);
    particle3d_stage::play(data, size);
    return 0;
}
