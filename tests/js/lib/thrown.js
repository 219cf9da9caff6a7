// The message a call throws, or null when it returns:
//
//   var thrown = require("lib/thrown.js");
//   assertEqual(thrown(function () { cp.bodyGetMass(); }), "Invalid number of arguments");
(function () {
    return function thrown(fn) {
        try {
            fn();
        } catch (e) {
            return String(e && e.message !== undefined ? e.message : e);
        }
        return null;
    };
})();
