// Every making of the widget, menu, label and image classes (`new`, each
// create, and the makings of the table below) is made again while the
// content account refuses its k-th charge from now, for k = 1, 2, ... until a
// making meets no refusal. Each step ends in a whole object or a catchable
// refusal: a making the account refused a part of never hands an object to
// the script, and a whole one is used (added to a scene, made touchable)
// without a fault. The classes come from the bound namespaces; only the
// arguments of those that need a file are listed.
requireGL();

var CARD = "assets/ctors/card.png";
var MOST_STEPS = 64;  // far more charges than any one of these makings takes
var CLASSES = /^(ccui\.\w+|cc\.(Menu\w*|Label\w*|Image|Sprite|Scale9Sprite|EditBox))$/;

// The arguments of `new` and create where none make nothing.
var argumentsOf = {
    "ccui.Button": function () { return [CARD]; },
    "ccui.CheckBox": function () { return [CARD, CARD]; },
    "ccui.RadioButton": function () { return [CARD, CARD]; },
    "ccui.ImageView": function () { return [CARD]; },
    "ccui.LoadingBar": function () { return [CARD]; },
    "ccui.Text": function () { return ["ab", "Arial", 12]; },
    "cc.MenuItemImage": function () { return [CARD, CARD]; },
    "cc.Menu": function () { return [new cc.MenuItemImage(CARD, CARD)]; },
    "cc.LabelTTF": function () { return ["ab", "Arial", 12]; },
    "cc.Sprite": function () { return [CARD]; },
};

// Makings beside `new` and create: [class, what the step runs].
var makings = [
    ["cc.Label.createWithSystemFont", function () { return cc.Label.createWithSystemFont("ab", "Arial", 12); }],
    ["cc.Label.createWithTTF", function () { return cc.Label.createWithTTF("ab", "Arial", 12); }],
    ["ccui.RichElementText.create", function () {
        return ccui.RichElementText.create(1, cc.color(1, 2, 3), 255, "ab", "Arial", 12);
    }],
    ["ccui.RichText with an element", function () {
        var text = new ccui.RichText();
        text.pushBackElement(ccui.RichElementText.create(1, cc.color(1, 2, 3), 255, "ab", "Arial", 12));
        text.formatText();
        return text;
    }],
    ["ccui.Layout with a coloured background", function () {
        var layout = new ccui.Layout();
        layout.setBackGroundColorType(1);
        return layout;
    }],
    ["cc.Image.initWithImageFile", function () {
        var image = new cc.Image();
        if (!image.initWithImageFile(CARD)) throw new Error("cc.Image: " + CARD + " was not read");
        return image;
    }],
];

[["cc", cc], ["ccui", ccui]].forEach(function (space) {
    Object.getOwnPropertyNames(space[1]).forEach(function (name) {
        var path = space[0] + "." + name;
        var cls = space[1][name];
        if (!CLASSES.test(path) || typeof cls !== "function" || !cls.prototype) return;
        if (!Object.prototype.hasOwnProperty.call(cls.prototype, "_className")) return;
        var args = argumentsOf[path] || function () { return []; };
        makings.push(["new " + path, function () {
            var a = args();
            return new (Function.prototype.bind.apply(cls, [null].concat(a)))();
        }]);
        if (typeof cls.create === "function" && Object.prototype.hasOwnProperty.call(cls, "create"))
            makings.push([path + ".create", function () { return cls.create.apply(cls, args()); }]);
    });
});

var scene = new cc.Scene();
// A made object is used as a game uses one.
function use(made) {
    if (!(made instanceof cc.Node)) return;
    scene.addChild(made);
    if (made instanceof ccui.Widget) {
        made.setTouchEnabled(true);
        made.setTouchEnabled(false);
    }
    made.removeFromParent();
}

var faults = [];
var walked = 0, unmade = [];
var refusedSteps = {};  // making -> steps in which the account refused a charge
makings.forEach(function (making) {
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
        else if (!/Refused: (past the limit of all content|out of memory as it was made)/.test(raised))
            faults.push(name + ", charge " + k + " refused: the script was told " + raised);
    }
    faults.push(name + ": still refused after " + MOST_STEPS + " charges");
});

assert(faults.length === 0, faults.length + " faults:\n" + faults.join("\n"));
assert(walked >= 40, "makings walked to the end: " + walked + "; made nothing: " + unmade.join("; "));
// Makings that ended games when a part was refused: the walk refused a part
// of each.
["new ccui.CheckBox", "new ccui.Slider", "new ccui.Button", "ccui.Button.create", "new cc.Menu",
 "ccui.RichText with an element", "new cc.LabelTTF", "cc.Label.createWithSystemFont", "new ccui.ScrollView",
 "new ccui.Text"].forEach(function (name) {
    assert(refusedSteps[name] > 0, name + ": a part of it was refused");
});
