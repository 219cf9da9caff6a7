// FastLZ on tile-cache-like layers: tiles stay compressed in memory and are
// decompressed on every rebuild an obstacle triggers, so decompression is
// the hot path.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/navmesh/FastLZ.h"

namespace {

// A 64 × 64 layer: heights, areas and connections, mostly flat ground.
std::vector<unsigned char> benchNavLayer() {
    const int cells = 64 * 64;
    // Three planes of 4096 bytes laid end to end, 12288 in all: heights first, areas from `cells`,
    // connections from `2 * cells`.
    std::vector<unsigned char> grid(static_cast<size_t>(cells) * 3);
    for (int i = 0; i < cells; ++i) {
        // Every seventh row (0, 7, up to 63) holds changing heights, i % 13; the other rows are a
        // flat 5. Cell 450 is in row 7 and gets 450 % 13 = 8, while cell 64 in row 1 gets 5. The
        // long runs are what the compressor can shorten.
        grid[static_cast<size_t>(i)] = static_cast<unsigned char>((i / 64) % 7 == 0 ? i % 13 : 5);
        grid[static_cast<size_t>(cells + i)] = i % 97 == 0 ? 0 : 63;
        grid[static_cast<size_t>(2 * cells + i)] = static_cast<unsigned char>(i % 64 == 0 ? 0x0e : 0x0f);
    }
    return grid;
}

void BM_FastlzCompressLayer(benchmark::State& state) {
    const std::vector<unsigned char> layer = benchNavLayer();
    // Sized by the compressor's own bound for this input, once, so no allocation is timed.
    std::vector<unsigned char> out(static_cast<size_t>(mosaic::fastlzCompressBound(static_cast<int>(layer.size()))));
    for (auto _ : state) {
        const int n = mosaic::fastlzCompress(layer.data(), static_cast<int>(layer.size()), out.data(),
                                             static_cast<int>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(layer.size()));
}
BENCHMARK(BM_FastlzCompressLayer);

void BM_FastlzDecompressLayer(benchmark::State& state) {
    const std::vector<unsigned char> layer = benchNavLayer();
    std::vector<unsigned char> packed(static_cast<size_t>(mosaic::fastlzCompressBound(static_cast<int>(layer.size()))));
    // Packed once before the loop; n, not packed.size(), is the length of the compressed data.
    const int n = mosaic::fastlzCompress(layer.data(), static_cast<int>(layer.size()), packed.data(),
                                         static_cast<int>(packed.size()));
    std::vector<unsigned char> out(layer.size());
    for (auto _ : state) {
        const int m = mosaic::fastlzDecompress(packed.data(), n, out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(m);
    }
    // Counted in unpacked bytes, as in the compress case, so the two rates can be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(layer.size()));
    // Unpacked size over packed size: above 1 means the layer shrank.
    state.counters["ratio"] = static_cast<double>(layer.size()) / n;
}
BENCHMARK(BM_FastlzDecompressLayer);

}  // namespace
