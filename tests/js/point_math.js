// The point functions on cc and the matrix, quaternion and box helpers on
// cc.math, against values worked out by hand.

function text(v) {
    if (typeof v === "number") return String(v);
    return JSON.stringify(v);
}
var threw = require("lib/thrown.js");

// [call, expected JSON text of the result]
var values = [
    [function () { return cc.pAdd({x: 1, y: 2}, {x: 3, y: -5}); }, '{"x":4,"y":-3}'],
    [function () { return cc.pSub({x: 1, y: 2}, {x: 3, y: -5}); }, '{"x":-2,"y":7}'],
    [function () { return cc.pNeg({x: 1, y: -2}); }, '{"x":-1,"y":2}'],
    [function () { return cc.pMult({x: 1, y: 2}, 3); }, '{"x":3,"y":6}'],
    // The factor goes through the number conversion.
    [function () { return cc.pMult({x: 1, y: 2}, "3"); }, '{"x":3,"y":6}'],
    [function () { return cc.pMidpoint({x: 0, y: 0}, {x: 4, y: -2}); }, '{"x":2,"y":-1}'],
    [function () { return cc.pDot({x: 2, y: 3}, {x: 4, y: 5}); }, "23"],
    [function () { return cc.pCross({x: 2, y: 3}, {x: 4, y: 5}); }, "-2"],
    [function () { return cc.pPerp({x: 2, y: 3}); }, '{"x":-3,"y":2}'],
    [function () { return cc.pRPerp({x: 2, y: 3}); }, '{"x":3,"y":-2}'],
    [function () { return cc.pProject({x: 2, y: 3}, {x: 0, y: 2}); }, '{"x":0,"y":3}'],
    [function () { return cc.pRotate({x: 1, y: 2}, {x: 0, y: 1}); }, '{"x":-2,"y":1}'],
    [function () { return cc.pNormalize({x: 3, y: 4}); },
     '{"x":0.6000000238418579,"y":0.800000011920929}'],
    [function () { return cc.pNormalize({x: 0, y: 0}); }, '{"x":0,"y":0}'],
    // Bounds in reverse order are swapped.
    [function () { return cc.pClamp({x: 5, y: -5}, {x: 10, y: 0}, {x: 0, y: 10}); },
     '{"x":5,"y":0}'],
    [function () { return cc.pClamp({x: 50, y: 5}, {x: 0, y: 0}, {x: 10, y: 10}); },
     '{"x":10,"y":5}'],
    [function () { return cc.pLengthSQ({x: 3, y: 4}); }, "25"],
    [function () { return cc.pLength({x: 3, y: 4}); }, "5"],
    [function () { return cc.pDistanceSQ({x: 1, y: 1}, {x: 4, y: 5}); }, "25"],
    [function () { return cc.pDistance({x: 1, y: 1}, {x: 4, y: 5}); }, "5"],
    [function () { var r = cc.pProject({x: 1, y: 1}, {x: 0, y: 0});
        return isNaN(r.x) && isNaN(r.y); }, "true"],
    [function () { var a = {x: 1, y: 2}; var r = cc.pAdd(a, {x: 0, y: 0});
        return r !== a && a.x === 1; }, "true"],
    // Matrices: column-major, translation in 12..14; m1 * m2 applies m2 first.
    [function () { return cc.math.mat4CreateTranslation({x: 1, y: 2, z: 3}); },
     "[1,0,0,0,0,1,0,0,0,0,1,0,1,2,3,1]"],
    [function () {
        return cc.math.mat4Multiply([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1],
                                    [2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1]);
    }, "[2,0,0,0,0,3,0,0,0,0,4,0,1,2,3,1]"],
    [function () {
        return cc.math.mat4Multiply([2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1],
                                    [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1]);
    }, "[2,0,0,0,0,3,0,0,0,0,4,0,2,6,12,1]"],
    [function () {
        return cc.math.mat4GetInversed([2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1]);
    },
     "[0.5,0,0,0,0,0.25,0,0,0,0,0.125,0,-0.5,-0.5,-0.375,1]"],
    // A singular matrix comes back unchanged.
    [function () {
        return cc.math.mat4GetInversed([1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1]);
    },
     "[1,2,3,4,2,4,6,8,0,0,1,0,0,0,0,1]"],
    [function () { return cc.math.mat4MultiplyVec3([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1],
                                                   {x: 1, y: 1, z: 1}); },
     '{"x":1,"y":1,"z":1}'],
    [function () { return cc.math.mat4TransformPoint(
        [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1], {x: 1, y: 1, z: 1}, 7); },
     '{"x":2,"y":3,"z":4}'],
    [function () {
        return cc.math.mat4TransformVector([2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1],
                                           {x: 1, y: 1, z: 1, w: 1});
    }, '{"x":3,"y":4,"z":5,"w":1}'],
    [function () {
        var h = Math.SQRT1_2;
        var q = cc.math.quatMultiply({x: 0, y: 0, z: h, w: h}, {x: 0, y: 0, z: h, w: h});
        return [Math.round(q.x * 1e6), Math.round(q.y * 1e6), Math.round(q.z * 1e6),
                Math.round(q.w * 1e6)];
    }, "[0,0,1000000,0]"],
    [function () { return cc.math.mat4CreateRotation({x: 0, y: 0, z: 1, w: 0}); },
     "[-1,0,0,0,0,-1,0,0,0,0,1,0,0,0,0,1]"],
];
for (var i = 0; i < values.length; ++i) {
    var got;
    var failure = threw(function () { got = values[i][0](); });
    assertEqual(failure, null, "row " + i + " runs");
    assertEqual(text(got), values[i][1], "row " + i + ": " + values[i][0]);
}

// Oriented boxes.
function box(cx, cy, cz) {
    return {center: {x: cx, y: cy, z: cz}, xAxis: {x: 1, y: 0, z: 0}, yAxis: {x: 0, y: 1, z: 0},
            zAxis: {x: 0, y: 0, z: 1}, extentX: {x: 1, y: 0, z: 0}, extentY: {x: 0, y: 2, z: 0},
            extentZ: {x: 0, y: 0, z: 3}, extents: {x: 1, y: 2, z: 3}};
}
var corners = cc.math.obbGetCorners(box(0, 0, 0));
assertEqual(corners.length, 8, "eight corners");
var seen = {};
for (var c = 0; c < corners.length; ++c) {
    var p = corners[c];
    assert(Math.abs(p.x) === 1 && Math.abs(p.y) === 2 && Math.abs(p.z) === 3,
           "corner " + c + " on the box");
    seen[p.x + "," + p.y + "," + p.z] = true;
}
assertEqual(Object.keys(seen).length, 8, "the corners are distinct");
assertEqual(cc.math.obbIntersectsObb(box(0, 0, 0), box(1, 1, 1)), true, "overlapping boxes");
assertEqual(cc.math.obbIntersectsObb(box(0, 0, 0), box(10, 0, 0)), false, "separate boxes");

// Errors: counts without the function's name, conversions logged.
var errors = [
    [function () { cc.pAdd({x: 1, y: 1}); }, "wrong number of arguments: 1, was expecting 2"],
    [function () { cc.pAdd({x: 1, y: 1}, {x: 1, y: 1}, {x: 1, y: 1}); },
     "wrong number of arguments: 3, was expecting 2"],
    [function () { cc.pClamp({x: 1, y: 1}, {x: 1, y: 1}); },
     "wrong number of arguments: 2, was expecting 3"],
    [function () { cc.pNormalize({x: NaN, y: 1}); }, "Error processing arguments"],
    // A coordinate or factor without a numeric reading is refused, as a
    // bound method's point or number is.
    [function () { cc.pLength({x: NaN, y: 1}); }, "Error processing arguments"],
    [function () { cc.pAdd({x: "a", y: 1}, {x: 1, y: 1}); }, "Error processing arguments"],
    [function () { cc.pMult({x: 1, y: 1}, "abc"); }, "Error processing arguments"],
    [function () { cc.pMult({x: 1, y: 1}, undefined); }, "Error processing arguments"],
    [function () { cc.pAdd(1, {x: 1, y: 1}); }, "Error processing arguments"],
    [function () { cc.math.mat4TransformPoint([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]); },
     "wrong number of arguments: 1, was expecting 3"],
    [function () { cc.math.mat4TransformVector(); },
     "wrong number of arguments: 0, was expecting 3"],
    [function () { cc.math.mat4Multiply([1, 2], [1, 2]); },
     "array length error: 2, was expecting 16"],
    [function () { cc.math.mat4GetInversed({}); }, "Error processing arguments"],
    [function () { cc.math.quatMultiply({x: 0, y: 0, z: 0, w: 1}, {x: 0, y: 0, z: 0}); },
     "Error processing arguments"],
    [function () { cc.math.obbGetCorners({center: {x: 0, y: 0, z: 0}}); },
     "Error processing arguments"],
    [function () { cc.math.obbIntersectsObb(box(0, 0, 0)); },
     "wrong number of arguments: 1, was expecting 2"],
];
for (var j = 0; j < errors.length; ++j) {
    assertEqual(threw(errors[j][0]), errors[j][1], "error row " + j);
}
