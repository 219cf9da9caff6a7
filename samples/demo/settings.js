// Tessaro demo: the settings panel, built with ccui. A slider sets the
// volume of the deal sounds (the ones playing change at once), a check box
// turns the sound on and off, and a list shows the hands played before this
// one, and an edit box takes the player's name. Settings and hands live in sys.localStorage, so they outlast a
// restart of the game.
//
//   demo.openSettings();   // from the "Settings" button
//   demo.closeSettings();  // from the panel's "Close" button

(function () {
    "use strict";

    var KEYS = {volume: "demo.volume", sound: "demo.sound", hands: "demo.hands", name: "demo.name"};
    var FONT = "DejaVu Sans";
    // The list keeps the newest hands only.
    var MAX_HANDS = 20;
    // Room for the name in the box, in UTF-16 units.
    var MAX_NAME = 16;

    function stored(key, fallback) {
        var value = sys.localStorage.getItem(key);
        return value === null || value === undefined || value === "" ? fallback : value;
    }

    function storedHands() {
        try {
            var hands = JSON.parse(stored(KEYS.hands, "[]"));
            return Array.isArray(hands) ? hands : [];
        } catch (e) {
            // A damaged record starts the history afresh rather than break the panel.
            return [];
        }
    }

    var volume = parseInt(stored(KEYS.volume, "70"), 10);
    demo.settings = {
        volume: isFinite(volume) ? Math.max(0, Math.min(100, volume)) : 70,
        soundOn: stored(KEYS.sound, "on") !== "off",
        hands: storedHands(),
        name: stored(KEYS.name, ""),
        sounds: [],
        panel: null
    };
    var settings = demo.settings;
    demo.hand = settings.hands.length ? settings.hands[0].hand + 1 : 1;

    demo.soundVolume = function () { return settings.soundOn ? settings.volume / 100 : 0; };

    // The ids of the sounds still playing; a finished one's id is gone (its
    // state reads as an error).
    function liveSounds() {
        settings.sounds = settings.sounds.filter(function (id) { return jsb.AudioEngine.getState(id) !== -1; });
        return settings.sounds;
    }

    // Plays a sound at the panel's volume and keeps its id, so that a later
    // change reaches it while it plays.
    demo.playSound = function (file) {
        var id = jsb.AudioEngine.play2d(file, false, demo.soundVolume());
        if (id >= 0) liveSounds().push(id);
        return id;
    };

    function applyVolume() {
        var v = demo.soundVolume();
        liveSounds().forEach(function (id) { jsb.AudioEngine.setVolume(id, v); });
    }

    demo.setVolume = function (percent) {
        settings.volume = Math.max(0, Math.min(100, Math.round(percent)));
        sys.localStorage.setItem(KEYS.volume, String(settings.volume));
        applyVolume();
        if (settings.panel) settings.panel.volumeText.setString(settings.volume + "%");
    };

    demo.setSoundOn = function (on) {
        settings.soundOn = !!on;
        sys.localStorage.setItem(KEYS.sound, settings.soundOn ? "on" : "off");
        applyVolume();
    };

    demo.setPlayerName = function (name) {
        settings.name = String(name);
        sys.localStorage.setItem(KEYS.name, settings.name);
    };

    // The hand now on the table joins the history (newest first).
    demo.recordHand = function () {
        var faceUp = demo.cards.filter(function (card) { return card.faceUp; }).length;
        settings.hands.unshift({hand: demo.hand, turns: demo.flips, faceUp: faceUp});
        if (settings.hands.length > MAX_HANDS) settings.hands.length = MAX_HANDS;
        sys.localStorage.setItem(KEYS.hands, JSON.stringify(settings.hands));
        demo.hand += 1;
    };

    function text(value, size, anchorX) {
        var t = ccui.Text.create(value, FONT, size);
        t.setAnchorPoint(cc.p(anchorX, 0.5));
        return t;
    }

    function button(title, onClick) {
        var b = ccui.Button.create("res/ui/button.png");
        b.setTitleText(title);
        b.setTitleFontName(FONT);
        b.setTitleFontSize(20);
        b.addClickEventListener(onClick);
        return b;
    }
    demo.makeButton = button;

    function solid(size, colour, opacity) {
        var l = ccui.Layout.create();
        l.setContentSize(size);
        l.setBackGroundColorType(ccui.Layout.BG_COLOR_SOLID);
        l.setBackGroundColor(colour);
        l.setBackGroundColorOpacity(opacity);
        return l;
    }

    function handLine(record) {
        return "Hand " + record.hand + ": " + record.turns + (record.turns === 1 ? " turn, " : " turns, ") +
               record.faceUp + " face up";
    }

    function handList(size) {
        var list = ccui.ListView.create();
        list.setDirection(ccui.ScrollView.DIR_VERTICAL);
        list.setGravity(ccui.ListView.GRAVITY_LEFT);
        list.setContentSize(size);
        list.setItemsMargin(4);
        list.setBackGroundColorType(ccui.Layout.BG_COLOR_SOLID);
        list.setBackGroundColor(cc.color(20, 28, 50));
        list.setBackGroundColorOpacity(255);
        if (!settings.hands.length) list.pushBackCustomItem(text("No hands played yet", 18, 0));
        settings.hands.forEach(function (record) { list.pushBackCustomItem(text(handLine(record), 18, 0)); });
        return list;
    }

    // Panel rows from the top, in panel coordinates (origin bottom left).
    var PANEL = cc.size(560, 460);
    var ROW = {title: 420, volume: 350, sound: 295, name: 240, hands: 195};
    var LEFT = 40;
    // Left edge of the controls.
    var CONTROL = 170;

    function row(panel, label, y) {
        var t = text(label, 22, 0);
        t.setPosition(LEFT, y);
        panel.addChild(t);
        return t;
    }

    demo.openSettings = function () {
        if (settings.panel) return settings.panel;
        var win = cc.director.getWinSize();

        // Everything under the panel is dimmed and takes no touches.
        var shade = solid(win, cc.color(0, 0, 0), 150);
        shade.setTouchEnabled(true);
        shade.setSwallowTouches(true);

        var panel = solid(PANEL, cc.color(40, 55, 95), 255);
        panel.setAnchorPoint(cc.p(0.5, 0.5));
        panel.setPosition(win.width / 2, win.height / 2);
        shade.addChild(panel);

        // The title in two colours, from rich-text markup: the game's name in
        // the slider's gold.
        var title = ccui.RichText.createWithXML('<font face="' + FONT + '" size="28">' +
                                                '<font color="#F0BE28">Tessaro</font> settings</font>');
        title.setAnchorPoint(cc.p(0, 0.5));
        title.setPosition(LEFT, ROW.title);
        panel.addChild(title);
        var close = button("Close", demo.closeSettings);
        close.setPosition(PANEL.width - 90, ROW.title);
        panel.addChild(close);

        row(panel, "Volume", ROW.volume);
        var slider = ccui.Slider.create();
        slider.loadBarTexture("res/ui/slider_bar.png", ccui.Widget.TEXTURE_LOCAL);
        slider.loadProgressBarTexture("res/ui/slider_progress.png", ccui.Widget.TEXTURE_LOCAL);
        slider.loadSlidBallTextures("res/ui/slider_ball.png", "res/ui/slider_ball.png", "", ccui.Widget.TEXTURE_LOCAL);
        slider.setPercent(settings.volume);
        slider.setAnchorPoint(cc.p(0, 0.5));
        slider.setPosition(CONTROL, ROW.volume);
        slider.addEventListener(function (sender) { demo.setVolume(sender.getPercent()); });
        panel.addChild(slider);
        var volumeText = text(settings.volume + "%", 20, 0);
        volumeText.setPosition(CONTROL + 255, ROW.volume);
        panel.addChild(volumeText);

        row(panel, "Sound on", ROW.sound);
        var soundBox = ccui.CheckBox.create("res/ui/check_box.png", "res/ui/check_tick.png", ccui.Widget.TEXTURE_LOCAL);
        soundBox.setSelected(settings.soundOn);
        soundBox.setPosition(CONTROL + 16, ROW.sound);
        soundBox.addEventListener(function (sender, type) { demo.setSoundOn(type === ccui.CheckBox.EVENT_SELECTED); });
        panel.addChild(soundBox);

        // The player's name: typed into an edit box, kept when editing ends.
        row(panel, "Name", ROW.name);
        var nameBox = ccui.EditBox.create(cc.size(240, 36), "res/ui/field.png");
        nameBox.setAnchorPoint(cc.p(0, 0.5));
        nameBox.setPosition(CONTROL, ROW.name);
        nameBox.setFont(FONT, 20);
        nameBox.setFontColor(cc.color(30, 30, 40));
        nameBox.setPlaceHolder("Your name");
        nameBox.setPlaceholderFontColor(cc.color(140, 140, 150));
        nameBox.setMaxLength(MAX_NAME);
        nameBox.setInputMode(ccui.EditBox.INPUT_MODE_SINGLE_LINE);
        nameBox.setString(settings.name);
        nameBox.setDelegate({
            editBoxEditingDidEnd: function (box) { demo.setPlayerName(box.getString()); }
        });
        panel.addChild(nameBox);

        row(panel, "Past hands", ROW.hands);
        var list = handList(cc.size(PANEL.width - 2 * LEFT, 150));
        list.setPosition(LEFT, 25);
        panel.addChild(list);

        demo.scene.addChild(shade, 10);
        settings.panel = {root: shade, panel: panel, close: close, slider: slider, volumeText: volumeText,
                          soundBox: soundBox, nameBox: nameBox, list: list, title: title};
        return settings.panel;
    };

    demo.closeSettings = function () {
        if (!settings.panel) return;
        settings.panel.root.removeFromParent();
        settings.panel = null;
    };
})();
