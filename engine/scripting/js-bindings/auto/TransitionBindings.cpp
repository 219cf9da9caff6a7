#include "engine/scripting/js-bindings/auto/TransitionBindings.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/TransitionFade.h"
#include "engine/actions/TransitionFadeTR.h"
#include "engine/actions/TransitionFlip.h"
#include "engine/actions/TransitionMoveIn.h"
#include "engine/actions/TransitionPageTurn.h"
#include "engine/actions/TransitionProgress.h"
#include "engine/actions/TransitionRotoZoom.h"
#include "engine/actions/TransitionScene.h"
#include "engine/actions/TransitionShrinkGrow.h"
#include "engine/actions/TransitionSlideIn.h"
#include "engine/actions/TransitionSplitCols.h"
#include "engine/actions/TransitionTurnOffTiles.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

// A null incoming scene reaches the engine's initialisers, which refuse it:
// create gives null and initWithDuration false, nothing is retained.

namespace mosaic {

namespace {

using TransitionBindingsOrientation = TransitionScene::Orientation;

// A kind with the one creation form (duration, incoming scene) and the
// methods `extra` adds.
template <class T, class P, class Extra>
void transitionBindingsKind(BindingContext& ctx, const char* name, Extra extra) {
    ClassBinder<T> b(ctx, "cc", name, name);
    b.template parent<P>().constructor().extendable();
    extra(b);
    b.staticMethod("create", &T::create);
}

template <class T, class P>
void transitionBindingsKind(BindingContext& ctx, const char* name) {
    transitionBindingsKind<T, P>(ctx, name, [](ClassBinder<T>&) {});
}

// The flips: with an orientation, or with the kind's own default.
template <class T>
void transitionBindingsFlip(BindingContext& ctx, const char* name) {
    ctx.cls<T>("cc", name)
        .template parent<TransitionSceneOriented>()
        .constructor()
        .extendable()
        .staticMethod("create", overloads(
                                    [](float duration, Scene* scene, TransitionBindingsOrientation orientation) {
                                        return T::create(duration, scene, orientation);
                                    },
                                    [](float duration, Scene* scene) { return T::create(duration, scene); }));
}

}  // namespace

void js_mosaic_TransitionScene_register(BindingContext& ctx) {
    using T = TransitionScene;
    ctx.cls<T>("cc", "TransitionScene")
        .parent<Scene>()
        .constructor()
        .extendable()
        .method("getInScene", &T::getInScene)
        .method("finish", &T::finish)
        .method("initWithDuration", [](T& t, float duration, Scene* scene) { return t.initWithDuration(duration, scene); })
        .method("getDuration", &T::getDuration)
        .method("hideOutShowIn", &T::hideOutShowIn)
        .staticMethod("create", &T::create);
}

void js_mosaic_TransitionSceneOriented_register(BindingContext& ctx) {
    using T = TransitionSceneOriented;
    ctx.cls<T>("cc", "TransitionSceneOriented")
        .parent<TransitionScene>()
        .constructor()
        .extendable()
        .method("initWithDuration", [](T& t, float duration, Scene* scene, TransitionBindingsOrientation orientation) {
            return t.initWithDuration(duration, scene, orientation);
        })
        .staticMethod("create", &T::create);
}

void js_mosaic_TransitionEaseScene_register(BindingContext& ctx) {
    using T = TransitionEaseScene;
    // A transition without the interface is "Invalid Native Object", never a
    // null interface called.
    ctx.cls<T>("cc", "TransitionEaseScene")
        .noConstructor()
        .method("easeActionWithAction", &T::easeActionWithAction);
}

void js_mosaic_TransitionFade_register(BindingContext& ctx) {
    using T = TransitionFade;
    ctx.cls<T>("cc", "TransitionFade")
        .parent<TransitionScene>()
        .constructor()
        .extendable()
        .method("initWithDuration", overloads(
                                        [](T& t, float duration, Scene* scene, const Color3B& color) {
                                            return t.initWithDuration(duration, scene, color);
                                        },
                                        [](T& t, float duration, Scene* scene) { return t.initWithDuration(duration, scene); }))
        .staticMethod("create", overloads(
                                    [](float duration, Scene* scene, const Color3B& color) {
                                        return T::create(duration, scene, color);
                                    },
                                    [](float duration, Scene* scene) { return T::create(duration, scene); }));
}

void js_mosaic_TransitionPageTurn_register(BindingContext& ctx) {
    using T = TransitionPageTurn;
    ctx.cls<T>("cc", "TransitionPageTurn")
        .parent<TransitionScene>()
        .constructor()
        .extendable()
        .method("actionWithSize", &T::actionWithSize)
        .method("initWithDuration", [](T& t, float duration, Scene* scene, bool backwards) {
            return t.initWithDuration(duration, scene, backwards);
        })
        .staticMethod("create", &T::create);
}

void js_mosaic_TransitionRotoZoom_register(BindingContext& ctx) { transitionBindingsKind<TransitionRotoZoom, TransitionScene>(ctx, "TransitionRotoZoom"); }

void js_mosaic_TransitionJumpZoom_register(BindingContext& ctx) { transitionBindingsKind<TransitionJumpZoom, TransitionScene>(ctx, "TransitionJumpZoom"); }

void js_mosaic_TransitionMoveInL_register(BindingContext& ctx) {
    transitionBindingsKind<TransitionMoveInL, TransitionScene>(ctx, "TransitionMoveInL", [](ClassBinder<TransitionMoveInL>& b) {
        using T = TransitionMoveInL;
        b.method("action", &T::action).method("easeActionWithAction", &T::easeActionWithAction);
    });
}

void js_mosaic_TransitionMoveInR_register(BindingContext& ctx) { transitionBindingsKind<TransitionMoveInR, TransitionMoveInL>(ctx, "TransitionMoveInR"); }

void js_mosaic_TransitionMoveInT_register(BindingContext& ctx) { transitionBindingsKind<TransitionMoveInT, TransitionMoveInL>(ctx, "TransitionMoveInT"); }

void js_mosaic_TransitionMoveInB_register(BindingContext& ctx) { transitionBindingsKind<TransitionMoveInB, TransitionMoveInL>(ctx, "TransitionMoveInB"); }

void js_mosaic_TransitionSlideInL_register(BindingContext& ctx) {
    transitionBindingsKind<TransitionSlideInL, TransitionScene>(ctx, "TransitionSlideInL", [](ClassBinder<TransitionSlideInL>& b) {
        using T = TransitionSlideInL;
        b.method("action", &T::action).method("easeActionWithAction", &T::easeActionWithAction);
    });
}

void js_mosaic_TransitionSlideInR_register(BindingContext& ctx) { transitionBindingsKind<TransitionSlideInR, TransitionSlideInL>(ctx, "TransitionSlideInR"); }

void js_mosaic_TransitionSlideInB_register(BindingContext& ctx) { transitionBindingsKind<TransitionSlideInB, TransitionSlideInL>(ctx, "TransitionSlideInB"); }

void js_mosaic_TransitionSlideInT_register(BindingContext& ctx) { transitionBindingsKind<TransitionSlideInT, TransitionSlideInL>(ctx, "TransitionSlideInT"); }

void js_mosaic_TransitionShrinkGrow_register(BindingContext& ctx) {
    transitionBindingsKind<TransitionShrinkGrow, TransitionScene>(ctx, "TransitionShrinkGrow", [](ClassBinder<TransitionShrinkGrow>& b) {
        using T = TransitionShrinkGrow;
        b.method("easeActionWithAction", &T::easeActionWithAction);
    });
}

void js_mosaic_TransitionCrossFade_register(BindingContext& ctx) { transitionBindingsKind<TransitionCrossFade, TransitionScene>(ctx, "TransitionCrossFade"); }

void js_mosaic_TransitionTurnOffTiles_register(BindingContext& ctx) {
    transitionBindingsKind<TransitionTurnOffTiles, TransitionScene>(ctx, "TransitionTurnOffTiles", [](ClassBinder<TransitionTurnOffTiles>& b) {
        using T = TransitionTurnOffTiles;
        b.method("easeActionWithAction", &T::easeActionWithAction);
    });
}

void js_mosaic_TransitionSplitCols_register(BindingContext& ctx) {
    transitionBindingsKind<TransitionSplitCols, TransitionScene>(ctx, "TransitionSplitCols", [](ClassBinder<TransitionSplitCols>& b) {
        using T = TransitionSplitCols;
        b.method("action", &T::action).method("easeActionWithAction", &T::easeActionWithAction);
    });
}

void js_mosaic_TransitionSplitRows_register(BindingContext& ctx) { transitionBindingsKind<TransitionSplitRows, TransitionSplitCols>(ctx, "TransitionSplitRows"); }

void js_mosaic_TransitionFadeTR_register(BindingContext& ctx) {
    transitionBindingsKind<TransitionFadeTR, TransitionScene>(ctx, "TransitionFadeTR", [](ClassBinder<TransitionFadeTR>& b) {
        using T = TransitionFadeTR;
        b.method("easeActionWithAction", &T::easeActionWithAction).method("actionWithSize", &T::actionWithSize);
    });
}

void js_mosaic_TransitionFadeBL_register(BindingContext& ctx) { transitionBindingsKind<TransitionFadeBL, TransitionFadeTR>(ctx, "TransitionFadeBL"); }

void js_mosaic_TransitionFadeUp_register(BindingContext& ctx) { transitionBindingsKind<TransitionFadeUp, TransitionFadeTR>(ctx, "TransitionFadeUp"); }

void js_mosaic_TransitionFadeDown_register(BindingContext& ctx) { transitionBindingsKind<TransitionFadeDown, TransitionFadeTR>(ctx, "TransitionFadeDown"); }

void js_mosaic_TransitionProgress_register(BindingContext& ctx) { transitionBindingsKind<TransitionProgress, TransitionScene>(ctx, "TransitionProgress"); }

void js_mosaic_TransitionProgressRadialCCW_register(BindingContext& ctx) { transitionBindingsKind<TransitionProgressRadialCCW, TransitionProgress>(ctx, "TransitionProgressRadialCCW"); }

void js_mosaic_TransitionProgressRadialCW_register(BindingContext& ctx) { transitionBindingsKind<TransitionProgressRadialCW, TransitionProgress>(ctx, "TransitionProgressRadialCW"); }

void js_mosaic_TransitionProgressHorizontal_register(BindingContext& ctx) { transitionBindingsKind<TransitionProgressHorizontal, TransitionProgress>(ctx, "TransitionProgressHorizontal"); }

void js_mosaic_TransitionProgressVertical_register(BindingContext& ctx) { transitionBindingsKind<TransitionProgressVertical, TransitionProgress>(ctx, "TransitionProgressVertical"); }

void js_mosaic_TransitionProgressInOut_register(BindingContext& ctx) { transitionBindingsKind<TransitionProgressInOut, TransitionProgress>(ctx, "TransitionProgressInOut"); }

void js_mosaic_TransitionProgressOutIn_register(BindingContext& ctx) { transitionBindingsKind<TransitionProgressOutIn, TransitionProgress>(ctx, "TransitionProgressOutIn"); }

void js_mosaic_TransitionFlipX_register(BindingContext& ctx) { transitionBindingsFlip<TransitionFlipX>(ctx, "TransitionFlipX"); }

void js_mosaic_TransitionFlipY_register(BindingContext& ctx) { transitionBindingsFlip<TransitionFlipY>(ctx, "TransitionFlipY"); }

void js_mosaic_TransitionFlipAngular_register(BindingContext& ctx) { transitionBindingsFlip<TransitionFlipAngular>(ctx, "TransitionFlipAngular"); }

void js_mosaic_TransitionZoomFlipX_register(BindingContext& ctx) { transitionBindingsFlip<TransitionZoomFlipX>(ctx, "TransitionZoomFlipX"); }

void js_mosaic_TransitionZoomFlipY_register(BindingContext& ctx) { transitionBindingsFlip<TransitionZoomFlipY>(ctx, "TransitionZoomFlipY"); }

void js_mosaic_TransitionZoomFlipAngular_register(BindingContext& ctx) { transitionBindingsFlip<TransitionZoomFlipAngular>(ctx, "TransitionZoomFlipAngular"); }

}  // namespace mosaic
