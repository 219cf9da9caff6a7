// Eases, instant actions, spline rows, grid effects, progress and tween
// actions and the action manager as scripts use them: results, stored
// values, what runs at fixed times, and the exact error texts.

function near(a, b) { return Math.abs(a - b) < 1e-6; }

var errorOf = require("lib/thrown.js");

var gs = {width: 15, height: 10};
function moveBy(d, x, y) { return cc.MoveBy.create(d, {x: x, y: y}); }

// Runs the action on a new node through a free manager; answers the node.
function runOn(action, seconds, node) {
    node = node || new cc.Node();
    var manager = new cc.ActionManager();
    manager.addAction(action, node, false);
    manager.update(0);
    for (var t = 0; t < seconds - 1e-9; t += 0.25) manager.update(Math.min(0.25, seconds - t));
    return node;
}

// --- Results and stored values: [name, function giving the value, expected]
var valueCases = [
    ["EaseElasticOut.create(a) period",
     function () { return cc.EaseElasticOut.create(moveBy(1, 1, 1)).getPeriod(); },
     0.30000001192092896],
    ["EaseElasticOut.create(a, 0.5) period", function () {
        return cc.EaseElasticOut.create(moveBy(1, 1, 1), 0.5).getPeriod(); }, 0.5],
    ["EaseRateAction.create is a cc.EaseRateAction", function () {
        return cc.EaseRateAction.create(moveBy(1, 1, 1), 2) instanceof cc.EaseRateAction; }, true],
    ["EaseIn rate reads back as a float", function () {
        var e = cc.EaseIn.create(moveBy(1, 1, 1), 2); e.setRate(0.3); return e.getRate(); },
     0.30000001192092896],
    ["EaseIn.create(null, 2) gives null", function () { return cc.EaseIn.create(null, 2); }, null],
    ["EaseSineIn.create(null) gives null", function () { return cc.EaseSineIn.create(null); },
     null],
    ["EaseElasticIn.create(null) gives null", function () { return cc.EaseElasticIn.create(null); },
     null],
    ["new EaseBackIn has no inner action",
     function () { return new cc.EaseBackIn().getInnerAction(); }, null],
    ["initWithAction(null) is refused",
     function () { return new cc.EaseBackIn().initWithAction(null); }, false],
    ["initWithAction with one argument resets the period", function () {
        var e = cc.EaseElasticIn.create(moveBy(1, 1, 1), 0.8); e.initWithAction(moveBy(1, 1, 1));
        return e.getPeriod(); },
     0.30000001192092896],
    ["getInnerAction gives the object passed to create", function () {
        var m = moveBy(1, 1, 1); return cc.EaseCubicActionOut.create(m).getInnerAction() === m; },
     true],
    ["the ease takes its inner action's duration", function () {
        return cc.EaseQuadraticActionIn.create(moveBy(3, 1, 1)).getDuration(); }, 3],
    ["RemoveSelf.create() is a cc.RemoveSelf",
     function () { return cc.RemoveSelf.create() instanceof cc.RemoveSelf; },
     true],
    ["initWithFlipX answers true", function () { return new cc.FlipX().initWithFlipX(1); }, true],
    ["new _CallFunc().execute() does nothing", function () { return new cc._CallFunc().execute(); },
     undefined],
    ["cc.CallFunc's prototype names CallFuncN",
     function () { return cc.CallFunc.prototype._className; }, "CallFuncN"],
    ["cc._CallFunc's prototype names CallFunc",
     function () { return cc._CallFunc.prototype._className; }, "CallFunc"],
    ["cc.CallFunc inherits execute", function () { return typeof new cc.CallFunc().execute; },
     "function"],
    ["new CardinalSplineTo has no points",
     function () { return new cc.CardinalSplineTo().getPoints(); }, null],
    ["a point array without script class reads as null", function () {
        return cc.CardinalSplineTo.create(1, [{x: 0, y: 0}, {x: 1, y: 1}], 0).getPoints(); }, null],
    ["Waves3D amplitude", function () { return cc.Waves3D.create(2, gs, 5, 40).getAmplitude(); },
     40],
    ["Waves3D amplitude rate",
     function () { return cc.Waves3D.create(2, gs, 5, 40).getAmplitudeRate(); }, 1],
    ["Waves3D setAmplitude(0.1)", function () {
        var w = cc.Waves3D.create(2, gs, 5, 40); w.setAmplitude(0.1); return w.getAmplitude(); },
     0.10000000149011612],
    ["FlipX3D initWithSize 2x2",
     function () { return new cc.FlipX3D().initWithSize({width: 2, height: 2}, 1); }, false],
    ["FlipX3D initWithSize 1x1",
     function () { return new cc.FlipX3D().initWithSize({width: 1, height: 1}, 1); }, true],
    ["new Twirl position", function () { return JSON.stringify(new cc.Twirl().getPosition()); },
     '{"x":0,"y":0}'],
    ["Lens3D lens effect after init", function () {
        return cc.Lens3D.create(1, gs, {x: 1, y: 1}, 20).getLensEffect(); }, 0.699999988079071],
    ["Ripple3D position", function () {
        return JSON.stringify(
            cc.Ripple3D.create(1, gs, {x: 160, y: 240}, 240, 4, 100).getPosition()); },
     '{"x":160,"y":240}'],
    ["PageTurn3D.create is a cc.PageTurn3D", function () {
        return cc.PageTurn3D.create(3, {width: 25, height: 25}) instanceof cc.PageTurn3D; }, true],
    ["the grid of an effect that never started has a zero rectangle", function () {
        return JSON.stringify(cc.Waves3D.create(1, gs, 1, 1).getGridRect()); },
     '{"x":0,"y":0,"width":0,"height":0}'],
    ["TurnOffTiles.create with two arguments", function () {
        return cc.TurnOffTiles.create(2, gs) instanceof cc.TurnOffTiles; }, true],
    ["TurnOffTiles.create with a seed", function () {
        return cc.TurnOffTiles.create(2, gs, 7) instanceof cc.TurnOffTiles; }, true],
    ["WavesTiles3D amplitude rate", function () {
        var w = cc.WavesTiles3D.create(2, gs, 3, 10); w.setAmplitudeRate(0.5);
        return w.getAmplitudeRate(); }, 0.5],
    ["FadeOutBLTiles keeps its own test", function () {
        var tr = cc.FadeOutTRTiles.create(1, gs), bl = cc.FadeOutBLTiles.create(1, gs);
        return tr.testFunc({width: 0, height: 0}, 0.5) !==
               bl.testFunc({width: 0, height: 0}, 0.5); }, true],
    ["getDelta before the shuffle", function () {
        return JSON.stringify(cc.ShuffleTiles.create(1, gs, 3).getDelta({width: 2, height: 2})); },
     '{"width":0,"height":0}'],
    ["tile operations before start do nothing", function () {
        var f = cc.FadeOutTRTiles.create(1, gs);
        f.turnOffTile({x: 0, y: 0}); f.turnOnTile({x: 99, y: -4});
        f.transformTile({x: 3, y: 3}, 0.5);
        return f.getDuration(); }, 1],
    ["new FadeOutUpTiles with the inherited initWithDuration", function () {
        return new cc.FadeOutUpTiles().initWithDuration(1, gs); }, true],
    ["ProgressTo duration", function () { return cc.ProgressTo.create(2, 50).getDuration(); }, 2],
    ["ProgressFromTo initWithDuration",
     function () { return new cc.ProgressFromTo().initWithDuration(1, 0, 100); },
     true],
    ["a zero duration becomes the float epsilon", function () {
        var p = new cc.ProgressTo(); p.initWithDuration(0, 30); return p.getDuration(); },
     Math.pow(2, -23)],
    ["ActionTween.create",
     function () { return cc.ActionTween.create(1, "width", 0, 100) instanceof cc.ActionTween; },
     true],
    ["ActionTween can be extended",
     function () { return cc.ActionTween.extend === cc.Class.extend; }, true],
    ["a progress action on a plain node runs without effect", function () {
        return runOn(cc.ProgressTo.create(1, 50), 1).getPositionX(); }, 0],
    ["a tween on a plain node runs without effect", function () {
        return runOn(cc.ActionTween.create(1, "x", 0, 100), 1).getPositionX(); }, 0],
];

valueCases.forEach(function (c) {
    var got;
    var raised = errorOf(function () { got = c[1](); });
    assertEqual(raised, null, c[0] + " raises nothing");
    if (typeof c[2] === "number") assert(near(got, c[2]),
                                         c[0] + ": got " + got + ", expected " + c[2]);
    else assertEqual(got, c[2], c[0]);
});

// --- Instant actions at work -------------------------------------------------
(function () {
    var node = new cc.Node();
    runOn(cc.Hide.create(), 0, node);
    assertEqual(node.isVisible(), false, "Hide hides");
    runOn(cc.Show.create(), 0, node);
    assertEqual(node.isVisible(), true, "Show shows");
    runOn(cc.ToggleVisibility.create(), 0, node);
    assertEqual(node.isVisible(), false, "ToggleVisibility toggles");
    runOn(cc.Place.create({x: 10, y: 20}), 0, node);
    assertEqual([node.getPositionX(), node.getPositionY()], [10, 20], "Place places");
    var parent = new cc.Node();
    var child = new cc.Node();
    parent.addChild(child);
    runOn(cc.RemoveSelf.create(), 0, child);
    assertEqual(parent.getChildrenCount(), 0, "RemoveSelf removes the node from its parent");
    var ease = cc.EaseIn.create(moveBy(1, 100, 0), 2);
    var moved = runOn(ease, 0.5);
    assert(near(moved.getPositionX(), 25),
           "EaseIn with rate 2 at half time is a quarter of the way");
    var bez = cc.EaseBezierAction.create(moveBy(1, 100, 0));
    bez.setBezierParamer(0, 0.5, 1.5, 1);
    var bezMoved = runOn(bez, 0.5);
    assert(near(bezMoved.getPositionX(), 100 * (3 * 0.125 * 0.5 + 3 * 0.125 * 1.5 + 0.125)),
           "setBezierParamer stores p0 to p3 in order");
})();

// --- Spline update of a running action --------------------------------------
(function () {
    var points = [{x: 0, y: 0}, {x: 10, y: 10}];
    var by = cc.CardinalSplineBy.create(1, points, 0);
    var node = new cc.Node();
    node.setPositionX(10);
    node.setPositionY(20);
    var manager = new cc.ActionManager();
    manager.addAction(by, node, false);
    by.updatePosition({x: 1, y: 2});
    assertEqual([node.getPositionX(), node.getPositionY()], [11, 22],
                "CardinalSplineBy moves relative to its start");
    var to = cc.CardinalSplineTo.create(1, points, 0);
    var node2 = new cc.Node();
    manager.addAction(to, node2, false);
    to.updatePosition({x: 1, y: 2});
    assertEqual([node2.getPositionX(), node2.getPositionY()], [1, 2],
                "CardinalSplineTo moves to the point");
    var idle = cc.CardinalSplineTo.create(1, points, 0);
    assertEqual(errorOf(function () { idle.updatePosition({x: 3, y: 4}); }), null,
                "updatePosition on an action that never started is harmless");
    assertEqual(cc.CatmullRomTo.create(1, points).getPoints,
                cc.CardinalSplineTo.prototype.getPoints,
                "getPoints reaches the CatmullRom classes through the prototype chain");
})();

// --- The action manager -------------------------------------------------------
(function () {
    var m = new cc.ActionManager();
    var node = new cc.Node();
    assertEqual(m.getActionByTag(7, node), null, "no action by tag on a node without actions");
    assertEqual(m.getNumberOfRunningActionsInTarget(null), 0, "a null target has no actions");
    var a = moveBy(1, 10, 0);
    a.setTag(7);
    m.addAction(a, node, true);
    assertEqual(m.getNumberOfRunningActionsInTarget(node), 1, "the paused entry counts its action");
    assert(m.getActionByTag(7, node) === a, "getActionByTag finds the action");
    m.update(0);
    m.update(0.5);
    assertEqual(node.getPositionX(), 0, "a paused target is not stepped");
    m.addAction(moveBy(1, 0, 10), node, false);
    m.update(0.5);
    assertEqual(node.getPositionY(), 0, "a second addAction does not resume the paused entry");
    m.resumeTarget(node);
    m.update(0);
    m.update(0.5);
    assert(near(node.getPositionX(), 5), "resumeTarget lets the action run");
    var paused = m.pauseAllRunningActions();
    assertEqual(paused.length, 1, "pauseAllRunningActions answers the running targets");
    assert(paused[0] === node, "the target's script object comes back");
    assertEqual(m.pauseAllRunningActions().length, 0, "nothing left to pause");
    var resumeRefused = null;
    try {
        m.resumeTargets([1, node, "x"]);
    } catch (e) {
        resumeRefused = String(e);
    }
    assert(resumeRefused !== null && resumeRefused.indexOf("Error processing arguments") >= 0,
           "resumeTargets of a list with elements that are no nodes is refused, raised " +
           resumeRefused);
    m.update(0.25);
    assert(near(node.getPositionX(), 5), "the refused list resumed nothing");
    m.resumeTargets([node]);
    m.update(0.25);
    assert(node.getPositionX() > 5, "resumeTargets resumes the listed targets");
    m.removeActionsByFlags(0, node);
    assertEqual(m.getNumberOfRunningActionsInTarget(node), 2, "flags 0 remove nothing");
    m.removeActionByTag(7, node);
    assertEqual(m.getNumberOfRunningActionsInTarget(node), 1,
                "removeActionByTag removes the tagged action");
    var other = new cc.Node();
    m.addAction(moveBy(1, 1, 1), other, false);
    m.removeAllActions();
    assertEqual([m.getNumberOfRunningActionsInTarget(node),
                 m.getNumberOfRunningActionsInTarget(other)], [0, 0],
                "removeAllActions empties every target");
    m.addAction(null, node, false);
    m.addAction(moveBy(1, 1, 1), null, false);
    assertEqual(m.getNumberOfRunningActionsInTarget(node), 0, "a null action or target is ignored");
})();

// --- Error texts ----------------------------------------------------------------
function refused(name) { return "cc." + name + " cannot be constructed with new"; }
var errorCases = [
    [function () { cc.RemoveSelf.create(true, 1); },
     "js_mosaic_RemoveSelf_create : wrong number of arguments"],
    [function () { cc.Show.create(1); }, "js_mosaic_Show_create : wrong number of arguments"],
    [function () { cc.FlipY.create(); }, "js_mosaic_FlipY_create : wrong number of arguments"],
    [function () { cc.Place.create({x: 1}); },
     "js_mosaic_Place_create : Error processing arguments"],
    [function () { new cc.Place().initWithPosition(5); },
     "js_mosaic_Place_initWithPosition : Error processing arguments"],
    [function () { new cc._CallFunc().execute(1); },
     "js_mosaic_CallFunc_execute : wrong number of arguments: 1, was expecting 0"],
    [function () { cc.EaseIn.create(moveBy(1, 1, 1)); },
     "js_mosaic_EaseIn_create : wrong number of arguments"],
    [function () { cc.EaseExponentialIn.create(moveBy(1, 1, 1), 2); },
     "js_mosaic_EaseExponentialIn_create : wrong number of arguments"],
    [function () { cc.EaseElasticIn.create(moveBy(1, 1, 1), NaN); },
     "js_mosaic_EaseElasticIn_create : wrong number of arguments"],
    [function () { cc.EaseIn.create(5, 2); },
     "js_mosaic_EaseIn_create : Error processing arguments"],
    [function () { cc.EaseIn.create({}, 2); }, "Invalid Native Object"],
    [function () { cc.EaseIn.create(new cc.Node(), 2); },
     "js_mosaic_EaseIn_create : Error processing arguments"],
    [function () { cc.EaseIn.create(moveBy(1, 1, 1), 2).setRate("x"); },
     "js_mosaic_EaseRateAction_setRate : Error processing arguments"],
    [function () { new cc.EaseIn().initWithAction(moveBy(1, 1, 1)); },
     "js_mosaic_EaseRateAction_initWithAction : wrong number of arguments: 1, was expecting 2"],
    [function () { new cc.EaseElasticIn().initWithAction(); },
     "js_mosaic_EaseElastic_initWithAction : wrong number of arguments: 0, was expecting 1"],
    [function () { new cc.EaseBezierAction().setBezierParamer(0, 1, 2); },
     "js_mosaic_EaseBezierAction_setBezierParamer : wrong number of arguments: 3, was expecting 4"],
    [function () { new cc.EaseBezierAction().setBezierParamer(0, NaN, 2, 3); },
     "js_mosaic_EaseBezierAction_setBezierParamer : Error processing arguments"],
    [function () { cc.EaseQuadraticActionIn.create(moveBy(1, 1, 1), 1); },
     "js_mosaic_EaseQuadraticActionIn_create : wrong number of arguments"],
    [function () { cc.EaseBezierAction.prototype.setBezierParamer.call({}, 0, 0, 0, 0); },
     "js_mosaic_EaseBezierAction_setBezierParamer : Invalid Native Object"],
    [function () { new cc.CardinalSplineTo().getPoints(1); },
     "js_mosaic_CardinalSplineTo_getPoints : wrong number of arguments: 1, was expecting 0"],
    [function () { new cc.CardinalSplineTo().updatePosition({x: NaN, y: 0}); },
     "js_mosaic_CardinalSplineTo_updatePosition : Error processing arguments"],
    [function () { new cc.CatmullRomTo(); }, refused("CatmullRomTo")],
    [function () { cc.Ripple3D.create(1, {width: 32, height: 24}, {x: 160, y: 240}, 240, 4); },
     "js_mosaic_Ripple3D_create : wrong number of arguments"],
    [function () { cc.Lens3D.create(1, gs, {x: NaN, y: 0}, 240); },
     "js_mosaic_Lens3D_create : Error processing arguments"],
    [function () { cc.Lens3D.create(1, 5, {x: 0, y: 0}, 240); },
     "js_mosaic_Lens3D_create : Error processing arguments"],
    [function () { cc.Twirl.create(1, gs, {x: 0, y: 0}, 1, 1).setAmplitude(NaN); },
     "js_mosaic_Twirl_setAmplitude : Error processing arguments"],
    [function () { new cc.Waves().initWithDuration(1, gs, 5, 40, true); },
     "js_mosaic_Waves_initWithDuration : wrong number of arguments: 5, was expecting 6"],
    [function () { cc.Waves.create(1, gs, 5, 40, true); },
     "js_mosaic_Waves_create : wrong number of arguments"],
    [function () { new cc.PageTurn3D(); }, refused("PageTurn3D")],
    [function () { cc.ReuseGrid.create("a"); },
     "js_mosaic_ReuseGrid_create : Error processing arguments"],
    [function () { cc.TurnOffTiles.create(2); },
     "js_mosaic_TurnOffTiles_create : wrong number of arguments"],
    [function () { cc.TurnOffTiles.create(NaN, gs); },
     "js_mosaic_TurnOffTiles_create : wrong number of arguments"],
    [function () { new cc.ShuffleTiles().placeTile({x: 0, y: 0}, {}); },
     "js_mosaic_ShuffleTiles_placeTile : Error processing arguments"],
    [function () { new cc.ShuffleTiles().placeTile({x: 0, y: 0}); },
     "js_mosaic_ShuffleTiles_placeTile : wrong number of arguments: 1, was expecting 2"],
    [function () { new cc.ShuffleTiles().shuffle([1, 2], 2); },
     "js_mosaic_ShuffleTiles_shuffle : Error processing arguments"],
    [function () { new cc.TurnOffTiles().shuffle(1); },
     "js_mosaic_TurnOffTiles_shuffle : wrong number of arguments: 1, was expecting 2"],
    [function () { cc.ShakyTiles3D.create(1, gs, 5); },
     "js_mosaic_ShakyTiles3D_create : wrong number of arguments"],
    [function () { new cc.JumpTiles3D().initWithDuration(1, gs, 2, NaN); },
     "js_mosaic_JumpTiles3D_initWithDuration : Error processing arguments"],
    [function () { cc.ProgressTo.create(2); },
     "js_mosaic_ProgressTo_create : wrong number of arguments"],
    [function () { cc.ProgressTo.create(2, NaN); },
     "js_mosaic_ProgressTo_create : Error processing arguments"],
    [function () { new cc.ProgressFromTo().initWithDuration(1, 0); },
     "js_mosaic_ProgressFromTo_initWithDuration : wrong number of arguments: 2, was expecting 3"],
    [function () { new cc.ActionTween(); }, refused("ActionTween")],
    [function () { cc.ActionTween.create(1, "width", 0); },
     "js_mosaic_ActionTween_create : wrong number of arguments"],
    [function () { new cc.ActionManager().getActionByTag(1, 5); },
     "js_mosaic_ActionManager_getActionByTag : Error processing arguments"],
    [function () { new cc.ActionManager().getActionByTag(1, {}); }, "Invalid Native Object"],
    [function () { new cc.ActionManager().update("x"); },
     "js_mosaic_ActionManager_update : Error processing arguments"],
    [function () { new cc.ActionManager().resumeTargets(new cc.Node()); },
     "js_mosaic_ActionManager_resumeTargets : Error processing arguments"],
    [function () { new cc.ActionManager().addAction(moveBy(1, 1, 1), new cc.Node()); },
     "js_mosaic_ActionManager_addAction : wrong number of arguments: 2, was expecting 3"],
];

errorCases.forEach(function (c, i) {
    assertEqual(errorOf(c[0]), c[1], "error case " + i + " (" + c[1] + ")");
});
