// A frame of N stacked layers at 800 x 600, headless, to the end of its
// drawing (glFinish): view-sized transparent colour layers (touch catchers,
// fades at rest), view-sized opaque gradients (backgrounds stacked under
// screens), 4 x 4 opaque layers (no draw covers another: the cost of a draw
// that is made) and sky boxes; each with the unseen draws left out and with
// every draw made. The time per layer shows what a draw left out saves.
#include <benchmark/benchmark.h>

#include "engine/platform/GLCalls.h"

#include <functional>

#include "HeadlessDirector.h"
#include "engine/3d/Skybox.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

void stackedLayersFrame(benchmark::State& state, const std::function<mosaic::Node*()>& make) {
    mosaic::Director* director =
        benchHeadlessDirector("bench-stacked-layers", mosaic::Size(800, 600));
    if (!director) {
        state.SkipWithError("no headless GL view");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const bool leavesOut = state.range(1) != 0;
    mosaic::Scene* scene = mosaic::Scene::create();
    for (int i = 0; i < count; ++i) scene->addChild(make());
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    mosaic::Renderer* renderer = director->getRenderer();
    renderer->setLeavesOutUnseenDraws(leavesOut);
    director->mainLoop();
    glFinish();
    const int64_t leftOutBefore = renderer->getLeftOutDraws();
    for (auto _ : state) {
        director->mainLoop();
        glFinish();
    }
    state.counters["drawn"] = static_cast<double>(renderer->getDrawnBatches());
    state.counters["left_out"] = static_cast<double>(renderer->getLeftOutDraws() - leftOutBefore) /
                                 static_cast<double>(state.iterations());
    state.counters["per_layer"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    renderer->setLeavesOutUnseenDraws(true);
    director->replaceScene(mosaic::Scene::create());
    director->mainLoop();
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_TransparentViewLayers(benchmark::State& state) {
    stackedLayersFrame(state, [] { return mosaic::LayerColor::create(); });
}

void BM_OpaqueViewGradients(benchmark::State& state) {
    stackedLayersFrame(state, [] { return mosaic::LayerGradient::create(); });
}

void BM_SmallOpaqueLayers(benchmark::State& state) {
    stackedLayersFrame(
        state, [] { return mosaic::LayerColor::create(mosaic::Color4B(20, 90, 40, 255), 4, 4); });
}

void BM_SkyBoxes(benchmark::State& state) {
    stackedLayersFrame(state, [] { return mosaic::Skybox::create(); });
}

// {layers, leaves out}: without the saving a view-sized layer costs the
// software rasteriser about half a millisecond, so those runs stay small.
void stackedLayersArgs(benchmark::internal::Benchmark* b) {
    b->Args({1000, 0})
        ->Args({1000, 1})
        ->Args({20000, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
}

BENCHMARK(BM_TransparentViewLayers)->Apply(stackedLayersArgs);
BENCHMARK(BM_OpaqueViewGradients)->Apply(stackedLayersArgs);
BENCHMARK(BM_SkyBoxes)->Apply(stackedLayersArgs);
BENCHMARK(BM_SmallOpaqueLayers)
    ->Args({1000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
