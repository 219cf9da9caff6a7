// ccui.VideoPlayer as scripts see it: its place under ccui.Widget, its
// functions with their lengths and exact count errors, and the listener's
// arguments. Playback through GStreamer is checked from C++.
var surface = require("lib/surface.js");

var vp = "js_mosaic_experimental_video_VideoPlayer_";
function newPlayer() { return ccui.VideoPlayer.create(); }
function rows(target, list, self) {
    return list.map(function (r) { return [target, r[0], r[1], vp + r[0], r[2], self]; });
}

var proto = ccui.VideoPlayer.prototype;
assert(Object.getPrototypeOf(proto) === ccui.Widget.prototype,
       "VideoPlayer inherits from ccui.Widget");
assertEqual(proto._className, "VideoPlayer", "_className");
assertEqual(proto.__nativeObj, true, "__nativeObj");
assertEqual(proto.__is_ref, true, "__is_ref");
assertEqual(typeof ccui.VideoPlayer.extend, "undefined", "no extend");

var own = Object.getOwnPropertyNames(proto).filter(function (n) {
    return n !== "constructor" && typeof proto[n] === "function";
});
assertEqual(own.join(" "), "getFileName getURL play setKeepAspectRatioEnabled stop " +
                           "setFullScreenEnabled setFileName setURL isKeepAspectRatioEnabled " +
                           "onPlayEvent isFullScreenEnabled isPlaying seekTo addEventListener",
            "method order");

surface.check(surface.shaped([].concat(
    rows("ccui.VideoPlayer.prototype", [
        ["getFileName", 0, "s"], ["getURL", 0, "s"], ["play", 0, "s"],
        ["setKeepAspectRatioEnabled", 1, "s"],
        ["stop", 0, "s"], ["setFullScreenEnabled", 1, "s"], ["setFileName", 1, "s"],
        ["setURL", 1, "s"],
        ["isKeepAspectRatioEnabled", 0, "s"], ["onPlayEvent", 1, "s"],
        ["isFullScreenEnabled", 0, "s"],
        ["isPlaying", 0, "s"], ["seekTo", 1, "s"]], newPlayer),
    rows("ccui.VideoPlayer", [["create", 0, "S"]]))));

// The hand-written listener: its own count text, then every event with the
// player as sender and this.
var player = newPlayer();
var raised = null;
try { player.addEventListener(); } catch (e) { raised = String(e.message || e); }
assertEqual(raised, "wrong number of arguments: 0, was expecting 1", "addEventListener count");

var heard = [];
player.addEventListener(
    function (sender, event) { heard.push([sender === player, this === player, event]); });
player.onPlayEvent(0);
assertEqual(player.isPlaying(), true, "playing after 0");
player.onPlayEvent(1);
assertEqual(player.isPlaying(), false, "not playing after 1");
assertEqual(JSON.stringify(heard), "[[true,true,0],[true,true,1]]", "listener arguments");
