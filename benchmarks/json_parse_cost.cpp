// What SpiderMonkey holds for a parsed JSON text, per item of a kind (an
// empty array or object, a number in an array, a distinct key, a key met
// again, a string of a length), measured as the malloc heap's and the GC
// heap's growth with the parse's result rooted after a full collection. The
// costs the answer's weighing uses (ContentCosts::kScriptJson*) come from
// these rows; "weighed_over_held" is the weighing's estimate over what the
// parse held, which stays at or above 1. The rows "AtTheBound" time the
// parse of the most of a kind the weighing lets through in a heap of the
// shell's limit, and "Weighing" what the weighing itself takes of an answer
// the size of the largest body (so a refusal comes within a second).

#include <benchmark/benchmark.h>

#include <js/GCAPI.h>
#include <js/JSON.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/network/ResponseBody.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"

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
    state.counters["shapes_per_item"] = double(weight.shapes) / double(count);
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
// Objects of 16 of 64 names: all in one order, or each in its own (the
// script engine makes a shape for every step of a key sequence it has not
// seen, so those hold what one order's share).
std::string recordOf(size_t i, int keys, int names, bool ownOrder) {
    std::vector<int> order(static_cast<size_t>(names));
    for (int n = 0; n < names; ++n) order[static_cast<size_t>(n)] = n;
    if (ownOrder) {
        std::mt19937 shuffle(static_cast<uint32_t>(i));
        std::shuffle(order.begin(), order.end(), shuffle);
    }
    std::string text = "{";
    for (int k = 0; k < keys; ++k)
        text += (k ? ",\"name" : "\"name") + std::to_string(order[static_cast<size_t>(k)]) +
                "\":" + std::to_string(k);
    return text + "}";
}
std::string recordOf16(size_t i, bool ownOrder) {
    return recordOf(i, 16, 64, ownOrder);
}
void BM_RecordsOf16NamesInOneOrder(benchmark::State& s) {
    parseCost(
        s, [](size_t i) { return recordOf16(i, false); }, "[", "]");
}
void BM_RecordsOf16NamesEachInItsOwnOrder(benchmark::State& s) {
    parseCost(
        s, [](size_t i) { return recordOf16(i, true); }, "[", "]");
}
// Past 512 properties an object keeps them in a dictionary of its own.
void BM_RecordsOf1024NamesInOneOrder(benchmark::State& s) {
    parseCost(
        s, [](size_t i) { return recordOf(i, 1024, 1024, false); }, "[", "]");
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
BENCHMARK(BM_RecordsOf16NamesInOneOrder)
    ->Arg(kItems / 4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsOf16NamesEachInItsOwnOrder)
    ->Arg(kItems / 4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsOf1024NamesInOneOrder)->Arg(256)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortStrings)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strings100Letters)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strings1000Letters)->Arg(kItems / 8)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strings100WideLetters)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatinStringsInAWideText)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);

// The longest a parse that the weighing lets through takes: a text of items
// of one kind, as many as weigh what a script heap of the shell's limit
// under 4 GB of address space (318 MiB, all but what start-up holds free)
// lets a parse hold (jsb_json_parse_room), parsed once.
constexpr size_t kShellHeapLimitBytes = size_t(318) << 20;

void parseAtTheBound(benchmark::State& state, const std::function<std::string(size_t)>& item,
                     const char* open, const char* close) {
    JSContext* cx = benchContext();
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    JSAutoRealm realm(cx, global);
    heldBytes(cx);
    const uint32_t limit = JS_GetGCParameter(cx, JSGC_MAX_BYTES);
    JS_SetGCParameter(
        cx, JSGC_MAX_BYTES,
        static_cast<uint32_t>(JS_GetGCParameter(cx, JSGC_BYTES) + kShellHeapLimitBytes));
    const size_t room = jsb_json_parse_room(cx);
    const std::string sample = textOf(4096, open, close, item);
    const size_t perItem = network::weighJson(sample.data(), sample.size()).bytes() / 4096;
    const std::string text = textOf(room / perItem, open, close, item);
    const network::JsonWeight weight = network::weighJson(text.data(), text.size());
    JS::RootedString source(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size())));
    for (auto _ : state) {
        JS::RootedValue parsed(cx);
        if (!source || !JS_ParseJSON(cx, source, &parsed)) {
            JS_ClearPendingException(cx);
            state.SkipWithError("the text did not parse");
            break;
        }
    }
    state.counters["items"] = double(room / perItem);
    state.counters["weighed_over_room"] = double(weight.bytes()) / double(room);
    source = nullptr;
    heldBytes(cx);
    JS_SetGCParameter(cx, JSGC_MAX_BYTES, limit);
}

void BM_AtTheBoundRecordsOf16NamesEachInItsOwnOrder(benchmark::State& s) {
    parseAtTheBound(
        s, [](size_t i) { return recordOf16(i, true); }, "[", "]");
}
void BM_AtTheBoundRecordsOfTwoNumbers(benchmark::State& s) {
    parseAtTheBound(
        s, [](size_t) { return std::string("{\"a\":1,\"b\":2}"); }, "[", "]");
}
void BM_AtTheBoundShortStrings(benchmark::State& s) {
    parseAtTheBound(
        s, [](size_t) { return std::string("\"12345\""); }, "[", "]");
}
void BM_AtTheBoundArraysOfTenRecords(benchmark::State& s) {
    parseAtTheBound(
        s,
        [](size_t) {
            return "[" + textOf(10, "", "", [](size_t) { return std::string("{\"a\":1}"); }) + "]";
        },
        "[", "]");
}
void BM_AtTheBoundDistinctKeys(benchmark::State& s) {
    parseAtTheBound(
        s, [](size_t i) { return "\"k" + std::to_string(i) + "\":0"; }, "{", "}");
}

// The weighing of an answer the size of the largest body, made of one kind
// of item, against the line a heap of the shell's limit gives a parse: a
// dense one is refused once what was read passes the line ("read" is the
// share of the text read), a light one is read whole. Either within a second.
void weighing(benchmark::State& state, const std::function<std::string(size_t)>& item,
              const char* open, const char* close) {
    std::string text = open;
    text.reserve(ContentLimits::kMaxResponseBodyBytes + 4096);
    for (size_t i = 0; text.size() < ContentLimits::kMaxResponseBodyBytes; ++i)
        text += (i ? "," : "") + item(i);
    text += close;
    const size_t line =
        kShellHeapLimitBytes / 100 * ContentLimits::kJsonParseShareOfHeapRoomPercent;
    network::JsonWeight weight;
    for (auto _ : state)
        weight = network::weighJson(text.data(), text.size(), line,
                                    ContentLimits::kMaxJsonResponseDepth);
    state.counters["read"] = double(weight.weighedBytes) / double(text.size());
    state.counters["past_the_line"] = weight.bytes() > line ? 1 : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(weight.weighedBytes));
}

void BM_WeighingRecordsEachInItsOwnOrder(benchmark::State& s) {
    weighing(
        s, [](size_t i) { return recordOf16(i % 65536, true); }, "[", "]");
}
void BM_WeighingEmptyArrays(benchmark::State& s) {
    weighing(
        s, [](size_t) { return std::string("[]"); }, "[", "]");
}
void BM_WeighingDistinctKeys(benchmark::State& s) {
    weighing(
        s, [](size_t i) { return "\"k" + std::to_string(i) + "\":0"; }, "{", "}");
}
void BM_WeighingStrings1000Letters(benchmark::State& s) {
    weighing(
        s, [](size_t i) { return "\"" + distinct(i, 1000) + "\""; }, "[", "]");
}
void BM_WeighingStrings100WideLetters(benchmark::State& s) {
    weighing(
        s,
        [](size_t) {
            std::string t = "\"";
            while (t.size() < 200) t += "\xC4\x81";
            return t + "\"";
        },
        "[", "]");
}
// Light answers, read whole: long numbers, numbers spaced out, records of
// one order with long numbers.
void BM_WeighingLongNumbers(benchmark::State& s) {
    weighing(
        s, [](size_t) { return std::string(120, '7'); }, "[", "]");
}
void BM_WeighingSpacedNumbers(benchmark::State& s) {
    weighing(
        s, [](size_t) { return " \n\t\r" + std::string(100, ' ') + "1\r\n"; }, "[", "]");
}
void BM_WeighingRecordsOfLongNumbers(benchmark::State& s) {
    weighing(
        s, [](size_t) { return "{\"a\":" + std::string(200, '1') + ",\"b\":2}"; }, "[", "]");
}
// Records of one order with long names, and records printed with
// indentation, near the line.
void BM_WeighingRecordsOfLongNames(benchmark::State& s) {
    weighing(
        s, [](size_t) { return "{\"" + std::string(200, 'n') + "\":1}"; }, "[", "]");
}
void BM_WeighingIndentedRecords(benchmark::State& s) {
    weighing(
        s,
        [](size_t) {
            return "\n" + std::string(24, ' ') + "{\n" + std::string(32, ' ') + "\"id\": 12345,\n" +
                   std::string(32, ' ') + "\"name\": \"x\"\n" + std::string(24, ' ') + "}";
        },
        "[", "]");
}

BENCHMARK(BM_WeighingRecordsEachInItsOwnOrder)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeighingEmptyArrays)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeighingDistinctKeys)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeighingStrings1000Letters)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeighingStrings100WideLetters)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeighingLongNumbers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeighingSpacedNumbers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeighingRecordsOfLongNumbers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeighingRecordsOfLongNames)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeighingIndentedRecords)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtTheBoundRecordsOf16NamesEachInItsOwnOrder)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtTheBoundRecordsOfTwoNumbers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtTheBoundShortStrings)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtTheBoundArraysOfTenRecords)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtTheBoundDistinctKeys)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mosaic
