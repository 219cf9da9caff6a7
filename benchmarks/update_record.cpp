// What a hot update pays to record the files that arrived, so a start after
// any stop goes on with the rest: one appended line an asset, against the
// manifest rewritten whole for each (what a record kept in the manifest
// itself would cost), at 1,000 and 10,000 assets; an iteration is one
// asset's record.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "extensions/assets-manager/Manifest.h"
#include "extensions/assets-manager/UpdateRecord.h"

namespace {

struct RecordFolder {
    RecordFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("mosaic-bench-record-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    ~RecordFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string file(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

std::string assetPath(int64_t i) {
    return "res/level" + std::to_string(i % 97) + "/tile" + std::to_string(i) + ".png";
}

const std::string kMd5 = "0123456789abcdef0123456789abcdef";

// One asset's record, in an update of state.range(0) assets whose others
// are recorded already.
void BM_RecordJournal(benchmark::State& state) {
    RecordFolder folder;
    const int64_t assets = state.range(0);
    mosaic::extension::UpdateRecord record(folder.file("arrived.journal"));
    record.load();
    for (int64_t i = 0; i < assets; ++i) record.recordFile(assetPath(i), kMd5);
    int64_t i = 0;
    for (auto _ : state) record.recordFile(assetPath(i++ % assets), kMd5);
}
BENCHMARK(BM_RecordJournal)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A start reading the record of a whole update back.
void BM_LoadJournal(benchmark::State& state) {
    RecordFolder folder;
    const int64_t assets = state.range(0);
    {
        mosaic::extension::UpdateRecord record(folder.file("arrived.journal"));
        for (int64_t i = 0; i < assets; ++i) record.recordFile(assetPath(i), kMd5);
    }
    for (auto _ : state) {
        mosaic::extension::UpdateRecord record(folder.file("arrived.journal"));
        record.load();
        benchmark::DoNotOptimize(record.lines());
    }
}
BENCHMARK(BM_LoadJournal)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One asset's record kept in the manifest itself: the whole manifest saved.
void BM_RecordRewritingTheManifest(benchmark::State& state) {
    RecordFolder folder;
    const int64_t assets = state.range(0);
    {
        std::ofstream out(folder.file("project.manifest"));
        out << "{\"version\":\"2\",\"assets\":{";
        for (int64_t i = 0; i < assets; ++i)
            out << (i ? "," : "") << "\"" << assetPath(i) << "\":{\"md5\":\"" << kMd5 << "\"}";
        out << "}}";
    }
    auto* manifest = new mosaic::extension::Manifest(folder.file("project.manifest"));
    if (!manifest->isLoaded()) state.SkipWithError("the manifest did not load");
    int64_t i = 0;
    for (auto _ : state) {
        manifest->setAssetDownloadState(assetPath(i++ % assets),
                                        mosaic::extension::Manifest::AssetDownloadState::DONE);
        manifest->saveToFile(folder.file("project.manifest.temp"));
    }
    manifest->release();
}
BENCHMARK(BM_RecordRewritingTheManifest)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
