// Tessaro demo: a small card table. Five cards are dealt from the deck to
// the middle of the table, each with a flick of sound; a tap on a card turns
// it over, and a card turned face up wins with a burst of sparks; the label
// counts the turns; "Restart" restarts the game through the shell, and the
// new table fades in; "Settings" opens the settings panel (settings.js).

var demo = {
    tableColor: cc.color(20, 110, 60, 255),
    faces: ["card_A.png", "card_K.png", "card_Q.png", "card_J.png", "card_10.png"],
    cardScale: 2,
    dealSeconds: 0.35,
    dealSound: "res/deal.wav",
    fadeSeconds: 0.6,
    flips: 0,
    cards: [],
    label: null,
    scene: null,
    problems: []
};

(function () {
    "use strict";

    // A step that cannot be done with what this build binds is noted, not
    // thrown: the table should still show.
    function attempt(what, fn) {
        try {
            return fn();
        } catch (e) {
            demo.problems.push(what + ": " + e);
            cc.log("demo: " + what + " failed: " + e);
            return null;
        }
    }

    function frame(name) { return cc.spriteFrameCache.getSpriteFrame(name); }

    function cardSprite(name) {
        var sprite = new cc.Sprite();
        sprite.initWithSpriteFrameName(name);
        return sprite;
    }

    // A menu item whose callback is fn, made with whichever form is bound.
    function withCallback(item, fn) {
        if (typeof item.setCallback === "function") item.setCallback(fn);
        return item;
    }

    function label(text, size) {
        return cc.Label.createWithSystemFont(text, "DejaVu Sans", size);
    }

    function updateCount() {
        if (demo.label) demo.label.setString("Turns: " + demo.flips);
    }

    function playDealSound() {
        attempt("deal sound", function () { return demo.playSound(demo.dealSound); });
    }

    // A short burst of sparks over the card; it removes itself when done.
    function celebrate(card) {
        attempt("win effect", function () {
            var burst = cc.ParticleExplosion.create();
            burst.setLife(0.7);
            burst.setLifeVar(0.2);
            burst.setSpeed(220);
            burst.setSpeedVar(40);
            burst.setStartSize(12);
            burst.setEndSize(2);
            burst.setAutoRemoveOnFinish(true);
            burst.setPosition(card.target);
            demo.scene.addChild(burst, 3);
            return burst;
        });
    }

    function turnOver(card) {
        card.faceUp = !card.faceUp;
        var name = card.faceUp ? card.face : "card_back.png";
        var show = function () {
            card.normal.setSpriteFrame(frame(name));
            card.selected.setSpriteFrame(frame(name));
        };
        demo.flips += 1;
        updateCount();
        if (card.faceUp) celebrate(card);
        // Narrow to nothing, change the picture, widen again.
        var ok = attempt("turn animation", function () {
            var s = demo.cardScale;
            card.item.runAction(cc.Sequence.create(cc.ScaleTo.create(0.08, 0, s), cc.CallFunc.create(show),
                                                   cc.ScaleTo.create(0.08, s, s)));
            return true;
        });
        if (!ok) show();
    }

    function build() {
        var director = cc.director;
        var win = director.getWinSize();
        var scene = cc.Scene.create();
        demo.scene = scene;

        var table = cc.LayerColor.create(demo.tableColor);
        table.setContentSize(win);
        scene.addChild(table, 0);

        cc.spriteFrameCache.addSpriteFrames("res/cards.plist");

        var menu = cc.Menu._create();
        menu.setPosition(0, 0);
        scene.addChild(menu, 1);

        var spacing = 56 * demo.cardScale;
        var deck = cc.p(win.width / 2, 70);
        demo.faces.forEach(function (face, i) {
            var card = {face: face, faceUp: false, index: i};
            card.normal = cardSprite("card_back.png");
            card.selected = cardSprite("card_back.png");
            card.selected.setColor(cc.color(220, 220, 220));
            card.item = new cc.MenuItemSprite();
            card.item.initWithNormalSprite(card.normal, card.selected, null, null);
            withCallback(card.item, function () { turnOver(card); });
            card.item.setScale(demo.cardScale);
            card.item.setPosition(deck);
            menu.addChild(card.item);
            card.target = cc.p(win.width / 2 + (i - (demo.faces.length - 1) / 2) * spacing, win.height / 2);
            attempt("deal", function () {
                card.item.runAction(cc.Sequence.create(cc.DelayTime.create(0.08 * i), cc.CallFunc.create(playDealSound),
                                                       cc.MoveTo.create(demo.dealSeconds, card.target)));
                return true;
            }) || card.item.setPosition(card.target);
            demo.cards.push(card);
        });

        attempt("turn counter", function () {
            demo.label = label("Turns: 0", 28);
            demo.label.setPosition(win.width / 2, win.height - 40);
            scene.addChild(demo.label, 2);
        });

        attempt("restart button", function () {
            var text = label("Restart", 26);
            var item = new cc.MenuItemLabel();
            item.initWithLabel(text, null);
            withCallback(item, function () {
                attempt("hand history", demo.recordHand);
                cc.eventManager.dispatchCustomEvent("restartGame");
            });
            item.setPosition(win.width - 80, 40);
            menu.addChild(item);
            demo.restartItem = item;
        });

        attempt("settings button", function () {
            var settings = demo.makeButton("Settings", demo.openSettings);
            settings.setPosition(90, 40);
            scene.addChild(settings, 2);
            demo.settingsButton = settings;
        });

        // After a restart the shell's loading scene is running: fade from it.
        if (!director.getRunningScene()) {
            director.runWithScene(scene);
        } else if (!attempt("restart fade", function () {
                       director.replaceScene(cc.TransitionFade.create(demo.fadeSeconds, scene));
                       return true;
                   })) {
            director.replaceScene(scene);
        }
    }

    attempt("settings", function () { require("settings.js"); });
    attempt("card table", build);
})();
