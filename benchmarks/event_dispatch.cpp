// Cost of delivering one custom event to fixed-priority listeners, the path
// the director's per-frame events take four times a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"

namespace {

// The listeners capture calls by reference, so the dispatcher that holds them must be released
// before this function returns.
void BM_DispatchCustomEvent(benchmark::State& state) {
    auto* dispatcher = new mosaic::EventDispatcher();
    dispatcher->setEnabled(true);
    const int count = static_cast<int>(state.range(0));
    long calls = 0;
    for (int i = 0; i < count; ++i) {
        auto* listener = mosaic::EventListenerCustom::create("tick", [&calls](mosaic::EventCustom*) { ++calls; });
        // Alternating signs put listeners on both sides of zero, and i + 1 keeps zero itself out:
        // i = 0, 1, 2, 3 gives -1, 2, -3, 4.
        dispatcher->addEventListenerWithFixedPriority(listener, (i % 2 ? 1 : -1) * (i + 1));
    }
    // Drained here so that no set-up clean-up lands in the timed loop.
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();

    mosaic::EventCustom event("tick");
    for (auto _ : state) {
        dispatcher->dispatchEvent(&event);
    }
    benchmark::DoNotOptimize(calls);
    // An item is one listener call, so the rates for 1, 10 and 100 listeners compare directly.
    state.SetItemsProcessed(state.iterations() * count);
    dispatcher->release();
}
BENCHMARK(BM_DispatchCustomEvent)->Arg(1)->Arg(10)->Arg(100);

// The baseline: what a dispatch costs when no listener has the event's name.
void BM_DispatchWithoutListeners(benchmark::State& state) {
    auto* dispatcher = new mosaic::EventDispatcher();
    dispatcher->setEnabled(true);
    mosaic::EventCustom event("nobody");
    for (auto _ : state) {
        dispatcher->dispatchEvent(&event);
    }
    dispatcher->release();
}
BENCHMARK(BM_DispatchWithoutListeners);

}  // namespace
