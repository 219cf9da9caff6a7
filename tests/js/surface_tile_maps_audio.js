// The TMX classes, cc.TileMapAtlas, cc.AudioEngine (the simple engine) and
// the audio module's jsb.AudioEngine and jsb.AudioProfile as scripts see
// them: names, lengths and the exact error texts. Loaded maps, playing
// sounds and what reaches the engines are checked from C++.
var surface = require("lib/surface.js");

var og = "js_mosaic_TMXObjectGroup_", li = "js_mosaic_TMXLayerInfo_", mi = "js_mosaic_TMXMapInfo_";
var tl = "js_mosaic_TMXLayer_", tm = "js_mosaic_TMXTiledMap_", ta = "js_mosaic_TileMapAtlas_";
var sa = "js_mosaic_SimpleAudioEngine_", ae = "js_mosaic_audioengine_AudioEngine_";

function rows(target, prefix, list) {
    return list.map(function (r) {
        return [target, r[0], r[1], prefix + (r[3] || r[0]), r[2]];
    });
}

surface.check(surface.shaped([].concat(
    rows("cc.TMXObjectGroup.prototype", og, [
        ["setPositionOffset", 1, "s"], ["getProperty", 1, "s"], ["getPositionOffset", 0, "s"],
        ["getObject", 1, "s"], ["getObjects", 0, "o"], ["setGroupName", 1, "s"],
        ["getProperties", 0, "o"],
        ["getGroupName", 0, "s"], ["setProperties", 1, "s"], ["setObjects", 1, "s"]]),
    rows("cc.TMXLayerInfo.prototype", li, [["setProperties", 1, "s"], ["getProperties", 0, "s"]]),
    rows("cc.TMXTilesetInfo.prototype", "js_mosaic_TMXTilesetInfo_", [["getRectForGID", 1, "s"]]),
    rows("cc.TMXMapInfo.prototype", mi, [
        ["setObjectGroups", 1, "s"], ["setTileSize", 1, "s"], ["initWithTMXFile", 1, "s"],
        ["getOrientation", 0, "s"],
        ["isStoringCharacters", 0, "s"], ["setLayers", 1, "s"], ["parseXMLFile", 1, "s"],
        ["getParentElement", 0, "s"], ["setTMXFileName", 1, "s"], ["parseXMLString", 1, "s"],
        ["getLayers", 0, "o"],
        ["getTilesets", 0, "o"], ["getParentGID", 0, "s"], ["setParentElement", 1, "s"],
        ["initWithXML", 2, "s"],
        ["setParentGID", 1, "s"], ["getLayerAttribs", 0, "s"], ["getTileSize", 0, "s"],
        ["getTileProperties", 0, "s"], ["getExternalTilesetFileName", 0, "s"],
        ["getObjectGroups", 0, "o"],
        ["getTMXFileName", 0, "s"], ["setCurrentString", 1, "s"], ["setProperties", 1, "s"],
        ["setOrientation", 1, "s"], ["setTileProperties", 1, "s"], ["setMapSize", 1, "s"],
        ["setStoringCharacters", 1, "s"], ["getMapSize", 0, "s"], ["setTilesets", 1, "s"],
        ["getProperties", 0, "o"],
        ["getCurrentString", 0, "s"], ["setLayerAttribs", 1, "s"]]),
    rows("cc.TMXMapInfo", mi, [["create", 1, "S"], ["createWithXML", 2, "S"]]),
    rows("cc.TMXLayer.prototype", tl, [
        ["getTileGIDAt", 1, "d2"], ["getPositionAt", 1, "s"], ["setLayerOrientation", 1, "s"],
        ["releaseMap", 0, "s"],
        ["setTiles", 1, "s"], ["getLayerSize", 0, "s"], ["setMapTileSize", 1, "s"],
        ["getLayerOrientation", 0, "s"],
        ["setProperties", 1, "s"], ["setLayerName", 1, "s"], ["removeTileAt", 1, "s"],
        ["initWithTilesetInfo", 3, "s"], ["setupTiles", 0, "s"], ["setTileGID", 2, "o"],
        ["getMapTileSize", 0, "s"],
        ["getProperty", 1, "s"], ["setLayerSize", 1, "s"], ["getLayerName", 0, "s"],
        ["setTileSet", 1, "s"],
        ["getTileSet", 0, "s"], ["getProperties", 0, "o"], ["getTileAt", 1, "s"]]),
    rows("cc.TMXLayer", tl, [["create", 3, "S"]]),
    rows("cc.TMXTiledMap.prototype", tm, [
        ["setObjectGroups", 1, "s"], ["getProperty", 1, "s"], ["getLayerNum", 0, "s"],
        ["setMapSize", 1, "s"],
        ["getObjectGroup", 1, "s"], ["getObjectGroups", 0, "o"], ["getResourceFile", 0, "s"],
        ["initWithTMXFile", 1, "s"], ["getTileSize", 0, "s"], ["getMapSize", 0, "s"],
        ["initWithXML", 2, "s"],
        ["getProperties", 0, "s"], ["getPropertiesForGID", 1, "o"], ["setTileSize", 1, "s"],
        ["setProperties", 1, "s"], ["getLayer", 1, "s"], ["getMapOrientation", 0, "s"],
        ["setMapOrientation", 1, "s"]]),
    rows("cc.TMXTiledMap", tm, [["create", 1, "S"], ["createWithXML", 2, "S"]]),
    rows("cc.TileMapAtlas.prototype", ta, [
        ["initWithTileFile", 4, "s"], ["releaseMap", 0, "s"], ["getTGAInfo", 0, "s"],
        ["getTileAt", 1, "s"],
        ["setTile", 2, "s"], ["setTGAInfo", 1, "s"]]),
    rows("cc.TileMapAtlas", ta, [["create", 4, "S"]]),
    // The music functions report under the engine's names.
    rows("cc.AudioEngine.prototype", sa, [
        ["preloadMusic", 1, "s", "preloadBackgroundMusic"],
        ["stopMusic", 0, "d1", "stopBackgroundMusic"],
        ["stopAllEffects", 0, "s"], ["getMusicVolume", 0, "s", "getBackgroundMusicVolume"],
        ["resumeMusic", 0, "s", "resumeBackgroundMusic"],
        ["setMusicVolume", 1, "s", "setBackgroundMusicVolume"],
        ["preloadEffect", 1, "s"], ["isMusicPlaying", 0, "s", "isBackgroundMusicPlaying"],
        ["getEffectsVolume", 0, "s"], ["willPlayMusic", 0, "s", "willPlayBackgroundMusic"],
        ["pauseEffect", 1, "s"], ["playEffect", 1, "d5"],
        ["rewindMusic", 0, "s", "rewindBackgroundMusic"],
        ["playMusic", 1, "d2", "playBackgroundMusic"], ["resumeAllEffects", 0, "s"],
        ["setEffectsVolume", 1, "s"],
        ["stopEffect", 1, "s"], ["pauseMusic", 0, "s", "pauseBackgroundMusic"],
        ["pauseAllEffects", 0, "s"],
        ["unloadEffect", 1, "s"], ["resumeEffect", 1, "s"]]),
    rows("cc.AudioEngine", sa, [["end", 0, "S"], ["getInstance", 0, "S"]]),
    rows("jsb.AudioEngine", ae, [
        ["lazyInit", 0, "S"], ["setCurrentTime", 2, "S"], ["getVolume", 1, "S"],
        ["uncache", 1, "S"],
        ["resumeAll", 0, "S"], ["stopAll", 0, "S"], ["pause", 1, "S"], ["end", 0, "S"],
        ["getMaxAudioInstance", 0, "S"], ["getCurrentTime", 1, "S"],
        ["setMaxAudioInstance", 1, "S"],
        ["isLoop", 1, "S"], ["pauseAll", 0, "S"], ["uncacheAll", 0, "S"], ["setVolume", 2, "S"],
        ["preload", 1, "S"], ["play2d", 1, "S"], ["getState", 1, "S"], ["resume", 1, "S"],
        ["stop", 1, "S"],
        ["getDuration", 1, "S"], ["setLoop", 2, "S"], ["getDefaultProfile", 0, "S"],
        ["setFinishCallback", 2, "S"], ["getProfile", 1, "S"]]))));

function newLayer() { return new cc.TMXLayer(); }
function newMap() { return new cc.TMXTiledMap(); }
function newAtlas() { return new cc.TileMapAtlas(); }
function isNull(r) { return r === null; }
var origin = {x: 0, y: 0};

// The argument checks, one table for the tile map classes.
surface.check([
    {target: "cc.TMXLayer.prototype", name: "getTileGIDAt", args: [], self: newLayer,
     error: surface.countError(tl + "getTileGIDAt", 0, 1)},
    {target: "cc.TMXLayer.prototype", name: "getTileGIDAt", args: [origin, "not a number"],
     self: newLayer,
     error: surface.processingError(tl + "getTileGIDAt")},
    {target: "cc.TMXLayer.prototype", name: "getTileGIDAt", args: [{x: "a", y: 0}], self: newLayer,
     error: surface.processingError(tl + "getTileGIDAt")},
    {target: "cc.TMXLayer.prototype", name: "getTileGIDAt", args: [origin, 0], self: newLayer,
     error: null,
     expect: function (r) { return r === 0; }},
    {target: "cc.TMXLayer.prototype", name: "setTileGID", args: ["no", origin], self: newLayer,
     error: surface.shortCountError(tl + "setTileGID")},
    {target: "cc.TMXLayer.prototype", name: "setTileGID", args: [1, origin, 0, 0], self: newLayer,
     error: surface.shortCountError(tl + "setTileGID")},
    {target: "cc.TMXLayer.prototype", name: "setTiles", args: [[1, 2, 3]], self: newLayer,
     error: surface.processingError(tl + "setTiles")},
    {target: "cc.TMXLayer.prototype", name: "setTiles", args: [], self: newLayer,
     error: surface.countError(tl + "setTiles", 0, 1)},
    {target: "cc.TMXLayer.prototype", name: "getProperties", args: [1], self: newLayer,
     error: surface.shortCountError(tl + "getProperties")},
    {target: "cc.TMXLayer.prototype", name: "getTileSet", args: [], self: newLayer, error: null,
     expect: isNull},
    {target: "cc.TMXLayer.prototype", name: "setTileSet", args: [null], self: newLayer,
     error: null},
    {target: "cc.TMXLayer.prototype", name: "setTileSet", args: [{}], self: newLayer,
     error: "Invalid Native Object"},
    {target: "cc.TMXLayer.prototype", name: "setTileSet", args: [new cc.TMXLayerInfo()],
     self: newLayer,
     error: surface.processingError(tl + "setTileSet")},
    {target: "cc.TMXLayer.prototype", name: "initWithTilesetInfo", args: [null, null, null],
     self: newLayer,
     error: null, expect: function (r) { return r === false; }},
    {target: "cc.TMXLayer.prototype", name: "initWithTilesetInfo", args: [5, null, null],
     self: newLayer,
     error: surface.processingError(tl + "initWithTilesetInfo")},
    {target: "cc.TMXLayer", name: "create", args: [null, null, null], error: null, expect: isNull},
    {target: "cc.TMXLayer", name: "create", args: [null, {}, null], error: "Invalid Native Object"},
    {target: "cc.TMXLayer.prototype", name: "getTileFlagsAt", args: [], self: newLayer,
     error: "wrong number of arguments: 0, was expecting 1"},
    {target: "cc.TMXLayer.prototype", name: "getTileFlagsAt", args: [origin, origin],
     self: newLayer,
     error: "wrong number of arguments: 2, was expecting 1"},
    {target: "cc.TMXLayer.prototype", name: "getTileFlagsAt", args: ["x"], self: newLayer,
     error: "Error processing arguments"},
    {target: "cc.TMXLayer.prototype", name: "getTileFlagsAt", args: [origin],
     self: function () { return {}; },
     error: "Invalid Native Object"},
    {target: "cc.TMXLayer.prototype", name: "getTileFlagsAt", args: [origin], self: newLayer,
     error: null,
     expect: function (r) { return r === 0; }},
    {target: "cc.TMXLayer.prototype", name: "getLayerName", args: [],
     self: function () { return new cc.Node(); },
     error: surface.invalidNative(tl + "getLayerName")},
    {target: "cc.TMXTiledMap.prototype", name: "getPropertiesForGID", args: [1, 5], self: newMap,
     error: surface.shortCountError(tm + "getPropertiesForGID")},
    {target: "cc.TMXTiledMap.prototype", name: "getPropertiesForGID", args: [1, {}], self: newMap,
     error: "Invalid Native Object"},
    {target: "cc.TMXTiledMap.prototype", name: "getPropertiesForGID", args: [1, null], self: newMap,
     error: null,
     expect: function (r) { return r === false; }},
    {target: "cc.TMXTiledMap.prototype", name: "getPropertiesForGID", args: [1], self: newMap,
     error: null,
     expect: isNull},
    {target: "cc.TMXTiledMap.prototype", name: "getObjectGroups", args: [1], self: newMap,
     error: surface.shortCountError(tm + "getObjectGroups")},
    {target: "cc.TMXTiledMap.prototype", name: "getLayer", args: ["none"], self: newMap,
     error: null, expect: isNull},
    {target: "cc.TMXTiledMap.prototype", name: "getObjectGroup", args: ["none"], self: newMap,
     error: null,
     expect: isNull},
    {target: "cc.TMXTiledMap", name: "create", args: ["no-such-map.tmx"], error: null,
     expect: isNull},
    {target: "cc.TMXLayerInfo.prototype", name: "getProperties", args: [1],
     error: surface.countError(li + "getProperties", 1, 0)},
    {target: "cc.TMXMapInfo.prototype", name: "getProperties", args: [1],
     error: surface.shortCountError(mi + "getProperties")},
    {target: "cc.TMXMapInfo.prototype", name: "setLayers", args: [5],
     error: surface.processingError(mi + "setLayers")},
    {target: "cc.TMXMapInfo.prototype", name: "parseXMLString", args: ["<map"], error: null,
     expect: function (r) { return r === false; }},
    {target: "cc.TMXObjectGroup.prototype", name: "setObjects", args: [{}],
     error: surface.processingError(og + "setObjects")},
    {target: "cc.TMXObjectGroup.prototype", name: "setObjects", args: [5],
     error: surface.processingError(og + "setObjects")},
    {target: "cc.TMXObjectGroup.prototype", name: "getProperty", args: ["none"], error: null,
     expect: isNull},
    {target: "cc.TMXObjectGroup.prototype", name: "getObject", args: ["none"], error: null,
     expect: function (r) { return r !== null && typeof r === "object" &&
                                   Object.keys(r).length === 0; }},
    {target: "cc.TileMapAtlas.prototype", name: "setTile", args: [5, origin], self: newAtlas,
     error: surface.processingError(ta + "setTile")},
    {target: "cc.TileMapAtlas.prototype", name: "setTile",
     args: [{r: 1, g: 2, b: 3}, {x: "a", y: 0}],
     self: newAtlas, error: surface.processingError(ta + "setTile")},
    {target: "cc.TileMapAtlas.prototype", name: "setTGAInfo", args: [null], self: newAtlas,
     error: surface.processingError(ta + "setTGAInfo")},
    {target: "cc.TileMapAtlas.prototype", name: "setTGAInfo", args: [], self: newAtlas,
     error: surface.countError(ta + "setTGAInfo", 0, 1)},
    {target: "cc.TileMapAtlas.prototype", name: "getTGAInfo", args: [], self: newAtlas, error: null,
     expect: isNull},
    {target: "cc.TileMapAtlas.prototype", name: "initWithTileFile", args: ["a", "b", 1],
     self: newAtlas,
     error: surface.countError(ta + "initWithTileFile", 3, 4)},
    {target: "cc.TileMapAtlas", name: "create", args: ["a", "b", 1],
     error: surface.shortCountError(ta + "create")},
]);

// The argument checks of the two audio engines; none of these calls
// reaches an engine.
var engine = cc.AudioEngine.getInstance();
surface.check([
    {target: "cc.AudioEngine.prototype", name: "playEffect", args: ["a.wav", false, NaN],
     error: surface.processingError(sa + "playEffect")},
    {target: "cc.AudioEngine.prototype", name: "setMusicVolume", args: ["loud"],
     error: surface.processingError(sa + "setBackgroundMusicVolume")},
    {target: "cc.AudioEngine.prototype", name: "stopEffect", args: [{}],
     error: surface.processingError(sa + "stopEffect")},
    {target: "cc.AudioEngine.prototype", name: "preloadEffect", args: [{}],
     error: surface.processingError(sa + "preloadEffect")},
    {target: "cc.AudioEngine.prototype", name: "pauseMusic", args: [],
     self: function () { return {}; },
     error: surface.invalidNative(sa + "pauseBackgroundMusic")},
    {target: "jsb.AudioEngine", name: "play2d", args: ["a.wav", false, 1, 5],
     error: surface.processingError(ae + "play2d")},
    {target: "jsb.AudioEngine", name: "play2d", args: ["a.wav", false, 1, undefined],
     error: surface.processingError(ae + "play2d")},
    {target: "jsb.AudioEngine", name: "play2d", args: ["a.wav", false, NaN],
     error: surface.processingError(ae + "play2d")},
    {target: "jsb.AudioEngine", name: "play2d", args: ["a.wav", false, 1, {}],
     error: "Invalid Native Object"},
    {target: "jsb.AudioEngine", name: "play2d", args: ["a", false, 1, null, 5],
     error: surface.shortCountError(ae + "play2d")},
    {target: "jsb.AudioEngine", name: "getProfile", args: [],
     error: surface.shortCountError(ae + "getProfile")},
    {target: "jsb.AudioEngine", name: "getProfile", args: [{}],
     error: surface.shortCountError(ae + "getProfile")},
    {target: "jsb.AudioEngine", name: "getProfile", args: ["none"], error: null, expect: isNull},
    {target: "jsb.AudioEngine", name: "getProfile", args: [77], error: null, expect: isNull},
    {target: "jsb.AudioEngine", name: "preload", args: [{}],
     error: surface.shortCountError(ae + "preload")},
    {target: "jsb.AudioEngine", name: "setFinishCallback", args: ["x", null],
     error: surface.processingError(ae + "setFinishCallback")},
    {target: "jsb.AudioEngine", name: "setVolume", args: [1, NaN],
     error: surface.processingError(ae + "setVolume")},
]);
assert(engine === cc.AudioEngine.getInstance(), "one script object for the instance");

// jsb.AudioProfile: three accessor properties over the record.
var profile = new jsb.AudioProfile();
assertEqual(profile.name + ":" + profile.maxInstances + ":" + profile.minDelay, ":0:0",
            "a new profile");
profile.name = "deal";
profile.maxInstances = 3;
profile.minDelay = 0.1;
assertEqual(profile.name + ":" + profile.maxInstances + ":" + profile.minDelay, "deal:3:0.1",
            "read back");
[["maxInstances", {}], ["minDelay", "soon"], ["name", {}]].forEach(function (pair) {
    var raised = null;
    try {
        profile[pair[0]] = pair[1];
    } catch (e) {
        raised = e.message;
    }
    assertEqual(raised, "js_mosaic_audioengine_AudioProfile_set_" + pair[0] +
                        " : Error processing new value",
                "assigning a bad " + pair[0]);
});
assertEqual(profile.name + ":" + profile.maxInstances + ":" + profile.minDelay, "deal:3:0.1",
            "values kept");
["name", "maxInstances", "minDelay"].forEach(function (name) {
    var d = Object.getOwnPropertyDescriptor(jsb.AudioProfile.prototype, name);
    assert(d && typeof d.get === "function" && typeof d.set === "function",
           name + " is an accessor");
    assert(d.enumerable && !d.configurable, name + " is enumerable and permanent");
    var raised = null;
    try {
        d.get.call({});
    } catch (e) {
        raised = e.message;
    }
    assertEqual(raised,
                "js_mosaic_audioengine_AudioProfile_get_" + name + " : Invalid Native Object",
                name + " of an object without a profile");
});
jsb.AudioProfile.prototype._ctor = function (a, b) { this.name = a + b; };
assertEqual(new jsb.AudioProfile("x", "y").name, "xy", "_ctor gets the construction arguments");
delete jsb.AudioProfile.prototype._ctor;
assertEqual((function () {
    try {
        new jsb.AudioProfile("x", "y");
    } catch (e) {
        return e.name + ": " + e.message;
    }
    return "made";
})(), "TypeError: jsb.AudioProfile: takes no arguments (new jsb.AudioProfile()), was given 2",
            "without _ctor the arguments are refused, never dropped");

// Prototype chains, class names, the extend snippets and the ctor rows.
[["TMXLayer", "SpriteBatchNode"], ["TMXTiledMap", "Node"],
 ["TileMapAtlas", "AtlasNode"]].forEach(function (pair) {
    assertEqual(Object.getPrototypeOf(cc[pair[0]].prototype), cc[pair[1]].prototype,
                "cc." + pair[0] + " inherits cc." + pair[1]);
});
[cc.TMXObjectGroup, cc.TMXLayerInfo, cc.TMXTilesetInfo, cc.TMXMapInfo, cc.AudioEngine,
 jsb.AudioEngine,
 jsb.AudioProfile].forEach(function (cls) {
    assertEqual(Object.getPrototypeOf(cls.prototype), Object.prototype,
                cls.prototype._className + " has no bound parent");
});
["TMXMapInfo", "TMXLayer", "TMXTiledMap", "TileMapAtlas"].forEach(function (name) {
    assertEqual(typeof cc[name].extend, "function", "cc." + name + " is extendable");
    assert(Object.prototype.hasOwnProperty.call(cc[name].prototype, "ctor"),
           "cc." + name + " has a ctor row");
    assertEqual(cc[name].prototype.__is_ref, true, "cc." + name + " is a Ref");
    assertEqual(cc[name].prototype._className, name);
});
["TMXObjectGroup", "TMXLayerInfo", "TMXTilesetInfo", "AudioEngine"].forEach(function (name) {
    assert(!Object.prototype.hasOwnProperty.call(cc[name], "extend"),
           "cc." + name + " has no extend");
    assert(!Object.prototype.hasOwnProperty.call(cc[name].prototype, "ctor"),
           "cc." + name + " has no ctor row");
});
assertEqual(cc.AudioEngine.prototype._className, "SimpleAudioEngine");
assertEqual(cc.AudioEngine.prototype.__is_ref, false);
assertEqual(jsb.AudioEngine.prototype._className, "AudioEngine");
assertEqual(jsb.AudioProfile.prototype._className, "AudioProfile");
assertEqual(jsb.AudioEngine.prototype.__is_ref, false);
assertEqual(jsb.AudioProfile.prototype.__is_ref, false);
assertEqual(jsb.AudioProfile.prototype.__nativeObj, true);
assert(!Object.prototype.hasOwnProperty.call(jsb.AudioEngine, "extend"),
       "jsb.AudioEngine has no extend");
assert(!Object.prototype.hasOwnProperty.call(jsb.AudioProfile, "extend"),
       "jsb.AudioProfile has no extend");

// A script subclass of the map parser.
var Parser = cc.TMXMapInfo.extend({
    ctor: function () {
        cc.TMXMapInfo.prototype.ctor.call(this);
        this.made = true;
    },
});
var parser = new Parser();
assertEqual(parser.made && parser.parseXMLString("<map") === false, true,
            "a subclass instance parses");
