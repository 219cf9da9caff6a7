// Cost of one scheduler tick against the number of registered targets.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/foundation/Scheduler.h"

namespace {

// Times a scheduler's tick with per-frame updates or timers, and the cost of adding and removing
// one update. Each benchmark registers its targets before the timed loop, so setup is not
// measured. Targets only sum the time step, which keeps their own work small beside the dispatch.
struct SchedulerBenchTarget {
    float total = 0.0f;
    void update(float dt) { total += dt; }
};

// N per-frame updates, mostly at priority 0 as nodes register them.
void BM_SchedulerPerFrameUpdates(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto* scheduler = new mosaic::Scheduler();
    // Sized once and never grown, so the pointers handed to the scheduler stay valid through the
    // loop.
    std::vector<SchedulerBenchTarget> targets(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Every tenth target gets a priority from -3 to 3: i = 0 gives -3, i = 10 gives 0, i = 20
        // gives 3.
        const int priority = (i % 10 == 0) ? static_cast<int>(i % 7) - 3 : 0;
        scheduler->scheduleUpdate(&targets[i], priority, false);
    }
    for (auto _ : state) {
        scheduler->update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
    state.counters["updates_per_tick"] = static_cast<double>(count);
    scheduler->release();
}
// Runs with 10, 100, 1000 and 10000 targets.
BENCHMARK(BM_SchedulerPerFrameUpdates)->RangeMultiplier(10)->Range(10, 10000);

// N targets with one every-frame timer each.
void BM_SchedulerTimers(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto* scheduler = new mosaic::Scheduler();
    std::vector<SchedulerBenchTarget> targets(count);
    for (std::size_t i = 0; i < count; ++i) {
        SchedulerBenchTarget* target = &targets[i];
        // The lambda holds a raw pointer, so targets must outlive the ticks.
        scheduler->schedule([target](float dt) { target->update(dt); }, target, 0.0f, mosaic::kRepeatForever, 0.0f,
                            false, "bench");
    }
    for (auto _ : state) {
        scheduler->update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
    scheduler->release();
}
BENCHMARK(BM_SchedulerTimers)->RangeMultiplier(10)->Range(10, 10000);

// Registering and removing a per-frame update, as nodes entering and leaving do.
void BM_SchedulerRegisterUnregister(benchmark::State& state) {
    auto* scheduler = new mosaic::Scheduler();
    std::vector<SchedulerBenchTarget> targets(1000);
    for (auto& target : targets) scheduler->scheduleUpdate(&target, 0, false);
    SchedulerBenchTarget probe;
    for (auto _ : state) {
        // Adding and removing in pairs keeps the count at 1000 between iterations.
        scheduler->scheduleUpdate(&probe, 0, false);
        scheduler->unscheduleUpdate(&probe);
    }
    scheduler->release();
}
BENCHMARK(BM_SchedulerRegisterUnregister);

}  // namespace
