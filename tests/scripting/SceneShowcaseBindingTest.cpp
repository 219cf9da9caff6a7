/*
 * Runs a small game scene written in JavaScript through the bindings and checks what reaches the
 * screen, the script's own log and the disk. The fixture sets up a 64 x 48 render harness with a
 * controlled clock and a null audio backend, and writes the map, image and sound that the script
 * loads by bare name. The test then evaluates the script, calls its play function and steps frames
 * in stages, comparing pixels and the steps array after each. Frames take their time from the
 * fixed clock but the chime ends in real time, so the last stage polls against a deadline.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/audio/linux/AudioSession.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_audioengine_auto.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/scripting/ToneWavFixture.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace scene_showcase_binding_test {

// The temporary output stream is closed at the end of the statement, so the copy is complete on
// return. A source that can't be opened leaves an empty target and raises nothing here.
void showcaseCopy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream(to, std::ios::binary) << in.rdbuf();
}

std::string showcaseRgba(const testing::Rgba& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]);
}

void showcaseRegisterAudio(JSContext* cx, JS::HandleObject global) { js_mosaic_audioengine_register_all(cx, global); }

// The game's scene: a blue table, then a fade to a scene of a Tiled map in
// the bottom-left corner, an explosion in the bottom-right and a white
// sprite tinted magenta by a program of the script's own, in the top-right.
// Entering the scene plays a chime; every step the script sees is logged,
// and the log is written to a file when the chime ends.
const char* const kShowcase = R"JS(
var steps = [];
var director = cc.Director.getInstance();
var first = new cc.Scene();
first.addChild(cc.LayerColor.create({r: 0, g: 0, b: 255, a: 255}));
director.runWithScene(first);

var VSH = "attribute vec4 a_position; attribute vec2 a_texCoord; attribute vec4 a_color;\n" +
          "varying vec2 v_texCoord;\n" +
          "void main() { gl_Position = CC_PMatrix * a_position; v_texCoord = a_texCoord; }\n";
var FSH = "#ifdef GL_ES\nprecision mediump float;\n#endif\n" +
          "uniform vec4 u_tint; varying vec2 v_texCoord;\n" +
          "void main() { gl_FragColor = u_tint * texture2D(CC_Texture0, v_texCoord); }\n";

var Table = cc.Scene.extend({
    onEnter: function () {
        this._super();
        steps.push("enter:" + (director.getRunningScene() instanceof cc.TransitionScene));
    },
    onEnterTransitionDidFinish: function () {
        this._super();
        steps.push("shown:" + (this.blast.getParticleCount() > 0));
        var id = jsb.AudioEngine.play2d("chime.wav", false, 0.8);
        steps.push("play:" + (id >= 0));
        var self = this;
        jsb.AudioEngine.setFinishCallback(id, function (finished, path) {
            steps.push("ended:" + (finished === id) + ":" + path + ":" + (this === jsb.AudioEngine));
            var files = cc.FileUtils.getInstance(); files.writeStringToFile(steps.join("\n"), files.getWritablePath() + "showcase.log");
        });
    }
});

var table = null;
function play() {
table = new Table();
table.addChild(cc.LayerColor.create({r: 40, g: 40, b: 40, a: 255}));
var map = cc.TMXTiledMap.create("ortho-xml.tmx");
table.addChild(map);
table.blast = cc.ParticleExplosion.create();
table.blast.setTexture(director.getTextureCache().addImage("spark.png"));
// Slow and small, so the burst stays in its corner of the little view.
table.blast.setSpeed(6);
table.blast.setSpeedVar(0);
table.blast.setStartSize(4);
table.blast.setStartSizeVar(0);
table.blast.setEndSize(4);
table.blast.setPosition(48, 12);
table.addChild(table.blast);

var program = cc.GLProgram.createWithByteArrays(VSH, FSH);
var state = cc.GLProgramState.create(program);
state.setUniformVec4("u_tint", {x: 1, y: 0, z: 1, w: 1});
var tinted = new cc.Sprite(); tinted.initWithFile("spark.png");
tinted.setScale(2);
tinted.setPosition(48, 36);
tinted.setGLProgramState(state);
table.addChild(tinted);

var fade = cc.TransitionFade.create(0.5, table);
steps.push("tiles:" + Array.from(map.getLayer("ground").getTiles().subarray(0, 4)).join(","));
director.replaceScene(fade);
return [program instanceof cc.GLProgram, fade instanceof cc.TransitionFade, map.getLayer("ground") !== null].join();
}
typeof play
)JS";

// SetUp and TearDown mirror each other around process-wide state: the audio engine and session,
// the fixed clock and the shader caches are shared by all tests in the process, so each run has to
// start and leave them fresh.
class SceneShowcaseBinding : public CoreBindingHostTest {
protected:
    void SetUp() override {
        // OpenAL Soft mixes into nothing: no sound device is needed.
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        // Ending the engine and resetting the session after the variable is set makes audio start
        // anew under the null driver, even if an earlier test had already used it.
        experimental::AudioEngine::end();
        AudioSession::getInstance()->reset();
        CoreBindingHostTest::SetUp();
        // The clock's counter is static, so it still holds the time an earlier test reached until
        // it is put back to 0.
        CoreBindingFixedClock::micros() = 0;
        harness = std::make_unique<testing::SceneRenderHarness>(64, 48);
        MOSAIC_REQUIRE_SCENE_GL(*harness);
        // At a scale of 1 one point is one pixel, which lets the test use the script's coordinates
        // directly as pixel positions.
        Director::getInstance()->setContentScaleFactor(1.0f);
        harness->director()->setClock(CoreBindingFixedClock::read);
        const std::string fixtures = std::string(MOSAIC_FIXTURES_DIR) + "/";
        showcaseCopy(fixtures + "tmx/ortho-xml.tmx", root + "ortho-xml.tmx");
        showcaseCopy(fixtures + "tmx/tiles.png", root + "tiles.png");
        // Opaque white keeps every channel at full, so the tint alone decides the colour of the
        // sprite drawn from it.
        writeSolidPng("spark.png", 8, 8, 255, 255, 255);
        testing::writeToneWav(root + "chime.wav", 0.12, 660.0, 9000.0);
        // File lookups are cached; without the purge, one made before these files were written
        // could still be answered from the old state.
        FileUtils::getInstance()->purgeCachedEntries();
        logPath = FileUtils::getInstance()->getWritablePath() + "showcase.log";
        // A log left by an earlier run would satisfy the file check at the end even if this run
        // wrote nothing.
        std::remove(logPath.c_str());
    }
    void TearDown() override {
        // SetUp may have stopped before the clock was installed, hence the test of the harness.
        // The director gets its default clock back while the harness still exists.
        if (harness && harness->ok()) harness->director()->setClock(nullptr);
        CoreBindingHostTest::TearDown();
        experimental::AudioEngine::end();
        simpleaudio::SimpleAudioEngine::end();
        AudioSession::getInstance()->reset();
        // The program states and programs go before the harness, so they are dropped while the
        // rendering set-up they were made under is still there.
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        harness.reset();
        // The path is still empty when SetUp ended early, and then there is no log to delete.
        if (!logPath.empty()) std::remove(logPath.c_str());
    }
    // Adds to the base registrations instead of replacing them: the script needs the core classes
    // as well as jsb.AudioEngine, which comes from the extra callback.
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(showcaseRegisterAudio);
    }

    // Accepts a difference of up to 8 per channel, both ends included, and ignores alpha. An
    // expected 40 thus matches 32 to 48, far from the 0 and 255 of the other colours checked.
    bool near(const testing::Rgba& got, int r, int g, int b) const {
        return std::abs(got[0] - r) <= 8 && std::abs(got[1] - g) <= 8 && std::abs(got[2] - b) <= 8;
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
    std::string logPath;
};

TEST_F(SceneShowcaseBinding, TransitionToMapParticlesShaderAndSound) {
    // The script's last expression is typeof play, so "function" shows that it ran to its end.
    // Only the blue scene is running so far; play() is called separately so that this scene can be
    // drawn and sampled first.
    ASSERT_EQ(eval(kShowcase), "function");
    harness->step(2);
    EXPECT_TRUE(near(harness->pixel(60, 4), 0, 0, 255)) << showcaseRgba(harness->pixel(60, 4)) << ": the first scene";

    ASSERT_EQ(eval("play()"), "true,true,true");
    // The exact match also shows that replaceScene only queued the fade: had the new scene been
    // entered within the call, an enter step would follow here.
    ASSERT_EQ(eval("steps.join('|')"), "tiles:1,2,3,0");
    harness->step(10);
    const testing::Rgba dimmed = harness->pixel(60, 4);
    // Blue has fallen from 255 while red is exactly 0. The new scene's grey would bring a red of
    // up to 40, so the pixel is the old scene going dark, not a mix of the two.
    EXPECT_LT(dimmed[2], 200) << showcaseRgba(dimmed) << ": the fade darkens the first scene";
    EXPECT_EQ(dimmed[0], 0) << showcaseRgba(dimmed);
    EXPECT_EQ(eval("steps.slice(1).join('|')"), "enter:true") << "entered under the transition, not shown yet";

    harness->step(30);
    // slice(1, 4) takes just the three steps after the tiles entry, so a chime that has already
    // ended and added a fifth doesn't upset the comparison. The identity test needs the director
    // to hand back the script's own object, with the transition gone.
    EXPECT_EQ(eval("steps.slice(1, 4).join('|') + ':' + (director.getRunningScene() === table)"),
              "enter:true|shown:true|play:true:true");

    // The Tiled map: GIDs 1 2 3 (red, lime, blue) then an empty cell along
    // the top row of its 32 x 24 pixels.
    EXPECT_TRUE(near(harness->pixel(4, 20), 255, 0, 0)) << showcaseRgba(harness->pixel(4, 20));
    // Four cells across 32 pixels are 8 wide each, so x = 4, 12, 20 and 28 are their centres. Rows
    // count from the bottom, which puts y = 20 just under the map's top edge at 24. The empty cell
    // shows the table's grey.
    EXPECT_TRUE(near(harness->pixel(12, 20), 0, 255, 0)) << showcaseRgba(harness->pixel(12, 20));
    EXPECT_TRUE(near(harness->pixel(20, 20), 0, 0, 255)) << showcaseRgba(harness->pixel(20, 20));
    EXPECT_TRUE(near(harness->pixel(28, 20), 40, 40, 40)) << showcaseRgba(harness->pixel(28, 20));
    // The script's program: the white sprite comes out magenta.
    EXPECT_TRUE(near(harness->pixel(48, 36), 255, 0, 255)) << showcaseRgba(harness->pixel(48, 36));
    // The 8 x 8 image at scale 2 covers 16 x 16 around (48, 36), that is x 40 to 56 and y 28 to
    // 44, so (60, 46) lies beyond its corner.
    EXPECT_TRUE(near(harness->pixel(60, 46), 40, 40, 40)) << showcaseRgba(harness->pixel(60, 46)) << ": outside the sprite";
    // The explosion lights part of the bottom-right corner, nothing of the
    // top-left one.
    int lit = 0;
    // The scan starts at x = 34, right of the 32 pixel wide map, and stops below y = 24, under the
    // sprite's lower edge at 28. Neither can be counted as a particle, and anything that isn't
    // grey must come from the explosion.
    for (int y = 0; y < 24; ++y)
        for (int x = 34; x < 64; ++x)
            if (!near(harness->pixel(x, y), 40, 40, 40)) ++lit;
    EXPECT_GT(lit, 0) << "no particle drawn";
    EXPECT_TRUE(near(harness->pixel(2, 46), 40, 40, 40)) << showcaseRgba(harness->pixel(2, 46));

    // The chime ends in real time; its callback comes on a later frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Four steps mean the callback hasn't run. Each round steps a frame, since the callback is
    // delivered by one, and sleeps so that real time passes for the audio; the deadline keeps a
    // lost callback from hanging the test.
    while (eval("steps.length") == "4" && std::chrono::steady_clock::now() < deadline) {
        harness->step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After a timeout steps[4] is undefined and this fails. The path must come back as the script
    // passed it, not as a resolved file name, and the callback's this must be jsb.AudioEngine.
    ASSERT_EQ(eval("steps[4]"), "ended:true:chime.wav:true");
    std::ifstream written(logPath);
    ASSERT_TRUE(written.good()) << logPath;
    std::stringstream text;
    text << written.rdbuf();
    // The callback logs its own step before it writes, so the file holds all five, with no newline
    // after the last because join only puts them between entries.
    EXPECT_EQ(text.str(), "tiles:1,2,3,0\nenter:true\nshown:true\nplay:true\nended:true:chime.wav:true");
}

}  // namespace scene_showcase_binding_test
}  // namespace mosaic
