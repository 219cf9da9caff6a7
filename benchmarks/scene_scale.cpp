// What a scene's own counts cost: each case makes N of one kind of thing,
// plays a frame (or a tick, or one event) of them and takes them down, at N
// and 10N. The time per item stays about the same when the cost is in
// proportion; a search, insert or cascade per item shows as a ratio near 100.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "HeadlessDirector.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/ProtectedNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

mosaic::Director* sceneScaleDirector() {
    return benchHeadlessDirector("bench-scene-scale", mosaic::Size(256, 256));
}

// Shows the scene (from the second case on, in place of the last one).
void sceneScaleShow(mosaic::Director* director, mosaic::Scene* scene) {
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    director->mainLoop();
}

void sceneScaleItems(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// N keyed timers on one target, as a script's setTimeout makes them: made,
// each fired once (and so removed), the target left empty.
void BM_ScaleTimersOnOneTarget(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back("__timer" + std::to_string(i));
    int owner = 0;
    long fired = 0;
    for (auto _ : state) {
        auto* scheduler = new mosaic::Scheduler();
        for (const std::string& key : keys)
            scheduler->schedule([&fired](float) { ++fired; }, &owner, 0.0f, 0, 0.0f, false, key);
        scheduler->update(0.0f);
        scheduler->update(0.1f);
        scheduler->release();
    }
    benchmark::DoNotOptimize(fired);
    sceneScaleItems(state);
}
BENCHMARK(BM_ScaleTimersOnOneTarget)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same timers cleared one by one before they fire, first to last.
void BM_ScaleTimersCleared(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back("__timer" + std::to_string(i));
    int owner = 0;
    for (auto _ : state) {
        auto* scheduler = new mosaic::Scheduler();
        for (const std::string& key : keys)
            scheduler->schedule([](float) {}, &owner, 1.0f, false, key);
        for (const std::string& key : keys) scheduler->unschedule(key, &owner);
        scheduler->release();
    }
    sceneScaleItems(state);
}
BENCHMARK(BM_ScaleTimersCleared)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// N delays run on one node, all ending in the same frame and taken out.
void BM_ScaleActionsEndingTogether(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto* manager = new mosaic::ActionManager();
        mosaic::Node* node = mosaic::Node::create();
        node->retain();
        node->setActionManager(manager);
        for (int i = 0; i < count; ++i)
            manager->addAction(mosaic::DelayTime::create(0.05f), node, false);
        manager->update(0.0f);
        manager->update(0.1f);
        benchmark::DoNotOptimize(manager->getNumberOfRunningActionsInTarget(node));
        node->release();
        manager->release();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    sceneScaleItems(state);
}
BENCHMARK(BM_ScaleActionsEndingTogether)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// N running actions on one node stopped one by one, the last started first
// (0) or the first started first (1); only the stopping is timed. The
// manager keeps a node's actions in a list of its own (not the retaining
// list), each stop looked for and closed over in it.
void BM_ScaleActionsStoppedOneByOne(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<mosaic::Action*> actions(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto* manager = new mosaic::ActionManager();
        mosaic::Node* node = mosaic::Node::create();
        node->retain();
        node->setActionManager(manager);
        for (std::size_t i = 0; i < count; ++i) {
            actions[i] = mosaic::DelayTime::create(100.0f);
            manager->addAction(actions[i], node, false);
        }
        if (state.range(1) == 0) std::reverse(actions.begin(), actions.end());
        state.ResumeTiming();
        for (mosaic::Action* action : actions) manager->removeAction(action);
        state.PauseTiming();
        node->release();
        manager->release();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    sceneScaleItems(state);
}
BENCHMARK(BM_ScaleActionsStoppedOneByOne)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// N per-frame updates of many priorities, registered, ticked and removed.
void BM_ScalePerFramePriorities(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<int> targets(static_cast<std::size_t>(count));
    long ran = 0;
    for (auto _ : state) {
        auto* scheduler = new mosaic::Scheduler();
        for (int i = 0; i < count; ++i)
            scheduler->schedulePerFrame([&ran](float) { ++ran; },
                                        &targets[static_cast<std::size_t>(i)],
                                        (i % 2 ? 1 : -1) * (count - i), false);
        scheduler->update(0.1f);
        for (int& target : targets) scheduler->unscheduleUpdate(&target);
        scheduler->release();
    }
    benchmark::DoNotOptimize(ran);
    sceneScaleItems(state);
}
BENCHMARK(BM_ScalePerFramePriorities)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// N nodes, each with a listener, entering a running scene, one event
// delivered to all of them, then the nodes freed (which removes them).
void BM_ScaleListenersOnNodes(benchmark::State& state) {
    mosaic::Director* director = sceneScaleDirector();
    if (!director) return state.SkipWithError("no headless GL");
    const auto count = static_cast<int>(state.range(0));
    long heard = 0;
    for (auto _ : state) {
        mosaic::Scene* scene = mosaic::Scene::create();
        sceneScaleShow(director, scene);
        mosaic::Node* layer = mosaic::Node::create();
        scene->addChild(layer);
        for (int i = 0; i < count; ++i) {
            mosaic::Node* node = mosaic::Node::create();
            layer->addChild(node);
            auto* listener = mosaic::EventListenerCustom::create(
                "ping", [&heard](mosaic::EventCustom*) { ++heard; });
            director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
        director->getEventDispatcher()->dispatchCustomEvent("ping");
        layer->removeFromParent();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    benchmark::DoNotOptimize(heard);
    sceneScaleItems(state);
}
BENCHMARK(BM_ScaleListenersOnNodes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// N listeners on one node, taken away in one of the orders a game takes
// them (0 first to last, 1 last to first, 2 at random, 3 with the node's
// removeFromParent(true) and the frame's end that frees it, 4 all of their
// id at once, the path the game's end takes); only the removal is timed.
void BM_ScaleListenersOnOneNodeRemoved(benchmark::State& state) {
    mosaic::Director* director = sceneScaleDirector();
    if (!director) return state.SkipWithError("no headless GL");
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto order = state.range(1);
    mosaic::EventDispatcher* dispatcher = director->getEventDispatcher();
    std::vector<mosaic::EventListener*> listeners(count);
    for (auto _ : state) {
        state.PauseTiming();
        mosaic::Scene* scene = mosaic::Scene::create();
        sceneScaleShow(director, scene);
        mosaic::Node* node = mosaic::Node::create();
        scene->addChild(node);
        for (std::size_t i = 0; i < count; ++i) {
            listeners[i] = mosaic::EventListenerCustom::create("one", [](mosaic::EventCustom*) {});
            dispatcher->addEventListenerWithSceneGraphPriority(listeners[i], node);
        }
        dispatcher->dispatchCustomEvent("one");
        if (order == 1) std::reverse(listeners.begin(), listeners.end());
        if (order == 2) std::shuffle(listeners.begin(), listeners.end(), std::mt19937(7));
        state.ResumeTiming();
        if (order == 3) {
            // Freed when the frame's pool lets it go, and its listeners with it.
            node->removeFromParent(true);
            mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
        } else if (order == 4) {
            dispatcher->removeCustomEventListeners("one");
        } else {
            for (mosaic::EventListener* listener : listeners)
                dispatcher->removeEventListener(listener);
        }
        state.PauseTiming();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    sceneScaleItems(state);
}
BENCHMARK(BM_ScaleListenersOnOneNodeRemoved)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

// N nodes under one parent in the running scene, taken out one by one
// with removeFromParent: the last made first (order 0), the first made first
// (1) or at random (2); only the removal is timed. Either end costs a
// constant a removal, which the case checks: its time per node against that
// of N / 10 (best of a few) is `growth`, and past kSiblingsMaxGrowth the row
// fails. At random each removal still moves the shorter side of its siblings
// and looks for itself from both ends, so that row grows with N and stops at
// 100,000. The same for a node's protected children (`/1` last).
constexpr double kSiblingsMaxGrowth = 4.0;  // memory latency past the caches makes up to 2

// Makes `count` siblings under a new parent in the running scene, takes them
// out in the order asked and answers the seconds the removal took, or a
// negative number when a removed node is still a child.
double sceneScaleRemoveSiblings(mosaic::Director* director, std::size_t count, long order,
                                bool protectedList) {
    mosaic::Scene* scene = mosaic::Scene::create();
    sceneScaleShow(director, scene);
    mosaic::ProtectedNode* parent = mosaic::ProtectedNode::create();
    scene->addChild(parent);
    std::vector<mosaic::Node*> made(count);
    for (std::size_t i = 0; i < count; ++i) {
        made[i] = mosaic::Node::create();
        if (protectedList) {
            parent->addProtectedChild(made[i]);
        } else {
            parent->addChild(made[i]);
        }
    }
    if (order == 0) std::reverse(made.begin(), made.end());
    if (order == 2) std::shuffle(made.begin(), made.end(), std::mt19937(7));
    const auto start = std::chrono::steady_clock::now();
    for (mosaic::Node* node : made) {
        if (protectedList) {
            parent->removeProtectedChild(node);
        } else {
            node->removeFromParent();
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const bool left =
        parent->getChildrenCount() != 0 || !parent->getProtectedChildren().empty() ||
        std::any_of(made.begin(), made.end(), [](mosaic::Node* n) { return n->getParent(); });
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    return left ? -1.0 : took.count();
}

void BM_ScaleChildrenRemovedOneByOne(benchmark::State& state) {
    mosaic::Director* director = sceneScaleDirector();
    if (!director) return state.SkipWithError("no headless GL");
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto order = state.range(1);
    const bool protectedList = state.range(2) == 1;
    double best = 1e300;
    for (auto _ : state) {
        const double seconds = sceneScaleRemoveSiblings(director, count, order, protectedList);
        if (seconds < 0) return state.SkipWithError("a removed node is still a child");
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    sceneScaleItems(state);
    if (order == 2) return;
    double smaller = 1e300;
    for (int run = 0; run < 5; ++run)
        smaller =
            std::min(smaller, sceneScaleRemoveSiblings(director, count / 10, order, protectedList));
    const double growth = best / (10.0 * smaller);
    state.counters["growth"] = growth;
    if (growth > kSiblingsMaxGrowth)
        state.SkipWithError("removing a node costs more as its siblings are more");
}
BENCHMARK(BM_ScaleChildrenRemovedOneByOne)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}, {0, 1}})
    ->ArgsProduct({{10000, 100000}, {2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// N nodes of a kind nested in one chain: added to the running scene
// (entered), a frame visited, removed and freed. This program keeps the
// default 8 MiB stack, so the chain stays within what its recursion fits.
template <class Make, class Link>
void sceneScaleNestedChain(benchmark::State& state, Make make, Link link) {
    mosaic::Director* director = sceneScaleDirector();
    if (!director) return state.SkipWithError("no headless GL");
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        mosaic::Scene* scene = mosaic::Scene::create();
        sceneScaleShow(director, scene);
        mosaic::Node* top = mosaic::Node::create();
        mosaic::Node* parent = top;
        for (int i = 0; i < count; ++i) {
            auto* next = make();
            link(parent, next);
            parent = next;
        }
        scene->addChild(top);
        director->mainLoop();
        top->removeFromParent();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    sceneScaleItems(state);
}

void BM_ScaleNestedChain(benchmark::State& state) {
    sceneScaleNestedChain(
        state, [] { return mosaic::Sprite::create(); },
        [](mosaic::Node* parent, mosaic::Node* child) { parent->addChild(child); });
}
BENCHMARK(BM_ScaleNestedChain)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Each a protected child of the one above (a widget's parts are).
void BM_ScaleNestedProtectedChain(benchmark::State& state) {
    sceneScaleNestedChain(
        state, [] { return mosaic::ProtectedNode::create(); },
        [](mosaic::Node* parent, mosaic::ProtectedNode* child) {
            if (auto* holder = dynamic_cast<mosaic::ProtectedNode*>(parent)) {
                holder->addProtectedChild(child);
            } else {
                parent->addChild(child);
            }
        });
}
BENCHMARK(BM_ScaleNestedProtectedChain)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Parallax layers in parallax layers: each finds the positions above it.
void BM_ScaleNestedParallaxChain(benchmark::State& state) {
    sceneScaleNestedChain(
        state, [] { return mosaic::ParallaxNode::create(); },
        [](mosaic::Node* parent, mosaic::ParallaxNode* child) {
            if (auto* layer = dynamic_cast<mosaic::ParallaxNode*>(parent)) {
                layer->addChild(child, 0, mosaic::Vec2(0.5f, 0.5f), mosaic::Vec2(1, 1));
            } else {
                parent->addChild(child);
            }
        });
}
BENCHMARK(BM_ScaleNestedParallaxChain)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// N clipping nodes nested in one chain, each with a small stencil: a frame.
void BM_ScaleNestedClipping(benchmark::State& state) {
    mosaic::Director* director = sceneScaleDirector();
    if (!director) return state.SkipWithError("no headless GL");
    const auto count = static_cast<int>(state.range(0));
    mosaic::Scene* scene = mosaic::Scene::create();
    mosaic::Node* parent = scene;
    for (int i = 0; i < count; ++i) {
        mosaic::DrawNode* stencil = mosaic::DrawNode::create();
        stencil->drawDot(mosaic::Vec2(0, 0), 4.0f, mosaic::Color4F(1, 1, 1, 1));
        mosaic::ClippingNode* clip = mosaic::ClippingNode::create(stencil);
        parent->addChild(clip);
        parent = clip;
    }
    sceneScaleShow(director, scene);
    for (auto _ : state) director->mainLoop();
    sceneScaleItems(state);
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_ScaleNestedClipping)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// N dots in one draw node: made and drawn in a frame.
void BM_ScaleDrawNodeDots(benchmark::State& state) {
    mosaic::Director* director = sceneScaleDirector();
    if (!director) return state.SkipWithError("no headless GL");
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        mosaic::Scene* scene = mosaic::Scene::create();
        mosaic::DrawNode* dots = mosaic::DrawNode::create();
        for (int i = 0; i < count; ++i)
            dots->drawDot(mosaic::Vec2(float(i % 250), float((i / 250) % 250)), 1.0f,
                          mosaic::Color4F(1, 0, 0, 1));
        scene->addChild(dots);
        sceneScaleShow(director, scene);
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    sceneScaleItems(state);
}
BENCHMARK(BM_ScaleDrawNodeDots)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// N cameras joining a running scene (no frame drawn: each would draw the
// scene again), then leaving it at random.
void BM_ScaleCamerasJoiningAndLeaving(benchmark::State& state) {
    mosaic::Director* director = sceneScaleDirector();
    if (!director) return state.SkipWithError("no headless GL");
    const auto count = static_cast<std::size_t>(state.range(0));
    std::mt19937 random(7);
    for (auto _ : state) {
        mosaic::Scene* scene = mosaic::Scene::create();
        sceneScaleShow(director, scene);
        std::vector<mosaic::Camera*> cameras;
        for (std::size_t i = 0; i < count; ++i) {
            mosaic::Camera* camera = mosaic::Camera::createOrthographic(8, 8, -1, 1);
            scene->addChild(camera);
            cameras.push_back(camera);
        }
        std::shuffle(cameras.begin(), cameras.end(), random);
        for (mosaic::Camera* camera : cameras) camera->removeFromParent();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    sceneScaleItems(state);
}
BENCHMARK(BM_ScaleCamerasJoiningAndLeaving)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// N scenes kept as nodes of the running scene, and a frame of them: their
// own cameras draw nothing more. The last case's scenes live on to the
// next one's first frame, and both fit the most cameras.
void BM_ScaleNestedScenesFrame(benchmark::State& state) {
    mosaic::Director* director = sceneScaleDirector();
    if (!director) return state.SkipWithError("no headless GL");
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        mosaic::Scene* scene = mosaic::Scene::create();
        for (int i = 0; i < count; ++i) scene->addChild(mosaic::Scene::create());
        sceneScaleShow(director, scene);
        director->mainLoop();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    sceneScaleItems(state);
}
BENCHMARK(BM_ScaleNestedScenesFrame)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

}  // namespace
