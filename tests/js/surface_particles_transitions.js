// The particle and transition classes as scripts see them without GL:
// function lengths and count texts, own function lists, prototype chains,
// class names and extend snippets. Drawing and running are checked from C++.
var surface = require("lib/surface.js");

// The first emitter registration is reachable only through the chain.
var particleBase = {prototype: Object.getPrototypeOf(cc.ParticleSystem.prototype)};
particleBase.ctor = particleBase.prototype.constructor;
this.particleBase = particleBase;
function particleSelf() { return new cc.ParticleSystem(); }
function transitionSelf() { return new cc.TransitionScene(); }
function moveInSelf() { return cc.TransitionMoveInL.create(1, new cc.Scene()); }

surface.check(surface.shaped([
    ["particleBase.prototype", "getGravity", 0, "js_mosaic_ParticleSystem_getGravity", "s", particleSelf],
    ["particleBase.prototype", "setGravity", 1, "js_mosaic_ParticleSystem_setGravity", "s", particleSelf],
    ["particleBase.prototype", "getTexture", 0, "js_mosaic_ParticleSystem_getTexture", "s", particleSelf],
    ["particleBase.prototype", "setTexture", 1, "js_mosaic_ParticleSystem_setTexture", "s", particleSelf],
    ["particleBase.prototype", "setBatchNode", 1, "js_mosaic_ParticleSystem_setBatchNode", "s", particleSelf],
    ["particleBase.prototype", "getParticleCount", 0, "js_mosaic_ParticleSystem_getParticleCount", "s", particleSelf],
    ["particleBase.prototype", "initWithFile", 1, "js_mosaic_ParticleSystem_initWithFile", "s", particleSelf],
    ["particleBase.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleSystem_initWithTotalParticles", "s", particleSelf],
    ["particleBase.prototype", "addParticles", 1, "js_mosaic_ParticleSystem_addParticles", "s", particleSelf],
    ["particleBase.prototype", "setStartColor", 1, "js_mosaic_ParticleSystem_setStartColor", "s", particleSelf],
    ["particleBase.prototype", "getBlendFunc", 0, "js_mosaic_ParticleSystem_getBlendFunc", "s", particleSelf],
    ["particleBase.prototype", "setBlendFunc", 1, "js_mosaic_ParticleSystem_setBlendFunc", "s", particleSelf],
    ["particleBase.prototype", "getResourceFile", 0, "js_mosaic_ParticleSystem_getResourceFile", "s", particleSelf],
    ["particleBase.prototype", "setPositionType", 1, "js_mosaic_ParticleSystem_setPositionType", "s", particleSelf],
    ["particleBase.prototype", "setEmitterMode", 1, "js_mosaic_ParticleSystem_setEmitterMode", "s", particleSelf],
    ["particleBase.prototype", "initWithDictionary", 1, "js_mosaic_ParticleSystem_initWithDictionary", "o", particleSelf],
    ["particleBase.ctor", "create", 1, "js_mosaic_ParticleSystem_create", "S"],
    ["particleBase.ctor", "createWithTotalParticles", 1, "js_mosaic_ParticleSystem_createWithTotalParticles", "S"],
    ["cc.ParticleSystem.prototype", "setDisplayFrame", 1, "js_mosaic_ParticleSystemQuad_setDisplayFrame", "s"],
    ["cc.ParticleSystem.prototype", "setTextureWithRect", 2, "js_mosaic_ParticleSystemQuad_setTextureWithRect", "s"],
    ["cc.ParticleSystem.prototype", "listenRendererRecreated", 1, "js_mosaic_ParticleSystemQuad_listenRendererRecreated", "s"],
    ["cc.ParticleSystem", "create", 0, "js_mosaic_ParticleSystemQuad_create", "S"],
    ["cc.ParticleSystem", "createWithTotalParticles", 1, "js_mosaic_ParticleSystemQuad_createWithTotalParticles", "S"],
    ["cc.ParticleBatchNode.prototype", "setTexture", 1, "js_mosaic_ParticleBatchNode_setTexture", "s"],
    ["cc.ParticleBatchNode.prototype", "initWithTexture", 2, "js_mosaic_ParticleBatchNode_initWithTexture", "s"],
    ["cc.ParticleBatchNode.prototype", "disableParticle", 1, "js_mosaic_ParticleBatchNode_disableParticle", "s"],
    ["cc.ParticleBatchNode.prototype", "getTexture", 0, "js_mosaic_ParticleBatchNode_getTexture", "s"],
    ["cc.ParticleBatchNode.prototype", "setTextureAtlas", 1, "js_mosaic_ParticleBatchNode_setTextureAtlas", "s"],
    ["cc.ParticleBatchNode.prototype", "initWithFile", 2, "js_mosaic_ParticleBatchNode_initWithFile", "s"],
    ["cc.ParticleBatchNode.prototype", "setBlendFunc", 1, "js_mosaic_ParticleBatchNode_setBlendFunc", "s"],
    ["cc.ParticleBatchNode.prototype", "removeAllChildrenWithCleanup", 1, "js_mosaic_ParticleBatchNode_removeAllChildrenWithCleanup", "s"],
    ["cc.ParticleBatchNode.prototype", "getTextureAtlas", 0, "js_mosaic_ParticleBatchNode_getTextureAtlas", "s"],
    ["cc.ParticleBatchNode.prototype", "getBlendFunc", 0, "js_mosaic_ParticleBatchNode_getBlendFunc", "s"],
    ["cc.ParticleBatchNode.prototype", "insertChild", 2, "js_mosaic_ParticleBatchNode_insertChild", "s"],
    ["cc.ParticleBatchNode.prototype", "removeChildAtIndex", 2, "js_mosaic_ParticleBatchNode_removeChildAtIndex", "s"],
    ["cc.ParticleBatchNode", "create", 1, "js_mosaic_ParticleBatchNode_create", "S"],
    ["cc.ParticleBatchNode", "createWithTexture", 1, "js_mosaic_ParticleBatchNode_createWithTexture", "S"],
    ["cc.ParticleData.prototype", "release", 0, "js_mosaic_ParticleData_release", "s"],
    ["cc.ParticleData.prototype", "getMaxCount", 0, "js_mosaic_ParticleData_getMaxCount", "s"],
    ["cc.ParticleData.prototype", "init", 1, "js_mosaic_ParticleData_init", "s"],
    ["cc.ParticleData.prototype", "copyParticle", 2, "js_mosaic_ParticleData_copyParticle", "s"],
    ["cc.ParticleFireworks.prototype", "init", 0, "js_mosaic_ParticleFireworks_init", "s"],
    ["cc.ParticleFireworks.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleFireworks_initWithTotalParticles", "s"],
    ["cc.ParticleSun.prototype", "init", 0, "js_mosaic_ParticleSun_init", "s"],
    ["cc.ParticleSun.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleSun_initWithTotalParticles", "s"],
    ["cc.ParticleGalaxy.prototype", "init", 0, "js_mosaic_ParticleGalaxy_init", "s"],
    ["cc.ParticleGalaxy.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleGalaxy_initWithTotalParticles", "s"],
    ["cc.ParticleFlower.prototype", "init", 0, "js_mosaic_ParticleFlower_init", "s"],
    ["cc.ParticleFlower.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleFlower_initWithTotalParticles", "s"],
    ["cc.ParticleMeteor.prototype", "init", 0, "js_mosaic_ParticleMeteor_init", "s"],
    ["cc.ParticleMeteor.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleMeteor_initWithTotalParticles", "s"],
    ["cc.ParticleSpiral.prototype", "init", 0, "js_mosaic_ParticleSpiral_init", "s"],
    ["cc.ParticleSpiral.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleSpiral_initWithTotalParticles", "s"],
    ["cc.ParticleExplosion.prototype", "init", 0, "js_mosaic_ParticleExplosion_init", "s"],
    ["cc.ParticleExplosion.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleExplosion_initWithTotalParticles", "s"],
    ["cc.ParticleSmoke.prototype", "init", 0, "js_mosaic_ParticleSmoke_init", "s"],
    ["cc.ParticleSmoke.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleSmoke_initWithTotalParticles", "s"],
    ["cc.ParticleSnow.prototype", "init", 0, "js_mosaic_ParticleSnow_init", "s"],
    ["cc.ParticleSnow.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleSnow_initWithTotalParticles", "s"],
    ["cc.ParticleRain.prototype", "init", 0, "js_mosaic_ParticleRain_init", "s"],
    ["cc.ParticleRain.prototype", "initWithTotalParticles", 1, "js_mosaic_ParticleRain_initWithTotalParticles", "s"],
    ["cc.ParticleFire", "create", 0, "js_mosaic_ParticleFire_create", "S"],
    ["cc.ParticleFire", "createWithTotalParticles", 1, "js_mosaic_ParticleFire_createWithTotalParticles", "S"],
    ["cc.ParticleFireworks", "create", 0, "js_mosaic_ParticleFireworks_create", "S"],
    ["cc.ParticleFireworks", "createWithTotalParticles", 1, "js_mosaic_ParticleFireworks_createWithTotalParticles", "S"],
    ["cc.ParticleSun", "create", 0, "js_mosaic_ParticleSun_create", "S"],
    ["cc.ParticleSun", "createWithTotalParticles", 1, "js_mosaic_ParticleSun_createWithTotalParticles", "S"],
    ["cc.ParticleGalaxy", "create", 0, "js_mosaic_ParticleGalaxy_create", "S"],
    ["cc.ParticleGalaxy", "createWithTotalParticles", 1, "js_mosaic_ParticleGalaxy_createWithTotalParticles", "S"],
    ["cc.ParticleFlower", "create", 0, "js_mosaic_ParticleFlower_create", "S"],
    ["cc.ParticleFlower", "createWithTotalParticles", 1, "js_mosaic_ParticleFlower_createWithTotalParticles", "S"],
    ["cc.ParticleMeteor", "create", 0, "js_mosaic_ParticleMeteor_create", "S"],
    ["cc.ParticleMeteor", "createWithTotalParticles", 1, "js_mosaic_ParticleMeteor_createWithTotalParticles", "S"],
    ["cc.ParticleSpiral", "create", 0, "js_mosaic_ParticleSpiral_create", "S"],
    ["cc.ParticleSpiral", "createWithTotalParticles", 1, "js_mosaic_ParticleSpiral_createWithTotalParticles", "S"],
    ["cc.ParticleExplosion", "create", 0, "js_mosaic_ParticleExplosion_create", "S"],
    ["cc.ParticleExplosion", "createWithTotalParticles", 1, "js_mosaic_ParticleExplosion_createWithTotalParticles", "S"],
    ["cc.ParticleSmoke", "create", 0, "js_mosaic_ParticleSmoke_create", "S"],
    ["cc.ParticleSmoke", "createWithTotalParticles", 1, "js_mosaic_ParticleSmoke_createWithTotalParticles", "S"],
    ["cc.ParticleSnow", "create", 0, "js_mosaic_ParticleSnow_create", "S"],
    ["cc.ParticleSnow", "createWithTotalParticles", 1, "js_mosaic_ParticleSnow_createWithTotalParticles", "S"],
    ["cc.ParticleRain", "create", 0, "js_mosaic_ParticleRain_create", "S"],
    ["cc.ParticleRain", "createWithTotalParticles", 1, "js_mosaic_ParticleRain_createWithTotalParticles", "S"],
    ["cc.TransitionScene.prototype", "getInScene", 0, "js_mosaic_TransitionScene_getInScene", "s", transitionSelf],
    ["cc.TransitionScene.prototype", "finish", 0, "js_mosaic_TransitionScene_finish", "s", transitionSelf],
    ["cc.TransitionScene.prototype", "initWithDuration", 2, "js_mosaic_TransitionScene_initWithDuration", "s", transitionSelf],
    ["cc.TransitionScene.prototype", "getDuration", 0, "js_mosaic_TransitionScene_getDuration", "s", transitionSelf],
    ["cc.TransitionScene.prototype", "hideOutShowIn", 0, "js_mosaic_TransitionScene_hideOutShowIn", "s", transitionSelf],
    ["cc.TransitionScene", "create", 2, "js_mosaic_TransitionScene_create", "S"],
    ["cc.TransitionSceneOriented.prototype", "initWithDuration", 3, "js_mosaic_TransitionSceneOriented_initWithDuration", "s"],
    ["cc.TransitionSceneOriented", "create", 3, "js_mosaic_TransitionSceneOriented_create", "S"],
    ["cc.TransitionEaseScene.prototype", "easeActionWithAction", 1, "js_mosaic_TransitionEaseScene_easeActionWithAction", "s", moveInSelf],
    ["cc.TransitionRotoZoom", "create", 2, "js_mosaic_TransitionRotoZoom_create", "S"],
    ["cc.TransitionJumpZoom", "create", 2, "js_mosaic_TransitionJumpZoom_create", "S"],
    ["cc.TransitionMoveInL", "create", 2, "js_mosaic_TransitionMoveInL_create", "S"],
    ["cc.TransitionMoveInR", "create", 2, "js_mosaic_TransitionMoveInR_create", "S"],
    ["cc.TransitionMoveInT", "create", 2, "js_mosaic_TransitionMoveInT_create", "S"],
    ["cc.TransitionMoveInB", "create", 2, "js_mosaic_TransitionMoveInB_create", "S"],
    ["cc.TransitionSlideInL", "create", 2, "js_mosaic_TransitionSlideInL_create", "S"],
    ["cc.TransitionSlideInR", "create", 2, "js_mosaic_TransitionSlideInR_create", "S"],
    ["cc.TransitionSlideInB", "create", 2, "js_mosaic_TransitionSlideInB_create", "S"],
    ["cc.TransitionSlideInT", "create", 2, "js_mosaic_TransitionSlideInT_create", "S"],
    ["cc.TransitionShrinkGrow", "create", 2, "js_mosaic_TransitionShrinkGrow_create", "S"],
    ["cc.TransitionFlipX", "create", 2, "js_mosaic_TransitionFlipX_create", "S"],
    ["cc.TransitionFlipY", "create", 2, "js_mosaic_TransitionFlipY_create", "S"],
    ["cc.TransitionFlipAngular", "create", 2, "js_mosaic_TransitionFlipAngular_create", "S"],
    ["cc.TransitionZoomFlipX", "create", 2, "js_mosaic_TransitionZoomFlipX_create", "S"],
    ["cc.TransitionZoomFlipY", "create", 2, "js_mosaic_TransitionZoomFlipY_create", "S"],
    ["cc.TransitionZoomFlipAngular", "create", 2, "js_mosaic_TransitionZoomFlipAngular_create", "S"],
    ["cc.TransitionFade", "create", 2, "js_mosaic_TransitionFade_create", "S"],
    ["cc.TransitionCrossFade", "create", 2, "js_mosaic_TransitionCrossFade_create", "S"],
    ["cc.TransitionTurnOffTiles", "create", 2, "js_mosaic_TransitionTurnOffTiles_create", "S"],
    ["cc.TransitionSplitCols", "create", 2, "js_mosaic_TransitionSplitCols_create", "S"],
    ["cc.TransitionSplitRows", "create", 2, "js_mosaic_TransitionSplitRows_create", "S"],
    ["cc.TransitionFadeTR", "create", 2, "js_mosaic_TransitionFadeTR_create", "S"],
    ["cc.TransitionFadeBL", "create", 2, "js_mosaic_TransitionFadeBL_create", "S"],
    ["cc.TransitionFadeUp", "create", 2, "js_mosaic_TransitionFadeUp_create", "S"],
    ["cc.TransitionFadeDown", "create", 2, "js_mosaic_TransitionFadeDown_create", "S"],
    ["cc.TransitionPageTurn", "create", 3, "js_mosaic_TransitionPageTurn_create", "S"],
    ["cc.TransitionProgress", "create", 2, "js_mosaic_TransitionProgress_create", "S"],
    ["cc.TransitionProgressRadialCCW", "create", 2, "js_mosaic_TransitionProgressRadialCCW_create", "S"],
    ["cc.TransitionProgressRadialCW", "create", 2, "js_mosaic_TransitionProgressRadialCW_create", "S"],
    ["cc.TransitionProgressHorizontal", "create", 2, "js_mosaic_TransitionProgressHorizontal_create", "S"],
    ["cc.TransitionProgressVertical", "create", 2, "js_mosaic_TransitionProgressVertical_create", "S"],
    ["cc.TransitionProgressInOut", "create", 2, "js_mosaic_TransitionProgressInOut_create", "S"],
    ["cc.TransitionProgressOutIn", "create", 2, "js_mosaic_TransitionProgressOutIn_create", "S"],
    ["cc.TransitionMoveInL.prototype", "action", 0, "js_mosaic_TransitionMoveInL_action", "s"],
    ["cc.TransitionMoveInL.prototype", "easeActionWithAction", 1, "js_mosaic_TransitionMoveInL_easeActionWithAction", "s"],
    ["cc.TransitionSlideInL.prototype", "action", 0, "js_mosaic_TransitionSlideInL_action", "s"],
    ["cc.TransitionSlideInL.prototype", "easeActionWithAction", 1, "js_mosaic_TransitionSlideInL_easeActionWithAction", "s"],
    ["cc.TransitionShrinkGrow.prototype", "easeActionWithAction", 1, "js_mosaic_TransitionShrinkGrow_easeActionWithAction", "s"],
    ["cc.TransitionTurnOffTiles.prototype", "easeActionWithAction", 1, "js_mosaic_TransitionTurnOffTiles_easeActionWithAction", "s"],
    ["cc.TransitionSplitCols.prototype", "action", 0, "js_mosaic_TransitionSplitCols_action", "s"],
    ["cc.TransitionSplitCols.prototype", "easeActionWithAction", 1, "js_mosaic_TransitionSplitCols_easeActionWithAction", "s"],
    ["cc.TransitionFadeTR.prototype", "easeActionWithAction", 1, "js_mosaic_TransitionFadeTR_easeActionWithAction", "s"],
    ["cc.TransitionFadeTR.prototype", "actionWithSize", 1, "js_mosaic_TransitionFadeTR_actionWithSize", "s"],
    ["cc.TransitionPageTurn.prototype", "actionWithSize", 1, "js_mosaic_TransitionPageTurn_actionWithSize", "s"],
    ["cc.TransitionPageTurn.prototype", "initWithDuration", 3, "js_mosaic_TransitionPageTurn_initWithDuration", "s"],
    ["cc.TransitionFade.prototype", "initWithDuration", 2, "js_mosaic_TransitionFade_initWithDuration", "o"],
]));

// Own functions: the effects bind two (the fire none), every transition kind
// its own rows and "ctor".
["Fireworks", "Sun", "Galaxy", "Flower", "Meteor", "Spiral", "Explosion", "Smoke", "Snow", "Rain"].forEach(function (e) {
    surface.functions("cc.Particle" + e + ".prototype", ["init", "initWithTotalParticles"]);
    assert(!cc["Particle" + e].prototype.hasOwnProperty("ctor"), "cc.Particle" + e + " has no ctor row");
    assertEqual(Object.getPrototypeOf(cc["Particle" + e].prototype), cc.ParticleSystem.prototype,
                "cc.Particle" + e + " inherits the drawing emitter");
    assertEqual(cc["Particle" + e].prototype._className, "Particle" + e);
    assert(!cc["Particle" + e].hasOwnProperty("extend"), "cc.Particle" + e + " runs no extend snippet");
});
assertEqual(Object.getOwnPropertyNames(cc.ParticleFire.prototype).filter(function (n) {
    return typeof cc.ParticleFire.prototype[n] === "function" && n !== "constructor";
}).length, 0, "cc.ParticleFire has no functions of its own");
surface.functions("particleBase.prototype", ["ctor", "getStartSizeVar", "isFull", "getBatchNode", "updateWithNoTime",
                                             "postStep", "updateParticleQuads", "start", "stop", "isAutoRemoveOnFinish"]);
assertEqual(Object.getOwnPropertyNames(particleBase.prototype).filter(function (n) {
    return typeof particleBase.prototype[n] === "function" && n !== "constructor";
}).length, 102, "the base emitter binds 102 functions");
assertEqual(Object.getPrototypeOf(particleBase.prototype), cc.Node.prototype);
assertEqual(particleBase.prototype._className, "ParticleSystem");
assertEqual(particleBase.ctor.extend, cc.Class.extend, "the base constructor got the extend snippet");
assert(!cc.ParticleSystem.hasOwnProperty("extend"), "the namespace's cc.ParticleSystem has no extend");
assert(!cc.ParticleSystem.prototype.hasOwnProperty("ctor"), "the drawing emitter has no ctor row");
assertEqual(cc.ParticleSystem.prototype.__is_ref, true);
surface.functions("cc.ParticleBatchNode.prototype", ["ctor"]);
assertEqual(Object.getPrototypeOf(cc.ParticleBatchNode.prototype), cc.Node.prototype);
assertEqual(cc.ParticleBatchNode.extend, cc.Class.extend);
assertEqual(Object.getPrototypeOf(cc.ParticleData.prototype), Object.prototype);
assertEqual(cc.ParticleData.prototype.__is_ref, false);
assert(!cc.ParticleData.prototype.hasOwnProperty("ctor") && !cc.ParticleData.hasOwnProperty("extend"),
       "cc.ParticleData has no ctor row and no extend");

var kindParents = {
    RotoZoom: "TransitionScene", JumpZoom: "TransitionScene", MoveInL: "TransitionScene", MoveInR: "TransitionMoveInL",
    MoveInT: "TransitionMoveInL", MoveInB: "TransitionMoveInL", SlideInL: "TransitionScene",
    SlideInR: "TransitionSlideInL", SlideInB: "TransitionSlideInL", SlideInT: "TransitionSlideInL",
    ShrinkGrow: "TransitionScene", FlipX: "TransitionSceneOriented", FlipY: "TransitionSceneOriented",
    FlipAngular: "TransitionSceneOriented", ZoomFlipX: "TransitionSceneOriented", ZoomFlipY: "TransitionSceneOriented",
    ZoomFlipAngular: "TransitionSceneOriented", Fade: "TransitionScene", CrossFade: "TransitionScene",
    TurnOffTiles: "TransitionScene", SplitCols: "TransitionScene", SplitRows: "TransitionSplitCols",
    FadeTR: "TransitionScene", FadeBL: "TransitionFadeTR", FadeUp: "TransitionFadeTR", FadeDown: "TransitionFadeTR",
    PageTurn: "TransitionScene", Progress: "TransitionScene", ProgressRadialCCW: "TransitionProgress",
    ProgressRadialCW: "TransitionProgress", ProgressHorizontal: "TransitionProgress",
    ProgressVertical: "TransitionProgress", ProgressInOut: "TransitionProgress", ProgressOutIn: "TransitionProgress",
};
var ownFunctions = [
    ["RotoZoom", ["ctor"]],
    ["JumpZoom", ["ctor"]],
    ["MoveInL", ["action", "easeActionWithAction", "ctor"]],
    ["MoveInR", ["ctor"]],
    ["MoveInT", ["ctor"]],
    ["MoveInB", ["ctor"]],
    ["SlideInL", ["action", "easeActionWithAction", "ctor"]],
    ["SlideInR", ["ctor"]],
    ["SlideInB", ["ctor"]],
    ["SlideInT", ["ctor"]],
    ["ShrinkGrow", ["easeActionWithAction", "ctor"]],
    ["FlipX", ["ctor"]],
    ["FlipY", ["ctor"]],
    ["FlipAngular", ["ctor"]],
    ["ZoomFlipX", ["ctor"]],
    ["ZoomFlipY", ["ctor"]],
    ["ZoomFlipAngular", ["ctor"]],
    ["Fade", ["initWithDuration", "ctor"]],
    ["CrossFade", ["ctor"]],
    ["TurnOffTiles", ["easeActionWithAction", "ctor"]],
    ["SplitCols", ["action", "easeActionWithAction", "ctor"]],
    ["SplitRows", ["ctor"]],
    ["FadeTR", ["easeActionWithAction", "actionWithSize", "ctor"]],
    ["FadeBL", ["ctor"]],
    ["FadeUp", ["ctor"]],
    ["FadeDown", ["ctor"]],
    ["PageTurn", ["actionWithSize", "initWithDuration", "ctor"]],
    ["Progress", ["ctor"]],
    ["ProgressRadialCCW", ["ctor"]],
    ["ProgressRadialCW", ["ctor"]],
    ["ProgressHorizontal", ["ctor"]],
    ["ProgressVertical", ["ctor"]],
    ["ProgressInOut", ["ctor"]],
    ["ProgressOutIn", ["ctor"]],
];
assertEqual(ownFunctions.length, 34);
ownFunctions.forEach(function (row) {
    var name = "Transition" + row[0];
    var proto = cc[name].prototype;
    var own = Object.getOwnPropertyNames(proto).filter(function (n) {
        return typeof proto[n] === "function" && n !== "constructor";
    }).sort();
    assertEqual(own.join(), row[1].slice().sort().join(), "cc." + name + " binds exactly its own rows");
    assertEqual(Object.getPrototypeOf(proto), cc[kindParents[row[0]]].prototype, "cc." + name + " parent");
    assertEqual(proto._className, name);
    assertEqual(proto.__is_ref, true);
    assertEqual(cc[name].extend, cc.Class.extend, "cc." + name + " is extendable");
});
assertEqual(Object.getPrototypeOf(cc.TransitionScene.prototype), cc.Scene.prototype);
assertEqual(Object.getPrototypeOf(cc.TransitionSceneOriented.prototype), cc.TransitionScene.prototype);
assertEqual(Object.getPrototypeOf(cc.TransitionEaseScene.prototype), Object.prototype);
assertEqual(cc.TransitionEaseScene.prototype._className, "TransitionEaseScene");
