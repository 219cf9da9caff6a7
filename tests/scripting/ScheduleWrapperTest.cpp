/*
 * Tests the native objects that hold script callbacks. JSScheduleWrapper files each wrapper in two
 * static tables, one keyed by callback function and one by target object, and the first tests
 * remove wrappers in various ways and check that both tables and the live count still agree. Later
 * ones drive real timers by ticking frames after scheduling from script. The last group uses
 * JSCallbackWrapper directly, for values kept across garbage collection and for the references it
 * records in jsb.refLog.
 */
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "scripting/EventsTestSupport.h"

namespace mosaic {
namespace schedule_wrapper_test {

class ScheduleWrapperTest : public EventsHostTest {
protected:
    // Array size for a key (0 when the table has no entry, which must then be null).
    static int countOf(__Array* a) { return a ? int(a->count()) : 0; }
    // Looks up a script global by name and uses its value as the key, so a name that reads as
    // undefined counts the wrappers filed without a callback.
    int forFunction(const char* name) {
        JS::RootedValue v(cx, globalValue(name));
        return countOf(JSScheduleWrapper::getTargetForSchedule(v));
    }
    int forObject(const char* name) {
        JS::RootedObject o(cx, globalObject(name));
        return countOf(JSScheduleWrapper::getTargetForJSObject(o));
    }
    // Files one wrapper under both keys, as a schedule needs. It is autoreleased, so after
    // endFrame() it lives only as long as the tables hold it, and the returned pointer is a plain,
    // non-owning one. A null fn files it under undefined. The target must name an object, since
    // toObject() is called on it unchecked.
    JSScheduleWrapper* add(const char* target, const char* fn, bool update, int priority) {
        JS::RootedValue t(cx, globalValue(target));
        JS::RootedObject tobj(cx, &t.toObject());
        JS::RootedValue f(cx, fn ? globalValue(fn) : JS::UndefinedValue());
        auto* w = new JSScheduleWrapper(t);
        w->autorelease();
        w->setJSCallbackThis(t);
        w->setJSCallbackFunc(f);
        w->setUpdateSchedule(update);
        w->setPriority(priority);
        JSScheduleWrapper::setTargetForSchedule(f, w);
        JSScheduleWrapper::setTargetForJSObject(tobj, w);
        return w;
    }
};

// One removal and the counts expected after it: wrappers under f, under undefined, of A and of B,
// then those still alive. Every wrapper sits once in each table, so f + undef and a + b must both
// equal live. RemoveOneOfA, for instance, gives 1 + 2 = 1 + 2 = 3.
struct ScheduleTableCase {
    const char* name;
    void (*op)(JSContext* cx, JS::HandleObject a, JSScheduleWrapper* wAf);
    int f, undef, a, b, live;
};

// Readable test names: the case, not its bytes.
void PrintTo(const ScheduleTableCase& c, std::ostream* os) { *os << evLabel(c.name); }


void scheduleCaseRemoveOne(JSContext*, JS::HandleObject a, JSScheduleWrapper* wAf) {
    JSScheduleWrapper::removeTargetForJSObject(a, wAf);
}
// Takes A's callback and its update, leaving one wrapper under each function key and B's two
// untouched.
void scheduleCaseRemoveAllOfA(JSContext*, JS::HandleObject a, JSScheduleWrapper*) {
    JSScheduleWrapper::removeAllTargetsForJSObject(a);
}
// Drops both callbacks at priority 0 and B's update at 3, so only A's update at -5 is left.
void scheduleCaseMin0(JSContext*, JS::HandleObject, JSScheduleWrapper*) {
    JSScheduleWrapper::removeAllTargetsForMinPriority(0);
}
// Both updates, at -5 and 3, are below 4 and stay. The callback schedules go although their
// priority of 0 is below it too: the minimum spares update schedules only.
void scheduleCaseMin4(JSContext*, JS::HandleObject, JSScheduleWrapper*) {
    JSScheduleWrapper::removeAllTargetsForMinPriority(4);
}
// No priority is below INT_MIN, so this must empty the tables just as removeAllTargets does.
void scheduleCaseMinSmallest(JSContext*, JS::HandleObject, JSScheduleWrapper*) {
    JSScheduleWrapper::removeAllTargetsForMinPriority(INT_MIN);
}
void scheduleCaseRemoveAll(JSContext*, JS::HandleObject, JSScheduleWrapper*) { JSScheduleWrapper::removeAllTargets(); }
void scheduleCaseNothing(JSContext*, JS::HandleObject, JSScheduleWrapper*) {}

class ScheduleWrapperTableTest : public ScheduleWrapperTest, public ::testing::WithParamInterface<ScheduleTableCase> {};

// World: A and B both time function f; A has an update at priority -5 and B
// one at 3 (update schedules have no callback: the undefined key).
TEST_P(ScheduleWrapperTableTest, RemovalKeepsBothTablesConsistent) {
    const ScheduleTableCase& c = GetParam();
    ASSERT_EQ(eval("var A = {}; var B = {}; var f = function () {}; 1"), "1");
    // Kept because one case removes exactly this wrapper. The pointer stays valid up to that call,
    // as the tables still own the object.
    JSScheduleWrapper* wAf = add("A", "f", false, 0);
    add("B", "f", false, 0);
    add("A", nullptr, true, -5);
    add("B", nullptr, true, 3);
    endFrame();  // the tables are the only owners now
    ASSERT_EQ(JSScheduleWrapper::getLiveScheduleWrapperCount(), 4u);
    // The keys are script objects: they must survive a compacting GC.
    shrinkingGC();
    shrinkingGC();
    ASSERT_EQ(forFunction("f"), 2);
    ASSERT_EQ(forObject("A"), 2);

    JS::RootedObject a(cx, globalObject("A"));
    c.op(cx, a, wAf);
    EXPECT_EQ(forFunction("f"), c.f);
    // Updates were added without a function, so they are found under the undefined key.
    EXPECT_EQ(forFunction("undefinedValue"), c.undef);
    EXPECT_EQ(forObject("A"), c.a);
    EXPECT_EQ(forObject("B"), c.b);
    // No endFrame() comes between the removal and this count, so a wrapper must be destroyed as
    // soon as both arrays have let go of it, not at the end of the frame.
    EXPECT_EQ(JSScheduleWrapper::getLiveScheduleWrapperCount(), size_t(c.live)) << "the arrays owned the wrappers";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ScheduleWrapperTableTest,
    mosaic_params::Values(ScheduleTableCase{"Nothing", scheduleCaseNothing, 2, 2, 2, 2, 4},
                      ScheduleTableCase{"RemoveOneOfA", scheduleCaseRemoveOne, 1, 2, 1, 2, 3},
                      ScheduleTableCase{"RemoveAllOfA", scheduleCaseRemoveAllOfA, 1, 1, 0, 2, 2},
                      ScheduleTableCase{"MinPriority0KeepsNegativeUpdates", scheduleCaseMin0, 0, 1, 1, 0, 1},
                      ScheduleTableCase{"MinPriority4KeepsBothUpdates", scheduleCaseMin4, 0, 2, 1, 1, 2},
                      ScheduleTableCase{"MinPrioritySmallestKeepsNothing", scheduleCaseMinSmallest, 0, 0, 0, 0, 0},
                      ScheduleTableCase{"RemoveAll", scheduleCaseRemoveAll, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ScheduleTableCase>& info) { return std::string(info.param.name); });

// A's four schedules, each of a function B also has, taken out in every
// order: each wrapper keeps its place in both lists as the lists' last ones
// move into the places of those taken.
class ScheduleWrapperOrderTest : public ScheduleWrapperTest,
                                 public ::testing::WithParamInterface<std::vector<int>> {};

// The wrapper's place in a list changes as others leave. If 0 is taken from A's list 0, 1, 2, 3,
// the last moves up and gives 3, 1, 2; removing 3 next must find it in the first place, not the
// fourth. Running every order covers each such move.
TEST_P(ScheduleWrapperOrderTest, EveryOrderOfRemovalTakesEachOnce) {
    ASSERT_EQ(eval("var A = {}; var B = {}; var f0 = function () {}; var f1 = function () {};"
                   "var f2 = function () {}; var f3 = function () {}; 1"),
              "1");
    const char* functions[] = {"f0", "f1", "f2", "f3"};
    std::vector<JSScheduleWrapper*> ofA;
    for (const char* f : functions) {
        // B's wrapper goes in before A's, so in each function's list the one to be removed is the
        // last of two.
        add("B", f, false, 0);
        ofA.push_back(add("A", f, false, 0));
    }
    endFrame();
    shrinkingGC();
    JS::RootedObject a(cx, globalObject("A"));
    int left = 4;
    for (int k : GetParam()) {
        JS::RootedValue f(cx, globalValue(functions[k]));
        // The predicate accepts any wrapper, so target and function alone have to lead to the
        // right one. The same search after the removal must return null, although B still has a
        // wrapper under that function.
        EXPECT_EQ(JSScheduleWrapper::findWrapper(a, f, [](JSScheduleWrapper*) { return true; }),
                  ofA[size_t(k)]);
        JSScheduleWrapper::removeTargetForJSObject(a, ofA[size_t(k)]);
        --left;
        EXPECT_EQ(forObject("A"), left) << "after " << functions[k];
        EXPECT_EQ(forFunction(functions[k]), 1) << "B's stays";
        EXPECT_EQ(forObject("B"), 4);
        EXPECT_EQ(JSScheduleWrapper::findWrapper(a, f, [](JSScheduleWrapper*) { return true; }),
                  nullptr);
        // Eight wrappers exist at the start and B's four stay, so the count runs 7, 6, 5, 4.
        EXPECT_EQ(JSScheduleWrapper::getLiveScheduleWrapperCount(), size_t(4 + left));
    }
}

// next_permutation only visits every order when it starts from the sorted one, and do-while stores
// that first order too: 4! = 24 in all.
std::vector<std::vector<int>> scheduleWrapperOrders() {
    std::vector<int> order = {0, 1, 2, 3};
    std::vector<std::vector<int>> all;
    do all.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    return all;
}

INSTANTIATE_TEST_SUITE_P(Orders, ScheduleWrapperOrderTest,
                         mosaic_params::ValuesIn(scheduleWrapperOrders()),
                         [](const ::testing::TestParamInfo<std::vector<int>>& info) {
                             // Spells the order out, such as Remove2013, which keeps the 24 test
                             // names distinct.
                             std::string name = "Remove";
                             for (int k : info.param) name += std::to_string(k);
                             return name;
                         });

// The counting helpers give 0 both for a missing entry and for an empty array, so the tables are
// asked directly here. Taking out the only wrapper must erase its key from both.
TEST_F(ScheduleWrapperTest, EmptiedEntriesAreGoneNotEmpty) {
    ASSERT_EQ(eval("var A = {}; var f = function () {}; 1"), "1");
    JSScheduleWrapper* w = add("A", "f", false, 0);
    endFrame();
    JS::RootedObject a(cx, globalObject("A"));
    JSScheduleWrapper::removeTargetForJSObject(a, w);
    JS::RootedValue f(cx, globalValue("f"));
    EXPECT_EQ(JSScheduleWrapper::getTargetForSchedule(f), nullptr);
    EXPECT_EQ(JSScheduleWrapper::getTargetForJSObject(a), nullptr);
    EXPECT_EQ(JSScheduleWrapper::getScheduleTableSize(), 0u);
    EXPECT_EQ(JSScheduleWrapper::getTargetTableSize(), 0u);
}

// The callback reaches hits through this, so a wrong this would already make the push fail. The
// second dt is compared with 1/60 within 1e-3, which leaves room for rounding.
TEST_F(ScheduleWrapperTest, TimerCallsTheCallbackWithDtAndThis) {
    ASSERT_EQ(eval("var o = {hits: []};"
                   "evSchedule(o, function (dt) { this.hits.push(dt); o.self = this; }, 0, -1, false); 1"),
              "1");
    endFrame();
    for (int i = 0; i < 4; ++i) tick(1.0 / 60.0);
    EXPECT_EQ(eval("o.hits.length >= 2"), "true");
    EXPECT_EQ(eval("o.self === o"), "true");
    EXPECT_EQ(eval("Math.abs(o.hits[1] - 1 / 60) < 1e-3"), "true") << eval("o.hits.join()");
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

// A schedule without a function is still filed and ticked. It must stay in both tables, and trying
// to call the missing function would show up as a last error.
TEST_F(ScheduleWrapperTest, TimerWithoutCallbackCallsNothing) {
    ASSERT_EQ(eval("var o = {}; evSchedule(o, null, 0, -1, false); 1"), "1");
    endFrame();
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(forFunction("undefinedValue"), 1) << "null and undefined share the empty key";
    EXPECT_EQ(forObject("o"), 1);
    EXPECT_TRUE(core->getLastError().empty()) << core->getLastError();
}

// The two ticks before o.update exists must pass quietly. Once it is assigned, each tick calls it,
// so n is exactly 2; a function fetched when the schedule was made would never be found.
TEST_F(ScheduleWrapperTest, UpdateLooksTheFunctionUpAtCallTime) {
    ASSERT_EQ(eval("var o = {n: 0}; evScheduleUpdate(o, 0, false); 1"), "1");
    endFrame();
    tick();
    tick();
    EXPECT_EQ(eval("o.n"), "0");
    ASSERT_EQ(eval("o.update = function (dt) { this.n++; this.dt = dt; }; 1"), "1");
    tick();
    tick();
    EXPECT_EQ(eval("o.n"), "2");
    EXPECT_EQ(eval("Math.abs(o.dt - 1 / 60) < 1e-3"), "true");
}

// An exception left pending would spoil the next call into script, so the timer has to clear it
// after recording the message. At least two calls show that the first throw didn't end the
// schedule.
TEST_F(ScheduleWrapperTest, ThrowingCallbackStaysScheduledAndLeavesNothingPending) {
    ASSERT_EQ(eval("var calls = 0; var o = {};"
                   "evSchedule(o, function () { calls++; throw new Error('timer broke'); }, 0, -1, false); 1"),
              "1");
    endFrame();
    for (int i = 0; i < 4; ++i) tick();
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_EQ(eval("calls >= 2"), "true");
    EXPECT_NE(core->getLastError().find("timer broke"), std::string::npos) << core->getLastError();
}

TEST_F(ScheduleWrapperTest, PausedScheduleWaitsForResume) {
    ASSERT_EQ(eval("var o = {n: 0, update: function () { this.n++; }}; evScheduleUpdate(o, 0, true); 1"), "1");
    endFrame();
    tick();
    EXPECT_EQ(eval("o.n"), "0");
    JS::RootedObject o(cx, globalObject("o"));
    __Array* a = JSScheduleWrapper::getTargetForJSObject(o);
    ASSERT_NE(a, nullptr);
    // The scheduler knows the wrapper as its target, not the script object, so the wrapper is
    // taken from o's list to resume it.
    director->getScheduler()->resumeTarget(a->getObjectAtIndex(0));
    tick();
    EXPECT_EQ(eval("o.n"), "1");
}

// --- JSCallbackWrapper ---------------------------------------------------------

TEST_F(ScheduleWrapperTest, CallbackValuesSurviveCompactingGCs) {
    // No registry record keeps the closure alive: only the wrapper does.
    ASSERT_EQ(eval("jsb.registerNativeRef = function () {}; jsb.refLog = []; 1"), "1");
    auto* w = new JSCallbackWrapper();
    {
        // The block limits how long the closure is rooted on the stack: past its end only the
        // wrapper can keep it alive or update its address when it moves.
        JS::RootedValue fn(cx);
        JS::RootedObject g(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, g);
        // The inner function reads an object captured from the outer one, so getting 42 later
        // proves that the whole closure survived and not just the function.
        const char* src = "(function () { var secret = {v: 42}; return function () { return secret.v; }; })()";
        JS::CompileOptions options(cx);
        JS::SourceText<mozilla::Utf8Unit> source;
        ASSERT_TRUE(source.init(cx, src, strlen(src), JS::SourceOwnership::Borrowed));
        ASSERT_TRUE(JS::Evaluate(cx, options, source, &fn));
        w->setJSCallbackFunc(fn);
    }
    for (int i = 0; i < 3; ++i) shrinkingGC();
    JS::RootedObject g(cx, core->getGlobalObject());
    JSAutoRealm realm(cx, g);
    // Rooted again before use, as the call below may itself trigger a collection.
    JS::RootedValue fn(cx, w->getJSCallbackFunc());
    ASSERT_TRUE(fn.isObject());
    JS::RootedValue rval(cx);
    ASSERT_TRUE(JS_CallFunctionValue(cx, nullptr, fn, JS::HandleValueArray::empty(), &rval));
    EXPECT_EQ(rval.toInt32(), 42);
    w->release();
}

// A wrapper built without an owner records its references under jsb._root. The log is emptied
// before the release so that it then holds only what the destructor did, and it is sorted because
// the order of those two removals doesn't matter.
TEST_F(ScheduleWrapperTest, SettersRecordAndTheDestructorRemovesReferences) {
    ASSERT_EQ(eval("var f = function () {}; var t = {}; 1"), "1");
    JS::RootedValue f(cx, globalValue("f"));
    JS::RootedValue t(cx, globalValue("t"));
    auto* w = new JSCallbackWrapper();
    w->setJSCallbackFunc(f);
    w->setJSCallbackThis(t);
    EXPECT_EQ(eval("jsb.refLog.map(function (r) { return r.op + ':' + (r.owner === jsb._root) + ':' +"
                   " (r.target === f ? 'f' : r.target === t ? 't' : '?'); }).join()"),
              "add:true:f,add:true:t");
    ASSERT_EQ(eval("jsb.refLog = []; 1"), "1");
    w->release();
    // Neither value is bound to a native, and both records still go.
    EXPECT_EQ(eval("jsb.refLog.map(function (r) { return r.op + ':' + (r.owner === jsb._root) + ':' +"
                   " (r.target === f ? 'f' : r.target === t ? 't' : '?'); }).sort().join()"),
              "remove:true:f,remove:true:t");
}

// With an owner passed in, the records name it instead of jsb._root. Setting g2 over f must drop
// f's reference and add one for g2, or f would be kept for nothing. The undefined extra data adds
// no record, which is why the log has exactly three entries.
TEST_F(ScheduleWrapperTest, ReplacingAValueMovesTheReference) {
    ASSERT_EQ(eval("var f = function () {}; var g2 = function () {}; 1"), "1");
    ASSERT_EQ(eval("var owner = {}; 1"), "1");
    JS::RootedValue ownerObj(cx, globalValue("owner"));
    auto* w = new JSCallbackWrapper(ownerObj);
    JS::RootedValue f(cx, globalValue("f"));
    JS::RootedValue g2(cx, globalValue("g2"));
    w->setJSCallbackFunc(f);
    w->setJSCallbackFunc(g2);
    JS::RootedValue undef(cx);
    w->setJSExtraData(undef);
    EXPECT_EQ(eval("jsb.refLog.map(function (r) { return r.op + ':' + (r.owner === owner) + ':' +"
                   " (r.target === f ? 'f' : r.target === g2 ? 'g' : '?'); }).join()"),
              "add:true:f,remove:true:f,add:true:g");
    JS::RootedValue current(cx, w->getJSCallbackFunc());
    // Compares object addresses, so it takes the very same function and not merely an
    // equal-looking one.
    EXPECT_TRUE(current.isObject() && &current.toObject() == &g2.toObject());
    EXPECT_TRUE(w->getJSExtraData().isUndefined());
    w->release();
}

}  // namespace schedule_wrapper_test
}  // namespace mosaic
