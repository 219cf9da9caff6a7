/*
 * Exercises the two links between a C-style native and its script object: a table that finds the
 * object from the native pointer, and a jsb_c_proxy_s record that finds the native from the
 * object. The test class plays the part of a binding: construct() makes objects that own their
 * native, c_class_to_jsval makes ones that do not, and the finalizer takes down both links. Two
 * global counters, of live bodies and of finalized objects, let the tests see what a collection
 * did. The last test shuts the host down and starts it again, so its order of steps matters.
 */
#include <memory>
#include <set>
#include <string>

#include "ConversionsTestSupport.h"
#include "engine/scripting/js-bindings/manual/js_bindings_c_proxy.h"

namespace mosaic {
namespace conversions_c_proxy_test {

using conversions_test::ConversionsHostTest;
using conversions_test::shrinkingGC;

// A C-style native: counts how many are alive.
struct CProxyTestBody {
    static int alive;
    CProxyTestBody() { ++alive; }
    ~CProxyTestBody() { --alive; }
};
int CProxyTestBody::alive = 0;

// Counts only finalized objects that had a record. SetUp resets it, while CProxyTestBody::alive
// carries over from test to test.
int cProxyTestFinalized = 0;

// The finalizer every C-style class follows.
void cProxyTestFinalize(JS::GCContext*, JSObject* obj) {
    // An object of the class may never have been given a record; it must be passed over, as there
    // is no handle or flag to read.
    jsb_c_proxy_s* proxy = jsb_get_c_proxy_for_jsobject(obj);
    if (!proxy) return;
    ++cProxyTestFinalized;
    // The record goes last because handle and flags are read from it. The table entry goes before
    // the native, so the table does not keep the address of a deleted body.
    jsb_del_jsobject_for_proxy(proxy->handle);
    if (proxy->flags == kJsbCProxyOwnsHandle) delete static_cast<CProxyTestBody*>(proxy->handle);
    jsb_del_c_proxy_for_jsobject(obj);
}

// The finalizer belongs in the seventh place of JSClassOps; the other hooks stay null.
const JSClassOps cProxyTestOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cProxyTestFinalize,
                                  nullptr, nullptr, nullptr};
const JSClass cProxyTestClass = {
    "CProxyBody", kJsbCProxyClassFlags, &cProxyTestOps, nullptr, nullptr, nullptr};
// Another binding's class that also keeps a pointer in slot 0.
const JSClass cProxyTestOtherClass = {
    "OtherBinding", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Without a reserved slot there is nowhere to keep a record, so attaching one has to fail.
const JSClass cProxyTestNoSlotClass = {"NoSlot", 0, nullptr, nullptr, nullptr, nullptr};

class ConversionsCProxyTest : public ConversionsHostTest {
protected:
    void SetUp() override {
        ConversionsHostTest::SetUp();
        cProxyTestFinalized = 0;
        JS::RootedObject global(cx, core->getGlobalObject());
        // A persistent root keeps the prototype alive between SetUp and TearDown and follows it
        // when the collector moves it, which a raw pointer would not.
        proto = std::make_unique<JS::PersistentRootedObject>(cx, JS_NewPlainObject(cx));
        ASSERT_TRUE(*proto);
    }
    void TearDown() override {
        // The root must not outlive the context it is registered with, so it is released before
        // the base teardown.
        proto.reset();
        ConversionsHostTest::TearDown();
    }

    // What a script constructor of the class does: the object owns the native.
    JS::Value construct(CProxyTestBody* body) {
        JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, &cProxyTestClass, *proto));
        // On failure neither link is made, and body stays with the caller.
        if (!obj) return JS::NullValue();
        jsb_set_jsobject_for_proxy(obj, body);
        jsb_set_c_proxy_for_jsobject(obj, body, kJsbCProxyOwnsHandle);
        return JS::ObjectValue(*obj);
    }

    std::unique_ptr<JS::PersistentRootedObject> proto;
};

TEST_F(ConversionsCProxyTest, HandleTableAddsAndRemoves) {
    int a = 0, b = 0;
    EXPECT_EQ(jsb_get_jsobject_for_proxy(&a), nullptr);
    JS::RootedObject oa(cx, JS_NewPlainObject(cx));
    JS::RootedObject ob(cx, JS_NewPlainObject(cx));
    // Entries are counted relative to this value, so the test does not need an empty table to
    // start with.
    const size_t before = jsb_get_jsobject_for_proxy_count();
    jsb_set_jsobject_for_proxy(oa, &a);
    jsb_set_jsobject_for_proxy(ob, &b);
    EXPECT_EQ(jsb_get_jsobject_for_proxy(&a), oa.get());
    EXPECT_EQ(jsb_get_jsobject_for_proxy(&b), ob.get());
    EXPECT_EQ(jsb_get_jsobject_for_proxy_count(), before + 2);
    jsb_del_jsobject_for_proxy(&a);
    jsb_del_jsobject_for_proxy(&b);
    jsb_del_jsobject_for_proxy(&b);  // nothing there any more
    EXPECT_EQ(jsb_get_jsobject_for_proxy_count(), before);
    EXPECT_EQ(jsb_get_jsobject_for_proxy(&a), nullptr);
    // A key that was removed can be used again.
    jsb_set_jsobject_for_proxy(oa, &a);
    EXPECT_EQ(jsb_get_jsobject_for_proxy(&a), oa.get());
    jsb_del_jsobject_for_proxy(&a);
}

TEST_F(ConversionsCProxyTest, SameHandleGivesSameObjectAcrossMovingGC) {
    auto* body = new CProxyTestBody();
    JS::RootedValue first(cx, c_class_to_jsval(cx, body, *proto, &cProxyTestClass, "CProxyBody"));
    ASSERT_TRUE(first.isObject());
    // Once the local root is cleared, this global property is what keeps the object alive.
    setGlobal("kept", first);
    evalText("kept.tag = 'mine'");
    first.setUndefined();
    // Garbage and a shrinking collection give the object a chance to move. The table has to follow
    // it, or the second lookup would not find the same object.
    for (int i = 0; i < 3; ++i) {
        JS::RootedValue garbage(cx);
        eval("Array.from({length: 5000}, (_, i) => ({i}))", &garbage);
        shrinkingGC(cx);
    }
    JS::RootedValue again(cx, c_class_to_jsval(cx, body, *proto, &cProxyTestClass, "CProxyBody"));
    ASSERT_TRUE(again.isObject());
    setGlobal("again", again);
    EXPECT_EQ(evalText("again === kept && again.tag"), "mine");

    void* handle = nullptr;
    jsb_c_proxy_s* proxy = nullptr;
    ASSERT_TRUE(jsval_to_c_class(cx, again, &handle, &proxy));
    EXPECT_EQ(handle, body);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->flags, kJsbCProxyDoNotFree);
    EXPECT_EQ(proxy->scriptObject.get(), &again.toObject());

    // A callback object does not own the native: finalizing it leaves it alive.
    evalText("kept = again = undefined");
    // The local root has to let go as well as the globals, or the object would survive both
    // collections.
    again.setUndefined();
    JS_GC(cx);
    JS_GC(cx);
    EXPECT_GE(cProxyTestFinalized, 1);
    // The counter is not reset in this test, so 1 also relies on earlier tests having left no body
    // alive.
    EXPECT_EQ(CProxyTestBody::alive, 1);
    EXPECT_EQ(jsb_get_jsobject_for_proxy(body), nullptr);
    delete body;
}

TEST_F(ConversionsCProxyTest, ConstructedObjectFreesItsNativeWhenFinalized) {
    // Starting from 0, the new body makes it 1 and the finalizer must bring it back to 0.
    CProxyTestBody::alive = 0;
    auto* body = new CProxyTestBody();
    {
        // The root ends with this block, so that nothing is meant to hold the object when the
        // collections run.
        JS::RootedValue obj(cx, construct(body));
        ASSERT_TRUE(obj.isObject());
        EXPECT_EQ(jsb_get_jsobject_for_proxy(body), &obj.toObject());
    }
    JS_GC(cx);
    JS_GC(cx);
    EXPECT_EQ(CProxyTestBody::alive, 0);
    EXPECT_EQ(jsb_get_jsobject_for_proxy(body), nullptr);
}

TEST_F(ConversionsCProxyTest, ObjectsWithoutRecordAreRefused) {
    JS::RootedValue v(cx);
    JS::RootedObject other(cx, JS_NewObject(cx, &cProxyTestOtherClass));
    ASSERT_TRUE(other);
    int unrelated = 0;
    // Slot 0 now holds a pointer that is not a record. The lookup must not mistake it for one just
    // because the slot is filled.
    JS::SetReservedSlot(other, 0, JS::PrivateValue(&unrelated));
    JS::RootedObject noSlot(cx, JS_NewObject(cx, &cProxyTestNoSlotClass));
    ASSERT_TRUE(noSlot);
    EXPECT_FALSE(jsb_set_c_proxy_for_jsobject(noSlot, &unrelated, kJsbCProxyDoNotFree));

    // The class is right here, but no record was attached, and that alone must be enough for a
    // refusal.
    JS::RootedObject bare(cx, JS_NewObjectWithGivenProto(cx, &cProxyTestClass, *proto));
    const char* literals[] = {"({})", "new Uint32Array(2)", "[1]", "5", "null", "undefined", "(function () {})"};
    for (const char* literal : literals) {
        eval(literal, &v);
        // The preset address shows that a refusal leaves the output parameter as it was.
        void* handle = &unrelated;
        EXPECT_FALSE(jsval_to_c_class(cx, v, &handle)) << literal;
        EXPECT_EQ(handle, &unrelated) << literal;
    }
    for (JSObject* raw : {other.get(), noSlot.get(), bare.get()}) {
        v.setObject(*raw);
        void* handle = nullptr;
        EXPECT_FALSE(jsval_to_c_class(cx, v, &handle));
        EXPECT_EQ(jsb_get_c_proxy_for_jsobject(raw), nullptr);
    }
    EXPECT_EQ(takePendingMessage(), "");
}

TEST_F(ConversionsCProxyTest, RecordIsReplacedAndRemoved) {
    int first = 0, second = 0;
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, &cProxyTestClass, *proto));
    // The handles are locals of this test, so the object must not be made their owner.
    ASSERT_TRUE(jsb_set_c_proxy_for_jsobject(obj, &first, kJsbCProxyDoNotFree));
    ASSERT_TRUE(jsb_set_c_proxy_for_jsobject(obj, &second, kJsbCProxyDoNotFree));
    jsb_c_proxy_s* proxy = jsb_get_c_proxy_for_jsobject(obj);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->handle, &second);
    jsb_del_c_proxy_for_jsobject(obj);
    EXPECT_EQ(jsb_get_c_proxy_for_jsobject(obj), nullptr);
}

TEST_F(ConversionsCProxyTest, HostCleanupEmptiesTheTable) {
    auto* body = new CProxyTestBody();
    {
        JS::RootedValue v(cx, c_class_to_jsval(cx, body, *proto, &cProxyTestClass, "CProxyBody"));
        setGlobal("kept", v);
    }
    EXPECT_NE(jsb_get_jsobject_for_proxy(body), nullptr);
    // The fixture would release this root only in TearDown, which is too late once cleanup() has
    // ended the context.
    proto.reset();
    core->cleanup();
    cx = nullptr;
    EXPECT_EQ(jsb_get_jsobject_for_proxy(body), nullptr);
    EXPECT_EQ(jsb_get_jsobject_for_proxy_count(), 0u);
    // The callback object did not own it.
    EXPECT_EQ(CProxyTestBody::alive, 1);
    delete body;
    // The host is started again and cx renewed so that the base TearDown meets a running host.
    core->initRegister();
    core->start();
    cx = core->getGlobalContext();
}

}  // namespace conversions_c_proxy_test
}  // namespace mosaic
