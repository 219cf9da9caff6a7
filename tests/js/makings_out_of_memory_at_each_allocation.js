// Every making of every bound class a script can make (lib/makings.js)
// is made again while the k-th allocation of the engine's objects from now
// fails, for k = 1, 2, ... until a making meets no failure. Each step ends in
// a catchable error or an object a game can use (added to a scene, made
// touchable): never a signal, and never an object handed back while memory
// ran out for a part of it (told to the account or not). A making that
// fails says so in the account's words or as memory that ran out, never as
// arguments it made nothing of, and never hands back nothing untold; and
// once a making's walk is over, the account holds what it held before: what
// a step whose allocation failed had made gives its charges back.
requireGL();

var made = require("lib/makings.js");
var makings = made.list, use = made.use;
var inSlice = {};
makings.forEach(function (m) { inSlice[m[0]] = true; });
var MOST_STEPS = 100000;  // far more allocations than any one of these makings takes

// Each is made once first: the shared things a first making loads (the GL
// programs the driver compiles, the caches) are the engine's, and the
// driver's own allocations failing would end it, not the making.
makings.forEach(function (making) {
    try {
        use(making[1]());
    } catch (e) {
    }
});

var faults = [];
var walked = 0, failedSteps = {}, blockSteps = {};
function walk(making) {
    var name = making[0];
    for (var k = 1; k <= MOST_STEPS; ++k) {
        var before = accountRefusals();
        var result = null, raised = null;
        failAllocation(k);
        try {
            result = making[1]();
        } catch (e) {
            raised = String(e);
        }
        failAllocation(0);
        if (!allocationFailed()) {
            if (raised === null) {
                use(result);
                ++walked;
            }
            return;
        }
        failedSteps[name] = (failedSteps[name] || 0) + 1;
        if (blockFailed()) blockSteps[name] = (blockSteps[name] || 0) + 1;
        var told = accountRefusals() !== before;
        // A making whose allocation failed fails whole, whatever it hands back.
        if (raised === null)
            faults.push(name + ", allocation " + k + " failed: the making handed back " + result +
                        (told ? "" : result !== null && typeof result === "object"
                                         ? ", made without it" : ", untold"));
        else if (!/(^|: )out of memory$|Refused: /.test(raised))
            faults.push(name + ", allocation " + k + " failed: the script was told " + raised);
        if (raised === null && result) {
            try {
                use(result);
            } catch (e) {
                faults.push(name + ", allocation " + k + " failed: what it made was not usable: " +
                            e);
            }
        }
    }
    faults.push(name + ": still failing after " + MOST_STEPS + " allocations");
}
makings.forEach(function (making) {
    var fault = made.walkGivesBack(making, walk, "failed allocations");
    if (fault) faults.push(fault);
});

assert(faults.length === 0, faults.length + " faults:\n" + faults.join("\n"));
assertEqual(walked, makings.length, "makings walked to the end");
["new ccui.CheckBox", "new ccui.Slider", "new ccui.Button", "new ccui.ImageView", "new cc.Menu",
 "ccui.Layout with a coloured background", "ccui.RichText with an element", "new cc.LabelTTF",
 "cc.Label.createWithSystemFont"].forEach(function (name) {
    assert(made.all[name], name + " is among the makings");
    if (inSlice[name]) assert(failedSteps[name] > 0, name + ": an allocation of it failed");
});
// Makings whose C-style blocks (vertex arrays, quads, grids, a decoded
// picture) are the engine's: each block's failure is walked too.
var blockMakings = ["cc.DrawNode.create", "cc.AtlasNode.create", "cc.MotionStreak.create",
                    "cc.Image.initWithImageFile", "cc.Grid3D.create", "cc.TiledGrid3D.create"];
blockMakings.forEach(function (name) {
    assert(made.all[name], name + " is among the makings");
    if (inSlice[name]) assert(blockSteps[name] > 0, name + ": a block of it failed");
});
