// A bound method call (`node.setPosition(x, y)` through the binding toolkit)
// against an empty native function, both called from the same script loop in
// the same SpiderMonkey. The "ratio" counter is bound / empty per call.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {
namespace {

class BenchNode : public Ref {
public:
    void setPosition(float x, float y) {
        _x = x;
        _y = y;
    }
    void setPosition(const Vec2& p) { setPosition(p.x, p.y); }
    float _x = 0, _y = 0;
};

bool benchEmptyNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// The floor of any binding: the same work written by hand for this one
// method (find `this`, check its class, convert two numbers, call).
bool benchHandWrittenSetXY(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    BenchNode* node = args.thisv().isObject()
                          ? jsb_proxy_native_as<BenchNode>(jsb_get_js_proxy(&args.thisv().toObject()))
                          : nullptr;
    double x, y;
    if (!node || argc != 2 || !JS::ToNumber(cx, args[0], &x) || !JS::ToNumber(cx, args[1], &y)) {
        JS_ReportErrorASCII(cx, "handSetXY: bad call");
        return false;
    }
    node->setPosition(static_cast<float>(x), static_cast<float>(y));
    args.rval().setUndefined();
    return true;
}

// A hand-written native that declares its forms to the toolkit (as the
// row-table natives do): the toolkit's conversions without its trampoline.
bool benchDeclaredSetPosition(JSContext* cx, unsigned argc, JS::Value* vp);
const JsbHandNative kBenchDeclared = jsb_hand_method<BenchNode>(
    benchDeclaredSetPosition,
    {"bench_declaredSetPosition", "cc.BenchNode", "declaredSetPosition", "bench"},
    overloads([](BenchNode& n, const Vec2& p) { n.setPosition(p); },
              [](BenchNode& n, float x, float y) { n.setPosition(x, y); }));
bool benchDeclaredSetPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return kBenchDeclared.call(cx, argc, vp);
}

void benchRegister(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    ctx.cls<BenchNode>("cc", "BenchNode")
        .constructor()
        .method("setPosition", overloads([](BenchNode& n, const Vec2& p) { n.setPosition(p); },
                                         [](BenchNode& n, float x, float y) { n.setPosition(x, y); }))
        .method("setXY", [](BenchNode& n, float x, float y) { n.setPosition(x, y); });
    JS_DefineFunction(cx, global, "emptyNative", benchEmptyNative, 2, JSPROP_ENUMERATE);
    // The same empty native as a method of the bound class: the same
    // property lookup and `this` as the bound call, none of the binding.
    if (js_type_class* type = js_get_type_class<BenchNode>()) {
        JS::RootedObject proto(cx, type->proto);
        JS_DefineFunction(cx, proto, "emptyMethod", benchEmptyNative, 2, JSPROP_ENUMERATE);
        JS_DefineFunction(cx, proto, "handSetXY", benchHandWrittenSetXY, 2, JSPROP_ENUMERATE);
        JS_DefineFunction(cx, proto, "declaredSetPosition", benchDeclaredSetPosition, 1,
                          JSPROP_ENUMERATE);
    }
}

constexpr int kBenchCallsPerRun = 20000;

const char* const kBenchScript = R"JS(
var benchNode = new cc.BenchNode();
function runBound(n) { var node = benchNode; for (var i = 0; i < n; ++i) node.setPosition(i, i + 1); }
function runSingle(n) { var node = benchNode; for (var i = 0; i < n; ++i) node.setXY(i, i + 1); }
function runEmpty(n) { var node = benchNode; for (var i = 0; i < n; ++i) emptyNative(i, i + 1); }
function runEmptyMethod(n) { var node = benchNode; for (var i = 0; i < n; ++i) node.emptyMethod(i, i + 1); }
function runDeclared(n) {
    var node = benchNode;
    for (var i = 0; i < n; ++i) node.declaredSetPosition(i, i + 1);
}
function runHand(n) { var node = benchNode; for (var i = 0; i < n; ++i) node.handSetXY(i, i + 1); }
)JS";

struct BenchHost {
    BenchHost() {
        core = ScriptingCore::getInstance();
        core->addRegisterCallback(benchRegister);
        core->start();
        cx = core->getGlobalContext();
        core->evalString(kBenchScript);
        // The native stays alive for the whole run (not only this frame).
        JS::RootedValue v(cx);
        core->evalString("benchNode", &v);
        js_proxy* p = v.isObject() ? jsb_get_js_proxy(&v.toObject()) : nullptr;
        native = jsb_proxy_native_as<BenchNode>(p);
        if (native) native->retain();
    }
    // Runs one script loop of n calls; false when it failed.
    bool run(const char* fn, int n) {
        JS::RootedObject global(cx, core->getGlobalObject());
        JS::RootedValueArray<1> args(cx);
        args[0].setInt32(n);
        JS::RootedValue rval(cx);
        return JS_CallFunctionName(cx, global, fn, args, &rval);
    }
    ScriptingCore* core = nullptr;
    JSContext* cx = nullptr;
    BenchNode* native = nullptr;
};

BenchHost& benchHost() {
    static BenchHost* host = new BenchHost();
    return *host;
}

void benchLoop(benchmark::State& state, const char* fn) {
    BenchHost& host = benchHost();
    if (!host.native) {
        state.SkipWithError("binding setup failed");
        return;
    }
    for (auto _ : state) {
        if (!host.run(fn, kBenchCallsPerRun)) {
            state.SkipWithError("script failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBenchCallsPerRun);
}

void BM_EmptyNativeCall(benchmark::State& state) { benchLoop(state, "runEmpty"); }
void BM_BoundOverloadedSetPosition(benchmark::State& state) { benchLoop(state, "runBound"); }
void BM_BoundSingleFormSetXY(benchmark::State& state) { benchLoop(state, "runSingle"); }
void BM_EmptyNativeMethodCall(benchmark::State& state) { benchLoop(state, "runEmptyMethod"); }
void BM_HandWrittenSetXY(benchmark::State& state) { benchLoop(state, "runHand"); }
void BM_DeclaredHandSetPosition(benchmark::State& state) {
    benchLoop(state, "runDeclared");
}

// Both loops measured side by side, alternating, so the ratio compares like
// with like.
void BM_BoundToEmptyRatio(benchmark::State& state) {
    BenchHost& host = benchHost();
    if (!host.native) {
        state.SkipWithError("binding setup failed");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double bound = 0, single = 0, empty = 0, emptyMethod = 0, hand = 0, declared = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        host.run("runEmpty", kBenchCallsPerRun);
        auto t1 = Clock::now();
        host.run("runBound", kBenchCallsPerRun);
        auto t2 = Clock::now();
        host.run("runSingle", kBenchCallsPerRun);
        auto t3 = Clock::now();
        host.run("runEmptyMethod", kBenchCallsPerRun);
        auto t4 = Clock::now();
        host.run("runHand", kBenchCallsPerRun);
        auto t5 = Clock::now();
        host.run("runDeclared", kBenchCallsPerRun);
        declared += std::chrono::duration<double, std::nano>(Clock::now() - t5).count();
        hand += std::chrono::duration<double, std::nano>(t5 - t4).count();
        empty += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bound += std::chrono::duration<double, std::nano>(t2 - t1).count();
        single += std::chrono::duration<double, std::nano>(t3 - t2).count();
        emptyMethod += std::chrono::duration<double, std::nano>(t4 - t3).count();
    }
    const double calls = double(state.iterations()) * kBenchCallsPerRun;
    state.counters["empty_ns"] = empty / calls;
    state.counters["empty_method_ns"] = emptyMethod / calls;
    state.counters["overloaded_ns"] = bound / calls;
    state.counters["single_ns"] = single / calls;
    state.counters["ratio_overloaded"] = bound / empty;
    state.counters["ratio_single"] = single / empty;
    state.counters["ratio_to_method"] = bound / emptyMethod;
    // What the toolkit adds over the hand-written floor.
    state.counters["hand_ns"] = hand / calls;
    state.counters["ratio_single_to_hand"] = single / hand;
    // A row-table native that converts through its declared forms.
    state.counters["declared_ns"] = declared / calls;
    state.counters["ratio_declared"] = declared / empty;
}

BENCHMARK(BM_EmptyNativeCall);
BENCHMARK(BM_BoundOverloadedSetPosition);
BENCHMARK(BM_BoundSingleFormSetXY);
BENCHMARK(BM_EmptyNativeMethodCall);
BENCHMARK(BM_HandWrittenSetXY);
BENCHMARK(BM_DeclaredHandSetPosition);
BENCHMARK(BM_BoundToEmptyRatio);

}  // namespace
}  // namespace mosaic
