#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "editor-support/skeletal/SkeletalTestSupport.h"
#include "editor-support/studio/ArmatureBuilders.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_skeletal_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/manual/skeletal/jsb_mosaic_skeletal_manual.h"
#include "engine/scripting/js-bindings/manual/studio/jsb_mosaic_studio_manual.h"
#include "scene/LabelTestSupport.h"
#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_physics_nodes.h"
#include "engine/scripting/js-bindings/manual/network/jsb_websocket.h"
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_registration.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace scene_script_binding_test {

// A scene built by script the way the game builds one: a script subclass of
// cc.Node whose onEnter runs the native one through _super, a sprite from a
// file moved by a sequence, a sprite from a sprite frame, a per-frame update,
// a custom-event listener and a touch listener.
const char* const kSceneScript = R"JS(
var calls = [];
var Hero = cc.Node.extend({
    ctor: function () {
        this._super();
        this.entered = 0;
        this.ticks = 0;
    },
    update: function (dt) {
        this.ticks += 1;
        this.lastDt = dt;
    },
    onEnter: function () {
        this.entered += 1;
        calls.push("enter:" + this.isRunning());
        this._super();
        calls.push("entered:" + this.isRunning());
    },
});

var scene = new cc.Scene();
var hero = new Hero();
scene.addChild(hero);

var red = new cc.Sprite();
calls.push("red:" + red.initWithFile("red.png"));
red.setPosition(16, 16);
hero.addChild(red);

var blue = new cc.Sprite();
calls.push("blue:" + blue.initWithSpriteFrame(cc.SpriteFrame.create("blue.png", cc.rect(0, 0, 16, 16))));
blue.setPosition({x: 48, y: 48});
hero.addChild(blue);

red.runAction(cc.Sequence.create(cc.MoveTo.create(0.25, cc.p(48, 16)),
                                 cc.CallFunc.create(function () { calls.push("moved"); })));

cc.eventManager.addCustomListener("hero_event", function (event) {
    calls.push("custom:" + event.getEventName());
});

var touches = cc.EventListenerTouchOneByOne.create();
touches.onTouchBegan = function (touch, event) {
    var p = touch.getLocation();
    calls.push("touch:" + Math.round(p.x) + "," + Math.round(p.y));
    return true;
};
cc.eventManager.addListener(touches, hero);

// Scheduled before the node enters: it starts ticking once it runs.
hero.scheduleUpdate();

cc.director.runWithScene(scene);
)JS";

class SceneScriptBinding : public CoreBindingHostTest {};

TEST_F(SceneScriptBinding, ScriptSceneRunsThroughTheDirectorWithPixelsAndCallbacks) {
    testing::SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Director* director = harness.director();
    director->setClock(CoreBindingFixedClock::read);
    runBoot();
    writeSolidPng("red.png", 16, 16, 255, 0, 0);
    writeSolidPng("blue.png", 16, 16, 0, 0, 255);

    ASSERT_EQ(eval(kSceneScript), "undefined");
    ASSERT_EQ(eval("calls.join(' ')"), "red:true blue:true");
    harness.step(2);

    // The override ran once and the native onEnter (called through _super)
    // ran the children and the node itself: running inside, not re-entered.
    EXPECT_EQ(eval("hero.entered"), "1");
    EXPECT_EQ(eval("calls.slice(2, 4).join(' ')"), "enter:false entered:true");
    EXPECT_EQ(eval("red.isRunning() && blue.isRunning()"), "true");
    ASSERT_EQ(director->getRunningScene(), nativeOf<Scene>("scene"));
    EXPECT_EQ(eval("cc.director.getRunningScene() === scene"), "true");

    // Both sprites are drawn where the script put them: the blue one from
    // its frame at (48, 48), the red one on its way from (16, 16).
    EXPECT_EQ(harness.pixel(48, 48), (testing::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(harness.pixel(8, 48), (testing::Rgba{0, 0, 0, 255}));

    // A quarter of a second later the move and then the callback are done;
    // the update ran every frame with the fixed step.
    const std::string ticksBefore = eval("hero.ticks");
    harness.step(20);
    EXPECT_EQ(std::stoi(eval("hero.ticks")) - std::stoi(ticksBefore), 20);
    EXPECT_EQ(eval("Math.abs(hero.lastDt - 1 / 60) < 1e-3"), "true") << eval("hero.lastDt");
    EXPECT_EQ(eval("red.getPositionX()"), "48");
    EXPECT_EQ(eval("calls.indexOf('moved') >= 0"), "true");
    EXPECT_EQ(harness.pixel(48, 16), (testing::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(12, 16), (testing::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(48, 48), (testing::Rgba{0, 0, 255, 255}));

    // A custom event from the engine reaches the script listener.
    director->getEventDispatcher()->dispatchCustomEvent("hero_event");
    EXPECT_EQ(eval("calls.indexOf('custom:hero_event') >= 0"), "true");

    // A touch through the view's input path, in scene coordinates.
    const intptr_t id = 1;
    const float xs[] = {20.0f};
    const float ys[] = {float(harness.height()) - 30.0f};
    harness.view()->injectTouches(TouchPhase::BEGAN, 1, &id, xs, ys);
    harness.view()->injectTouches(TouchPhase::ENDED, 1, &id, xs, ys);
    EXPECT_EQ(eval("calls.indexOf('touch:20,30') >= 0"), "true") << eval("calls.join(' ')");

    director->setClock(nullptr);
}

// A script's listeners on one node, taken away by the script first to last
// (cc.eventManager.removeListener) and then last to first: the entries the
// dispatcher visits or moves grow with their number, at n and 10n; a
// removal that searched or shifted the node's others grows a hundredfold.
TEST_F(SceneScriptBinding, AScriptRemovingItsListenersCostsInProportion) {
    testing::SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    runBoot();
    EventDispatcher* dispatcher = harness.director()->getEventDispatcher();
    ASSERT_EQ(
        eval("var node = new cc.Node(); var made = [];"
             "function make(n) { for (var i = 0; i < n; ++i) {"
             "  var l = cc.EventListenerCustom.create('many', function () {});"
             "  cc.eventManager.addListener(l, node); made.push(l); } }"
             "function removeFirstToLast() {"
             "  for (var i = 0; i < made.length; ++i) cc.eventManager.removeListener(made[i]);"
             "  made = []; }"
             "function removeLastToFirst() {"
             "  for (var i = made.length - 1; i >= 0; --i)"
             "    cc.eventManager.removeListener(made[i]);"
             "  made = []; } 1"),
        "1");
    const size_t n = 2000;
    size_t steps[2][2] = {};
    for (int scale = 0; scale < 2; ++scale) {
        const size_t count = scale ? 10 * n : n;
        for (int order = 0; order < 2; ++order) {
            ASSERT_EQ(eval("make(" + std::to_string(count) + "); made.length"),
                      std::to_string(count));
            const size_t before = dispatcher->listenerSteps();
            ASSERT_EQ(eval(order ? "removeLastToFirst(); 1" : "removeFirstToLast(); 1"), "1");
            steps[scale][order] = dispatcher->listenerSteps() - before;
            EXPECT_FALSE(dispatcher->hasEventListener("many"));
            EXPECT_LE(steps[scale][order], 4 * count) << "order " << order << ", " << count;
        }
    }
    for (int order = 0; order < 2; ++order)
        EXPECT_LE(steps[1][order], 12 * steps[0][order]) << "order " << order;
}

// What a script makes in numbers (nodes, actions, timers, listeners,
// What a script makes in numbers (nodes, actions, timers, listeners,
// armatures, skeletons, labels, particle systems) is charged as it is made:
// past the account each is a catchable refusal with the account's one line,
// what was made stays, and all of it is given back when it goes.
struct MadeInNumbers {
    const char* name;
    const char* make;  // one more into `made`
    size_t cost;
    // Made once first and kept (what it loads, a font's atlas, stays loaded
    // and charged): with `fnt` and `ttf`, a bitmap and a TrueType font's
    // paths.
    const char* keep = "";
};

void PrintTo(const MadeInNumbers& c, std::ostream* out) { *out << c.name; }

// The skeleton files the script's rows make skeletons of (the arm, with its
// page), in a folder of the test's own that the script knows as `skeletal`.
void scriptMadeSkeletonFiles(JSContext* cx, JS::HandleObject global) {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/script_made_skeleton/";
    ::mkdir(dir.c_str(), 0755);
    skeletal_test::writeWhole(dir + "arm.json", skeletal_test::armJson());
    skeletal_test::writeWhole(dir + "arm.atlas",
                              skeletal_test::readWhole(skeletal_test::fixturePath("arm.atlas")));
    if (!skeletal_test::writeArmPage(dir + "arm.png"))
        ADD_FAILURE() << "no page written in " << dir;
    // The page is cached (and charged) once, by the first skeleton of a game.
    if (!Director::getInstance()->getTextureCache()->addImage(dir + "arm.png"))
        ADD_FAILURE() << "no page loaded from " << dir;
    JS::RootedValue ignored(cx);
    jsb_evaluate_string(cx, global, ("var skeletal = '" + dir + "';").c_str(), &ignored);
}

// The core classes, the network's, armatures' and skeletons', with the
// account's limit given back after a case narrowed it.
class ScriptChargesHost : public CoreBindingHostTest {
protected:
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(js_register_XMLHttpRequest);
        core->addRegisterCallback(js_register_WebSocket);
        core->addRegisterCallback(js_mosaic_studio_register_all);
        core->addRegisterCallback(js_mosaic_studio_register_manual);
        core->addRegisterCallback(js_mosaic_skeletal_register_all);
        core->addRegisterCallback(js_mosaic_skeletal_register_manual);
        core->addRegisterCallback(js_mosaic_extension_register_all);
        // The hand-written nodes' roads: a GL node, a physics sprite.
        core->addRegisterCallback(JSB_gl_register_all);
        core->addRegisterCallback(JSPROXY_CCPhysicsSprite_register_all);
        core->addRegisterCallback(scriptMadeSkeletonFiles);
        // One bone and no movements, for the armatures of a name.
        armature_test::storeArmature("script_made", {});
        // The engine's own program cache (and its listener) is made before
        // a game's first object, as the shell's director makes it.
        GLProgramCache::getInstance();
    }
    void TearDown() override {
        ContentAccount::process().setLimitForTesting(limit);
        CoreBindingHostTest::TearDown();
    }
    size_t limit = ContentAccount::process().limit();
    // Skeletons, labels and particle systems make textures: a context to
    // make them in.
    testing::SceneRenderHarness harness{16, 16};
};

class ScriptMadeCharges : public ScriptChargesHost,
                          public ::testing::WithParamInterface<MadeInNumbers> {};

TEST_P(ScriptMadeCharges, PastTheAccountEachIsRefusedWhereItIsMade) {
    MOSAIC_REQUIRE_SCENE_GL(harness);
    const MadeInNumbers& c = GetParam();
    runBoot();
    const std::string fonts = "var fnt = '" + testing::labelTestWriteTextFnt("script-made-grid") +
                              "', ttf = '" + MOSAIC_FIXTURES_DIR + "/fonts/probe.ttf';"
                              " var png = fnt.replace('.fnt', '.png'); ";
    ASSERT_EQ(eval(fonts + "var kept = (function () { " + c.keep +
                   " })(); if (kept) kept.retain();"
                   " var made = []; function makeOne(i) { " +
                   std::string(c.make) + " } 1"),
              "1");
    const size_t held = ContentAccount::process().bytes();
    ASSERT_EQ(eval("for (var i = 0; i < 10; ++i) makeOne(i); made.length"), "10");
    EXPECT_EQ(ContentAccount::process().bytes() - held, 10 * c.cost);
    // Room for 100 more.
    ContentAccount::process().setLimitForTesting(ContentAccount::process().bytes() + 100 * c.cost);
    ::testing::internal::CaptureStdout();
    const std::string counts = eval("var refused = 0, said = null;"
                                    "for (var i = 0; i < 300; ++i) { try { makeOne(i); } catch (e) "
                                    "{ ++refused; said = String(e); } } made.length + ' ' + refused");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(counts, "110 200");
    EXPECT_NE(eval("said").find(ContentAccount::kRefusedText), std::string::npos) << eval("said");
    size_t lines = 0;
    for (size_t at = out.find("past the limit"); at != std::string::npos; at = out.find("past the limit", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
    // Given back as they go.
    ASSERT_EQ(eval("made.forEach(function (m) { if (typeof m === 'number') clearTimeout(m);"
                   " else if (m instanceof cc.EventListener) cc.eventManager.removeListener(m); });"
                   " made = []; 1"),
              "1");
    // What waits for the main thread (a socket's error and close) is done.
    Director::getInstance()->getScheduler()->update(0.0f);
    fullAndShrinkingGC();
    PoolManager::getInstance()->getCurrentPool()->clear();
    fullAndShrinkingGC();
    EXPECT_EQ(ContentAccount::process().bytes(), held);
    ASSERT_EQ(eval("if (kept) kept.release(); kept = null; 1"), "1");
    fullAndShrinkingGC();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// The picture the rows of sprites and atlases draw, loaded (and charged)
// once before them.
constexpr const char* kLoadsPicture = "return new cc.Sprite(png);";

// A label of n letters as it is charged, with the two listeners it adds (a
// TrueType font's letters at their own charge).
constexpr size_t labelCost(size_t letters,
                           size_t letterBytes = ContentCosts::kLabelLetterBytes) {
    return ContentCosts::kLabelBytes + letters * letterBytes +
           2 * ContentCosts::kEventListenerBytes;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScriptMadeCharges,
    mosaic_params::Values(
        MadeInNumbers{"node", "made.push(new cc.Node());", ContentCosts::kScriptNodeBytes},
        MadeInNumbers{"node_by_create", "made.push(cc.Node.create());",
                      ContentCosts::kScriptNodeBytes},
        // A node of a kind charged nothing of its own is charged as a node,
        // by a table's road and a hand-written one alike.
        MadeInNumbers{"layer", "made.push(new cc.LayerColor());", ContentCosts::kScriptNodeBytes},
        MadeInNumbers{"layer_by_create", "made.push(cc.LayerColor.create());",
                      ContentCosts::kScriptNodeBytes},
        // A class whose `new` is no create's, and a script class of it.
        MadeInNumbers{"node_of_a_kind_without_create", "made.push(new cc.NodeRGBA());",
                      ContentCosts::kScriptNodeBytes},
        MadeInNumbers{"node_of_a_script_class",
                      "var N = cc.NodeRGBA.extend({ctor: function () { this._super(); }});"
                      " made.push(new N());",
                      ContentCosts::kScriptNodeBytes},
        MadeInNumbers{"layer_of_a_script_class",
                      "var L = cc.LayerColor.extend({ctor: function () { this._super(); }});"
                      " made.push(new L());",
                      ContentCosts::kScriptNodeBytes},
        MadeInNumbers{"gl_node", "made.push(new cc.GLNode());", ContentCosts::kScriptNodeBytes},
        MadeInNumbers{"gl_node_by_create", "made.push(cc.GLNode.create());",
                      ContentCosts::kScriptNodeBytes},
        MadeInNumbers{"gl_node_of_a_script_class",
                      "var G = cc.GLNode.extend({ctor: function () { this._super(); }});"
                      " made.push(new G());",
                      ContentCosts::kScriptNodeBytes},
        // Sprites are refused on every road that makes one for a script,
        // the hand-written ones and a kind's parts.
        MadeInNumbers{"physics_sprite", "made.push(new cc.PhysicsSprite(png));",
                      ContentCosts::kSpriteBytes, kLoadsPicture},
        // A sprite made without a picture draws nothing yet; given one
        // after, it is charged the rest of what a drawn sprite holds.
        MadeInNumbers{"empty_sprite", "made.push(new cc.Sprite());",
                      ContentCosts::kEmptySpriteBytes, "return new cc.Sprite();"},
        MadeInNumbers{"sprite_given_a_picture",
                      "var s = new cc.Sprite(); s.setTexture(png); made.push(s);",
                      ContentCosts::kSpriteBytes, kLoadsPicture},
        MadeInNumbers{"menu_item_image", "made.push(new cc.MenuItemImage(png, png));",
                      2 * ContentCosts::kSpriteBytes, kLoadsPicture},
        MadeInNumbers{"clipping_node", "made.push(new cc.ClippingNode(new cc.Node()));",
                      ContentCosts::kClippingNodeBytes + ContentCosts::kScriptNodeBytes},
        MadeInNumbers{"label_atlas", "made.push(new cc.LabelAtlas('12', png, 8, 10, 48));",
                      ContentCosts::kAtlasNodeBytes, kLoadsPicture},
        MadeInNumbers{"action", "made.push(cc.moveBy(1, cc.p(i, 1)));", ContentCosts::kActionBytes},
        MadeInNumbers{"action_by_new", "made.push(new cc.RotateBy(1, i));",
                      ContentCosts::kActionBytes},
        MadeInNumbers{"action_with_a_callback", "made.push(cc.callFunc(function () {}));",
                      ContentCosts::kCallbackActionBytes},
        // The bare call-function action a script can make holds no callback.
        MadeInNumbers{"action_without_a_callback", "made.push(new cc._CallFunc());",
                      ContentCosts::kActionBytes},
        MadeInNumbers{"timer", "made.push(setTimeout(function () {}, 1e9));",
                      ContentCosts::kTimerBytes},
        MadeInNumbers{"listener",
                      "var l = cc.EventListener.create({event: cc.EventListener.CUSTOM, "
                      "eventName: 'e' + i, callback: function () {}});"
                      "cc.eventManager.addListener(l, 1); made.push(l);",
                      ContentCosts::kEventListenerBytes},
        MadeInNumbers{"armature", "made.push(new ccs.Armature());",
                      ContentCosts::kArmatureInstanceBytes},
        MadeInNumbers{"armature_by_create", "made.push(ccs.Armature.create());",
                      ContentCosts::kArmatureInstanceBytes},
        // Its one bone has no display: no skin is made, and it is charged
        // as a bare bone (a bone showing a picture: SpriteCharge's test).
        MadeInNumbers{"armature_of_a_bone", "made.push(new ccs.Armature('script_made'));",
                      ContentCosts::kArmatureInstanceBytes + ContentCosts::kArmatureBareBoneBytes},
        // Four bones and three slots.
        MadeInNumbers{"skeleton",
                      "made.push(new sp.SkeletonAnimation(skeletal + 'arm.json',"
                      " skeletal + 'arm.atlas'));",
                      ContentCosts::kSkeletonInstanceBytes + 4 * ContentCosts::kSkeletonBoneBytes +
                          3 * ContentCosts::kSkeletonSlotBytes},
        MadeInNumbers{"label_bitmap_font", "made.push(cc.Label.createWithBMFont(fnt, 'ABC'));",
                      labelCost(3), "return cc.Label.createWithBMFont(fnt, 'A');"},
        // Letters the font has no character for make no quad: only 'A' and
        // 'z' of these are the font's.
        MadeInNumbers{"label_bitmap_font_letters_it_lacks",
                      "made.push(cc.Label.createWithBMFont(fnt, 'A1\u00e92z'));", labelCost(2),
                      "return cc.Label.createWithBMFont(fnt, 'A');"},
        MadeInNumbers{
            "label_ttf",
            "made.push(cc.Label.createWithTTF({fontFilePath: ttf, fontSize: 12}, 'ABC'));",
            labelCost(3, ContentCosts::kTTFLabelLetterBytes), "return cc.Label.createWithTTF({fontFilePath: ttf, fontSize: 12}, 'A');"},
        // Set on a label made empty: the text is what is refused, and the
        // label keeps the text it held.
        MadeInNumbers{
            "label_set_string",
            "var l = cc.Label.createWithBMFont(fnt, ''); l.setString('ABC'); made.push(l);",
            labelCost(3), "return cc.Label.createWithBMFont(fnt, 'A');"},
        MadeInNumbers{"label_char_map",
                      "var l = cc.Label.createWithCharMap(fnt.replace('.fnt', '.png'), 8, 10, 32);"
                      " l.setString('ABC'); made.push(l);",
                      labelCost(3),
                      "return cc.Label.createWithCharMap(fnt.replace('.fnt', '.png'), 8, 10, 32);"},
        MadeInNumbers{"particles_by_new", "made.push(new cc.ParticleSystem(10));",
                      10 * ContentCosts::kParticle2DBytes, "return new cc.ParticleSystem(1);"},
        MadeInNumbers{"particles_by_create",
                      "made.push(cc.ParticleSystem.createWithTotalParticles(10));",
                      10 * ContentCosts::kParticle2DBytes, "return new cc.ParticleSystem(1);"},
        MadeInNumbers{"xml_http_request", "made.push(new XMLHttpRequest());",
                      ContentCosts::kXmlHttpRequestBytes},
        // An exchange's record, made by open, is what waits its turn once sent.
        MadeInNumbers{
            "request_opened",
            "var x = new XMLHttpRequest(); x.open('GET', 'http://127.0.0.1:9/' + i); made.push(x);",
            ContentCosts::kXmlHttpRequestBytes + ContentCosts::kSentRequestBytes},
        // No WebSocket address: the socket is made, its error and close
        // wait for the main thread.
        MadeInNumbers{"websocket", "made.push(new WebSocket('http://127.0.0.1/' + i));",
                      ContentCosts::kWebSocketBytes + ContentCosts::kEventListenerBytes}),
    [](const ::testing::TestParamInfo<MadeInNumbers>& info) {
        return std::string(info.param.name);
    });

// A request's body is charged while the request holds it: past the account
// send is refused where it is called and nothing is sent; within it the
// body is held until the answer (here a refused connection) is handled.
class ScriptRequestBodyCharges : public ScriptChargesHost {};

TEST_F(ScriptRequestBodyCharges, ABodyPastTheAccountIsRefusedAtSendAndHeldUntilAnswered) {
    runBoot();
    ASSERT_EQ(
        eval("var x = new XMLHttpRequest(), answered = 0; x.onerror = function () { ++answered; };"
             " x.open('POST', 'http://127.0.0.1:9/'); 1"),
        "1");
    const size_t held = ContentAccount::process().bytes();
    ContentAccount::process().setLimitForTesting(held + 3000);
    ::testing::internal::CaptureStdout();
    const std::string refused =
        eval("try { x.send('y'.repeat(4000)); 'sent' } catch (e) { String(e) }");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(refused.find(std::string("XMLHttpRequest.send: ") + ContentAccount::kRefusedText),
              std::string::npos)
        << refused;
    EXPECT_NE(out.find("past the limit of"), std::string::npos) << out;
    EXPECT_EQ(ContentAccount::process().bytes(), held);
    ASSERT_EQ(eval("x.send('y'.repeat(2000)); 'sent'"), "sent");
    EXPECT_EQ(ContentAccount::process().bytes(), held + 2000);
    // Bounded: a refused loopback connection answers at once.
    for (int i = 0; i < 500 && eval("answered") == "0"; ++i) {
        Director::getInstance()->getScheduler()->update(0.0f);
        usleep(10000);
    }
    ASSERT_EQ(eval("answered"), "1");
    EXPECT_EQ(ContentAccount::process().bytes(), held - ContentCosts::kSentRequestBytes);
}

// The engine's own are not the script's to be refused: made outside a
// script's call, they are not charged.
TEST(ScriptMadeChargesOutsideAScript, TheEnginesOwnAreNotCharged) {
    const size_t held = ContentAccount::process().bytes();
    Action* action = RotateBy::create(1.0f, 10.0f);
    EventListenerCustom* listener = EventListenerCustom::create("engine", [](EventCustom*) {});
    ASSERT_NE(action, nullptr);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(ContentAccount::process().bytes(), held);
    {
        ScriptMaking making;
        Action* made = RotateBy::create(1.0f, 10.0f);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(ContentAccount::process().bytes(), held + ContentCosts::kActionBytes);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(ContentAccount::process().bytes(), held);
}

}  // namespace scene_script_binding_test
}  // namespace mosaic
