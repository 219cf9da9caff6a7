/*
 * Exposes the timed actions to scripts under cc, one function per class, all writing to the
 * BindingContext passed in. Rows with one engine function take its address; where the engine has
 * several forms, lambdas name each one and overloads groups them, picking by argument count and,
 * for equal counts, by the first form whose arguments convert. Other lambdas narrow integers to
 * the engine's smaller types. Parents must be registered before children, and the direction
 * varies: MoveTo builds on MoveBy, but SkewBy builds on SkewTo.
 */
#include "engine/scripting/js-bindings/auto/ActionIntervalBindings.h"

#include <cstdint>
#include <functional>

#include "engine/actions/Action.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionTransform.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// ---------------------------------------------------------------- composition and motion

void js_mosaic_ActionInterval_register(BindingContext& ctx) {
    // Abstract for scripts. The amplitude pair is the base class's own (a
    // getter of 0 and a setter without effect), whatever the action.
    ctx.cls<ActionInterval>("cc", "ActionInterval")
        .parent<FiniteTimeAction>()
        .noConstructor()
        .method("getAmplitudeRate", [](ActionInterval& a) { return a.ActionInterval::getAmplitudeRate(); })
        .method("initWithDuration", &ActionInterval::initWithDuration)
        .method("setAmplitudeRate", [](ActionInterval& a, float r) { a.ActionInterval::setAmplitudeRate(r); })
        .method("getElapsed", &ActionInterval::getElapsed);
}

// Offers construction followed by init or initWithTwoActions; no create row is set up in this
// chain.
void js_mosaic_Sequence_register(BindingContext& ctx) {
    ctx.cls<Sequence>("cc", "Sequence")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("init", &Sequence::init)
        .method("initWithTwoActions", &Sequence::initWithTwoActions);
}

// Has the same row names as RepeatForever, but neither is the parent of the other, so both lists
// are complete and have to be kept up separately.
void js_mosaic_Repeat_register(BindingContext& ctx) {
    ctx.cls<Repeat>("cc", "Repeat")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("setInnerAction", &Repeat::setInnerAction)
        .method("initWithAction", &Repeat::initWithAction)
        .method("getInnerAction", &Repeat::getInnerAction)
        .staticMethod("create", &Repeat::create);
}

// Its parent is ActionInterval, not Repeat, so a change to the Repeat rows does not reach this
// class.
void js_mosaic_RepeatForever_register(BindingContext& ctx) {
    ctx.cls<RepeatForever>("cc", "RepeatForever")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("setInnerAction", &RepeatForever::setInnerAction)
        .method("initWithAction", &RepeatForever::initWithAction)
        .method("getInnerAction", &RepeatForever::getInnerAction)
        .staticMethod("create", &RepeatForever::create);
}

// Same rows as Sequence, bound to Spawn's own functions.
void js_mosaic_Spawn_register(BindingContext& ctx) {
    ctx.cls<Spawn>("cc", "Spawn")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("init", &Spawn::init)
        .method("initWithTwoActions", &Spawn::initWithTwoActions);
}

// The two rows accept different calls: create(1, 90) takes the single angle, while
// initWithDuration(1, 90) has no such form. With three arguments, as in (1, 10, 20), both set x to
// 10 and y to 20.
void js_mosaic_RotateTo_register(BindingContext& ctx) {
    // With two arguments initWithDuration has only the Vec3 form; create
    // tries the single angle first.
    ctx.cls<RotateTo>("cc", "RotateTo")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration",
                overloads([](RotateTo& a, float d, float x, float y) { return a.initWithDuration(d, x, y); },
                          [](RotateTo& a, float d, const Vec3& v) { return a.initWithDuration(d, v); }))
        .staticMethod("create", overloads([](float d, float x, float y) { return RotateTo::create(d, x, y); },
                                          [](float d, float angle) { return RotateTo::create(d, angle); },
                                          [](float d, const Vec3& v) { return RotateTo::create(d, v); }));
}

// Unlike RotateTo, both rows here have all three forms. Two arguments try the single angle and
// then the Vec3, so the order of those two lambdas matters; three arguments can only mean x and y.
void js_mosaic_RotateBy_register(BindingContext& ctx) {
    ctx.cls<RotateBy>("cc", "RotateBy")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration",
                overloads([](RotateBy& a, float d, float angle) { return a.initWithDuration(d, angle); },
                          [](RotateBy& a, float d, const Vec3& v) { return a.initWithDuration(d, v); },
                          [](RotateBy& a, float d, float x, float y) { return a.initWithDuration(d, x, y); }))
        .staticMethod("create", overloads([](float d, float angle) { return RotateBy::create(d, angle); },
                                          [](float d, const Vec3& v) { return RotateBy::create(d, v); },
                                          [](float d, float x, float y) { return RotateBy::create(d, x, y); }));
}

// Both forms take two arguments, so the order decides. Vec3 has to stay first because it asks for
// more: {x: 1, y: 2, z: 3} is taken by it, while {x: 1, y: 2} falls through to Vec2. Used for both
// initWithDuration and create.
void js_mosaic_MoveBy_register(BindingContext& ctx) {
    // A point without a numeric "z" fails the Vec3 form and takes the 2D one.
    ctx.cls<MoveBy>("cc", "MoveBy")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration",
                overloads([](MoveBy& a, float d, const Vec3& p) { return a.initWithDuration(d, p); },
                          [](MoveBy& a, float d, const Vec2& p) { return a.initWithDuration(d, p); }))
        .staticMethod("create", overloads([](float d, const Vec3& p) { return MoveBy::create(d, p); },
                                          [](float d, const Vec2& p) { return MoveBy::create(d, p); }));
}

// Registered after MoveBy, its parent. Both rows are restated because the inherited lambdas work
// on a MoveBy& and call MoveBy::create. The Vec3 form stays first here too.
void js_mosaic_MoveTo_register(BindingContext& ctx) {
    ctx.cls<MoveTo>("cc", "MoveTo")
        .parent<MoveBy>()
        .constructor()
        .extendable()
        .method("initWithDuration",
                overloads([](MoveTo& a, float d, const Vec3& p) { return a.initWithDuration(d, p); },
                          [](MoveTo& a, float d, const Vec2& p) { return a.initWithDuration(d, p); }))
        .staticMethod("create", overloads([](float d, const Vec3& p) { return MoveTo::create(d, p); },
                                          [](float d, const Vec2& p) { return MoveTo::create(d, p); }));
}

// Goes before SkewBy, which names it as parent.
void js_mosaic_SkewTo_register(BindingContext& ctx) {
    ctx.cls<SkewTo>("cc", "SkewTo")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration", &SkewTo::initWithDuration)
        .staticMethod("create", &SkewTo::create);
}

// Here the relative action is the child, the reverse of MoveBy and MoveTo. Both rows are restated
// to reach SkewBy's own functions.
void js_mosaic_SkewBy_register(BindingContext& ctx) {
    ctx.cls<SkewBy>("cc", "SkewBy")
        .parent<SkewTo>()
        .constructor()
        .extendable()
        .method("initWithDuration", &SkewBy::initWithDuration)
        .staticMethod("create", &SkewBy::create);
}

// Goes before JumpTo, which names it as parent.
void js_mosaic_JumpBy_register(BindingContext& ctx) {
    ctx.cls<JumpBy>("cc", "JumpBy")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration", &JumpBy::initWithDuration)
        .staticMethod("create", &JumpBy::create);
}

// Restates both rows, since the inherited ones are bound to JumpBy.
void js_mosaic_JumpTo_register(BindingContext& ctx) {
    ctx.cls<JumpTo>("cc", "JumpTo")
        .parent<JumpBy>()
        .constructor()
        .extendable()
        .method("initWithDuration", &JumpTo::initWithDuration)
        .staticMethod("create", &JumpTo::create);
}

void js_mosaic_BezierBy_register(BindingContext& ctx) {
    // Only construction here: the Bezier configuration comes through the
    // hand-written create and initWithDuration.
    ctx.cls<BezierBy>("cc", "BezierBy").parent<ActionInterval>().constructor().extendable();
}

// Descends from BezierBy, so that one is registered first.
void js_mosaic_BezierTo_register(BindingContext& ctx) {
    ctx.cls<BezierTo>("cc", "BezierTo").parent<BezierBy>().constructor().extendable();
}

// ---------------------------------------------------------------- scale, fade, tint and timing

void js_mosaic_ScaleTo_register(BindingContext& ctx) {
    // The three forms differ in argument count, so their order does not matter: (1, 2) is one
    // scale for the whole node, (1, 2, 3) gives x and y, and (1, 2, 3, 4) gives x, y and z. Keep
    // the counts distinct when adding a form, or order starts to decide.
    ctx.cls<ScaleTo>("cc", "ScaleTo")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration",
                overloads([](ScaleTo& a, float d, float s) { return a.initWithDuration(d, s); },
                          [](ScaleTo& a, float d, float x, float y, float z) { return a.initWithDuration(d, x, y, z); },
                          [](ScaleTo& a, float d, float x, float y) { return a.initWithDuration(d, x, y); }))
        .staticMethod("create", overloads([](float d, float s) { return ScaleTo::create(d, s); },
                                          [](float d, float x, float y, float z) { return ScaleTo::create(d, x, y, z); },
                                          [](float d, float x, float y) { return ScaleTo::create(d, x, y); }));
}

// Has only create rows; initWithDuration comes from ScaleTo with its three forms. The inherited
// create would build a ScaleTo, so all three of its forms are repeated here.
void js_mosaic_ScaleBy_register(BindingContext& ctx) {
    ctx.cls<ScaleBy>("cc", "ScaleBy")
        .parent<ScaleTo>()
        .constructor()
        .extendable()
        .staticMethod("create", overloads([](float d, float s) { return ScaleBy::create(d, s); },
                                          [](float d, float x, float y, float z) { return ScaleBy::create(d, x, y, z); },
                                          [](float d, float x, float y) { return ScaleBy::create(d, x, y); }));
}

// Single engine functions, so both rows take plain addresses and need no lambda.
void js_mosaic_Blink_register(BindingContext& ctx) {
    ctx.cls<Blink>("cc", "Blink")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration", &Blink::initWithDuration)
        .staticMethod("create", &Blink::create);
}

// Parent of FadeIn and FadeOut, so it is registered before both. The narrowing is done separately
// in each of the two rows, and a change to one has to be made in the other.
void js_mosaic_FadeTo_register(BindingContext& ctx) {
    // Opacity arrives as an unsigned short and reaches the engine as its low
    // 8 bits (300 -> 44).
    ctx.cls<FadeTo>("cc", "FadeTo")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration",
                [](FadeTo& a, float d, unsigned short o) { return a.initWithDuration(d, static_cast<uint8_t>(o)); })
        .staticMethod("create", newObject([](float d, unsigned short o) {
                          // The cast wraps and does not clamp: 255 stays 255, but 256 becomes 0.
                          return FadeTo::create(d, static_cast<uint8_t>(o));
                      }));
}

// Inherits initWithDuration from FadeTo, including the cut to 8 bits, and adds its own create and
// setReverseAction.
void js_mosaic_FadeIn_register(BindingContext& ctx) {
    ctx.cls<FadeIn>("cc", "FadeIn")
        .parent<FadeTo>()
        .constructor()
        .extendable()
        .method("setReverseAction", &FadeIn::setReverseAction)
        .staticMethod("create", &FadeIn::create);
}

// Mirrors FadeIn as a sibling under FadeTo, so setReverseAction is listed again with FadeOut's
// function.
void js_mosaic_FadeOut_register(BindingContext& ctx) {
    ctx.cls<FadeOut>("cc", "FadeOut")
        .parent<FadeTo>()
        .constructor()
        .extendable()
        .method("setReverseAction", &FadeOut::setReverseAction)
        .staticMethod("create", &FadeOut::create);
}

// Only create accepts a color object; initWithDuration wants three separate numbers. The create
// forms are told apart by count, four arguments against two.
void js_mosaic_TintTo_register(BindingContext& ctx) {
    ctx.cls<TintTo>("cc", "TintTo")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration",
                [](TintTo& a, float d, unsigned short r, unsigned short g, unsigned short b) {
                    // Each channel keeps its low 8 bits, so 256 becomes 0 and 511 becomes 255.
                    return a.initWithDuration(d, static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                              static_cast<uint8_t>(b));
                })
        .staticMethod("create", overloads(
                                    [](float d, unsigned short r, unsigned short g, unsigned short b) {
                                        // Same narrowing as in initWithDuration, so both ways of
                                        // building the action give the same color for the same
                                        // numbers.
                                        return TintTo::create(d, static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                                              static_cast<uint8_t>(b));
                                    },
                                    [](float d, const Color3B& c) { return TintTo::create(d, c); }));
}

// The deltas are signed, unlike the channels of TintTo, so that a tint can also lower a channel.
// There is no form taking a color object.
void js_mosaic_TintBy_register(BindingContext& ctx) {
    // Deltas arrive as ints and reach the engine as their low 16 bits, signed
    // (65535 -> -1).
    ctx.cls<TintBy>("cc", "TintBy")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration",
                [](TintBy& a, float d, int r, int g, int b) {
                    // Values from -32768 to 32767 pass unchanged; outside that range they wrap, so
                    // 40000 becomes -25536.
                    return a.initWithDuration(d, static_cast<int16_t>(r), static_cast<int16_t>(g),
                                              static_cast<int16_t>(b));
                })
        .staticMethod("create", newObject([](float d, int r, int g, int b) {
                          // Narrowed exactly as in initWithDuration, which keeps the two rows in
                          // agreement.
                          return TintBy::create(d, static_cast<int16_t>(r), static_cast<int16_t>(g),
                                                static_cast<int16_t>(b));
                      }));
}

// Adds only create; initWithDuration is the row inherited from ActionInterval.
void js_mosaic_DelayTime_register(BindingContext& ctx) {
    ctx.cls<DelayTime>("cc", "DelayTime")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .staticMethod("create", &DelayTime::create);
}

// Wraps another action, handed over through create or, after construction, through initWithAction.
void js_mosaic_ReverseTime_register(BindingContext& ctx) {
    ctx.cls<ReverseTime>("cc", "ReverseTime")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithAction", &ReverseTime::initWithAction)
        .staticMethod("create", &ReverseTime::create);
}

// The lambda in getAnimation takes a non-const Animate&, so C++ picks the changing getter. A bare
// address would not say which of the two is meant.
void js_mosaic_Animate_register(BindingContext& ctx) {
    // getAnimation stands for the engine's changing and read-only getters:
    // an overload set, so its count message has no counts.
    ctx.cls<Animate>("cc", "Animate")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithAnimation", &Animate::initWithAnimation)
        .method("getAnimation", overloads([](Animate& a) { return a.getAnimation(); }))
        .method("getCurrentFrameIndex", &Animate::getCurrentFrameIndex)
        .method("setAnimation", &Animate::setAnimation)
        .staticMethod("create", &Animate::create);
}

// getForcedTarget uses a one-entry overload set for the same reason as getAnimation in Animate.
void js_mosaic_TargetedAction_register(BindingContext& ctx) {
    ctx.cls<TargetedAction>("cc", "TargetedAction")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("getForcedTarget", overloads([](TargetedAction& a) { return a.getForcedTarget(); }))
        .method("initWithTarget", &TargetedAction::initWithTarget)
        .method("setForcedTarget", &TargetedAction::setForcedTarget)
        .staticMethod("create", &TargetedAction::create);
}

// Both rows pass plain addresses, so the arguments, the callback among them, are converted
// according to the engine's own parameter types.
void js_mosaic_ActionFloat_register(BindingContext& ctx) {
    // The callback's this object and owner are the call's this: the action
    // for initWithDuration, the cc.ActionFloat constructor for create.
    ctx.cls<ActionFloat>("cc", "ActionFloat")
        .parent<ActionInterval>()
        .constructor()
        .extendable()
        .method("initWithDuration", &ActionFloat::initWithDuration)
        .staticMethod("create", &ActionFloat::create);
}

}  // namespace mosaic
