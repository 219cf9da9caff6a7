// A native that fails without raising anything leaves a catchable Error that
// names the script function, on every path a native is defined by: the
// toolkit's tables (methods, statics, constructors), and the guarded
// definitions of hand-written natives (functions, accessors, classes). A
// native's own error stays as it raised it.

#include "scripting/BindingTestSupport.h"

#include <new>

#include "engine/foundation/ContentBudget.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

// An argument whose conversion fails as a throwing one would, but raises
// nothing: what a careless hand-written conversion does.
struct GuardSilentArg {};

template <>
struct JsbArg<GuardSilentArg> {
    using Storage = GuardSilentArg;
    static JsbConv from(JsbCallContext&, JS::HandleValue, Storage&) { return JsbConv::Abort; }
    static GuardSilentArg pass(Storage& s) { return s; }
};

namespace {

class GuardThing : public Ref {};
class GuardMade : public Ref {};
class GuardOutOfMemory : public Ref {};

bool guardSilent(JSContext*, unsigned, JS::Value*) { return false; }

bool guardSilentAfterResult(JSContext*, unsigned argc, JS::Value* vp) {
    // The result slot is the callee's: the name must not come from it.
    JS::CallArgsFromVp(argc, vp).rval().setInt32(3);
    return false;
}

bool guardRaises(JSContext* cx, unsigned, JS::Value*) {
    JS_ReportErrorUTF8(cx, "its own words");
    return false;
}

// A native whose allocation fails.
bool guardRunsOut(JSContext*, unsigned, JS::Value*) {
    throw std::bad_alloc();
}

bool guardFine(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(7);
    return true;
}

const JSClass kGuardClass = {"GuardClass", 0, nullptr, nullptr, nullptr, nullptr};
const JSPropertySpec kGuardAccessors[] = {JS_PSGS("silentValue", guardSilent, guardSilent, JSPROP_ENUMERATE),
                                          JS_PS_END};
const JSFunctionSpec kGuardMethods[] = {JS_FN("silent", guardSilent, 0, JSPROP_ENUMERATE), JS_FS_END};
const JSFunctionSpec kGuardStatics[] = {JS_FN("make", guardSilent, 0, JSPROP_ENUMERATE), JS_FS_END};

void guardRegister(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    ctx.cls<GuardThing>("cc", "GuardThing")
        .constructor()
        .method("silent", [](GuardThing&, GuardSilentArg) {})
        .staticMethod("silentStatic", [](GuardSilentArg) {});
    ctx.cls<GuardMade>("cc", "GuardMade").constructor([](GuardSilentArg) { return new GuardMade(); });
    ctx.cls<GuardOutOfMemory>("cc", "GuardOutOfMemory")
        .constructor([]() -> GuardOutOfMemory* { throw std::bad_alloc(); })
        .staticMethod("runsOut", []() -> int { throw std::bad_alloc(); });

    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS::RootedObject proto(cx, js_get_type_class<GuardThing>()->proto);
    jsb_define_native(cx, proto, "manualSilent", guardSilent, 0, attrs);
    JS::RootedObject ns(cx, JS_NewPlainObject(cx));
    JS_DefineProperty(cx, global, "guardns", ns, 0);
    jsb_define_native(cx, ns, "silent", guardSilent, 0, attrs, "guardns");
    jsb_define_native(cx, ns, "silentAfterResult", guardSilentAfterResult, 0, attrs, "guardns");
    jsb_define_native(cx, ns, "raises", guardRaises, 0, attrs, "guardns");
    jsb_define_native(cx, ns, "fine", guardFine, 0, attrs, "guardns");
    jsb_define_native(cx, ns, "runsOut", guardRunsOut, 0, attrs, "guardns");
    static const JSClass outOfMemoryClass = {
        "GuardOutOfMemoryClass", 0, nullptr, nullptr, nullptr, nullptr};
    jsb_init_guarded_class(cx, ns, nullptr, &outOfMemoryClass,
                           jsb_guarded_constructor<guardRunsOut>, 0, nullptr, nullptr, nullptr,
                           "guardns.GuardOutOfMemoryClass");
    jsb_init_guarded_class(cx, ns, nullptr, &kGuardClass, jsb_guarded_constructor<guardSilent>, 0, kGuardAccessors,
                           kGuardMethods, kGuardStatics, "guardns.GuardClass");
}

struct GuardCase {
    const char* path;
    const char* script;
    const char* expected;
};

class NativeFailureGuardTest : public BindingHostTest, public ::testing::WithParamInterface<GuardCase> {
protected:
    void registerMore() override { core->addRegisterCallback(guardRegister); }
};

TEST_P(NativeFailureGuardTest, ASilentFailureIsACatchableErrorNamingTheFunction) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected);
    // Caught in the script, the same error lets the script go on.
    const std::string caught = std::string("try { ") + GetParam().script +
                               "; 'returned' } catch (e) { (e instanceof Error) + ' ' + e.message }";
    const std::string answer = eval(caught);
    if (std::string(GetParam().expected).rfind("throws: ", 0) == 0) {
        EXPECT_EQ(answer, std::string("true ") + (GetParam().expected + 8));
    }
}

#define GUARD_FAILED(name) "throws: " name ": failed (check the arguments)"

INSTANTIATE_TEST_SUITE_P(
    Paths, NativeFailureGuardTest,
    mosaic_params::Values(
        GuardCase{"toolkitMethod", "new cc.GuardThing().silent(1)",
                  GUARD_FAILED("cc.GuardThing.silent")},
        GuardCase{"toolkitStatic", "cc.GuardThing.silentStatic(1)",
                  GUARD_FAILED("cc.GuardThing.silentStatic")},
        GuardCase{"toolkitConstructor", "new cc.GuardMade(1)", GUARD_FAILED("cc.GuardMade")},
        GuardCase{"manualOnAPrototype", "new cc.GuardThing().manualSilent()",
                  GUARD_FAILED("cc.GuardThing.manualSilent")},
        GuardCase{"manualOnANamespace", "guardns.silent()", GUARD_FAILED("guardns.silent")},
        GuardCase{"manualAfterSettingAResult", "guardns.silentAfterResult()",
                  GUARD_FAILED("guardns.silentAfterResult")},
        GuardCase{"ownErrorKept", "guardns.raises()", "throws: its own words"},
        GuardCase{"success", "guardns.fine()", "7"},
        GuardCase{"classConstructor", "new guardns.GuardClass()",
                  GUARD_FAILED("guardns.GuardClass")},
        GuardCase{"classMethod", "guardns.GuardClass.prototype.silent()",
                  GUARD_FAILED("guardns.GuardClass.silent")},
        GuardCase{"classStatic", "guardns.GuardClass.make()",
                  GUARD_FAILED("guardns.GuardClass.make")},
        GuardCase{"classGetter", "guardns.GuardClass.prototype.silentValue",
                  GUARD_FAILED("guardns.GuardClass.silentValue")},
        GuardCase{"classSetter", "guardns.GuardClass.prototype.silentValue = 1",
                  GUARD_FAILED("guardns.GuardClass.silentValue")},
        // An allocation that fails in a native is refused catchably; no
        // exception crosses the script engine.
        GuardCase{"outOfMemoryManual", "guardns.runsOut()",
                  "throws: guardns.runsOut: out of memory"},
        GuardCase{"outOfMemoryToolkitStatic", "cc.GuardOutOfMemory.runsOut()",
                  "throws: cc.GuardOutOfMemory.runsOut: out of memory"},
        GuardCase{"outOfMemoryToolkitConstructor", "new cc.GuardOutOfMemory()",
                  "throws: cc.GuardOutOfMemory: out of memory"},
        GuardCase{"outOfMemoryClassConstructor", "new guardns.GuardOutOfMemoryClass()",
                  "throws: guardns.GuardOutOfMemoryClass: out of memory"}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.path); });


// What a script's making charges where its kind charged few bytes of its
// own beside the object (a part, a listener): the object's floor besides
// (a node's, a script object's), so a kind's small charge is no charge of
// its object. The makings of the tree's kinds charge none or more than a
// floor, where the rule cannot be told from "charged anything"; these charge
// what the row says, as a part charged as made, on either side of it.
template <class Base>
class GuardOwnBytes : public Base {
public:
    explicit GuardOwnBytes(int own) {
        _own.chargeAsMade(size_t(own), "a test of makings", "a part");
    }

private:
    ContentCharge _own;
};
using GuardOwnBytesNode = GuardOwnBytes<Node>;
using GuardOwnBytesObject = GuardOwnBytes<Ref>;

template <class T>
T* guardOwnBytesCreate(int own) {
    auto* made = new T(own);
    made->autorelease();
    return made;
}

void guardOwnBytesRegister(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    ctx.cls<GuardOwnBytesNode>("cc", "GuardOwnBytesNode")
        .constructor([](int own) { return new GuardOwnBytesNode(own); })
        .staticMethod("create", &guardOwnBytesCreate<GuardOwnBytesNode>);
    ctx.cls<GuardOwnBytesObject>("cc", "GuardOwnBytesObject")
        .constructor([](int own) { return new GuardOwnBytesObject(own); })
        .staticMethod("create", &guardOwnBytesCreate<GuardOwnBytesObject>);
}

struct OwnBytesCase {
    const char* name;
    const char* making;  // with `own`, the bytes its kind charges
    bool node;
    size_t own;
};

void PrintTo(const OwnBytesCase& c, std::ostream* out) { *out << c.name; }

class MakingChargesItsObject : public BindingHostTest,
                               public ::testing::WithParamInterface<OwnBytesCase> {
protected:
    void registerMore() override { core->addRegisterCallback(guardOwnBytesRegister); }
    void TearDown() override {
        ContentAccount::process().setLimitForTesting(limit);
        BindingHostTest::TearDown();
    }
    // The making tried with `room` bytes left in the account: what the
    // script was told ("made" or its error), and what the account gained.
    std::pair<std::string, size_t> makeWithRoom(size_t room) {
        ContentAccount& account = ContentAccount::process();
        const size_t held = account.bytes();
        account.setLimitForTesting(held + room);
        const std::string said =
            eval(std::string("try { made.push(") + GetParam().making + "(" +
                 std::to_string(GetParam().own) + ")); 'made' } catch (e) { String(e) }");
        const size_t after = account.bytes();
        account.setLimitForTesting(limit);
        return {said, after > held ? after - held : 0};
    }
    size_t limit = ContentAccount::process().limit();
};

TEST_P(MakingChargesItsObject, AKindsSmallChargeIsNoChargeOfItsObject) {
    const OwnBytesCase& c = GetParam();
    const size_t floor = c.node ? ContentCosts::kScriptNodeBytes : ContentCosts::kScriptObjectBytes;
    const size_t cost = c.own >= floor ? c.own : c.own + floor;
    ASSERT_EQ(eval("var made = []; 1"), "1");
    // One byte short of what it is charged: refused in the account's words,
    // nothing charged past the room.
    const auto [refused, charged] = makeWithRoom(cost - 1);
    EXPECT_NE(refused.find(ContentAccount::kRefusedText), std::string::npos)
        << "with room for " << cost - 1 << " bytes: " << refused;
    EXPECT_LE(charged, cost - 1);
    endFrame();
    // With room for it to the byte: made, and charged that.
    const auto [made, grown] = makeWithRoom(cost);
    EXPECT_EQ(made, "made") << "with room for " << cost << " bytes";
    EXPECT_EQ(grown, cost);
}

INSTANTIATE_TEST_SUITE_P(
    Makings, MakingChargesItsObject,
    mosaic_params::Values(
        OwnBytesCase{"node_of_nothing", "new cc.GuardOwnBytesNode", true, 0},
        OwnBytesCase{"node_of_a_byte", "new cc.GuardOwnBytesNode", true, 1},
        OwnBytesCase{"node_by_create_of_a_byte", "cc.GuardOwnBytesNode.create", true, 1},
        OwnBytesCase{"node_of_a_byte_short", "new cc.GuardOwnBytesNode", true,
                     ContentCosts::kScriptNodeBytes - 1},
        OwnBytesCase{"node_of_its_floor", "cc.GuardOwnBytesNode.create", true,
                     ContentCosts::kScriptNodeBytes},
        OwnBytesCase{"object_of_nothing", "new cc.GuardOwnBytesObject", false, 0},
        OwnBytesCase{"object_of_a_byte", "new cc.GuardOwnBytesObject", false, 1},
        OwnBytesCase{"object_by_create_of_a_byte", "cc.GuardOwnBytesObject.create", false, 1},
        OwnBytesCase{"object_of_a_byte_short", "cc.GuardOwnBytesObject.create", false,
                     ContentCosts::kScriptObjectBytes - 1},
        OwnBytesCase{"object_of_its_floor", "new cc.GuardOwnBytesObject", false,
                     ContentCosts::kScriptObjectBytes}),
    [](const ::testing::TestParamInfo<OwnBytesCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace mosaic
