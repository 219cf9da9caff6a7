// cc.math.rayIntersectsObb: a ray object against an oriented-box object.

var threw = require("lib/thrown.js");

function box(cx, cy, cz, ex, ey, ez) {
    return {center: {x: cx, y: cy, z: cz}, xAxis: {x: 1, y: 0, z: 0}, yAxis: {x: 0, y: 1, z: 0},
            zAxis: {x: 0, y: 0, z: 1}, extentX: {x: ex, y: 0, z: 0}, extentY: {x: 0, y: ey, z: 0},
            extentZ: {x: 0, y: 0, z: ez}, extents: {x: ex, y: ey, z: ez}};
}
// The unit box turned 45 degrees about z: a diamond reaching 1.414 along x and y.
function turnedBox() {
    var h = Math.sqrt(0.5);
    return {center: {x: 0, y: 0, z: 0}, xAxis: {x: h, y: h, z: 0}, yAxis: {x: -h, y: h, z: 0},
            zAxis: {x: 0, y: 0, z: 1}, extentX: {x: h, y: h, z: 0}, extentY: {x: -h, y: h, z: 0},
            extentZ: {x: 0, y: 0, z: 1}, extents: {x: 1, y: 1, z: 1}};
}
function ray(ox, oy, oz, dx, dy, dz) {
    return {origin: {x: ox, y: oy, z: oz}, direction: {x: dx, y: dy, z: dz}};
}

var hits = [
    ["ahead", ray(0, 0, 0, 1, 0, 0), box(10, 0, 0, 1, 2, 3), true],
    ["behind", ray(0, 0, 0, 1, 0, 0), box(-10, 0, 0, 1, 2, 3), false],
    ["unnormalised direction", ray(0, 0, 0, 50, 0, 0), box(10, 0, 0, 1, 2, 3), true],
    ["parallel outside the slab", ray(-5, 3, 0, 1, 0, 0), box(0, 0, 0, 1, 2, 3), false],
    ["grazing the top edge", ray(-5, 2, 0, 1, 0, 0), box(0, 0, 0, 1, 2, 3), true],
    ["origin inside", ray(0.5, 0.5, 0.5, 0, 1, 0), box(0, 0, 0, 1, 1, 1), true],
    ["turned box reaches y 1.2", ray(-5, 1.2, 0, 1, 0, 0), turnedBox(), true],
    ["unturned box does not", ray(-5, 1.2, 0, 1, 0, 0), box(0, 0, 0, 1, 1, 1), false],
];
for (var i = 0; i < hits.length; ++i) {
    var r = hits[i][1], b = hits[i][2];
    assertEqual(cc.math.rayIntersectsObb(r, b), hits[i][3], hits[i][0]);
}

// The arguments are not modified.
var r0 = ray(0, 0, 0, 50, 0, 0);
cc.math.rayIntersectsObb(r0, box(10, 0, 0, 1, 1, 1));
assertEqual(r0.direction.x, 50, "the ray object keeps its direction");

var errors = [
    [function () { cc.math.rayIntersectsObb(ray(0, 0, 0, 1, 0, 0)); },
     "wrong number of arguments: 1, was expecting 2"],
    [function () { cc.math.rayIntersectsObb(); }, "wrong number of arguments: 0, was expecting 2"],
    [function () { cc.math.rayIntersectsObb(ray(0, 0, 0, 1, 0, 0), box(0, 0, 0, 1, 1, 1), 3); },
     "wrong number of arguments: 3, was expecting 2"],
    [function () { cc.math.rayIntersectsObb({origin: {x: 0, y: 0, z: 0}}, box(0, 0, 0, 1, 1, 1)); },
     "Error processing arguments"],
    [function () { cc.math.rayIntersectsObb(5, box(0, 0, 0, 1, 1, 1)); },
     "Error processing arguments"],
    [function () { cc.math.rayIntersectsObb(ray(0, 0, 0, 1, 0, 0), {center: {x: 0, y: 0, z: 0}}); },
     "Error processing arguments"],
    [function () { cc.math.rayIntersectsObb(ray(NaN, 0, 0, 1, 0, 0), box(0, 0, 0, 1, 1, 1)); },
     "Error processing arguments"],
];
for (var j = 0; j < errors.length; ++j) {
    assertEqual(threw(errors[j][0]), errors[j][1], "error row " + j);
}
