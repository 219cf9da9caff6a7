// The matrix and quaternion kernels the frame runs for every node: products,
// inversions, point transforms and interpolation.
#include <benchmark/benchmark.h>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"

namespace {

// Each case here times one kernel on inputs built before the loop, and hands the result to
// DoNotOptimize so the work is not dropped. The matrix cases share this one: a translation, a
// rotation and an uneven scale, so no case runs on a plain identity. Its scale factors are all
// nonzero (2 × 0.5 × 1.5 = 1.5), which leaves it invertible.
mosaic::Mat4 mathBenchMatrix() {
    mosaic::Mat4 m;
    m.translate(10.0f, -4.0f, 2.0f);
    m.rotate(mosaic::Vec3(1.0f, 2.0f, 3.0f), 0.7f);
    m.scale(2.0f, 0.5f, 1.5f);
    return m;
}

void BM_Mat4Multiply(benchmark::State& state) {
    const mosaic::Mat4 a = mathBenchMatrix();
    mosaic::Mat4 b = mathBenchMatrix();
    for (auto _ : state) {
        // b is both an operand and the destination, so each product waits for the last one and the
        // kernel runs with its output aliasing an input.
        mosaic::Mat4::multiply(a, b, &b);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_Mat4Multiply);

void BM_Mat4Inverse(benchmark::State& state) {
    const mosaic::Mat4 a = mathBenchMatrix();
    for (auto _ : state) {
        mosaic::Mat4 inv = a.getInversed();
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_Mat4Inverse);

void BM_Mat4TransformPoint(benchmark::State& state) {
    const mosaic::Mat4 a = mathBenchMatrix();
    mosaic::Vec3 p(1.0f, 2.0f, 3.0f);
    for (auto _ : state) {
        // Transformed in place, so each pass starts from the point the last one left.
        a.transformPoint(&p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_Mat4TransformPoint);

void BM_Mat4Decompose(benchmark::State& state) {
    const mosaic::Mat4 a = mathBenchMatrix();
    mosaic::Vec3 scale;
    mosaic::Quaternion rotation;
    mosaic::Vec3 translation;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.decompose(&scale, &rotation, &translation));
        benchmark::DoNotOptimize(rotation);
    }
}
BENCHMARK(BM_Mat4Decompose);

void BM_QuaternionSlerp(benchmark::State& state) {
    mosaic::Quaternion a;
    mosaic::Quaternion b;
    mosaic::Quaternion::createFromAxisAngle(mosaic::Vec3(0.0f, 1.0f, 0.0f), 0.3f, &a);
    mosaic::Quaternion::createFromAxisAngle(mosaic::Vec3(1.0f, 1.0f, 0.0f), 2.1f, &b);
    mosaic::Quaternion r;
    float t = 0.1f;
    for (auto _ : state) {
        mosaic::Quaternion::slerp(a, b, t, &r);
        benchmark::DoNotOptimize(r);
        // Sweeps t from 0.1 in steps of 0.01 until it passes 0.9, then starts over, so it stays
        // inside 0 to 1.
        t = t > 0.9f ? 0.1f : t + 0.01f;
    }
}
BENCHMARK(BM_QuaternionSlerp);

}  // namespace
