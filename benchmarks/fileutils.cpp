// Path resolution cost: a cached name against a full search over several
// search paths and resolution directories (what every loader pays on a miss
// of the full-path cache).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/platform/linux/FileUtilsLinux.h"

namespace {

// A temporary resource tree whose one file sits in the last of four search paths, outside any hd
// or sd directory, so a search has to get past the misses first. The process id in its name keeps
// benchmarks running at once apart.
struct FileUtilsBenchTree {
    FileUtilsBenchTree() {
        dir = std::filesystem::temp_directory_path() / ("mosaic-bench-fileutils-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "res/packs/last");
        std::ofstream(dir / "res/packs/last/sprite.png") << "x";
        utils.reset(mosaic::FileUtilsLinux::create((dir / "res").string()));
        utils->setSearchPaths({"packs/a", "packs/b", "packs/c", "packs/last"});
        utils->setSearchResolutionsOrder({"hd", "sd"});
    }
    ~FileUtilsBenchTree() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<mosaic::FileUtilsLinux> utils;
};

void BM_FullPathCached(benchmark::State& state) {
    FileUtilsBenchTree tree;
    // This lookup checks the fixture and also fills the cache that the timed loop reads.
    if (tree.utils->fullPathForFilename("sprite.png").empty()) state.SkipWithError("fixture not found");
    for (auto _ : state) benchmark::DoNotOptimize(tree.utils->fullPathForFilename("sprite.png"));
}
BENCHMARK(BM_FullPathCached);

void BM_FullPathSearched(benchmark::State& state) {
    FileUtilsBenchTree tree;
    for (auto _ : state) {
        // The purge is inside the timed loop, so its own cost is part of the result.
        tree.utils->purgeCachedEntries();
        benchmark::DoNotOptimize(tree.utils->fullPathForFilename("sprite.png"));
    }
}
BENCHMARK(BM_FullPathSearched);

}  // namespace
