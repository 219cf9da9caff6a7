/*
 * Feeds tones in many encodings, and files with broken or misleading headers, to AudioFileReader
 * and to the effect loader CDReadAudioFileData. Three parameter tables cover the decoded formats,
 * the refused inputs and the loader's accept-or-refuse choices, and single tests cover seeking,
 * lengths left open or overstated, raw reads and cut streams. Inputs are written by the shared
 * helpers or come from the hostile fixtures folder. The reader hands out frames or bytes into the
 * test's buffers, whereas the loader returns a block that the test releases with std::free.
 */
#include <AL/al.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/linux/AudioFilePlayer.h"
#include "engine/audio/linux/AudioFileReader.h"

namespace mosaic {
namespace audio_file_reader_test {

using audiotest::ToneSpec;

// The name serves twice: as the name of the written file, extension included, and as the suffix of
// the generated test.
struct ReaderFormatCase {
    const char* name;
    // Other values go to libsndfile as a container flag combined with a sample encoding flag.
    int sndfileFormat;  // 0: our own WAV writer
    int channels;
    int rate;
    int bits;
    bool exactFrames;  // lossy codecs may pad
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case is printed as raw bytes.
void PrintTo(const ReaderFormatCase& c, std::ostream* os) { *os << c.name; }

class AudioFileReaderFormats : public ::testing::TestWithParam<ReaderFormatCase> {};

TEST_P(AudioFileReaderFormats, DecodesToneAtItsRateAndLevel) {
    const ReaderFormatCase& c = GetParam();
    ToneSpec spec;
    spec.channels = c.channels;
    spec.rate = c.rate;
    spec.bits = c.bits;
    spec.seconds = 0.5;
    spec.amplitude = 0.5;
    const std::string path = c.sndfileFormat == 0 ? audiotest::writeWav(c.name, spec)
                                                  : audiotest::writeWithSndfile(c.name, spec, c.sndfileFormat);
    ASSERT_FALSE(path.empty()) << "fixture not written: " << c.name;

    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    EXPECT_EQ(reader.getChannels(), c.channels);
    EXPECT_EQ(reader.getSampleRate(), c.rate);
    if (c.exactFrames) {
        EXPECT_EQ(reader.getFrameCount(), c.rate / 2);
    } else {
        // The tolerance is a tenth of a second either way: at 44100 Hz, 22050 frames give or take
        // 4410.
        EXPECT_NEAR(static_cast<double>(reader.getFrameCount()), c.rate / 2.0, c.rate * 0.1);
    }

    // The read below asks for 1000 frames more than reported. In stereo that is 2000 samples past
    // the count, which the 4096 spare ones hold; a larger request needs more slack.
    std::vector<int16_t> pcm(static_cast<size_t>(reader.getFrameCount() * c.channels) + 4096);
    const int64_t got = reader.readFrames16(pcm.data(), reader.getFrameCount() + 1000);
    ASSERT_GT(got, 0);
    int peak = 0;
    // The result counts frames, so it is multiplied by the channels to reach the last sample.
    for (int64_t i = 0; i < got * c.channels; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
    // Half of full scale, whatever the source encoding.
    EXPECT_NEAR(peak / 32768.0, 0.5, 0.06);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AudioFileReaderFormats,
    mosaic_params::Values(ReaderFormatCase{"mono16.wav", 0, 1, 44100, 16, true},
                      ReaderFormatCase{"stereo8.wav", 0, 2, 22050, 8, true},
                      ReaderFormatCase{"stereo24.wav", 0, 2, 48000, 24, true},
                      ReaderFormatCase{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, 32, true},
                      ReaderFormatCase{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, 16, true},
                      ReaderFormatCase{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 16, false},
                      ReaderFormatCase{"tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100, 16, true},
                      ReaderFormatCase{"tone.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 44100, 16, true},
                      ReaderFormatCase{"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 44100, 16,
                                       false}),
    [](const ::testing::TestParamInfo<ReaderFormatCase>& info) {
        // Test names may hold letters, digits and underscores, so "mono16.wav" becomes
        // "mono16_wav".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

struct ReaderBadInputCase {
    const char* name;
    // A std::string, so that zero bytes inside a header survive. Rows containing them must pass
    // the length: built from the bare literal, the truncated header would stop after 5 bytes
    // instead of 16.
    std::string bytes;
};

void PrintTo(const ReaderBadInputCase& c, std::ostream* os) { *os << c.name; }

class AudioFileReaderBadInput : public ::testing::TestWithParam<ReaderBadInputCase> {};

TEST_P(AudioFileReaderBadInput, RefusesWithAMessage) {
    const std::string path = audiotest::writeBytes(GetParam().name, GetParam().bytes);
    AudioFileReader reader;
    EXPECT_FALSE(reader.open(path));
    EXPECT_FALSE(reader.isOpen());
    EXPECT_FALSE(reader.error().empty());
    EXPECT_NE(reader.errorCode(), 0);
    // Reading after a refused open must be harmless and give 0 frames.
    int16_t sample = 0;
    EXPECT_EQ(reader.readFrames16(&sample, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AudioFileReaderBadInput,
    mosaic_params::Values(ReaderBadInputCase{"empty.wav", ""}, ReaderBadInputCase{"text.wav", "this is not audio at all"},
                      ReaderBadInputCase{"truncated.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
                      ReaderBadInputCase{"huge.wav", std::string("RIFF\xff\xff\xff\xffWAVEfmt \xff\xff\xff\xff", 20)}),
    [](const ::testing::TestParamInfo<ReaderBadInputCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

TEST(AudioFileReader, MissingFileIsAnError) {
    AudioFileReader reader;
    EXPECT_FALSE(reader.open(audiotest::tmpDir() + "no-such-file.wav"));
    EXPECT_FALSE(reader.error().empty());
}

TEST(AudioFileReader, SeeksToAFrame) {
    ToneSpec spec;
    spec.seconds = 1.0;
    const std::string path = audiotest::writeWav("seek.wav", spec);
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path));
    ASSERT_TRUE(reader.seekFrame(44000));
    std::vector<int16_t> pcm(1000);
    // One second at 44100 Hz leaves 100 frames after frame 44000, so the request for 1000 comes
    // back short instead of failing.
    EXPECT_EQ(reader.readFrames16(pcm.data(), 1000), 100);
    EXPECT_FALSE(reader.seekFrame(-1));
}

// The effect readers: which files each accepts, and the OpenAL format.
struct EffectReaderCase {
    // Also the file name, whose extension decides how the loader reads it. Renaming a row can
    // therefore change what it tests.
    const char* name;
    int sndfileFormat;  // 0: our WAV writer
    int channels;
    int bits;
    bool bigEndian;
    // When false, the test returns after checking for null, and the two expected values below are
    // not looked at.
    bool accepted;
    int format;      // expected OpenAL format when accepted
    // 0.25 s at 8000 Hz is 2000 frames, times channels, times bytes per sample as loaded. The
    // 24-bit CAF row expects 2000 x 1 x 2 = 4000, since it is converted to 16 bits.
    int sizeBytes;   // expected byte size when accepted (0.25 s at 8000 Hz)
};

void PrintTo(const EffectReaderCase& c, std::ostream* os) { *os << c.name; }

class CDReadAudioFileDataCases : public ::testing::TestWithParam<EffectReaderCase> {};

TEST_P(CDReadAudioFileDataCases, AcceptsOrRefuses) {
    const EffectReaderCase& c = GetParam();
    ToneSpec spec;
    spec.rate = 8000;
    spec.seconds = 0.25;
    spec.channels = c.channels;
    spec.bits = c.bits;
    spec.bigEndian = c.bigEndian;
    const std::string path = c.sndfileFormat == 0 ? audiotest::writeWav(c.name, spec)
                                                  : audiotest::writeWithSndfile(c.name, spec, c.sndfileFormat);
    ASSERT_FALSE(path.empty());
    // Starting the outputs at -1 makes one that the loader leaves unset fail the comparisons
    // below.
    int size = -1;
    int format = -1;
    int rate = -1;
    void* data = simpleaudio::CDReadAudioFileData(path, &size, &format, &rate);
    if (!c.accepted) {
        EXPECT_EQ(data, nullptr);
        return;
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(size, c.sizeBytes);
    EXPECT_EQ(rate, 8000);
    std::free(data);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CDReadAudioFileDataCases,
    mosaic_params::Values(
        EffectReaderCase{"mono16.wav", 0, 1, 16, false, true, AL_FORMAT_MONO16, 4000},
        EffectReaderCase{"CAPS16.WAV", 0, 2, 16, false, true, AL_FORMAT_STEREO16, 8000},
        EffectReaderCase{"mono8.wav", 0, 1, 8, false, true, AL_FORMAT_MONO8, 2000},
        EffectReaderCase{"stereo8.wav", 0, 2, 8, false, true, AL_FORMAT_STEREO8, 4000},
        EffectReaderCase{"noextension", 0, 1, 16, false, true, AL_FORMAT_MONO16, 4000},
        // The wave reader takes only 8/16-bit little-endian PCM, at most stereo.
        EffectReaderCase{"deep24.wav", 0, 1, 24, false, false, 0, 0},
        EffectReaderCase{"bigendian.wav", 0, 1, 16, true, false, 0, 0},
        EffectReaderCase{"three.wav", 0, 3, 16, false, false, 0, 0},
        // Other extensions are converted to 16 bits, whatever they hold.
        EffectReaderCase{"deep24.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24, 1, 24, false, true, AL_FORMAT_MONO16, 4000},
        EffectReaderCase{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 16, false, true, AL_FORMAT_STEREO16,
                         8000},
        EffectReaderCase{"three.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 3, 16, false, false, 0, 0}),
    [](const ::testing::TestParamInfo<EffectReaderCase>& info) {
        // Names must still differ after the replacement: "a.b" and "a_b" would collide, and
        // GoogleTest rejects duplicates.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

std::string audioHostileFixture(const char* name) {
    return std::string(MOSAIC_FIXTURES_DIR) + "/audio/hostile/" + name;
}

// A FLAC stream whose header leaves the length open (total samples 0, which
// the format allows): the tone written by libsndfile with that field cleared.
std::string writeUnknownLengthFlac(const std::string& name, int channels) {
    ToneSpec spec;
    spec.rate = 8000;
    spec.seconds = 0.25;
    spec.channels = channels;
    const std::string path = audiotest::writeWithSndfile(name, spec, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    // An empty path is passed on, so the caller's assertion reports the failed write.
    if (path.empty()) return path;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // STREAMINFO follows "fLaC" and its block header; its 36-bit sample count
    // starts in the low nibble of byte 21 of the file.
    char bytes[5];
    // Byte 21 is 4 for the tag, 4 for the block header, 10 for the block and frame sizes, then 28
    // bits of rate, channels and sample width. The remaining 4 bits and the next 4 bytes make up
    // the 36-bit count.
    file.seekg(21);
    file.read(bytes, 5);
    // The high nibble belongs to the sample width and must be kept; clearing the whole byte would
    // change the format as well as the length.
    bytes[0] = char(bytes[0] & 0xF0);
    for (int i = 1; i < 5; ++i) bytes[i] = 0;
    // The read moved the position on by 5, and a file stream needs a seek between reading and
    // writing.
    file.seekp(21);
    file.write(bytes, 5);
    // A failed seek, read or write leaves the stream in a failed state, which turns into an empty
    // path here.
    return file.good() ? path : std::string();
}

TEST(AudioFileReaderHostile, ARateNoDevicePlaysIsRefusedAtOpen) {
    AudioFileReader reader;
    EXPECT_FALSE(reader.open(audioHostileFixture("audio_wav_rate_2G_stereo.wav")));
    // Looking for the rate in the message shows that the rate caused the refusal, not a missing or
    // unreadable fixture.
    EXPECT_NE(reader.error().find("2147483647 Hz"), std::string::npos) << reader.error();
    int size = 0, format = 0, rate = 0;
    EXPECT_EQ(simpleaudio::CDReadAudioFileData(audioHostileFixture("audio_wav_rate_2G_stereo.wav"), &size, &format,
                                               &rate),
              nullptr);
    // Background music sized its decode block from the rate alone.
    std::string error;
    EXPECT_EQ(AudioFilePlayer::create(audioHostileFixture("audio_wav_rate_2G_stereo.wav"), &error), nullptr);
    EXPECT_NE(error.find("2147483647 Hz"), std::string::npos) << error;
}

TEST(AudioFileReaderHostile, AnOpenLengthIsReadToTheRealEnd) {
    // The 42-byte file: a header and no frames at all.
    AudioFileReader empty;
    ASSERT_TRUE(empty.open(audioHostileFixture("audio_flac_unknown_length.flac")));
    EXPECT_FALSE(empty.hasKnownLength());
    // An open length is reported as 0 frames, so hasKnownLength() is what tells it from a known
    // length of zero.
    EXPECT_EQ(empty.getFrameCount(), 0);
    std::vector<int16_t> pcm;
    // No frames is a success with an empty result for the reader. The effect loader, at the end of
    // this test, gives null for the same file.
    EXPECT_TRUE(empty.readAllFrames16(1000, &pcm));
    EXPECT_TRUE(pcm.empty());

    const std::string path = writeUnknownLengthFlac("open.flac", 2);
    ASSERT_FALSE(path.empty());
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_FALSE(reader.hasKnownLength());
    ASSERT_TRUE(reader.readAllFrames16(AudioFileReader::kMaxKnownFrames, &pcm));
    // The vector counts samples: 2000 frames of 2 channels. The loader's size below counts bytes,
    // hence 8000 for the same sound.
    EXPECT_EQ(pcm.size(), 2000u * 2u);
    // More than the caller takes: refused, with a message, nothing kept.
    ASSERT_TRUE(reader.open(path));
    // The limit is in frames. The vector still holds 4000 samples from the read before, so finding
    // it empty afterwards shows that a refusal clears it.
    EXPECT_FALSE(reader.readAllFrames16(1500, &pcm));
    EXPECT_TRUE(pcm.empty());
    EXPECT_NE(reader.error().find("more than 1500 frames"), std::string::npos) << reader.error();

    int size = 0, format = 0, rate = 0;
    void* data = simpleaudio::CDReadAudioFileData(path, &size, &format, &rate);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 8000);
    EXPECT_EQ(format, AL_FORMAT_STEREO16);
    std::free(data);
    EXPECT_EQ(simpleaudio::CDReadAudioFileData(audioHostileFixture("audio_flac_unknown_length.flac"), &size, &format,
                                               &rate),
              nullptr);
}

// 43 bytes of FLAC whose header promises 822,083,584 frames (1.5 GiB of
// 16-bit mono) and holds none: what is reserved follows the data, not the
// claim. The effect loader allocated the whole claim before reading.
TEST(AudioFileReaderHostile, AClaimedLengthIsNotReservedBeforeTheData) {
    const std::string path = audioHostileFixture("flac_claims_822M_frames.flac");
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    ASSERT_TRUE(reader.hasKnownLength());
    EXPECT_EQ(reader.getFrameCount(), 822083584);
    std::vector<int16_t> pcm;
    // Data ending before the claimed length is not an error here: the read succeeds with what was
    // found, which is nothing.
    EXPECT_TRUE(reader.readAllFrames16(AudioFileReader::kMaxKnownFrames, &pcm));
    EXPECT_TRUE(pcm.empty());
    // Capacity is checked because size is 0 either way. The bound of 1,048,576 samples is 2 MiB,
    // far below the claim.
    EXPECT_LE(pcm.capacity(), size_t(1) << 20);

    ASSERT_TRUE(reader.open(path));
    std::vector<unsigned char> raw;
    EXPECT_EQ(reader.readAllRaw(INT32_MAX, &raw), 0);
    EXPECT_LE(raw.capacity(), size_t(1) << 20);

    // Both loaders of the simple engine refuse it: by extension the raw one,
    // then the converting one.
    const std::string asWave = audiotest::tmpDir() + "claims.wav";
    // Without overwrite_existing, a copy left in the temporary folder by an earlier run would make
    // copy_file throw.
    std::filesystem::copy_file(path, asWave, std::filesystem::copy_options::overwrite_existing);
    int size = 0, format = 0, rate = 0;
    EXPECT_EQ(simpleaudio::CDReadAudioFileData(asWave, &size, &format, &rate), nullptr);
    EXPECT_EQ(simpleaudio::CDReadAudioFileData(path, &size, &format, &rate), nullptr);
}

// A whole-file raw read of a real file gives every sample byte, across reads
// of several steps.
TEST(AudioFileReaderHostile, ARawReadGivesTheWholeData) {
    ToneSpec spec;
    spec.rate = 48000;
    spec.seconds = 2.0;
    spec.channels = 2;
    const std::string path = audiotest::writeWav("long.wav", spec);
    ASSERT_FALSE(path.empty());
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    std::vector<unsigned char> raw;
    // Two seconds at 48000 Hz are 96000 frames of 4 bytes, 384,000 bytes in all.
    EXPECT_EQ(reader.readAllRaw(INT32_MAX, &raw), 96000 * 4);
    EXPECT_EQ(raw.size(), 96000u * 4u);
    // The read above consumed the file, so it is opened again to start from the beginning.
    ASSERT_TRUE(reader.open(path));
    // Here the limit is in bytes and cuts the read short, unlike readAllFrames16, which refuses a
    // file longer than its limit.
    EXPECT_EQ(reader.readAllRaw(1000, &raw), 1000);
}

// An Ogg Vorbis file cut short, as by an interrupted download: read to
// where its data ends, whatever its last page claims.
TEST(AudioFileReaderHostile, ACutOggStreamReadsWhatItHolds) {
    ToneSpec spec;
    spec.rate = 8000;
    spec.seconds = 1.0;
    const std::string whole = audiotest::writeWithSndfile("whole.ogg", spec, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    ASSERT_FALSE(whole.empty());
    std::ifstream in(whole, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 200u);
    const std::string cut = audiotest::writeBytes("cut.ogg", bytes.substr(0, bytes.size() / 2));
    AudioFileReader reader;
    if (!reader.open(cut)) return;  // refused at open: as good
    std::vector<int16_t> pcm;
    // Failing is accepted as well. What must hold is that a successful read gives no more than the
    // whole second, 8000 mono samples, or 16000 bytes from the loader below.
    if (reader.readAllFrames16(AudioFileReader::kMaxKnownFrames, &pcm)) {
        EXPECT_LE(pcm.size(), 8000u);
    }
    int size = 0, format = 0, rate = 0;
    void* data = simpleaudio::CDReadAudioFileData(cut, &size, &format, &rate);
    if (data) {
        EXPECT_LE(size, 16000);
    }
    // Freeing null does nothing, so this one call covers both outcomes.
    std::free(data);
}

TEST(CDReadAudioFileData, CorruptAndMissingFilesGiveNothing) {
    int size = 0, format = 0, rate = 0;
    // This file and the next begin with the real four-byte tag of their container, so a check of
    // the tag alone would let them through.
    EXPECT_EQ(simpleaudio::CDReadAudioFileData(audiotest::writeBytes("junk.wav", "RIFFjunk"), &size, &format, &rate),
              nullptr);
    EXPECT_EQ(simpleaudio::CDReadAudioFileData(audiotest::writeBytes("junk.ogg", "OggSjunkjunk"), &size, &format,
                                               &rate),
              nullptr);
    EXPECT_EQ(simpleaudio::CDReadAudioFileData(audiotest::tmpDir() + "missing.wav", &size, &format, &rate), nullptr);
}

}  // namespace audio_file_reader_test
}  // namespace mosaic
