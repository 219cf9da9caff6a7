// Good argument values by the toolkit's parameter type (the demangled C++
// name bindingForms gives), for tests that build calls from the bound
// functions' own forms. Each maker makes a fresh value, since a node takes
// one parent and an action one owner.
//
//   var values = require("lib/argument_values.js");
//   var makers = values.argumentsFor(form.params);  // null: a type without one
//   var made = values.instanceOf(cc.Sprite);         // null: none made
(function () {
    var CARD = "assets/ctors/card.png";  // 16 x 16
    var table = [
        [/^(float|double)$/, function () { return 1.5; }],
        [/^(int|long|unsigned int|unsigned long|short|unsigned short|long long)$/,
         function () { return 2; }],
        [/^(unsigned char|signed char|char)$/, function () { return 2; }],
        [/^bool$/, function () { return true; }],
        [/^(std::__cxx11::basic_string<char.*|char const\*)$/, function () { return "hello"; }],
        [/^mosaic::Vec2$/, function () { return {x: 3, y: 4}; }],
        [/^mosaic::Vec3$/, function () { return {x: 1, y: 2, z: 3}; }],
        [/^mosaic::Size$/, function () { return {width: 20, height: 10}; }],
        [/^mosaic::Rect$/, function () { return {x: 0, y: 0, width: 8, height: 8}; }],
        [/^mosaic::Color3B$/, function () { return {r: 10, g: 20, b: 30}; }],
        [/^mosaic::Color4B$/, function () { return {r: 10, g: 20, b: 30, a: 40}; }],
        [/^mosaic::Color4F$/, function () { return {r: 0.1, g: 0.2, b: 0.3, a: 0.4}; }],
        [/^mosaic::(Node\*|JsbNonNull<mosaic::Node>)$/, function () { return new cc.Node(); }],
        [/^mosaic::(Sprite\*|JsbNonNull<mosaic::Sprite>)$/,
         function () { return new cc.Sprite(CARD); }],
        [/^mosaic::Texture2D\*$/, function () { return cc.textureCache.addImage(CARD); }],
        [/^std::function<|^mosaic::JsbRequiredCallback</, function () { return function () {}; }],
        // An empty list converts for every element class.
        [/^mosaic::Vector<mosaic::[\w:]+\*>$/, function () { return []; }],
    ];

    function makerOf(type) {
        for (var i = 0; i < table.length; ++i)
            if (table[i][0].test(type)) return table[i][1];
        return null;
    }

    // An object of a bound class made by `new` or a zero-argument create,
    // or null.
    function instanceOf(cls) {
        var made = null;
        try {
            made = new cls();
        } catch (e) {
            made = null;
        }
        if ((!made || !made.__nativeObj) && typeof cls.create === "function") {
            try {
                made = cls.create();
            } catch (e) {
                made = null;
            }
        }
        return made && typeof made === "object" && made.__nativeObj ? made : null;
    }

    return {
        makerOf: makerOf,
        instanceOf: instanceOf,
        // One maker per parameter, or null when a type has none.
        argumentsFor: function (params) {
            var out = [];
            for (var i = 0; i < params.length; ++i) {
                var m = makerOf(params[i]);
                if (!m) return null;
                out.push(m);
            }
            return out;
        },
    };
})();
