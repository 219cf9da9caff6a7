// What a game's save costs the frame: localStorage setItem on a store in a
// real file (the temporary folder's disk), 8-letter keys each new and 4 KB
// values replaced, as a game saving every frame makes them. A write waits
// for no disk: the time is a key's, and "slowest_us" the longest one write
// took (what a frame may meet).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/foundation/ContentBudget.h"
#include "engine/storage/LocalStorage.h"

namespace {

struct LocalStorageBenchStore {
    LocalStorageBenchStore() {
        dir = std::filesystem::temp_directory_path() /
              ("mosaic-bench-storage-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        mosaic::localStorageFree();
        ok = mosaic::localStorageInit((dir / "jsb.sqlite").string());
    }
    ~LocalStorageBenchStore() {
        mosaic::localStorageFree();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    bool ok = false;
};

// The i-th of the 8-letter keys.
std::string benchKey(size_t i) {
    std::string key(8, 'a');
    for (size_t at = 0; at < key.size(); ++at, i /= 26)
        key[key.size() - 1 - at] = char('a' + i % 26);
    return key;
}

// The longest of the writes timed.
struct Slowest {
    template <typename Write>
    void time(Write write, benchmark::State& state) {
        const auto start = std::chrono::steady_clock::now();
        if (!write()) state.SkipWithError("a write failed");
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    void report(benchmark::State& state) const {
        state.counters["slowest_us"] = std::chrono::duration<double, std::micro>(longest).count();
    }
    std::chrono::steady_clock::duration longest{};
};

void BM_SetItemNewEightLetterKey(benchmark::State& state) {
    LocalStorageBenchStore store;
    if (!store.ok) state.SkipWithError("the store did not open");
    size_t i = 0;
    Slowest slowest;
    for (auto _ : state) {
        const std::string key = benchKey(i++);
        slowest.time([&] { return mosaic::localStorageSetItem(key, "1234"); }, state);
    }
    state.SetItemsProcessed(static_cast<int64_t>(i));
    slowest.report(state);
}
BENCHMARK(BM_SetItemNewEightLetterKey)->Iterations(10000);

void BM_SetItemReplaceFourKilobytes(benchmark::State& state) {
    LocalStorageBenchStore store;
    if (!store.ok) state.SkipWithError("the store did not open");
    std::string value(4096, 'v');
    size_t i = 0;
    Slowest slowest;
    for (auto _ : state) {
        value[i % value.size()] = char('a' + i % 26);
        const std::string key = benchKey(i++ % 16);
        slowest.time([&] { return mosaic::localStorageSetItem(key, value); }, state);
    }
    state.SetItemsProcessed(static_cast<int64_t>(i));
    slowest.report(state);
}
BENCHMARK(BM_SetItemReplaceFourKilobytes)->Iterations(10000);

// Ten minutes of a game at 60 frames a second saving every frame (a 4 KB
// value and a counter), played as fast as the machine goes: "log_max_bytes"
// the log's largest size, which fails the row past its bound, "waits" the
// writes that moved the log themselves, waiting for the disk, where the
// store's thread had not kept up.
void BM_SaveEachFrameTenMinutes(benchmark::State& state) {
    LocalStorageBenchStore store;
    if (!store.ok) state.SkipWithError("the store did not open");
    constexpr int kFrames = 10 * 60 * 60;
    const std::string wal = (store.dir / "jsb.sqlite-wal").string();
    std::string value(4096, 'v');
    size_t largest = 0;
    Slowest slowest;
    const size_t waitsBefore = mosaic::localStorageLogMovesOnTheFrame();
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            value[size_t(frame) % value.size()] = char('a' + frame % 26);
            slowest.time([&] { return mosaic::localStorageSetItem("save", value); }, state);
            slowest.time(
                [&] { return mosaic::localStorageSetItem("frame", std::to_string(frame)); },
                state);
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(wal, ec);
            if (!ec) largest = std::max(largest, size_t(bytes));
        }
    }
    state.SetItemsProcessed(int64_t(2) * kFrames);
    state.counters["log_max_bytes"] = double(largest);
    state.counters["waits"] = double(mosaic::localStorageLogMovesOnTheFrame() - waitsBefore);
    slowest.report(state);
    if (largest > mosaic::ContentLimits::kLocalStorageLogBoundBytes + (size_t(64) << 10))
        state.SkipWithError("the log grew past its bound");
}
BENCHMARK(BM_SaveEachFrameTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
