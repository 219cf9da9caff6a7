/*
 * Exercises a sound engine with 32 OpenAL sources, and the path-to-id buffer manager on top of it,
 * against a live AL context. The fixture builds a fresh engine per test, so source rotation starts
 * at index 0 and the buffer table at 64 entries, and several tests count on those numbers. A test
 * usually loads a tone into a sound id, starts it through a source group and then uses the
 * returned value both as a handle for the engine and as an AL source name to query directly. Tests
 * that add notification observers capture local variables by reference and remove the observer
 * before those variables go.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "SimpleAudioTestSupport.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/linux/AudioNotificationCenter.h"
#include "engine/foundation/ContentBudget.h"
#include "support/ThreadCount.h"

namespace mosaic {
namespace cd_sound_engine_test {

using simpleaudio::CDBufferManager;
using simpleaudio::CDResultMuted;
using simpleaudio::CDResultNoSource;
using simpleaudio::CDSoundEngine;
using simpleaudio::CDSoundSource;

// Each test gets its own engine, so groups, mute state and loaded buffers never carry over from
// one test to the next. Derived fixtures add parameters or a new suite name but keep this life
// cycle.
class CDSoundEngineFixture : public audiotest::SimpleAudioFixture {
protected:
    // The base fixture is set up first because the engine needs its audio surroundings. A fatal
    // failure here makes gtest skip the test body but still run TearDown, so the bodies may index
    // sources 0 to 31 without checking.
    void SetUp() override {
        audiotest::SimpleAudioFixture::SetUp();
        engine = new CDSoundEngine();
        ASSERT_TRUE(engine->functioning());
        ASSERT_EQ(engine->sourceTotal(), 32);
    }
    void TearDown() override {
        // Clearing the pool drops the references it holds, such as those to sound source handles,
        // while the engine they point into still exists. Releasing the engine first would reverse
        // that order.
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (engine) engine->release();
        audiotest::SimpleAudioFixture::TearDown();
    }

    // A looping one-second tone in sound id 0 keeps every started source playing.
    void loadTone(int soundId = 0) {
        // A fatal assertion leaves just this helper, not the calling test, so after a failed load
        // the caller goes on with an empty sound id.
        ASSERT_TRUE(engine->loadBuffer(soundId, tone("effect1s.wav", 1.0)));
    }

    // Asks AL itself, so the engine's own bookkeeping cannot hide a wrong state. The preset 0 is
    // none of AL's source states, so an id that AL rejects reads as 0 and not as playing or
    // stopped.
    ALint stateOf(unsigned int source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    // The fixture owns one reference, given back by release() in TearDown.
    CDSoundEngine* engine = nullptr;
};

TEST_F(CDSoundEngineFixture, StartsTakeTheSourcesInTurnAndTheThirtyThirdCutsOffTheFirst) {
    loadTone();
    std::vector<unsigned int> ids;
    // Looping matters: a source that ran out would be free again and the 33rd start would no
    // longer have to cut anything off. Starts 0 to 31 fill the sources, and start 32 wraps round
    // to index 0.
    for (int i = 0; i < 33; ++i) ids.push_back(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(ids[i], engine->sourceIdAt(i)) << "start " << i;
    EXPECT_EQ(ids[32], engine->sourceIdAt(0));
    EXPECT_EQ(stateOf(ids[32]), AL_PLAYING);
    // The id controls whatever plays on that source now.
    engine->stopSound(ids[0]);
    // ids[0] and ids[32] are the same number, so a caller holding the old id stops the newer
    // sound.
    EXPECT_NE(stateOf(ids[32]), AL_PLAYING);
}

TEST_F(CDSoundEngineFixture, NonInterruptibleGroupRefusesWhileEverySourcePlays) {
    loadTone();
    // The flag changes what a full group does: instead of cutting off the next source in turn, the
    // start is refused with CDResultNoSource.
    engine->setSourceGroupNonInterruptible(0, true);
    for (int i = 0; i < 32; ++i) ASSERT_NE(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true), CDResultNoSource);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true), CDResultNoSource);
    // With source 5 stopped and the other 31 still looping, the search has one possible answer,
    // wherever the rotation happens to stand.
    engine->stopSound(engine->sourceIdAt(5));
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true), engine->sourceIdAt(5));
}

TEST_F(CDSoundEngineFixture, LockedSourceIsSkippedUntilItsHandleGoes) {
    loadTone();
    // Holding this handle locks its source. The caller owns no reference yet; the retain below
    // adds one, and the matching release comes before the pool is cleared.
    CDSoundSource* handle = engine->soundSourceForSound(0, 0);
    ASSERT_NE(handle, nullptr);
    handle->retain();
    const unsigned int locked = handle->sourceId();
    EXPECT_EQ(handle->soundId(), 0);
    EXPECT_FLOAT_EQ(handle->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(handle->gain(), 1.0f);
    EXPECT_FALSE(handle->looping());
    EXPECT_NEAR(handle->durationInSeconds(), 1.0f, 1e-4);
    // Leaving out the locked source, 31 remain, so 40 starts go round more than once and must pass
    // over the locked one on the way.
    for (int i = 0; i < 40; ++i) EXPECT_NE(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), locked);
    EXPECT_TRUE(handle->play());
    EXPECT_TRUE(handle->isPlaying());
    handle->release();
    // The release above undid the test's own retain. This clear drops the pool's reference, the
    // last one, and with it the lock on the source.
    PoolManager::getInstance()->getCurrentPool()->clear();
    bool handedOut = false;
    // 32 starts make one full round of the sources, so the unlocked one has to come up once,
    // whatever index the round begins at.
    for (int i = 0; i < 32; ++i) handedOut |= engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false) == locked;
    EXPECT_TRUE(handedOut);
}

TEST_F(CDSoundEngineFixture, PlaySoundAppliesPitchPanGainAndLoop) {
    loadTone();
    const unsigned int source = engine->playSound(0, 0, 1.5f, -0.5f, 0.4f, true);
    // Both refusal codes must be ruled out before the value is used as an AL source name below.
    ASSERT_NE(source, CDResultNoSource);
    ASSERT_NE(source, CDResultMuted);
    ALfloat pitch = 0, gain = 0, position[3] = {0, 0, 0};
    ALint looping = 0;
    alGetSourcef(source, AL_PITCH, &pitch);
    alGetSourcef(source, AL_GAIN, &gain);
    alGetSourcefv(source, AL_POSITION, position);
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_FLOAT_EQ(pitch, 1.5f);
    EXPECT_FLOAT_EQ(gain, 0.4f);
    // Pan has no AL property of its own here; the engine places the source on the x axis, so a pan
    // of -0.5 reads back as x = -0.5.
    EXPECT_FLOAT_EQ(position[0], -0.5f);
    EXPECT_EQ(looping, AL_TRUE);
    engine->pauseSound(source);
    EXPECT_EQ(stateOf(source), AL_PAUSED);
    engine->resumeSound(source);
    EXPECT_EQ(stateOf(source), AL_PLAYING);
    // The source was just resumed, so this shows the engine-wide calls acting on a source that is
    // playing, and then on one that is paused.
    engine->pauseAllSounds();
    EXPECT_EQ(stateOf(source), AL_PAUSED);
    engine->resumeAllSounds();
    EXPECT_EQ(stateOf(source), AL_PLAYING);
    engine->stopAllSounds();
    EXPECT_EQ(stateOf(source), AL_STOPPED);
}

// The two results tell the refusals apart. A missing sound, a silenced group or a disabled engine
// gives CDResultMuted, while a group that has no source to offer gives CDResultNoSource.
TEST_F(CDSoundEngineFixture, RefusesWhenDisabledSilencedOrWithoutBuffer) {
    EXPECT_EQ(engine->playSound(3, 0, 1.0f, 0.0f, 1.0f, false), CDResultMuted);  // nothing loaded
    loadTone();
    // Mind the sense of the flag: true makes starts in this group come back muted, and false lets
    // them through again.
    engine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CDResultMuted);
    engine->setSourceGroupEnabled(0, false);
    engine->setEnabled(false);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CDResultMuted);
    engine->setEnabled(true);
    EXPECT_NE(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CDResultMuted);
    // Sound ids and groups outside the tables.
    EXPECT_EQ(engine->playSound(-1, 0, 1.0f, 0.0f, 1.0f, false), CDResultMuted);
    EXPECT_EQ(engine->playSound(5000, 0, 1.0f, 0.0f, 1.0f, false), CDResultMuted);
    // Sound 0 is loaded and the engine is enabled, so the group number is the one thing left to
    // refuse, and it yields the other result code.
    EXPECT_EQ(engine->playSound(0, 7, 1.0f, 0.0f, 1.0f, false), CDResultNoSource);
    EXPECT_FALSE(engine->sourceGroupEnabled(7));
}

TEST_F(CDSoundEngineFixture, SourceGroupsSplitTheSourcesAndRefuseOversizedDefinitions) {
    loadTone();
    // The sizes add up to exactly 32, the most that fits. Group 0 gets sources 0 and 1, and group
    // 1 starts at source 2.
    engine->defineSourceGroups(std::vector<int>{2, 30});
    EXPECT_EQ(engine->sourceGroupTotal(), 2);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), engine->sourceIdAt(0));
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), engine->sourceIdAt(1));
    // Group 0 has two sources, so its third start wraps back to source 0 instead of borrowing from
    // group 1.
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), engine->sourceIdAt(0));
    EXPECT_EQ(engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, false), engine->sourceIdAt(2));
    // More members than sources would hand out sources that do not exist.
    engine->defineSourceGroups(std::vector<int>{20, 20});
    // 20 + 20 = 40 exceeds the 32 sources. The earlier groups do not survive the refused
    // definition, so even group 0 has nothing to play on.
    EXPECT_EQ(engine->sourceGroupTotal(), 0);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CDResultNoSource);
}

TEST_F(CDSoundEngineFixture, MasterGainWhileMutedIsTheGainToRestore) {
    engine->setMasterGain(0.6f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.6f);
    engine->setMute(true);
    // Preset to a value no check expects, so a query that writes nothing cannot pass as silence.
    ALfloat listener = -1.0f;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.6f);
    // Setting a gain during mute changes the stored value and leaves the listener at 0; the unmute
    // below then brings back 0.3, not the 0.6 from before the mute.
    engine->setMasterGain(0.3f);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.3f);
    engine->setMute(false);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.3f);
}

// One load into a fresh engine: the id asked for, whether it is accepted, and the table size
// afterwards.
struct BufferGrowthCase {
    int soundId;
    bool loads;
    int bufferTotal;
};

// gtest finds this overload by argument lookup and prints the id instead of the raw bytes of the
// struct.
void PrintTo(const BufferGrowthCase& c, std::ostream* os) { *os << "id " << c.soundId; }

class CDSoundEngineBufferGrowth : public CDSoundEngineFixture,
                                  public ::testing::WithParamInterface<BufferGrowthCase> {};

TEST_P(CDSoundEngineBufferGrowth, GrowsBySixteensToFitTheId) {
    std::vector<char> pcm(1000, 0);
    // The expected totals rest on this starting size. An id of 64 needs 65 entries, so one step of
    // 16 gives 80; an id of 80 needs 81, so two steps give 96.
    EXPECT_EQ(engine->getBufferTotal(), 64);
    EXPECT_EQ(engine->loadBufferFromData(GetParam().soundId, pcm.data(), AL_FORMAT_MONO16, 1000, 8000),
              GetParam().loads);
    EXPECT_EQ(engine->getBufferTotal(), GetParam().bufferTotal);
    if (GetParam().loads) {
        EXPECT_TRUE(engine->validateBufferId(GetParam().soundId));
    }
}

// The ids sit on both sides of each boundary: 63 and 79 are the last that fit, 64 and 80 the first
// that force a step. A negative id is refused and must leave the table at 64.
INSTANTIATE_TEST_SUITE_P(Ids, CDSoundEngineBufferGrowth,
                         mosaic_params::Values(BufferGrowthCase{63, true, 64}, BufferGrowthCase{64, true, 80},
                                           BufferGrowthCase{79, true, 80}, BufferGrowthCase{80, true, 96},
                                           BufferGrowthCase{-1, false, 64}));

TEST_F(CDSoundEngineFixture, LoadingWithoutDataMarksTheBufferFailed) {
    EXPECT_FALSE(engine->loadBufferFromData(2, nullptr, AL_FORMAT_MONO16, 100, 8000));
    EXPECT_FALSE(engine->validateBufferId(2));
    EXPECT_FALSE(engine->loadBuffer(2, audiotest::tmpDir() + "missing-effect.wav"));
    // All three getters answer -1 for a failed buffer, so a caller can tell it from a buffer of
    // zero length.
    EXPECT_EQ(engine->bufferSizeInBytes(2), -1);
    EXPECT_EQ(engine->bufferFrequencyInHertz(2), -1);
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(2), -1.0f);
}

struct DurationCase {
    int format;
    float seconds;
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << "format " << c.format; }

class CDSoundEngineDuration : public CDSoundEngineFixture, public ::testing::WithParamInterface<DurationCase> {};

// Duration is bytes / (bytes per frame * frequency). For stereo 16-bit that is 176400 / (4 *
// 44100) = 1 s; for mono 8-bit, with one byte per frame, it is 4 s.
TEST_P(CDSoundEngineDuration, FollowsTheBytesPerFrameOfTheFormat) {
    std::vector<char> pcm(176400, 0);
    ASSERT_TRUE(engine->loadBufferFromData(1, pcm.data(), GetParam().format, 176400, 44100));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(1), GetParam().seconds);
    EXPECT_EQ(engine->bufferSizeInBytes(1), 176400);
    EXPECT_EQ(engine->bufferFrequencyInHertz(1), 44100);
}

INSTANTIATE_TEST_SUITE_P(Formats, CDSoundEngineDuration,
                         mosaic_params::Values(DurationCase{AL_FORMAT_STEREO16, 1.0f}, DurationCase{AL_FORMAT_MONO16, 2.0f},
                                           DurationCase{AL_FORMAT_STEREO8, 2.0f}, DurationCase{AL_FORMAT_MONO8, 4.0f}));

TEST_F(CDSoundEngineFixture, UnloadingStopsTheSourcesThatPlayTheBuffer) {
    loadTone();
    const unsigned int source = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    ASSERT_EQ(stateOf(source), AL_PLAYING);
    // AL refuses to delete a buffer that is still attached to a source, so the engine has to stop
    // the source and detach the buffer first. The queries below check both.
    ASSERT_TRUE(engine->unloadBuffer(0));
    EXPECT_NE(stateOf(source), AL_PLAYING);
    ALint attached = -1;
    alGetSourcei(source, AL_BUFFER, &attached);
    EXPECT_EQ(attached, 0);
    EXPECT_FALSE(engine->validateBufferId(0));
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CDResultMuted);
    // The table starts with 64 entries, so 64 is the first id outside it.
    EXPECT_FALSE(engine->unloadBuffer(64));
}

TEST_F(CDSoundEngineFixture, AsynchronousLoadsFillTheirIdsAndReportCompletion) {
    int completions = 0;
    AudioNotificationCenter::getInstance()->addObserver(this, simpleaudio::kCDN_AsynchLoadComplete,
                                                        [&completions](const AudioNotification&) { ++completions; });
    std::vector<simpleaudio::CDBufferLoadRequest*> requests = {
        new simpleaudio::CDBufferLoadRequest(4, tone("async-a.wav", 0.1)),
        new simpleaudio::CDBufferLoadRequest(70, tone("async-b.wav", 0.2, 2))};
    engine->loadBuffersAsynchronously(requests);
    // The loads may still be running here, so the engine must hold its own references to the
    // requests; the test gives up the ones it got from new.
    for (auto* request : requests) request->release();
    engine->waitForAsynchronousLoads();
    AudioNotificationCenter::getInstance()->removeObserver(this);
    // Completion is told once for the batch, not once for each of its two requests.
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(engine->asynchLoadProgress(), 1.0f);
    EXPECT_NEAR(engine->bufferDurationInSeconds(4), 0.1f, 1e-4);
    EXPECT_NEAR(engine->bufferDurationInSeconds(70), 0.2f, 1e-4);
    // Id 70 lies past the first 64 entries, so loading in the background grows the table by one
    // step as well.
    EXPECT_EQ(engine->getBufferTotal(), 80);
}

TEST_F(CDSoundEngineFixture, AThousandAsynchronousLoadsHoldTheLoadBoundAndRunInTheirOrder) {
    constexpr int kLoads = 1000;
    const std::string path = tone("async-many.wav", 0.01);
    // Each completion is told on the loading thread; the first waits until
    // every load is asked, so the loads pile up behind it.
    std::mutex gate;
    // Locked before the observer is added, so the first completion is sure to block, however fast
    // its load ends.
    std::unique_lock<std::mutex> held(gate);
    int completions = 0;
    std::vector<int> outOfOrder;
    AudioNotificationCenter::getInstance()->addObserver(
        this, simpleaudio::kCDN_AsynchLoadComplete, [&](const AudioNotification&) {
            std::lock_guard<std::mutex> wait(gate);
            // The k-th completion ends load k: it is in, and the next is not yet.
            const int k = completions++;
            // Checking the neighbour as well catches loads that run side by side: when load 3
            // completes, id 3 must be valid and id 4 must not be. The last load has no successor
            // to check.
            if (!engine->validateBufferId(k) || (k + 1 < kLoads && engine->validateBufferId(k + 1)))
                outOfOrder.push_back(k);
        });
    // Counted before the first request, as the base for both the upper bound and the check that no
    // thread is left over.
    const size_t before = mosaic::testsupport::threadsOfThisProcess();
    size_t most = before;
    for (int id = 0; id < kLoads; ++id) {
        auto* request = new simpleaudio::CDBufferLoadRequest(id, path);
        engine->loadBuffersAsynchronously({request});
        request->release();
        // Sampled after each request, because the bound applies to the peak and not just to the
        // count at the end.
        most = std::max(most, mosaic::testsupport::threadsOfThisProcess());
    }
    EXPECT_LE(most, before + ContentLimits::kMostAsyncSoundLoadThreads)
        << "threads with " << kLoads << " loads";
    // Must come before the wait: the loading thread sits in the observer until the gate opens, so
    // waiting with the lock held would never end.
    held.unlock();
    engine->waitForAsynchronousLoads();
    AudioNotificationCenter::getInstance()->removeObserver(this);
    EXPECT_EQ(completions, kLoads);
    // front() is reached only when the check fails, as gtest evaluates the streamed message on
    // failure alone; the vector then has at least one element.
    EXPECT_TRUE(outOfOrder.empty())
        << outOfOrder.size() << " loads ended out of order, the first " << outOfOrder.front();
    EXPECT_EQ(mosaic::testsupport::threadsOfThisProcess(), before)
        << "the loading thread ends with the loads";
    for (int id = 0; id < kLoads; ++id)
        ASSERT_NEAR(engine->bufferDurationInSeconds(id), 0.01f, 1e-4) << id;
}

TEST_F(CDSoundEngineFixture, StartWithoutCurrentContextReportsABadContext) {
    loadTone();
    int posted = 0;
    AudioNotificationCenter::getInstance()->addObserver(this, simpleaudio::kCDN_BadAlContext,
                                                        [&posted](const AudioNotification&) { ++posted; });
    ALCcontext* context = alcGetCurrentContext();
    // With no current context AL calls cannot work, which is how the engine comes to post the
    // notice. The context is kept so it can be put back before anything else uses AL.
    alcMakeContextCurrent(nullptr);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CDResultNoSource);
    alcMakeContextCurrent(context);
    AudioNotificationCenter::getInstance()->removeObserver(this);
    EXPECT_EQ(posted, 1);
    EXPECT_NE(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CDResultNoSource);
}

class CDBufferManagerFixture : public CDSoundEngineFixture {};

TEST_F(CDBufferManagerFixture, SamePathGivesTheSameIdAndLoadsOnce) {
    CDBufferManager* manager = new CDBufferManager(engine);
    const std::string path = tone("once.wav", 0.1);
    const int id = manager->bufferForFile(path, true);
    ASSERT_EQ(id, 0);
    std::remove(path.c_str());  // a second load would fail now
    EXPECT_EQ(manager->bufferForFile(path, true), id);
    // With false the call just looks the path up: a known file gives its id, an unknown one gives
    // CDBufferNone without a load being tried.
    EXPECT_EQ(manager->bufferForFile(path, false), id);
    EXPECT_EQ(manager->bufferForFile("never-loaded.wav", false), simpleaudio::CDBufferNone);
    manager->release();
}

TEST_F(CDBufferManagerFixture, ReleasedAndFailedIdsAreReused) {
    CDBufferManager* manager = new CDBufferManager(engine);
    // Ids are handed out from 0 upwards, so files 0 to 3 take ids 0 to 3. The steps below rely on
    // that.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(manager->bufferForFile(tone("file" + std::to_string(i) + ".wav", 0.05), true), i);
    // The path has to match the one tone() returned, since the manager finds the id by path.
    manager->releaseBufferForFile(audiotest::tmpDir() + "file3.wav");
    EXPECT_FALSE(engine->validateBufferId(3));
    EXPECT_EQ(manager->bufferForFile(tone("file4.wav", 0.05), true), 3);
    // A file that cannot be loaded gives its id back for the next file.
    EXPECT_EQ(manager->bufferForFile(audiotest::writeBytes("bad.wav", "not audio"), true), simpleaudio::CDBufferNone);
    // The bad file was offered id 4 and gave it back, so this file gets 4 and the next one 5. A
    // leaked id would show up here as 5.
    EXPECT_EQ(manager->bufferForFile(tone("file5.wav", 0.05), true), 4);
    // Releasing a file never loaded does nothing.
    manager->releaseBufferForFile("never.wav");
    EXPECT_EQ(manager->bufferForFile(tone("file6.wav", 0.05), true), 5);
    manager->release();
}

TEST_F(CDSoundEngineFixture, SoundSourceControlsItsSource) {
    loadTone();
    CDSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    source->setPitch(0.5f);
    source->setPan(0.25f);
    source->setGain(0.8f);
    source->setLooping(true);
    EXPECT_FLOAT_EQ(source->pitch(), 0.5f);
    EXPECT_FLOAT_EQ(source->pan(), 0.25f);
    EXPECT_FLOAT_EQ(source->gain(), 0.8f);
    EXPECT_TRUE(source->looping());
    EXPECT_EQ(source->lastError(), AL_NO_ERROR);
    // Muting a source works like muting the engine: the getter keeps the wanted gain of 0.8 while
    // AL gets 0, and unmuting writes the kept gain back.
    source->setMute(true);
    EXPECT_FLOAT_EQ(source->gain(), 0.8f);
    ALfloat actual = -1.0f;
    alGetSourcef(source->sourceId(), AL_GAIN, &actual);
    EXPECT_FLOAT_EQ(actual, 0.0f);
    source->setMute(false);
    alGetSourcef(source->sourceId(), AL_GAIN, &actual);
    EXPECT_FLOAT_EQ(actual, 0.8f);
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->isPlaying());
    // Disabling stops a source that is playing and also makes later play() calls fail.
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->play());
}

}  // namespace cd_sound_engine_test
}  // namespace mosaic
