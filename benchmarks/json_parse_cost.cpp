// What SpiderMonkey holds for a parsed JSON text, per item of a kind (an
// empty array or object, a number in an array, a distinct key, a key met
// again, a string of a length), measured as the malloc heap's and the GC
// heap's growth with the parse's result rooted after a full collection. The
// costs the answer's weighing uses (ContentCosts::kScriptJson*) come from
// these rows; "weighed_over_held" is the weighing's estimate over what the
// parse held, which stays at or above 1.

#include <benchmark/benchmark.h>

#include <js/GCAPI.h>
#include <js/JSON.h>
#include <malloc.h>

#include <functional>
#include <string>

#include "engine/network/ResponseBody.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {
namespace {

JSContext* benchContext() {
    static JSContext* cx = [] {
        ScriptingCore* core = ScriptingCore::getInstance();
        core->start();
        return core->getGlobalContext();
    }();
    return cx;
}

size_t heldBytes(JSContext* cx) {
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + JS_GetGCParameter(cx, JSGC_BYTES);
}

// A text of `count` items made by `item(i)`, inside `open` and `close`.
std::string textOf(size_t count, const char* open, const char* close,
                   const std::function<std::string(size_t)>& item) {
    std::string text = open;
    for (size_t i = 0; i < count; ++i) {
        if (i) text += ',';
        text += item(i);
    }
    return text + close;
}

void parseCost(benchmark::State& state, const std::function<std::string(size_t)>& item,
               const char* open, const char* close) {
    JSContext* cx = benchContext();
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    JSAutoRealm realm(cx, global);
    const size_t count = static_cast<size_t>(state.range(0));
    const std::string text = textOf(count, open, close, item);
    const network::JsonWeight weight = network::weighJson(text.data(), text.size());
    JS::RootedString source(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size())));
    double perItem = 0;
    for (auto _ : state) {
        const size_t before = heldBytes(cx);
        JS::RootedValue parsed(cx);
        if (!source || !JS_ParseJSON(cx, source, &parsed)) {
            state.SkipWithError("the text did not parse");
            return;
        }
        const size_t after = heldBytes(cx);
        perItem = after > before ? double(after - before) / double(count) : 0;
        state.counters["weighed_over_held"] =
            after > before ? double(weight.bytes()) / double(after - before) : 0;
    }
    state.counters["bytes_per_item"] = perItem;
}

// A string of `n` letters no other item has: the collector shares the
// characters of equal strings it moves out of the nursery.
std::string distinct(size_t i, size_t n) {
    std::string text = std::to_string(i);
    return text + std::string(n - text.size(), 'a');
}

constexpr int64_t kItems = 1 << 18;

void BM_EmptyArrays(benchmark::State& s) {
    parseCost(s, [](size_t) { return std::string("[]"); }, "[", "]");
}
void BM_EmptyObjects(benchmark::State& s) {
    parseCost(s, [](size_t) { return std::string("{}"); }, "[", "]");
}
void BM_Numbers(benchmark::State& s) {
    parseCost(s, [](size_t i) { return std::to_string(i) + ".5"; }, "[", "]");
}
void BM_DistinctKeys(benchmark::State& s) {
    parseCost(s, [](size_t i) { return "\"k" + std::to_string(i) + "\":0"; }, "{", "}");
}
void BM_RecordsOfFourKeys(benchmark::State& s) {
    parseCost(
        s, [](size_t i) { return "{\"id\":" + std::to_string(i) + ",\"x\":1,\"y\":2,\"z\":3}"; },
        "[", "]");
}
void BM_ShortStrings(benchmark::State& s) {
    parseCost(s, [](size_t i) { return "\"" + std::to_string(i) + "\""; }, "[", "]");
}
void BM_Strings100Letters(benchmark::State& s) {
    parseCost(s, [](size_t i) { return "\"" + distinct(i, 100) + "\""; }, "[", "]");
}
void BM_Strings1000Letters(benchmark::State& s) {
    parseCost(s, [](size_t i) { return "\"" + distinct(i, 1000) + "\""; }, "[", "]");
}
// Letters past Latin-1 (U+0101, two bytes of UTF-8): two bytes a unit.
void BM_Strings100WideLetters(benchmark::State& s) {
    parseCost(
        s,
        [](size_t i) {
            std::string t = "\"" + std::to_string(i);
            while (t.size() < 200) t += "\xC4\x81";
            return t + "\"";
        },
        "[", "]");
}
// Strings of a text that holds wide letters elsewhere.
void BM_LatinStringsInAWideText(benchmark::State& s) {
    parseCost(
        s,
        [](size_t i) { return i ? "\"" + distinct(i, 100) + "\"" : std::string("\"\xC4\x81\""); },
        "[", "]");
}

BENCHMARK(BM_EmptyArrays)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyObjects)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Numbers)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistinctKeys)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsOfFourKeys)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortStrings)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strings100Letters)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strings1000Letters)->Arg(kItems / 8)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strings100WideLetters)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatinStringsInAWideText)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mosaic
