// The hot update's script classes: cc.AssetsManager, cc.Manifest,
// cc.EventAssetsManager and cc.EventListenerAssetsManager, their names,
// lengths, parents, attributes and exact error texts. Updates against a
// server and the events a listener hears are checked from C++.
var surface = require("lib/surface.js");

var am = "js_mosaic_extension_AssetsManagerEx_", mf = "js_mosaic_extension_Manifest_";
var ev = "js_mosaic_extension_EventAssetsManagerEx_",
    li = "js_mosaic_extension_EventListenerAssetsManagerEx_";

function newManager() { return new cc.AssetsManager("assets/project.manifest", "update"); }
function localManifest() { return newManager().getLocalManifest(); }
function newEvent() { return new cc.EventAssetsManager("n", null, 4); }
function newListener() { return new cc.EventListenerAssetsManager(); }

function rows(target, prefix, list, self) {
    return list.map(function (r) { return [target, r[0], r[1], prefix + r[0], r[2], self]; });
}

surface.check(surface.shaped([].concat(
    rows("cc.AssetsManager.prototype", am, [
        ["getState", 0, "s"], ["checkUpdate", 0, "s"], ["getStoragePath", 0, "s"],
        ["update", 0, "s"],
        ["getLocalManifest", 0, "s"], ["getRemoteManifest", 0, "s"],
        ["downloadFailedAssets", 0, "s"]], newManager),
    rows("cc.AssetsManager", am, [["create", 2, "S"]]),
    rows("cc.Manifest.prototype", mf, [
        ["getManifestFileUrl", 0, "s"], ["isVersionLoaded", 0, "s"], ["isLoaded", 0, "s"],
        ["getPackageUrl", 0, "s"],
        ["getVersion", 0, "s"], ["getVersionFileUrl", 0, "s"], ["getSearchPaths", 0, "s"]],
         localManifest),
    rows("cc.EventAssetsManager.prototype", ev, [
        ["getAssetsManagerEx", 0, "s"], ["getAssetId", 0, "s"], ["getCURLECode", 0, "s"],
        ["getMessage", 0, "s"],
        ["getCURLMCode", 0, "s"], ["getPercentByFile", 0, "s"], ["getEventCode", 0, "s"],
        ["getPercent", 0, "s"]],
         newEvent),
    rows("cc.EventListenerAssetsManager.prototype", li, [["init", 2, "s"]], newListener),
    rows("cc.EventListenerAssetsManager", li, [["create", 2, "S"]]))));

// Names, parents and the class-name property.
[["AssetsManager", "AssetsManagerEx", Object.prototype], ["Manifest", "Manifest", Object.prototype],
 ["EventAssetsManager", "EventAssetsManagerEx", cc.EventCustom.prototype],
 ["EventListenerAssetsManager", "EventListenerAssetsManagerEx", cc.EventListenerCustom.prototype]]
    .forEach(function (row) {
        var proto = cc[row[0]].prototype;
        assertEqual(proto._className, row[1], "cc." + row[0] + " _className");
        assertEqual(Object.getPrototypeOf(proto), row[2], "cc." + row[0] + " parent");
        assertEqual(proto.__nativeObj, true, "cc." + row[0] + " __nativeObj");
    });

// The hand-written rows and their attributes.
function attrs(obj, name) {
    var d = Object.getOwnPropertyDescriptor(obj, name);
    if (!d) return "missing";
    return (d.writable ? "w" : "-") + (d.enumerable ? "e" : "-") + (d.configurable ? "c" : "-");
}
[[cc.EventListenerAssetsManager, "create", "---"],
 [cc.EventListenerAssetsManager.prototype, "init", "we-"],
 [cc.AssetsManager.prototype, "retain", "we-"], [cc.AssetsManager.prototype, "release", "we-"],
 [cc.Manifest.prototype, "retain", "we-"],
 [cc.Manifest.prototype, "release", "we-"]].forEach(function (row) {
    assertEqual(attrs(row[0], row[1]), row[2], row[1]);
});

// What a manifest and an unattached event answer.
var manifest = localManifest();
assertEqual(manifest.isLoaded(), true, "the shipped manifest loads");
assertEqual(manifest.getVersion(), "1.0");
assertEqual(manifest.getPackageUrl(), "https://127.0.0.1/p/", "the package URL ends in a slash");
var paths = manifest.getSearchPaths();
assertEqual(paths.length, 3, "root then the search paths, last first");
assertEqual(paths[1].slice(-9), "assets/b/");
assertEqual(paths[2].slice(-9), "assets/a/");
var event = newEvent();
assertEqual(
    [event.getAssetsManagerEx(), event.getEventCode(), event.getAssetId(), event.getMessage(),
             event.getCURLECode(), event.getCURLMCode(), event.getPercent(),
             event.getPercentByFile(),
     event.getEventName()].join("|"), "|4|||0|0|0|0|n");
assertEqual(cc.AssetsManager.create(1, 2).getStoragePath(), "2/", "numbers are paths");
