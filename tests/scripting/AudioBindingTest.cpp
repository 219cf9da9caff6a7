/*
 * Drives the two audio engines through their script bindings: jsb.AudioEngine with its profiles
 * and finish callbacks, and the simpler cc.AudioEngine. The engine tests play a small generated
 * clip with a null output driver and tick the scheduler by hand until callbacks arrive. The simple
 * engine's calls are checked against a recording subclass bound to scripts as `recorder`, which
 * shows exactly what arguments get through. Because both engines outlive a single test, the
 * fixture shuts them down and resets the audio session around each one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/audio/linux/AudioSession.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_audioengine_auto.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/scripting/ToneWavFixture.h"

namespace mosaic {
namespace audio_binding_test {

void audioBindingRegister(JSContext* cx, JS::HandleObject global) { js_mosaic_audioengine_register_all(cx, global); }

// A simple engine that records what reaches it, bound to a script object
// as the instance of cc.AudioEngine would be.
class RecordingSimpleAudio : public simpleaudio::SimpleAudioEngine {
public:
    // Writes the call as one line of text. Streams print bool as 0 or 1 and floats without
    // trailing zeros, so a looped effect at pitch 2 reads "playEffect a.wav 1 2 0 1".
    unsigned int playEffect(const char* path, bool loop, float pitch, float pan, float gain) override {
        std::ostringstream out;
        out << "playEffect " << path << " " << loop << " " << pitch << " " << pan << " " << gain;
        calls.push_back(out.str());
        return nextId;
    }
    void stopEffect(unsigned int id) override { calls.push_back("stopEffect " + std::to_string(id)); }
    void stopBackgroundMusic(bool releaseData) override {
        calls.push_back(std::string("stopBackgroundMusic ") + (releaseData ? "1" : "0"));
    }
    void playBackgroundMusic(const char* path, bool loop) override {
        calls.push_back(std::string("playBackgroundMusic ") + path + " " + (loop ? "1" : "0"));
    }
    void setEffectsVolume(float volume) override {
        // A stream rather than std::to_string, which would turn 0.5 into 0.500000.
        std::ostringstream out;
        out << "setEffectsVolume " << volume;
        calls.push_back(out.str());
    }

    // One entry for each call that arrives, in order, so both the number of calls and their text
    // can be checked.
    std::vector<std::string> calls;
    // The id playEffect hands back. Tests change it to see how a particular value travels to the
    // script.
    unsigned int nextId = 7;
};

class AudioBinding : public CoreBindingHostTest {
protected:
    void SetUp() override {
        // OpenAL Soft mixes into nothing: no sound device is needed.
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        // Engine and session are shared by the whole process, so whatever an earlier test left in
        // them is cleared before the host starts.
        experimental::AudioEngine::end();
        AudioSession::getInstance()->reset();
        CoreBindingHostTest::SetUp();
        testing::writeToneWav(root + "deal.wav", 0.15, 440.0, 12000.0);
        // Forgets earlier file lookups, so 'deal.wav' resolves to the file just written and not to
        // a remembered result.
        FileUtils::getInstance()->purgeCachedEntries();
    }
    // Scripts go first, so no script object is left to call into an engine while the engines are
    // being ended.
    void TearDown() override {
        CoreBindingHostTest::TearDown();
        experimental::AudioEngine::end();
        simpleaudio::SimpleAudioEngine::end();
        // The predicate never holds, so this simply ticks the scheduler for about 30 ms. Work the
        // engines left for the main thread gets a chance to run before the session is reset.
        pumpUntil([] { return false; }, 0.03);
        AudioSession::getInstance()->reset();
    }
    void registerMore() override {
        // The base registration is kept and runs first; the audio classes are added after it.
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(audioBindingRegister);
    }

    // Scheduler ticks (the engine's main-thread work) until pred holds.
    bool pumpUntil(const std::function<bool()>& pred, double seconds) {
        // Uses the steady clock, so a change of the system time cannot shorten or stretch the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        while (true) {
            // Ticks before testing, so even a limit of zero seconds gives one update and one
            // check. The predicate is also asked before the deadline, so a result that arrives in
            // the last pass still counts.
            scheduler->update(0.016f);
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Leaves the audio threads time to make progress instead of spinning. The 16 ms given
            // to the scheduler is a fixed step and not the time that really passed.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void bindRecorder() {
        JS::RootedObject g(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, g);
        // Bound under the base type, so the script object gets the engine's class and methods,
        // while the virtual calls land in the recorder.
        JS::RootedValue v(cx, JS::ObjectOrNullValue(js_get_or_create_jsobject<simpleaudio::SimpleAudioEngine>(cx, &recorder)));
        ASSERT_TRUE(v.isObject());
        ASSERT_TRUE(JS_SetProperty(cx, g, "recorder", v));
    }

    // A plain member and not a counted object. GoogleTest destroys the fixture after TearDown, so
    // the recorder outlives the script object that points to it.
    RecordingSimpleAudio recorder;
};

struct AudioScriptCase {
    // Becomes the suffix of the test name, so it must be unique within its table and contain only
    // characters GoogleTest accepts in names.
    const char* name;
    const char* script;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const AudioScriptCase& c) { return out << c.name; }

class AudioBindingScript : public AudioBinding, public ::testing::WithParamInterface<AudioScriptCase> {};

TEST_P(AudioBindingScript, GivesTheResult) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// An id of 0 or more means playing, -1 means refused or unknown: with maxInstances at 1 the second
// looping play gives -1. In the preload row for a missing file `got` is read in the same script,
// so the callback must run before control returns to the event loop. A limit of 0 instances is
// refused and the earlier 5 stays. After end() the engine's default profile object throws on
// access, while a profile made by script still answers.
const AudioScriptCase kAudioEngineCases[] = {
    {"PlayDefaults",
     "var id = jsb.AudioEngine.play2d('deal.wav'); [id >= 0, jsb.AudioEngine.isLoop(id),"
     " jsb.AudioEngine.getVolume(id)].join()",
     "true,false,1"},
    {"PlayLoopHalfVolume",
     "var id = jsb.AudioEngine.play2d('deal.wav', true, 0.5); [jsb.AudioEngine.isLoop(id),"
     " jsb.AudioEngine.getVolume(id)].join()",
     "true,0.5"},
    {"PlayNullProfile", "jsb.AudioEngine.play2d('deal.wav', false, 1, null) >= 0", "true"},
    {"PlayMissingFile", "jsb.AudioEngine.play2d('no-such.wav')", "-1"},
    {"ProfileLimitApplies",
     "var p = new jsb.AudioProfile(); p.name = 'deal'; p.maxInstances = 1;"
     " var a = jsb.AudioEngine.play2d('deal.wav', true, 1, p); var b = jsb.AudioEngine.play2d('deal.wav', true, 1, p);"
     " (a >= 0) + ':' + b",
     "true:-1"},
    // A number is an audio id, a string a profile name.
    {"GetProfileByIdNumber",
     "var p = new jsb.AudioProfile(); p.name = 'chips';"
     " var id = jsb.AudioEngine.play2d('deal.wav', true, 1, p); var q = jsb.AudioEngine.getProfile(id);"
     " (q !== null) + ':' + (q && q.name)",
     "true:chips"},
    {"GetProfileByName",
     "var p = new jsb.AudioProfile(); p.name = 'chips'; p.maxInstances = 4; jsb.AudioEngine.play2d('deal.wav', true, 1, p);"
     " var q = jsb.AudioEngine.getProfile('chips'); q.name + ':' + q.maxInstances + ':' + (q !== p)",
     "chips:4:true"},
    {"GetProfileNumericNameNeedsAString",
     "var p = new jsb.AudioProfile(); p.name = '5'; var id = jsb.AudioEngine.play2d('deal.wav', true, 1, p);"
     " (jsb.AudioEngine.getProfile('5').name) + ':' + (id === 5 ? 'skip' : String(jsb.AudioEngine.getProfile(5)))",
     "5:null"},
    {"GetProfileUnknown", "String(jsb.AudioEngine.getProfile('nope')) + String(jsb.AudioEngine.getProfile(12345))",
     "nullnull"},
    {"DefaultProfileSameObject", "jsb.AudioEngine.getDefaultProfile() === jsb.AudioEngine.getDefaultProfile()",
     "true"},
    {"PreloadMissingCallsBackAtOnce",
     "var got = 'not called'; var r = jsb.AudioEngine.preload('no-such.wav', function (ok) { got = ok; });"
     " got + ':' + r",
     "false:undefined"},
    {"PreloadWithoutFunction", "String(jsb.AudioEngine.preload('deal.wav', 3)) + String(jsb.AudioEngine.preload('deal.wav'))",
     "undefinedundefined"},
    {"MaxInstances", "jsb.AudioEngine.setMaxAudioInstance(5) + ':' + jsb.AudioEngine.getMaxAudioInstance() + ':' +"
                     " jsb.AudioEngine.setMaxAudioInstance(0) + ':' + jsb.AudioEngine.getMaxAudioInstance()",
     "true:5:false:5"},
    {"StateOfUnknownId", "jsb.AudioEngine.getState(4242)", "-1"},
    {"EndUnbindsTheDefaultProfile",
     "var d = jsb.AudioEngine.getDefaultProfile(); jsb.AudioEngine.end();"
     " var t; try { d.name; t = 'read'; } catch (e) { t = e.message; } t",
     "js_mosaic_audioengine_AudioProfile_get_name : Invalid Native Object"},
    {"EndKeepsScriptMadeProfiles",
     "var p = new jsb.AudioProfile(); p.name = 'mine'; jsb.AudioEngine.getDefaultProfile(); jsb.AudioEngine.end(); p.name",
     "mine"},
};
INSTANTIATE_TEST_SUITE_P(AudioEngine, AudioBindingScript, mosaic_params::ValuesIn(kAudioEngineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioBinding, FinishCallbackGetsTheIdAndPath) {
    ASSERT_EQ(eval("var finished = null; var id = jsb.AudioEngine.play2d('deal.wav');"
                   "jsb.AudioEngine.setFinishCallback(id, function (i, path) { finished = [i === id, path, this]; });"
                   "id >= 0"),
              "true");
    // Each tick may deliver the finish event, and the predicate asks the script after each one.
    // The five seconds only bound a failing run.
    ASSERT_TRUE(pumpUntil([this] { return eval("finished !== null") == "true"; }, 5.0)) << "the clip never finished";
    // The callback gets the path as the script gave it, without the test's root folder, and runs
    // with jsb.AudioEngine as `this`.
    EXPECT_EQ(eval("finished[0] + ':' + finished[1] + ':' + (finished[2] === jsb.AudioEngine)"), "true:deal.wav:true");
}

TEST_F(AudioBinding, RemovedFinishCallbackDoesNotRun) {
    ASSERT_EQ(eval("var calls = 0; var id = jsb.AudioEngine.play2d('deal.wav');"
                   "jsb.AudioEngine.setFinishCallback(id, function () { ++calls; });"
                   "jsb.AudioEngine.setFinishCallback(id, null); id >= 0"),
              "true");
    // Waits until the id is unknown to the engine, which reports -1 for it. Checking the counter
    // earlier would prove nothing, because the clip could still be playing.
    ASSERT_TRUE(pumpUntil([this] { return eval("jsb.AudioEngine.getState(id)") == "-1"; }, 5.0));
    EXPECT_EQ(eval("calls"), "0");
}

// Script-made profiles are owned by their objects: collected with them, so
// their bindings do not pile up.
TEST_F(AudioBinding, ScriptMadeProfilesAreCollected) {
    // Collects leftovers first, so the count taken next is a steady baseline.
    fullAndShrinkingGC();
    const size_t before = jsb_proxy_count();
    ASSERT_EQ(eval("var made = []; for (var i = 0; i < 64; ++i) { made.push(new jsb.AudioProfile()); made[i].name = 'n' + i; }"
                   " made[63].name"),
              "n63");
    // One binding for each profile, all still reachable through the `made` array.
    EXPECT_EQ(jsb_proxy_count(), before + 64);
    // The array was the only thing holding the profiles. Ending on `true` keeps the script's own
    // result from referring to one of them.
    ASSERT_EQ(eval("made = null; true"), "true");
    fullAndShrinkingGC();
    EXPECT_EQ(jsb_proxy_count(), before);
    // The engine's own profile stays bound while the engine keeps it.
    ASSERT_EQ(eval("var kept = jsb.AudioEngine.getDefaultProfile(); kept = null; true"), "true");
    fullAndShrinkingGC();
    // Writing and reading through a freshly fetched object shows that the collection above did not
    // break the engine's profile or its binding.
    EXPECT_EQ(eval("var again = jsb.AudioEngine.getDefaultProfile(); again.maxInstances = 2;"
                   " jsb.AudioEngine.getDefaultProfile() === again"),
              "true");
}

TEST_F(AudioBinding, SimpleEngineInstanceAndEnd) {
    // Repeated calls give the same script object. Its class name is the native one, although
    // scripts reach it as cc.AudioEngine.
    EXPECT_EQ(eval("var a = cc.AudioEngine.getInstance(); (a === cc.AudioEngine.getInstance()) + ':' + a._className"),
              "true:SimpleAudioEngine");
    EXPECT_EQ(eval("a.setEffectsVolume(0.25); a.getEffectsVolume()"), "0.25");
    // Ending the engine unbinds the object the script still holds, so a later call throws instead
    // of reaching a destroyed engine.
    EXPECT_EQ(eval("cc.AudioEngine.end(); var t; try { a.getEffectsVolume(); t = 'reached'; } catch (e) { t = e.message; } t"),
              "js_mosaic_SimpleAudioEngine_getEffectsVolume : Invalid Native Object");
    // A new instance gets a new script object; the old one is not revived.
    EXPECT_EQ(eval("var b = cc.AudioEngine.getInstance(); (b !== a) + ':' + typeof b.getEffectsVolume()"),
              "true:number");
}

// A restart defines the classes again; the engine keeps its profile, and
// the new runtime gets a new object for it.
TEST_F(AudioBinding, RestartRebindsTheEngineProfile) {
    // Leaves two marks: a value in the native profile, which should survive the restart, and a
    // property on the script global, which should not.
    ASSERT_EQ(eval("jsb.AudioEngine.getDefaultProfile().maxInstances = 3; this.before = jsb.AudioProfile; true"), "true");
    // Fatal failures inside the helper return only from the helper, so this wrapper is needed to
    // stop the test when the restart fails.
    ASSERT_NO_FATAL_FAILURE(restartHost());
    EXPECT_EQ(eval("typeof this.before + ':' + typeof jsb.AudioProfile"), "undefined:function");
    EXPECT_EQ(eval("var d = jsb.AudioEngine.getDefaultProfile(); (d instanceof jsb.AudioProfile) + ':' + d.maxInstances"),
              "true:3");
    // Unbinding at the end of the engine must also work for the object created after the restart.
    EXPECT_EQ(eval("jsb.AudioEngine.end(); var t; try { d.maxInstances; } catch (e) { t = e.message; } t"),
              "js_mosaic_audioengine_AudioProfile_get_maxInstances : Invalid Native Object");
}

TEST_F(AudioBinding, NeitherEngineCanBeConstructed) {
    EXPECT_EQ(eval("new jsb.AudioEngine()"), "throws: jsb.AudioEngine cannot be constructed with new");
    EXPECT_EQ(eval("new cc.AudioEngine()"), "throws: cc.AudioEngine cannot be constructed with new");
    EXPECT_EQ(eval("typeof new jsb.AudioProfile()"), "object");
}

struct SimpleAudioCallCase {
    const char* name;
    const char* script;
    // The exact line the recorder should hold, including arguments the script left out.
    const char* call;
    const char* result;
};

std::ostream& operator<<(std::ostream& out, const SimpleAudioCallCase& c) { return out << c.name; }

class SimpleAudioBindingCall : public AudioBinding, public ::testing::WithParamInterface<SimpleAudioCallCase> {};

TEST_P(SimpleAudioBindingCall, ReachesTheEngineWithTheDefaults) {
    bindRecorder();
    // Larger than 2147483647, the top of a signed 32-bit int, so an id squeezed through a signed
    // type on its way to the script would come back negative.
    recorder.nextId = 3000000000u;
    EXPECT_EQ(eval(GetParam().script), GetParam().result);
    // Fatal, because the next line reads the first entry and there would be none if the call had
    // not arrived.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], GetParam().call);
}

// The first row shows the defaults for omitted arguments: no loop, pitch 1, pan 0 and gain 1,
// recorded as "0 1 0 1". A number is accepted for the loop flag, with 0 as false. The large id is
// checked in both directions, as a return value and as an argument to stopEffect. The music calls
// have shorter script names than the native methods they reach.
const SimpleAudioCallCase kSimpleAudioCalls[] = {
    {"EffectPathOnly", "recorder.playEffect('a.wav')", "playEffect a.wav 0 1 0 1", "3000000000"},
    {"EffectLoopPitch", "recorder.playEffect('a.wav', true, 2)", "playEffect a.wav 1 2 0 1", "3000000000"},
    {"EffectAll", "recorder.playEffect('a.wav', 0, 0.5, -1, 0.25)", "playEffect a.wav 0 0.5 -1 0.25", "3000000000"},
    {"StopLargeId", "recorder.stopEffect(3000000000)", "stopEffect 3000000000", "undefined"},
    {"StopMusicDefault", "recorder.stopMusic()", "stopBackgroundMusic 0", "undefined"},
    {"StopMusicRelease", "recorder.stopMusic(true)", "stopBackgroundMusic 1", "undefined"},
    {"PlayMusicDefault", "recorder.playMusic('m.wav')", "playBackgroundMusic m.wav 0", "undefined"},
    {"PlayMusicLoop", "recorder.playMusic('m.wav', true)", "playBackgroundMusic m.wav 1", "undefined"},
    {"EffectsVolume", "recorder.setEffectsVolume(0.5)", "setEffectsVolume 0.5", "undefined"},
};
INSTANTIATE_TEST_SUITE_P(Calls, SimpleAudioBindingCall, mosaic_params::ValuesIn(kSimpleAudioCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// Refused arguments never reach the engine.
TEST_F(AudioBinding, RefusedSimpleAudioCallsDoNotReachTheEngine) {
    bindRecorder();
    // `t` is a global that the following scripts reuse. If one of them did not throw, the previous
    // message would still be in it, and since neighbouring messages differ the check would fail
    // all the same.
    EXPECT_EQ(eval("var t; try { recorder.playEffect('a.wav', false, NaN); } catch (e) { t = e.message; } t"),
              "js_mosaic_SimpleAudioEngine_playEffect : Error processing arguments");
    EXPECT_EQ(eval("try { recorder.playEffect(); } catch (e) { t = e.message; } t"),
              "js_mosaic_SimpleAudioEngine_playEffect : wrong number of arguments: 0, was expecting 1");
    // The expected count named in the message is the smallest accepted one, so six arguments give
    // the same "expecting 1" as none.
    EXPECT_EQ(eval("try { recorder.playEffect('a', 1, 1, 1, 1, 1); } catch (e) { t = e.message; } t"),
              "js_mosaic_SimpleAudioEngine_playEffect : wrong number of arguments: 6, was expecting 1");
    // The message carries the native function's name, not the name stopMusic that the script used.
    EXPECT_EQ(eval("try { recorder.stopMusic(1, 2); } catch (e) { t = e.message; } t"),
              "js_mosaic_SimpleAudioEngine_stopBackgroundMusic : wrong number of arguments: 2, was expecting 0");
    EXPECT_EQ(eval("try { recorder.stopEffect({}); } catch (e) { t = e.message; } t"),
              "js_mosaic_SimpleAudioEngine_stopEffect : Error processing arguments");
    // Checked once at the end, so it covers all five refused calls above.
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace audio_binding_test
}  // namespace mosaic
