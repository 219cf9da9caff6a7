// The text-field, bitmap-font text, page view, helper, box, rich-text and
// nine-slice classes of ccui as scripts see them: their place in the class
// chain, the markers on their prototypes, their functions in order with
// their lengths, and the exact count error of each function.
//
// A row is "name/length", with "/o" for a function of several forms and
// "/dN" for one that takes up to N arguments; statics are "S" by default.
var surface = require("lib/surface.js");
var classTable = require("lib/class_table.js");

var classes = [
    {name: "TextField", parent: "ccui.Widget", extend: true, isRef: true,
     methods: "setAttachWithIME/1 getFontSize/0 getString/0 setPasswordStyleText/1 " +
              "getDeleteBackward/0 getTextColor/0 getPlaceHolder/0 getAttachWithIME/0 " +
              "setFontName/1 getInsertText/0 setInsertText/1 setString/1 getDetachWithIME/0 " +
              "setTextVerticalAlignment/1 addEventListener/1 didNotSelectSelf/0 getFontName/0 " +
              "setTextAreaSize/1 attachWithIME/0 getStringLength/0 getAutoRenderSize/0 " +
              "setPasswordEnabled/1 getPlaceHolderColor/0 getPasswordStyleText/0 " +
              "setMaxLengthEnabled/1 isPasswordEnabled/0 setDeleteBackward/1 setCursorPosition/1 " +
              "getTextHorizontalAlignment/0 setFontSize/1 setPlaceHolder/1 setCursorFromPoint/2 " +
              "setPlaceHolderColor/1/o setTextHorizontalAlignment/1 setTextColor/1 " +
              "setCursorChar/1 getMaxLength/0 isMaxLengthEnabled/0 setDetachWithIME/1 " +
              "getTextVerticalAlignment/0 setTouchAreaEnabled/1 setMaxLength/1 " +
              "setCursorEnabled/1 setTouchSize/1 getTouchSize/0 ctor/0",
     statics: "create/0"},
    {name: "UICCTextField", parent: "cc.TextFieldTTF", extend: false, isRef: true,
     methods: "onTextFieldAttachWithIME/1 setPasswordText/1 setAttachWithIME/1 " +
              "getDeleteBackward/0 getAttachWithIME/0 onTextFieldDeleteBackward/3 " +
              "getInsertText/0 deleteBackward/0 setInsertText/1 getDetachWithIME/0 " +
              "getCharCount/0 closeIME/0 setPasswordEnabled/1 setMaxLengthEnabled/1 " +
              "isPasswordEnabled/0 insertText/2 setPasswordStyleText/1 onTextFieldInsertText/3 " +
              "onTextFieldDetachWithIME/1 getMaxLength/0 isMaxLengthEnabled/0 openIME/0 " +
              "setDetachWithIME/1 setMaxLength/1 setDeleteBackward/1",
     statics: "create/3"},
    {name: "TextBMFont", parent: "ccui.Widget", extend: true, isRef: true,
     methods: "getStringLength/0 getString/0 setString/1 getRenderFile/0 setFntFile/1 " +
              "resetRender/0 ctor/0",
     statics: "create/0"},
    {name: "PageView", parent: "ccui.ListView", extend: true, isRef: true,
     methods: "setIndicatorSpaceBetweenIndexNodes/1 setIndicatorSelectedIndexColor/1 " +
              "getIndicatorSelectedIndexColor/0 getIndicatorPositionAsAnchorPoint/0 " +
              "setIndicatorPosition/1 getIndicatorPosition/0 insertPage/2 getCurrentPageIndex/0 " +
              "removePage/1 addEventListener/1 setCurrentPageIndex/1 getIndicatorEnabled/0 " +
              "scrollToPage/1 setIndicatorPositionAsAnchorPoint/1 scrollToItem/1 " +
              "setIndicatorEnabled/1 addPage/1 getIndicatorSpaceBetweenIndexNodes/0 " +
              "removeAllPages/0 removePageAtIndex/1 ctor/0",
     statics: "create/0"},
    {name: "Helper", parent: null, extend: false, isRef: false,
     methods: "",
     statics: "getSubStringOfUTF8String/3 convertBoundingBoxToScreen/1 " +
              "changeLayoutSystemActiveState/1 seekActionWidgetByActionTag/2 seekWidgetByName/2 " +
              "seekWidgetByTag/2 restrictCapInsetRect/2 doLayout/1"},
    {name: "HBox", parent: "ccui.Layout", extend: true, isRef: true,
     methods: "initWithSize/1 ctor/0", statics: "create/0"},
    {name: "VBox", parent: "ccui.Layout", extend: true, isRef: true,
     methods: "initWithSize/1 ctor/0", statics: "create/0"},
    {name: "RelativeBox", parent: "ccui.Layout", extend: true, isRef: true,
     methods: "initWithSize/1 ctor/0", statics: "create/0"},
    {name: "RichElement", parent: null, extend: true, isRef: true,
     methods: "init/3 ctor/0", statics: ""},
    {name: "RichElementText", parent: "ccui.RichElement", extend: true, isRef: true,
     methods: "init/8 ctor/0", statics: "create/6"},
    {name: "RichElementImage", parent: "ccui.RichElement", extend: true, isRef: true,
     methods: "setHeight/1 init/4 setWidth/1 ctor/0", statics: "create/4"},
    {name: "RichElementCustomNode", parent: "ccui.RichElement", extend: true, isRef: true,
     methods: "init/4 ctor/0", statics: "create/4"},
    {name: "RichText", parent: "ccui.Widget", extend: true, isRef: true,
     methods: "insertElement/2 pushBackElement/1 setWrapMode/1 setVerticalSpace/1 getWrapMode/0 " +
              "formatText/0 initWithXML/1 removeElement/1/o ctor/0",
     statics: "create/0 createWithXML/1"},
    {name: "Scale9Sprite", parent: "cc.Node", extend: true, isRef: true,
     methods: "disableCascadeColor/0 updateWithSprite/4/o isFlippedX/0 setScale9Enabled/1 " +
              "setFlippedY/1 setFlippedX/1 resizableSpriteWithCapInsets/1 " +
              "disableCascadeOpacity/0 getState/0 setState/1 setInsetBottom/1 " +
              "initWithSpriteFrameName/1/o getSprite/0 setInsetTop/1 setRenderingType/1 init/3/o " +
              "setPreferredSize/1 setSpriteFrame/1/d2 getBlendFunc/0 getInsetBottom/0 " +
              "getCapInsets/0 isScale9Enabled/0 resetRender/0 getRenderingType/0 getInsetRight/0 " +
              "getOriginalSize/0 initWithFile/1/o setBlendFunc/1 getInsetTop/0 setInsetLeft/1 " +
              "initWithSpriteFrame/1/o getPreferredSize/0 setCapInsets/1 isFlippedY/0 " +
              "getInsetLeft/0 setInsetRight/1 ctor/0",
     statics: "create/0 createWithSpriteFrameName/1 createWithSpriteFrame/1"},
];

var countRows = [];
classes.forEach(function (c) {
    var found = classTable.check("ccui", c, "s");
    if (!found) return;
    var ctor = found.ctor;
    if (c.extend) assert(ctor.extend === cc.Class.extend, c.name + ".extend is cc.Class.extend");
    found.methods.forEach(function (r) {
        // Any count goes to "ctor": it passes its arguments on to _ctor.
        if (r.name !== "ctor")
            countRows.push(["ccui." + c.name + ".prototype", r.name, r.length,
                            "js_mosaic_ui_" + c.name + "_" + r.name,
                            r.shape]);
    });
    var statics = classTable.parse(c.statics, "S");
    var ownStatics = Object.getOwnPropertyNames(ctor).filter(function (n) {
        return typeof ctor[n] === "function" && n !== "extend";
    });
    assertEqual(ownStatics.sort().join(" "),
                statics.map(function (r) { return r.name; }).sort().join(" "),
                c.name + " statics");
    statics.forEach(function (r) {
        if (typeof ctor[r.name] === "function")
            assertEqual(ctor[r.name].length, r.length, c.name + "." + r.name + ".length");
        countRows.push(
            ["ccui." + c.name, r.name, r.length, "js_mosaic_ui_" + c.name + "_" + r.name, r.shape]);
    });
});

// A count that no form of the function takes gives its exact text.
surface.check(surface.shaped(countRows));

// Instances answer the whole chain of their classes.
var chains = [
    [function () { return ccui.PageView.create(); },
     ["ccui.PageView", "ccui.ListView", "ccui.ScrollView", "ccui.Layout", "ccui.Widget",
      "cc.ProtectedNode", "cc.Node"]],
    [function () { return ccui.TextField.create(); },
     ["ccui.TextField", "ccui.Widget", "cc.ProtectedNode"]],
    [function () { return ccui.UICCTextField.create("p", "Arial", 12); },
     ["ccui.UICCTextField", "cc.TextFieldTTF", "cc.Label", "cc.Node"]],
    [function () { return ccui.RelativeBox.create(); },
     ["ccui.RelativeBox", "ccui.Layout", "ccui.Widget"]],
    [function () { return new ccui.RichElementImage(); },
     ["ccui.RichElementImage", "ccui.RichElement"]],
    [function () { return ccui.Scale9Sprite.create(); }, ["ccui.Scale9Sprite", "cc.Node"]],
];
chains.forEach(function (row) {
    var obj = row[0]();
    row[1].forEach(function (name) {
        assert(obj instanceof eval(name), obj._className + " is a " + name);
    });
});
assert(!(ccui.Scale9Sprite.create() instanceof ccui.Widget), "a nine-slice sprite is no widget");
assert(!(new ccui.RichElementText() instanceof cc.Node), "a rich element is no node");
assert(!(ccui.HBox.create() instanceof ccui.VBox), "the boxes are siblings");
