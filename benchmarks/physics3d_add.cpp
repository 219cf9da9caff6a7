// Bodies added to a 3D world in one frame: apart, each costs its own
// broadphase entry (a constant, whatever the world holds); in one place,
// each meets every body there, and the add costs the pairs it makes
// (counted per pair: a pair past the content account is not made). Then
// the steps of such a pile: the first makes every pair's algorithm and
// manifold, the later ones solve what the pile holds.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Mat4.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DPairAccount.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace {

void benchAddBodies(benchmark::State& state, bool onePlace) {
    const int n = static_cast<int>(state.range(0));
    size_t pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mosaic::Physics3DWorld* world = mosaic::Physics3DWorld::create(nullptr);
        world->retain();
        mosaic::Physics3DShape* shape = mosaic::Physics3DShape::createBox(mosaic::Vec3(1, 1, 1));
        std::vector<mosaic::Physics3DRigidBody*> bodies;
        for (int i = 0; i < n; ++i) {
            mosaic::Physics3DRigidBodyDes des;
            des.mass = 1.0f;
            des.shape = shape;
            const float x = onePlace ? 0.0f : 3.0f * float(i % 100);
            const float z = onePlace ? 0.0f : 3.0f * float(i / 100);
            mosaic::Mat4::createTranslation(mosaic::Vec3(x, 0, z), &des.originalTransform);
            bodies.push_back(mosaic::Physics3DRigidBody::create(&des));
        }
        state.ResumeTiming();
        for (mosaic::Physics3DRigidBody* body : bodies) world->addPhysics3DObject(body);
        state.PauseTiming();
        pairs = world->getPairAccount()->pairs();
        world->release();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["pairs"] = double(pairs);
    state.counters["per_body"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (pairs)
        state.counters["per_pair"] =
            benchmark::Counter(double(pairs), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void BM_Physics3DAddApart(benchmark::State& state) { benchAddBodies(state, false); }
BENCHMARK(BM_Physics3DAddApart)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Physics3DAddInOnePlace(benchmark::State& state) { benchAddBodies(state, true); }
BENCHMARK(BM_Physics3DAddInOnePlace)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The first step of n boxes added apart or in rows that touch, then 59
// steps more: a second of play.
void benchStep(benchmark::State& state, bool first) {
    const int n = static_cast<int>(state.range(0));
    mosaic::Physics3DShape* shape = mosaic::Physics3DShape::createBox(mosaic::Vec3(1, 1, 1));
    shape->retain();
    size_t pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mosaic::Physics3DWorld* world = mosaic::Physics3DWorld::create(nullptr);
        world->retain();
        for (int i = 0; i < n; ++i) {
            mosaic::Physics3DRigidBodyDes des;
            des.mass = 1.0f;
            des.shape = shape;
            // Boxes of 1 m whose corners touch their neighbours' in a grid.
            const float x = 0.9f * float(i % 40), y = 0.9f * float(i / 1600);
            const float z = 0.9f * float((i / 40) % 40);
            mosaic::Mat4::createTranslation(mosaic::Vec3(x, y, z), &des.originalTransform);
            world->addPhysics3DObject(mosaic::Physics3DRigidBody::create(&des));
        }
        if (first) state.ResumeTiming();
        world->stepSimulate(1.0f / 60.0f);
        if (!first) state.ResumeTiming();
        for (int i = 0; !first && i < 59; ++i) world->stepSimulate(1.0f / 60.0f);
        state.PauseTiming();
        pairs = world->getPairAccount()->pairs();
        world->release();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    shape->release();
    state.counters["pairs"] = double(pairs);
}

void BM_Physics3DFirstStep(benchmark::State& state) { benchStep(state, true); }
BENCHMARK(BM_Physics3DFirstStep)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_Physics3DSecondOfSteps(benchmark::State& state) { benchStep(state, false); }
BENCHMARK(BM_Physics3DSecondOfSteps)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

}  // namespace
