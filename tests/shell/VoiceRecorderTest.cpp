/*
 * Tests the conversion of recordings to MP3 and the recorder built around it. The conversion tests
 * make their input with sox and judge the result with mpg123 and soxi, so the encoder is not
 * measured by its own figures alone. The recorder tests replace the microphone through
 * setCaptureFactory and collect script events through a sink. A recording is driven by startRecord
 * and then endRecord, and here ends in one event carrying the MP3's path, or an empty text when no
 * MP3 was made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/VoiceRecorder.h"
#include "tests/shell/ServicesTestSupport.h"

namespace mosaic {
namespace voice_recorder_test {

using testing::ServicesEventRecorder;
using testing::servicesFileExists;
using testing::servicesRun;
using testing::servicesScratchDir;
using testing::servicesWriteFile;

// The duration in seconds of an MP3 as mpg123 decodes it (gapless), or -1.
double recorderMp3Duration(const std::string& mp3) {
    // The MP3 is decoded to a WAV beside it and soxi gives that file's length. A failing tool
    // yields -1, which no expected duration comes near, so the caller's comparison fails.
    const std::string wav = mp3 + ".decoded.wav";
    const auto decoded = servicesRun("mpg123 -q -w '" + wav + "' '" + mp3 + "'");
    if (decoded.status != 0) return -1;
    const auto soxi = servicesRun("soxi -D '" + wav + "'");
    if (soxi.status != 0) return -1;
    return std::atof(soxi.output.c_str());
}

struct ConversionCase {
    const char* label;
    const char* file;      // made by sox from the generator below
    int rate;
    int channels;
    // One frame is one sample for each channel, so the length in seconds is frames / rate whatever
    // the channel count: 16538 / 11025 is 1.5 s.
    long frames;
};

class Mp3ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Mp3ConversionTest, EncodesTheWholeRecording) {
    const ConversionCase& c = GetParam();
    const std::string dir = servicesScratchDir("mp3");
    const std::string input = dir + c.file;
    // The format options before -n give the generator its rate, so the
    // length in samples is a length in frames of the file.
    const auto made = servicesRun("sox -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) +
                                  " -n -b 16 '" + input + "' synth " + std::to_string(c.frames) +
                                  "s sine 440 vol 0.5");
    ASSERT_EQ(made.status, 0) << made.output;

    Mp3ConversionStats stats;
    std::string error;
    ASSERT_TRUE(UserRecord::convertToMp3(input, dir + "out.mp3", &stats, &error)) << error;
    EXPECT_EQ(stats.frames, c.frames);
    // The number of buffers, rounded up. With a buffer of 8192 frames, 8192 frames take one call,
    // and 16385 take (16385 + 8191) / 8192 = 3, the last for a single frame.
    EXPECT_EQ(stats.encodeCalls, int((c.frames + UserRecord::kPcmFrames - 1) / UserRecord::kPcmFrames));
    // An encoder holds back its last samples until it is flushed; without the flush the end of the
    // recording would be lost.
    EXPECT_EQ(stats.flushCalls, 1);
    EXPECT_LE(stats.largestEncodeBytes, UserRecord::kMp3BufferBytes);

    const auto check = servicesRun("mpg123 -t -q '" + dir + "out.mp3'");
    EXPECT_EQ(check.status, 0) << check.output;
    const double seconds = double(c.frames) / c.rate;
    // At 11025 Hz an MP3 frame of 576 samples lasts 0.052 s, so the tolerance is just over one
    // such frame.
    EXPECT_NEAR(recorderMp3Duration(dir + "out.mp3"), seconds, 0.06);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Mp3ConversionTest,
    mosaic_params::Values(ConversionCase{"caf_recording_format", "rec.caf", 11025, 2, 16538},
                      ConversionCase{"one_buffer_exactly", "exact.caf", 11025, 2, 8192},
                      ConversionCase{"one_frame_past_two_buffers", "over.caf", 11025, 2, 16385},
                      ConversionCase{"mono_wav", "mono.wav", 22050, 1, 22050},
                      ConversionCase{"stereo_wav_44k", "cd.wav", 44100, 2, 30000}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.label); });

TEST(Mp3ConversionFailureTest, FailuresLeaveNoMp3) {
    const std::string dir = servicesScratchDir("mp3");
    servicesWriteFile(dir + "text.caf", "this is not a recording at all");
    ASSERT_EQ(servicesRun("sox -n -r 11025 -c 3 -b 16 '" + dir + "three.wav' synth 0.2 sine 300").status, 0);
    // A good recording: the case that uses it can fail only because its output folder does not
    // exist.
    ASSERT_EQ(servicesRun("sox -n -r 11025 -c 2 -b 16 '" + dir + "ok.caf' synth 0.2 sine 300").status, 0);
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {dir + "missing.caf", dir + "a.mp3"},
        {dir + "text.caf", dir + "b.mp3"},
        {dir + "three.wav", dir + "c.mp3"},
        {dir + "ok.caf", dir + "no/such/folder/d.mp3"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Each case has an output name of its own, so a file found afterwards belongs to that
        // case. No stats are asked for, only the error text.
        EXPECT_FALSE(UserRecord::convertToMp3(c.in, c.out, nullptr, &error)) << c.in;
        EXPECT_FALSE(error.empty()) << c.in;
        EXPECT_FALSE(servicesFileExists(c.out)) << c.out;
    }
}

// A microphone that hands out a fixed sine of N frames in small pieces.
class RecorderFakeMicrophone : public VoiceCaptureSource {
public:
    explicit RecorderFakeMicrophone(long frames) : _left(frames) {}
    bool start(int sampleRate, int channels, std::string& error) override {
        _channels = channels;
        // Refuses a format other than the recorder's own, so a change in what the recorder asks
        // for shows up as a failed start.
        return sampleRate == UserRecord::kSampleRate && channels == UserRecord::kChannels;
    }
    size_t read(int16_t* frames, size_t maxFrames) override {
        // With room for 700 or more, 20000 frames come as 28 pieces of 700 and one of 400, and
        // after that 0. The piece never exceeds what is left, so _left stops at zero.
        const size_t n = std::min<size_t>({maxFrames, size_t(_left), 700});
        // _t runs on from one call to the next, which keeps the sine unbroken across pieces.
        // Samples are interleaved: channel c of frame i is at i * _channels + c, and each channel
        // gets the same value.
        for (size_t i = 0; i < n; ++i, ++_t) {
            const int16_t s = int16_t(8000 * std::sin(_t * 2 * M_PI * 440 / UserRecord::kSampleRate));
            for (int c = 0; c < _channels; ++c) frames[i * _channels + c] = s;
        }
        _left -= long(n);
        return n;
    }
    void stop() override {}

private:
    long _left;
    long _t = 0;
    int _channels = 0;
};

class VoiceRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = servicesScratchDir("record");
        recorder.setScriptEventSink(events.sink());
        // The lambda reads micFrames when it is called, not here, so a test can still change the
        // length before it starts recording.
        recorder.setCaptureFactory([this] { return std::make_unique<RecorderFakeMicrophone>(micFrames); });
    }

    long micFrames = 20000;
    std::string dir;
    ServicesEventRecorder events;
    VoiceRecorder recorder;
};

TEST_F(VoiceRecorderTest, RecordingBecomesAnMp3AndTheEventCarriesItsPath) {
    // The space in the name is dropped: "my voice" gives myvoice.mp3, and the same base name
    // serves for the CAF.
    EXPECT_EQ(recorder.startRecord(dir, "my voice"), dir + "myvoice.mp3");
    EXPECT_TRUE(recorder.isRecording());
    // A second start while recording is refused and changes nothing.
    EXPECT_EQ(recorder.startRecord(dir, "other"), "");

    recorder.endRecord("recorded");
    // Delivered before endRecord returned.
    ASSERT_EQ(events.count(), 1u);
    EXPECT_EQ(events.events()[0].name, "recorded");
    EXPECT_EQ(events.events()[0].payload.kind, ScriptEventPayload::Kind::String);
    EXPECT_EQ(events.events()[0].payload.text, dir + "myvoice.mp3");
    EXPECT_FALSE(recorder.isRecording());

    // The CAF stays beside the MP3; libsndfile and soxi read it as 11025 Hz stereo.
    EXPECT_EQ(servicesRun("soxi -r '" + dir + "myvoice.caf'").output, "11025\n");
    EXPECT_EQ(servicesRun("soxi -c '" + dir + "myvoice.caf'").output, "2\n");
    // endRecord() follows the start at once, yet all 20000 frames are expected: none that the
    // source can still give may be lost at the end.
    EXPECT_EQ(servicesRun("soxi -s '" + dir + "myvoice.caf'").output, "20000\n");
    EXPECT_FALSE(servicesFileExists(dir + "other.caf"));
    // 20000 frames fill two buffers of 8192 and leave 3616 for a third call. initRecorder() gives
    // back the instance that made the recording.
    EXPECT_EQ(recorder.initRecorder()->getLastConversionStats().encodeCalls, 3);
    EXPECT_NEAR(recorderMp3Duration(dir + "myvoice.mp3"), 20000.0 / 11025, 0.06);
}

TEST_F(VoiceRecorderTest, EndWithoutStartSendsNothing) {
    recorder.endRecord("recorded");
    EXPECT_EQ(events.count(), 0u);
}

TEST_F(VoiceRecorderTest, InitRecorderMakesOneInstance) {
    ::testing::internal::CaptureStdout();
    UserRecord* first = recorder.initRecorder();
    UserRecord* second = recorder.initRecorder();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, second);
    // One line for two calls: the second must hand back the existing instance and print nothing.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_THAT(out, ::testing::HasSubstr("create new Instance"));
}

TEST_F(VoiceRecorderTest, MissingCaptureDeviceEndsInAFailureEvent) {
    // A stale MP3 of the same name must not be reported for the failed recording.
    servicesWriteFile(dir + "clip.mp3", "old");
    // Replaces the fake with the real OpenAL source and a device name that cannot be opened, so
    // the real failure path runs.
    recorder.setCaptureFactory([] { return std::make_unique<OpenALVoiceCaptureSource>("no such capture device"); });
    ::testing::internal::CaptureStdout();
    // The answer of startRecord is not looked at; what counts is that endRecord still sends its
    // one event, so a waiting script is not left without an answer.
    recorder.startRecord(dir, "clip");
    recorder.endRecord("recorded");
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(events.count(), 1u);
    EXPECT_EQ(events.events()[0].name, "recorded");
    EXPECT_EQ(events.events()[0].payload.text, "");
    EXPECT_FALSE(servicesFileExists(dir + "clip.mp3"));
    EXPECT_THAT(out, ::testing::HasSubstr("no capture device"));
    // The recorder's message for a finished MP3 must not appear next to the failure.
    EXPECT_EQ(out.find("MP3生成成功"), std::string::npos);
}

TEST_F(VoiceRecorderTest, SilentMicrophoneProducesNoMp3) {
    // Set before startRecord, so the source is made with nothing to give and its first read
    // returns 0.
    micFrames = 0;
    recorder.startRecord(dir, "empty");
    recorder.endRecord("recorded");
    ASSERT_EQ(events.count(), 1u);
    EXPECT_EQ(events.events()[0].payload.text, "");
    EXPECT_FALSE(servicesFileExists(dir + "empty.mp3"));
}

TEST_F(VoiceRecorderTest, MissingFolderEndsInAFailureEvent) {
    // The microphone works here; it is the missing output folder that makes the recording fail.
    recorder.startRecord(dir + "no/such/", "clip");
    recorder.endRecord("recorded");
    ASSERT_EQ(events.count(), 1u);
    EXPECT_EQ(events.events()[0].payload.text, "");
}

}  // namespace voice_recorder_test
}  // namespace mosaic
