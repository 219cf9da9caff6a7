/*
 * Checks the tie between native objects and their script objects: who keeps whom alive, what a
 * script sees once the native is gone, and how constructors, fields, callbacks and containers
 * cross over. The tests alternate script text run through eval with direct native calls on the
 * same objects, shared through global properties or fetched with nativeOf. A Ref made by a script
 * holds only an autoreleased reference, so endFrame() destroys it unless native code retained it;
 * bkAlive and jsb_proxy_count() then show what is left. Moving collections are forced where a
 * stored address could go stale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/Map.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scripting/js-bindings/auto/SchedulerBindings.h"
#include "tests/scripting/BindingTestSupport.h"
#include "tests/support/FreedNativeText.h"

namespace mosaic {
namespace binding_objects_test {

using BindingObjectsTest = BindingHostTest;

// A native kept by native code survives full and compacting GCs with the
// same script object (expando kept); released, the script object is left
// without a native.
TEST_F(BindingObjectsTest, RetainedNativeStaysBoundAcrossMovingGCsAndIsInvalidAfterRelease) {
    // The test owns the reference that new gives and returns it with release() at the end. The
    // script object adds none, or bkAlive could not fall to 0 there.
    auto* holder = new BkNode();
    {
        // The block ends these roots early, so the test's own handles do not keep the script
        // object in place during the collections below.
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue hv(cx, native_to_jsval(cx, holder));
        ASSERT_TRUE(JS_SetProperty(cx, g, "holder", hv));
    }
    // Made inside a function so that no global variable keeps the node. The mark lives only on the
    // script object, the tag only in the native, and the two are checked together later.
    ASSERT_EQ(eval("(function () { var n = new cc.BkNode(); n.mark = 42; n.setTag(9); holder.addChild(n); })(); 'ok'"),
              "ok");
    endFrame();  // the script's own reference to the native is gone
    ASSERT_EQ(holder->children.size(), 1u);
    BkNode* child = holder->children.at(0);
    EXPECT_EQ(child->getReferenceCount(), 1u) << "only the holder keeps it";
    // New garbage before each round gives the collection something to clear, so that later rounds
    // do not meet a heap already packed by the one before.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(eval("for (var i = 0; i < 2000; ++i) ({junk: [i]}); 'ok'"), "ok");
        fullAndShrinkingGC();
    }
    // The script object is looked up from the native here. A newly made one would have the tag 9
    // but no mark, so "42:9" proves that the first object was found again.
    EXPECT_EQ(eval("var k = holder.getChildren()[0]; k.mark + ':' + k.getTag()"), "42:9");
    EXPECT_EQ(eval("__isObjectValid(k)"), "true");
    // Asking twice must give one object; otherwise properties a script sets on it would seem to
    // vanish.
    EXPECT_EQ(eval("holder.getChildren()[0] === k"), "true");

    holder->removeChild(child);  // the last reference: the native is destroyed
    EXPECT_EQ(eval("__isObjectValid(k)"), "false");
    EXPECT_EQ(eval("k.getTag()"), "throws: js_mosaic_BkNode_getTag : Invalid Native Object");
    // The script object no longer has a native, and collecting in that state must neither fail nor
    // take the object, which the global k still holds.
    fullAndShrinkingGC();
    EXPECT_EQ(eval("k.mark"), "42") << "the script still holds the object itself";
    holder->release();
    EXPECT_EQ(bkAlive, 0);
}

TEST_F(BindingObjectsTest, ObjectMadeByNewIsReleasedAtTheEndOfTheFrame) {
    ASSERT_EQ(eval("var n = new cc.BkNode(); n.setTag(3); n.getTag()"), "3");
    // Still alive although nothing retained it: the autoreleased reference lasts until the frame
    // ends.
    EXPECT_EQ(bkAlive, 1);
    endFrame();
    EXPECT_EQ(bkAlive, 0);
    EXPECT_EQ(eval("n.getTag()"), "throws: " + testing::freedNativeText("js_mosaic_BkNode_getTag", "cc.BkNode"));
    EXPECT_EQ(eval("__isObjectValid(n)"), "false");
    // The record goes with the native, even though the variable n still holds the script object.
    EXPECT_EQ(jsb_proxy_count(), 0u);
}

// Objects of script classes made with cc.Class.extend are plain objects (no
// slot for the record): they too must stay bound while objects move.
TEST_F(BindingObjectsTest, ExtendedObjectsStayBoundAcrossMovingGCs) {
    auto* holder = new BkNode();
    {
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue hv(cx, native_to_jsval(cx, holder));
        ASSERT_TRUE(JS_SetProperty(cx, g, "holder", hv));
    }
    // The ctor calls the base ctor on this, which binds a native to the object already made. hp is
    // kept in script and the tag in the native, both set to i, so a record that followed the wrong
    // object after a move would show up as a mismatch.
    ASSERT_EQ(eval("var Hero = cc.BkNode.extend({ctor: function (n) { cc.BkNode.prototype.ctor.call(this); "
                   "this.hp = n; this.setTag(n); }, hit: function () { return --this.hp; }});"
                   "for (var i = 0; i < 50; ++i) holder.addChild(new Hero(i)); 'ok'"),
              "ok");
    endFrame();
    EXPECT_EQ(holder->children.size(), 50u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(eval("for (var j = 0; j < 3000; ++j) ({junk: j}); 'ok'"), "ok");
        fullAndShrinkingGC();
    }
    // Counts the objects that pass all three checks: the prototype, the native's tag and the
    // script's hp. One mix-up would make it less than 50.
    EXPECT_EQ(eval("var ok = 0; var cs = holder.getChildren();"
                   "for (var i = 0; i < 50; ++i) if (cs[i] instanceof Hero && cs[i].getTag() === i && cs[i].hp === i) "
                   "++ok; ok"),
              "50");
    // Object 7 started with hp 7, so one hit through the script method leaves 6.
    EXPECT_EQ(eval("cs[7].hit()"), "6");
    EXPECT_EQ(eval("cc.BkNode.extend === cc.Class.extend && cc.BkSprite.extend === cc.Class.extend"), "true");
    // The holder had the only references to the 50 children, so they are destroyed with it. The
    // array cs keeps their script objects, whose methods must now refuse.
    holder->release();
    EXPECT_EQ(eval("cs[7].getTag()"), "throws: js_mosaic_BkNode_getTag : Invalid Native Object");
    EXPECT_EQ(bkAlive, 0);
}

TEST_F(BindingObjectsTest, UnreferencedObjectsAreCollectedWithTheirRecords) {
    ASSERT_EQ(eval("for (var i = 0; i < 100; ++i) new cc.BkNode(); 'ok'"), "ok");
    // No variable keeps these objects, yet each has its record until the frame ends, because the
    // native is still alive.
    EXPECT_EQ(jsb_proxy_count(), 100u);
    endFrame();
    // No collection was forced: destroying the natives is enough to remove their records.
    EXPECT_EQ(jsb_proxy_count(), 0u);
    EXPECT_EQ(bkAlive, 0);
    // Profiles are not Refs, so the end of a frame means nothing to them; the script object owns
    // the native, and a collection has to find it dead first.
    ASSERT_EQ(eval("for (var i = 0; i < 20; ++i) new cc.BkProfile(); 'ok'"), "ok");
    EXPECT_EQ(bkProfilesAlive, 20);
    fullAndShrinkingGC();
    EXPECT_EQ(bkProfilesAlive, 0) << "a script-owned native that is not a Ref goes with its script object";
    EXPECT_EQ(jsb_proxy_count(), 0u);
}

// Objects of Ref classes are made in the tenured heap, one after the other
// as the script makes them, and a GC (which empties the nursery first) leaves
// them where they are. Made in the nursery, the GC would have moved them in
// the order of its store buffer, scattering objects a script walks in order.
TEST_F(BindingObjectsTest, RefObjectsAreMadeTenuredInTheOrderTheScriptMadeThem) {
    constexpr int count = 2000;
    auto* holder = new BkNode();
    {
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue hv(cx, native_to_jsval(cx, holder));
        ASSERT_TRUE(JS_SetProperty(cx, g, "holder", hv));
    }
    // The junk between the nodes imitates a script that allocates as it goes. The array keeps the
    // nodes in creation order, which the address checks rely on.
    ASSERT_EQ(eval("var made = []; for (var i = 0; i < " + std::to_string(count) +
                   "; ++i) { var n = new cc.BkNode(); n.setTag(i); holder.addChild(n); made.push(n); "
                   "({junk: [i]}); } 'ok'"),
              "ok");
    endFrame();
    int inNursery = 0;
    // Reads the address of each object in made, in order, and counts those still in the nursery.
    // It stops early if an element cannot be read, which the size check then catches.
    auto addresses = [&] {
        std::vector<uintptr_t> out;
        JS::RootedObject made(cx, global("made"));
        for (int i = 0; made && i < count; ++i) {
            JS::RootedValue v(cx);
            if (!JS_GetElement(cx, made, static_cast<uint32_t>(i), &v) || !v.isObject()) break;
            JSObject* obj = &v.toObject();
            inNursery += js::gc::IsInsideNursery(JS::GCCellPtr(obj).asCell());
            // Kept as a number, so the collector does not update it when an object moves. That is
            // what makes the comparison before and after meaningful.
            out.push_back(reinterpret_cast<uintptr_t>(obj));
        }
        return out;
    };
    const std::vector<uintptr_t> before = addresses();
    // Must hold before the list is indexed below.
    ASSERT_EQ(before.size(), static_cast<size_t>(count));
    EXPECT_EQ(inNursery, 0);
    ASSERT_EQ(eval("for (var j = 0; j < 20000; ++j) ({junk: [j]}); 'ok'"), "ok");
    // A plain collection and not the shrinking one used elsewhere: compaction may move tenured
    // objects and would defeat the comparison.
    JS_GC(cx);
    EXPECT_EQ(addresses(), before) << "the GC moved them";
    // Each lies after the one made before it, but where an arena ends.
    int inOrder = 0;
    // Compares each address with the one before it. Of the 1999 pairs at least 1900 must ascend,
    // which leaves 99 for the places where one arena ends and another begins.
    for (int i = 1; i < count; ++i) inOrder += before[static_cast<size_t>(i)] > before[static_cast<size_t>(i) - 1];
    EXPECT_GE(inOrder, count * 95 / 100);
    // The order of addresses alone would not show a wrong binding, so each object must also still
    // reach the native with its own tag.
    EXPECT_EQ(eval("var ok = 0; for (var i = 0; i < made.length; ++i) if (made[i].getTag() === i) ++ok; ok"),
              std::to_string(count));
    holder->release();
    EXPECT_EQ(bkAlive, 0);
}

// The class of a native handed to scripts is its most derived bound class.
TEST_F(BindingObjectsTest, DynamicTypeChoosesThePrototype) {
    // One child has a bound class of its own; the other is of a class that was not bound, so the
    // lookup has to fall back to its base.
    auto* holder = new BkNode();
    auto* sprite = new BkSprite();
    auto* internal = new BkInternalSprite();
    holder->addChild(sprite, 0, 1);
    holder->addChild(internal, 0, 2);
    // The holder has its own references by now, so the test gives up the ones from new and the
    // children go with the holder.
    sprite->release();
    internal->release();
    {
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue hv(cx, native_to_jsval(cx, holder));
        ASSERT_TRUE(JS_SetProperty(cx, g, "holder", hv));
    }
    EXPECT_EQ(eval("var s = holder.getChildren()[0]; (s instanceof cc.BkSprite) + ':' + s.describe()"), "true:sprite");
    EXPECT_EQ(eval("var t = holder.getChildren()[1]; (t instanceof cc.BkSprite) + ':' + (t instanceof cc.BkNode)"),
              "false:true")
        << "an unbound subclass gets the declared class";
    EXPECT_EQ(eval("t.describe()"), "internal") << "virtual calls reach the override";
    // The same script object is reached through the parent link and the child list.
    EXPECT_EQ(eval("s.getParent() === holder && holder.getChildren()[0] === s"), "true");
    // Asking for it through a base class after its own class keeps the object.
    JSObject* viaBase = js_get_or_create_jsobject<BkNode>(cx, static_cast<BkNode*>(sprite));
    // Both lookups name the same native through different static types, so they must not make a
    // second script object for it.
    JSObject* viaOwn = js_get_or_create_jsobject<BkSprite>(cx, sprite);
    EXPECT_EQ(viaBase, viaOwn);
    // The answer follows the object's real type and not the template argument: asked as BkNode,
    // the sprite still gives the sprite's class.
    EXPECT_EQ(js_get_type_from_native<BkNode>(sprite), js_get_type_class<BkSprite>());
    EXPECT_EQ(js_get_type_from_native<BkNode>(internal), js_get_type_class<BkNode>());
    holder->release();
}

TEST_F(BindingObjectsTest, SecondRegistrationOfAClassKeepsTheFirst) {
    // The class entry that objects are made from. Its address and its jsclass are compared again
    // after the second registration.
    js_type_class* first = js_get_type_class<BkNode>();
    ASSERT_NE(first, nullptr);
    JSClass* before = first->jsclass;
    // Keeps the first constructor within reach, because registering again replaces cc.BkNode.
    EXPECT_EQ(eval("var old = cc.BkNode; 'ok'"), "ok");
    {
        BindingContext ctx(cx, core->getGlobalObject());
        // finish() answers null because the type already has a class. The script-side constructor
        // is still defined anew, as the checks below show.
        EXPECT_EQ(ctx.cls<BkNode>("cc", "BkNode").constructor().finish(), nullptr);
    }
    EXPECT_EQ(js_get_type_class<BkNode>(), first);
    EXPECT_EQ(first->jsclass, before);
    EXPECT_EQ(eval("cc.BkNode !== old"), "true") << "the constructor property is replaced";
    EXPECT_EQ(eval("new cc.BkNode() instanceof old"), "true") << "objects still take the first class's prototype";
}

TEST_F(BindingObjectsTest, PrototypeProperties) {
    EXPECT_EQ(eval("var p = cc.BkNode.prototype; p._className + ':' + p.__nativeObj + ':' + p.__is_ref"),
              "BkNode:true:true");
    // Bound as cc.BkProfile but named AudioProfile, and the function names in its error texts use
    // the latter too.
    EXPECT_EQ(eval("var q = cc.BkProfile.prototype; q._className + ':' + q.__is_ref"), "AudioProfile:false");
    EXPECT_EQ(eval("cc.BkLabel.prototype._className"), "Label");
    EXPECT_EQ(eval("Object.getPrototypeOf(cc.BkSprite.prototype) === cc.BkNode.prototype"), "true");
    EXPECT_EQ(eval("p.addChild.length + ':' + p.setTag.length + ':' + p.removeChild.length + ':' + p.ctor.length"),
              "1:1:1:0");
    // Unlike the marker properties, a bound method is permanent: delete answers false and the
    // method stays. It is enumerable all the same, so a for-in loop lists it.
    EXPECT_EQ(eval("p.propertyIsEnumerable('setTag') + ':' + (delete p.setTag) + ':' + typeof p.setTag"),
              "true:false:function");
    EXPECT_EQ(eval("typeof cc.BkNode.create + ':' + cc.BkNode.propertyIsEnumerable('create')"), "function:true");
    EXPECT_EQ(eval("typeof cc.BkTexture.prototype.ctor + ':' + typeof cc.BkTexture.extend"), "undefined:undefined")
        << "only extendable classes get ctor and extend";
}

TEST_F(BindingObjectsTest, ConstructorCallsCtorHookWithItsArguments) {
    // The hook gets the arguments of new, with the new object as this. Its setTag(a) only works
    // because the native is bound before the hook runs: the tag reads 4.
    EXPECT_EQ(eval("cc.BkNode.prototype._ctor = function (a, b) { this.args = [a, b].join(); this.setTag(a); };"
                   "var n = new cc.BkNode(4, 'x'); n.args + ':' + n.getTag()"),
              "4,x:4");
    // H defines no ctor and inherits the bound one, so construction through extend reaches the
    // same hook with its arguments.
    EXPECT_EQ(eval("var H = cc.BkNode.extend({}); var h = new H(8, 'y'); h.args + ':' + h.getTag()"), "8,y:8")
        << "ctor calls _ctor too";
    // The hook is removed first, since it would otherwise go on accepting the argument.
    EXPECT_EQ(eval("delete cc.BkNode.prototype._ctor; try { new cc.BkNode(1); } catch (e) { e.name + ': ' + e.message }"),
              "TypeError: cc.BkNode: takes no arguments (new cc.BkNode()), was given 1")
        << "without _ctor the arguments are never dropped: create takes none";
}

// A throwing _ctor fails the construction: never a success with an
// exception left pending.
TEST_F(BindingObjectsTest, ThrowingCtorHookFailsTheConstruction) {
    // The catch returns the hook's own message; if the error were swallowed, the snippet would
    // answer 'constructed'.
    EXPECT_EQ(eval("cc.BkNode.prototype._ctor = function () { throw new Error('bad ctor'); };"
                   "try { new cc.BkNode(); 'constructed' } catch (e) { e.message }"),
              "bad ctor");
    // The same hook is still installed, and this time the error has to pass through the
    // constructor made by extend.
    EXPECT_EQ(eval("var H = cc.BkNode.extend({}); try { new H(); 'constructed' } catch (e) { e.message }"), "bad ctor");
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    // The natives existed before the hook threw, and no script variable received them, so the end
    // of the frame has to clear them.
    endFrame();
    EXPECT_EQ(bkAlive, 0) << "the half-made natives go with the frame";
}

TEST_F(BindingObjectsTest, RefusedAndArgumentConstructors) {
    EXPECT_EQ(eval("try { new cc.BkTexture(); 'made' } catch (e) { e.name + ': ' + e.message }"),
              "TypeError: cc.BkTexture cannot be constructed with new");
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    {
        // BkInternalSprite had no class until now. finish() is not called: the class is complete
        // once the statement ends, as the script below relies on.
        BindingContext ctx(cx, core->getGlobalObject());
        ctx.cls<BkInternalSprite>("cc", "BkHidden").noConstructor();
    }
    EXPECT_EQ(eval("try { new cc.BkHidden(); 'made' } catch (e) { e.name + ': ' + e.message }"),
              "TypeError: cc.BkHidden cannot be constructed with new");
    EXPECT_EQ(eval("var l = new cc.BkLabel('hi', 12); l.getText() + ':' + l.getSize()"), "hi:12");
    // Arguments beyond those the constructor takes are ignored here, not refused.
    EXPECT_EQ(eval("new cc.BkLabel('hi', 12, 'ignored').getText()"), "hi");
    ::testing::internal::CaptureStdout();
    // The failed conversion also prints a report to standard output, so the capture is kept around
    // this one call.
    std::string missing = eval("new cc.BkLabel('hi')");
    std::string out = ::testing::internal::GetCapturedStdout();
    // No count error is raised: the size is converted from undefined, and it is the conversion
    // that fails.
    EXPECT_EQ(missing, "throws: js_mosaic_BkLabel_constructor : Error processing arguments")
        << "a missing argument reads as undefined";
    EXPECT_NE(out.find("Function: js_mosaic_BkLabel_constructor"), std::string::npos);
}

TEST_F(BindingObjectsTest, ScriptClassSyntaxGetsItsOwnPrototype) {
    // new Hero() has to use the prototype of the derived class. With cc.BkNode's own, instanceof
    // would fail and hp() would not exist, even though the native methods would work.
    EXPECT_EQ(eval("class Hero extends cc.BkNode { hp() { return 3; } }"
                   "var h = new Hero(); (h instanceof Hero) + ':' + h.hp() + ':' + (h.setTag(5), h.getTag())"),
              "true:3:5");
}

TEST_F(BindingObjectsTest, CreationFunctionsMakeNewObjects) {
    // Two calls must give two natives, each with its own script object.
    EXPECT_EQ(eval("var a = cc.BkNode.create(); var b = cc.BkNode.create(); (a !== b) + ':' + __isObjectValid(a)"),
              "true:true");
    EXPECT_EQ(bkAlive, 2);
    // One release each is expected here; an extra retain when wrapping the result would leave the
    // nodes alive.
    endFrame();
    EXPECT_EQ(bkAlive, 0) << "creation results stay autoreleased once, not twice";
    EXPECT_EQ(eval("__isObjectValid(a)"), "false");
}

TEST_F(BindingObjectsTest, FieldsOfANonRefClass) {
    // The defaults come from the native's own members and are read through accessors, not from
    // properties on the script object.
    EXPECT_EQ(eval("var p = new cc.BkProfile(); p.name + ':' + p.maxInstances"), "default:0");
    // Values are converted to the type of the field: 3.7 becomes 3 in the integer, and the text
    // '0.5' becomes the number 0.5.
    EXPECT_EQ(eval("p.name = 'music'; p.maxInstances = 3.7; p.minDelay = '0.5'; "
                   "p.name + ':' + p.maxInstances + ':' + p.minDelay"),
              "music:3:0.5");
    // 'soon' is not a number in any reading, so the setter refuses it with its own wording, which
    // speaks of the new value and not of arguments.
    EXPECT_EQ(eval("try { p.minDelay = 'soon'; } catch (e) { e.message }"),
              "js_mosaic_AudioProfile_set_minDelay : Error processing new value");
    // The getter is taken off the prototype and called on a plain object, which has no native
    // behind it.
    EXPECT_EQ(eval("try { Object.getOwnPropertyDescriptor(cc.BkProfile.prototype, 'name').get.call({}) } catch (e) "
                   "{ e.message }"),
              "js_mosaic_AudioProfile_get_name : Invalid Native Object");
    // Reads the native directly, to show that the assignment reached it and was not just stored on
    // the script object.
    auto* native = nativeOf<BkProfile>("p");
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->name, "music");
    EXPECT_EQ(nativeOf<BkNode>("p"), nullptr) << "a non-Ref is never taken for another class";
}

TEST_F(BindingObjectsTest, CallbacksCallTheScriptLaterAndReportTheirFailures) {
    // Inside the event callback this is the node, which is why the result can be read as n.got
    // afterwards.
    ASSERT_EQ(eval("var n = new cc.BkNode(); n.setOnEvent(function (v) { this.got = v * 2; });"
                   "n.setFilter(function (node) { return node === n; }); 'ok'"),
              "ok");
    auto* n = nativeOf<BkNode>("n");
    ASSERT_NE(n, nullptr);
    // Calling an empty function below would throw, so the test stops here if the setter stored
    // nothing.
    ASSERT_TRUE(n->onEvent);
    // Nothing in the script refers to the two functions any more, so the native callbacks must
    // keep them alive and follow them if they move.
    fullAndShrinkingGC();
    // Called from native code after the script has ended: 21 * 2 gives the 42 read next.
    n->onEvent(21);
    EXPECT_EQ(eval("n.got"), "42");
    EXPECT_TRUE(n->filter(n));
    // A null node is passed on to the script, where it does not equal n, so the filter answers
    // false.
    EXPECT_FALSE(n->filter(nullptr));
    // Replaces the filter with one that throws, and clears the event callback by giving it null.
    ASSERT_EQ(eval("n.setFilter(function () { throw new Error('in filter'); }); n.setOnEvent(null); 'ok'"), "ok");
    EXPECT_FALSE(n->onEvent) << "a value that is not a function clears the callback";
    // Cleared first, so the text found below can only come from the filter called next.
    core->clearLastError();
    EXPECT_FALSE(n->filter(n)) << "a callback that throws answers false";
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_NE(core->getLastError().find("in filter"), std::string::npos) << core->getLastError();
    // Drops what the callbacks hold while the script host is still running.
    n->onEvent = nullptr;
    n->filter = nullptr;
}

// --- Proxy records ------------------------------------------------------------

TEST_F(BindingObjectsTest, OneRecordPerNative) {
    // Follows one native through three bindings: to its own script object, then to a plain object
    // b, then to b again. After each there must be exactly one record, reachable from both sides.
    auto* native = new BkNode();
    JS::RootedObject a(cx, js_get_or_create_jsobject(cx, native));
    ASSERT_TRUE(a);
    JS::RootedObject b(cx, JS_NewPlainObject(cx));
    js_proxy* first = jsb_get_js_proxy(a);
    ASSERT_NE(first, nullptr);
    // Created through the normal path, the record of a Ref roots its script object for as long as
    // the native lives.
    EXPECT_TRUE(first->rooted);
    // Binds the same native to another object directly. The new record takes the place of the
    // first and is not rooted, so the count of rooted records falls to 0.
    js_proxy* second = jsb_new_proxy(native, b);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(jsb_get_native_proxy(native), second);
    EXPECT_EQ(jsb_get_js_proxy(a), nullptr) << "the earlier record went, with its root";
    EXPECT_EQ(jsb_get_js_proxy(b), second);
    EXPECT_EQ(jsb_proxy_count(), 1u);
    EXPECT_EQ(jsb_rooted_proxy_count(), 0u) << "no root outlives its record";
    // The same script object bound again: its earlier record goes too.
    js_proxy* third = jsb_new_proxy(native, b);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(jsb_get_js_proxy(b), third);
    // Lookup by native and lookup by object must agree; if they named different records, one of
    // them would be stale.
    EXPECT_EQ(jsb_get_native_proxy(native), third);
    EXPECT_EQ(jsb_proxy_count(), 1u);
    native->release();  // the destructor removes the record
    EXPECT_EQ(jsb_get_js_proxy(b), nullptr);
    EXPECT_EQ(jsb_proxy_count(), 0u);
}

// A rooted native that is no Ref, made by a script's making with no room
// left for its object: refused, and no record is left naming the native its
// caller then frees (the next native at that address would be handed it).
TEST_F(BindingObjectsTest, ARefusedRootedNonRefLeavesNoRecord) {
    // The account belongs to the whole process, so its limit is saved here and put back straight
    // after the attempt, before any check.
    ContentAccount& account = ContentAccount::process();
    const size_t limit = account.limit();
    js_type_class* typeClass = js_get_type_class<BkProfile>();
    ASSERT_NE(typeClass, nullptr);
    auto* native = new BkProfile();
    const size_t records = jsb_proxy_count();
    // Sets the limit to what is already in use, which leaves no room for the new object.
    account.setLimitForTesting(account.bytes());
    JSObject* made = nullptr;
    {
        // Lives only around this one attempt, so the rest of the test is not affected by it.
        RefusableMaking making;
        made = jsb_non_ref_create_jsobject_typed(cx, native, &typeid(BkProfile), typeClass,
                                                 "a refused profile");
    }
    account.setLimitForTesting(limit);
    // The refusal may leave an exception pending, and it must not leak into the checks or the
    // teardown.
    JS_ClearPendingException(cx);
    EXPECT_EQ(made, nullptr) << "made with no room left";
    EXPECT_EQ(jsb_get_native_proxy(native), nullptr) << "a record names the refused native";
    EXPECT_EQ(jsb_proxy_count(), records);
    // The refused native still belongs to the test. It is not a Ref, so it is deleted and not
    // released.
    delete native;
}

TEST_F(BindingObjectsTest, RebindingAScriptObjectFreesItsOldRecord) {
    auto* n1 = new BkNode();
    auto* n2 = new BkNode();
    JS::RootedObject obj(cx, js_get_or_create_jsobject(cx, n1));
    // Moves the script object from n1 to n2. The record passed in is the old one and must not be
    // used afterwards; the returned record replaces it.
    js_proxy* p = jsb_ref_rebind(cx, obj, jsb_get_js_proxy(obj), n1, n2, "mosaic::BkNode");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(jsb_get_js_proxy(obj), p);
    // Both directions are checked: n1 has no record left, and n2 leads to the new one.
    EXPECT_EQ(jsb_get_native_proxy(n1), nullptr);
    EXPECT_EQ(jsb_get_native_proxy(n2), p);
    EXPECT_TRUE(p->rooted);
    EXPECT_EQ(jsb_proxy_native_as<BkNode>(p), n2);
    // Destroying n1 makes it remove the record kept for its address. Since the rebind there is
    // none, so the object bound to n2 is left alone.
    n1->release();
    EXPECT_EQ(jsb_get_js_proxy(obj), p) << "the old native's death does not touch the new record";
    n2->release();
    EXPECT_EQ(jsb_get_js_proxy(obj), nullptr);
}

TEST_F(BindingObjectsTest, NullArgumentsAndUnknownNatives) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    JS::RootedObject none(cx);
    // Lives on the stack and is never given to a script, so it stands for a native without a
    // record.
    BkNode probe;
    // A record needs both a native and an object; with either one null, none is made.
    EXPECT_EQ(jsb_new_proxy(static_cast<Ref*>(nullptr), obj), nullptr);
    EXPECT_EQ(jsb_new_proxy(&probe, none), nullptr);
    EXPECT_EQ(jsb_get_native_proxy(&probe), nullptr);
    EXPECT_EQ(jsb_get_js_proxy(obj), nullptr);
    // Removing what was never recorded must do nothing, for a direct removal and for the one a
    // native's death would trigger.
    jsb_unroot_and_remove_proxy(cx, &probe);
    core->removeScriptObjectByObject(&probe);
    EXPECT_EQ(jsb_proxy_count(), 0u);
}

TEST_F(BindingObjectsTest, RootObjectDoesNotTakeAwayTheProxyRoot) {
    auto* native = new BkNode();
    ASSERT_TRUE(js_get_or_create_jsobject(cx, native));
    // Sets a flag on the native that is separate from the root its record holds. Undoing the first
    // must not undo the second.
    core->rootObject(native);
    EXPECT_TRUE(native->_rooted);
    core->unrootObject(native);
    EXPECT_FALSE(native->_rooted);
    js_proxy* p = jsb_get_native_proxy(native);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->rooted);
    // If the record had lost its root, the script object could be collected here, since no script
    // variable refers to it.
    fullAndShrinkingGC();
    EXPECT_EQ(jsb_get_native_proxy(native), p) << "still rooted while the native lives";
    native->release();
}

TEST_F(BindingObjectsTest, ScriptReferenceOperationsCallTheStartupFunctions) {
    ASSERT_EQ(eval("globalThis.jsb = {}; var calls = []; jsb.registerNativeRef = function (o, t) { calls.push('reg:' + (o === jsb._root) + "
                   "':' + (t === target)); }; jsb.unregisterNativeRef = function (o, t) { calls.push('unreg:' + "
                   "(o === owner)); }; jsb.unregisterAllNativeRefs = function (o) { calls.push('all:' + (o === "
                   "owner)); }; var owner = new cc.BkNode(); var target = new cc.BkNode(); owner.addChild(target); "
                   "'ok'"),
              "ok");
    auto* owner = nativeOf<BkNode>("owner");
    auto* target = nativeOf<BkNode>("target");
    // Has no script object. Rooting it below must therefore not reach the script, or calls would
    // hold a fourth entry.
    BkNode unbound;
    // Rooting is expressed as a reference from jsb._root to the target, which the first entry
    // confirms with "reg:true:true".
    core->rootScriptObject(target);
    core->rootScriptObject(&unbound);
    core->releaseScriptObject(owner, target);
    core->releaseAllNativeRefs(owner);
    EXPECT_EQ(eval("calls.join()"), "reg:true:true,unreg:true,all:true");
}

TEST_F(BindingObjectsTest, ParseConfigCallsTheScriptHandlerWhenDefined) {
    // No handler is defined yet, so the configuration counts as not handled.
    EXPECT_FALSE(core->parseConfig(ScriptEngineProtocol::ConfigType::STUDIO, "cfg"));
    ASSERT_EQ(eval("var got = ''; globalThis.__onParseConfig = function (t, s) { got = t + ':' + s; }; 'ok'"), "ok");
    // The handler returns nothing, yet the answer is true: it says that the handler ran without an
    // error, not what it returned.
    EXPECT_TRUE(core->parseConfig(ScriptEngineProtocol::ConfigType::STUDIO, "{\"a\": 1}"));
    EXPECT_EQ(eval("got"), "1:{\"a\": 1}");
    ASSERT_EQ(eval("__onParseConfig = function () { throw new Error('bad config'); }; 'ok'"), "ok");
    // An error thrown in the handler turns into false for the native caller and must not stay
    // pending on the context.
    EXPECT_FALSE(core->parseConfig(ScriptEngineProtocol::ConfigType::NONE, ""));
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

TEST_F(BindingObjectsTest, RootScriptObjectWithoutRecordCreatesNoRoot) {
    BkNode unbound;
    core->rootScriptObject(&unbound);
    // The expression gives "true" only while jsb does not exist at all. If it existed, the answer
    // would be the type of jsb._root, so this also shows that the call did not create jsb.
    EXPECT_EQ(eval("typeof jsb === 'undefined' || typeof jsb._root"), "true");
}

TEST_F(BindingObjectsTest, FinalizeHookOwnersSurviveMovingGCs) {
    // Plain objects with no native: the hook is the key of the entry, and the owner is what it
    // leads to.
    ASSERT_EQ(eval("var hook = {}; var owner = {name: 'first'}; var other = {name: 'second'}; 'ok'"), "ok");
    jsb_register_finalize_hook(global("hook"), global("owner"));
    jsb_register_finalize_hook(global("hook"), global("other"));  // an existing entry stays
    // The collection may move both the hook and its owner, so the entry has to be found under the
    // hook's new address and give the owner's new one.
    fullAndShrinkingGC();
    JS::RootedObject found(cx, jsb_get_and_remove_hook_owner(global("hook")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found.get(), global("owner"));
    EXPECT_EQ(jsb_get_and_remove_hook_owner(global("hook")), nullptr) << "the entry was erased";
    ASSERT_EQ(eval("var lost = {}; 'ok'"), "ok");
    jsb_register_finalize_hook(global("lost"), global("owner"));
    // Drops the last script reference to the hook. The entry must not keep it alive.
    ASSERT_EQ(eval("lost = null; 'ok'"), "ok");
    fullAndShrinkingGC();  // a dead hook's entry goes with it, without touching it
}

// --- Containers -------------------------------------------------------------------

TEST_F(BindingObjectsTest, VectorAndMapConversions) {
    // A native that is bound but is not a node, so the list below can hold one of the wrong class.
    auto* texture = new BkTexture();
    {
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue tv(cx, native_to_jsval(cx, texture));
        ASSERT_TRUE(JS_SetProperty(cx, g, "tex", tv));
    }
    ASSERT_EQ(eval("var a = new cc.BkNode(); var b = new cc.BkSprite(); 'ok'"), "ok");
    // Declared outside the block so that the array stays rooted while it is converted, and so that
    // it can take the second array later.
    JS::RootedValue arr(cx);
    {
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue v(cx);
        ASSERT_TRUE(core->evalString("[a, 5, {}, tex, null, b]", &v));
        arr = v;
    }
    auto* existing = new BkNode();
    Vector<BkNode*> out;
    // An element already in the vector shows that conversion appends and does not replace, and
    // that a refusal leaves the earlier contents alone.
    out.pushBack(existing);
    EXPECT_FALSE(jsval_to_ccvector<BkNode*>(cx, arr, &out))
        << "numbers, plain objects, null and natives of another class refuse the list";
    ASSERT_EQ(out.size(), 1u) << "a refused list appends nothing";
    // The node a comes first in the list and is accepted before the 5 is met. A count of 2 here
    // would mean that the refused conversion still held it.
    EXPECT_EQ(nativeOf<BkNode>("a")->getReferenceCount(), 1u) << "nor keeps what it took before the refusal";
    {
        JS::RootedValue v(cx);
        ASSERT_TRUE(core->evalString("[a, b]", &v));
        arr = v;
    }
    // The list [a, b] now holds nodes only, so its two elements follow the one already there,
    // which makes 3.
    ASSERT_TRUE(jsval_to_ccvector<BkNode*>(cx, arr, &out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.at(0), existing);
    EXPECT_EQ(out.at(1), nativeOf<BkNode>("a"));
    EXPECT_EQ(out.at(2), static_cast<BkNode*>(nativeOf<BkSprite>("b")));
    EXPECT_EQ(out.at(1)->getReferenceCount(), 2u) << "retained by the vector";
    JS::RootedValue notArray(cx, JS::Int32Value(3));
    EXPECT_FALSE(jsval_to_ccvector<BkNode*>(cx, notArray, &out));

    // The node named existing has had no script object so far and gets one here, so the script can
    // only check its class, while a and b are compared by identity.
    JS::RootedValue back(cx, ccvector_to_jsval(cx, out));
    JS::RootedObject g(cx, core->getGlobalObject());
    ASSERT_TRUE(JS_SetProperty(cx, g, "back", back));
    EXPECT_EQ(eval("back.length + ':' + (back[1] === a) + ':' + (back[2] === b) + ':' + (back[0] instanceof "
                   "cc.BkNode)"),
              "3:true:true:true");
    Vector<BkNode*> empty;
    // An empty vector must become a real array of length 0, not null, so a script can loop over it
    // without a check.
    JS::RootedValue emptyArr(cx, ccvector_to_jsval(cx, empty));
    ASSERT_TRUE(JS_SetProperty(cx, g, "emptyArr", emptyArr));
    EXPECT_EQ(eval("Array.isArray(emptyArr) && emptyArr.length === 0"), "true");

    Map<std::string, BkNode*> map;
    map.insert("first", out.at(1));
    map.insert("", out.at(2));
    map.insert("caf\xc3\xa9", existing);
    // The map becomes a plain object and not an array. The accented key is UTF-8 on the native
    // side and must come back as the same bytes. The script sorts the keys before comparing, so
    // the map's own order does not matter.
    JS::RootedValue mv(cx, ccmap_string_key_to_jsval(cx, map));
    ASSERT_TRUE(JS_SetProperty(cx, g, "mv", mv));
    EXPECT_EQ(eval("Array.isArray(mv) + ':' + Object.keys(mv).sort().join() + ':' + (mv.first === a)"),
              "false:caf\xc3\xa9,first:true");
    // The vector gives up its references here, while the map keeps its own until the end of the
    // test.
    out.clear();
    existing->release();
    texture->release();
}

// --- Host life ----------------------------------------------------------------

TEST_F(BindingObjectsTest, ResetLeavesNoStaleWrappersAndRegistersAgain) {
    // The test's own reference carries this node across the restart, so its old script object has
    // to be forgotten while the native lives on.
    auto* survivor = new BkNode();
    ASSERT_TRUE(js_get_or_create_jsobject(cx, survivor));
    ASSERT_EQ(eval("var n = new cc.BkNode(); 'ok'"), "ok");
    // One record for the survivor and one for the node made by the script.
    EXPECT_EQ(jsb_proxy_count(), 2u);
    core->cleanup();
    EXPECT_EQ(jsb_proxy_count(), 0u);
    EXPECT_EQ(jsb_get_native_proxy(survivor), nullptr) << "no wrapper of the dead runtime";
    // The classes must be forgotten too: a type that still had an entry would keep the old one
    // when registered again, and that entry belongs to the runtime just destroyed.
    EXPECT_TRUE(jsb_type_map().empty());
    // The steps of a first start, in the same order: the callback must be added before start() for
    // the classes to be there afterwards.
    core->initRegister();
    core->addRegisterCallback(bkRegisterClasses);
    core->start();
    // The fixture's context pointer belonged to the old runtime, and eval and the handles below
    // need the new one.
    cx = core->getGlobalContext();
    EXPECT_NE(js_get_type_class<BkNode>(), nullptr);
    // The survivor gets a new script object in the new runtime, bound to the same native.
    JS::RootedObject again(cx, js_get_or_create_jsobject(cx, survivor));
    ASSERT_TRUE(again);
    JS::RootedObject g(cx, core->getGlobalObject());
    JS::RootedValue v(cx, JS::ObjectValue(*again));
    ASSERT_TRUE(JS_SetProperty(cx, g, "s", v));
    // Setting and reading the tag shows that the new object reaches a working native through the
    // newly registered prototype.
    EXPECT_EQ(eval("s.setTag(2); (s instanceof cc.BkNode) + ':' + s.getTag()"), "true:2");
    survivor->release();
    endFrame();
}

// --- A real engine class ----------------------------------------------------------

class SchedulerBindingTest : public BindingHostTest {
    // Adds the engine's own scheduler bindings to the test classes.
    void registerMore() override { core->addRegisterCallback(register_mosaic_Scheduler); }
};

TEST_F(SchedulerBindingTest, ScriptSchedulerRunsQueuedFunctionsOnUpdate) {
    EXPECT_EQ(eval("var s = new cc.Scheduler(); s.setTimeScale(2); s.getTimeScale()"), "2");
    // Queues four things: a count, a throw, a count, and a 5, which is no function. Nothing runs
    // before update(), so ran is still 0.
    EXPECT_EQ(eval("var ran = 0; s.performFunctionInMainThread(function () { ++ran; });"
                   "s.performFunctionInMainThread(function () { throw new Error('queued'); });"
                   "s.performFunctionInMainThread(function () { ++ran; }); s.performFunctionInMainThread(5); ran"),
              "0");
    // The first and third functions count, which gives 2. The 5 was accepted when queued and does
    // no harm here.
    EXPECT_EQ(eval("s.update(0.1); ran"), "2") << "a throwing function does not stop the later ones";
    // Still 2: the first update emptied the queue, so nothing runs twice.
    EXPECT_EQ(eval("s.update(0.1); ran"), "2");
    EXPECT_EQ(eval("try { s.performFunctionInMainThread() } catch (e) { e.message }"),
              "js_mosaic_Scheduler_performFunctionInMainThread : wrong number of arguments: 0, was expecting 1");
    // NaN is refused when the argument is converted, so it never becomes the time scale.
    EXPECT_EQ(eval("try { s.setTimeScale(NaN) } catch (e) { e.message }"),
              "js_mosaic_Scheduler_setTimeScale : Error processing arguments");
    EXPECT_EQ(eval("cc.Scheduler.prototype._className + ':' + cc.Scheduler.prototype.__is_ref"), "Scheduler:true");
    // The scheduler was made by a script and nothing native retained it, so it goes at the end of
    // the frame while s still names its script object.
    endFrame();
    EXPECT_EQ(eval("try { s.getTimeScale() } catch (e) { e.message }"),
              testing::freedNativeText("js_mosaic_Scheduler_getTimeScale", "cc.Scheduler"));
}

}  // namespace binding_objects_test
}  // namespace mosaic
