// The bunnymark's scene: N sprites of one texture, moved each frame from
// script through the engine's bindings. The native side makes the texture
// ("bunnymark" in the texture cache) and sets bunnymark.count (and
// bunnymark.batchNodes: the sprites go into sprite batch nodes of at most
// 16384 each) before this runs.

(function () {
    "use strict";
    var count = bunnymark.count;
    var width = 800, height = 600;
    var gravity = 0.5;
    var director = cc.director || cc.Director.getInstance();
    var texture = director.getTextureCache().getTextureForKey("bunnymark");
    var scene = new cc.Scene();
    var perBatch = 16384, batch = null;
    var sprites = new Array(count), xs = new Array(count), ys = new Array(count);
    var vxs = new Array(count), vys = new Array(count);
    // A fixed sequence so that every run draws the same frames.
    var seed = 12345;
    function random() {
        seed = (seed * 1103515245 + 12345) & 0x7fffffff;
        return seed / 0x7fffffff;
    }
    for (var i = 0; i < count; ++i) {
        var sprite = new cc.Sprite();
        sprite.initWithTexture(texture);
        xs[i] = random() * width;
        ys[i] = height - random() * height * 0.5;
        vxs[i] = random() * 10 - 5;
        vys[i] = random() * 10 - 5;
        sprite.setPosition(xs[i], ys[i]);
        if (bunnymark.batchNodes) {
            if (i % perBatch === 0) {
                batch = new cc.SpriteBatchNode();
                batch.initWithTexture(texture, Math.min(perBatch, count - i));
                scene.addChild(batch);
            }
            batch.addChild(sprite);
        } else {
            scene.addChild(sprite);
        }
        sprites[i] = sprite;
    }
    // A fixed step per frame: the frames drawn do not depend on the clock.
    bunnymark.steps = 0;
    scene.schedule(function () {
        ++bunnymark.steps;
        for (var i = 0; i < count; ++i) {
            var x = xs[i] + vxs[i], y = ys[i] + vys[i], vy = vys[i] - gravity;
            if (x > width) { x = width; vxs[i] = -vxs[i]; }
            else if (x < 0) { x = 0; vxs[i] = -vxs[i]; }
            if (y < 0) { y = 0; vy = -vy * 0.85; if (random() > 0.5) vy += random() * 6; }
            else if (y > height) { y = height; vy = 0; }
            xs[i] = x; ys[i] = y; vys[i] = vy;
            sprites[i].setPosition(x, y);
        }
    }, 0);
    bunnymark.firstSprite = sprites.length ? sprites[0] : null;
    director.runWithScene(scene);
})();
