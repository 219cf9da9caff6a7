/*
 * Builds the table that pairs transition names with functions that make them, so a caller can
 * create a transition without knowing its class. The templates generate both functions from the
 * class alone, and transitionKindsOf puts them into a row. The page turn has its rows written out
 * by hand, because its create also needs a direction. The table is built on the first call and
 * shared by later ones.
 */
#include "engine/actions/TransitionKinds.h"

#include <new>

#include "engine/actions/TransitionFade.h"
#include "engine/actions/TransitionFadeTR.h"
#include "engine/actions/TransitionFlip.h"
#include "engine/actions/TransitionMoveIn.h"
#include "engine/actions/TransitionPageTurn.h"
#include "engine/actions/TransitionProgress.h"
#include "engine/actions/TransitionRotoZoom.h"
#include "engine/actions/TransitionShrinkGrow.h"
#include "engine/actions/TransitionSlideIn.h"
#include "engine/actions/TransitionSplitCols.h"
#include "engine/actions/TransitionTurnOffTiles.h"

namespace mosaic {

namespace {

// The protected default constructor, as a script's `new` reaches it.
template <class T>
struct TransitionKindsBare final : T {
    // A derived class may run T's protected constructor where a free function may not. T must
    // therefore not be final and must keep a default constructor that derived classes can reach.
    TransitionKindsBare() {}
};

template <class T>
TransitionScene* transitionKindsBare() {
    // Comes straight from new, with neither initAutoreleased nor initWithDuration, so the caller
    // has to take care of the object's lifetime. Null when the allocation fails.
    return new (std::nothrow) TransitionKindsBare<T>();
}

template <class T>
TransitionScene* transitionKindsCreate(float duration, Scene* scene) {
    // The row needs a function returning TransitionScene*, and a pointer to T::create, which
    // returns T*, does not convert to that. The call also picks the two-argument form where create
    // is overloaded, as in TransitionFade.
    return T::create(duration, scene);
}

template <class T>
TransitionKind transitionKindsOf(const char* className) {
    // The row keeps the pointer and not the characters, so className must be a literal or live as
    // long as the table.
    return {className, className, &transitionKindsCreate<T>, &transitionKindsBare<T>};
}

}  // namespace

const std::vector<TransitionKind>& transitionKinds() {
    // A class with a two-argument create and a reachable default constructor needs just one line
    // here; without either, that line does not compile.
    static const std::vector<TransitionKind> kinds{
        transitionKindsOf<TransitionRotoZoom>("TransitionRotoZoom"),
        transitionKindsOf<TransitionJumpZoom>("TransitionJumpZoom"),
        transitionKindsOf<TransitionMoveInL>("TransitionMoveInL"),
        transitionKindsOf<TransitionMoveInR>("TransitionMoveInR"),
        transitionKindsOf<TransitionMoveInT>("TransitionMoveInT"),
        transitionKindsOf<TransitionMoveInB>("TransitionMoveInB"),
        transitionKindsOf<TransitionSlideInL>("TransitionSlideInL"),
        transitionKindsOf<TransitionSlideInR>("TransitionSlideInR"),
        transitionKindsOf<TransitionSlideInT>("TransitionSlideInT"),
        transitionKindsOf<TransitionSlideInB>("TransitionSlideInB"),
        transitionKindsOf<TransitionShrinkGrow>("TransitionShrinkGrow"),
        transitionKindsOf<TransitionFlipX>("TransitionFlipX"),
        transitionKindsOf<TransitionFlipY>("TransitionFlipY"),
        transitionKindsOf<TransitionFlipAngular>("TransitionFlipAngular"),
        transitionKindsOf<TransitionZoomFlipX>("TransitionZoomFlipX"),
        transitionKindsOf<TransitionZoomFlipY>("TransitionZoomFlipY"),
        transitionKindsOf<TransitionZoomFlipAngular>("TransitionZoomFlipAngular"),
        transitionKindsOf<TransitionFade>("TransitionFade"),
        transitionKindsOf<TransitionCrossFade>("TransitionCrossFade"),
        transitionKindsOf<TransitionTurnOffTiles>("TransitionTurnOffTiles"),
        transitionKindsOf<TransitionSplitCols>("TransitionSplitCols"),
        transitionKindsOf<TransitionSplitRows>("TransitionSplitRows"),
        transitionKindsOf<TransitionFadeTR>("TransitionFadeTR"),
        transitionKindsOf<TransitionFadeBL>("TransitionFadeBL"),
        transitionKindsOf<TransitionFadeUp>("TransitionFadeUp"),
        transitionKindsOf<TransitionFadeDown>("TransitionFadeDown"),
        {"TransitionPageTurn", "TransitionPageTurn",
         [](float duration, Scene* scene) -> TransitionScene* {
             // The direction is fixed inside the lambda, which captures nothing and so converts to
             // the plain function pointer the row holds.
             return TransitionPageTurn::create(duration, scene, false);
         },
         &transitionKindsBare<TransitionPageTurn>},
        {"TransitionPageTurnBackwards", "TransitionPageTurn",
         [](float duration, Scene* scene) -> TransitionScene* {
             // Both page turn rows share className and makeBare, so a bare object does not carry
             // its row's direction: _back keeps its initial true until the three-argument
             // initWithDuration sets it.
             return TransitionPageTurn::create(duration, scene, true);
         },
         &transitionKindsBare<TransitionPageTurn>},
        transitionKindsOf<TransitionProgressRadialCCW>("TransitionProgressRadialCCW"),
        transitionKindsOf<TransitionProgressRadialCW>("TransitionProgressRadialCW"),
        transitionKindsOf<TransitionProgressHorizontal>("TransitionProgressHorizontal"),
        transitionKindsOf<TransitionProgressVertical>("TransitionProgressVertical"),
        transitionKindsOf<TransitionProgressInOut>("TransitionProgressInOut"),
        transitionKindsOf<TransitionProgressOutIn>("TransitionProgressOutIn")};
    return kinds;
}

}  // namespace mosaic
