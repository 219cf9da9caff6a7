// Cost of one action-manager walk against the number of running actions, and
// of the churn of short actions that start and finish every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Node.h"

namespace {

// N nodes, each moving and rotating forever: the steady state of a scene.
void BM_ActionManagerWalk(benchmark::State& state) {
    mosaic::Director::getInstance();
    const auto count = static_cast<std::size_t>(state.range(0));
    auto* manager = new mosaic::ActionManager();
    std::vector<mosaic::Node*> nodes;
    for (std::size_t i = 0; i < count; ++i) {
        mosaic::Node* node = mosaic::Node::create();
        manager->addAction(mosaic::RepeatForever::create(mosaic::MoveBy::create(1.0f, mosaic::Vec2(10, 0))), node,
                           false);
        manager->addAction(mosaic::RepeatForever::create(mosaic::RotateBy::create(2.0f, 90.0f)), node, false);
        nodes.push_back(node);
    }
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    for (auto _ : state) {
        manager->update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count) * 2);
    manager->release();
}
BENCHMARK(BM_ActionManagerWalk)->RangeMultiplier(10)->Range(10, 10000);

// One new instant action per node per frame: actions and entries are made
// and deleted in every walk.
void BM_ActionManagerInstantChurn(benchmark::State& state) {
    mosaic::Director::getInstance();
    const auto count = static_cast<std::size_t>(state.range(0));
    auto* manager = new mosaic::ActionManager();
    std::vector<mosaic::Node*> nodes;
    for (std::size_t i = 0; i < count; ++i) {
        mosaic::Node* node = mosaic::Node::create();
        node->retain();
        nodes.push_back(node);
    }
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    for (auto _ : state) {
        for (mosaic::Node* node : nodes) manager->addAction(mosaic::Place::create(mosaic::Vec2(1, 2)), node, false);
        manager->update(1.0f / 60.0f);
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
    manager->release();
    for (mosaic::Node* node : nodes) node->release();
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_ActionManagerInstantChurn)->RangeMultiplier(10)->Range(10, 1000);

}  // namespace
