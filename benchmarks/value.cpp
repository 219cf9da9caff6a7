// Value tree copies and UTF-8 conversion, the two hot paths of property-list
// loading and label layout.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Value.h"

namespace {

// Builds 32 maps of 16 integers each, so a deep copy has to visit 512 leaf values held in nested
// containers.
mosaic::Value benchValueTree() {
    mosaic::ValueMap frame;
    for (int i = 0; i < 16; ++i) {
        frame["key" + std::to_string(i)] = i;
    }
    mosaic::ValueVector frames;
    for (int i = 0; i < 32; ++i) frames.emplace_back(frame);
    return mosaic::Value(frames);
}

// Refilling a value of the same kind reuses its container.
void BM_ValueCopyIntoSameType(benchmark::State& state) {
    const mosaic::Value source = benchValueTree();
    mosaic::Value target = benchValueTree();
    for (auto _ : state) {
        target = source;
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_ValueCopyIntoSameType);

// The target is constructed and destroyed within the loop, so each iteration pays for building a
// whole tree and for freeing it.
void BM_ValueCopyIntoFresh(benchmark::State& state) {
    const mosaic::Value source = benchValueTree();
    for (auto _ : state) {
        mosaic::Value target;
        target = source;
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_ValueCopyIntoFresh);

void BM_ValueMove(benchmark::State& state) {
    mosaic::Value a = benchValueTree();
    mosaic::Value b;
    for (auto _ : state) {
        // The tree moves out and back, so a holds it again when the next iteration begins. One
        // iteration is therefore two moves.
        b = std::move(a);
        a = std::move(b);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_ValueMove);

void BM_UTF8ToUTF16(benchmark::State& state) {
    std::string text;
    // Each repeat mixes one-, three- and four-byte sequences and takes 24 bytes, so the text has
    // 1536 bytes. The four-byte sequence needs a surrogate pair in UTF-16.
    for (int i = 0; i < 64; ++i) text += "Tessaro \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9D\x84\x9E ";
    std::u16string out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mosaic::StringUtils::UTF8ToUTF16(text, out));
    }
    // Throughput is counted in UTF-8 input bytes, not in UTF-16 output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UTF8ToUTF16);

}  // namespace
