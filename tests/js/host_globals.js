// The host's global functions as a script sees them.

var first = require("lib/counter.js");
assertEqual(first.name, "counter", "require answers the script's completion value");
assertEqual(first.loads, 1);

// A second require runs the cached script again in the same global.
var second = require("lib/counter.js");
assertEqual(second.loads, 2, "a required script runs each time it is required");

executeScript("lib/counter.js");
assertEqual(counterLoads, 3, "executeScript runs in the global object");

var refused = "";
try {
    require("lib/counter.js", "debug");
} catch (e) {
    refused = String(e);
}
assert(refused.indexOf("Invalid global object: debug") >= 0,
       "there is no debug global: " + refused);
assertEqual(counterLoads, 3, "the refused require ran nothing");

assertEqual(typeof __getPlatform(), "number");
assertEqual(typeof __getOS(), "string");
assertEqual(typeof __getVersion(), "string");
assert(__getVersion().length > 0, "the engine has a version text");

assertEqual(__isObjectValid({}), false, "a plain object has no native");

var failed = false;
try {
    __getPlatform(1);
} catch (e) {
    failed = String(e).indexOf("Invalid number of arguments in __getPlatform") >= 0;
}
assert(failed, "an extra argument is refused with the host's message");

forceGC();
assertEqual(first.name, "counter", "script values survive a collection");
