// The 3D particle systems under "jsb" as scripts see them: the class tables,
// the conversions of their arguments, the play states, the creators and the
// error texts, and a system loaded from a particle script.
var classTable = require("lib/class_table.js");
var thrown = require("lib/thrown.js");

var P = "js_mosaic_3d_extension_";
// The particle scripts' fixtures sit beside this folder.
var FIRE = jsb.fileUtils.fullPathForFilename("particle3d_bindings.js").replace(
    /js\/particle3d_bindings\.js$/, "") +
    "fixtures/particle3d/scripts/fire.pu";

// --- class tables -----------------------------------------------------------

[
    {name: "ParticleSystem3D", extend: false, parent: "cc.Node",
     methods: "resumeParticleSystem/0 startParticleSystem/0 isEnabled/0 getRender/0 " +
              "isKeepLocal/0 setEnabled/1 getParticleQuota/0 getBlendFunc/0 " +
              "pauseParticleSystem/0 getState/0 getAliveParticleCount/0 setParticleQuota/1 " +
              "setBlendFunc/1 stopParticleSystem/0 setKeepLocal/1", statics: ""},
    {name: "PUParticleSystem3D", extend: false, parent: "jsb.ParticleSystem3D",
     methods: "initWithFilePath/1 getParticleSystemScaleVelocity/0 setEmittedSystemQuota/1 " +
              "getDefaultDepth/0 getEmittedSystemQuota/0 initWithFilePathAndMaterialPath/2 " +
              "clearAllParticles/0 getMaterialName/0 calulateRotationOffset/0 getMaxVelocity/0 " +
              "forceUpdate/1 getTimeElapsedSinceStart/0 getEmittedEmitterQuota/0 " +
              "isMarkedForEmission/0 getDefaultWidth/0 setEmittedEmitterQuota/1 " +
              "setMarkedForEmission/1 clone/0 setDefaultWidth/1 copyAttributesTo/1 " +
              "setMaterialName/1 getParentParticleSystem/0 setMaxVelocity/1 getDefaultHeight/0 " +
              "getDerivedPosition/0 rotationOffset/1 getDerivedOrientation/0 removeAllEmitter/0 " +
              "setParticleSystemScaleVelocity/1 getDerivedScale/0 setDefaultHeight/1 " +
              "removeAllListener/0 initSystem/1 setDefaultDepth/1",
     statics: "create/0"}
].forEach(function (c) {
    var found = classTable.check("jsb", c);
    if (!found) return;
    classTable.parse(c.statics).forEach(function (r) {
        assertEqual(typeof found.ctor[r.name], "function", c.name + "." + r.name);
        assertEqual(found.ctor[r.name].length, r.length, c.name + "." + r.name + ".length");
    });
});

// --- conversions --------------------------------------------------------------

var system = new jsb.ParticleSystem3D();
var pu = new jsb.PUParticleSystem3D();
assert(pu instanceof jsb.ParticleSystem3D && pu instanceof cc.Node,
       "a PU system is a system and a node");
[
    ["quota -1 clamps",
     function () { system.setParticleQuota(-1); return system.getParticleQuota(); }, 0],
    ["quota 2.9 truncates",
     function () { system.setParticleQuota(2.9); return system.getParticleQuota(); }, 2],
    ["quota above 2^31",
     function () { system.setParticleQuota(4000000000); return system.getParticleQuota(); },
     4000000000],
    ["width \"12\"", function () { pu.setDefaultWidth("12"); return pu.getDefaultWidth(); }, 12],
    ["empty string disables", function () { system.setEnabled(""); return system.isEnabled(); },
     false],
    ["empty object enables", function () { system.setEnabled({}); return system.isEnabled(); },
     true],
    ["blend function",
     function () { system.setBlendFunc({src: 1, dst: 771}); return system.getBlendFunc(); },
     {src: 1, dst: 771}],
    ["keep local", function () { system.setKeepLocal(1); return system.isKeepLocal(); }, true],
    ["emitted quotas", function () {
        pu.setEmittedEmitterQuota(3);
        pu.setEmittedSystemQuota("4");
        return [pu.getEmittedEmitterQuota(), pu.getEmittedSystemQuota()];
    }, [3, 4]],
    ["material name", function () { pu.setMaterialName("fire_mat"); return pu.getMaterialName(); },
     "fire_mat"],
    ["no render class", function () { return pu.getRender(); }, null],
    ["no parent system", function () { return pu.getParentParticleSystem(); }, null],
    ["derived scale", function () { return pu.getDerivedScale(); }, {x: 1, y: 1, z: 1}],
    ["derived orientation", function () { return pu.getDerivedOrientation(); },
     {x: 0, y: 0, z: 0, w: 1}],
    ["rotationOffset keeps the argument", function () {
        var p = {x: 1, y: 2, z: 3};
        pu.rotationOffset(p);
        return p;
    }, {x: 1, y: 2, z: 3}]
].forEach(function (r) { assertEqual(r[1](), r[2], r[0]); });

// --- error texts ----------------------------------------------------------------

var texture = new cc.Texture2D();
[
    ["setEnabled count", function () { system.setEnabled(); },
     P + "ParticleSystem3D_setEnabled : wrong number of arguments: 0, was expecting 1"],
    ["width \"abc\"", function () { pu.setDefaultWidth("abc"); },
     P + "PUParticleSystem3D_setDefaultWidth : Error processing arguments"],
    ["quota NaN", function () { system.setParticleQuota(NaN); },
     P + "ParticleSystem3D_setParticleQuota : Error processing arguments"],
    ["unbound this", function () { jsb.ParticleSystem3D.prototype.getState.call({}); },
     P + "ParticleSystem3D_getState : Invalid Native Object"],
    ["a system's method on a plain node",
     function () { jsb.ParticleSystem3D.prototype.getState.call(new cc.Node()); },
     P + "ParticleSystem3D_getState : Invalid Native Object"],
    ["copyAttributesTo(5)", function () { pu.copyAttributesTo(5); },
     P + "PUParticleSystem3D_copyAttributesTo : Error processing arguments"],
    ["copyAttributesTo({})", function () { pu.copyAttributesTo({}); }, "Invalid Native Object"],
    ["copyAttributesTo(null)", function () { pu.copyAttributesTo(null); },
     P + "PUParticleSystem3D_copyAttributesTo : Error processing arguments"],
    ["copyAttributesTo(itself)", function () { pu.copyAttributesTo(pu); },
     P + "PUParticleSystem3D_copyAttributesTo : Error processing arguments"],
    // F1: another class's native is no particle system.
    ["copyAttributesTo(a texture)", function () { pu.copyAttributesTo(texture); },
     P + "PUParticleSystem3D_copyAttributesTo : Error processing arguments"],
    ["copyAttributesTo(a simple system)", function () { pu.copyAttributesTo(system); },
     P + "PUParticleSystem3D_copyAttributesTo : Error processing arguments"],
    ["create of three", function () { jsb.PUParticleSystem3D.create("a", "b", "c"); },
     P + "PUParticleSystem3D_create : wrong number of arguments"],
    ["create of an object", function () { jsb.PUParticleSystem3D.create({}); },
     P + "PUParticleSystem3D_create : wrong number of arguments"],
    ["forceUpdate of nothing", function () { pu.forceUpdate(); },
     P + "PUParticleSystem3D_forceUpdate : wrong number of arguments: 0, was expecting 1"],
    ["initWithFilePathAndMaterialPath of an object",
     function () { pu.initWithFilePathAndMaterialPath({}, "a"); },
     P + "PUParticleSystem3D_initWithFilePathAndMaterialPath : Error processing arguments"]
].forEach(function (r) { assertEqual(thrown(r[1]), r[2], r[0]); });

// --- play states ------------------------------------------------------------------

var states = [system.getState()];
system.startParticleSystem();
states.push(system.getState());
system.pauseParticleSystem();
states.push(system.getState());
system.resumeParticleSystem();
states.push(system.getState());
system.stopParticleSystem();
states.push(system.getState());
assertEqual(states, [0, 1, 2, 1, 0], "stopped, running, paused, running, stopped");

// --- construction and creation ----------------------------------------------------

var ctorArgs = null;
jsb.PUParticleSystem3D.prototype._ctor = function (a, b) { ctorArgs = [a, b]; };
new jsb.PUParticleSystem3D("one", 2);
delete jsb.PUParticleSystem3D.prototype._ctor;
assertEqual(ctorArgs, ["one", 2], "_ctor gets the constructor's arguments");

assert(jsb.PUParticleSystem3D.create() instanceof jsb.PUParticleSystem3D, "create()");
assertEqual(jsb.PUParticleSystem3D.create("none.pu"), null, "a missing script");
assertEqual(jsb.PUParticleSystem3D.create("none.pu", "none.material"), null,
            "a missing script and materials");
assertEqual(new jsb.PUParticleSystem3D().initWithFilePath("none.pu"), false,
            "init of a missing script");

var fire = jsb.PUParticleSystem3D.create(FIRE);
assert(fire instanceof jsb.PUParticleSystem3D, "the fire script loads");
var technique = fire.getChildren()[0];
assert(technique instanceof jsb.PUParticleSystem3D, "a technique is a system of its own class");
assertEqual(technique.getParent(), fire, "the technique is a child of the system");
assertEqual(technique.getParticleQuota(), 40, "the script's quota");
assertEqual(technique.getMaterialName(), "fire_mat", "the script's material");
fire.startParticleSystem();
assertEqual(fire.getState(), 1, "playing");
assertEqual(technique.getState(), 1, "its technique plays");
assertEqual(technique.getParentParticleSystem(), fire, "the playing technique's parent system");
// The director updates each technique on its own; here the script does.
for (var i = 0; i < 10; ++i) technique.forceUpdate(0.05);
assert(technique.getAliveParticleCount() >= 9 && technique.getAliveParticleCount() <= 11,
       "one particle a frame (" + technique.getAliveParticleCount() + ")");
assert(Math.abs(technique.getTimeElapsedSinceStart() - 0.5) < 0.06, "half a second played");
var detached = technique.clone();
assertEqual(detached.getParentParticleSystem(), null,
            "a copy is no child of the system, so it has no parent system");
var copy = fire.clone();
assert(copy instanceof jsb.PUParticleSystem3D && copy !== fire, "clone makes a new system");
assertEqual(copy.getChildren().length, 1, "with its technique");
var target = new jsb.PUParticleSystem3D();
technique.copyAttributesTo(target);
assertEqual(target.getParticleQuota(), 40, "copyAttributesTo copies the quota");
technique.clearAllParticles();
assertEqual(technique.getAliveParticleCount(), 0, "cleared");
