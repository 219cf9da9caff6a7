// The named constants a game reaches for, and that they work with the
// functions that take and return the engine's numbers.
[
    "ccui.Widget.TOUCH_BEGAN", "ccui.Widget.TOUCH_MOVED", "ccui.Widget.TOUCH_ENDED", "ccui.Widget.TOUCH_CANCELED",
    "ccui.Widget.TEXTURE_LOCAL", "ccui.Widget.TEXTURE_PLIST",
    "ccui.Layout.BG_COLOR_NONE", "ccui.Layout.BG_COLOR_SOLID", "ccui.Layout.BG_COLOR_GRADIENT",
    "ccui.Layout.VERTICAL", "ccui.Layout.HORIZONTAL",
    "ccui.ScrollView.DIR_VERTICAL", "ccui.ScrollView.DIR_HORIZONTAL", "ccui.ScrollView.DIR_BOTH",
    "ccui.ScrollView.EVENT_SCROLLING", "ccui.ListView.GRAVITY_CENTER_HORIZONTAL", "ccui.PageView.EVENT_TURNING",
    "ccui.CheckBox.EVENT_SELECTED", "ccui.Slider.EVENT_PERCENT_CHANGED", "ccui.TextField.EVENT_INSERT_TEXT",
    "ccui.LoadingBar.TYPE_LEFT", "ccui.Text.TYPE_SYSTEM", "ccui.EditBox.INPUT_MODE_ANY",
    "cc.IMAGE_FORMAT_JPG", "cc.IMAGE_FORMAT_PNG",
    "cc.EventMouse.BUTTON_LEFT", "cc.EventMouse.BUTTON_RIGHT", "cc.EventMouse.BUTTON_MIDDLE",
    "cc.EventMouse.MOUSE_DOWN",
    "cc.ResolutionPolicy.EXACT_FIT", "cc.ResolutionPolicy.NO_BORDER", "cc.ResolutionPolicy.SHOW_ALL",
    "cc.ResolutionPolicy.FIXED_HEIGHT", "cc.ResolutionPolicy.FIXED_WIDTH",
    "cc.CameraFlag.DEFAULT", "cc.CameraFlag.USER1", "cc.CameraFlag.USER8",
    "cc.TEXT_ALIGNMENT_LEFT", "cc.TEXT_ALIGNMENT_CENTER", "cc.TEXT_ALIGNMENT_RIGHT",
    "cc.VERTICAL_TEXT_ALIGNMENT_TOP", "cc.VERTICAL_TEXT_ALIGNMENT_CENTER", "cc.VERTICAL_TEXT_ALIGNMENT_BOTTOM",
    "cc.Texture2D.PIXEL_FORMAT_RGBA8888", "cc.ProgressTimer.TYPE_RADIAL", "cc.ParticleSystem.TYPE_WORLD",
    "cc.Director.PROJECTION_2D", "cc.Director.PROJECTION_3D", "cc.EventListener.TOUCH_ONE_BY_ONE",
    "sp.ANIMATION_EVENT_TYPE.START", "sp.ANIMATION_EVENT_TYPE.END", "sp.ANIMATION_EVENT_TYPE.COMPLETE",
    "sp.ANIMATION_EVENT_TYPE.EVENT",
    "jsb.Physics3DComponent.NONE", "jsb.Physics3DComponent.NODE_TO_PHYSICS",
    "jsb.Physics3DComponent.PHYSICS_TO_NODE", "jsb.Physics3DComponent.NODE_AND_PHYSICS",
    "ccs.MovementEventType.COMPLETE", "jsb.AudioEngine.AudioState.PLAYING",
].forEach(function (path) {
    var value = path.split(".").reduce(function (o, k) { return o === undefined ? undefined : o[k]; }, globalThis);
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
