// The game of check_transition_events.py: it plays the schedule PLAN (made
// by the check from a seed) in the real tessaro and logs every event each of
// its listeners hears, with the step it falls in and whether a transition
// runs. Steps that need the desktop (hide and show, a click and a key) are
// asked for with a line the check answers. Every line starts with
// "transition events: ". Placeholders: PLAN.
var PLAN = __PLAN__;

function say(text) { cc.log("transition events: " + text); }

// The bases every kind is made from start nothing of their own.
var BASES = {TransitionScene: true, TransitionSceneOriented: true, TransitionProgress: true};
// Every transition kind the game finds bound.
var KINDS = Object.getOwnPropertyNames(cc).sort().filter(function (name) {
    var k = cc[name];
    return typeof k === "function" && !BASES[name] && typeof k.create === "function" &&
        k.prototype instanceof cc.TransitionScene;
});

function makeTransition(kind, duration, scene) {
    try {
        return cc[kind].create(duration, scene);
    } catch (e) {
        return cc[kind].create(duration, scene, false);  // a kind that takes a direction flag
    }
}

function inTransition() { return cc.director.getRunningScene() instanceof cc.TransitionScene; }

var step = -1;         // the step being played
var stepName = "start";
var held = [];         // scenes kept until the end, so no change frees one under a transition
function sceneOf(n) {
    var scene = new cc.Scene();
    scene.addChild(new cc.LayerColor(cc.color(40 + (n * 53) % 200, 60, 120, 255)));
    scene.retain();
    held.push(scene);
    return scene;
}

// ---- what is heard ---------------------------------------------------------

var heard = {input: [], life: [], custom: [], sent: []};
function where() { return {step: step, transition: inTransition()}; }
function hearInput(kind) {
    var at = where();
    at.kind = kind;
    heard.input.push(at);
    say("heard " + kind + " at step " + step + (at.transition ? " during a transition" : ""));
}
cc.eventManager.addListener({event: cc.EventListener.TOUCH_ONE_BY_ONE,
                             onTouchBegan: function () { hearInput("touch"); return true; }}, 1);
cc.eventManager.addListener({event: cc.EventListener.MOUSE,
                             onMouseDown: function () { hearInput("mouse"); }}, 1);
cc.eventManager.addListener({event: cc.EventListener.KEYBOARD,
                             onKeyPressed: function () { hearInput("key"); }}, 1);
var lifeWaiter = null;
["game_on_hide", "game_on_show"].forEach(function (name) {
    cc.eventManager.addCustomListener(name, function () {
        var at = where();
        at.name = name;
        heard.life.push(at);
        say("heard " + name + " at step " + step);
        if (lifeWaiter && lifeWaiter.name === name) {
            var go = lifeWaiter.go;
            lifeWaiter = null;
            go();
        }
    });
});
cc.eventManager.addCustomListener("game_note",
                                  function (event) { heard.custom.push(event.getUserData()); });

// ---- managers ----------------------------------------------------------------

var TERMINAL = {0: true, 1: true, 2: true, 4: true, 8: true, 9: true, 10: true};
var managers = [];  // {op, step, am, name, heard: [[...], [...]], released, endedAt}
var made = 0;
function manage(op, manifest) {
    var record = {op: op, step: step, during: inTransition(), heard: [[], []], released: false,
                  names: {},
                  afterRelease: 0};
    // Held by the record alone (no closure keeps it), so that a release
    // frees it.
    record.am = new cc.AssetsManager(manifest,
                                     jsb.fileUtils.getWritablePath() + "updates/" + (made++));
    record.am.retain();
    // Two listeners, on two roads into the dispatcher: each must hear every
    // event of its manager once, in order, and nothing of another manager.
    [0, 1].forEach(function (which) {
        var listener = cc.EventListenerAssetsManager.create(record.am, function (e) {
            if (record.released) {
                ++record.afterRelease;
                say("a released manager's listener heard code " + e.getEventCode());
                return;
            }
            record.names[e.getEventName()] = true;
            record.heard[which].push(
                [e.getEventCode(), e.getAssetId(), Math.round(e.getPercent())]);
        });
        if (which === 0) cc.eventManager.addListener(listener, 1);
        else cc.director.getEventDispatcher().addEventListenerWithFixedPriority(listener, 2);
        record["listener" + which] = listener;  // kept, the manager or not
    });
    managers.push(record);
    return record;
}
function ended(record) {
    var list = record.heard[0];
    return list.length > 0 && TERMINAL[list[list.length - 1][0]] === true &&
        !(record.op === "update" && list[list.length - 1][0] === 4);
}
function settled(record) {
    if (record.released) return true;
    var list = record.heard[0];
    if (list.length === 0) return false;
    var last = list[list.length - 1][0];
    return record.op === "probe" ? last === 3 || TERMINAL[last] === true : TERMINAL[last] === true;
}

var ACTIONS = {
    // A whole update, 1.0 to 1.1, of its own storage folder.
    update: function (done) { manage("update", "res/next.manifest").am.update(); done(); },
    // update() against a server at the game's version.
    current: function (done) { manage("current", "res/current.manifest").am.update(); done(); },
    // A check that finds 1.1.
    probe: function (done) { manage("probe", "res/next.manifest").am.checkUpdate(); done(); },
    // A manager of a manifest that is not there: its answer comes at once.
    missing: function (done) { manage("missing", "res/nowhere.manifest").am.checkUpdate();
        done(); },
    // The game lets go of its oldest manager that is done, keeping its listeners.
    release: function (done) {
        for (var i = 0; i < managers.length; ++i) {
            var record = managers[i];
            if (record.released || !settled(record)) continue;
            record.released = true;
            record.releasedAt = step;
            record.am.release();
            record.am = null;
            __jsc__.garbageCollect();
            break;
        }
        done();
    },
    custom: function (done) {
        var n = heard.sent.length;
        heard.sent.push(n);
        cc.eventManager.dispatchCustomEvent("game_note", n);
        done();
    },
    // Minimised and restored by the check; the game goes on once it hears
    // the show (or, a show lost, a while after the restore).
    hide: function (done) {
        var shown = false;
        lifeWaiter = {name: "game_on_show", go: function () { shown = true; }};
        say("want hide at step " + step);
        waitUntil(function () { return shown; }, 8000, done);
    },
    // A click and a key; during a transition they are held, so the game
    // waits a while instead of for them.
    input: function (done) {
        var during = inTransition();
        say("want input at step " + step + (during ? " during a transition" : ""));
        if (during) {
            setTimeout(function () {
                say("input window of step " + step + " closed " +
                    (inTransition() ? "during the transition" : "after the transition"));
                done();
            }, 700);
            return;
        }
        var want = heard.input.length + 3;
        waitUntil(function () { return heard.input.length >= want; }, 4000, done);
    },
};

function waitUntil(test, ms, done) {
    var waited = 0;
    (function poll() {
        if (test() || waited >= ms) return done();
        waited += 50;
        setTimeout(poll, 50);
    })();
}

function playActions(actions, gap, done) {
    var i = 0;
    (function next() {
        if (i >= actions.length) return done();
        var action = actions[i++];
        setTimeout(function () { ACTIONS[action](next); }, gap);
    })();
}

// ---- the schedule ------------------------------------------------------------

var steps = [];
KINDS.forEach(function (kind, k) {
    if (PLAN.sweep) steps.push(
        {op: "transition", kind: k, duration: 0.4, during: ["custom", "missing"]});
});
// One kind pushed as well, with input asked for while it runs.
if (PLAN.sweep) steps.push({op: "push", kind: 0, duration: 2.5, during: ["input", "custom"]});
steps = steps.concat(PLAN.steps);

function playStep(i) {
    if (i >= steps.length) return finish();
    step = i;
    var s = steps[i];
    var next = function () { playStep(i + 1); };
    if (s.op === "outside") return playActions(s.actions, 100, next);
    var scene = sceneOf(i);
    if (s.op === "scene") {
        cc.director.replaceScene(scene);
        return playActions(s.actions, 100, next);
    }
    var kind = KINDS[s.kind % KINDS.length];
    stepName = kind;
    var transition = makeTransition(kind, s.duration, scene);
    if (s.op === "push") cc.director.pushScene(transition);
    else cc.director.replaceScene(transition);
    // The first action once the transition runs, then one every `gap`.
    playActions(s.during, 120, function () {
        waitUntil(function () { return cc.director.getRunningScene() === scene; }, 20000, next);
    });
}

function finish() {
    step = steps.length;
    waitUntil(function () { return managers.every(settled); }, 30000, function () {
        // Late events of a settled manager still count: give them a moment.
        setTimeout(function () {
            var report = {kinds: KINDS, steps: steps, heard: heard,
                          managers: managers.map(function (r) {
                return {op: r.op, step: r.step, during: r.during, heard: r.heard,
                        names: Object.keys(r.names),
                        released: r.released, afterRelease: r.afterRelease};
            })};
            say("report " + JSON.stringify(report));
            cc.director.end();
        }, 500);
    });
}

cc.director.runWithScene(sceneOf(-1));
setTimeout(function () { say("ready with " + KINDS.length + " kinds"); playStep(0); }, 300);
