/*
 * Runs short scripts against the bindings of ccui.VideoPlayer and compares the text that comes
 * back with an expected string. The fixture adds the video registrations to those of its base
 * host, and eval() turns a script's result, or its exception after a "throws: " prefix, into text.
 * A table of scripts drives one parameterised test. A separate test takes the native player behind
 * a script variable and raises play events on it from C++, with no script call around them; it
 * relies on script globals lasting from one eval() to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_video_auto.h"
#include "engine/scripting/js-bindings/manual/experimental/jsb_mosaic_experimental_video_manual.h"
#include "engine/ui/VideoPlayer.h"
#include "tests/scripting/UiBindingTestSupport.h"
#include "tests/support/DirectorTeardown.h"

namespace mosaic {
namespace video_player_bindings_test {

using experimental::ui::VideoPlayer;

// The host itself (core, eval(), nativeOf()) comes from UiBindingHostTest; this class only decides
// what more is registered and what is shut down once the host is gone.
class VideoPlayerBindings : public UiBindingHostTest {
protected:
    // The base registrations go in ahead of the video ones, since the player's prototype inherits
    // from ccui.Widget. The generated registration comes before the manual one, and the
    // methodTable case expects addEventListener after all other methods, so keep this order.
    void registerMore() override {
        UiBindingHostTest::registerMore();
        core->addRegisterCallback(js_mosaic_experimental_video_register_all);
        core->addRegisterCallback(js_mosaic_experimental_video_register_manual);
    }
    // The players' views run on the director's scheduler.
    void afterHostTearDown() override { testing::endSharedDirector(); }
};

using VideoBindingCase = UiScriptCase;

// VideoPlayerBindings already derives from ::testing::Test, so only the parameter interface is
// mixed in. TestWithParam would bring in a second ::testing::Test base.
class VideoPlayerBindingCalls : public VideoPlayerBindings, public ::testing::WithParamInterface<VideoBindingCase> {};

// GoogleTest sets the fixture up and tears it down around each row, so a row's script has to
// create every player it uses.
TEST_P(VideoPlayerBindingCalls, GiveTheirResultOrError) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// Errors are matched in full, including whether the text names the bound function: play(1) does,
// addEventListener() does not. Number arguments follow script conversion: '2.5' becomes 2.5 and
// seekTo returns undefined, while {} becomes NaN and is refused just as NaN is. In methodTable an
// entry is a name and its declared argument count, such as seekTo/1. Object.keys lists string keys
// in the order they were added, so adding, removing or moving a binding changes that expected
// string.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoPlayerBindingCalls,
    mosaic_params::Values(
        // The class: under ccui, a widget, no script subclassing.
        VideoBindingCase{"classInCcui", "typeof ccui.VideoPlayer + ':' + (ccui.VideoPlayer.prototype instanceof "
                                        "ccui.Widget) + ':' + (ccui.VideoPlayer.create() instanceof cc.Node)",
                         "function:true:true"},
        VideoBindingCase{"prototypeProperties", "var p = ccui.VideoPlayer.prototype; p._className + ':' + "
                                                "p.__nativeObj + ':' + p.__is_ref",
                         "VideoPlayer:true:true"},
        VideoBindingCase{"noExtendNoCtorNoPause",
                         "var p = ccui.VideoPlayer.prototype; [typeof ccui.VideoPlayer.extend, p.hasOwnProperty('ctor'),"
                         " p.hasOwnProperty('pause'), p.hasOwnProperty('resume')].join(',')",
                         "undefined,false,false,false"},
        // The method table: names, declared counts and order.
        VideoBindingCase{"methodTable",
                         "var p = ccui.VideoPlayer.prototype; Object.keys(p).filter(function (k) {"
                         " return typeof p[k] === 'function'; }).map(function (k) { return k + '/' + p[k].length; })"
                         ".join(',') + ' create/' + ccui.VideoPlayer.create.length",
                         "getFileName/0,getURL/0,play/0,setKeepAspectRatioEnabled/1,stop/0,setFullScreenEnabled/1,"
                         "setFileName/1,setURL/1,isKeepAspectRatioEnabled/0,onPlayEvent/1,isFullScreenEnabled/0,"
                         "isPlaying/0,seekTo/1,addEventListener/1 create/0"},
        // Creation.
        VideoBindingCase{"createWithArgument", "ccui.VideoPlayer.create(1)",
                         "throws: js_mosaic_experimental_video_VideoPlayer_create : wrong number of arguments"},
        VideoBindingCase{"createMakesNewObjects", "ccui.VideoPlayer.create() !== ccui.VideoPlayer.create()", "true"},
        VideoBindingCase{"newBuildsAPlayer", "var v = new ccui.VideoPlayer(); v.isPlaying() + ':[' + v.getURL() + ']'",
                         "false:[]"},
        // Sources and settings.
        VideoBindingCase{"fileNameAfterURL",
                         "var v = ccui.VideoPlayer.create(); v.setURL('file:///nowhere/clip.ogv'); v.getFileName()",
                         "file:///nowhere/clip.ogv"},
        VideoBindingCase{"numberAsURL", "var v = ccui.VideoPlayer.create(); v.setURL(12); v.getURL()", "12"},
        VideoBindingCase{"nullURL", "ccui.VideoPlayer.create().setURL(null)",
                         "throws: js_mosaic_experimental_video_VideoPlayer_setURL : Error processing arguments"},
        VideoBindingCase{"keepAspectTruthiness",
                         "var v = ccui.VideoPlayer.create(); v.setKeepAspectRatioEnabled('yes'); var a = "
                         "v.isKeepAspectRatioEnabled(); v.setKeepAspectRatioEnabled(0); a + ':' + "
                         "v.isKeepAspectRatioEnabled()",
                         "true:false"},
        VideoBindingCase{"fullScreen", "var v = ccui.VideoPlayer.create(); v.setFullScreenEnabled(1); "
                                       "v.isFullScreenEnabled()",
                         "true"},
        VideoBindingCase{"playWithoutSource", "var v = ccui.VideoPlayer.create(); v.play(); v.stop(); v.isPlaying()",
                         "false"},
        // Conversions and counts.
        VideoBindingCase{"seekToNumericString", "ccui.VideoPlayer.create().seekTo('2.5')", "undefined"},
        VideoBindingCase{"seekToObject", "ccui.VideoPlayer.create().seekTo({})",
                         "throws: js_mosaic_experimental_video_VideoPlayer_seekTo : Error processing arguments"},
        VideoBindingCase{"seekToNaN", "ccui.VideoPlayer.create().seekTo(NaN)",
                         "throws: js_mosaic_experimental_video_VideoPlayer_seekTo : Error processing arguments"},
        VideoBindingCase{"onPlayEventWord", "ccui.VideoPlayer.create().onPlayEvent('x')",
                         "throws: js_mosaic_experimental_video_VideoPlayer_onPlayEvent : Error processing arguments"},
        VideoBindingCase{"playWithArgument", "ccui.VideoPlayer.create().play(1)",
                         "throws: js_mosaic_experimental_video_VideoPlayer_play : wrong number of arguments: 1, "
                         "was expecting 0"},
        VideoBindingCase{"getterOnPrototype", "ccui.VideoPlayer.prototype.isPlaying()",
                         "throws: js_mosaic_experimental_video_VideoPlayer_isPlaying : Invalid Native Object"},
        VideoBindingCase{"getterOnOtherWidget", "ccui.VideoPlayer.prototype.isPlaying.call(ccui.Widget.create())",
                         "throws: js_mosaic_experimental_video_VideoPlayer_isPlaying : Invalid Native Object"},
        // The listener.
        VideoBindingCase{"onPlayEventReachesListener",
                         "var v = ccui.VideoPlayer.create(); var got = [];"
                         " v.addEventListener(function (s, e) { got.push((s === v) + '/' + (this === v) + '/' + e); });"
                         " v.onPlayEvent(1); var paused = v.isPlaying(); v.onPlayEvent(0);"
                         " got.join(',') + ':' + paused + ':' + v.isPlaying()",
                         "true/true/1,true/true/0:false:true"},
        VideoBindingCase{"listenerReplaced",
                         "var v = ccui.VideoPlayer.create(); var got = [];"
                         " v.addEventListener(function (s, e) { got.push('a' + e); });"
                         " v.addEventListener(function (s, e) { got.push('b' + e); }); v.onPlayEvent(3); got.join()",
                         "b3"},
        VideoBindingCase{"listenerWithoutArgument", "ccui.VideoPlayer.create().addEventListener()",
                         "throws: wrong number of arguments: 0, was expecting 1"},
        VideoBindingCase{"listenerWithTwoArguments",
                         "ccui.VideoPlayer.create().addEventListener(function () {}, 1)",
                         "throws: wrong number of arguments: 2, was expecting 1"},
        VideoBindingCase{"listenerOnPrototype", "ccui.VideoPlayer.prototype.addEventListener(function () {})",
                         "throws: Invalid Native Object"},
        VideoBindingCase{"listenerOnSprite",
                         "ccui.VideoPlayer.prototype.addEventListener.call(new cc.Sprite(), function () {})",
                         "throws: Invalid Native Object"}));

// The native side must survive a listener that throws: the exception ends up in the core's last
// error, and later events are still delivered.
TEST_F(VideoPlayerBindings, NativeEventsReachTheListenerAndAThrowingListenerIsReported) {
    // The listener records the event before it may throw, so event 1 shows up in got even though
    // that call fails. Both v and got are globals because the last check reads them from another
    // script.
    ASSERT_EQ(eval("var v = ccui.VideoPlayer.create(); var got = [];"
                   " v.addEventListener(function (s, e) { got.push(e); if (e === 1) throw new Error('boom'); });"
                   " 'ok'"),
              "ok");
    VideoPlayer* player = nativeOf<VideoPlayer>("v");
    ASSERT_NE(player, nullptr);
    // The extra reference keeps the player alive through the native calls, whatever the script
    // side does with its own. It is taken after the null check, and no ASSERT stands between it
    // and release(), so a failed expectation cannot skip the release.
    player->retain();
    // Clears any earlier message, so that "boom" can only come from the events raised below.
    core->clearLastError();
    player->onPlayEvent(0);
    player->onPlayEvent(1);
    // Read straight after event 1 and before the next events, which might change the last error.
    EXPECT_NE(core->getLastError().find("boom"), std::string::npos) << core->getLastError();
    player->onPlayEvent(2);
    player->onPlayEvent(3);
    // isPlaying() follows the events too: event 0 turns it true and event 1 turns it false, as the
    // onPlayEventReachesListener case shows, and it is still false after 2 and 3.
    EXPECT_EQ(eval("got.join() + ':' + v.isPlaying()"), "0,1,2,3:false") << "the listener still gets every event";
    player->release();
}

}  // namespace video_player_bindings_test
}  // namespace mosaic
