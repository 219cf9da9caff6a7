// sys.localStorage as scripts use it.
var store = sys.localStorage;
store.clear();

assertEqual(store.getItem("never-set"), null, "a key never set reads as null");
store.setItem("name", "Ann");
assertEqual(store.getItem("name"), "Ann");
store.setItem("name", "Bea");
assertEqual(store.getItem("name"), "Bea", "a second setItem replaces the value");

store.setItem("level", 5);
assertEqual(store.getItem("level"), "5", "numbers are stored as their text");
store.setItem(7, "seven");
assertEqual(store.getItem("7"), "seven", "a number key is its text");

function errorOf(call) {
    try {
        call();
    } catch (e) {
        return String(e);
    }
    return "no error";
}

[null, undefined, true, {}, [1]].forEach(function (bad) {
    assert(errorOf(function () { store.setItem("name", bad); }).indexOf(
        "Error processing arguments") >= 0,
           "setItem refuses " + String(bad));
});
assertEqual(store.getItem("name"), "Bea", "a refused setItem changes nothing");
assert(errorOf(function () { store.getItem(null); }).indexOf("Error processing arguments") >= 0);

assert(errorOf(function () { store.getItem(); }).indexOf("Invalid number of arguments") >= 0);
assert(errorOf(function () { store.setItem("only-key"); }).indexOf("Invalid number of arguments") >=
       0);
assert(errorOf(function () { store.removeItem("a", "b"); }).indexOf(
    "Invalid number of arguments") >= 0);
assert(errorOf(function () { store.clear(1); }).indexOf("Invalid number of arguments") >= 0);

store.removeItem("never-set");
store.removeItem("name");
assertEqual(store.getItem("name"), null);
store.clear();
store.clear();
assertEqual(store.getItem("level"), null, "clear removes every key");

// The functions are fixed parts of the object.
var before = store.getItem;
store.getItem = function () { return "replaced"; };
assertEqual(store.getItem, before, "getItem is read-only");
