// The hand-written cc.FileUtils methods: search-path lists as string arrays,
// file contents as Uint8Array, property lists as plain objects.
var fu = cc.FileUtils.getInstance();
var dir = fu.getWritablePath();

function raised(fn) {
    try { fn(); } catch (e) { return String(e && e.message !== undefined ? e.message : e); }
    return null;
}

var saved = fu.getSearchPaths();
assert(Array.isArray(saved), "getSearchPaths answers an array");
fu.setSearchPaths([dir + "a", 1, dir + "b", null]);
// The engine keeps the resource root last when the list lacks it.
var paths = fu.getSearchPaths();
var count = paths.length;
assert(/a\/$/.test(paths[0]) && /b\/$/.test(paths[1]), "in order: " + paths.join(","));
assert(!paths.some(function (p) { return /\/1\/?$/.test(p) || /null/.test(p); }),
       "only the string elements are taken: " + paths.join(","));
paths.push("changed");
assertEqual(fu.getSearchPaths().length, count, "a new array each call, not the engine's list");
assertEqual(raised(function () { fu.setSearchPaths(5); }), "Object must be an array");
assertEqual(raised(function () { fu.setSearchPaths({length: 1, 0: "x"}); }),
            "Object must be an array");
assert(raised(function () { fu.setSearchPaths(null); }) !== null, "null is no list");
assertEqual(fu.getSearchPaths().length, count, "a refused list changes nothing");
fu.setSearchPaths(saved);
assertEqual(fu.getSearchPaths().join(), saved.join(), "restored");

var order = fu.getSearchResolutionsOrder();
fu.setSearchResolutionsOrder(["hd", 7, "sd"]);
assertEqual(fu.getSearchResolutionsOrder().slice(0, 2).join().replace(/\//g, ""), "hd,sd",
            "resolution order keeps the strings");
fu.setSearchResolutionsOrder(order);

[["setSearchPaths", [], "wrong number of arguments: 0, was expecting 1"],
 ["setSearchResolutionsOrder", [[], []], "wrong number of arguments: 2, was expecting 1"],
 ["getSearchPaths", [1], "wrong number of arguments: 1, was expecting 0"],
 ["getSearchResolutionsOrder", [1], "wrong number of arguments: 1, was expecting 0"],
 ["getDataFromFile", [], "wrong number of arguments: 0, was expecting 1"],
 ["getDataFromFile", [{}], "Error processing arguments"],
 ["getDataFromFile", ["no/such/file.bin"], "get file(no/such/file.bin) data fails"],
 ["createDictionaryWithContentsOfFile", [], "wrong number of arguments: 0, was expecting 1"],
 ["writeDataToFile", [new Uint8Array(1)],
  "js_mosaic_CCFileUtils_writeDataToFile : wrong number of arguments: 1, was expecting 2"],
 ["writeDataToFile", [[1, 2], dir + "x.bin"],
  "js_mosaic_CCFileUtils_writeDataToFile : Error processing arguments"],
 ["writeDataToFile", [new ArrayBuffer(2), dir + "x.bin"],
  "js_mosaic_CCFileUtils_writeDataToFile : Error processing arguments"],
 ["writeDataToFile", [3, dir + "x.bin"],
  "js_mosaic_CCFileUtils_writeDataToFile : Error processing arguments"],
 ["writeDataToFile", [new Uint8Array(2), 5],
  "js_mosaic_CCFileUtils_writeDataToFile : Error processing arguments"],
].forEach(function (row) {
    assertEqual(raised(function () { fu[row[0]].apply(fu, row[1]); }), row[2],
                row[0] + " with " + row[1].length);
});
assertEqual(raised(function () { cc.FileUtils.prototype.getSearchPaths.call({}); }),
            "Invalid Native Object");
assertEqual(raised(
    function () { cc.FileUtils.prototype.writeDataToFile.call({}, new Uint8Array(1), "x"); }),
            "js_mosaic_CCFileUtils_writeDataToFile : Invalid Native Object");

// Bytes round-trip through a file, copied both ways.
var bytes = new Uint8Array([0, 1, 254, 255, 7]);
assertEqual(fu.writeDataToFile(bytes, dir + "bytes.bin"), true);
bytes[0] = 9;
var back = fu.getDataFromFile(dir + "bytes.bin");
assert(back instanceof Uint8Array, "a Uint8Array comes back");
assertEqual(Array.prototype.join.call(back), "0,1,254,255,7");
assertEqual(fu.writeDataToFile(new Uint8Array(0), dir + "empty.bin"), true);
assertEqual(raised(function () { fu.getDataFromFile(dir + "empty.bin"); }),
            "get file(" + dir + "empty.bin) data fails");

// Property lists become plain objects; a missing file an empty one.
var plist = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>' +
            '<key>name</key><string>deck</string><key>cards</key><integer>52</integer>' +
            '</dict></plist>\n';
var text = new Uint8Array(plist.length);
for (var i = 0; i < plist.length; ++i) text[i] = plist.charCodeAt(i);
assertEqual(fu.writeDataToFile(text, dir + "deck.plist"), true);
var dict = fu.createDictionaryWithContentsOfFile(dir + "deck.plist");
assertEqual(dict.name, "deck");
assertEqual(dict.cards, 52);
assertEqual(Object.keys(fu.createDictionaryWithContentsOfFile(dir + "missing.plist")).length, 0);
