/*
 * Exposes the engine's grid actions to scripts as classes under cc. Each function takes the shared
 * BindingContext and describes one class in a single chain: its parent, whether scripts may
 * construct it, and its method and static rows. Most rows hand over the address of an engine
 * function; a lambda stands in where an overload must be picked or a parameter cannot come from a
 * script. Parents go before children, so GridAction is registered ahead of Grid3DAction and
 * TiledGrid3DAction, and those two ahead of the effects built on them.
 */
#include "engine/scripting/js-bindings/auto/ActionGridBindings.h"

#include "engine/actions/ActionGrid.h"
#include "engine/actions/ActionGrid3D.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionPageTurn3D.h"
#include "engine/actions/ActionTiledGrid.h"
#include "engine/actions/GridBase.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {
namespace {

// A native parameter with no script form (a tile record, a raw index
// array): its conversion always fails, so the row reports "Error processing
// arguments" after converting what it can and never reaches the engine.
struct ActionGridBindingsNoScriptForm {};

}  // namespace

// Root of the family: Grid3DAction and TiledGrid3DAction name it as parent, so it goes before
// both, and ActionInterval before it. Effects without an initWithDuration row of their own, such
// as PageTurn3D and FadeOutTRTiles, get this one through the parent chain.
void js_mosaic_GridAction_register(BindingContext& ctx) {
    // Before the action starts on a node grid it has no grid to report.
    ctx.cls<GridAction>("cc", "GridAction")
        .parent<ActionInterval>()
        .noConstructor()
        .method("getGrid", &GridAction::getGrid)
        .method("initWithDuration", &GridAction::initWithDuration);
}

// Not constructible from scripts; it carries getGridRect for the 3D effects, which the tiled
// effects do not inherit.
void js_mosaic_Grid3DAction_register(BindingContext& ctx) {
    ctx.cls<Grid3DAction>("cc", "Grid3DAction")
        .parent<GridAction>()
        .noConstructor()
        .method("getGridRect", &Grid3DAction::getGridRect);
}

// Has no rows, but the tiled effects name it as parent, so it must still be registered before
// them. It links them to getGrid and initWithDuration on GridAction.
void js_mosaic_TiledGrid3DAction_register(BindingContext& ctx) {
    ctx.cls<TiledGrid3DAction>("cc", "TiledGrid3DAction").parent<GridAction>().noConstructor();
}

// The parent is ActionInstant, not GridAction, so there is no getGrid here and ActionInstant has
// to be registered first.
void js_mosaic_StopGrid_register(BindingContext& ctx) {
    ctx.cls<StopGrid>("cc", "StopGrid").parent<ActionInstant>().constructor().staticMethod("create",
                                                                                             &StopGrid::create);
}

// Also an instant. A script either calls create or constructs the object and then calls
// initWithTimes.
void js_mosaic_ReuseGrid_register(BindingContext& ctx) {
    ctx.cls<ReuseGrid>("cc", "ReuseGrid")
        .parent<ActionInstant>()
        .constructor()
        .method("initWithTimes", &ReuseGrid::initWithTimes)
        .staticMethod("create", &ReuseGrid::create);
}

// The amplitude-rate rows hide the pair inherited from ActionInterval, whose getter answers 0 and
// whose setter does nothing. Without them a script could set a rate on cc.Waves3D and see no
// effect. The same goes for the other classes here that list the pair.
void js_mosaic_Waves3D_register(BindingContext& ctx) {
    ctx.cls<Waves3D>("cc", "Waves3D")
        .parent<Grid3DAction>()
        .constructor()
        .method("setAmplitudeRate", &Waves3D::setAmplitudeRate)
        .method("initWithDuration", &Waves3D::initWithDuration)
        .method("getAmplitude", &Waves3D::getAmplitude)
        .method("getAmplitudeRate", &Waves3D::getAmplitudeRate)
        .method("setAmplitude", &Waves3D::setAmplitude)
        .staticMethod("create", &Waves3D::create);
}

// The two initializers have different names, so each is a plain row and no overload set is needed.
// FlipY3D inherits both.
void js_mosaic_FlipX3D_register(BindingContext& ctx) {
    ctx.cls<FlipX3D>("cc", "FlipX3D")
        .parent<Grid3DAction>()
        .constructor()
        .extendable()
        .method("initWithSize", &FlipX3D::initWithSize)
        .method("initWithDuration", &FlipX3D::initWithDuration)
        .staticMethod("create", &FlipX3D::create);
}

// Goes after FlipX3D, its parent. Only create is restated, because the inherited static is bound
// to FlipX3D::create.
void js_mosaic_FlipY3D_register(BindingContext& ctx) {
    ctx.cls<FlipY3D>("cc", "FlipY3D").parent<FlipX3D>().constructor().extendable().staticMethod("create",
                                                                                                  &FlipY3D::create);
}

// Lists no amplitude rows, so getAmplitudeRate on a cc.Lens3D ends at ActionInterval's row and
// answers 0.
void js_mosaic_Lens3D_register(BindingContext& ctx) {
    ctx.cls<Lens3D>("cc", "Lens3D")
        .parent<Grid3DAction>()
        .constructor()
        .method("setConcave", &Lens3D::setConcave)
        .method("initWithDuration", &Lens3D::initWithDuration)
        .method("setLensEffect", &Lens3D::setLensEffect)
        .method("getLensEffect", &Lens3D::getLensEffect)
        .method("setPosition", &Lens3D::setPosition)
        .method("getPosition", &Lens3D::getPosition)
        .staticMethod("create", &Lens3D::create);
}

// These rows pass bare addresses, which works only while each name means a single engine function.
// If one gains an overload, its row needs a lambda to pick the form, as create does in
// TurnOffTiles.
void js_mosaic_Ripple3D_register(BindingContext& ctx) {
    ctx.cls<Ripple3D>("cc", "Ripple3D")
        .parent<Grid3DAction>()
        .constructor()
        .method("setAmplitudeRate", &Ripple3D::setAmplitudeRate)
        .method("initWithDuration", &Ripple3D::initWithDuration)
        .method("getAmplitudeRate", &Ripple3D::getAmplitudeRate)
        .method("setAmplitude", &Ripple3D::setAmplitude)
        .method("getAmplitude", &Ripple3D::getAmplitude)
        .method("setPosition", &Ripple3D::setPosition)
        .method("getPosition", &Ripple3D::getPosition)
        .staticMethod("create", &Ripple3D::create);
}

// There are no property rows, so what this effect adds for scripts is set through create or
// initWithDuration.
void js_mosaic_Shaky3D_register(BindingContext& ctx) {
    ctx.cls<Shaky3D>("cc", "Shaky3D")
        .parent<Grid3DAction>()
        .constructor()
        .method("initWithDuration", &Shaky3D::initWithDuration)
        .staticMethod("create", &Shaky3D::create);
}

// Same rows as Waves3D and Waves. The three are siblings under Grid3DAction and share nothing
// among themselves, so a row added to one does not appear on the others.
void js_mosaic_Liquid_register(BindingContext& ctx) {
    ctx.cls<Liquid>("cc", "Liquid")
        .parent<Grid3DAction>()
        .constructor()
        .method("setAmplitudeRate", &Liquid::setAmplitudeRate)
        .method("initWithDuration", &Liquid::initWithDuration)
        .method("getAmplitude", &Liquid::getAmplitude)
        .method("getAmplitudeRate", &Liquid::getAmplitudeRate)
        .method("setAmplitude", &Liquid::setAmplitude)
        .staticMethod("create", &Liquid::create);
}

// Separate from Waves3D despite the matching rows: the pointers here lead to the functions of
// Waves.
void js_mosaic_Waves_register(BindingContext& ctx) {
    ctx.cls<Waves>("cc", "Waves")
        .parent<Grid3DAction>()
        .constructor()
        .method("setAmplitudeRate", &Waves::setAmplitudeRate)
        .method("initWithDuration", &Waves::initWithDuration)
        .method("getAmplitude", &Waves::getAmplitude)
        .method("getAmplitudeRate", &Waves::getAmplitudeRate)
        .method("setAmplitude", &Waves::setAmplitude)
        .staticMethod("create", &Waves::create);
}

// Same set of rows as Ripple3D, amplitude and position together, but again a sibling and not a
// child.
void js_mosaic_Twirl_register(BindingContext& ctx) {
    ctx.cls<Twirl>("cc", "Twirl")
        .parent<Grid3DAction>()
        .constructor()
        .method("setAmplitudeRate", &Twirl::setAmplitudeRate)
        .method("initWithDuration", &Twirl::initWithDuration)
        .method("getAmplitudeRate", &Twirl::getAmplitudeRate)
        .method("setAmplitude", &Twirl::setAmplitude)
        .method("getAmplitude", &Twirl::getAmplitude)
        .method("setPosition", &Twirl::setPosition)
        .method("getPosition", &Twirl::getPosition)
        .staticMethod("create", &Twirl::create);
}

// Unlike the other effects it has no script constructor, so create is the way for a script to get
// one.
void js_mosaic_PageTurn3D_register(BindingContext& ctx) {
    ctx.cls<PageTurn3D>("cc", "PageTurn3D")
        .parent<Grid3DAction>()
        .noConstructor()
        .staticMethod("create", &PageTurn3D::create);
}

// --- Tiled effects ----------------------------------------------------------

void js_mosaic_ShakyTiles3D_register(BindingContext& ctx) {
    // From here the parent is TiledGrid3DAction, so getGridRect, a row of Grid3DAction, is not
    // inherited.
    ctx.cls<ShakyTiles3D>("cc", "ShakyTiles3D")
        .parent<TiledGrid3DAction>()
        .constructor()
        .method("initWithDuration", &ShakyTiles3D::initWithDuration)
        .staticMethod("create", &ShakyTiles3D::create);
}

// A sibling of ShakyTiles3D with the same two rows, each bound to its own class.
void js_mosaic_ShatteredTiles3D_register(BindingContext& ctx) {
    ctx.cls<ShatteredTiles3D>("cc", "ShatteredTiles3D")
        .parent<TiledGrid3DAction>()
        .constructor()
        .method("initWithDuration", &ShatteredTiles3D::initWithDuration)
        .staticMethod("create", &ShatteredTiles3D::create);
}

// The lambdas for placeTile and shuffle have empty bodies that never run, since converting the
// ActionGridBindingsNoScriptForm argument fails first. They keep both names on the class, so a
// call ends in an argument error and not in a missing property. In placeTile the position is
// converted before the tile fails.
void js_mosaic_ShuffleTiles_register(BindingContext& ctx) {
    // getDelta answers (0, 0) before the action has shuffled (no tile order)
    // and for a position outside the grid.
    ctx.cls<ShuffleTiles>("cc", "ShuffleTiles")
        .parent<TiledGrid3DAction>()
        .constructor()
        .method("placeTile", [](ShuffleTiles&, const Vec2&, ActionGridBindingsNoScriptForm) {})
        .method("shuffle", [](ShuffleTiles&, ActionGridBindingsNoScriptForm, unsigned int) {})
        .method("initWithDuration", &ShuffleTiles::initWithDuration)
        .method("getDelta", &ShuffleTiles::getDelta)
        .staticMethod("create", &ShuffleTiles::create);
}

// Parent of FadeOutBLTiles and FadeOutUpTiles, and through the latter of FadeOutDownTiles, so it
// goes before all three. They inherit the four tile rows below.
void js_mosaic_FadeOutTRTiles_register(BindingContext& ctx) {
    // The tile operations touch only the grid of a started action and only
    // tiles inside it; before that they do nothing.
    ctx.cls<FadeOutTRTiles>("cc", "FadeOutTRTiles")
        .parent<TiledGrid3DAction>()
        .constructor()
        .extendable()
        .method("turnOnTile", &FadeOutTRTiles::turnOnTile)
        .method("turnOffTile", &FadeOutTRTiles::turnOffTile)
        .method("transformTile", &FadeOutTRTiles::transformTile)
        .method("testFunc", &FadeOutTRTiles::testFunc)
        .staticMethod("create", &FadeOutTRTiles::create);
}

// Restates create alone; the inherited one is bound to FadeOutTRTiles::create.
void js_mosaic_FadeOutBLTiles_register(BindingContext& ctx) {
    ctx.cls<FadeOutBLTiles>("cc", "FadeOutBLTiles")
        .parent<FadeOutTRTiles>()
        .constructor()
        .extendable()
        .staticMethod("create", &FadeOutBLTiles::create);
}

// Must be registered before FadeOutDownTiles, which names it as parent.
void js_mosaic_FadeOutUpTiles_register(BindingContext& ctx) {
    ctx.cls<FadeOutUpTiles>("cc", "FadeOutUpTiles")
        .parent<FadeOutTRTiles>()
        .constructor()
        .extendable()
        .staticMethod("create", &FadeOutUpTiles::create);
}

// Two levels below FadeOutTRTiles: the tile rows arrive by way of FadeOutUpTiles.
void js_mosaic_FadeOutDownTiles_register(BindingContext& ctx) {
    ctx.cls<FadeOutDownTiles>("cc", "FadeOutDownTiles")
        .parent<FadeOutUpTiles>()
        .constructor()
        .extendable()
        .staticMethod("create", &FadeOutDownTiles::create);
}

// Lists its own turnOnTile and turnOffTile because it does not descend from FadeOutTRTiles. The
// shuffle row always fails on its first argument, as in ShuffleTiles. The two create forms differ
// in argument count: create(2, size) takes the first, create(2, size, 7) the one with a seed.
void js_mosaic_TurnOffTiles_register(BindingContext& ctx) {
    ctx.cls<TurnOffTiles>("cc", "TurnOffTiles")
        .parent<TiledGrid3DAction>()
        .constructor()
        .method("turnOnTile", &TurnOffTiles::turnOnTile)
        .method("turnOffTile", &TurnOffTiles::turnOffTile)
        .method("shuffle", [](TurnOffTiles&, ActionGridBindingsNoScriptForm, unsigned int) {})
        .method("initWithDuration", &TurnOffTiles::initWithDuration)
        .staticMethod("create",
                      overloads([](float duration, const Size& gridSize) { return TurnOffTiles::create(duration, gridSize); },
                                [](float duration, const Size& gridSize, unsigned int seed) {
                                    // The seed is passed on as an unsigned int; the two-argument
                                    // form leaves that choice to the engine.
                                    return TurnOffTiles::create(duration, gridSize, seed);
                                }));
}

// The tiled counterpart of the Waves3D rows; the amplitude-rate pair again hides the one from
// ActionInterval.
void js_mosaic_WavesTiles3D_register(BindingContext& ctx) {
    ctx.cls<WavesTiles3D>("cc", "WavesTiles3D")
        .parent<TiledGrid3DAction>()
        .constructor()
        .method("setAmplitudeRate", &WavesTiles3D::setAmplitudeRate)
        .method("initWithDuration", &WavesTiles3D::initWithDuration)
        .method("getAmplitude", &WavesTiles3D::getAmplitude)
        .method("getAmplitudeRate", &WavesTiles3D::getAmplitudeRate)
        .method("setAmplitude", &WavesTiles3D::setAmplitude)
        .staticMethod("create", &WavesTiles3D::create);
}

// Same rows as WavesTiles3D, and in addition marked extendable.
void js_mosaic_JumpTiles3D_register(BindingContext& ctx) {
    ctx.cls<JumpTiles3D>("cc", "JumpTiles3D")
        .parent<TiledGrid3DAction>()
        .constructor()
        .extendable()
        .method("setAmplitudeRate", &JumpTiles3D::setAmplitudeRate)
        .method("initWithDuration", &JumpTiles3D::initWithDuration)
        .method("getAmplitude", &JumpTiles3D::getAmplitude)
        .method("getAmplitudeRate", &JumpTiles3D::getAmplitudeRate)
        .method("setAmplitude", &JumpTiles3D::setAmplitude)
        .staticMethod("create", &JumpTiles3D::create);
}

// No amplitude rows, so the amplitude-rate pair is the inherited one without effect.
void js_mosaic_SplitRows_register(BindingContext& ctx) {
    ctx.cls<SplitRows>("cc", "SplitRows")
        .parent<TiledGrid3DAction>()
        .constructor()
        .method("initWithDuration", &SplitRows::initWithDuration)
        .staticMethod("create", &SplitRows::create);
}

// Same shape as SplitRows, with no parent link between the two, so either may be registered first.
void js_mosaic_SplitCols_register(BindingContext& ctx) {
    ctx.cls<SplitCols>("cc", "SplitCols")
        .parent<TiledGrid3DAction>()
        .constructor()
        .method("initWithDuration", &SplitCols::initWithDuration)
        .staticMethod("create", &SplitCols::create);
}

}  // namespace mosaic
