#include <gtest/gtest.h>

#include <string>

#include "AudioEngineTestSupport.h"
#include "engine/audio/linux/AudioDevice.h"

namespace mosaic {
namespace audio_output_test {

using experimental::AudioEngine;
using experimental::AudioInstanceState;
using audiotest::pumpUntil;

// Plays through the wave writer and reads back what was mixed. Each test
// closes the output device (AudioEngine::end) before reading the file.
class AudioEngineOutput : public audiotest::AudioEngineFixture {
protected:
    audiotest::WaveStats playAndCapture(const std::string& path, float volume, double timeout) {
        const int id = AudioEngine::play2d(path, false, volume);
        EXPECT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        bool finished = false;
        AudioEngine::setFinishCallback(id, [&finished](int, const std::string&) { finished = true; });
        EXPECT_TRUE(pumpUntil([&] { return finished; }, timeout));
        // Let the mixer write what is still queued.
        audiotest::pumpFor(0.1);
        AudioEngine::end();
        EXPECT_EQ(AudioDevice::users(), 0);
        return audiotest::readWaveOutput();
    }
};

TEST_F(AudioEngineOutput, ShortClipIsWrittenWholeAtItsLevel) {
    const audiotest::WaveStats stats = playAndCapture(shortClip(), 1.0f, 2.0);
    ASSERT_TRUE(stats.ok);
    EXPECT_EQ(stats.rate, 44100);
    // 0.2 s of a tone at half of full scale (a centred mono source feeds both
    // output channels at about 0.7 of its level).
    EXPECT_NEAR(stats.activeSeconds, 0.2, 0.03);
    EXPECT_GT(stats.peak, 0.25);
    EXPECT_LT(stats.peak, 0.55);
}

TEST_F(AudioEngineOutput, VolumeScalesTheOutput) {
    const audiotest::WaveStats full = playAndCapture(shortClip(), 1.0f, 2.0);
    ASSERT_TRUE(AudioEngine::lazyInit());
    const audiotest::WaveStats quarter = playAndCapture(shortClip(), 0.25f, 2.0);
    ASSERT_TRUE(full.ok && quarter.ok);
    ASSERT_GT(full.peak, 0.0);
    EXPECT_NEAR(quarter.peak / full.peak, 0.25, 0.03);
}

TEST_F(AudioEngineOutput, LongStreamIsWrittenWithoutGaps) {
    const audiotest::WaveStats stats = playAndCapture(stream(), 1.0f, 6.0);
    ASSERT_TRUE(stats.ok);
    // 3.2 s of sound: the three cached chunks and everything the stream
    // thread refilled after them, with no silent hole in between.
    EXPECT_NEAR(stats.activeSeconds, 3.2, 0.06);
    EXPECT_NEAR(stats.lastActive - stats.firstActive, stats.activeSeconds, 0.03);
    EXPECT_GT(stats.peak, 0.25);
}

TEST_F(AudioEngineOutput, SeekSkipsTheStartOfTheSound) {
    const int id = AudioEngine::play2d(twoSeconds());
    ASSERT_TRUE(waitForState(id, AudioInstanceState::Playing));
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 1.5f));
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&finished](int, const std::string&) { finished = true; });
    ASSERT_TRUE(pumpUntil([&] { return finished; }, 3.0));
    audiotest::pumpFor(0.1);
    AudioEngine::end();
    const audiotest::WaveStats stats = audiotest::readWaveOutput();
    ASSERT_TRUE(stats.ok);
    // About half a second (plus what played before the seek), not two.
    EXPECT_LT(stats.activeSeconds, 1.0);
    EXPECT_GT(stats.activeSeconds, 0.45);
}

}  // namespace audio_output_test
}  // namespace mosaic
