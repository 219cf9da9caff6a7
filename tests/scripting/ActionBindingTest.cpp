/*
 * Defines the script-side action classes on a test host and checks them in two ways: by what a
 * script call returns or throws, and by what a finished action has done to a node. The fixture
 * publishes one native node to scripts as the global `node`. Call cases go through eval and
 * compare text. Run cases leave an action in the global `a`, which runToEnd() fetches as a native
 * pointer and steps by hand before nodeState() turns the node into one string. The remaining tests
 * mix script and native code to check callbacks, reference counts and actions that nobody retains.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/ActionBindings.h"
#include "engine/scripting/js-bindings/auto/ActionIntervalBindings.h"
#include "tests/scripting/BindingTestSupport.h"
#include "tests/support/FreedNativeText.h"

namespace mosaic {
namespace action_binding_test {

// The action classes in the module's order, behind a bare cc.Node that
// lets scripts hand a native node to the actions.
void actionBindingRegister(JSContext* cx, JS::HandleObject global) {
    // Keep a parent ahead of the classes whose prototypes chain to it: MoveBy comes before MoveTo,
    // SkewTo before SkewBy, ScaleTo before ScaleBy. The direction differs from pair to pair, so
    // look up the base before inserting a new class.
    BindingContext ctx(cx, global);
    js_mosaic_Action_register(ctx);
    js_mosaic_FiniteTimeAction_register(ctx);
    // Only the constructor is bound here, so these registrations give scripts no way to read the
    // node's position or opacity. That is why the tests read the node's state natively.
    ctx.cls<Node>("cc", "Node").constructor();
    js_mosaic_ActionInterval_register(ctx);
    js_mosaic_MoveBy_register(ctx);
    js_mosaic_MoveTo_register(ctx);
    js_mosaic_JumpBy_register(ctx);
    js_mosaic_SkewTo_register(ctx);
    js_mosaic_SkewBy_register(ctx);
    js_mosaic_FadeTo_register(ctx);
    js_mosaic_FadeIn_register(ctx);
    js_mosaic_FadeOut_register(ctx);
    js_mosaic_DelayTime_register(ctx);
    js_mosaic_RepeatForever_register(ctx);
    js_mosaic_TintBy_register(ctx);
    js_mosaic_ActionFloat_register(ctx);
    js_mosaic_Blink_register(ctx);
    js_mosaic_JumpTo_register(ctx);
    js_mosaic_Repeat_register(ctx);
    js_mosaic_TintTo_register(ctx);
    js_mosaic_TargetedAction_register(ctx);
    js_mosaic_RotateTo_register(ctx);
    js_mosaic_BezierBy_register(ctx);
    js_mosaic_BezierTo_register(ctx);
    js_mosaic_ScaleTo_register(ctx);
    js_mosaic_Spawn_register(ctx);
    js_mosaic_Follow_register(ctx);
    js_mosaic_Animate_register(ctx);
    js_mosaic_ReverseTime_register(ctx);
    js_mosaic_ScaleBy_register(ctx);
    js_mosaic_RotateBy_register(ctx);
    js_mosaic_Sequence_register(ctx);
    js_mosaic_Speed_register(ctx);
}

// Host fixture with the action classes and a ready node. It serves plain tests directly and is the
// base of the two table-driven fixtures below, so a change to the node's starting values shifts
// the expected text of the run table as well.
class ActionBindingHost : public BindingHostTest {
protected:
    // Hands the function over as a callback instead of calling it, because it needs the context
    // and the global object that the core passes in.
    void registerMore() override { core->addRegisterCallback(actionBindingRegister); }

    // The base set-up has to come first: the code after it already uses the context, the core and
    // the bound Node class. An ASSERT that fails in here skips the test body, while TearDown still
    // runs.
    void SetUp() override {
        BindingHostTest::SetUp();
        node = Node::create();
        // The fixture's own reference, given back in TearDown. It keeps the node alive when a test
        // calls endFrame(), which drops objects that nothing retains.
        node->retain();
        // Position z and opacity get values that an action is unlikely to produce by accident. A z
        // of 7 afterwards means the action left it alone, while MoveTo with a 2D point brings it
        // to 0. An opacity of 100 can be told apart from both ends of a fade, 0 and 255.
        node->setPosition3D(Vec3(0, 0, 7));
        node->setOpacity(100);
        JS::RootedObject g(cx, core->getGlobalObject());
        // The wrapper object is created in the context's current realm, so the global's realm is
        // entered before the conversion. The global and the value are rooted because creating
        // objects can start a collection.
        JSAutoRealm realm(cx, g);
        JS::RootedValue nv(cx, native_to_jsval(cx, node));
        ASSERT_TRUE(nv.isObject());
        ASSERT_TRUE(JS_SetProperty(cx, g, "node", nv));
    }
    // Undoes SetUp in reverse order: the node's reference is dropped while the host still exists.
    void TearDown() override {
        node->release();
        BindingHostTest::TearDown();
    }

    // Runs the action of global `a` on the node to its end, in two steps.
    void runToEnd(float seconds) {
        // Looks `a` up on each call, so a test may assign a new action to the same global and run
        // again. A failed ASSERT below leaves only this helper, and the calling test carries on to
        // its own expectations.
        auto* a = nativeOf<Action>("a");
        ASSERT_NE(a, nullptr);
        a->startWithTarget(node);
        // Gives the action an update at time zero before any time passes. With seconds = 2 the
        // three steps land at 0, 1 and 2.001, which is why the first ActionFloat test sees exactly
        // three values.
        a->step(0);
        a->step(seconds / 2);
        // The extra millisecond pushes the total past the end, so rounding in the two halves
        // cannot leave the action just short of it. The expected states are still exact end
        // values, because an interval action does not run beyond its duration.
        a->step(seconds / 2 + 0.001f);
    }
    // Puts the whole visible state into one string, so a case also fails when an action changes a
    // property it should have left alone, not only when its own property is wrong.
    std::string nodeState() const {
        char text[256];
        const Color3B& c = node->getColor();
        // %g drops trailing zeros, so 10.0f prints as 10 and the expected strings stay short. The
        // byte-sized opacity and colour parts are cast to int to match %d. The order and spacing
        // here are the format of ActionRunCase::state, so a change means editing every row of that
        // table.
        std::snprintf(text, sizeof text, "pos %g,%g,%g op %d rgb %d,%d,%d scale %g,%g,%g rot %g skew %g,%g vis %d",
                      node->getPositionX(), node->getPositionY(), node->getPositionZ(), int(node->getOpacity()),
                      int(c.r), int(c.g), int(c.b), node->getScaleX(), node->getScaleY(), node->getScaleZ(),
                      node->getRotation(), node->getSkewX(), node->getSkewY(), int(node->isVisible()));
        return text;
    }

    // The same native object that scripts see as `node`, so what an action does to one is visible
    // through the other. It is valid from SetUp to TearDown through the reference taken there.
    Node* node = nullptr;
};

// --------------------------------------------------------------- the interface

struct ActionCallCase {
    // Evaluated as one script, and the value of its last expression is what gets compared. Rows
    // with several results join them into one string.
    const char* call;
    // The result as text, or "throws: " followed by the message when the script throws. Array
    // join() writes null and undefined as nothing, so ",,-1,true" stands for two empty results
    // followed by -1 and true, and "true," ends in an empty one.
    const char* expect;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter.
// Without it the struct would be printed as raw bytes, which tells nothing about the failing row.
void PrintTo(const ActionCallCase& c, std::ostream* os) { *os << c.call; }

class ActionCallTest : public ActionBindingHost, public ::testing::WithParamInterface<ActionCallCase> {};

TEST_P(ActionCallTest, Case) {
    EXPECT_EQ(eval(GetParam().call), GetParam().expect) << GetParam().call;
    // eval must have turned a throw into text and cleared it. An exception left pending on the
    // context would surface in some later, unrelated engine call.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

// Count errors come in two forms, one that names the counts and one that does not. The bare form
// also appears when the count fits but no accepted form matches the types: cc.MoveBy.create(1, 5)
// passes two arguments, but 5 is no point. Refusals by the engine itself are not exceptions; they
// show as false from an initialiser or null from create. The durations follow from composition:
// Sequence adds (1 + 2 = 3), Spawn takes the longest (1 and 4 give 4) and Repeat multiplies (1
// times 3 = 3).
INSTANTIATE_TEST_SUITE_P(
    Table, ActionCallTest,
    mosaic_params::Values(
        // Construction and the class tree.
        ActionCallCase{"new cc.ActionInterval()", "throws: cc.ActionInterval cannot be constructed with new"},
        ActionCallCase{"new cc.FiniteTimeAction()", "throws: cc.FiniteTimeAction cannot be constructed with new"},
        ActionCallCase{"var s = new cc.Sequence(); s instanceof cc.ActionInterval && s instanceof cc.Action", "true"},
        ActionCallCase{"Object.getPrototypeOf(cc.MoveTo.prototype) === cc.MoveBy.prototype &&"
                       " Object.getPrototypeOf(cc.SkewBy.prototype) === cc.SkewTo.prototype &&"
                       " Object.getPrototypeOf(cc.JumpTo.prototype) === cc.JumpBy.prototype &&"
                       " Object.getPrototypeOf(cc.BezierTo.prototype) === cc.BezierBy.prototype &&"
                       " Object.getPrototypeOf(cc.ScaleBy.prototype) === cc.ScaleTo.prototype &&"
                       " Object.getPrototypeOf(cc.FadeOut.prototype) === cc.FadeTo.prototype &&"
                       " Object.getPrototypeOf(cc.ActionInterval.prototype) === cc.FiniteTimeAction.prototype &&"
                       " Object.getPrototypeOf(cc.Speed.prototype) === cc.Action.prototype",
                       "true"},
        ActionCallCase{"[cc.Sequence.extend === cc.Class.extend, cc.BezierTo.extend === cc.Class.extend,"
                       " cc.Action.extend === cc.Class.extend, cc.Follow.extend === cc.Class.extend,"
                       " typeof cc.ActionInterval.extend, typeof cc.Speed.extend, cc.Speed.prototype.hasOwnProperty('ctor'),"
                       " cc.MoveTo.prototype.hasOwnProperty('ctor'), cc.ActionInterval.prototype.hasOwnProperty('ctor'),"
                       " cc.FiniteTimeAction.prototype.hasOwnProperty('ctor')].join()",
                       "true,true,true,true,undefined,undefined,false,true,false,false"},
        ActionCallCase{"var got; cc.Sequence.prototype._ctor = function (x, y) { got = x + y; };"
                       " new cc.Sequence(2, 3); delete cc.Sequence.prototype._ctor; got",
                       "5"},
        ActionCallCase{"[cc.MoveTo.prototype._className, cc.ActionInterval.prototype._className,"
                       " cc.ActionFloat.prototype.__is_ref, typeof cc.Sequence.create, typeof cc.BezierBy.create,"
                       " cc.MoveBy.create.length, cc.JumpBy.prototype.initWithDuration.length].join()",
                       "MoveTo,ActionInterval,true,undefined,undefined,2,4"},
        // Action base rows.
        ActionCallCase{"var a = new cc.Action(); [a.clone(), a.reverse(), a.getTag(), a.isDone()].join()", ",,-1,true"},
        ActionCallCase{"var a = new cc.Action(); a.setFlags(4294967295); a.getFlags()", "4294967295"},
        ActionCallCase{"var a = new cc.Action(); a.setTarget(node); var t = a.getTarget() === node;"
                       " a.setTarget(null); [t, a.getTarget()].join()",
                       "true,"},
        ActionCallCase{"new cc.Action().setTarget({})", "throws: Invalid Native Object"},
        ActionCallCase{"new cc.Action().setTarget(5)", "throws: js_mosaic_Action_setTarget : Error processing arguments"},
        ActionCallCase{"new cc.Action().setTarget(new cc.Sequence())",
                       "throws: js_mosaic_Action_setTarget : Error processing arguments"},
        ActionCallCase{"new cc.Action().step()",
                       "throws: js_mosaic_Action_step : wrong number of arguments: 0, was expecting 1"},
        ActionCallCase{"cc.FiniteTimeAction.prototype.getDuration.call(cc.DelayTime.create(3))", "3"},
        // Speed and Follow.
        ActionCallCase{"var s = cc.Speed.create(cc.DelayTime.create(1), 1); s._setSpeed(2);"
                       " [s._getSpeed(), typeof s.getSpeed, typeof s.setSpeed, s instanceof cc.Speed].join()",
                       "2,undefined,undefined,true"},
        ActionCallCase{"new cc.Speed()._setSpeed()",
                       "throws: js_mosaic_Speed_setSpeed : wrong number of arguments: 0, was expecting 1"},
        ActionCallCase{"cc.Speed.create(cc.DelayTime.create(1))", "throws: js_mosaic_Speed_create : wrong number of arguments"},
        ActionCallCase{"cc.Speed.create(cc.DelayTime.create(1), 2).getInnerAction() instanceof cc.DelayTime", "true"},
        ActionCallCase{"var f = cc.Follow.create(node); [f instanceof cc.Follow, f.isBoundarySet()].join()", "true,false"},
        ActionCallCase{"cc.Follow.create(node, {x: 0, y: 0, width: 10, height: 10}).isBoundarySet()", "true"},
        ActionCallCase{"cc.Follow.create(node, {x: 0, y: 0, width: 10, height: 10}, 3)",
                       "throws: js_mosaic_Follow_create : wrong number of arguments"},
        ActionCallCase{"new cc.Follow().initWithTarget()",
                       "throws: js_mosaic_Follow_initWithTarget : wrong number of arguments: 0, was expecting 1"},
        ActionCallCase{"new cc.Follow().initWithTarget(null)", "false"},
        // ActionInterval.
        ActionCallCase{"var d = cc.DelayTime.create(2); d.setAmplitudeRate(5); [d.getAmplitudeRate(), d.getElapsed(),"
                       " d.initWithDuration(4), d.getDuration()].join()",
                       "0,0,true,4"},
        ActionCallCase{"cc.DelayTime.create(2).initWithDuration('x')",
                       "throws: js_mosaic_ActionInterval_initWithDuration : Error processing arguments"},
        // Composition.
        ActionCallCase{"var s = new cc.Sequence(); [s.init([cc.DelayTime.create(1), cc.DelayTime.create(2)]),"
                       " s.getDuration()].join()",
                       "true,3"},
        // An element that is no action refuses the list: the sequence would
        // run without it.
        ActionCallCase{"var s = new cc.Sequence(); s.init([cc.DelayTime.create(1), 5, cc.DelayTime.create(2)])",
                       "throws: js_mosaic_Sequence_init : Error processing arguments"},
        // The engine refuses an empty list rather than leave both slots unfilled.
        ActionCallCase{"new cc.Sequence().init([])", "false"},
        ActionCallCase{"new cc.Sequence().init(cc.DelayTime.create(1))",
                       "throws: js_mosaic_Sequence_init : Error processing arguments"},
        ActionCallCase{"var s = new cc.Spawn(); [s.initWithTwoActions(cc.DelayTime.create(1), cc.DelayTime.create(4)),"
                       " s.getDuration()].join()",
                       "true,4"},
        ActionCallCase{"new cc.Spawn().initWithTwoActions(cc.DelayTime.create(1))",
                       "throws: js_mosaic_Spawn_initWithTwoActions : wrong number of arguments: 1, was expecting 2"},
        ActionCallCase{"var r = cc.Repeat.create(cc.DelayTime.create(1), 3); [r.getDuration(),"
                       " r.getInnerAction() instanceof cc.DelayTime].join()",
                       "3,true"},
        ActionCallCase{"var r = new cc.Repeat(); [r.getInnerAction(), r.initWithAction(cc.DelayTime.create(2), 2),"
                       " r.getDuration()].join()",
                       ",true,4"},
        ActionCallCase{"var r = cc.RepeatForever.create(cc.DelayTime.create(1)); r.setInnerAction(null);"
                       " r.getInnerAction()",
                       "null"},
        ActionCallCase{"cc.RepeatForever.create(new cc.Action())",
                       "throws: js_mosaic_RepeatForever_create : Error processing arguments"},
        ActionCallCase{"cc.Repeat.create(cc.DelayTime.create(1))", "throws: js_mosaic_Repeat_create : wrong number of arguments"},
        // Rotate, move: the order of the forms.
        ActionCallCase{"cc.RotateTo.create(1, 'abc')", "throws: js_mosaic_RotateTo_create : wrong number of arguments"},
        ActionCallCase{"cc.RotateBy.create(1)", "throws: js_mosaic_RotateBy_create : wrong number of arguments"},
        ActionCallCase{"new cc.RotateTo().initWithDuration(1, 90)",
                       "throws: js_mosaic_RotateTo_initWithDuration : wrong number of arguments"},
        ActionCallCase{"new cc.RotateTo().initWithDuration(1, {x: 0, y: 0, z: 90})", "true"},
        ActionCallCase{"new cc.RotateBy().initWithDuration(1, 90)", "true"},
        ActionCallCase{"cc.MoveBy.create(NaN, {x: 1, y: 2})", "throws: js_mosaic_MoveBy_create : wrong number of arguments"},
        ActionCallCase{"cc.MoveBy.create(1, 5)", "throws: js_mosaic_MoveBy_create : wrong number of arguments"},
        ActionCallCase{"new cc.MoveTo().initWithDuration(1)",
                       "throws: js_mosaic_MoveTo_initWithDuration : wrong number of arguments"},
        ActionCallCase{"cc.MoveTo.create(1, {x: 1, y: 2}) instanceof cc.MoveTo", "true"},
        // Skew and jump.
        ActionCallCase{"cc.SkewTo.create(1, 2)", "throws: js_mosaic_SkewTo_create : wrong number of arguments"},
        ActionCallCase{"new cc.JumpBy().initWithDuration(1, {x: 0, y: 0}, 50, -1)", "false"},
        // A creation whose initialiser refuses gives null, never a failure.
        ActionCallCase{"cc.JumpBy.create(1, {x: 0, y: 0}, 50, -1)", "null"},
        ActionCallCase{"new cc.JumpTo().initWithDuration(1, {x: 0}, 50, 1)",
                       "throws: js_mosaic_JumpTo_initWithDuration : Error processing arguments"},
        // Scale, blink, fade, tint.
        ActionCallCase{"cc.ScaleTo.create(1)", "throws: js_mosaic_ScaleTo_create : wrong number of arguments"},
        ActionCallCase{"cc.ScaleBy.create(1, 'x')", "throws: js_mosaic_ScaleBy_create : wrong number of arguments"},
        ActionCallCase{"typeof cc.ScaleBy.prototype.initWithDuration === 'function' &&"
                       " !cc.ScaleBy.prototype.hasOwnProperty('initWithDuration')",
                       "true"},
        ActionCallCase{"new cc.Blink().initWithDuration(1, -1)", "false"},
        ActionCallCase{"cc.TintTo.create(1, 255, 0)", "throws: js_mosaic_TintTo_create : wrong number of arguments"},
        ActionCallCase{"cc.TintBy.create(1, 2, 3)", "throws: js_mosaic_TintBy_create : wrong number of arguments"},
        ActionCallCase{"cc.FadeIn.create()", "throws: js_mosaic_FadeIn_create : wrong number of arguments"},
        ActionCallCase{"cc.FadeIn.create(1).setReverseAction(new cc.Action())",
                       "throws: js_mosaic_FadeIn_setReverseAction : Error processing arguments"},
        ActionCallCase{"cc.FadeOut.create(1).setReverseAction(cc.FadeIn.create(1))", "undefined"},
        // Animate, targeted action, reverse time.
        ActionCallCase{"var m = new cc.Animate(); [m.getAnimation(), m.getCurrentFrameIndex()].join()", ",0"},
        ActionCallCase{"new cc.Animate().getAnimation(1)", "throws: js_mosaic_Animate_getAnimation : wrong number of arguments"},
        ActionCallCase{"new cc.Animate().getCurrentFrameIndex(1)",
                       "throws: js_mosaic_Animate_getCurrentFrameIndex : wrong number of arguments: 1, was expecting 0"},
        ActionCallCase{"new cc.TargetedAction().getForcedTarget()", "null"},
        ActionCallCase{"new cc.TargetedAction().getForcedTarget(1)",
                       "throws: js_mosaic_TargetedAction_getForcedTarget : wrong number of arguments"},
        ActionCallCase{"cc.TargetedAction.create(node, cc.DelayTime.create(2)).getForcedTarget() === node", "true"},
        ActionCallCase{"var t = new cc.TargetedAction(); [t.initWithTarget(null, cc.DelayTime.create(1)),"
                       " t.getForcedTarget()].join()",
                       "true,"},
        ActionCallCase{"cc.ReverseTime.create(cc.DelayTime.create(2)).getDuration()", "2"},
        // ActionFloat.
        ActionCallCase{"cc.ActionFloat.create(2, 'x', 100, function () {})",
                       "throws: js_mosaic_ActionFloat_create : Error processing arguments"},
        ActionCallCase{"cc.ActionFloat.create(2, 0, 100)", "throws: js_mosaic_ActionFloat_create : wrong number of arguments"},
        ActionCallCase{"new cc.ActionFloat().initWithDuration(2, 0, 100)",
                       "throws: js_mosaic_ActionFloat_initWithDuration : wrong number of arguments: 3, was expecting 4"},
        ActionCallCase{"cc.ActionFloat.create(2, 0, 100, null) instanceof cc.ActionFloat", "true"}));

// --------------------------------------------------------------- running on a node

struct ActionRunCase {
    // Spliced in after "var a = ", so it has to be a single expression. Rows that need several
    // statements wrap them in a function called on the spot, which returns the action.
    const char* make;  // leaves the action in `a`
    // Total time to run, which must cover the whole action and not just one part: the Sequence of
    // two one-second actions needs 2, and three rounds of a one-second move need 3.
    float seconds;
    // Compared as a whole with the text from nodeState(), so properties the action does not touch
    // have to be written out at their starting values too.
    const char* state;  // the node afterwards (it starts at 0,0,7 with opacity 100)
};

void PrintTo(const ActionRunCase& c, std::ostream* os) { *os << c.make; }

class ActionRunTest : public ActionBindingHost, public ::testing::WithParamInterface<ActionRunCase> {};

TEST_P(ActionRunTest, EndState) {
    // Stops the case before any native pointer is fetched when creation gave null, since null
    // instanceof cc.Action is false. The row that yields null if cc.Sequence.create exists relies
    // on this to fail cleanly.
    ASSERT_EQ(eval(std::string("var a = ") + GetParam().make + "; a instanceof cc.Action"), "true")
        << GetParam().make;
    // The half-way step is a case of its own for composed actions. In the Sequence row it lands at
    // 1, right on the switch from move to fade. In the Repeat row it lands at 1.5, in the middle
    // of the second round, so the first round must still be completed in full for the total to
    // reach 3,6.
    runToEnd(GetParam().seconds);
    EXPECT_EQ(nodeState(), GetParam().state) << GetParam().make;
}

// The wrapping rows worked out: an opacity of 300 is 256 + 44 and gives 44, and a tint component
// of 256 gives 0. In TintBy, 65535 read as signed 16 bits is -1, so red goes from 255 to 254;
// 65536 becomes 0 and leaves green at 255; -5 brings blue to 250. ReverseTime plays the move from
// its end back to its start, so the node finishes at 0,0. ScaleTo with one factor sets all three
// axes, while with two it leaves z at 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionRunTest,
    mosaic_params::Values(
        // A point without a numeric z takes the 2D move, z stays.
        ActionRunCase{"cc.MoveBy.create(1, {x: 10, y: 20})", 1,
                      "pos 10,20,7 op 100 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.MoveBy.create(1, {x: 10, y: 20, z: 5})", 1,
                      "pos 10,20,12 op 100 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.MoveBy.create(1, {x: 10, y: 20, z: 'deep'})", 1,
                      "pos 10,20,7 op 100 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.MoveTo.create(1, {x: -4, y: 6})", 1,
                      "pos -4,6,0 op 100 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"(function () { var m = new cc.MoveTo(); m.initWithDuration(1, {x: 3, y: 4, z: 1}); return m; })()",
                      1, "pos 3,4,1 op 100 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.RotateTo.create(1, 90)", 1,
                      "pos 0,0,7 op 100 rgb 255,255,255 scale 1,1,1 rot 90 skew 0,0 vis 1"},
        ActionRunCase{"cc.RotateBy.create(1, {x: 0, y: 0, z: 45})", 1,
                      "pos 0,0,7 op 100 rgb 255,255,255 scale 1,1,1 rot 45 skew 0,0 vis 1"},
        ActionRunCase{"cc.SkewTo.create(1, 10, 20)", 1,
                      "pos 0,0,7 op 100 rgb 255,255,255 scale 1,1,1 rot 0 skew 10,20 vis 1"},
        ActionRunCase{"cc.JumpTo.create(1, {x: 30, y: 0}, 10, 2)", 1,
                      "pos 30,0,7 op 100 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.ScaleTo.create(1, 2)", 1,
                      "pos 0,0,7 op 100 rgb 255,255,255 scale 2,2,2 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.ScaleTo.create(1, 2, 3)", 1,
                      "pos 0,0,7 op 100 rgb 255,255,255 scale 2,3,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.ScaleBy.create(1, 2, 3, 4)", 1,
                      "pos 0,0,7 op 100 rgb 255,255,255 scale 2,3,4 rot 0 skew 0,0 vis 1"},
        // Opacity and colour components keep their low 8 bits, tint deltas
        // their low 16 bits signed.
        ActionRunCase{"cc.FadeTo.create(1, 300)", 1,
                      "pos 0,0,7 op 44 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.FadeOut.create(1)", 1, "pos 0,0,7 op 0 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.FadeIn.create(1)", 1, "pos 0,0,7 op 255 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.TintTo.create(1, 256, 0, 300)", 1,
                      "pos 0,0,7 op 100 rgb 0,0,44 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.TintTo.create(1, {r: 255, g: 0, b: 0})", 1,
                      "pos 0,0,7 op 100 rgb 255,0,0 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.TintBy.create(1, 65535, 65536, -5)", 1,
                      "pos 0,0,7 op 100 rgb 254,255,250 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.Sequence.create ? null : (function () { var s = new cc.Sequence();"
                      " s.initWithTwoActions(cc.MoveBy.create(1, {x: 5, y: 0}), cc.FadeTo.create(1, 10)); return s; })()",
                      2, "pos 5,0,7 op 10 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.Repeat.create(cc.MoveBy.create(1, {x: 1, y: 2}), 3)", 3,
                      "pos 3,6,7 op 100 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"},
        ActionRunCase{"cc.ReverseTime.create(cc.MoveBy.create(1, {x: 8, y: 0}))", 1,
                      "pos 0,0,7 op 100 rgb 255,255,255 scale 1,1,1 rot 0 skew 0,0 vis 1"}));

// --------------------------------------------------------------- callbacks and held references

TEST_F(ActionBindingHost, ActionFloatCallsTheFunctionWithRisingValuesAndItsThis) {
    // The trailing 'ok' gives eval a known value to return, since var statements have none. Both
    // arrays are globals, so the later evals can read what the callback stored while native code
    // was stepping the action.
    ASSERT_EQ(eval("var seen = []; var who = [];"
                   "var a = cc.ActionFloat.create(2, 0, 100, function (v) { seen.push(v); who.push(this); }); 'ok'"),
              "ok");
    runToEnd(2);
    // From 0 to 100 over two seconds, sampled at 0, 1 and just past 2. The last value is exactly
    // 100 although the final step overshoots.
    EXPECT_EQ(eval("seen.join()"), "0,50,100");
    // With the static create the callback's `this` is the object create was called on, the
    // constructor cc.ActionFloat, and not the new action.
    EXPECT_EQ(eval("who.every(function (w) { return w === cc.ActionFloat; })"), "true");

    // Both arrays are replaced, so nothing from the first run counts here. The action is now made
    // with new and initWithDuration, the path on which `this` should be the instance.
    ASSERT_EQ(eval("seen = []; who = []; var a = new cc.ActionFloat();"
                   "a.initWithDuration(1, 10, 20, function (v) { seen.push(v); who.push(this); })"),
              "true");
    runToEnd(1);
    // From 10 to 20 over one second, so the half-way step at 0.5 gives 15.
    EXPECT_EQ(eval("seen.join()"), "10,15,20");
    // `a` still holds the second action, so this compares each recorded `this` with the very
    // object whose method received the function.
    EXPECT_EQ(eval("who.every(function (w) { return w === a; })"), "true");
}

TEST_F(ActionBindingHost, ActionFloatCallbackThatThrowsIsReportedAndCalledAgain) {
    ASSERT_EQ(eval("var calls = 0;"
                   "var a = cc.ActionFloat.create(1, 0, 1, function (v) { ++calls; throw new Error('cb'); }); 'ok'"),
              "ok");
    // Clears any earlier message, so the text found at the end must come from the callback run
    // below.
    core->clearLastError();
    runToEnd(1);
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    // One call for each of the three steps in runToEnd(): the throw in the first does not detach
    // the callback or stop the action.
    EXPECT_EQ(eval("calls"), "3");
    // The error is not visible to the stepping code. It is reported through the core's last error,
    // which must contain the message thrown by the script.
    EXPECT_NE(core->getLastError().find("cb"), std::string::npos) << core->getLastError();
}

TEST_F(ActionBindingHost, FadeReverseActionIsAWeakLink) {
    // The partner is used while it lives...
    FadeOut* out = new FadeOut();
    // Both fades are made with new, so the test holds the one reference to each. That is what
    // makes the exact counts below meaningful.
    out->initWithDuration(1, 0);
    out->startWithTarget(node);  // records the node's opacity 100 as its start
    FadeIn* in = new FadeIn();
    in->initWithDuration(1, 255);
    // Linked this way, the fade-in takes its end value from the partner's recorded start, 100,
    // instead of going to full opacity.
    in->setReverseAction(out);
    EXPECT_EQ(out->getReferenceCount(), 1u);  // not retained: no cycle of two partners
    out->setReverseAction(in);
    EXPECT_EQ(in->getReferenceCount(), 1u);
    // Starts from fully transparent, so reaching 100 can only come from the linked partner and not
    // from an opacity left over from before.
    node->setOpacity(0);
    in->startWithTarget(node);
    in->step(0);
    // Runs past the one-second duration, so the opacity read next is the end value of the fade.
    in->step(1.5f);
    EXPECT_EQ(int(node->getOpacity()), 100);

    // ...and forgotten when it goes: the fade falls back to full opacity.
    out->release();
    node->setOpacity(0);
    // The end value is chosen anew at each start, so starting the same action again is enough to
    // show that the link has gone. With a stale link this call would read the deleted partner.
    in->startWithTarget(node);
    in->step(0);
    in->step(1.5f);
    EXPECT_EQ(int(node->getOpacity()), 255);
    // Drops the test's own and last reference. The partner that pointed to this action was
    // destroyed earlier, so nothing refers to it afterwards.
    in->release();
}

TEST_F(ActionBindingHost, ScriptDroppedReverseActionIsNeverRead) {
    ASSERT_EQ(eval("var a = cc.FadeIn.create(1); a.setReverseAction(cc.FadeOut.create(1)); 'ok'"),
              "ok");
    auto* fadeIn = nativeOf<FadeIn>("a");
    ASSERT_NE(fadeIn, nullptr);
    // Keeps the fade-in alive through endFrame(), which would otherwise drop it together with its
    // partner and leave this pointer dangling.
    fadeIn->retain();
    endFrame();  // the reverse action had nothing keeping it
    node->setOpacity(0);
    fadeIn->startWithTarget(node);
    fadeIn->step(0);
    fadeIn->step(2);
    // With the partner gone the fade ends at its default of 255, the same fallback as in the
    // natively built pair.
    EXPECT_EQ(int(node->getOpacity()), 255);
    fadeIn->release();
}

TEST_F(ActionBindingHost, InnerActionSetterReleasesTheOldActionOnce) {
    ASSERT_EQ(eval("var inner = cc.DelayTime.create(1); var a = cc.Repeat.create(inner, 2); 'ok'"), "ok");
    auto* inner = nativeOf<DelayTime>("inner");
    ASSERT_NE(inner, nullptr);
    // Baseline taken while the Repeat holds the action, so it includes exactly one reference that
    // belongs to the Repeat.
    const unsigned held = inner->getReferenceCount();
    // Setting the action that is already held is the delicate case: releasing the old value before
    // retaining the new one could destroy the very object being set. The count must come out
    // unchanged.
    EXPECT_EQ(eval("a.setInnerAction(inner); a.getInnerAction() === inner"), "true");
    EXPECT_EQ(inner->getReferenceCount(), held);
    EXPECT_EQ(eval("a.setInnerAction(null); a.getInnerAction()"), "null");
    // Exactly one reference fewer, the one the Repeat held. The pointer can still be read because
    // the frame has not ended since the action was created.
    EXPECT_EQ(inner->getReferenceCount(), held - 1);
}

TEST_F(ActionBindingHost, ActionsNobodyKeepsAreUnboundAfterTheFrame) {
    ASSERT_EQ(eval("var a = cc.MoveBy.create(1, {x: 1, y: 1}); 'ok'"), "ok");
    // Ends the life of the native action, because nothing took it over after creation. The script
    // object in `a` stays behind without a native part.
    endFrame();
    // The message combines two names: the function of the class that binds getDuration,
    // FiniteTimeAction, and the object's own class, cc.MoveBy.
    EXPECT_EQ(eval("a.getDuration()"), "throws: " + testing::freedNativeText("js_mosaic_FiniteTimeAction_getDuration", "cc.MoveBy"));
}

}  // namespace action_binding_test
}  // namespace mosaic
