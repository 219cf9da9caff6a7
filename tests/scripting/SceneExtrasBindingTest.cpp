/*
 * Drives the script classes for sprite batches, progress timers, render textures, text fields and
 * the texture cache, and checks them against the native objects behind them. Each test builds a
 * small off-screen harness, then evaluates script text whose last expression comes back as a
 * string, with an exception reported as "throws: " and its message. Script variables outlive one
 * evaluation, so later steps go on with the same objects, and nativeOf fetches the engine object
 * behind a variable by its name. Results that depend on drawing, saving or background loading
 * exist only after the harness has run or stepped frames, so those checks have to follow the
 * frames.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TextFieldTTF.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace scene_extras_binding_test {

// Shared by the plain tests and by both parameterized fixtures, so a change to these helpers or to
// the base class reaches every test here.
class SceneExtrasBinding : public CoreBindingHostTest {
protected:
    // A 4x2 PNG: the top row red, the bottom row green.
    void writeTwoRowPng(const std::string& name) {
        // Four bytes a pixel, 32 in all, start at zero, so only the coloured channel and alpha
        // need setting. For x = 1, y = 1 the offset is (1 * 4 + 1) * 4 = 20, and bytes 20 to 23
        // become 0, 255, 0, 255: opaque green.
        std::vector<uint8_t> rgba(4 * 2 * 4, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* p = &rgba[size_t(y * 4 + x) * 4];
                p[y == 0 ? 0 : 1] = 255;
                p[3] = 255;
            }
        std::string error;
        // A failed ASSERT returns from this helper only, not from the test that called it; it also
        // needs the helper to return void.
        ASSERT_TRUE(writePNGFile(root + name, 4, 2, rgba, &error)) << error;
        // File lookups may be remembered, so the entries are dropped once the file exists; a
        // lookup made earlier can then not hide it.
        FileUtils::getInstance()->purgeCachedEntries();
    }

    // Frames until the script expression is true (the loader thread decodes
    // in the background); false when it never became true.
    bool stepUntil(testing::SceneRenderHarness& harness, const std::string& condition) {
        // The condition is tried before a frame is stepped, so one that already holds costs
        // nothing. It has to evaluate to the boolean true, since the text is compared with "true"
        // and a merely truthy value would not match. With 300 rounds of at least 5 ms each, giving
        // up takes no less than 1.5 seconds.
        for (int i = 0; i < 300; ++i) {
            if (eval(condition) == "true") return true;
            harness.step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more look, because the last round stepped a frame after its check.
        return eval(condition) == "true";
    }
};

struct SceneExtrasCapacityCase {
    // Pasted right behind the preceding script argument, so a value brings its own leading comma:
    // ", 50" turns the call into create('batch.png', 50).
    const char* arguments;
    // What the native atlas must report, after the script number has been converted.
    ssize_t capacity;
};

// Adds the parameter to the common fixture, so one test body runs once for each capacity row.
class SceneExtrasBatchCapacity : public SceneExtrasBinding,
                                 public ::testing::WithParamInterface<SceneExtrasCapacityCase> {};

// The capacity argument is optional (29) and converted as an index.
TEST_P(SceneExtrasBatchCapacity, CreateAndInitTakeTheCapacity) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    writeSolidPng("batch.png", 4, 4, 0, 0, 255);
    const std::string args = GetParam().arguments;
    // Four ways to make a batch follow, b1 to b4: two factories and two init methods, each from a
    // file and from a texture. All take the same pasted arguments, so a form that converted the
    // capacity differently would stand out by its variable name.
    ASSERT_EQ(eval("var b1 = cc.SpriteBatchNode.create('batch.png'" + args + "); b1 instanceof cc.SpriteBatchNode"),
              "true");
    ASSERT_EQ(eval("var t = b1.getTexture(); t instanceof cc.Texture2D"), "true");
    // The strict comparison shows that a native texture keeps one script object, whichever batch
    // hands it out.
    ASSERT_EQ(eval("var b2 = cc.SpriteBatchNode.createWithTexture(t" + args + "); b2.getTexture() === t"), "true");
    ASSERT_EQ(eval("var b3 = new cc.SpriteBatchNode(); b3.initWithFile('batch.png'" + args + ")"), "true");
    ASSERT_EQ(eval("var b4 = new cc.SpriteBatchNode(); b4.initWithTexture(t" + args + ")"), "true");
    // The capacity is read on the native side, since a script gets null for the atlas.
    for (const char* name : {"b1", "b2", "b3", "b4"}) {
        SpriteBatchNode* batch = nativeOf<SpriteBatchNode>(name);
        ASSERT_NE(batch, nullptr) << name;
        ASSERT_NE(batch->getTextureAtlas(), nullptr) << name;
        EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), GetParam().capacity) << name;
    }
    EXPECT_EQ(eval("b1.getTextureAtlas()"), "null") << "no script class for the atlas";
}

// In the last row the fraction is dropped, not rounded: 3.7 gives 3, where rounding would give 4.
INSTANTIATE_TEST_SUITE_P(Capacities, SceneExtrasBatchCapacity,
                         mosaic_params::Values(SceneExtrasCapacityCase{"", 29}, SceneExtrasCapacityCase{", 50", 50},
                                           SceneExtrasCapacityCase{", 3.7", 3}));

// The descendant list comes back as the sprites' own objects, in atlas order.
TEST_F(SceneExtrasBinding, BatchDescendantsAreTheSpritesObjects) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    writeSolidPng("batch.png", 4, 4, 0, 0, 255);
    // The sprites are added with z orders 1 and 0, against the order of their creation, so the
    // list need not follow the order of the addChild calls. Both use the batch's own texture.
    ASSERT_EQ(eval("var batch = cc.SpriteBatchNode.create('batch.png');"
                   "var a = new cc.Sprite(); a.initWithTexture(batch.getTexture());"
                   "var b = new cc.Sprite(); b.initWithTexture(batch.getTexture());"
                   "batch.addChild(a, 1); batch.addChild(b, 0); batch.getDescendants().length"),
              "2");
    SpriteBatchNode* batch = nativeOf<SpriteBatchNode>("batch");
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->getDescendants().size(), 2u);
    // The expected text is worked out from the native list, so the test does not fix which sprite
    // comes first, only that script and engine agree. If the native list starts with b, both
    // comparisons must be false.
    EXPECT_EQ(eval("var d = batch.getDescendants(); (d[0] === a) + ',' + (d[1] === b)"),
              std::string(batch->getDescendants()[0] == nativeOf<Sprite>("a") ? "true,true" : "false,false"));
    // Needed beside the check above: "false,false" would also come from two objects that are
    // neither a nor b. Here the entries must be exactly the two sprites, without a duplicate.
    EXPECT_EQ(eval("var d = batch.getDescendants(); (d[0] === a || d[0] === b) && (d[1] === a || d[1] === b) && d[0] !== d[1]"),
              "true");
    EXPECT_EQ(eval("batch.getDescendants() !== batch.getDescendants()"), "true") << "a new array on every call";
    EXPECT_EQ(eval("batch.removeChild(a, true); batch.getDescendants().length"), "1");
    // A surplus argument is an error and is not ignored; the message gives both the count received
    // and the count expected.
    EXPECT_EQ(eval("batch.getDescendants(1)"),
              "throws: js_mosaic_SpriteBatchNode_getDescendants : wrong number of arguments: 1, was expecting 0");
}

// A percentage set by script is what the engine draws with.
TEST_F(SceneExtrasBinding, ProgressTimerDrawsTheScriptsPercentage) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    writeSolidPng("bar.png", 16, 16, 255, 255, 255);
    // The 16 by 16 white picture is centred at (8, 8) and so fills the view. With the midpoint at
    // x = 0 and a change rate along x only, the bar grows from the left edge, and 50 percent of 16
    // columns shows columns 0 to 7.
    ASSERT_EQ(eval("var scene = cc.Scene.create(); var s = new cc.Sprite(); s.initWithFile('bar.png');"
                   "var timer = cc.ProgressTimer.create(s); timer.setType(1);"
                   "timer.setMidpoint({x: 0, y: 0}); timer.setBarChangeRate({x: 1, y: 0});"
                   "timer.setPercentage(50); timer.setPosition(8, 8); scene.addChild(timer);"
                   "timer.getSprite() === s"),
              "true");
    ProgressTimer* timer = nativeOf<ProgressTimer>("timer");
    ASSERT_NE(timer, nullptr);
    // The script passed the plain number 1, so this also pins the enum value that scripts rely on.
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::BAR);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50.0f);
    harness.run(nativeOf<Scene>("scene"), 2);
    // Columns 3 and 12 lie well inside their halves, away from the edge at column 8, so the result
    // does not hang on how the edge itself is rasterized.
    EXPECT_EQ(harness.pixel(3, 8), (testing::Rgba{255, 255, 255, 255})) << "the shown left half";
    EXPECT_EQ(harness.pixel(12, 8), (testing::Rgba{0, 0, 0, 255})) << "the hidden right half";
}

// newImage: a flipped image by default, the rows in reverse order without.
TEST_F(SceneExtrasBinding, RenderTextureImagesAndFormat) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    writeTwoRowPng("rows.png");
    // Being a child of the scene keeps the target alive over the frames run below.
    ASSERT_EQ(eval("var scene = cc.Scene.create(); var target = cc.RenderTexture.create(4, 2);"
                   "scene.addChild(target); target.getSprite() instanceof cc.Sprite"),
              "true");
    RenderTexture* target = nativeOf<RenderTexture>("target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getPixelFormat(), Texture2D::PixelFormat::RGBA8888) << "the two-argument form";
    EXPECT_EQ(target->getDepthRenderBufferName(), 0u) << "no depth-stencil buffer";
    EXPECT_EQ(eval("cc.RenderTexture.create(4, 2, 2) instanceof cc.RenderTexture"), "true");

    harness.run(nativeOf<Scene>("scene"), 1);
    Sprite* rows = Sprite::create("rows.png");
    ASSERT_NE(rows, nullptr);
    // With its anchor and position at the corner, the 4 by 2 sprite covers the 4 by 2 target pixel
    // for pixel, so the rows of the image can be compared with those of the PNG.
    rows->setAnchorPoint(Vec2(0, 0));
    rows->setPosition(0, 0);
    ASSERT_EQ(eval("target.beginWithClear(0, 0, 0, 1)"), "undefined");
    // The sprite is in no scene; it is visited by hand between the begin and end calls so that its
    // drawing lands in the target. The frames stepped afterwards must come before the images are
    // read.
    rows->visit(harness.director()->getRenderer(), Mat4::IDENTITY, 0);
    ASSERT_EQ(eval("target.endToLua()"), "undefined");
    harness.step(2);

    // The three calls differ only in the flip argument: left out, true and false. Two calls must
    // also give two separate image objects.
    ASSERT_EQ(eval("var i1 = target.newImage(); var i2 = target.newImage(true); var i3 = target.newImage(false);"
                   "i1 instanceof cc.Image && i1 !== i2"),
              "true");
    Image* i1 = nativeOf<Image>("i1");
    Image* i2 = nativeOf<Image>("i2");
    Image* i3 = nativeOf<Image>("i3");
    ASSERT_TRUE(i1 && i2 && i3);
    ASSERT_EQ(i1->getWidth(), 4);
    ASSERT_EQ(i1->getHeight(), 2);
    // Four pixels of four bytes make a row of 16 bytes, so the whole picture is 32 bytes.
    const size_t row = 4 * 4;
    ASSERT_GE(i1->getDataLen(), static_cast<ssize_t>(2 * row));
    EXPECT_EQ(0, std::memcmp(i1->getData(), i2->getData(), 2 * row)) << "no argument is true";
    // Guards the two comparisons that follow: if both rows were the same, an image that was not
    // reversed would pass them as well.
    EXPECT_NE(0, std::memcmp(i1->getData(), i1->getData() + row, row)) << "the two rows differ";
    // Bytes 0 to 15 of the default image equal bytes 16 to 31 of the unflipped one, and the next
    // line checks the other pair.
    EXPECT_EQ(0, std::memcmp(i1->getData(), i3->getData() + row, row));
    EXPECT_EQ(0, std::memcmp(i1->getData() + row, i3->getData(), row));
    // Byte 0 is the red channel of the first pixel; the green row would have 0 there.
    EXPECT_EQ(i1->getData()[0], 255) << "the flipped image starts with the red top row";
}

// saveToFile: the callback gets the render texture's own object and the
// path, only once the file is written; a failed write calls nothing.
struct SceneExtrasRenderTextureArgs {
    // Becomes the suffix of the test's name, so it has to be unique among the rows and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    const char* code;
    // Either the text of the result or "throws: " and the full error message, compared as a whole.
    const char* expected;
};

// GoogleTest uses this to print a row by its name; without it the parameter would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const SceneExtrasRenderTextureArgs& c) { return out << c.name; }

class SceneExtrasRenderTextureRange : public SceneExtrasBinding,
                                      public ::testing::WithParamInterface<SceneExtrasRenderTextureArgs> {};

// Script sizes and pixel formats are checked before anything is allocated:
// only positive sizes and the formats the engine defines get through.
TEST_P(SceneExtrasRenderTextureRange, RefusesOutOfRangeArguments) {
    testing::SceneRenderHarness harness(8, 8);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // The GL context is needed even in a test about refusals, because the accepted rows really
    // create a texture.
    EXPECT_EQ(eval(GetParam().code), GetParam().expected) << GetParam().code;
}

// An unacceptable value is refused with the same text as a wrong argument count, even where the
// count itself fits a form. The rows sit on both sides of the limits: format 4 passes while 21 and
// -1 do not, and 1e12 is more than a 32-bit int can hold. Numeric strings are converted first, so
// '4' and '2' count as sizes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneExtrasRenderTextureRange,
    mosaic_params::Values(
        SceneExtrasRenderTextureArgs{"FormatInRange", "cc.RenderTexture.create(4, 2, 4).getSprite() !== null", "true"},
        SceneExtrasRenderTextureArgs{"FormatAbove", "cc.RenderTexture.create(4, 2, 21)",
                                     "throws: js_mosaic_RenderTexture_create : wrong number of arguments"},
        SceneExtrasRenderTextureArgs{"FormatHuge", "cc.RenderTexture.create(4, 2, 1e9, 0)",
                                     "throws: js_mosaic_RenderTexture_create : wrong number of arguments"},
        SceneExtrasRenderTextureArgs{"FormatNone", "cc.RenderTexture.create(4, 2, -1)",
                                     "throws: js_mosaic_RenderTexture_create : wrong number of arguments"},
        SceneExtrasRenderTextureArgs{"WidthNaN", "cc.RenderTexture.create(NaN, 2)",
                                     "throws: js_mosaic_RenderTexture_create : wrong number of arguments"},
        SceneExtrasRenderTextureArgs{"WidthZero", "cc.RenderTexture.create(0, 2)",
                                     "throws: js_mosaic_RenderTexture_create : wrong number of arguments"},
        SceneExtrasRenderTextureArgs{"HeightNegative", "cc.RenderTexture.create(4, -2, 2)",
                                     "throws: js_mosaic_RenderTexture_create : wrong number of arguments"},
        SceneExtrasRenderTextureArgs{"HeightBeyondInt", "cc.RenderTexture.create(4, 1e12)",
                                     "throws: js_mosaic_RenderTexture_create : wrong number of arguments"},
        SceneExtrasRenderTextureArgs{"NumericStringSize", "cc.RenderTexture.create('4', '2') instanceof cc.RenderTexture",
                                     "true"},
        SceneExtrasRenderTextureArgs{"InitFormatAbove", "new cc.RenderTexture().initWithWidthAndHeight(4, 4, 99)",
                                     "throws: js_mosaic_RenderTexture_initWithWidthAndHeight : wrong number of arguments"},
        SceneExtrasRenderTextureArgs{"InitWidthNaN", "new cc.RenderTexture().initWithWidthAndHeight(NaN, 4, 2)",
                                     "throws: js_mosaic_RenderTexture_initWithWidthAndHeight : wrong number of arguments"},
        SceneExtrasRenderTextureArgs{"InitInRange", "new cc.RenderTexture().initWithWidthAndHeight(4, 4, 2, 0)", "true"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneExtrasBinding, RenderTextureSaveCallsBackAfterTheWrite) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // The process id in the file names keeps test runs that go on at the same time from meeting
    // each other's files.
    const std::string pid = std::to_string(getpid());
    const std::string a = "saved_a_" + pid + ".png";
    const std::string b = "saved_b_" + pid + ".png";
    // Each call adds one entry to calls: whether the argument is the target, the path, and whether
    // this is the target. The returned true only means the request was taken, as the file is
    // written later.
    ASSERT_EQ(eval("var scene = cc.Scene.create(); var target = cc.RenderTexture.create(4, 4);"
                   "scene.addChild(target); var calls = [];"
                   "function saved(rt, path) { calls.push([rt === target, path, this === target]); }"
                   "target.saveToFile('" + a + "', 'not a format', saved)"),
              "true");
    EXPECT_EQ(eval("calls.length"), "0") << "nothing is written before the frame is drawn";
    harness.run(nativeOf<Scene>("scene"), 2);
    struct stat info;
    EXPECT_EQ(stat((root + a).c_str(), &info), 0);
    EXPECT_EQ(eval("calls.length === 1 && calls[0][0] && calls[0][2]"), "true");
    // The script gave a bare name, but the callback receives the full path under the writable
    // root.
    EXPECT_EQ(eval("calls[0][1] === '" + root + a + "'"), "true") << eval("calls[0][1]");

    // The format form with a callback, then a write that fails.
    EXPECT_EQ(eval("target.saveToFile('" + b + "', 1, true, saved)"), "true");
    harness.step(2);
    EXPECT_EQ(stat((root + b).c_str(), &info), 0);
    EXPECT_EQ(eval("calls.length + ':' + (calls[1][1] === '" + root + b + "')"), "2:true");
    // The directory does not exist, so the write must fail, yet the call still returns true: the
    // outcome is known only after the frames, from the missing callback and from
    // getLastSaveSucceeded.
    EXPECT_EQ(eval("target.saveToFile('no_dir_" + pid + "/x.png', 'rgba', saved)"), "true");
    harness.step(2);
    EXPECT_EQ(eval("calls.length"), "2") << "no callback for a file that was not written";
    EXPECT_FALSE(nativeOf<RenderTexture>("target")->getLastSaveSucceeded());
    // (name, false, callback): false is format 0, the function is taken as isRGBA.
    EXPECT_EQ(eval("target.saveToFile('" + a + "', false, saved)"), "true");
    harness.step(2);
    EXPECT_EQ(eval("calls.length"), "2") << "the function was the flag, not a callback";
}

// A text field made by script holds text and its placeholder colour.
TEST_F(SceneExtrasBinding, TextFieldCountsAndColours) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ASSERT_EQ(eval("var field = cc.TextFieldTTF.create('hint', 'DejaVu Sans', 12); field instanceof cc.TextFieldTTF"),
              "true");
    // The count reaches the script as a string, not a number, so script arithmetic with + would
    // join text: "5" + 1 gives "51".
    EXPECT_EQ(eval("field.appendString('hello'); typeof field.getCharCount() + ':' + field.getCharCount()"),
              "string:5");
    EXPECT_EQ(eval("field.setColorSpaceHolder({r: 1, g: 2, b: 3, a: 4}); var c = field.getColorSpaceHolder();"
                   "[c.r, c.g, c.b, c.a].join(',')"),
              "1,2,3,4");
    EXPECT_EQ(eval("field.setColorSpaceHolder({r: 9, g: 8, b: 7}); var c = field.getColorSpaceHolder();"
                   "[c.r, c.g, c.b, c.a].join(',')"),
              "9,8,7,255") << "without an alpha the three-component form runs: an opaque placeholder";
    EXPECT_EQ(eval("field.setColorSpaceHolder({r: 5, g: 6, b: 7, a: 0}); var c = field.getColorSpaceHolder();"
                   "[c.r, c.g, c.b, c.a].join(',')"),
              "5,6,7,0") << "an explicit alpha of 0 is kept";
    // The prototype holds a = 40 while r, g and b are the object's own, so the alpha is found by
    // ordinary property lookup and not by an own-property test.
    EXPECT_EQ(eval("field.setColorSpaceHolder(Object.create({a: 40}, {r: {value: 1}, g: {value: 2}, b: {value: 3}}));"
                   "var c = field.getColorSpaceHolder(); [c.r, c.g, c.b, c.a].join(',')"),
              "1,2,3,40") << "an inherited alpha counts as present";
    EXPECT_EQ(eval("field.setColorSpaceHolder(5)"),
              "throws: js_mosaic_TextFieldTTF_setColorSpaceHolder : wrong number of arguments");
    EXPECT_EQ(eval("field.setCursorPosition('2'); field.setCursorFromPoint({x: 0, y: 0}, null)"), "undefined");
    // 0x17C is 380, and keeping its low eight bits leaves 0x7C, or 124, the code of '|'.
    EXPECT_EQ(eval("field.setCursorChar(0x17C); String.fromCharCode(0x7C)"), "|");
    EXPECT_EQ(nativeOf<TextFieldTTF>("field")->getCursorChar(), '|') << "the low byte of the code";
    // Three and five arguments are accepted, four match neither form. The message carries the
    // native method's name, textFieldWithPlaceHolder, although the script called create.
    EXPECT_EQ(eval("cc.TextFieldTTF.create('hint', 'DejaVu Sans', 12, 1)"),
              "throws: js_mosaic_TextFieldTTF_textFieldWithPlaceHolder : wrong number of arguments");
    EXPECT_EQ(eval("cc.TextFieldTTF.create('hint', {width: 50, height: 20}, 1, 'DejaVu Sans', 12) instanceof cc.TextFieldTTF"),
              "true");
    EXPECT_EQ(eval("var f2 = new cc.TextFieldTTF(); f2.initWithPlaceHolder('p', 'DejaVu Sans', 10)"), "true");
    EXPECT_EQ(eval("f2.getPlaceHolder()"), "p");
    EXPECT_EQ(eval("f2.initWithPlaceHolder('p', 'DejaVu Sans', 10, 1)"),
              "throws: js_mosaic_TextFieldTTF_initWithPlaceHolder : wrong number of arguments");
}

// An asynchronous load calls back on the main thread with the texture; an
// unbound request is dropped while the texture is still cached.
TEST_F(SceneExtrasBinding, TextureCacheAsyncLoadCallsBack) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // Width and height differ on purpose, so swapped dimensions would show up in the "8x4" check.
    writeSolidPng("async.png", 8, 4, 0, 255, 0);
    writeSolidPng("dropped.png", 2, 2, 0, 0, 255);
    // The director's scheduler delivers the loads: it ticks with a scene.
    harness.run(Scene::create(), 1);
    // The first callback pushes two entries, the texture and then whether this is the cache, so a
    // length of 2 means it ran once. The other request is unbound before a frame is stepped, and
    // the length of 0 shows that neither load called back during the request itself.
    ASSERT_EQ(eval("var cache = new cc.TextureCache(); var got = []; var dropped = 0;"
                   "cache.addImageAsync('async.png', function (t) { got.push(t); got.push(this === cache); });"
                   "cache.addImageAsync('dropped.png', function () { ++dropped; });"
                   "cache.unbindImageAsync('dropped.png'); got.length"),
              "0");
    // A script-made object lives a frame unless something keeps it.
    TextureCache* cache = nativeOf<TextureCache>("cache");
    ASSERT_NE(cache, nullptr);
    cache->retain();
    // Balances the retain above when the test ends, also when a failing ASSERT returns early.
    struct Keep {
        Ref* ref;
        ~Keep() { ref->release(); }
    } keep{cache};
    // Waiting for the dropped picture to be in the cache matters: only then has its load finished,
    // and only then does a count of 0 prove that the callback was removed and not just late.
    ASSERT_TRUE(stepUntil(harness, "got.length === 2 && cache.getTextureForKey('dropped.png') !== null"))
        << eval("got.length");
    EXPECT_EQ(eval("got[0] instanceof cc.Texture2D && got[0].getPixelsWide() + 'x' + got[0].getPixelsHigh()"), "8x4");
    EXPECT_EQ(eval("got[1]"), "true") << "the cache is the callback's this";
    // Two more frames give a callback that was still queued the chance to show itself.
    harness.step(2);
    EXPECT_EQ(eval("dropped"), "0");
    EXPECT_EQ(eval("cache.getTextureForKey('async.png') === got[0]"), "true");
    // The pushed texture is read as got[2] in the same evaluation, with no frame between, so the
    // callback must have run inside the call.
    EXPECT_EQ(eval("cache.addImageAsync('async.png', function (t) { got.push(t); }); got[2] === got[0]"), "true")
        << "a cached file calls back at once";
    EXPECT_EQ(eval("cache.getTextureFilePath(got[0]).indexOf('async.png') >= 0"), "true");
    EXPECT_EQ(eval("cache.waitForQuit()"), "undefined");
}

}  // namespace scene_extras_binding_test
}  // namespace mosaic
