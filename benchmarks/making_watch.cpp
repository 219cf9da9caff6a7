// What the watch of the process's own use costs a script's making: `new T()`
// of a bound class in a script loop with the watch on (reading
// /proc/self/statm every so many makings) and off, side by side in one run;
// and one reading of the use, and one watched making outside a script.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Ref.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {
namespace {

class WatchBenchNode : public Ref {};

void watchBenchRegister(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    ctx.cls<WatchBenchNode>("cc", "WatchBenchNode").constructor();
}

constexpr int kMakingsPerRun = 100000;

const char* const kWatchBenchScript = R"JS(
function runMakings(n) {
    var last = null;
    for (var i = 0; i < n; ++i) last = new cc.WatchBenchNode();
    return last;
}
)JS";

struct WatchBenchHost {
    WatchBenchHost() {
        core = ScriptingCore::getInstance();
        core->addRegisterCallback(watchBenchRegister);
        core->start();
        cx = core->getGlobalContext();
        core->evalString(kWatchBenchScript);
    }
    bool run(int n) {
        JS::RootedObject global(cx, core->getGlobalObject());
        JS::RootedValueArray<1> args(cx);
        args[0].setInt32(n);
        JS::RootedValue rval(cx);
        const bool ran = JS_CallFunctionName(cx, global, "runMakings", args, &rval);
        PoolManager::getInstance()->getCurrentPool()->clear();
        return ran;
    }
    ScriptingCore* core = nullptr;
    JSContext* cx = nullptr;
};

WatchBenchHost& watchBenchHost() {
    static WatchBenchHost* host = new WatchBenchHost();
    return *host;
}

void watchOn(bool on) {
    if (on)
        ContentAccount::process().watchUse(&ProcessRoom::readUse, ContentAccount::roomAfterStart());
    else
        ContentAccount::process().watchUse(nullptr, ProcessRoom());
}

// Makings with the watch on and off, alternating, so the ratio compares like
// with like.
void BM_WatchedToUnwatchedMakings(benchmark::State& state) {
    WatchBenchHost& host = watchBenchHost();
    using Clock = std::chrono::steady_clock;
    double watched = 0, unwatched = 0;
    for (auto _ : state) {
        watchOn(false);
        const auto t0 = Clock::now();
        const bool plain = host.run(kMakingsPerRun);
        const auto t1 = Clock::now();
        watchOn(true);
        const bool seen = host.run(kMakingsPerRun);
        const auto t2 = Clock::now();
        if (!plain || !seen) {
            state.SkipWithError("a making failed");
            break;
        }
        unwatched += std::chrono::duration<double, std::nano>(t1 - t0).count();
        watched += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    watchOn(false);
    const double makings = double(state.iterations()) * kMakingsPerRun;
    state.counters["unwatched_ns"] = unwatched / makings;
    state.counters["watched_ns"] = watched / makings;
    state.counters["ratio"] = watched / unwatched;
    state.SetItemsProcessed(state.iterations() * 2 * kMakingsPerRun);
}
BENCHMARK(BM_WatchedToUnwatchedMakings)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadProcessUse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ProcessRoom::readUse());
}
BENCHMARK(BM_ReadProcessUse);

void BM_WatchedMakingAlone(benchmark::State& state) {
    watchOn(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ContentAccount::process().watchMaking([] { return std::string("bench"); }));
    watchOn(false);
}
BENCHMARK(BM_WatchedMakingAlone);

}  // namespace
}  // namespace mosaic
