// Every class of the extension controls and views as scripts see it: its
// place in the class chain, the markers on its prototype, its functions in
// order with their lengths, and the exact count error of each function
// (rows "name/length[/shape]": shape s one form, dN trailing defaults up to
// N arguments, o several forms; statics always use the short text).
var surface = require("lib/surface.js");
var classTable = require("lib/class_table.js");

var classes = [
    {name: "Control", parent: "cc.Layer", extend: false,
     methods: "setEnabled/1 getState/0 sendActionsForControlEvents/1 setSelected/1 isEnabled/0 " +
              "needsLayout/0 hasVisibleParents/0 isSelected/0 isTouchInside/1 setHighlighted/1 " +
              "getTouchLocation/1 isHighlighted/0 addTargetWithActionForControlEvents/3/- " +
              "removeTargetWithActionForControlEvents/3/-",
     statics: "create/0"},
    {name: "ControlHuePicker", parent: "cc.Control", extend: false,
     methods: "initWithTargetAndPos/2 setHue/1 getStartPos/0 getHue/0 getSlider/0 " +
              "setBackground/1 setHuePercentage/1 getBackground/0 getHuePercentage/0 setSlider/1",
     statics: "create/2"},
    {name: "TableViewCell", parent: "cc.Node", extend: true,
     methods: "reset/0 getIdx/0 setIdx/1 ctor/0/-",
     statics: "create/0"},
    {name: "ControlStepper", parent: "cc.Control", extend: true,
     methods: "getMinusSprite/0 setValue/1 setStepValue/1 initWithMinusSpriteAndPlusSprite/2 " +
              "setValueWithSendingEvent/2 setMaximumValue/1 getMinusLabel/0 getPlusLabel/0 " +
              "setWraps/1 setMinusLabel/1 startAutorepeat/0 updateLayoutUsingTouchLocation/1 " +
              "isContinuous/0 stopAutorepeat/0 setMinimumValue/1 setPlusLabel/1 getValue/0 " +
              "getPlusSprite/0 setPlusSprite/1 setMinusSprite/1 ctor/0/-",
     statics: "create/2"},
    {name: "ControlColourPicker", parent: "cc.Control", extend: true,
     methods: "hueSliderValueChanged/2 getHuePicker/0 getcolourPicker/0 setBackground/1 " +
              "setcolourPicker/1 colourSliderValueChanged/2 setHuePicker/1 getBackground/0 " +
              "ctor/0/-",
     statics: "create/0"},
    {name: "ControlButton", parent: "cc.Control", extend: true,
     methods: "isPushed/0 setTitleLabelForState/2 setAdjustBackgroundImage/1 setTitleForState/2 " +
              "setLabelAnchorPoint/1 getLabelAnchorPoint/0 initWithBackgroundSprite/1 " +
              "getTitleTTFSizeForState/1 setTitleTTFForState/2 setTitleTTFSizeForState/2 " +
              "setTitleLabel/1 setPreferredSize/1 getCurrentTitleColor/0 setZoomOnTouchDown/1 " +
              "setBackgroundSprite/1 getBackgroundSpriteForState/1 getHorizontalOrigin/0 " +
              "initWithTitleAndFontNameAndFontSize/3 setTitleBMFontForState/2 getScaleRatio/0 " +
              "getTitleTTFForState/1 getBackgroundSprite/0 getTitleColorForState/1 " +
              "setTitleColorForState/2 doesAdjustBackgroundImage/0 " +
              "setBackgroundSpriteFrameForState/2 setBackgroundSpriteForState/2 setScaleRatio/1 " +
              "getTitleBMFontForState/1 getTitleLabel/0 getPreferredSize/0 getVerticalMargin/0 " +
              "getTitleLabelForState/1 setMargins/2 getCurrentTitle/0 " +
              "initWithLabelAndBackgroundSprite/3 getZoomOnTouchDown/0 getTitleForState/1 " +
              "ctor/0/-",
     statics: "create/0"},
    {name: "ControlSlider", parent: "cc.Control", extend: true,
     methods: "setBackgroundSprite/1 getMaximumAllowedValue/0 initWithSprites/3/o " +
              "getMinimumAllowedValue/0 getMaximumValue/0 getSelectedThumbSprite/0 " +
              "setProgressSprite/1 setMaximumValue/1 getMinimumValue/0 setThumbSprite/1 " +
              "getValue/0 getBackgroundSprite/0 getThumbSprite/0 setValue/1 locationFromTouch/1 " +
              "setMinimumValue/1 setMinimumAllowedValue/1 getProgressSprite/0 " +
              "setSelectedThumbSprite/1 setMaximumAllowedValue/1 ctor/0/-",
     statics: "create/3"},
    {name: "ControlSaturationBrightnessPicker", parent: "cc.Control", extend: false,
     methods: "getShadow/0 initWithTargetAndPos/2 getStartPos/0 getOverlay/0 getSlider/0 " +
              "getBackground/0 getSaturation/0 getBrightness/0",
     statics: "create/2"},
    {name: "ScrollView", parent: "cc.Layer", extend: true,
     methods: "isClippingToBounds/0 setContainer/1 setContentOffsetInDuration/2 " +
              "setZoomScaleInDuration/2 updateTweenAction/2 setMaxScale/1 hasVisibleParents/0 " +
              "getDirection/0 getContainer/0 setMinScale/1 getZoomScale/0 updateInset/0 " +
              "initWithViewSize/1/d2 pause/1 setDirection/1 stopAnimatedContentOffset/0 " +
              "setContentOffset/1/d2 isDragging/0 isTouchEnabled/0 isBounceable/0 " +
              "setTouchEnabled/1 getContentOffset/0 resume/1 setClippingToBounds/1 setViewSize/1 " +
              "getViewSize/0 maxContainerOffset/0 setBounceable/1 isTouchMoved/0 isNodeVisible/1 " +
              "minContainerOffset/0 setZoomScale/1/o ctor/0/- setDelegate/1/-",
     statics: "create/0"},
    {name: "ControlPotentiometer", parent: "cc.Control", extend: true,
     methods: "setPreviousLocation/1 setValue/1 getProgressTimer/0 getMaximumValue/0 " +
              "angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint/4 " +
              "potentiometerBegan/1 setMaximumValue/1 getMinimumValue/0 setThumbSprite/1 " +
              "getValue/0 getPreviousLocation/0 distanceBetweenPointAndPoint/2 " +
              "potentiometerEnded/1 setProgressTimer/1 setMinimumValue/1 getThumbSprite/0 " +
              "initWithTrackSprite_ProgressTimer_ThumbSprite/3 potentiometerMoved/1 ctor/0/-",
     statics: "create/3"},
    {name: "TableView", parent: "cc.ScrollView", extend: true,
     methods: "updateCellAtIndex/1 setVerticalFillOrder/1 scrollViewDidZoom/1 " +
              "_updateContentSize/0 getVerticalFillOrder/0 removeCellAtIndex/1 " +
              "initWithViewSize/1/d2 scrollViewDidScroll/1 reloadData/0 insertCellAtIndex/1 " +
              "cellAtIndex/1 dequeueCell/0 ctor/0/- setDelegate/1/- setDataSource/1/- _init/1/-",
     statics: "create/3/-"},
    {name: "ControlSwitch", parent: "cc.Control", extend: true,
     methods: "setOn/1/o locationFromTouch/1 isOn/0 initWithMaskSprite/4/o hasMoved/0 ctor/0/-",
     statics: "create/4"},
];

// The registration order: every class after its parent.
var order = ["AssetsManager", "Control", "ControlHuePicker", "TableViewCell", "ControlStepper",
             "ControlColourPicker",
             "ControlButton", "ControlSlider", "ControlSaturationBrightnessPicker", "ScrollView",
             "Manifest",
             "ControlPotentiometer", "EventAssetsManager", "TableView",
             "EventListenerAssetsManager", "ControlSwitch"];
order.forEach(
    function (name) { assertEqual(typeof cc[name], "function", "cc." + name + " is registered"); });

// An object of the class: new X(), or, for a class whose create makes
// nothing here (the colour picker's sprite sheet is not among the test's
// files, so `new` refuses), the one a subclass keeps when it catches its
// _super's error: still bound, to a plain native.
function bound(cls) {
    try {
        return new cls();
    } catch (e) {
        var Kept = cls.extend({ctor: function () { try { this._super(); } catch (ignored) {} }});
        return new Kept();
    }
}

var shaped = [];
classes.forEach(function (c) {
    var found = classTable.check("cc", c, "s");
    if (!found) return;
    var fn = "js_mosaic_extension_" + c.name + "_";
    var self = function () { return bound(cc[c.name]); };
    found.methods.forEach(function (r) {
        if (r.shape !== "-") shaped.push(
            ["cc." + c.name + ".prototype", r.name, r.length, fn + r.name, r.shape, self]);
    });
    classTable.parse(c.statics, "S").forEach(function (r) {
        assert(Object.prototype.hasOwnProperty.call(found.ctor, r.name),
               c.name + "." + r.name + " is static");
        if (typeof found.ctor[r.name] === "function")
            assertEqual(found.ctor[r.name].length, r.length, c.name + "." + r.name + ".length");
        if (r.shape !== "-") shaped.push(["cc." + c.name, r.name, r.length, fn + r.name, "S"]);
    });
});
surface.check(surface.shaped(shaped));

// The scheme's messages on representative rows.
function sprite() { return new cc.Sprite(); }
function node() { return new cc.Node(); }
function touch() { var t = new cc.Touch(); t.setTouchInfo(1, 5, 5); return t; }
var ex = "js_mosaic_extension_";
var P = function (fn) { return surface.processingError(ex + fn); };
var S = function (fn) { return surface.shortCountError(ex + fn); };
function row(target, name, args, error, self, expect) {
    return {target: target, name: name, args: args, error: error, self: self, expect: expect};
}
var button = function () { return cc.ControlButton.create("go", "Arial", 12); };
var picker = function () { return bound(cc.ControlColourPicker); };
surface.check([
    // Nothing behind `this`.
    row("cc.Control.prototype", "isEnabled", [], surface.invalidNative(ex + "Control_isEnabled"),
        function () { return cc.Control.prototype; }),
    row("cc.TableView.prototype", "reloadData", [],
        surface.invalidNative(ex + "TableView_reloadData"),
        function () { return new cc.Node(); }),
    // Counts: statics and overload sets use the short text.
    row("cc.Control", "create", [1], S("Control_create")),
    row("cc.ControlColourPicker", "create", [1], S("ControlColourPicker_create")),
    row("cc.ScrollView.prototype", "setContentOffset", [cc.p(0, 0), true, 3],
        surface.countError(ex + "ScrollView_setContentOffset", 3, 1)),
    row("cc.ScrollView.prototype", "setZoomScale", ["big"], S("ScrollView_setZoomScale")),
    row("cc.ControlSwitch.prototype", "setOn", [true, true, true], S("ControlSwitch_setOn")),
    row("cc.ControlSwitch", "create", [null, null, null, null, null], S("ControlSwitch_create")),
    row("cc.TableViewCell", "create", [1], S("TableViewCell_create")),
    // Overload fall-through: the title form, then the label form.
    row("cc.ControlButton", "create", ["go", "Arial", 12], null, null,
        function (b) { return b instanceof cc.ControlButton && b.getCurrentTitle() === "go"; }),
    row("cc.ControlButton", "create", [5, "Arial", 12], null, null,
        function (b) { return b.getCurrentTitle() === "5"; }),
    row("cc.ControlButton", "create", ["go", "Arial", "big"], S("ControlButton_create")),
    row("cc.ControlButton", "create", [{}], "Invalid Native Object"),
    row("cc.ControlButton", "create", [5], S("ControlButton_create")),
    row("cc.ControlSlider", "create", ["a.png", "b.png", null], S("ControlSlider_create")),
    row("cc.ControlSlider", "create", [sprite(), sprite(), {}], "Invalid Native Object"),
    row("cc.ScrollView", "create", [cc.size(10, 10), 5], S("ScrollView_create")),
    // A failed creation is null (images that do not exist).
    row("cc.ControlPotentiometer", "create", ["no1.png", "no2.png", "no3.png"], null, null,
        function (r) { return r === null; }),
    row("cc.ControlPotentiometer", "create", ["no1.png", "no2.png", null],
        P("ControlPotentiometer_create")),
    row("cc.ControlSlider", "create", ["no1.png", "no2.png", "no3.png", "no4.png"], null, null,
        function (r) { return r === null; }),
    // Conversions: NaN, a numeric string.
    row("cc.ControlPotentiometer.prototype", "setValue", [NaN], P("ControlPotentiometer_setValue"),
        function () { return new cc.ControlPotentiometer(); }),
    row("cc.ControlPotentiometer.prototype", "distanceBetweenPointAndPoint",
        [cc.p(0, 0), cc.p("3", 4)], null,
        function () { return new cc.ControlPotentiometer(); }, function (d) { return d === 5; }),
    row("cc.ControlHuePicker", "create", [node(), {x: "abc", y: 0}], P("ControlHuePicker_create")),
    // What the natives use at once refuses null.
    row("cc.ControlHuePicker", "create", [null, cc.p(0, 0)], P("ControlHuePicker_create")),
    row("cc.ControlSaturationBrightnessPicker", "create", [null, cc.p(0, 0)],
        P("ControlSaturationBrightnessPicker_create")),
    row("cc.ControlHuePicker.prototype", "initWithTargetAndPos", [null, cc.p(0, 0)],
        P("ControlHuePicker_initWithTargetAndPos"),
        function () { return new cc.ControlHuePicker(); }),
    row("cc.ControlSaturationBrightnessPicker.prototype", "initWithTargetAndPos",
        [null, cc.p(0, 0)],
        P("ControlSaturationBrightnessPicker_initWithTargetAndPos"),
        function () { return new cc.ControlSaturationBrightnessPicker(); }),
    row("cc.Control.prototype", "isTouchInside", [null], P("Control_isTouchInside"), button),
    row("cc.Control.prototype", "getTouchLocation", [null], P("Control_getTouchLocation"), button),
    row("cc.Control.prototype", "isTouchInside", [touch()], null, button,
        function (r) { return r === false; }),
    row("cc.ControlSlider.prototype", "locationFromTouch", [null],
        P("ControlSlider_locationFromTouch"),
        function () { return new cc.ControlSlider(); }),
    row("cc.ControlSwitch.prototype", "locationFromTouch", [null],
        P("ControlSwitch_locationFromTouch"),
        function () { return new cc.ControlSwitch(); }),
    row("cc.ScrollView.prototype", "isNodeVisible", [null], P("ScrollView_isNodeVisible"),
        function () { return cc.ScrollView.create(cc.size(10, 10)); }),
    row("cc.ControlButton.prototype", "initWithBackgroundSprite", [null],
        P("ControlButton_initWithBackgroundSprite"),
        function () { return new cc.ControlButton(); }),
    row("cc.ControlButton.prototype", "initWithLabelAndBackgroundSprite", [null, null, true],
        P("ControlButton_initWithLabelAndBackgroundSprite"),
        function () { return new cc.ControlButton(); }),
    row("cc.ControlStepper.prototype", "initWithMinusSpriteAndPlusSprite", [null, sprite()],
        P("ControlStepper_initWithMinusSpriteAndPlusSprite"),
        function () { return new cc.ControlStepper(); }),
    row("cc.ControlStepper", "create", [sprite(), null], P("ControlStepper_create")),
    row("cc.ControlPotentiometer.prototype", "initWithTrackSprite_ProgressTimer_ThumbSprite",
        [sprite(), null, sprite()],
        P("ControlPotentiometer_initWithTrackSprite_ProgressTimer_ThumbSprite"),
        function () { return new cc.ControlPotentiometer(); }),
    // The colour picker's handlers take a picker of their own kind, on a
    // picker that has its parts.
    row("cc.ControlColourPicker.prototype", "hueSliderValueChanged", [node(), 256],
        P("ControlColourPicker_hueSliderValueChanged"), picker),
    row("cc.ControlColourPicker.prototype", "hueSliderValueChanged", [null, 256],
        P("ControlColourPicker_hueSliderValueChanged"), picker),
    row("cc.ControlColourPicker.prototype", "hueSliderValueChanged",
        [new cc.ControlSaturationBrightnessPicker(), 256],
        P("ControlColourPicker_hueSliderValueChanged"), picker),
    row("cc.ControlColourPicker.prototype", "colourSliderValueChanged",
        [new cc.ControlHuePicker(), 256],
        P("ControlColourPicker_colourSliderValueChanged"), picker),
    row("cc.ControlColourPicker.prototype", "hueSliderValueChanged",
        [new cc.ControlHuePicker(), 256],
        P("ControlColourPicker_hueSliderValueChanged"), picker),
]);

// Values through the natives.
var b = button();
b.setMargins(10, 4);
assertEqual([b.getHorizontalOrigin(), b.getVerticalMargin()].join(), "10,4",
            "setMargins: horizontal, vertical");
var stepper = new cc.ControlStepper();
stepper.setMaximumValue(1);
stepper.setValue(0.1);
assertEqual(stepper.getValue(), 0.1, "the stepper keeps doubles");
var slider = new cc.ControlSlider();
slider.setMaximumValue(1);
slider.setMaximumAllowedValue(1);
slider.setValue(0.1);
assertEqual(slider.getValue(), Math.fround(0.1), "the slider keeps floats");
var cell = cc.TableViewCell.create();
cell.setIdx(7);
assertEqual(cell.getIdx(), 7);
cell.reset();
assertEqual(cell.getIdx(), -1, "reset gives -1");
assertEqual(new cc.TableViewCell().getChildrenCount(), 0);
var scroll = cc.ScrollView.create(cc.size(50, 60));
assert(scroll.getContainer() instanceof cc.Node, "a view made with a size makes its container");
assertEqual(JSON.stringify(scroll.getViewSize()), JSON.stringify(cc.size(50, 60)));
var container = scroll.getContainer();
scroll.setContainer(null);
assert(scroll.getContainer() === container, "a null container changes nothing");
scroll.setZoomScale(1);
assertEqual(scroll.getZoomScale(), 1);

// Script subclasses: a ctor that calls the native ctor gets a native, and
// its _ctor runs with the same arguments.
var Cell = cc.TableViewCell.extend({
    _ctor: function (a, b) { this.args = [a, b]; },
});
var mine = new Cell(1, 2);
assertEqual(mine.args.join(), "1,2", "_ctor runs with the constructor's arguments");
assertEqual(mine.getIdx(), -1, "a native cell is bound to the subclass instance");
