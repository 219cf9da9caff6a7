// A host reset as a restarted game makes it: the host cleaned up and started
// again with the default classes, a new context each time. After the
// process's first context the self-hosted code is decoded, not parsed, so a
// restart costs a few milliseconds; the first is measured apart.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {
namespace {

void restartHost(ScriptingCore* core) {
    core->cleanup();
    core->initRegister();
    core->start();
}

void BM_ScriptHostRestart(benchmark::State& state) {
    ScriptingCore* core = ScriptingCore::getInstance();
    // The library runs this function more than once: the process's first
    // start is timed at the first run.
    static const double firstMs = [core] {
        const auto start = std::chrono::steady_clock::now();
        restartHost(core);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }();
    restartHost(core);
    if (!core->isRunning()) {
        state.SkipWithError("the host did not start");
        return;
    }
    for (auto _ : state) {
        restartHost(core);
        if (!core->isRunning()) {
            state.SkipWithError("the host did not start again");
            break;
        }
    }
    state.counters["first_start_ms"] = firstMs;
    core->cleanup();
}

}  // namespace
}  // namespace mosaic

BENCHMARK(mosaic::BM_ScriptHostRestart)->Unit(benchmark::kMillisecond);
