/*
 * Checks the static AudioEngine interface against a working OpenAL context: start limits, volume,
 * states, seeking, caching, failed loads, shutdown and interruptions. Most tests start a sound,
 * then pump this thread until a state or callback arrives, because loads and starts are reported
 * on a later tick. AudioEngineProbe gives access to the back end, so a test can compare what the
 * engine reports with the OpenAL source itself. The engine and the AudioDevice hooks are shared by
 * the whole process, which is why the tests without a device or library call end() first and put
 * the hooks back afterwards.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AudioEngineTestSupport.h"
#include "engine/audio/AudioCache.h"
#include "engine/audio/linux/AudioDevice.h"
#include "engine/audio/linux/AudioFileReader.h"

namespace mosaic {
namespace audio_engine_test {

using experimental::AudioEngine;
using experimental::AudioInstanceState;
using experimental::AudioProfile;
using audiotest::AudioEngineProbe;
using audiotest::pumpFor;
using audiotest::pumpUntil;
using audiotest::ToneSpec;

// Adds nothing to the fixture; it gives the limit tests a suite name of their own.
class AudioEngineLimits : public audiotest::AudioEngineFixture {};

// A limit to request and whether setMaxAudioInstance should take it.
struct MaxInstanceCase {
    int value;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case is printed as raw bytes.
void PrintTo(const MaxInstanceCase& c, std::ostream* os) { *os << "max " << c.value; }

// Needs no sound, only the engine's static limit, so it does without the audio fixture.
class AudioEngineSetMaxInstance : public ::testing::TestWithParam<MaxInstanceCase> {};

TEST_P(AudioEngineSetMaxInstance, AcceptsOneToTwentyFour) {
    // 7 is a valid limit that no case uses, so it shows whether a refused value changed anything:
    // after 25 the limit must still read 7, after 24 it must read 24.
    ASSERT_TRUE(AudioEngine::setMaxAudioInstance(7));
    EXPECT_EQ(AudioEngine::setMaxAudioInstance(GetParam().value), GetParam().accepted);
    EXPECT_EQ(AudioEngine::getMaxAudioInstance(), GetParam().accepted ? GetParam().value : 7);
    // The limit is static and outlasts this test. Leaving it at 1 or 7 would make later tests run
    // out of instances.
    AudioEngine::setMaxAudioInstance(24);
}

// 0 and 25 lie just outside the accepted range, 1 and 24 are its two ends, and -1 stands for the
// negative values.
INSTANTIATE_TEST_SUITE_P(Values, AudioEngineSetMaxInstance,
                         mosaic_params::Values(MaxInstanceCase{0, false}, MaxInstanceCase{25, false},
                                           MaxInstanceCase{-1, false}, MaxInstanceCase{1, true},
                                           MaxInstanceCase{24, true}));

TEST_F(AudioEngineLimits, OneInstanceAtATimeWhenTheLimitIsOne) {
    ASSERT_TRUE(AudioEngine::setMaxAudioInstance(1));
    // Looped, so that it cannot end by itself and give up the single place before the second start
    // is tried.
    const int first = AudioEngine::play2d(twoSeconds(), true);
    ASSERT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(AudioEngine::play2d(twoSeconds(), true), AudioEngine::INVALID_AUDIO_ID);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The message must carry the path exactly as it was passed to play2d.
    EXPECT_NE(out.find("Fail to play " + twoSeconds() + " cause by limited max instance of AudioEngine"),
              std::string::npos)
        << out;
    // The place is free as soon as stop returns: the next start is accepted without a pump in
    // between.
    AudioEngine::stop(first);
    EXPECT_NE(AudioEngine::play2d(twoSeconds(), true), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineLimits, TwentyFifthStartIsRefusedUntilOneStops) {
    std::vector<int> ids;
    for (int i = 0; i < 24; ++i) {
        // The clips are short, so they are looped; one that ended during the loop would free its
        // source and let the 25th start through.
        ids.push_back(AudioEngine::play2d(shortClip(), true));
        ASSERT_NE(ids.back(), AudioEngine::INVALID_AUDIO_ID) << "start " << i;
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(AudioEngine::play2d(shortClip(), true), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("limited max instance of AudioEngine"), std::string::npos);
    // Every one of the 24 sources is taken, so the back end could not go further either.
    EXPECT_EQ(AudioEngineProbe::impl()->getSourcesInUse(), 24);
    // An id from the middle of the list, so the freed place is neither the first nor the last one
    // handed out.
    AudioEngine::stop(ids[5]);
    const int next = AudioEngine::play2d(shortClip(), true);
    EXPECT_NE(next, AudioEngine::INVALID_AUDIO_ID);
    // The next start takes the free place but not the old id, which must stay unknown to the
    // engine.
    EXPECT_EQ(AudioEngine::getState(ids[5]), AudioInstanceState::Error);
}

TEST_F(AudioEngineLimits, ProfileMaximumRefusesTheThirdStart) {
    AudioProfile profile;
    profile.name = "ui";
    // Two live sounds fill this profile although the engine as a whole still has room, so the
    // refusal below can come only from the profile.
    profile.maxInstances = 2;
    ASSERT_NE(AudioEngine::play2d(twoSeconds(), false, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
    const int second = AudioEngine::play2d(twoSeconds(), false, 1.0f, &profile);
    ASSERT_NE(second, AudioEngine::INVALID_AUDIO_ID);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(AudioEngine::play2d(twoSeconds(), false, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("cause by limited max instance of AudioProfile"),
              std::string::npos);
    // Sounds without the profile are not limited by it.
    EXPECT_NE(AudioEngine::play2d(shortClip()), AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(AudioEngine::getProfile(second), nullptr);
    // A profile can be found by the id of a sound that uses it or by its name; an unknown name
    // gives null.
    EXPECT_EQ(AudioEngine::getProfile(second)->name, "ui");
    ASSERT_NE(AudioEngine::getProfile("ui"), nullptr);
    EXPECT_EQ(AudioEngine::getProfile("ui")->maxInstances, 2u);
    EXPECT_EQ(AudioEngine::getProfile("none"), nullptr);
    // Stopping one makes room again.
    AudioEngine::stop(second);
    // One of the two profile sounds is still live, so this start brings the count back to 2, which
    // is allowed.
    EXPECT_NE(AudioEngine::play2d(twoSeconds(), false, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
}

// Seconds on the test clock between two starts, and whether the second start should be accepted.
struct MinDelayCase {
    double secondStartAfter;
    bool accepted;
};

void PrintTo(const MinDelayCase& c, std::ostream* os) { *os << "after " << c.secondStartAfter; }

// The fixture is already a GoogleTest test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in the Test base a second time.
class AudioEngineMinDelay : public audiotest::AudioEngineFixture,
                            public ::testing::WithParamInterface<MinDelayCase> {};

TEST_P(AudioEngineMinDelay, MeasuresFromTheLastAcceptedStart) {
    // The clock reads this variable by reference, so raising it moves the engine's time on without
    // any sleeping.
    double now = 5000.0;
    AudioEngine::setClock([&now] { return now; });
    AudioProfile profile;
    // Profiles outlive the engine; one per case keeps the cases apart.
    profile.name = "delayed" + std::to_string(GetParam().secondStartAfter);
    // The difference must be greater than this value. At 5000.5 exactly 0.5 s have passed and the
    // start is refused. Both numbers are exact in binary, so rounding does not decide the case.
    profile.minDelay = 0.5;
    // The first start always passes: nothing started before.
    ASSERT_NE(AudioEngine::play2d(shortClip(), false, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
    now += GetParam().secondStartAfter;
    ::testing::internal::CaptureStdout();
    const int id = AudioEngine::play2d(shortClip(), false, 1.0f, &profile);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Acceptance and the printed reason are checked together: a refused start must name the
    // minimum delay, an accepted one must not.
    EXPECT_EQ(id != AudioEngine::INVALID_AUDIO_ID, GetParam().accepted);
    EXPECT_EQ(out.find("cause by limited minimum delay") != std::string::npos, !GetParam().accepted) << out;
}

// 0.5 is the delay itself and is still refused; 0.6 is the first case beyond it.
INSTANTIATE_TEST_SUITE_P(Delays, AudioEngineMinDelay,
                         mosaic_params::Values(MinDelayCase{0.3, false}, MinDelayCase{0.5, false},
                                           MinDelayCase{0.6, true}, MinDelayCase{2.0, true}));

TEST_F(AudioEngineLimits, RefusedStartDoesNotMoveTheLastStart) {
    double now = 100.0;
    AudioEngine::setClock([&now] { return now; });
    AudioProfile profile;
    profile.name = "paced";
    profile.minDelay = 0.5;
    ASSERT_NE(AudioEngine::play2d(shortClip(), false, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
    // Only 0.3 s after the accepted start, so this one is refused and the remembered time must
    // stay at 100.0. If it moved to 100.3, the start at 100.6 would be refused as well.
    now = 100.3;
    EXPECT_EQ(AudioEngine::play2d(shortClip(), false, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
    // 0.6 s after the accepted start (0.3 s after the refused one).
    now = 100.6;
    EXPECT_NE(AudioEngine::play2d(shortClip(), false, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineLimits, DefaultProfileLimitsSoundsPlayedWithoutOne) {
    AudioProfile* defaults = AudioEngine::getDefaultProfile();
    ASSERT_NE(defaults, nullptr);
    // Repeated calls must return the same object, because the limit set through this pointer has
    // to be the one the engine checks.
    EXPECT_EQ(AudioEngine::getDefaultProfile(), defaults);
    defaults->maxInstances = 1;
    const int first = AudioEngine::play2d(twoSeconds());
    ASSERT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    // A sound started without a profile belongs to the default one, which is how it comes to be
    // counted there.
    EXPECT_EQ(AudioEngine::getProfile(first), defaults);
    EXPECT_EQ(AudioEngine::play2d(twoSeconds()), AudioEngine::INVALID_AUDIO_ID);
    // Passing the default profile explicitly counts against the same limit as passing none; the
    // first sound already fills it.
    EXPECT_EQ(AudioEngine::play2d(twoSeconds(), false, 1.0f, defaults), AudioEngine::INVALID_AUDIO_ID);
}

// The volume passed to play2d and the value the engine should keep after clamping.
struct VolumeCase {
    float requested;
    float stored;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "volume " << c.requested; }

class AudioEngineVolume : public audiotest::AudioEngineFixture, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioEngineVolume, ClampsToZeroToOneAndPlaysTheClampedGain) {
    const int id = AudioEngine::play2d(twoSeconds(), false, GetParam().requested);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), GetParam().stored);
    // The gain is read from the source once the start has been reported, so it is the gain the
    // sound really plays with.
    ASSERT_TRUE(waitForState(id, AudioInstanceState::Playing));
    ALfloat gain = -1.0f;
    alGetSourcef(AudioEngineProbe::impl()->getSourceForTesting(id), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, GetParam().stored);
    // setVolume clamps the same way.
    AudioEngine::setVolume(id, GetParam().requested + 0.05f);
    // Works out the expected value with the same clamp: 0.4 becomes 0.45, 1.5 becomes 1.55 and is
    // cut to 1.0, and -0.2 becomes -0.15 and is raised to 0.0.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), std::min(1.0f, std::max(0.0f, GetParam().requested + 0.05f)));
}

// One value above the range, one below it, one inside it and the upper end itself.
INSTANTIATE_TEST_SUITE_P(Volumes, AudioEngineVolume,
                         mosaic_params::Values(VolumeCase{1.5f, 1.0f}, VolumeCase{-0.2f, 0.0f}, VolumeCase{0.4f, 0.4f},
                                           VolumeCase{1.0f, 1.0f}));

class AudioEngineControl : public audiotest::AudioEngineFixture {};

TEST_F(AudioEngineControl, SettersWithTheStoredValueDoNotReachTheBackEnd) {
    // Volume 0.5 and no looping are the stored values that the first pair of setter calls below
    // repeats.
    const int id = AudioEngine::play2d(twoSeconds(), false, 0.5f);
    ASSERT_TRUE(waitForState(id, AudioInstanceState::Playing));
    const ALuint source = AudioEngineProbe::impl()->getSourceForTesting(id);
    // Change the source behind the engine's back; an unchanged value must not touch it.
    alSourcef(source, AL_GAIN, 0.9f);
    alSourcei(source, AL_LOOPING, AL_TRUE);
    AudioEngine::setVolume(id, 0.5f);
    AudioEngine::setLoop(id, false);
    ALfloat gain = 0.0f;
    ALint looping = 0;
    alGetSourcef(source, AL_GAIN, &gain);
    alGetSourcei(source, AL_LOOPING, &looping);
    // The values written directly to the source survive, which shows that the setters returned
    // before reaching OpenAL.
    EXPECT_FLOAT_EQ(gain, 0.9f);
    EXPECT_EQ(looping, AL_TRUE);
    // A changed value does.
    AudioEngine::setVolume(id, 0.25f);
    // The stored loop flag is still false, so it has to go through true first; otherwise setting
    // false would again count as unchanged and leave the source looping.
    AudioEngine::setLoop(id, true);
    AudioEngine::setLoop(id, false);
    alGetSourcef(source, AL_GAIN, &gain);
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    EXPECT_EQ(looping, AL_FALSE);
    EXPECT_FALSE(AudioEngine::isLoop(id));
}

TEST_F(AudioEngineControl, StatesFollowPlayPauseResumeStop) {
    const int id = AudioEngine::play2d(twoSeconds());
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    // Until the main thread hears that the source started.
    EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Initializing);
    // While the sound is initializing its length is unknown, its position reads 0 and seeking is
    // refused.
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(id), AudioEngine::TIME_UNKNOWN);
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 0.0f);
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 0.5f));
    // Pausing a sound that has not started is ignored and not remembered: it still reaches Playing
    // below.
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Initializing);

    ASSERT_TRUE(waitForState(id, AudioInstanceState::Playing));
    EXPECT_NEAR(AudioEngine::getDuration(id), 2.0f, 0.001f);
    // The source name is kept because the engine no longer knows the id after stop, while the
    // source's state is still read there.
    const ALuint source = AudioEngineProbe::impl()->getSourceForTesting(id);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Paused);
    ALint state = 0;
    // Asking OpenAL as well shows that the pause reached the source and did not just change the
    // engine's own state.
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PAUSED);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Playing);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);

    bool finished = false;
    AudioEngine::setFinishCallback(id, [&finished](int, const std::string&) { finished = true; });
    AudioEngine::stop(id);
    // stop forgets the id at once, and Error is the answer for an id the engine does not know.
    EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Error);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_NE(state, AL_PLAYING);
    // Gives the engine ticks in which to remove the player. A stopped sound does not count as
    // finished, so its callback must stay silent through them.
    pumpFor(0.2);
    EXPECT_FALSE(finished);
    EXPECT_EQ(AudioEngineProbe::impl()->getPlayerCount(), 0u);
}

TEST_F(AudioEngineControl, PauseAllAndResumeAllSkipSoundsNotStarted) {
    const int a = AudioEngine::play2d(twoSeconds());
    const int b = AudioEngine::play2d(twoSeconds());
    ASSERT_TRUE(waitForState(a, AudioInstanceState::Playing));
    ASSERT_TRUE(waitForState(b, AudioInstanceState::Playing));
    AudioEngine::uncache(shortClip());  // never played: only drops nothing
    // No pump follows before pauseAll, so this sound's start cannot have been reported and it is
    // still initializing when the others are paused.
    const int c = AudioEngine::play2d(largeWhole());
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioInstanceState::Paused);
    EXPECT_EQ(AudioEngine::getState(b), AudioInstanceState::Paused);
    EXPECT_EQ(AudioEngine::getState(c), AudioInstanceState::Initializing);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioInstanceState::Playing);
    EXPECT_EQ(AudioEngine::getState(b), AudioInstanceState::Playing);
}

TEST_F(AudioEngineControl, PauseAndResumeKeepThePosition) {
    const int id = AudioEngine::play2d(twoSeconds());
    ASSERT_TRUE(waitForState(id, AudioInstanceState::Playing));
    // Long enough for the position to move clear of 0, so that keeping it can be told apart from
    // starting again.
    pumpFor(0.3);
    AudioEngine::pause(id);
    const float atPause = AudioEngine::getCurrentTime(id);
    EXPECT_GT(atPause, 0.1f);
    pumpFor(0.3);
    // A paused sound must stand still, so the tolerance is tight although another 0.3 s have gone
    // by.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), atPause, 0.001f);
    AudioEngine::resume(id);
    pumpFor(0.3);
    const float later = AudioEngine::getCurrentTime(id);
    // A restart from 0 would read about 0.3 here, less than the roughly 0.4 needed when the pause
    // came at about 0.3. The upper bound catches a jump forward over the paused time and beyond.
    EXPECT_GT(later, atPause + 0.1f);
    EXPECT_LT(later, atPause + 1.0f);
}

TEST_F(AudioEngineControl, FinishCallbackRunsOnceOnTheMainThreadWithThePathAsPassed) {
    const std::string path = shortClip();
    const int id = AudioEngine::play2d(path);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    int calls = 0;
    // Ids count up from 0, so -2 can only mean that the callback has not run.
    int calledId = -2;
    std::string calledPath;
    bool aliveDuringCallback = false;
    const auto mainThread = std::this_thread::get_id();
    bool onMainThread = false;
    // Finishes are delivered while this thread pumps, so setting the callback after play2d cannot
    // miss the end. It writes to locals by reference, and these must live for as long as it can be
    // called.
    AudioEngine::setFinishCallback(id, [&](int audioID, const std::string& filePath) {
        ++calls;
        calledId = audioID;
        calledPath = filePath;
        // The id is still known during the callback, so user code may query it there; after the
        // callback it is gone.
        aliveDuringCallback = AudioEngine::getState(audioID) != AudioInstanceState::Error;
        onMainThread = std::this_thread::get_id() == mainThread;
    });
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }, 2.0));
    EXPECT_EQ(calledId, id);
    EXPECT_EQ(calledPath, path);
    EXPECT_TRUE(aliveDuringCallback);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Error);
    // More ticks after the finish would bring a second call to light if the player were reported
    // again.
    pumpFor(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AudioEngineProbe::impl()->getPlayerCount(), 0u);
    EXPECT_EQ(AudioEngineProbe::impl()->getSourcesInUse(), 0);
    // With no players left the reaping stops.
    EXPECT_FALSE(AudioEngineProbe::impl()->isUpdateScheduled());
}

TEST_F(AudioEngineControl, FinishCallbackMayUncacheAndStopEverything) {
    const std::string path = shortClip();
    const int id = AudioEngine::play2d(path);
    // Looped, so it is still alive when the first sound ends and only stopAll in the callback can
    // remove it.
    const int other = AudioEngine::play2d(twoSeconds(), true);
    std::string seenAfterUncache;
    int calls = 0;
    AudioEngine::setFinishCallback(id, [&](int, const std::string& filePath) {
        ++calls;
        // Both erase the tables the path came from; the argument must stay valid.
        AudioEngine::uncache(filePath);
        AudioEngine::stopAll();
        seenAfterUncache = filePath;
        // Starting a sound from inside the callback must work too. With the clip finished and the
        // looped sound stopped, it is the one live instance counted at the end.
        AudioEngine::play2d(twoSeconds());
    });
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }, 2.0));
    EXPECT_EQ(seenAfterUncache, path);
    EXPECT_EQ(AudioEngine::getState(other), AudioInstanceState::Error);
    pumpFor(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AudioEngine::getLiveInstanceCount(), 1u);
}

TEST_F(AudioEngineControl, TwoPlaysOfOnePathShareOneCache) {
    const int a = AudioEngine::play2d(twoSeconds());
    const int b = AudioEngine::play2d(twoSeconds());
    // Nothing is pumped between these three requests, so the later ones must find the cache by its
    // path even if it is still loading.
    AudioEngine::preload(twoSeconds());
    EXPECT_EQ(AudioEngineProbe::impl()->getCacheCount(), 1u);
    ASSERT_TRUE(waitForState(a, AudioInstanceState::Playing));
    ASSERT_TRUE(waitForState(b, AudioInstanceState::Playing));
    // The decoded data is shared, but each sound needs a source of its own for its position and
    // state.
    EXPECT_NE(AudioEngineProbe::impl()->getSourceForTesting(a), AudioEngineProbe::impl()->getSourceForTesting(b));
    // A cache that is ready starts the source before play2d returns; the
    // state still changes on a later tick.
    const int c = AudioEngine::play2d(twoSeconds());
    ALint state = 0;
    alGetSourcei(AudioEngineProbe::impl()->getSourceForTesting(c), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    EXPECT_EQ(AudioEngine::getState(c), AudioInstanceState::Initializing);
}

TEST_F(AudioEngineControl, MissingFileIsRefusedAndNamedOnceAndPreloadSaysSo) {
    // A name is named once in a process: a repeated run asks for another.
    static int round = 0;
    const std::string missing = audiotest::tmpDir() + "nowhere-" + std::to_string(++round) + ".wav";
    ::testing::internal::CaptureStdout();
    // A missing file is noticed before anything is decoded, so play2d refuses it directly instead
    // of handing out an id that fails later.
    EXPECT_EQ(AudioEngine::play2d(missing), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "FileUtils: file not found: " + missing + "\n");
    int result = -1;
    ::testing::internal::CaptureStdout();
    AudioEngine::preload(missing, [&result](bool ok) { result = ok ? 1 : 0; });
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "named once";
    // Checked without a pump: for a missing file preload runs its callback before it returns.
    EXPECT_EQ(result, 0);
}

// A machine without a sound device: preload answers failure at once, the
// device is tried once (not on every call), and one line says why.
TEST(AudioEngineWithoutDevice, PreloadFailsAndTheDeviceIsNotTriedOnEveryCall) {
    AudioEngine::end();
    // With a user left the device would already be open, and the replaced open function below
    // would not be put to the test.
    ASSERT_EQ(AudioDevice::users(), 0) << "another engine holds the device";
    // A null device stands for a machine that has none.
    AudioDevice::setOpenFunction([]() -> void* { return nullptr; });
    const unsigned long before = AudioDevice::openAttempts();
    const std::string clip = audiotest::writeWav("no-device.wav", ToneSpec());
    ::testing::internal::CaptureStdout();
    int calls = 0;
    int failures = 0;
    // Five preloads and five plays make ten calls that need the device, yet they may cost one
    // attempt to open it.
    for (int i = 0; i < 5; ++i) {
        AudioEngine::preload(clip, [&](bool ok) {
            ++calls;
            failures += ok ? 0 : 1;
        });
        EXPECT_EQ(AudioEngine::play2d(clip), AudioEngine::INVALID_AUDIO_ID);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(failures, 5);
    EXPECT_EQ(AudioDevice::openAttempts() - before, 1u);
    const std::string line = "no audio device could be opened";
    const size_t first = out.find(line);
    EXPECT_NE(first, std::string::npos) << out;
    // Searching on from just behind the first match shows that the line was printed once and not
    // for each call.
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << out;
    // A change of devices is worth one more try.
    AudioDevice::devicesChanged();
    ::testing::internal::CaptureStdout();
    AudioEngine::preload(clip, [](bool) {});
    ::testing::internal::GetCapturedStdout();
    // Still counted from the same starting point: one attempt in the loop and one after the change
    // of devices.
    EXPECT_EQ(AudioDevice::openAttempts() - before, 2u);
    // Null puts the normal open function back, so the engine can start here and the tests that
    // follow have a device again.
    AudioDevice::setOpenFunction(nullptr);
    EXPECT_TRUE(AudioEngine::lazyInit());
    AudioEngine::end();
}

// A process that cannot load a sound library (no room left to map its
// codecs under an address-space limit) plays on quiet, as without a device:
// one line names the library and why, no device is asked for, and no call
// of the library's is made (its first would end the process).
TEST(AudioEngineWithoutLibraries, TheGameIsQuietWithOneLine) {
    AudioEngine::end();
    ASSERT_EQ(AudioDevice::users(), 0) << "another engine holds the device";
    const std::string clip = audiotest::writeWav("no-library.wav", ToneSpec());
    // The hook is asked by library name. It lets the others load and fails libsndfile.so with a
    // reason, which the engine puts in brackets in its message.
    AudioDevice::setLibraryOpenFunction([](const char* stem, std::string* why) {
        if (std::string(stem) != "libsndfile.so") return true;
        *why = "libFLAC.so.12: failed to map segment from shared object";
        return false;
    });
    const unsigned long before = AudioDevice::openAttempts();
    ::testing::internal::CaptureStdout();
    int failures = 0;
    for (int i = 0; i < 5; ++i) {
        AudioEngine::preload(clip, [&](bool ok) { failures += ok ? 0 : 1; });
        EXPECT_EQ(AudioEngine::play2d(clip), AudioEngine::INVALID_AUDIO_ID);
    }
    // A reader used on its own depends on the same library, so it must refuse as well, and without
    // printing a second line.
    AudioFileReader reader;
    EXPECT_FALSE(reader.open(clip));
    const std::string out = ::testing::internal::GetCapturedStdout();
    AudioDevice::setLibraryOpenFunction(nullptr);
    EXPECT_EQ(failures, 5);
    // The libraries are checked before the device, so a missing one leaves the count of attempts
    // unchanged.
    EXPECT_EQ(AudioDevice::openAttempts(), before) << "no device is asked for";
    // The whole output is compared, so ten engine calls and one reader together must produce this
    // single line.
    EXPECT_EQ(out,
              "Audio: cannot open the sound library libsndfile.so (libFLAC.so.12: failed to map "
              "segment from shared object); the game plays without sound\n");
    // With the libraries back the engine plays.
    EXPECT_TRUE(AudioEngine::lazyInit());
    // The same reader object is used again: an open that failed must not spoil a later one.
    EXPECT_TRUE(reader.open(clip)) << reader.error();
    AudioEngine::end();
}

// Files that once ended the process from the decoding worker, or reserved
// what their header claimed: each load now fails (or, for the empty
// open-length stream and the stream that promises 822 million frames and
// holds none, loads nothing) and says so.
class AudioEngineHostileFiles : public audiotest::AudioEngineFixture,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(AudioEngineHostileFiles, PreloadCallsBackAndTheProcessGoesOn) {
    const std::string path = std::string(MOSAIC_FIXTURES_DIR) + "/audio/hostile/" + GetParam();
    // -1 means no answer yet, 0 a failed load and 1 a successful one.
    int loaded = -1;
    AudioEngine::preload(path, [&loaded](bool ok) { loaded = ok ? 1 : 0; });
    ASSERT_TRUE(pumpUntil([&] { return loaded >= 0; }, 5.0));
    // Only the WAV file counts as a failed load. The two FLAC streams answer true although there
    // is nothing in them to play.
    EXPECT_EQ(loaded, std::string(GetParam()) == "audio_wav_rate_2G_stereo.wav" ? 0 : 1);
    const int id = AudioEngine::play2d(path);
    // Either answer from play2d is fine here. If an id was given, a few ticks let the start run
    // against the cache, and the process has to come through that.
    if (id != AudioEngine::INVALID_AUDIO_ID) pumpFor(0.1);
}

INSTANTIATE_TEST_SUITE_P(Files, AudioEngineHostileFiles,
                         mosaic_params::Values("audio_flac_unknown_length.flac", "audio_wav_rate_2G_stereo.wav",
                                           "flac_claims_822M_frames.flac"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in test
                             // names, so flac_claims_822M_frames.flac becomes
                             // flac_claims_822M_frames_flac.
                             std::string n = info.param;
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

// A file to write and a piece of the message its failed load should print.
struct BrokenFileCase {
    const char* name;
    std::string message;
};

void PrintTo(const BrokenFileCase& c, std::ostream* os) { *os << c.name; }

class AudioEngineBrokenFiles : public audiotest::AudioEngineFixture,
                               public ::testing::WithParamInterface<BrokenFileCase> {};

// Opening and format errors show up during decoding, after play2d has handed out an id, so the
// engine has to take that id back by itself.
TEST_P(AudioEngineBrokenFiles, FailsTheLoadAndReapsTheIdWithoutCallback) {
    std::string path;
    // The case name chooses the content: three.wav is a tone with three channels, while the other
    // case gets bytes that cannot be opened as a sound.
    if (std::string(GetParam().name) == "three.wav") {
        audiotest::ToneSpec spec;
        spec.channels = 3;
        path = audiotest::writeWav(GetParam().name, spec);
    } else {
        path = audiotest::writeBytes(GetParam().name, "RIFF\x10\x00\x00\x00WAVEjunkjunkjunk");
    }
    ::testing::internal::CaptureStdout();
    int loaded = -1;
    AudioEngine::preload(path, [&loaded](bool ok) { loaded = ok ? 1 : 0; });
    const int id = AudioEngine::play2d(path);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&finished](int, const std::string&) { finished = true; });
    // The load callback and the removal of the id are awaited together, so their order does not
    // matter. The result is asserted after the capture has ended, because an ASSERT leaving the
    // test earlier would leave the output captured.
    const bool reaped = pumpUntil(
        [&] { return loaded != -1 && AudioEngine::getState(id) == AudioInstanceState::Error; }, 3.0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reaped);
    EXPECT_EQ(loaded, 0);
    // A sound that could not be loaded has not finished, so its finish callback stays silent, as
    // after stop.
    EXPECT_FALSE(finished);
    // Searches for a part of the output, since one of the messages goes on with an error number.
    EXPECT_NE(out.find(GetParam().message), std::string::npos) << out;
    EXPECT_EQ(AudioEngineProbe::impl()->getSourcesInUse(), 0);
    // A later preload of the failed cache answers at once.
    int again = -1;
    AudioEngine::preload(path, [&again](bool ok) { again = ok ? 1 : 0; });
    // The failure is remembered in the cache, so the answer comes before preload returns and no
    // pump is needed.
    EXPECT_EQ(again, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AudioEngineBrokenFiles,
    mosaic_params::Values(
        BrokenFileCase{"corrupt.wav",
                       "void mosaic::experimental::AudioCache::readDataTask(): ExtAudioFileOpenURL FAILED, Error = "},
        BrokenFileCase{"three.wav", "void mosaic::experimental::AudioCache::readDataTask(): Unsupported Format, "
                                    "channel count is greater than stereo"}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& info) {
        // Cuts the name at the dot, which is not allowed in a test name: corrupt.wav becomes
        // corrupt.
        return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
    });

// The length of a tone, whether its cache should stream, and its decoded size in bytes.
struct CacheModeCase {
    double seconds;
    bool streams;
    int64_t dataSize;
};

void PrintTo(const CacheModeCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class AudioEngineCacheMode : public audiotest::AudioEngineFixture,
                             public ::testing::WithParamInterface<CacheModeCase> {};

// The limit is 1048576 bytes of decoded data. At 88200 bytes a second, 11.8 s give 1040760 and are
// held whole, while 11.9 s give 1049580 and are streamed.
TEST_P(AudioEngineCacheMode, StreamsAboveOneMebibyte) {
    audiotest::ToneSpec spec;
    spec.seconds = GetParam().seconds;
    // The size in the file name gives each case its own path, and so its own cache.
    const std::string path = audiotest::writeWav("mode" + std::to_string(GetParam().dataSize) + ".wav", spec);
    int loaded = -1;
    AudioEngine::preload(path, [&loaded](bool ok) { loaded = ok ? 1 : 0; });
    ASSERT_TRUE(pumpUntil([&] { return loaded != -1; }, 5.0));
    EXPECT_EQ(loaded, 1);
    // Asking the back end again for the same path returns the cache that is already loaded, which
    // the static interface does not hand out.
    auto cache = AudioEngineProbe::impl()->preload(path, nullptr);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->isStreaming(), GetParam().streams);
    EXPECT_EQ(cache->getDataSize(), GetParam().dataSize);
    EXPECT_NEAR(cache->getDuration(), GetParam().seconds, 1e-4);
    if (!GetParam().streams) {
        // A cache held whole must be fully decoded by the time its load is reported; for a stream
        // this is not required.
        EXPECT_EQ(cache->getDecodedBytes(), cache->getDataSize());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AudioEngineCacheMode,
                         mosaic_params::Values(CacheModeCase{11.8, false, 1040760}, CacheModeCase{11.9, true, 1049580},
                                           CacheModeCase{0.2, false, 17640}));

// A position given relative to the length, so the same cases serve both sounds, whose durations
// differ.
struct SeekCase {
    float fractionOfDuration;  // times the duration
    float offset;              // plus seconds
    bool accepted;
};

void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.fractionOfDuration << " x duration + " << c.offset;
}

// The flag chooses between the streamed sound and the one held whole, because both must keep the
// same limits.
class AudioEngineSeekLimits : public audiotest::AudioEngineFixture,
                              public ::testing::WithParamInterface<std::tuple<bool, SeekCase>> {};

TEST_P(AudioEngineSeekLimits, AcceptsTimesInsideTheSound) {
    const bool streamed = std::get<0>(GetParam());
    const SeekCase& c = std::get<1>(GetParam());
    const int id = AudioEngine::play2d(streamed ? stream() : twoSeconds());
    // Seeking is refused until the start has been reported, so without this wait the accepted
    // cases would fail.
    ASSERT_TRUE(waitForState(id, AudioInstanceState::Playing));
    const float duration = AudioEngine::getDuration(id);
    ASSERT_GT(duration, 1.0f);
    // For a sound of 2 s, 1.0 and 0.0 give 2.0, the end itself, which is refused; 0.5 and 0.0 give
    // 1.0, which is accepted; 0.0 and -0.1 give -0.1, which is refused.
    const float target = duration * c.fractionOfDuration + c.offset;
    EXPECT_EQ(AudioEngine::setCurrentTime(id, target), c.accepted) << "target " << target;
    if (c.accepted) {
        // The sound keeps playing between the seek and the reading, so the position is compared
        // with some room.
        EXPECT_NEAR(AudioEngine::getCurrentTime(id), target, 0.15f);
    }
}

// Combines two kinds of sound with five positions, which makes ten tests.
INSTANTIATE_TEST_SUITE_P(Times, AudioEngineSeekLimits,
                         ::testing::Combine(mosaic_params::Bool(),
                                            mosaic_params::Values(SeekCase{0.0f, -0.1f, false}, SeekCase{1.0f, 0.0f, false},
                                                              SeekCase{1.0f, 1.0f, false}, SeekCase{0.5f, 0.0f, true},
                                                              SeekCase{0.0f, 0.0f, true})));

TEST_F(AudioEngineControl, StreamSeekedNearTheEndFinishesEarly) {
    const int id = AudioEngine::play2d(stream());
    ASSERT_TRUE(waitForState(id, AudioInstanceState::Playing));
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&finished](int, const std::string&) { finished = true; });
    // About half a second is left after this point. If the seek changed only the reported time and
    // not the playback, the wait of 2 s below would run out.
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 2.7f));
    // Playing from the start would take 3.2 s.
    EXPECT_TRUE(pumpUntil([&] { return finished; }, 2.0));
}

TEST_F(AudioEngineControl, LoopingStreamWrapsToTheStart) {
    const int id = AudioEngine::play2d(stream(), true);
    ASSERT_TRUE(waitForState(id, AudioInstanceState::Playing));
    // Shortly before the end, so the wrap comes well within the 2.5 s allowed.
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 2.9f));
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&finished](int, const std::string&) { finished = true; });
    bool sawLate = false;
    const bool wrapped = pumpUntil(
        [&] {
            const float t = AudioEngine::getCurrentTime(id);
            // An early position counts as a wrap only after a late one has been seen. Otherwise a
            // reading below 1.0 from before the seek took effect would pass.
            if (t >= 2.9f) sawLate = true;
            return sawLate && t < 1.0f;
        },
        2.5);
    EXPECT_TRUE(wrapped);
    pumpFor(0.3);
    // Going round is not an end: a looping stream must not report that it finished.
    EXPECT_FALSE(finished);
    EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Playing);
}

TEST_F(AudioEngineControl, SoundStoppedBeforeItsFileIsDecodedNeverStarts) {
    bool finished = false;
    const int id = AudioEngine::play2d(largeWhole());
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::setFinishCallback(id, [&finished](int, const std::string&) { finished = true; });
    // The source is assigned by play2d, before decoding ends. It has to be read now, because stop
    // makes the id unknown.
    const ALuint source = AudioEngineProbe::impl()->getSourceForTesting(id);
    AudioEngine::stop(id);
    int loaded = -1;
    // This callback tells when the file has been decoded, the moment at which the stopped sound
    // would have started had it not been cancelled.
    AudioEngine::preload(largeWhole(), [&loaded](bool ok) { loaded = ok ? 1 : 0; });
    ASSERT_TRUE(pumpUntil([&] { return loaded != -1 && AudioEngineProbe::impl()->getPlayerCount() == 0; }, 5.0));
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_NE(state, AL_PLAYING);
    EXPECT_FALSE(finished);
    EXPECT_EQ(AudioEngineProbe::impl()->getSourcesInUse(), 0);
}

TEST_F(AudioEngineControl, SourceOfAStoppedStreamIsSafeForTheNextSound) {
    const int streamId = AudioEngine::play2d(stream(), true);
    ASSERT_TRUE(waitForState(streamId, AudioInstanceState::Playing));
    // Gives the stream time to play and refill, so that it has buffers on the source when it is
    // stopped.
    pumpFor(0.3);
    const ALuint source = AudioEngineProbe::impl()->getSourceForTesting(streamId);
    AudioEngine::stop(streamId);
    // The freed source goes to the next sound at once.
    const int clip = AudioEngine::play2d(shortClip());
    // The test has meaning only if the clip really gets the stream's old source, hence ASSERT.
    ASSERT_EQ(AudioEngineProbe::impl()->getSourceForTesting(clip), source);
    bool finished = false;
    AudioEngine::setFinishCallback(clip, [&finished](int, const std::string&) { finished = true; });
    pumpFor(0.1);
    // Nothing of the old stream is queued on it.
    ALint queued = -1;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // A clip held whole uses one buffer, so a higher count would come from the old stream.
    EXPECT_LE(queued, 1);
    // A refill still coming from the old stream would keep the source busy and delay this finish.
    EXPECT_TRUE(pumpUntil([&] { return finished; }, 2.0));
}

TEST_F(AudioEngineControl, UncacheWhileDecodingOrStreamingFreesNothingInUse) {
    // While the whole-buffer decode is under way.
    const int decoding = AudioEngine::play2d(largeWhole());
    ASSERT_NE(decoding, AudioEngine::INVALID_AUDIO_ID);
    // Dropping a file also stops the sounds that use it, even when its decoding has not been
    // reported yet.
    AudioEngine::uncache(largeWhole());
    EXPECT_EQ(AudioEngine::getState(decoding), AudioInstanceState::Error);
    // With a load callback queued on the dropped cache.
    int loaded = -1;
    AudioEngine::preload(stream(), [&loaded](bool ok) { loaded = ok ? 1 : 0; });
    AudioEngine::uncache(stream());
    // The callback must still be answered after its cache was dropped. Whether it says true or
    // false is left open, since the decode may or may not have been finished.
    ASSERT_TRUE(pumpUntil([&] { return loaded != -1; }, 3.0));
    // While a stream refills its buffers.
    const int streaming = AudioEngine::play2d(stream(), true);
    ASSERT_TRUE(waitForState(streaming, AudioInstanceState::Playing));
    pumpFor(0.25);
    AudioEngine::uncache(stream());
    // The stream's cache has just been dropped, so this also checks that dropping everything
    // afterwards does no harm.
    AudioEngine::uncacheAll();
    pumpFor(0.2);
    EXPECT_EQ(AudioEngineProbe::impl()->getPlayerCount(), 0u);
    // The same files play again afterwards.
    const int again = AudioEngine::play2d(stream());
    // Dropped caches must not block their paths; a new play loads the file afresh.
    EXPECT_TRUE(waitForState(again, AudioInstanceState::Playing));
}

TEST_F(AudioEngineControl, EndDuringStreamingAndDecodingIsClean) {
    const int streaming = AudioEngine::play2d(stream(), true);
    ASSERT_TRUE(waitForState(streaming, AudioInstanceState::Playing));
    AudioEngine::play2d(largeWhole());
    AudioEngine::preload(twoSeconds(), [](bool) {});
    // Ends the engine with a stream playing, a large file just requested and a preload still open,
    // without stopping any of them first.
    AudioEngine::end();
    // Lets work that was already waiting for this thread run while there is no engine.
    pumpFor(0.1);
    ASSERT_TRUE(AudioEngine::lazyInit());
}

TEST_F(AudioEngineControl, EndForgetsEveryIdSoNewIdsDoNotCollide) {
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(AudioEngine::play2d(twoSeconds(), true));
    AudioProfile profile;
    profile.name = "kept";
    profile.maxInstances = 1;
    // Fills the profile's single place, so the start after end() succeeds only if end() emptied
    // the profile's count too.
    ASSERT_NE(AudioEngine::play2d(twoSeconds(), false, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::end();
    for (int id : ids) EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Error);
    EXPECT_EQ(AudioEngine::getLiveInstanceCount(), 0u);
    // A new back end counts from 0 again; the old ids no longer count against the limits.
    const int fresh = AudioEngine::play2d(twoSeconds());
    // Id 0 is handed out a second time, which is why nothing may remain stored under the old ids.
    EXPECT_EQ(fresh, 0);
    EXPECT_NE(AudioEngine::play2d(twoSeconds(), false, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(waitForState(fresh, AudioInstanceState::Playing));
    // The fresh sound, the profile's sound and these 22 make exactly 24, the limit. If one of the
    // four old sounds were still counted, the last start would be refused.
    for (int i = 0; i < 22; ++i) ASSERT_NE(AudioEngine::play2d(shortClip(), true), AudioEngine::INVALID_AUDIO_ID);
}

TEST(AudioEngineWithoutBackEnd, StopAllAndUncacheAllCreateNothing) {
    experimental::AudioEngine::end();
    AudioEngine::stopAll();
    AudioEngine::uncacheAll();
    // There is nothing to stop or drop, so neither call may start the engine just to find that
    // out.
    EXPECT_EQ(AudioEngineProbe::impl(), nullptr);
    EXPECT_EQ(AudioEngine::getState(0), AudioInstanceState::Error);
    ::testing::internal::CaptureStdout();
    // Getters for an unknown id return a neutral value, false or 0, and print a line with the
    // function and the id.
    EXPECT_FALSE(AudioEngine::isLoop(3));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(3), 0.0f);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("AudioEngine::isLoop-->The audio instance 3 is non-existent"), std::string::npos);
    EXPECT_NE(out.find("AudioEngine::getVolume-->The audio instance 3 is non-existent"), std::string::npos);
}

TEST(AudioEngineThreadPool, RunsTasksAndDropsThoseStillQueuedAtDestruction) {
    std::atomic<int> ran{0};
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    {
        // A single worker, so the task that waits for release blocks the five behind it.
        experimental::AudioEngineThreadPool pool(false, 1);
        pool.addTask([&] {
            started = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The first task adds 1 and the queued ones 10 each, so the sum tells them apart: one
            // queued task slipping through would give 11.
            ++ran;
        });
        for (int i = 0; i < 5; ++i) pool.addTask([&] { ran += 10; });
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Sets the flag after 20 ms, by which time this thread should be in the pool's destructor.
        // Released sooner, the worker would go on to the queued tasks before the pool is told to
        // stop.
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
        releaser.detach();
        // The destructor sets the stop flag first; the running task ends, the
        // five queued behind it never run.
    }
    EXPECT_EQ(ran.load(), 1);

    std::vector<int> order;
    std::mutex orderMutex;
    {
        experimental::AudioEngineThreadPool pool(false, 4);
        std::atomic<int> done{0};
        for (int i = 0; i < 20; ++i)
            pool.addTask([&, i] {
                // Four workers append to one vector, which is not safe without a lock. The count
                // goes up after the append, so 20 means that the entries are in place.
                std::lock_guard<std::mutex> lock(orderMutex);
                order.push_back(i);
                ++done;
            });
        while (done < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Only the number is checked: with four workers the tasks may run in any order. The wait above
    // comes before the pool's destruction, which would drop tasks still queued.
    EXPECT_EQ(order.size(), 20u);
}

TEST_F(AudioEngineControl, InterruptionsDetachAndReattachTheContext) {
    // Kept for comparison, because the same context must come back and not a new one.
    ALCcontext* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    AudioSession* session = AudioSession::getInstance();
    session->beginInterruption();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    session->endInterruption();
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_TRUE(session->isActive());

    // Ending in the background waits for the application to become active.
    session->beginInterruption();
    // The application leaves the foreground during the interruption, so the end of the
    // interruption alone must not attach the context.
    session->applicationWillResignActive();
    session->endInterruption();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    session->applicationDidBecomeActive();
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_EQ(session->getCategory(), AudioSession::CategoryAmbient);

    // A category that cannot be set leaves the context detached.
    session->beginInterruption();
    session->applicationWillResignActive();
    session->endInterruption();
    // From here the session turns down its category, so becoming active prints the error and stops
    // short of attaching the context.
    session->refuseCategories(true);
    ::testing::internal::CaptureStdout();
    session->applicationDidBecomeActive();
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Fail to set audio session."), std::string::npos);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    session->refuseCategories(false);
    // Once categories are accepted again, a plain interruption in the foreground brings the
    // context back, so the earlier failure is not permanent.
    session->beginInterruption();
    session->endInterruption();
    EXPECT_EQ(alcGetCurrentContext(), context);
}

}  // namespace audio_engine_test
}  // namespace mosaic
