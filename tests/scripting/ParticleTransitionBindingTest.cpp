/*
 * Checks the script side of the particle classes and scene transitions against the native engine.
 * Two tables of snippets compare completion values or error texts, and a third takes the
 * transition kinds through a missing and a present scene. The single tests use nativeOf to look at
 * fields, atlases and reference counts behind the script objects, or render frames and read
 * pixels. They share a fixture that starts the script host and a 32 x 32 render harness, and
 * leaves `s`, `cc.director` and spark.png for the snippets. Script variables are globals, so a
 * later eval sees what an earlier one in the same test declared.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>

#include "engine/actions/ParticleBatchNode.h"
#include "engine/actions/ParticleSystem.h"
#include "engine/actions/TransitionFade.h"
#include "engine/actions/TransitionKinds.h"
#include "engine/actions/TransitionPageTurn.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace particle_transition_binding_test {

// A host with every core class registered over a 32 x 32 headless view on
// a fixed 60 Hz clock.
class ParticleTransitionBinding : public CoreBindingHostTest {
protected:
    // The steps build on each other: the harness must exist and have GL before its director can
    // take the fixed clock, and the host must be up before the last line can evaluate script. If
    // the GL check ends SetUp early, the clock, the image and `s` are not there, and TearDown
    // allows for that.
    void SetUp() override {
        CoreBindingHostTest::SetUp();
        // micros() hands out the clock's counter by reference. The counter outlives a test, so
        // setting it to zero gives each test the same starting time.
        CoreBindingFixedClock::micros() = 0;
        harness = std::make_unique<testing::SceneRenderHarness>(32, 32);
        MOSAIC_REQUIRE_SCENE_GL(*harness);
        Director::getInstance()->setContentScaleFactor(1.0f);
        harness->director()->setClock(CoreBindingFixedClock::read);
        writeSolidPng("spark.png", 8, 8, 255, 255, 255);
        // `s` is the incoming scene of the transition snippets; being a global, it stays reachable
        // for the whole test. The closing `true` gives eval a fixed text to compare.
        ASSERT_EQ(eval("cc.director = cc.Director.getInstance(); var s = new cc.Scene(); true"), "true");
    }
    // googletest also calls this after a SetUp that stopped early, so the harness may be null or
    // without GL. The order matters: script objects go with the host first, then the cached
    // program states, then the programs, and the harness with its GL context goes last.
    void TearDown() override {
        if (harness && harness->ok()) harness->director()->setClock(nullptr);
        CoreBindingHostTest::TearDown();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        harness.reset();
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
};

// Formats a pixel for failure messages. std::to_string writes the channels as numbers, so opaque
// red reads 255,0,0,255 and not as raw characters.
std::string rgbaText(const testing::Rgba& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]);
}

struct ScriptCase {
    const char* name;
    const char* script;
    // Compared with the whole text from eval. An error reads 'throws: ' followed by its message,
    // and join() in a snippet writes null and undefined as nothing between the commas.
    const char* expected;
};

// One suite serves both script tables; the prefixes Particles and Transitions keep their tests
// apart.
class ParticleTransitionBindingScript : public ParticleTransitionBinding,
                                        public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ParticleTransitionBindingScript, GivesItsResult) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// The Data rows show the range rule of copyParticle: after init(10) the indices 0 to 9 are valid,
// so 10 and -1 are refused, and so is any copy before init or after release. A second init
// replaces the first, which leaves a maximum of 4. In DataCtorHook, `d` is made before the hook
// exists and gets no `got`, hence the empty text before the 7; the hook is deleted again
// afterwards. Some count errors end with both numbers and others do not, and the expected text
// must match exactly.
const ScriptCase kParticleCases[] = {
    {"NewIsTheQuadEmitter", "var p = new cc.ParticleSystem(); [p._className, Object.getPrototypeOf(p) === "
                            "cc.ParticleSystem.prototype, p.getTotalParticles()].join()",
     "ParticleSystemQuad,true,150"},
    {"BaseFunctionsThroughTheChain",
     "Object.getPrototypeOf(cc.ParticleSystem.prototype)._className + ':' + "
     "Object.getOwnPropertyNames(cc.ParticleSystem.prototype).filter(function (n) { return typeof "
     "cc.ParticleSystem.prototype[n] === 'function' && n !== 'constructor'; }).sort().join()",
     "ParticleSystem:listenRendererRecreated,setDisplayFrame,setTextureWithRect"},
    {"CreateWithoutArguments", "cc.ParticleSystem.create() instanceof cc.ParticleSystem", "true"},
    {"CreateNullIsAnEmptyDictionary", "[cc.ParticleSystem.create(null), cc.ParticleSystem.create(undefined)].map("
                                      "function (p) { return p instanceof cc.ParticleSystem; }).join()", "true,true"},
    {"CreateBoolean", "cc.ParticleSystem.create(true)",
     "throws: js_mosaic_ParticleSystemQuad_create : wrong number of arguments"},
    {"CreateTwoArguments", "cc.ParticleSystem.create('a', 'b')",
     "throws: js_mosaic_ParticleSystemQuad_create : wrong number of arguments"},
    {"CreateWithTotal", "var q = cc.ParticleSystem.createWithTotalParticles(50); "
                        "[Object.getPrototypeOf(q) === cc.ParticleSystem.prototype, q.getTotalParticles()].join()",
     "true,50"},
    {"CreateWithTotalText", "cc.ParticleSystem.createWithTotalParticles('many')",
     "throws: js_mosaic_ParticleSystemQuad_createWithTotalParticles : Error processing arguments"},
    {"CreateWithTotalNone", "cc.ParticleSystem.createWithTotalParticles()",
     "throws: js_mosaic_ParticleSystemQuad_createWithTotalParticles : wrong number of arguments"},
    {"BaseCreateOnFirstConstructor",
     "var Base = Object.getPrototypeOf(cc.ParticleSystem.prototype).constructor; "
     "var b = Base.createWithTotalParticles(5); [b._className, typeof Base.extend, "
     "cc.ParticleSystem.hasOwnProperty('extend')].join()",
     "ParticleSystem,function,false"},
    {"StartColorRoundTrip", "var p = cc.ParticleSystem.create(); p.setStartColor({r: 255, g: 0, b: 0, a: 255}); "
                            "var c = p.getStartColor(); [c.r, c.g, c.b, c.a].join()",
     "255,0,0,255"},
    {"GravityRoundTrip", "var p = cc.ParticleSystem.create(); p.setGravity({x: 0, y: -10}); "
                         "var g = p.getGravity(); [g.x, g.y].join()",
     "0,-10"},
    {"FloatSetterRefusesNaN", "cc.ParticleSystem.create().setLife(NaN)",
     "throws: js_mosaic_ParticleSystem_setLife : Error processing arguments"},
    {"NullPointersPass", "var p = cc.ParticleSystem.create(); p.setTexture(null); p.setBatchNode(null); "
                         "p.getBatchNode()",
     "null"},
    {"TextureKeepsItsObject", "var p = cc.ParticleSystem.create(); "
                              "p.setTexture(cc.director.getTextureCache().addImage('spark.png')); p.getTexture() === p.getTexture()",
     "true"},
    {"InitWithDictionaryText", "cc.ParticleSystem.create().initWithDictionary('x')",
     "throws: js_mosaic_ParticleSystem_initWithDictionary : wrong number of arguments"},
    {"BlendAdditiveByTruth", "var p = cc.ParticleSystem.create(); [0, '', null, undefined, {}].map(function (v) {"
                             " p.setBlendAdditive(v); return p.isBlendAdditive(); }).join()",
     "false,false,false,false,true"},
    {"WrongThis", "cc.ParticleSystem.prototype.getGravity.call(new cc.Node())",
     "throws: js_mosaic_ParticleSystem_getGravity : Invalid Native Object"},
    {"FireDefault", "cc.ParticleFire.create().getTotalParticles()", "250"},
    {"FireworksDefault", "cc.ParticleFireworks.create().getTotalParticles()", "1500"},
    {"SunDefault", "cc.ParticleSun.create().getTotalParticles()", "350"},
    {"GalaxyDefault", "cc.ParticleGalaxy.create().getTotalParticles()", "200"},
    {"FlowerDefault", "cc.ParticleFlower.create().getTotalParticles()", "250"},
    {"MeteorDefault", "cc.ParticleMeteor.create().getTotalParticles()", "150"},
    {"SpiralDefault", "cc.ParticleSpiral.create().getTotalParticles()", "500"},
    {"ExplosionDefault", "cc.ParticleExplosion.create().getTotalParticles()", "700"},
    {"SmokeDefault", "cc.ParticleSmoke.create().getTotalParticles()", "200"},
    {"SnowDefault", "cc.ParticleSnow.create().getTotalParticles()", "700"},
    {"RainDefault", "cc.ParticleRain.create().getTotalParticles()", "1000"},
    {"EffectClassKept", "var r = cc.ParticleRain.create(); [r instanceof cc.ParticleRain, r instanceof "
                        "cc.ParticleSystem, r._className].join()",
     "true,true,ParticleRain"},
    {"RainCreateCount", "cc.ParticleRain.create(1)", "throws: js_mosaic_ParticleRain_create : wrong number of arguments"},
    {"SnowTotalNone", "cc.ParticleSnow.createWithTotalParticles()",
     "throws: js_mosaic_ParticleSnow_createWithTotalParticles : wrong number of arguments"},
    {"SnowTotalText", "cc.ParticleSnow.createWithTotalParticles('x')",
     "throws: js_mosaic_ParticleSnow_createWithTotalParticles : Error processing arguments"},
    {"SmokeMadeThenInitialised", "var m = new cc.ParticleSmoke(); [m.initWithTotalParticles(50), "
                                 "m.getTotalParticles(), m.getEmissionRate() > 0].join()",
     "true,50,true"},
    {"GalaxyInitCount", "new cc.ParticleGalaxy().init(1)",
     "throws: js_mosaic_ParticleGalaxy_init : wrong number of arguments: 1, was expecting 0"},
    {"FireInheritsInit", "var f = new cc.ParticleFire(); [cc.ParticleFire.prototype.hasOwnProperty('init'), f.init(), "
                         "f.getTotalParticles()].join()",
     "false,true,250"},
    {"BatchCreateCount", "cc.ParticleBatchNode.create()",
     "throws: js_mosaic_ParticleBatchNode_create : wrong number of arguments"},
    {"BatchCreateThree", "cc.ParticleBatchNode.create('spark.png', 1, 2)",
     "throws: js_mosaic_ParticleBatchNode_create : wrong number of arguments"},
    {"BatchCreateTextCapacity", "cc.ParticleBatchNode.create('spark.png', 'x')",
     "throws: js_mosaic_ParticleBatchNode_create : Error processing arguments"},
    {"BatchTextureNumber", "cc.ParticleBatchNode.createWithTexture(5)",
     "throws: js_mosaic_ParticleBatchNode_createWithTexture : Error processing arguments"},
    {"BatchTextureNull", "cc.ParticleBatchNode.createWithTexture(null) instanceof cc.ParticleBatchNode", "true"},
    {"BatchInitNeedsCapacity", "new cc.ParticleBatchNode().initWithFile('spark.png')",
     "throws: js_mosaic_ParticleBatchNode_initWithFile : wrong number of arguments: 1, was expecting 2"},
    {"BatchAtlasHasNoScriptObject", "cc.ParticleBatchNode.create('spark.png').getTextureAtlas()", "null"},
    {"BatchInsertNull", "cc.ParticleBatchNode.create('spark.png').insertChild(null, 0)",
     "throws: js_mosaic_ParticleBatchNode_insertChild : Error processing arguments"},
    {"BatchTakesEmitters", "var b = cc.ParticleBatchNode.create('spark.png'); var e = cc.ParticleSystem.create(); "
                           "e.setTexture(b.getTexture()); b.addChild(e); [b.getChildrenCount(), e.getBatchNode() === b]"
                           ".join()",
     "1,true"},
    {"ExtendedBatchConstructs", "var K = cc.ParticleBatchNode.extend({ctor: function () { this._super(); }}); var k = "
                                "new K(); [k.initWithFile('spark.png', 5), k.getTexture() !== null].join()",
     "true,true"},
    {"DataIsNoNode", "var d = new cc.ParticleData(); [d.__is_ref, Object.getPrototypeOf(cc.ParticleData.prototype) === "
                     "Object.prototype, typeof d.addChild, d.getMaxCount()].join()",
     "false,true,undefined,0"},
    {"DataCopyWithoutArrays", "new cc.ParticleData().copyParticle(0, 0)",
     "throws: js_mosaic_ParticleData_copyParticle : Error processing arguments"},
    {"DataCopyPastTheEnd", "var d = new cc.ParticleData(); d.init(10); d.copyParticle(0, 10)",
     "throws: js_mosaic_ParticleData_copyParticle : Error processing arguments"},
    {"DataCopyNegative", "var d = new cc.ParticleData(); d.init(10); d.copyParticle(-1, 0)",
     "throws: js_mosaic_ParticleData_copyParticle : Error processing arguments"},
    {"DataCopyAfterRelease", "var d = new cc.ParticleData(); d.init(10); d.release(); d.copyParticle(0, 1)",
     "throws: js_mosaic_ParticleData_copyParticle : Error processing arguments"},
    {"DataInitTwice", "var d = new cc.ParticleData(); [d.init(10), d.init(4), d.getMaxCount()].join()", "true,true,4"},
    {"DataCtorHook", "var D = function () {}; var d = new cc.ParticleData(); "
                     "cc.ParticleData.prototype._ctor = function (a) { this.got = a; }; var e = new cc.ParticleData(7); "
                     "delete cc.ParticleData.prototype._ctor; [d.got, e.got].join()",
     ",7"},
};
// The row's name becomes the test's name, so it must be unique within its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Particles, ParticleTransitionBindingScript, mosaic_params::ValuesIn(kParticleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// FloatDuration shows that the duration is kept as a float: 0.1 comes back as the nearest float
// widened to a double, while 1.5 is exact. TransitionFlipX.create has several forms and reports an
// argument of the wrong type as a wrong number of arguments, where TransitionScene.create names
// the argument error. The flip rows also fix the order of checks: NaN with {} fails on the
// duration, and only a good duration lets {} reach the Invalid Native Object error. EaseOfNoAction
// joins six nulls, which leaves five commas.
const ScriptCase kTransitionCases[] = {
    {"FloatDuration", "cc.TransitionScene.create(0.1, s).getDuration()", "0.10000000149011612"},
    {"InSceneIsTheScriptObject", "var t = cc.TransitionScene.create(1, s); t.getInScene() === s && t.getInScene() === s",
     "true"},
    {"UninitialisedHoldsNothing", "var t = new cc.TransitionScene(); [t.getInScene(), t.getDuration()].join()", ",0"},
    {"DurationText", "cc.TransitionScene.create('1.5', s).getDuration()", "1.5"},
    {"DurationNotANumber", "cc.TransitionScene.create('x', s)",
     "throws: js_mosaic_TransitionScene_create : Error processing arguments"},
    {"DurationNaN", "cc.TransitionScene.create(NaN, s)",
     "throws: js_mosaic_TransitionScene_create : Error processing arguments"},
    {"SceneNumber", "cc.TransitionScene.create(1, 5)",
     "throws: js_mosaic_TransitionScene_create : Error processing arguments"},
    {"SceneWithoutNative", "cc.TransitionScene.create(1, {})", "throws: Invalid Native Object"},
    {"SceneOfAnotherClass", "cc.TransitionScene.create(1, new cc.Node())",
     "throws: js_mosaic_TransitionScene_create : Error processing arguments"},
    {"CreateThree", "cc.TransitionScene.create(1, s, 2)",
     "throws: js_mosaic_TransitionScene_create : wrong number of arguments"},
    {"GetterCount", "new cc.TransitionScene().getInScene(1)",
     "throws: js_mosaic_TransitionScene_getInScene : wrong number of arguments: 1, was expecting 0"},
    {"OrientedText", "cc.TransitionSceneOriented.create(1, s, 'a')",
     "throws: js_mosaic_TransitionSceneOriented_create : Error processing arguments"},
    {"OrientedInitHidesTwoForm", "cc.TransitionSceneOriented.create(1, s, 0).initWithDuration(1, s)",
     "throws: js_mosaic_TransitionSceneOriented_initWithDuration : wrong number of arguments: 2, was expecting 3"},
    {"OrientedBaseInitReachable",
     "cc.TransitionScene.prototype.initWithDuration.call(cc.TransitionSceneOriented.create(1, s, 7), 2, s)", "true"},
    {"FlipTwoAndThree", "[cc.TransitionFlipX.create(1, s) instanceof cc.TransitionFlipX, "
                        "cc.TransitionFlipX.create(1, s, 0)._className].join()",
     "true,TransitionFlipX"},
    {"FlipTextOrientation", "cc.TransitionFlipX.create(1, s, 'left')",
     "throws: js_mosaic_TransitionFlipX_create : wrong number of arguments"},
    {"FlipNaN", "cc.TransitionFlipX.create(NaN, s)",
     "throws: js_mosaic_TransitionFlipX_create : wrong number of arguments"},
    {"FlipOne", "cc.TransitionFlipX.create(1)", "throws: js_mosaic_TransitionFlipX_create : wrong number of arguments"},
    {"FlipFour", "cc.TransitionFlipX.create(1, s, 0, 0)",
     "throws: js_mosaic_TransitionFlipX_create : wrong number of arguments"},
    {"FlipSceneWithoutNative", "cc.TransitionFlipX.create(1, {}, 0)", "throws: Invalid Native Object"},
    {"FlipNaNBeforeScene", "cc.TransitionFlipX.create(NaN, {}, 0)",
     "throws: js_mosaic_TransitionFlipX_create : wrong number of arguments"},
    {"FadeColourNull", "cc.TransitionFade.create(1, s, null)",
     "throws: js_mosaic_TransitionFade_create : wrong number of arguments"},
    {"FadeColourText", "cc.TransitionFade.create(1, s, 'red')",
     "throws: js_mosaic_TransitionFade_create : wrong number of arguments"},
    {"FadeInitForms", "var f = new cc.TransitionFade(); [f.initWithDuration(1, s), "
                      "f.initWithDuration(1, s, {r: 1, g: 2, b: 3})].join()",
     "true,true"},
    {"FadeInitCount", "new cc.TransitionFade().initWithDuration(1)",
     "throws: js_mosaic_TransitionFade_initWithDuration : wrong number of arguments"},
    {"PageTurnNeedsDirection", "cc.TransitionPageTurn.create(1, s)",
     "throws: js_mosaic_TransitionPageTurn_create : wrong number of arguments"},
    {"PageTurnInitCount", "new cc.TransitionPageTurn().initWithDuration(1, s)",
     "throws: js_mosaic_TransitionPageTurn_initWithDuration : wrong number of arguments: 2, was expecting 3"},
    {"ActionCount", "cc.TransitionMoveInL.create(1, s).action(1)",
     "throws: js_mosaic_TransitionMoveInL_action : wrong number of arguments: 1, was expecting 0"},
    {"SizeNumber", "cc.TransitionFadeTR.create(1, s).actionWithSize(5)",
     "throws: js_mosaic_TransitionFadeTR_actionWithSize : Error processing arguments"},
    {"SplitRowsOwnAction", "[cc.TransitionSplitRows.create(1, s).action()._className, "
                           "cc.TransitionSplitCols.create(1, s).action()._className].join()",
     "SplitRows,SplitCols"},
    {"FadeKindsOwnGridAction", "['FadeTR', 'FadeBL', 'FadeUp', 'FadeDown'].map(function (k) { return "
                               "cc['Transition' + k].create(1, s).actionWithSize({width: 16, height: 12})._className; })"
                               ".join()",
     "FadeOutTRTiles,FadeOutBLTiles,FadeOutUpTiles,FadeOutDownTiles"},
    {"SlideRightOwnAction", "var a = cc.TransitionSlideInR.create(1, s).action(); a instanceof cc.MoveBy",
     "true"},
    {"EaseReturnsTheAction", "var a = cc.MoveBy.create(1, {x: 1, y: 1}); "
                             "[cc.TransitionFadeTR.create(1, s).easeActionWithAction(a) === a, "
                             "cc.TransitionTurnOffTiles.create(1, s).easeActionWithAction(a) === a].join()",
     "true,true"},
    {"InterfaceCall", "var t = cc.TransitionMoveInL.create(1, s); var a = cc.MoveBy.create(1, {x: 1, y: 1}); "
                      "[cc.TransitionEaseScene.prototype.easeActionWithAction.call(t, a)._className, "
                      "t.easeActionWithAction(a)._className].join()",
     "EaseOut,EaseOut"},
    {"InterfaceOnAKindWithout",
     "cc.TransitionEaseScene.prototype.easeActionWithAction.call(cc.TransitionFade.create(1, s), null)",
     "throws: js_mosaic_TransitionEaseScene_easeActionWithAction : Invalid Native Object"},
    {"InterfaceOnANode", "cc.TransitionEaseScene.prototype.easeActionWithAction.call(new cc.Node(), null)",
     "throws: js_mosaic_TransitionEaseScene_easeActionWithAction : Invalid Native Object"},
    {"EaseOfNoAction", "['MoveInL', 'SlideInL', 'ShrinkGrow', 'SplitCols', 'TurnOffTiles', 'FadeTR'].map(function (k) "
                       "{ return cc['Transition' + k].create(1, s).easeActionWithAction(null); }).join()",
     ",,,,,"},
    {"InstanceChain", "var t = cc.TransitionProgressRadialCW.create(0.5, s); [t instanceof cc.TransitionProgressRadialCW,"
                      " t instanceof cc.TransitionProgress, t instanceof cc.TransitionScene, t instanceof cc.Scene]"
                      ".join()",
     "true,true,true,true"},
    {"InheritedAction", "[cc.TransitionMoveInR.prototype.action === cc.TransitionMoveInL.prototype.action, "
                        "cc.TransitionMoveInR.create === cc.TransitionMoveInL.create].join()",
     "true,false"},
    {"ExtendedKindConstructs", "var K = cc.TransitionFade.extend({ctor: function () { this._super(); this.made = true; }});"
                               " var k = new K(); [k.made, k.initWithDuration(1, s), k.getInScene() === s, "
                               "k instanceof cc.TransitionFade].join()",
     "true,true,true,true"},
    {"EaseSceneSurface", "[typeof cc.TransitionEaseScene.create, typeof cc.TransitionEaseScene.extend, "
                         "cc.TransitionEaseScene.prototype.__is_ref, cc.TransitionScene.extend === cc.Class.extend, "
                         "cc.TransitionSceneOriented.extend === cc.Class.extend].join()",
     "undefined,undefined,false,true,true"},
};
// Instantiates the same suite a second time, so these rows run in the same fixture and find `s`
// ready.
INSTANTIATE_TEST_SUITE_P(Transitions, ParticleTransitionBindingScript, mosaic_params::ValuesIn(kTransitionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every kind refuses a missing incoming scene: no transition is made and
// no initialiser succeeds, so nothing null is ever retained or shown.
struct KindCase {
    // Serves both as the property of cc that holds the class and as the _className its objects
    // must report.
    const char* kind;
    // Pasted straight after the scene argument, so it brings its own comma: ', 0' gives create(1,
    // null, 0), and an empty text leaves the two-argument call.
    const char* extraArgument;
};

class ParticleTransitionBindingNullScene : public ParticleTransitionBinding,
                                           public ::testing::WithParamInterface<KindCase> {};

// Builds its calls from text. For TransitionFlipX and ', 1' the first one reads
// cc.TransitionFlipX.create(1, null, 1), and the same extra argument goes to initWithDuration, so
// both ways of making a transition are tried with the same input.
TEST_P(ParticleTransitionBindingNullScene, IsRefused) {
    const std::string kind = std::string("cc.") + GetParam().kind;
    const std::string extra = GetParam().extraArgument;
    EXPECT_EQ(eval(kind + ".create(1, null" + extra + ")"), "null");
    // An object made by new exists even though its initialiser refuses, so the test can ask what
    // it holds. join() writes the null scene as nothing, which gives 'false,'.
    EXPECT_EQ(eval("var t = new " + kind + "(); [t.initWithDuration(1, null" + extra + "), t.getInScene()].join()"),
              "false,");
    // And with a scene the same call makes a transition of the kind.
    EXPECT_EQ(eval("var t = " + kind + ".create(1, s" + extra + "); [t instanceof " + kind +
                   ", t._className, t.getInScene() === s].join()"),
              std::string("true,") + GetParam().kind + ",true");
}

// The extra argument is there for kinds whose calls take an orientation or a direction;
// TransitionPageTurn has no form without it. A new kind needs its own row, written by hand, with
// arguments that make the final create call succeed.
const KindCase kKinds[] = {
    {"TransitionScene", ""},           {"TransitionSceneOriented", ", 0"},   {"TransitionRotoZoom", ""},
    {"TransitionJumpZoom", ""},        {"TransitionMoveInL", ""},           {"TransitionMoveInR", ""},
    {"TransitionMoveInT", ""},         {"TransitionMoveInB", ""},           {"TransitionSlideInL", ""},
    {"TransitionSlideInR", ""},        {"TransitionSlideInB", ""},          {"TransitionSlideInT", ""},
    {"TransitionShrinkGrow", ""},      {"TransitionFlipX", ", 1"},          {"TransitionFlipY", ", 1"},
    {"TransitionFlipAngular", ", 1"},  {"TransitionZoomFlipX", ", 1"},      {"TransitionZoomFlipY", ", 1"},
    {"TransitionZoomFlipAngular", ", 1"}, {"TransitionFade", ""},           {"TransitionCrossFade", ""},
    {"TransitionTurnOffTiles", ""},    {"TransitionSplitCols", ""},         {"TransitionSplitRows", ""},
    {"TransitionFadeTR", ""},          {"TransitionFadeBL", ""},            {"TransitionFadeUp", ""},
    {"TransitionFadeDown", ""},        {"TransitionPageTurn", ", true"},    {"TransitionProgress", ""},
    {"TransitionProgressRadialCCW", ""}, {"TransitionProgressRadialCW", ""}, {"TransitionProgressHorizontal", ""},
    {"TransitionProgressVertical", ""}, {"TransitionProgressInOut", ""},    {"TransitionProgressOutIn", ""},
};
INSTANTIATE_TEST_SUITE_P(Kinds, ParticleTransitionBindingNullScene, mosaic_params::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.kind); });

// What the engine got from the script's arguments, read back through
// member pointers (the fields are the kinds' own).
struct OrientationOf : TransitionSceneOriented {
    // A derived class may name a protected field of its base only through its own type, so the
    // pointer is formed as &OrientationOf::_orientation. Its type is still a pointer to a member
    // of the class that declares the field, so it applies to a plain TransitionSceneOriented
    // without a cast. No OrientationOf object is ever made.
    static TransitionScene::Orientation get(TransitionSceneOriented* t) { return t->*(&OrientationOf::_orientation); }
};
struct BackwardsOf : TransitionPageTurn {
    // Reads `_back` in the same way. It would stop compiling if the field became private.
    static bool get(TransitionPageTurn* t) { return t->*(&BackwardsOf::_back); }
};
struct FadeColourOf : TransitionFade {
    // Returns a copy of the colour, so the caller's value does not depend on the transition
    // staying alive.
    static Color4B get(TransitionFade* t) { return t->*(&FadeColourOf::_color); }
};

// The page turn's direction goes by script truth: the empty string is false, while 'no' is a
// non-empty string and so true. The orientation 2.7 arrives as 2, and 7 arrives as 7 without being
// forced into a range.
TEST_F(ParticleTransitionBinding, ArgumentsReachTheEngineAsScriptsGiveThem) {
    ASSERT_EQ(eval("var o = cc.TransitionSceneOriented.create(1, s, 2.7); var o7 = cc.TransitionSceneOriented.create(1, "
                   "s, 7); var forward = cc.TransitionPageTurn.create(1, s, ''); var back = "
                   "cc.TransitionPageTurn.create(1, s, 'no'); var red = cc.TransitionFade.create(1, s, {r: 255, g: 0, "
                   "b: 0}); var black = cc.TransitionFade.create(1, s); var inited = new cc.TransitionFade(); "
                   "inited.initWithDuration(1, s); true"),
              "true");
    EXPECT_EQ(int32_t(OrientationOf::get(nativeOf<TransitionSceneOriented>("o"))), 2) << "truncated toward zero";
    EXPECT_EQ(int32_t(OrientationOf::get(nativeOf<TransitionSceneOriented>("o7"))), 7) << "handed on unchanged";
    EXPECT_FALSE(BackwardsOf::get(nativeOf<TransitionPageTurn>("forward")));
    EXPECT_TRUE(BackwardsOf::get(nativeOf<TransitionPageTurn>("back")));
    const Color4B red = FadeColourOf::get(nativeOf<TransitionFade>("red"));
    EXPECT_EQ((std::array<int, 3>{red.r, red.g, red.b}), (std::array<int, 3>{255, 0, 0}));
    // The fade without a colour must be black both through create and through initWithDuration on
    // an object made by new. Only red, green and blue are compared.
    for (const char* name : {"black", "inited"}) {
        const Color4B c = FadeColourOf::get(nativeOf<TransitionFade>(name));
        EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{0, 0, 0})) << name;
    }
}

// A host restart registers every class again over the new runtime: objects
// made afterwards sit on the new prototypes, and the records of the old
// runtime are gone with it.
TEST_F(ParticleTransitionBinding, RestartedHostMakesObjectsOnTheNewClasses) {
    // Leaves a record and a transition behind in the first runtime, so that the restart has
    // something to clear away.
    ASSERT_EQ(eval("var keep = new cc.ParticleData(); keep.init(2); cc.TransitionFade.create(1, s) instanceof "
                   "cc.TransitionFade"),
              "true");
    // The callbacks are added again after initRegister and before start, so they are in place when
    // the new runtime comes up. Without them the new global would lack the core classes and the
    // director that the snippets below rely on.
    core->cleanup();
    core->initRegister();
    core->addRegisterCallback(coreBindingRegister);
    core->addRegisterCallback(coreBindingDirectorGlobal);
    core->start();
    ASSERT_TRUE(core->isRunning());
    // The fixture still holds the context from before cleanup, so it must take the new one before
    // it runs more script.
    cx = core->getGlobalContext();
    // typeof gives 'undefined' for a name that was never declared, where reading `keep` directly
    // would throw.
    EXPECT_EQ(eval("typeof keep"), "undefined");
    // A new scene is made because `s` went with the old global. The last element calls the
    // interface function on a new transition with no action and gives null, which join() writes as
    // nothing after the final comma.
    EXPECT_EQ(eval("var s2 = new cc.Scene(); var t = cc.TransitionFade.create(1, s2); [t instanceof cc.TransitionFade, "
                   "t.getInScene() === s2, cc.ParticleSystem.create()._className, new cc.ParticleData().getMaxCount(), "
                   "cc.TransitionEaseScene.prototype.easeActionWithAction.call(cc.TransitionFadeTR.create(1, s2), null)]"
                   ".join()"),
              "true,true,ParticleSystemQuad,0,");
}

TEST_F(ParticleTransitionBinding, ParticleRecordCopiesWithinItsArrays) {
    // init must come before the loop below, since the maximum count is 0 until then and there are
    // no elements to write to.
    ASSERT_EQ(eval("var d = new cc.ParticleData(); [d.getMaxCount(), d.init(10), d.getMaxCount()].join()"),
              "0,true,10");
    ParticleData* data = nativeOf<ParticleData>("d");
    ASSERT_NE(data, nullptr);
    // The two arrays get different values, i and 100 + i, so a copy that mixed them up or handled
    // only one of them would show.
    for (int i = 0; i < 10; ++i) {
        data->posX[i] = float(i);
        data->modeB_deltaRadius[i] = float(100 + i);
    }
    // The first argument is the target and the second the source: element 0 takes over element 3,
    // so the arrays then hold 3 and 103 at index 0.
    EXPECT_EQ(eval("d.copyParticle(0, 3)"), "undefined");
    EXPECT_EQ(data->posX[0], 3.0f);
    EXPECT_EQ(data->modeB_deltaRadius[0], 103.0f);
    // The target 9 is valid but the source 10 is one past the end, so the call is refused and
    // element 9 keeps its value.
    EXPECT_EQ(eval("d.copyParticle(9, 10)"), "throws: js_mosaic_ParticleData_copyParticle : Error processing arguments");
    EXPECT_EQ(data->posX[9], 9.0f);
    // A second release does no harm, and a released record can be initialised again with another
    // size. eval returns the value of the last statement, which is the true from init.
    EXPECT_EQ(eval("d.release(); d.release(); d.init(2)"), "true");
    EXPECT_EQ(eval("d.getMaxCount()"), "2");
}

// Script-made records are owned by their objects: a collection finalizes
// them (and their arrays), it does not wait for the host to end.
TEST_F(ParticleTransitionBinding, UnreachableParticleRecordsAreCollected) {
    // Collects what the setup left behind, so that `before` is not raised by garbage that the
    // later collections would remove.
    JS_GC(cx);
    const size_t before = jsb_proxy_count();
    // The records are held only by the local `d` of a function that has returned, so none of them
    // is reachable from a global afterwards.
    ASSERT_EQ(eval("(function () { for (var i = 0; i < 200; ++i) { var d = new cc.ParticleData(); d.init(64); } "
                   "})(); true"),
              "true");
    // Asks for only one more than before and not 200, because the engine may already have
    // collected some of the records while the loop was running.
    EXPECT_GE(jsb_proxy_count(), before + 1);
    JS_GC(cx);
    JS_GC(cx);
    // At most, and not exactly, the old count: the collections may also remove objects that were
    // still counted in `before`.
    EXPECT_LE(jsb_proxy_count(), before);
    // The rooted entries are part of all entries, so their number can never be the larger one.
    EXPECT_EQ(jsb_rooted_proxy_count() <= jsb_proxy_count(), true);
    // A record still referenced survives the same collection.
    ASSERT_EQ(eval("var kept = new cc.ParticleData(); kept.init(3); true"), "true");
    // `kept` is a global and so still reachable. Reading 3 afterwards shows that its native record
    // is alive as well.
    JS_GC(cx);
    EXPECT_EQ(eval("kept.getMaxCount()"), "3");
}

// A batch node without an atlas (made by new and never initialised, or
// given null) is drawn as nothing and takes no emitters; the atlas setter
// holds what it is given.
TEST_F(ParticleTransitionBinding, BatchNodeWithoutAtlasDrawsNothing) {
    // `bare` was never initialised and `cut` had its atlas taken away, so both lack an atlas.
    // Every call on them must pass without an exception. The result '0,,0,' reads as no children,
    // no batch node for `e`, no children and no texture.
    ASSERT_EQ(eval("var scene = new cc.Scene(); var bare = new cc.ParticleBatchNode(); scene.addChild(bare);"
                   "var e = cc.ParticleSystem.createWithTotalParticles(10); bare.addChild(e);"
                   "bare.insertChild(e, 0); bare.disableParticle(0); bare.setTexture(null);"
                   "bare.removeAllChildrenWithCleanup(true);"
                   "var cut = cc.ParticleBatchNode.create('spark.png'); cut.setTextureAtlas(null); scene.addChild(cut);"
                   "cut.addChild(cc.ParticleSystem.createWithTotalParticles(10)); [bare.getChildrenCount(), "
                   "e.getBatchNode(), cut.getChildrenCount(), cut.getTexture()].join()"),
              "0,,0,");
    Scene* scene = nativeOf<Scene>("scene");
    ASSERT_NE(scene, nullptr);
    harness->run(scene, 3);
    // The middle pixel must stay opaque black after three frames, so neither node has drawn
    // anything there.
    EXPECT_EQ(harness->pixel(16, 16), (testing::Rgba{0, 0, 0, 255}));

    ParticleBatchNode* cut = nativeOf<ParticleBatchNode>("cut");
    ASSERT_NE(cut, nullptr);
    auto* atlas = new TextureAtlas();
    atlas->initWithTexture(nullptr, 4);
    cut->setTextureAtlas(atlas);
    // One reference comes from new and one from the setter. After the release below only the
    // node's reference is left, so the pointer must not be used once the node has been given null.
    EXPECT_EQ(atlas->getReferenceCount(), 2u);
    atlas->release();
    EXPECT_EQ(cut->getTextureAtlas(), atlas);
    cut->setTextureAtlas(nullptr);
    EXPECT_EQ(cut->getTextureAtlas(), nullptr);
}

// insertChild places a run of quads where the script says: only inside the
// quads in use or right after them.
TEST_F(ParticleTransitionBinding, BatchInsertStaysInsideTheAtlas) {
    // The batch has room for 20 quads and `e` fills 4 of them. `x`, with 3 particles, is not added
    // as a child but serves as the run to insert.
    ASSERT_EQ(eval("var b = cc.ParticleBatchNode.create('spark.png', 20); var e = "
                   "cc.ParticleSystem.createWithTotalParticles(4); b.addChild(e); var x = "
                   "cc.ParticleSystem.createWithTotalParticles(3); true"),
              "true");
    ParticleBatchNode* node = nativeOf<ParticleBatchNode>("b");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getTextureAtlas()->getTotalQuads(), 4);
    // With 4 quads in use the valid positions are 0 to 4. Position 5 would leave a gap, and the
    // other two lie far outside. A refused insert gives undefined like a good one, so only the
    // unchanged quad count tells them apart.
    for (const char* index : {"-5", "5", "100000"}) {
        EXPECT_EQ(eval(std::string("b.insertChild(x, ") + index + ")"), "undefined") << index;
        EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 4) << index;
    }
    // Position 4 is right after the last quad in use, so the run goes in and the count becomes 4 +
    // 3 = 7.
    EXPECT_EQ(eval("b.insertChild(x, 4)"), "undefined");
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 7);
    // Indices outside the quads, here -1 and 1 << 30, are ignored without an exception. The child
    // count is still 1, since insertChild places quads and does not add `x` to the children.
    EXPECT_EQ(eval("b.disableParticle(-1); b.disableParticle(1 << 30); b.getChildrenCount()"), "1");
}

TEST_F(ParticleTransitionBinding, BatchCapacityDefaultsTo500) {
    ASSERT_EQ(eval("var one = cc.ParticleBatchNode.create('spark.png'); var two = "
                   "cc.ParticleBatchNode.create('spark.png', 500); var small = cc.ParticleBatchNode.create('spark.png', 7);"
                   "var bare = cc.ParticleBatchNode.createWithTexture(null); true"),
              "true");
    // The capacity comes to 500 by default, when asked for, and with a null texture. `bare`
    // therefore has an atlas although it has no texture, unlike a batch node made by new alone.
    for (const char* name : {"one", "two", "bare"}) {
        ParticleBatchNode* node = nativeOf<ParticleBatchNode>(name);
        ASSERT_NE(node, nullptr) << name;
        ASSERT_NE(node->getTextureAtlas(), nullptr) << name;
        EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 500) << name;
    }
    // A capacity given by the script is taken as it is, even when it is far below the default.
    EXPECT_EQ(nativeOf<ParticleBatchNode>("small")->getTextureAtlas()->getCapacity(), 7);
    EXPECT_EQ(eval("one.getTexture() !== null && bare.getTexture() === null"), "true");
}

// What a player sees: the script's emitter draws white sparks at its place,
// also through a batch node.
TEST_F(ParticleTransitionBinding, ScriptEmittersShowOnScreen) {
    // spark() takes away everything random or moving: speed and all the variations it sets are
    // zero, so the particles lie on the emitter's own position. At size 6 they reach about 3
    // pixels to each side, which covers the pixel read at the centre. With a life of 10 s none of
    // them dies during the test.
    ASSERT_EQ(eval("var scene = new cc.Scene(); var tex = cc.director.getTextureCache().addImage('spark.png');"
                   "function spark(x, y) { var p = cc.ParticleSystem.createWithTotalParticles(40);"
                   " p.setTexture(tex); p.setDuration(-1); p.setLife(10); p.setLifeVar(0); p.setEmissionRate(40);"
                   " p.setStartSize(6); p.setStartSizeVar(0); p.setEndSize(6); p.setEndSizeVar(0);"
                   " p.setSpeed(0); p.setSpeedVar(0); p.setPosVar({x: 0, y: 0}); p.setAngleVar(0);"
                   " p.setStartColor({r: 255, g: 255, b: 255, a: 255}); p.setStartColorVar({r: 0, g: 0, b: 0, a: 0});"
                   " p.setEndColor({r: 255, g: 255, b: 255, a: 255}); p.setEndColorVar({r: 0, g: 0, b: 0, a: 0});"
                   " p.setPosition(x, y); return p; }"
                   "var alone = spark(8, 8); scene.addChild(alone);"
                   "var batch = cc.ParticleBatchNode.createWithTexture(tex); scene.addChild(batch);"
                   "batch.addChild(spark(24, 24)); true"),
              "true");
    Scene* scene = nativeOf<Scene>("scene");
    ASSERT_NE(scene, nullptr);
    // Twenty frames at 60 Hz are a third of a second. At 40 particles a second that gives about
    // 13, well under the limit of 40, so the emitter is still adding sparks.
    harness->run(scene, 20);
    EXPECT_EQ(eval("alone.getParticleCount() > 0"), "true");
    const testing::Rgba alone = harness->pixel(8, 8);
    const testing::Rgba batched = harness->pixel(24, 24);
    // A lower bound leaves room for blending at the sampled pixel, while the black background
    // stays far below it.
    EXPECT_GT(int(alone[0]), 200) << rgbaText(alone);
    EXPECT_GT(int(batched[0]), 200) << rgbaText(batched);
    // The two other corners of the square must stay black. They would light up if an emitter had
    // its x and y swapped or mixed with the other's.
    EXPECT_EQ(harness->pixel(24, 8), (testing::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(harness->pixel(8, 24), (testing::Rgba{0, 0, 0, 255}));
}

// A game's scene change: the director replaces a green scene with a blue one
// through a fade via red; frames on the fixed clock show the fade and then
// the new scene, which the director then runs.
TEST_F(ParticleTransitionBinding, ScriptFadeTransitionReplacesTheScene) {
    ASSERT_EQ(eval("var green = new cc.Scene(); green.addChild(cc.LayerColor.create({r: 0, g: 255, b: 0, a: 255}));"
                   // The scene waits off stage: the script keeps it, as a game does.
                   "var blue = new cc.Scene(); blue.retain(); blue.addChild(cc.LayerColor.create({r: 0, g: 0, b: 255, a: 255}));"
                   "cc.director.runWithScene(green); true"),
              "true");
    // Draws the green scene before the change, so that the later colours can only come from the
    // transition and the blue scene.
    harness->step(2);
    EXPECT_EQ(harness->pixel(16, 16), (testing::Rgba{0, 255, 0, 255}));

    ASSERT_EQ(eval("var fade = cc.TransitionFade.create(0.5, blue, {r: 255, g: 0, b: 0});"
                   "cc.director.replaceScene(fade); fade.getInScene() === blue"),
              "true");
    // Half way (0.25 s) the red layer covers everything.
    harness->step(16);
    const testing::Rgba middle = harness->pixel(16, 16);
    // Sixteen frames are 16 / 60 = 0.267 s, slightly past the middle of the 0.5 s fade. Some of
    // the blue scene may already show through, so the channels are held to bounds and not to exact
    // red.
    EXPECT_GT(int(middle[0]), 200) << rgbaText(middle);
    EXPECT_LT(int(middle[1]), 60) << rgbaText(middle);
    EXPECT_LT(int(middle[2]), 60) << rgbaText(middle);
    // While the fade lasts, the transition is itself the running scene; `blue` takes over only
    // when it ends.
    EXPECT_EQ(eval("cc.director.getRunningScene() === fade"), "true");

    // Together with the first sixteen this makes 46 frames, or 0.77 s, so the 0.5 s fade is over
    // with time to spare.
    harness->step(30);
    EXPECT_EQ(harness->pixel(16, 16), (testing::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(eval("cc.director.getRunningScene() === blue"), "true");
    EXPECT_EQ(eval("blue.isRunning()"), "true");
    // The director let go of the old scene and its script object with it.
    EXPECT_EQ(eval("green.isRunning()"), "throws: js_mosaic_Node_isRunning : Invalid Native Object");
    // Gives back the reference that the script took with retain() when it made the scene.
    EXPECT_EQ(eval("blue.release()"), "undefined");
}

// The engine's list of its transition kinds, which the kinds' tables are
// made from, holds every kind the scripts are given: a kind bound without
// being listed would go untested.
TEST_F(ParticleTransitionBinding, EveryBoundTransitionKindIsListed) {
    // A std::set keeps the names sorted by character code, the order that sort() gives for these
    // names in the script below, so the two texts can be compared directly.
    std::set<std::string> listed;
    for (const TransitionKind& kind : transitionKinds()) listed.insert(kind.className);
    std::string listedText;
    // Puts a comma before each name except the first, as join() does: A and B become 'A,B'.
    for (const std::string& name : listed) listedText += (listedText.empty() ? "" : ",") + name;
    // The bases every kind is made from start nothing of their own.
    const std::string bound = eval(
        "var bases = {TransitionSceneOriented: true, TransitionProgress: true};"
        "Object.getOwnPropertyNames(cc).filter(function (n) { var k = cc[n]; return typeof k === 'function' && "
        "!bases[n] && k.prototype instanceof cc.TransitionScene; }).sort().join()");
    // The filter leaves out TransitionScene without naming it, because a class's prototype object
    // is not an instance of that same class. A kind found on one side only makes the texts differ,
    // and the failure prints both lists.
    EXPECT_EQ(bound, listedText);
    // Two empty texts would also be equal, so this lower bound makes sure that the comparison
    // above had real names to work on.
    EXPECT_GE(listed.size(), 30u) << "the list lost its kinds";
}

}  // namespace particle_transition_binding_test
}  // namespace mosaic
