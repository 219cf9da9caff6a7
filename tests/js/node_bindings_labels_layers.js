// Labels, layers, draw nodes, atlas and clipping nodes, menu items, menus,
// motion streaks and node grids as scripts use them (no GL view here: what
// needs a texture is covered by the rendering tests).

var errorOf = require("lib/thrown.js");
function near(a, b) { return Math.abs(a - b) < 1e-6; }

var font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
var white = {r: 255, g: 255, b: 255, a: 255};

// --- [name, value function, expected] ------------------------------------------
var cases = [
    // cc.Label
    ["new Label string", function () { return new cc.Label().getString(); }, ""],
    ["new Label system font", function () { return new cc.Label().getSystemFontName(); },
     "Helvetica"],
    ["new Label alignments", function () {
        var l = new cc.Label(); return [l.getHorizontalAlignment(), l.getVerticalAlignment()]; },
     [0, 0]],
    ["enableShadow() defaults", function () {
        var l = new cc.Label(); l.enableShadow();
        return [l.isShadowEnabled(), l.getShadowOffset(), l.getShadowColor()]; },
     [true, {width: 2, height: -2}, {r: 0, g: 0, b: 0, a: 255}]],
    ["setWidth keeps the height", function () {
        var l = new cc.Label(); l.setDimensions(50, 30); l.setWidth(100);
        return l.getDimensions(); },
     {width: 100, height: 30}],
    ["setHeight keeps the width", function () {
        var l = new cc.Label(); l.setDimensions(50, 30); l.setHeight(10);
        return l.getDimensions(); },
     {width: 50, height: 10}],
    ["setVerticalAlignment keeps the horizontal one", function () {
        var l = new cc.Label(); l.setAlignment(2, 1); l.setVerticalAlignment(2);
        return [l.getHorizontalAlignment(), l.getVerticalAlignment()]; }, [2, 2]],
    ["setAlignment(1) keeps the vertical one", function () {
        var l = new cc.Label(); l.setAlignment(0, 2); l.setAlignment(1);
        return [l.getHorizontalAlignment(), l.getVerticalAlignment()]; }, [1, 2]],
    ["getTTFConfig is always null", function () { return new cc.Label().getTTFConfig(); }, null],
    ["getLetter of a system-font label", function () {
        return cc.Label.createWithSystemFont("abc", "DejaVu Sans", 12).getLetter(0); }, null],
    ["createWithBMFont with a missing font",
     function () { return cc.Label.createWithBMFont("missing.fnt", "x"); },
     null],
    ["createWithCharMap with a null texture",
     function () { return cc.Label.createWithCharMap(null, 8, 8, 48); }, null],
    ["setCharMap with a null texture",
     function () { return new cc.Label().setCharMap(null, 8, 8, 48); }, false],
    ["initWithTTF with a missing font",
     function () { return new cc.Label().initWithTTF("x", "missing.ttf", 12); },
     false],
    ["initWithTTF with a file that is no font", function () {
        return new cc.Label().initWithTTF("x", "node_bindings_labels_layers.js", 12); }, false],
    ["initWithTTF applies both alignments", function () {
        var l = new cc.Label();
        var ok = l.initWithTTF("x", font, 12, {width: 100, height: 40}, 1, 2);
        return [ok, l.getHorizontalAlignment(), l.getVerticalAlignment(), l.getDimensions()]; },
     [true, 1, 2, {width: 100, height: 40}]],
    ["initWithTTF applies the horizontal alignment alone", function () {
        var l = new cc.Label(); l.initWithTTF("x", font, 12, {width: 0, height: 0}, 2);
        return [l.getHorizontalAlignment(), l.getVerticalAlignment()]; }, [2, 0]],
    ["getOutlineSize is an integer", function () {
        var l = cc.Label.createWithSystemFont("a", "DejaVu Sans", 12); return l.getOutlineSize(); },
     0],
    // cc.LabelAtlas and cc.LabelBMFont
    ["LabelAtlas._create() has no texture",
     function () { return cc.LabelAtlas._create() instanceof cc.LabelAtlas; },
     true],
    ["LabelAtlas._create with a missing image",
     function () { return cc.LabelAtlas._create("12", "no.png", 8, 8, 48); },
     null],
    ["LabelAtlas._create with a missing property list",
     function () { return cc.LabelAtlas._create("12", "no.plist"); },
     null],
    ["LabelAtlas initWithString with a missing property list", function () {
        return new cc.LabelAtlas().initWithString("12", "no.plist"); }, false],
    ["LabelAtlas initWithString with a null texture", function () {
        return new cc.LabelAtlas().initWithString("12", null, 8, 8, 48); }, false],
    ["setString on a label atlas without texture keeps the text", function () {
        var l = cc.LabelAtlas._create(); l.setString("42"); return l.getString(); }, "42"],
    ["LabelBMFont.create() is empty", function () {
        var l = cc.LabelBMFont.create(); return [l.getString(), l.getFntFile()]; }, ["", ""]],
    ["LabelBMFont.create with a missing font",
     function () { return cc.LabelBMFont.create("x", "no.fnt"); }, null],
    ["LabelBMFont initWithString with a missing font", function () {
        return new cc.LabelBMFont().initWithString("x", "no.fnt"); }, false],
    // cc.LabelTTF
    ["LabelTTF.create centres", function () {
        return cc.LabelTTF.create("a", "DejaVu Sans", 12).getHorizontalAlignment(); }, 1],
    ["LabelTTF initWithString does not centre", function () {
        var l = new cc.LabelTTF(); l.initWithString("a", "DejaVu Sans", 12);
        return l.getHorizontalAlignment(); }, 0],
    ["LabelTTF enableShadow leaves the description's shadow off", function () {
        var l = cc.LabelTTF.create("a", "DejaVu Sans", 12);
        l.enableShadow({width: 1, height: 1}, 1, 1);
        return l.getTextDefinition().shadowEnabled; }, false],
    // cc.AtlasNode and cc.ClippingNode
    ["AtlasNode.create with a missing image",
     function () { return cc.AtlasNode.create("no.png", 16, 16, 10); }, null],
    ["new AtlasNode has no texture", function () { return new cc.AtlasNode().getTexture(); }, null],
    ["setTexture on an atlas node without atlas is harmless", function () {
        var n = new cc.AtlasNode(); n.setTexture(null); return n.getQuadsToDraw(); }, 0],
    ["ClippingNode.create()", function () {
        var c = cc.ClippingNode.create();
        return [c.getStencil(), c.getAlphaThreshold(), c.isInverted(), c.hasContent()]; },
     [null, 1, false, false]],
    ["ClippingNode has content after a child", function () {
        var c = cc.ClippingNode.create(null); c.addChild(new cc.Node()); return c.hasContent(); },
     true],
    ["ClippingNode stencil round trip", function () {
        var c = cc.ClippingNode.create(); var s = new cc.Node(); c.setStencil(s);
        var same = c.getStencil() === s; c.setStencil(null); return [same, c.getStencil()]; },
     [true, null]],
    ["setInverted takes truthiness",
     function () { var c = cc.ClippingNode.create(); c.setInverted(1); return c.isInverted(); },
     true],
    // cc.DrawNode
    ["DrawNode.create() line width", function () { return cc.DrawNode.create().getLineWidth(); },
     2],
    ["line width set, truncated and restored by clear", function () {
        var d = cc.DrawNode.create(5); var a = d.getLineWidth(); d.setLineWidth(3.9);
        var b = d.getLineWidth();
        d.clear(); return [a, b, d.getLineWidth()]; }, [5, 3, 5]],
    ["new DrawNode(7) keeps the width 7, as create(7) does", function () {
        var d = new cc.DrawNode(7); var a = d.getLineWidth(); d.setLineWidth(3); d.clear();
        return [a, d.getLineWidth()]; }, [7, 7]],
    ["DrawNode blend function", function () { return cc.DrawNode.create().getBlendFunc(); },
     {src: 1, dst: 771}],
    ["drawPoints with the list's count", function () {
        cc.DrawNode.create().drawPoints([{x: 0, y: 0}, {x: 1, y: 1}, {x: 2, y: 2}], 3, white);
        return true; }, true],
    ["drawPolygon with fewer than three points draws nothing", function () {
        cc.DrawNode.create().drawPolygon([{x: 0, y: 0}, {x: 1, y: 1}], 2, white, 1, white);
        return true; }, true],
    ["drawSolidCircle with one segment draws nothing", function () {
        cc.DrawNode.create().drawSolidCircle({x: 0, y: 0}, 5, 0, 1, white); return true; }, true],
    ["drawCardinalSpline with a null array draws nothing", function () {
        cc.DrawNode.create().drawCardinalSpline(null, 0.5, 10, white); return true; }, true],
    // cc.Layer family
    // new cc.LayerColor() is the transparent layer create() makes.
    ["new LayerColor blend function", function () { return new cc.LayerColor().getBlendFunc(); },
     cc.LayerColor.create().getBlendFunc()],
    ["LayerColor init(colour)", function () {
        var l = new cc.LayerColor(); var ok = l.init({r: 255, g: 0, b: 0, a: 128});
        return [ok, l.getBlendFunc(), l.getColor(), l.getOpacity()]; },
     [true, {src: 770, dst: 771}, {r: 255, g: 0, b: 0}, 128]],
    ["LayerColor sizes", function () {
        var l = cc.LayerColor.create(white, 100, 50); var a = l.getContentSize(); l.changeWidth(30);
        var b = l.getContentSize();
        l.changeHeight(10); return [a, b, l.getContentSize()]; },
     [{width: 100, height: 50}, {width: 30, height: 50}, {width: 30, height: 10}]],
    ["LayerGradient two colours", function () {
        var g = cc.LayerGradient.create({r: 1, g: 2, b: 3, a: 40}, {r: 4, g: 5, b: 6, a: 50});
        return [g.getVector(), g.isCompressedInterpolation(), g.getStartOpacity(),
                g.getEndOpacity(), g.getEndColor(),
                g.getStartColor()]; },
     [{x: 0, y: -1}, true, 40, 50, {r: 4, g: 5, b: 6}, {r: 1, g: 2, b: 3}]],
    ["LayerGradient opacities are bytes", function () {
        var g = cc.LayerGradient.create(); g.setStartOpacity(300); g.setEndOpacity(-1);
        return [g.getStartOpacity(), g.getEndOpacity()]; }, [44, 255]],
    ["LayerRGBA class name", function () { return cc.LayerRGBA.create()._className; },
     "__LayerRGBA"],
    ["LayerMultiplex switching", function () {
        var l0 = cc.Layer.create(), l1 = cc.Layer.create(); var m = new cc.LayerMultiplex();
        var ok = m.initWithArray([l0, l1]); var first = l0.getParent() === m;
        m.switchTo(1); var second = [l1.getParent() === m, l0.getParent()];
        m.switchTo(5); m.addLayer(null);
        return [ok, first, second[0], second[1], l1.getParent() === m]; },
     [true, true, true, null, true]],
    // Menu items and menus
    ["new MenuItem is disabled", function () { return new cc.MenuItem().isEnabled(); }, false],
    ["MenuItem rect of an empty item", function () {
        var i = new cc.MenuItem(); i.initWithCallback(null); i.setPositionX(100);
        i.setPositionY(50);
        return i.rect(); }, {x: 100, y: 50, width: 0, height: 0}],
    ["MenuItemFont defaults",
     function () { return [cc.MenuItemFont.getFontSize(), cc.MenuItemFont.getFontName()]; },
     [32, "Marker Felt"]],
    ["MenuItemLabel without label",
     function () { var i = new cc.MenuItemLabel(); i.setString("x"); return i.getString(); },
     ""],
    ["MenuItemLabel disabled colour", function () {
        var i = new cc.MenuItemLabel();
        i.initWithLabel(cc.Label.createWithSystemFont("a", "DejaVu Sans", 12), null);
        var a = i.getDisabledColor(); i.setDisabledColor({r: 1, g: 2, b: 3});
        return [a, i.getDisabledColor()]; },
     [{r: 126, g: 126, b: 126}, {r: 1, g: 2, b: 3}]],
    ["MenuItemImage with empty names has no images", function () {
        var i = new cc.MenuItemImage(); i.initWithNormalImage("", "", "", null);
        return [i.getSelectedImage(), i.getDisabledImage()]; }, [null, null]],
    ["MenuItemToggle sub-items", function () {
        var a = new cc.MenuItem(), b = new cc.MenuItem(); a.initWithCallback(null);
        b.initWithCallback(null);
        var t = new cc.MenuItemToggle(); t.initWithItem(a); t.addSubItem(b); t.addSubItem(null);
        var before = [t.getSelectedIndex(), t.getSelectedItem() === a];
        t.setSelectedIndex(9);
        return [before[0], before[1], t.getSelectedIndex()]; }, [0, true, 0]],
    ["MenuItemToggle._create selects 0", function () {
        var a = new cc.MenuItem(), b = new cc.MenuItem();
        return cc.MenuItemToggle._create(a, b).getSelectedIndex(); }, 0],
    ["Menu._create() is empty", function () { return cc.Menu._create().getChildrenCount(); }, 0],
    ["Menu.initWithArray of items", function () {
        var a = new cc.MenuItem(), b = new cc.MenuItem(); var m = new cc.Menu();
        var ok = m.initWithArray([a, b]);
        return [ok, m.getChildrenCount(), m.isEnabled(), a.getLocalZOrder(), b.getLocalZOrder()]; },
     [true, 2, true, 0, 1]],
    // Motion streak and node grid
    ["MotionStreak.create with a null texture", function () {
        var s = cc.MotionStreak.create(0.5, -1, 10, white, null);
        return [s.getStroke(), s.isFastMode(), s.isStartingPositionInitialized(),
                s.getTexture()]; },
     [10, true, false, null]],
    ["MotionStreak with a fade that sizes nothing",
     function () { return cc.MotionStreak.create(0, 1, 10, white, null); },
     null],
    ["MotionStreak stored values", function () {
        var s = cc.MotionStreak.create(0.5, 1, 10, white, null); s.setStroke(4); s.setFastMode(0);
        s.setStartingPositionInitialized(true);
        return [s.getStroke(), s.isFastMode(), s.isStartingPositionInitialized()]; },
     [4, false, true]],
    ["NodeGrid.create()",
     function () { var g = cc.NodeGrid.create(); return [g.getGridRect(), g.getGrid()]; },
     [{x: 0, y: 0, width: 0, height: 0}, null]],
    ["NodeGrid.create(rect)",
     function () { return cc.NodeGrid.create({x: 0, y: 0, width: 100, height: 50}).getGridRect(); },
     {x: 0, y: 0, width: 100, height: 50}],
];

// A list with an element that is no layer is refused whole: the layers
// after it would otherwise switch to the wrong index.
(function () {
    var l0 = cc.Layer.create(), l1 = cc.Layer.create(), m = new cc.LayerMultiplex();
    var raised = errorOf(function () { m.initWithArray([l0, 7, l1]); });
    assert(raised !== null && raised.indexOf("Error processing arguments") >= 0,
           "LayerMultiplex of a list with a number is refused, raised " + raised);
    assertEqual(l0.getParent(), null, "the refused list added no layer");
    var a = new cc.MenuItem(), menu = new cc.Menu();
    raised = errorOf(function () { menu.initWithArray([a, 5, {}]); });
    assert(raised !== null && raised.indexOf("Error processing arguments") >= 0,
           "Menu of a list with elements that are no items is refused, raised " + raised);
    assertEqual(menu.getChildrenCount(), 0, "the refused list added no item");
})();

cases.forEach(function (c) {
    var got;
    var raised = errorOf(function () { got = c[1](); });
    assertEqual(raised, null, c[0] + " raises nothing");
    assertEqual(got, c[2], c[0]);
});

// --- Menu item callbacks -------------------------------------------------------
(function () {
    var item = new cc.MenuItem();
    item.activate();
    var calls = [];
    item.initWithCallback(function (sender) { calls.push([this === item, sender === item]); });
    assertEqual(item.isEnabled(), true, "initWithCallback enables the item");
    item.activate();
    assertEqual(calls, [[true, true]],
                "activate calls the function with the item as this and argument");
    var later = [];
    item.setCallback(function () { later.push(1); });
    item.activate();
    assertEqual([calls.length, later.length], [1, 1], "setCallback replaces the function");
    assertEqual(errorOf(function () { item.setCallback(function () {}, item); }),
                "js_mosaic_MenuItem_setCallback : wrong number of arguments: 2, was expecting 1",
                "setCallback takes exactly one argument");
    assertEqual(cc.MenuItem.prototype.setCallback.length, 2, "setCallback's declared length is 2");
    item.activate();
    assertEqual(later.length, 2, "the refused setCallback kept the earlier function");
    item.setEnabled(false);
    item.activate();
    assertEqual(later.length, 2, "a disabled item calls nothing");
    item.setCallback(5);
    item.setEnabled(true);
    item.activate();
    assertEqual(later.length, 2, "a value that is no function clears the callback");

    var toggleCalls = [];
    var a = new cc.MenuItem(), b = new cc.MenuItem();
    var t = new cc.MenuItemToggle();
    t.initWithItem(a);
    t.addSubItem(b);
    t.setCallback(function (sender) { toggleCalls.push([sender === t, t.getSelectedIndex()]); });
    t.activate();
    t.activate();
    assertEqual(toggleCalls, [[true, 1], [true, 0]],
                "the toggle advances, then calls back with itself");
})();

// --- Error texts ----------------------------------------------------------------
var errors = [
    [function () { new cc.Label().enableShadow(white, {width: 1, height: 1}, 1, 1); },
     "js_mosaic_Label_enableShadow : wrong number of arguments: 4, was expecting 0"],
    [function () { new cc.Label().enableOutline(); },
     "js_mosaic_Label_enableOutline : wrong number of arguments: 0, was expecting 1"],
    [function () { new cc.Label().initWithTTF("a", "b"); },
     "js_mosaic_Label_initWithTTF : wrong number of arguments"],
    [function () { cc.Label.create(1); }, "js_mosaic_Label_create : wrong number of arguments"],
    [function () { new cc.Label().setAlignment("left"); },
     "js_mosaic_Label_setAlignment : wrong number of arguments"],
    [function () { new cc.Label().setCharMap({}, 8, 8, 48); }, "Invalid Native Object"],
    [function () { cc.LabelAtlas._create("a", "b", 1); },
     "js_mosaic_LabelAtlas_create : wrong number of arguments"],
    [function () { new cc.LabelBMFont().initWithString("a"); },
     "js_mosaic_LabelBMFont_initWithString : wrong number of arguments: 1, was expecting 2"],
    [function () { cc.LabelBMFont.create("a"); },
     "js_mosaic_LabelBMFont_create : wrong number of arguments"],
    [function () { new cc.LabelTTF().enableShadow({width: 1, height: 1}, 1); },
     "js_mosaic_LabelTTF_enableShadow : wrong number of arguments: 2, was expecting 3"],
    [function () { cc.LabelTTF.create("a"); },
     "js_mosaic_LabelTTF_create : wrong number of arguments"],
    [function () { cc.ClippingNode.create(5); },
     "js_mosaic_ClippingNode_create : wrong number of arguments"],
    [function () { cc.ClippingNode.create().setAlphaThreshold(NaN); },
     "js_mosaic_ClippingNode_setAlphaThreshold : Error processing arguments"],
    [function () { cc.ClippingNode.create().setStencil(5); },
     "js_mosaic_ClippingNode_setStencil : Error processing arguments"],
    [function () { cc.AtlasNode.create("a", 16, 16); },
     "js_mosaic_AtlasNode_create : wrong number of arguments"],
    [function () { cc.DrawNode.create(1, 2); },
     "js_mosaic_DrawNode_create : wrong number of arguments"],
    [function () { cc.DrawNode.create("x"); },
     "js_mosaic_DrawNode_create : Error processing arguments"],
    [function () { cc.DrawNode.create().getLineWidth(1); },
     "js_mosaic_DrawNode_getLineWidth : wrong number of arguments: 1, was expecting 0"],
    [function () { cc.DrawNode.create().drawPolygon("abc", 3, white, 1, white); },
     "js_mosaic_DrawNode_drawPolygon : Error processing arguments"],
    [function () { cc.DrawNode.create().drawPolygon([{x: 0, y: 0}, {x: 1, y: 0}, {x: 0, y: 1}], 9,
                                                    white, 1, white); },
     "js_mosaic_DrawNode_drawPolygon : Error processing arguments"],
    [function () { cc.DrawNode.create().drawPolygon([{x: 0, y: 0}, {x: 1, y: 0}, {x: 0, y: 1}], -1,
                                                    white, 1, white); },
     "js_mosaic_DrawNode_drawPolygon : Error processing arguments"],
    [function () { cc.DrawNode.create().drawSolidPoly([{x: 0, y: 0}], 3, white); },
     "js_mosaic_DrawNode_drawSolidPoly : Error processing arguments"],
    [function () { cc.DrawNode.create().drawPoints([{x: 0, y: 0}], 5, white); },
     "js_mosaic_DrawNode_drawPoints : wrong number of arguments"],
    [function () { cc.DrawNode.create().drawPoints([{x: 0, y: 0}, "s"], 2, white); },
     "js_mosaic_DrawNode_drawPoints : wrong number of arguments"],
    [function () {
        cc.DrawNode.create().drawRect({x: 0, y: 0}, {x: 1, y: 1}, {x: 2, y: 2}, {x: 3, y: 3});
    },
     "js_mosaic_DrawNode_drawRect : wrong number of arguments"],
    [function () { cc.DrawNode.create().drawSolidCircle({x: 0, y: 0}, NaN, 0, 10, white); },
     "js_mosaic_DrawNode_drawSolidCircle : wrong number of arguments"],
    [function () { cc.DrawNode.create().drawCatmullRom(5, 10, white); },
     "js_mosaic_DrawNode_drawCatmullRom : Error processing arguments"],
    [function () { cc.DrawNode.create().drawCardinalSpline({}, 0.5, 10, white); },
     "Invalid Native Object"],
    [function () { cc.Layer.create(1); }, "js_mosaic_Layer_create : wrong number of arguments"],
    [function () { cc.LayerRGBA.create(1); },
     "js_mosaic___LayerRGBA_create : wrong number of arguments"],
    [function () { new cc.LayerColor().init(); },
     "js_mosaic_LayerColor_initWithColor : wrong number of arguments"],
    [function () { cc.LayerColor.create(white, 100); },
     "js_mosaic_LayerColor_create : wrong number of arguments"],
    [function () { cc.LayerColor.create(white, 100, 10).changeWidth(NaN); },
     "js_mosaic_LayerColor_changeWidth : Error processing arguments"],
    [function () { new cc.LayerGradient().initWithColor(white, white, {x: 0, y: 1}, 1); },
     "js_mosaic_LayerGradient_initWithColor : wrong number of arguments"],
    [function () { cc.LayerGradient.create().setVector(5); },
     "js_mosaic_LayerGradient_setVector : Error processing arguments"],
    [function () { new cc.LayerMultiplex().initWithArray(5); },
     "js_mosaic_LayerMultiplex_initWithArray : Error processing arguments"],
    [function () { new cc.MenuItemLabel().initWithLabel(5, null); },
     "js_mosaic_MenuItemLabel_initWithLabel : Error processing arguments"],
    [function () { new cc.MenuItemSprite().initWithNormalSprite({}, null, null, null); },
     "Invalid Native Object"],
    [function () { cc.MenuItemFont.setFontSize(); },
     "js_mosaic_MenuItemFont_setFontSize : wrong number of arguments"],
    [function () { new cc.Menu().initWithArray(5); },
     "js_mosaic_Menu_initWithArray : Error processing arguments"],
    [function () { cc.Menu._create(new cc.MenuItem()).alignItemsVerticallyWithPadding(NaN); },
     "js_mosaic_Menu_alignItemsVerticallyWithPadding : Error processing arguments"],
    [function () { new cc.Menu().setEnabled(); },
     "js_mosaic_Menu_setEnabled : wrong number of arguments: 0, was expecting 1"],
    [function () { cc.Menu._create(5); }, "Invalid Native Object"],
    [function () { cc.MenuItemToggle._create(); }, "wrong number of arguments"],
    [function () { cc.MenuItemToggle._create(new cc.MenuItem(), {}); }, "Invalid Native Object"],
    [function () { var m = cc.Menu._create(new cc.MenuItem(), new cc.MenuItem());
        m.alignItemsInColumns(5); },
     "Error processing arguments"],
    [function () { cc.MotionStreak.create(0.5, 1, 10); },
     "js_mosaic_MotionStreak_create : wrong number of arguments"],
    [function () { cc.MotionStreak.create(0.5, 1, 10, white, {}); }, "Invalid Native Object"],
    [function () { cc.MotionStreak.create(0.5, 1, 10, white, null).setStroke(NaN); },
     "js_mosaic_MotionStreak_setStroke : Error processing arguments"],
    [function () { cc.NodeGrid.create(5); },
     "js_mosaic_NodeGrid_create : wrong number of arguments"],
    [function () { cc.NodeGrid.create().getGrid(1); },
     "js_mosaic_NodeGrid_getGrid : wrong number of arguments"],
    [function () { cc.NodeGrid.create().setTarget(5); },
     "js_mosaic_NodeGrid_setTarget : Error processing arguments"],
];
errors.forEach(function (c, i) {
    assertEqual(errorOf(c[0]), c[1], "error case " + i + " (" + c[1] + ")");
});

// Two items aligned by the menu: a covering row count places both.
(function () {
    var a = new cc.MenuItem(), b = new cc.MenuItem();
    var m = cc.Menu._create(a, b);
    assertEqual(errorOf(function () { m.alignItemsInColumns(2); }), null,
                "counts that place every item are taken");
    assertEqual(errorOf(function () { m.alignItemsInRows(1, 1); }), null,
                "rows of one item each are taken");
})();
