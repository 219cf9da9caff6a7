// The makings of the widget, menu, label and image classes, for tests that
// walk their failure paths: `new` and each create of every bound class of
// those kinds (from the bound namespaces; only the arguments of those that
// need a file are listed) and the makings of the table below, each a
// [name, function that makes and answers the object]. use(made) uses an
// object as a game does (added to a scene, made touchable).
//
//   var makings = require("lib/makings.js");
(function () {
    var CARD = "assets/ctors/card.png";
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

    return {list: makings, use: use};
})();
