// The named constants a game reaches for, and that they work with the
// functions that take and return the engine's numbers.
requireGL();
[
    "ccui.Widget.TOUCH_BEGAN", "ccui.Widget.TOUCH_MOVED", "ccui.Widget.TOUCH_ENDED",
    "ccui.Widget.TOUCH_CANCELED",
    "ccui.Widget.TEXTURE_LOCAL", "ccui.Widget.TEXTURE_PLIST",
    "ccui.Layout.BG_COLOR_NONE", "ccui.Layout.BG_COLOR_SOLID", "ccui.Layout.BG_COLOR_GRADIENT",
    "ccui.Layout.VERTICAL", "ccui.Layout.HORIZONTAL",
    "ccui.ScrollView.DIR_VERTICAL", "ccui.ScrollView.DIR_HORIZONTAL", "ccui.ScrollView.DIR_BOTH",
    "ccui.ScrollView.EVENT_SCROLLING", "ccui.ListView.GRAVITY_CENTER_HORIZONTAL",
    "ccui.PageView.EVENT_TURNING",
    "ccui.CheckBox.EVENT_SELECTED", "ccui.Slider.EVENT_PERCENT_CHANGED",
    "ccui.TextField.EVENT_INSERT_TEXT",
    "ccui.LoadingBar.TYPE_LEFT", "ccui.Text.TYPE_SYSTEM", "ccui.EditBox.INPUT_MODE_ANY",
    "cc.IMAGE_FORMAT_JPG", "cc.IMAGE_FORMAT_PNG",
    "cc.EventMouse.BUTTON_LEFT", "cc.EventMouse.BUTTON_RIGHT", "cc.EventMouse.BUTTON_MIDDLE",
    "cc.EventMouse.MOUSE_DOWN",
    "cc.ResolutionPolicy.EXACT_FIT", "cc.ResolutionPolicy.NO_BORDER",
    "cc.ResolutionPolicy.SHOW_ALL",
    "cc.ResolutionPolicy.FIXED_HEIGHT", "cc.ResolutionPolicy.FIXED_WIDTH",
    "cc.CameraFlag.DEFAULT", "cc.CameraFlag.USER1", "cc.CameraFlag.USER8",
    "cc.TEXT_ALIGNMENT_LEFT", "cc.TEXT_ALIGNMENT_CENTER", "cc.TEXT_ALIGNMENT_RIGHT",
    "cc.VERTICAL_TEXT_ALIGNMENT_TOP", "cc.VERTICAL_TEXT_ALIGNMENT_CENTER",
    "cc.VERTICAL_TEXT_ALIGNMENT_BOTTOM",
    "cc.Texture2D.PIXEL_FORMAT_RGBA8888", "cc.ProgressTimer.TYPE_RADIAL",
    "cc.ParticleSystem.TYPE_WORLD",
    "cc.Director.PROJECTION_2D", "cc.Director.PROJECTION_3D", "cc.EventListener.TOUCH_ONE_BY_ONE",
    "sp.ANIMATION_EVENT_TYPE.START", "sp.ANIMATION_EVENT_TYPE.END",
    "sp.ANIMATION_EVENT_TYPE.COMPLETE",
    "sp.ANIMATION_EVENT_TYPE.EVENT",
    "jsb.Physics3DComponent.NONE", "jsb.Physics3DComponent.NODE_TO_PHYSICS",
    "jsb.Physics3DComponent.PHYSICS_TO_NODE", "jsb.Physics3DComponent.NODE_AND_PHYSICS",
    "ccs.MovementEventType.COMPLETE", "jsb.AudioEngine.AudioState.PLAYING",
].forEach(function (path) {
    var value = path.split(".").reduce(
        function (o, k) { return o === undefined ? undefined : o[k]; }, globalThis);
    assertEqual(typeof value, "number", path);
});

// Groups of a namespace are objects of their own, enumerable like a table.
assertEqual(Object.keys(cc.ResolutionPolicy).sort().join(),
            "EXACT_FIT,FIXED_HEIGHT,FIXED_WIDTH,NO_BORDER,SHOW_ALL,UNKNOWN");
assertEqual(Object.keys(sp.ANIMATION_EVENT_TYPE).length, 4);

// What the engine hands back is the constant the script passed.
var layout = new ccui.Layout();
layout.setBackGroundColorType(ccui.Layout.BG_COLOR_SOLID);
assertEqual(layout.getBackGroundColorType(), ccui.Layout.BG_COLOR_SOLID);
layout.setLayoutType(ccui.Layout.HORIZONTAL);
assertEqual(layout.getLayoutType(), ccui.Layout.HORIZONTAL);

var scroll = new ccui.ScrollView();
scroll.setDirection(ccui.ScrollView.DIR_HORIZONTAL);
assertEqual(scroll.getDirection(), ccui.ScrollView.DIR_HORIZONTAL);

var label = new cc.Label();
label.setHorizontalAlignment(cc.TEXT_ALIGNMENT_CENTER);
label.setVerticalAlignment(cc.VERTICAL_TEXT_ALIGNMENT_BOTTOM);
assertEqual(label.getHorizontalAlignment(), cc.TEXT_ALIGNMENT_CENTER);
assertEqual(label.getVerticalAlignment(), cc.VERTICAL_TEXT_ALIGNMENT_BOTTOM);

var camera = cc.Camera.createPerspective(60, 1, 1, 1000);
camera.setCameraFlag(cc.CameraFlag.USER2);
assertEqual(camera.getCameraFlag(), cc.CameraFlag.USER2);

var node = new cc.Node();
node.setCameraMask(cc.CameraFlag.USER1 | cc.CameraFlag.USER2);
assertEqual(node.getCameraMask(), 6, "camera flags are bits");

var mouse = new cc.EventMouse(cc.EventMouse.MOUSE_DOWN);
mouse.setButton(cc.EventMouse.BUTTON_RIGHT);
assertEqual(mouse.getButton(), cc.EventMouse.BUTTON_RIGHT);

// --- what the engine does with each constant -------------------------------
// (a constant given another's value shows here, where handing it back would
// not)

// A label lays its one letter out in a 200 x 100 box by the alignment
// constants: at the left, the middle or the right; the top, the middle or
// the bottom.
var FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
function letterPlace(h, v) {
    var label = cc.Label.createWithTTF({fontFilePath: FONT, fontSize: 20}, "i");
    label.setDimensions(200, 100);
    label.setHorizontalAlignment(h);
    label.setVerticalAlignment(v);
    var letter = label.getLetter(0);
    var x = letter.getPositionX(), y = letter.getPositionY();
    return (x < 30 ? "left" : x > 170 ? "right" : Math.abs(x - 100) < 15 ? "centre" : "x " + x) +
           " " +
           (y > 70 ? "top" : y < 30 ? "bottom" : Math.abs(y - 50) < 15 ? "middle" : "y " + y);
}
[
    [cc.TEXT_ALIGNMENT_LEFT, cc.VERTICAL_TEXT_ALIGNMENT_TOP, "left top"],
    [cc.TEXT_ALIGNMENT_CENTER, cc.VERTICAL_TEXT_ALIGNMENT_CENTER, "centre middle"],
    [cc.TEXT_ALIGNMENT_RIGHT, cc.VERTICAL_TEXT_ALIGNMENT_BOTTOM, "right bottom"]
].forEach(function (row) {
    assertEqual(letterPlace(row[0], row[1]), row[2], "a letter aligned " + row[2]);
});

// The bodies Chipmunk makes of each kind answer the kind's constant.
[
    [function () { return cp.bodyNew(1, 1); }, "BODY_TYPE_DYNAMIC"],
    [function () { return cp.bodyNewKinematic(); }, "BODY_TYPE_KINEMATIC"],
    [function () { return cp.bodyNewStatic(); }, "BODY_TYPE_STATIC"]
].forEach(function (row) {
    var body = row[0]();
    assertEqual(cp.bodyGetType(body), cp[row[1]], "a body made as " + row[1]);
    cp.bodyFree(body);
});

// A mouse event made of each kind reaches the mouse listener's callback of
// that kind; one of no kind reaches none.
var mouseHeard = [];
var mouseListener = cc.EventListener.create({
    event: cc.EventListener.MOUSE,
    onMouseDown: function () { mouseHeard.push("down"); },
    onMouseUp: function () { mouseHeard.push("up"); },
    onMouseMove: function () { mouseHeard.push("move"); },
    onMouseScroll: function () { mouseHeard.push("scroll"); }
});
cc.eventManager.addListener(mouseListener, 1);
// The dispatcher takes events once the director runs; this run has no frames.
var dispatcher = cc.director.getEventDispatcher();
var dispatcherWasEnabled = dispatcher.isEnabled();
dispatcher.setEnabled(true);
[
    [cc.EventMouse.MOUSE_NONE, ""], [cc.EventMouse.MOUSE_DOWN, "down"],
    [cc.EventMouse.MOUSE_UP, "up"],
    [cc.EventMouse.MOUSE_MOVE, "move"], [cc.EventMouse.MOUSE_SCROLL, "scroll"]
].forEach(function (row) {
    mouseHeard = [];
    dispatcher.dispatchEvent(new cc.EventMouse(row[0]));
    assertEqual(mouseHeard.join(), row[1], "a mouse event of kind " + (row[1] || "none"));
});
cc.eventManager.removeListener(mouseListener);
dispatcher.setEnabled(dispatcherWasEnabled);

// A layout of each kind places two 10 x 10 widgets as its kind says: side
// by side, one under the other, or where they were put.
function layoutPlaces(type) {
    var layout = new ccui.Layout();
    layout.setContentSize(100, 100);
    layout.setLayoutType(type);
    var first = new ccui.Widget(), second = new ccui.Widget();
    [first, second].forEach(function (w) {
        w.setContentSize(10, 10);
        w.setPosition(50, 50);
        layout.addChild(w);
    });
    layout.forceDoLayout();
    var dx = second.getPositionX() - first.getPositionX(),
    dy = second.getPositionY() - first.getPositionY();
    return dx === 0 && dy === 0 ? "as put" : dy === 0 && dx > 0 ? "side by side" : dx === 0 &&
                                                                                   dy <
                                                                                   0 ? "stacked" :
           "moved " + dx + "," + dy;
}
[
    [ccui.Layout.ABSOLUTE, "as put"], [ccui.Layout.HORIZONTAL, "side by side"],
    [ccui.Layout.VERTICAL, "stacked"]
].forEach(function (row) {
    assertEqual(layoutPlaces(row[0]), row[1], "a layout whose widgets go " + row[1]);
});

// A listener described with each kind's constant is a listener of that kind.
[
    ["TOUCH_ONE_BY_ONE", cc.EventListenerTouchOneByOne],
    ["TOUCH_ALL_AT_ONCE", cc.EventListenerTouchAllAtOnce],
    ["KEYBOARD", cc.EventListenerKeyboard], ["MOUSE", cc.EventListenerMouse]
].forEach(function (row) {
    assert(cc.EventListener.create({event: cc.EventListener[row[0]]}) instanceof row[1],
           "a listener made as " + row[0] + " is a " + row[1].name);
});
