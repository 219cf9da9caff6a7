// Every making of every bound class a script can make (lib/makings.js)
// is made again while the content account refuses its k-th charge from now,
// for k = 1, 2, ... until a making meets no refusal. Each step ends in a
// whole object or a catchable refusal: a making the account refused a part
// of never hands an object to the script, and a whole one is used (added to
// a scene, made touchable) without a fault. Once a making's walk has been
// through it once (so that what its first making loads is loaded), a second
// walk leaves the account holding what it held before: what a refused
// making made gives its charges back.
requireGL();

var made = require("lib/makings.js");
var makings = made.list, use = made.use;
var inSlice = {};
makings.forEach(function (m) { inSlice[m[0]] = true; });
var MOST_STEPS = 64;  // far more charges than any one of these makings takes

var faults = [];
var walked = 0, unmade = [];
var refusedSteps = {};  // making -> steps in which the account refused a charge
function walk(making) {
    var name = making[0];
    for (var k = 1; k <= MOST_STEPS; ++k) {
        var before = accountRefusals();
        var made = null, raised = null;
        refuseCharge(k);
        try {
            made = making[1]();
        } catch (e) {
            raised = String(e);
        }
        refuseCharge(0);
        var refused = accountRefusals() !== before;
        if (!refused) {
            if (raised !== null) {
                // Makes nothing of its arguments even when nothing is refused.
                if (k === 1) unmade.push(name + " (" + raised + ")");
                else faults.push(name + ", charge " + k + ": raised without a refusal: " + raised);
            } else {
                try {
                    use(made);
                } catch (e) {
                    faults.push(name + ": the whole object was not usable: " + e);
                }
                ++walked;
            }
            return;
        }
        refusedSteps[name] = (refusedSteps[name] || 0) + 1;
        if (raised === null)
            faults.push(name + ", charge " + k + " refused: the making handed back " + made);
        else if (
            !/Refused: (past the limit of all content|out of memory as it was made)/.test(raised))
            faults.push(name + ", charge " + k + " refused: the script was told " + raised);
    }
    faults.push(name + ": still refused after " + MOST_STEPS + " charges");
}
makings.forEach(walk);
var walkedOnce = walked;
makings.forEach(function (making) {
    var fault = made.walkGivesBack(making, function (m) {
        // The second walk's own findings are the first's again.
        var found = faults.length;
        walk(m);
        faults.length = found;
    }, "refusals");
    if (fault) faults.push(fault);
});
walked = walkedOnce;

assert(faults.length === 0, faults.length + " faults:\n" + faults.join("\n"));
assertEqual(walked, makings.length,
            "makings walked to the end; made nothing: " + unmade.join("; "));
// Makings that ended games when a part was refused: the walk refused a part
// of each.
["new ccui.CheckBox", "new ccui.Slider", "new ccui.Button", "ccui.Button.create", "new cc.Menu",
 "ccui.RichText with an element", "new cc.LabelTTF", "cc.Label.createWithSystemFont",
 "new ccui.ScrollView",
 "new ccui.Text"].forEach(function (name) {
    assert(made.all[name], name + " is among the makings");
    if (inSlice[name]) assert(refusedSteps[name] > 0, name + ": a part of it was refused");
});
