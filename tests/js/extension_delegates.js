// The script side of the scroll views, table views and controls: data
// sources, delegates and control targets, their arguments, their defaults
// and the exact error texts of the hand-written rows.
var surface = require("lib/surface.js");

function attrs(obj, name) {
    var d = Object.getOwnPropertyDescriptor(obj, name);
    if (!d) return "missing";
    return (d.writable ? "w" : "-") + (d.enumerable ? "e" : "-") + (d.configurable ? "c" : "-");
}
[[cc.ScrollView.prototype, "setDelegate", "we-", 1],
 [cc.TableView.prototype, "setDelegate", "we-", 1],
 [cc.TableView.prototype, "setDataSource", "we-", 1], [cc.TableView.prototype, "_init", "we-", 1],
 [cc.Control.prototype, "addTargetWithActionForControlEvents", "we-", 3],
 [cc.Control.prototype, "removeTargetWithActionForControlEvents", "we-", 3],
 [cc.TableView, "create", "---", 3], [jsb, "loadRemoteImg", "---", 2]].forEach(function (r) {
    assertEqual(attrs(r[0], r[1]), r[2], r[1] + " attributes");
    assertEqual(r[0][r[1]].length, r[3], r[1] + ".length");
});

// A data source from a few answers: count (a value or a function), size
// answers, and cells (true: a real cell; else the value itself).
function source(spec) {
    var s = {asked: []};
    if ("count" in spec) s.numberOfCellsInTableView = function (t) { s.asked.push(t);
        return spec.count; };
    if (spec.perIndex) s.tableCellSizeForIndex = function (t, i) { return spec.perIndex(i); };
    if (spec.size) s.cellSizeForTable = function () { return spec.size; };
    s.tableCellAtIndex = function (t, i) {
        if (spec.cell !== undefined && spec.cell !== true) return spec.cell;
        var c = t.dequeueCell() || new cc.TableViewCell();
        return c;
    };
    return s;
}
function table(spec) {
    var s = source(spec);
    var t = cc.TableView.create(s, cc.size(100, 1000));
    return {t: t, s: s, cells: t.getContainer().getChildrenCount(),
            height: t.getContainer().getContentSize().height};
}
[
    ["a number", {count: 3, size: cc.size(10, 20)}, 3, 60],
    ["a numeric string", {count: "3", size: cc.size(10, 20)}, 3, 60],
    ["undefined", {count: undefined, size: cc.size(10, 20)}, 0, 0],
    ["a negative count", {count: -4, size: cc.size(10, 20)}, 0, 0],
    ["no count method", {size: cc.size(10, 20)}, 0, 0],
    ["cellSizeForTable only", {count: 2, size: cc.size(10, 30)}, 2, 60],
    ["tableCellSizeForIndex first", {count: 2, size: cc.size(10, 30), perIndex: function (i) {
        return cc.size(10, i + 1); }}, 2, 3],
    // Zero-sized cells all sit at one offset: how many show is the table's affair.
    ["neither size method", {count: 2}, null, 0],
    ["a size that does not convert", {count: 2, size: 5}, null, 0],
    // A cell that is not a cell: an empty one stands in, logged.
    ["a plain-object cell", {count: 2, size: cc.size(10, 20), cell: {}}, 2, 40],
    ["a null cell", {count: 1, size: cc.size(10, 20), cell: null}, 1, 20],
    ["a node that is no cell", {count: 1, size: cc.size(10, 20), cell: new cc.Node()}, 1, 20],
].forEach(function (r) {
    var got = table(r[1]);
    if (r[2] !== null) assertEqual(got.cells, r[2], r[0] + ": cells laid out");
    assertEqual(got.height, r[3], r[0] + ": content height");
});

// create asks the data source during the call, with the object it returns.
var made = table({count: 1, size: cc.size(10, 20)});
assert(made.s.asked.length > 0, "the data source is asked during create");
assert(made.s.asked.every(function (t) { return t === made.t; }),
       "with the very object create returns");
assert(made.t._dataSource === made.s, "_dataSource holds the source");

surface.check([
    {target: "cc.TableView", name: "create", args: [source({count: 1})],
     error: "js_mosaic_CCTableView_create : wrong number of arguments"},
    {target: "cc.TableView", name: "create", args: [source({count: 1}), 5],
     error: "Error processing arguments"},
    {target: "cc.TableView", name: "create", args: [source({count: 1}), cc.size(10, 10), {}],
     error: "Invalid Native Object"},
    {target: "cc.TableView", name: "create", args: [source({count: 1}), cc.size(10, 10), 5],
     error: "Error processing arguments"},
    {target: "cc.TableView.prototype", name: "setDelegate", args: [],
     error: "js_mosaic_CCTableView_setDelegate : wrong number of arguments: 0, was expecting 1"},
    {target: "cc.TableView.prototype", name: "setDelegate", args: [{}, {}],
     error: "js_mosaic_CCTableView_setDelegate : wrong number of arguments: 2, was expecting 1"},
    {target: "cc.TableView.prototype", name: "setDataSource", args: [{}, {}],
     error: "js_mosaic_CCTableView_setDataSource : wrong number of arguments"},
    {target: "cc.TableView.prototype", name: "_init", args: [{}],
     error: "js_mosaic_CCTableView_init : wrong number of arguments"},
    {target: "cc.TableView.prototype", name: "_init", args: [{}, cc.size(1, 1)],
     error: "Invalid Native Object",
     self: function () { return cc.TableView.prototype; }},
    {target: "cc.ScrollView.prototype", name: "setDelegate", args: [],
     error: "js_mosaic_CCScrollView_setDelegate : wrong number of arguments: 0, was expecting 1"},
    {target: "cc.ScrollView.prototype", name: "setDelegate", args: [{}],
     error: "Invalid Native Object",
     self: function () { return new cc.Node(); }},
    {target: "cc.Control.prototype", name: "addTargetWithActionForControlEvents",
     args: [{}, function () {}],
     error: "js_mosaic_CCControl_addTargetWithActionForControlEvents : wrong number of " +
            "arguments: 2, was expecting 3"},
    {target: "cc.Control.prototype", name: "addTargetWithActionForControlEvents",
     args: [{}, function () {}, "x"],
     error: "Error processing control event"},
    {target: "cc.Control.prototype", name: "removeTargetWithActionForControlEvents",
     args: [{}, function () {}, NaN],
     error: "Error processing control event"},
]);

// Table rows without a data source, or on a table never initialised, do
// nothing.
var bare = new cc.TableView();
["reloadData", "_updateContentSize"].forEach(function (m) { bare[m](); });
[0, 1].forEach(function (i) { bare.updateCellAtIndex(i); bare.insertCellAtIndex(i);
    bare.removeCellAtIndex(i); });
bare.scrollViewDidScroll(bare);
bare.setDataSource(source({count: 3, size: cc.size(10, 10)}));
bare.reloadData();
assertEqual(bare.cellAtIndex(0), null, "no container: nothing laid out");
var sized = cc.ScrollView.create(cc.size(10, 10));
assertEqual(sized.isNodeVisible(sized.getContainer()), true);

// Delegates: the table's own scroll events reach its table delegate, also
// when it was set before _init (which sets the data source anew).
var events = [];
var early = new cc.TableView();
var delegate = {
    scrollViewDidScroll: function (v) { events.push(["scroll", v === early, this === delegate]); },
    tableCellWillRecycle: function (t, c) {
        events.push(["recycle", t === early, c instanceof cc.TableViewCell]);
    },
};
early.setDelegate(delegate);
early._init(source({count: 30, size: cc.size(100, 20)}), cc.size(100, 100));
garbageCollect();
events = [];
early.setContentOffset(cc.p(0, early.minContainerOffset().y + 200));
assert(events.length > 0 && events[0].join() === "scroll,true,true",
       "the delegate set before _init still hears");
assert(events.some(function (e) { return e.join() === "recycle,true,true"; }),
       "cells leave through the delegate");
assert(early._delegate === delegate, "_delegate holds the delegate");

// A scroll view's delegate, and a delegate without the method.
var heard = [];
var view = cc.ScrollView.create(cc.size(50, 50));
view.setDelegate({scrollViewDidScroll: function (v) { heard.push(v === view); }});
view.setContentOffset(cc.p(3, 4));
assertEqual(heard.join(), "true", "scrollViewDidScroll with the view");
view.setDelegate({});
view.setContentOffset(cc.p(5, 6));
assertEqual(heard.length, 1, "no method, no call");
var zoomed = [];
view.setDelegate({scrollViewDidZoom: function (v) { zoomed.push(v === view); }});
view.setMinScale(0.5);
view.setMaxScale(2);
view.setZoomScale(1.5);
assertEqual(zoomed.join(), "true", "scrollViewDidZoom with the view");

// Control targets.
var fired = [];
var button = cc.ControlButton.create("go", "Arial", 12);
var target = {name: "target"};
var other = {name: "other"};
function onTarget(c, e) { fired.push(["t", e, c === button, this === target]); }
function onOther(c, e) { fired.push(["o", e, c === button, this === other]); }
button.addTargetWithActionForControlEvents(target, onTarget, 257);
button.addTargetWithActionForControlEvents(target, onTarget, 257);
button.addTargetWithActionForControlEvents(other, onOther, 256);
button.sendActionsForControlEvents(257);
assertEqual(JSON.stringify(fired), JSON.stringify([["t", 1, true, true], ["t", 256, true, true],
                                                   ["o", 256, true, true]]),
            "one registration per triple, lower bit first, (control, bit) with the target as this");
fired = [];
button.removeTargetWithActionForControlEvents(target, onOther, 256);
button.removeTargetWithActionForControlEvents({}, onTarget, 257);
button.removeTargetWithActionForControlEvents(target, onTarget, 256);
button.sendActionsForControlEvents(256);
assertEqual(fired.length, 2, "removing triples that were never added changes nothing");
fired = [];
button.removeTargetWithActionForControlEvents(target, onTarget, 257);
button.sendActionsForControlEvents(257);
assertEqual(JSON.stringify(fired), JSON.stringify([["o", 256, true, true]]),
            "a removed triple is silent");
fired = [];
button.addTargetWithActionForControlEvents(target, onTarget, 257);
button.sendActionsForControlEvents(1);
assertEqual(fired.length, 1, "a removed triple can be added again");
// The same triple on another control is that control's own.
var second = cc.ControlButton.create("two", "Arial", 12);
fired = [];
second.addTargetWithActionForControlEvents(target, onTarget, 257);
second.sendActionsForControlEvents(1);
assertEqual(fired.length, 1, "a second control registers the same triple");
// A target that removes itself inside its own call.
var selfRemoved = 0;
var once = function () {
    ++selfRemoved;
    button.removeTargetWithActionForControlEvents(null, once, 2);
};
button.addTargetWithActionForControlEvents(null, once, 2);
button.sendActionsForControlEvents(2);
button.sendActionsForControlEvents(2);
garbageCollect();
assertEqual(selfRemoved, 1, "a target may remove itself while it runs");
// A script's own user object does not disturb the targets.
button.setUserObject(new cc.Node());
garbageCollect();
fired = [];
button.sendActionsForControlEvents(256);
assertEqual(fired.length, 2, "targets survive a replaced user object");
