/*
 * Tests the game-facing audio engine, the platform engine beneath it and the shared audio manager,
 * from single calls up to the sound that ends in the wave output. These objects are shared
 * singletons, so a test reaches the lower layers through their accessors to check what a call at
 * the top did. Playback moves on while a test pumps, so tests that wait for progress pump until a
 * condition holds or a time limit runs out. Tests that read the wave output first end the engine
 * and check that the audio device has no users left. Session events such as interruptions and loss
 * of focus are simulated by calling the session or the manager directly.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "SimpleAudioTestSupport.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/linux/AudioDevice.h"
#include "engine/audio/linux/AudioNotificationCenter.h"
#include "engine/audio/linux/SimpleAudioEngine.h"

namespace mosaic {
namespace simple_audio_engine_test {

using audiotest::pumpFor;
using audiotest::pumpUntil;
using simpleaudio::CDAudioManager;
using simpleaudio::CDLongAudioSource;
using simpleaudio::SimpleAudioEngine;

class SimpleAudioEngineEffects : public audiotest::SimpleAudioFixture {
protected:
    // Looked up anew on each call instead of being kept, because end() tears the shared objects
    // down and a stored pointer would not outlive it.
    simpleaudio::CDSoundEngine* soundEngine() {
        return simpleaudio::platform::SimpleAudioEngine::sharedEngine()->soundEngine();
    }
};

TEST_F(SimpleAudioEngineEffects, MissingEffectIsMutedAndRealOnesPlayOnSources) {
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    ASSERT_NE(engine, nullptr);
    // The two literals are the same number, 0xFEEDBAB being 267312043, so the second call also
    // shows that a repeated miss gives the same answer.
    EXPECT_EQ(engine->playEffect("no-such-effect.wav"), 0xFEEDBABu);
    EXPECT_EQ(engine->playEffect("no-such-effect.wav"), 267312043u);
    const std::string path = tone("effect.wav", 0.5);
    const unsigned int id = engine->playEffect(path.c_str(), true);
    // The effect id is the AL source name itself. It is the first source because the two missing
    // effects above took none.
    EXPECT_EQ(id, soundEngine()->sourceIdAt(0));
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    engine->pauseEffect(id);
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PAUSED);
    engine->resumeEffect(id);
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    engine->stopEffect(id);
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

TEST_F(SimpleAudioEngineEffects, ThirtyThreeStartsOfOneEffectReuseTheFirstSource) {
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    const std::string path = tone("effect33.wav", 1.0);
    const unsigned int first = engine->playEffect(path.c_str(), true);
    // Together with the first start this makes 32 looping effects, which fills the sources; the
    // next start then has to cut off the oldest and returns its id.
    for (int i = 1; i < 32; ++i) engine->playEffect(path.c_str(), true);
    EXPECT_EQ(engine->playEffect(path.c_str(), true), first);
    engine->stopAllEffects();
    ALint state = 0;
    alGetSourcei(first, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

// A requested volume and the value the getter should give back after clamping to the range 0 to 1.
struct VolumeClampCase {
    float requested;
    float stored;
};

void PrintTo(const VolumeClampCase& c, std::ostream* os) { *os << "volume " << c.requested; }

class SimpleAudioEngineVolumes : public audiotest::SimpleAudioFixture,
                                 public ::testing::WithParamInterface<VolumeClampCase> {};

// Neither an effect nor music is loaded here, so the volumes must be kept by the engine itself and
// not by something that plays.
TEST_P(SimpleAudioEngineVolumes, ClampsMusicAndEffectsVolumes) {
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    engine->setEffectsVolume(GetParam().requested);
    EXPECT_FLOAT_EQ(engine->getEffectsVolume(), GetParam().stored);
    engine->setBackgroundMusicVolume(GetParam().requested);
    EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), GetParam().stored);
}

// One value above the range, one below, one inside and the upper limit itself, which must pass
// unchanged.
INSTANTIATE_TEST_SUITE_P(Values, SimpleAudioEngineVolumes,
                         mosaic_params::Values(VolumeClampCase{2.0f, 1.0f}, VolumeClampCase{-1.0f, 0.0f},
                                           VolumeClampCase{0.5f, 0.5f}, VolumeClampCase{1.0f, 1.0f}));

TEST_F(SimpleAudioEngineEffects, PreloadAndUnloadManageTheBuffer) {
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    auto* buffers = simpleaudio::platform::SimpleAudioEngine::sharedEngine()->bufferManager();
    engine->unloadEffect("never-loaded.wav");  // nothing to do
    const std::string path = tone("preloaded.wav", 0.2);
    engine->preloadEffect(path.c_str());
    // With false this is a pure lookup, so a valid id proves that the preload did the loading. The
    // id is kept because the path no longer leads to it after the unload.
    const int soundId = buffers->bufferForFile(path, false);
    ASSERT_NE(soundId, simpleaudio::CDBufferNone);
    EXPECT_TRUE(soundEngine()->validateBufferId(soundId));
    engine->unloadEffect(path.c_str());
    // Unloading has to undo both halves: the manager forgets the path and the sound engine drops
    // the buffer.
    EXPECT_EQ(buffers->bufferForFile(path, false), simpleaudio::CDBufferNone);
    EXPECT_FALSE(soundEngine()->validateBufferId(soundId));
}

TEST_F(SimpleAudioEngineEffects, EndTearsDownAndTheNextInstanceWorksAgain) {
    const std::string path = tone("again.wav", 0.2);
    EXPECT_NE(SimpleAudioEngine::getInstance()->playEffect(path.c_str()), simpleaudio::CDResultMuted);
    SimpleAudioEngine::end();
    // Asked through existingManager(), which can answer null and so shows that the manager is
    // gone.
    EXPECT_EQ(CDAudioManager::existingManager(), nullptr);
    EXPECT_EQ(AudioDevice::users(), 0);
    // getInstance() has to build a working engine again after end(), so a caller may go on without
    // any extra step.
    const unsigned int id = SimpleAudioEngine::getInstance()->playEffect(path.c_str());
    EXPECT_NE(id, simpleaudio::CDResultMuted);
    EXPECT_NE(id, simpleaudio::CDResultNoSource);
}

TEST_F(SimpleAudioEngineEffects, PitchAndGainShapeWhatIsWritten) {
    // 0.4 s at pitch 2 lasts 0.2 s; gain 0.5 halves the level.
    const std::string path = tone("pitched.wav", 0.4);
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    const unsigned int id = engine->playEffect(path.c_str(), false, 2.0f, 0.0f, 0.5f);
    ASSERT_NE(id, simpleaudio::CDResultMuted);
    // The source reaches AL_STOPPED by itself because the effect does not loop; the 2 s limit
    // leaves ample room for a sound of 0.2 s.
    ASSERT_TRUE(pumpUntil(
        [id] {
            ALint state = 0;
            alGetSourcei(id, AL_SOURCE_STATE, &state);
            return state == AL_STOPPED;
        },
        2.0));
    // Keeps the output running a little longer, so the end of the sound is not cut short by the
    // teardown.
    pumpFor(0.1);
    SimpleAudioEngine::end();
    // The output is read only once nobody uses the device any more.
    ASSERT_EQ(AudioDevice::users(), 0);
    const audiotest::WaveStats stats = audiotest::readWaveOutput();
    ASSERT_TRUE(stats.ok);
    EXPECT_NEAR(stats.activeSeconds, 0.2, 0.03);
    // With the gain of 0.5 undone, the band from 0.12 to 0.28 matches a source tone with a peak
    // between 0.24 and 0.56.
    EXPECT_GT(stats.peak, 0.12);
    EXPECT_LT(stats.peak, 0.28);
}

class SimpleAudioEngineMusic : public audiotest::SimpleAudioFixture {
protected:
    CDLongAudioSource* channel() { return CDAudioManager::sharedManager()->backgroundMusic(); }
    // Needs music that loaded: after an unreadable file audioSourcePlayer() is null, and this
    // would dereference it.
    double position() { return channel()->audioSourcePlayer()->getCurrentTime(); }
};

// The two layers have different defaults for the same call without a loop argument: the engine
// side plays once, the platform side loops.
TEST_F(SimpleAudioEngineMusic, EngineSideDefaultPlaysOnceAndPlatformDefaultLoops) {
    const std::string path = tone("music-short.wav", 0.3);
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    engine->playBackgroundMusic(path.c_str());
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    EXPECT_TRUE(pumpUntil([engine] { return !engine->isBackgroundMusicPlaying(); }, 2.0));

    simpleaudio::platform::SimpleAudioEngine::sharedEngine()->playBackgroundMusic(path);
    // A loop count of -1 stands for endless repetition.
    EXPECT_EQ(channel()->numberOfLoops(), -1);
    // 0.7 s is more than two passes of the 0.3 s file, so music that played once would have ended
    // by now.
    pumpFor(0.7);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->stopBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineMusic, PauseResumeStopAndRestartSemantics) {
    const std::string path = tone("music.wav", 3.0);
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    engine->playBackgroundMusic(path.c_str(), true);
    // Waits on the play position, not on the clock: a loaded machine mixes late.
    ASSERT_TRUE(pumpUntil([this] { return position() > 0.3; }, 5.0));
    engine->pauseBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // Read after the pause, so the check further down compares two readings of a player that
    // should stand still. The lower bound of 0.2 leaves room below the 0.3 reached before.
    const double paused = position();
    EXPECT_GT(paused, 0.2);
    pumpFor(0.2);
    EXPECT_NEAR(position(), paused, 0.01);
    engine->resumeBackgroundMusic();
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    EXPECT_TRUE(pumpUntil([this, paused] { return position() > paused + 0.1; }, 5.0));

    // Stop keeps the position, but resume refuses after it.
    engine->stopBackgroundMusic();
    const double stopped = position();
    // This is where stop and pause differ: both keep the position, but music that was stopped
    // ignores a resume.
    engine->resumeBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    EXPECT_NEAR(position(), stopped, 0.01);

    // Playing (or preloading) the loaded file again starts it over.
    engine->playBackgroundMusic(path.c_str(), true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    EXPECT_LT(position(), 0.1);
    pumpFor(0.3);
    // The pump before this moves the position on, so a value under 0.1 afterwards means that the
    // preload restarted the file. Preloading the loaded file also leaves it playing.
    engine->preloadBackgroundMusic(path.c_str());
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    EXPECT_LT(position(), 0.1);
    engine->rewindBackgroundMusic();
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineMusic, MutingSilencesWithoutPausing) {
    const std::string path = tone("music-mute.wav", 2.0);
    // Set before any music is loaded, so the player created by the next call has to pick up the
    // stored volume.
    SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(0.7f);
    SimpleAudioEngine::getInstance()->playBackgroundMusic(path.c_str(), true);
    auto* platform = simpleaudio::platform::SimpleAudioEngine::sharedEngine();
    platform->setMute(true);
    // Muting sets the player's volume to 0 and lets it run on, so the music is further along when
    // the sound comes back.
    EXPECT_TRUE(channel()->isPlaying());
    EXPECT_FLOAT_EQ(channel()->audioSourcePlayer()->getVolume(), 0.0f);
    // The master gain getter keeps reporting the wanted value during mute, not the silence in
    // effect.
    EXPECT_FLOAT_EQ(platform->soundEngine()->masterGain(), 1.0f);
    platform->setMute(false);
    EXPECT_FLOAT_EQ(channel()->audioSourcePlayer()->getVolume(), 0.7f);
}

TEST_F(SimpleAudioEngineMusic, DefaultModeYieldsToOtherAudio) {
    // Set before the engine is first used in this test, so the choice of session category can take
    // it into account.
    AudioSession::getInstance()->setOtherAudioPlaying(true);
    const std::string path = tone("music-other.wav", 1.0);
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    engine->playBackgroundMusic(path.c_str(), true);
    EXPECT_FALSE(engine->willPlayBackgroundMusic());
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // The file is still loaded into the channel; just the start is held back.
    EXPECT_EQ(channel()->audioSourceFilePath(), path);
    EXPECT_EQ(AudioSession::getInstance()->getCategory(), AudioSession::CategoryAmbient);
}

TEST_F(SimpleAudioEngineMusic, UnreadableMusicLeavesTheChannelSilent) {
    const std::string path = audiotest::writeBytes("music-bad.ogg", "definitely not ogg");
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    engine->playBackgroundMusic(path.c_str(), true);
    // No player is left behind, so the pause, resume and rewind below run without one and must do
    // nothing.
    EXPECT_EQ(channel()->audioSourcePlayer(), nullptr);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->pauseBackgroundMusic();
    engine->resumeBackgroundMusic();
    engine->rewindBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineMusic, CompletionListenerHearsTheEnd) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    int done = 0;
    int marker = 0;
    void* heard = nullptr;
    // The marker's address serves as an opaque token that the callback must get back unchanged;
    // nothing reads the integer behind it.
    manager->setBackgroundMusicCompletionListener(&marker, [&done, &heard](void* listener) {
        ++done;
        heard = listener;
    });
    manager->playBackgroundMusic(tone("music-end.wav", 0.2), false);
    EXPECT_TRUE(pumpUntil([&done] { return done > 0; }, 2.0));
    EXPECT_EQ(heard, &marker);
    // Goes on pumping after the first call so that a second one, if made, would be counted.
    pumpFor(0.2);
    EXPECT_EQ(done, 1);
}

TEST_F(SimpleAudioEngineMusic, LongMusicIsStreamedThroughTheWaveWriter) {
    // An Ogg Vorbis file, decoded while it plays.
    audiotest::ToneSpec spec;
    spec.seconds = 1.2;
    spec.channels = 2;
    const std::string path = audiotest::writeWithSndfile("music.ogg", spec, 0x200060 /* OGG | VORBIS */);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->playBackgroundMusic(path, false);
    ASSERT_TRUE(manager->isBackgroundMusicPlaying());
    ASSERT_TRUE(pumpUntil([manager] { return !manager->isBackgroundMusicPlaying(); }, 3.0));
    pumpFor(0.1);
    SimpleAudioEngine::end();
    // This test made the manager directly and not through SimpleAudioEngine, so it ends the
    // manager too before expecting the device to be free.
    CDAudioManager::end();
    ASSERT_EQ(AudioDevice::users(), 0);
    const audiotest::WaveStats stats = audiotest::readWaveOutput();
    ASSERT_TRUE(stats.ok);
    EXPECT_NEAR(stats.activeSeconds, 1.2, 0.05);
    // The span from the first to the last active moment should match the summed active time. A
    // dropout of 0.1 s in the stream would stretch the span to about 1.3 s against 1.2 s of sound
    // and fail here.
    EXPECT_NEAR(stats.lastActive - stats.firstActive, stats.activeSeconds, 0.03);
}

class CDAudioManagerSession : public audiotest::SimpleAudioFixture {};

TEST_F(CDAudioManagerSession, ReactivationRetriesTenTimesThenRestoresTheContext) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    ALCcontext* context = static_cast<ALCcontext*>(manager->soundEngine()->openALContext());
    ASSERT_EQ(alcGetCurrentContext(), context);
    AudioSession* session = AudioSession::getInstance();
    int sleeps = 0;
    double slept = 0.0;
    // Stands in for real waiting, so the retries take no time and can be counted and summed.
    session->setSleepFunction([&](double seconds) {
        ++sleeps;
        slept += seconds;
    });
    session->beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_FALSE(manager->audioSessionActive());
    const int before = session->activationAttempts();
    // 100 is far more than will be tried, so each attempt of this round fails.
    session->refuseActivations(100);
    session->endInterruption();
    // One first attempt plus ten retries make 11. A wait of 0.5 s goes with each retry, which
    // gives 10 sleeps and 5.0 s in total.
    EXPECT_EQ(session->activationAttempts() - before, 11);
    EXPECT_EQ(sleeps, 10);
    EXPECT_DOUBLE_EQ(slept, 5.0);
    // The context comes back even though no activation succeeded, so sound does not depend on the
    // session giving in.
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_FALSE(manager->interrupted());

    // A second try that succeeds at once does not wait.
    session->refuseActivations(0);
    session->beginInterruption();
    session->endInterruption();
    // The count is still the 10 from the first round, so the immediate success added no wait.
    EXPECT_EQ(sleeps, 10);
    EXPECT_TRUE(manager->audioSessionActive());
}

TEST_F(CDAudioManagerSession, BadContextDuringAnInterruptionIsRestored) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    ALCcontext* context = static_cast<ALCcontext*>(manager->soundEngine()->openALContext());
    ASSERT_TRUE(manager->soundEngine()->loadBuffer(0, tone("ctx.wav", 0.2)));
    // Calls the manager without going through the session, so no end of interruption will follow;
    // the failed start below is what brings the context back.
    manager->audioSessionInterrupted();
    EXPECT_EQ(manager->soundEngine()->playSound(0, 0, 1, 0, 1, false), simpleaudio::CDResultNoSource);
    // The failed start posted the bad-context notice; the manager answered it.
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_FALSE(manager->interrupted());
    // The start that met the missing context is lost and not repeated; the next one finds the
    // restored context.
    EXPECT_NE(manager->soundEngine()->playSound(0, 0, 1, 0, 1, false), simpleaudio::CDResultNoSource);
}

// Given a mode and whether other audio plays, the session category that must be chosen and whether
// music may play.
struct ModeCase {
    // A plain int, so that a number outside the known modes can be tried as well.
    int mode;
    bool otherAudio;
    const char* category;
    bool willPlay;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "mode " << c.mode << (c.otherAudio ? " with other audio" : "");
}

class CDAudioManagerModes : public audiotest::SimpleAudioFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CDAudioManagerModes, ChooseCategoryAndMusic) {
    // Must come before setMode(), since the answer for mode 2 depends on it.
    AudioSession::getInstance()->setOtherAudioPlaying(GetParam().otherAudio);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->setMode(GetParam().mode);
    EXPECT_EQ(manager->audioSessionCategory(), GetParam().category);
    // The manager's own record and the session must agree, so a category that was noted but never
    // applied fails here.
    EXPECT_EQ(AudioSession::getInstance()->getCategory(), GetParam().category);
    EXPECT_EQ(manager->willPlayBackgroundMusic(), GetParam().willPlay);
}

// Mode 2 is the one tried both ways: alone it takes the solo category and plays music, next to
// other audio it falls back to ambient and stays silent. Mode 0 refuses music even without other
// audio, and mode 1 allows it even with. The number 9 ends as ambient without music.
INSTANTIATE_TEST_SUITE_P(
    Modes, CDAudioManagerModes,
    mosaic_params::Values(ModeCase{0, false, "AVAudioSessionCategoryAmbient", false},
                      ModeCase{1, true, "AVAudioSessionCategorySoloAmbient", true},
                      ModeCase{2, false, "AVAudioSessionCategorySoloAmbient", true},
                      ModeCase{2, true, "AVAudioSessionCategoryAmbient", false},
                      ModeCase{3, true, "AVAudioSessionCategoryPlayback", true},
                      ModeCase{4, false, "AVAudioSessionCategoryPlayAndRecord", true},
                      ModeCase{9, true, "AVAudioSessionCategoryAmbient", false}));

TEST_F(CDAudioManagerSession, StopAndResumeBehaviourRestartsWhereMusicWas) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->setResignBehavior(simpleaudio::CDResignStopAndResume, true);
    // Passing true above also makes the manager listen to application events, without which the
    // session calls below would change nothing.
    EXPECT_TRUE(manager->isObservingAppEvents());
    manager->playBackgroundMusic(tone("resign.wav", 3.0), true);
    CDLongAudioSource* music = manager->backgroundMusic();
    // Waits on the play position, not on the clock: a loaded machine mixes late.
    ASSERT_TRUE(pumpUntil([music] { return music->audioSourcePlayer()->getCurrentTime() > 0.3; }, 5.0));
    AudioSession* session = AudioSession::getInstance();
    session->applicationWillResignActive();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->systemPaused());
    EXPECT_GT(music->systemPauseLocation(), 0.25);
    EXPECT_EQ(session->getCategory(), AudioSession::CategoryAmbient);
    // Copied before the application becomes active again, because the restart ends the system
    // pause this value belongs to.
    const double location = music->systemPauseLocation();
    session->applicationDidBecomeActive();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->systemPaused());
    // The music continues from the remembered place; a restart from 0 would miss it by at least
    // 0.25 s, well outside the tolerance.
    EXPECT_NEAR(music->audioSourcePlayer()->getCurrentTime(), location, 0.1);
    // Losing focus dropped the session to the ambient category, and becoming active restores the
    // solo one along with the music.
    EXPECT_EQ(session->getCategory(), AudioSession::CategorySoloAmbient);
}

TEST_F(CDAudioManagerSession, StopBehaviourDoesNotRestart) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->setResignBehavior(simpleaudio::CDResignStop, true);
    manager->playBackgroundMusic(tone("resign-stop.wav", 2.0), true);
    AudioSession::getInstance()->applicationWillResignActive();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    AudioSession::getInstance()->applicationDidBecomeActive();
    // Unlike the behaviour that resumes, becoming active again leaves the music stopped until
    // someone plays it.
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // Termination stops the music as well.
    manager->playBackgroundMusic(tone("resign-stop.wav", 2.0), true);
    // Shows that the music really runs again after the stop, as the check after termination would
    // otherwise pass without proving anything.
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    AudioSession::getInstance()->applicationWillTerminate();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerSession, AsynchronousCreationHappensOnce) {
    // The state belongs to the process and not to the fixture, so this test can run only if no
    // earlier one in the same process made a manager.
    if (CDAudioManager::sharedManagerState() != simpleaudio::CDManagerStateNone)
        GTEST_SKIP() << "the manager state never returns to none once a manager was made in this process";
    int initialised = 0;
    AudioNotificationCenter::getInstance()->addObserver(this, simpleaudio::kCDN_AudioManagerInitialised,
                                                        [&initialised](const AudioNotification&) { ++initialised; });
    CDAudioManager::initAsynchronously(simpleaudio::CDModeEffectsAndMusic);
    // A second request with another mode, made right after the first. The first must win: the mode
    // read below is CDModeEffectsAndMusic, and one notice arrives, not two.
    CDAudioManager::initAsynchronously(simpleaudio::CDModePlayback);
    EXPECT_NE(CDAudioManager::sharedManagerState(), simpleaudio::CDManagerStateNone);
    ASSERT_TRUE(pumpUntil([] { return CDAudioManager::sharedManagerState() == simpleaudio::CDManagerStateReady; }, 3.0));
    // Waited for separately, because the ready state may be seen before the notice has been
    // delivered.
    ASSERT_TRUE(pumpUntil([&initialised] { return initialised > 0; }, 1.0));
    CDAudioManager* manager = CDAudioManager::sharedManager();
    EXPECT_EQ(manager->mode(), simpleaudio::CDModeEffectsAndMusic);
    EXPECT_EQ(initialised, 1);
    AudioNotificationCenter::getInstance()->removeObserver(this);
}

}  // namespace simple_audio_engine_test
}  // namespace mosaic
