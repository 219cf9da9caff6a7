#include "AudioTestSupport.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/linux/AudioFileReader.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {
namespace audiotest {

namespace {

std::string audioTestMakeTmpDir() {
    std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/audio-" + std::to_string(::getpid());
    ::mkdir(MOSAIC_TEST_TMP_DIR, 0755);
    ::mkdir(dir.c_str(), 0755);
    return dir + "/";
}

// Runs before main, so before OpenAL reads its configuration.
struct AudioTestOpenALSetup {
    AudioTestOpenALSetup() {
        // A child that opens the machine's own back ends with the
        // environment its parent gave it (AudioLibraryQuietTest).
        if (std::getenv("MOSAIC_AUDIO_QUIET_CHILD")) return;
        const std::string dir = audioTestMakeTmpDir();
        const std::string conf = dir + "alsoft.conf";
        std::ofstream out(conf);
        out << "[general]\n"
               "drivers = wave\n"
               "frequency = 44100\n"
               "channels = stereo\n"
               "sample-type = int16\n"
               "hrtf = false\n"
               "period_size = 512\n"
               "periods = 2\n"
               "[wave]\n"
               "file = "
            << dir << "output.wav\n";
        out.close();
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    }
};
AudioTestOpenALSetup audioTestOpenALSetup;

void audioTestPut16(std::string& s, int v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void audioTestPut32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void audioTestPutBE(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string tmpDir() {
    static const std::string dir = audioTestMakeTmpDir();
    return dir;
}

std::string waveOutputPath() { return tmpDir() + "output.wav"; }

std::string writeBytes(const std::string& name, const std::string& bytes) {
    const std::string path = tmpDir() + name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string writeWav(const std::string& name, const ToneSpec& spec) {
    const int bytesPerSample = spec.bits / 8;
    const int64_t frames = static_cast<int64_t>(std::llround(spec.seconds * spec.rate));
    std::string data;
    data.reserve(static_cast<size_t>(frames * spec.channels * bytesPerSample));
    const double full = spec.bits == 8 ? 127.0 : spec.bits == 16 ? 32767.0 : 8388607.0;
    for (int64_t i = 0; i < frames; ++i) {
        const double v = spec.amplitude * std::sin(2.0 * M_PI * spec.frequency * static_cast<double>(i) / spec.rate);
        const long sample = std::lround(v * full);
        for (int c = 0; c < spec.channels; ++c) {
            if (spec.bits == 8) {
                data.push_back(static_cast<char>(static_cast<uint8_t>(sample + 128)));
            } else if (spec.bigEndian) {
                audioTestPutBE(data, static_cast<uint32_t>(sample), bytesPerSample);
            } else {
                for (int b = 0; b < bytesPerSample; ++b) data.push_back(static_cast<char>((sample >> (8 * b)) & 0xFF));
            }
        }
    }
    std::string file;
    auto put32 = [&](uint32_t v) {
        if (spec.bigEndian) audioTestPutBE(file, v, 4); else audioTestPut32(file, v);
    };
    auto put16 = [&](int v) {
        if (spec.bigEndian) audioTestPutBE(file, static_cast<uint32_t>(v), 2); else audioTestPut16(file, v);
    };
    file += spec.bigEndian ? "RIFX" : "RIFF";
    put32(static_cast<uint32_t>(36 + data.size()));
    file += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(spec.channels);
    put32(static_cast<uint32_t>(spec.rate));
    put32(static_cast<uint32_t>(spec.rate * spec.channels * bytesPerSample));
    put16(spec.channels * bytesPerSample);
    put16(spec.bits);
    file += "data";
    put32(static_cast<uint32_t>(data.size()));
    file += data;
    return writeBytes(name, file);
}

std::string writeWithSndfile(const std::string& name, const ToneSpec& spec, int sndfileFormat) {
    const std::string path = tmpDir() + name;
    SF_INFO info = {};
    info.samplerate = spec.rate;
    info.channels = spec.channels;
    info.format = sndfileFormat;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return std::string();
    const int64_t frames = static_cast<int64_t>(std::llround(spec.seconds * spec.rate));
    std::vector<float> samples(static_cast<size_t>(frames * spec.channels));
    for (int64_t i = 0; i < frames; ++i) {
        const float v = static_cast<float>(spec.amplitude *
                                           std::sin(2.0 * M_PI * spec.frequency * static_cast<double>(i) / spec.rate));
        for (int c = 0; c < spec.channels; ++c) samples[static_cast<size_t>(i * spec.channels + c)] = v;
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    return path;
}

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }

bool pumpUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    Scheduler* s = scheduler();
    while (true) {
        s->update(0.016f);
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void pumpFor(double seconds) {
    pumpUntil([] { return false; }, seconds);
}

WaveStats readWaveOutput() {
    WaveStats stats;
    AudioFileReader reader;
    if (!reader.open(waveOutputPath())) return stats;
    stats.ok = true;
    stats.rate = reader.getSampleRate();
    stats.channels = reader.getChannels();
    const int64_t frames = reader.getFrameCount();
    stats.seconds = static_cast<double>(frames) / stats.rate;
    const int64_t block = stats.rate / 100;
    std::vector<int16_t> samples(static_cast<size_t>(block * stats.channels));
    int64_t activeBlocks = 0;
    double sumSquares = 0.0;
    int64_t activeSamples = 0;
    int64_t index = 0;
    while (true) {
        const int64_t got = reader.readFrames16(samples.data(), block);
        if (got <= 0) break;
        double blockPeak = 0.0;
        double blockSquares = 0.0;
        for (int64_t i = 0; i < got * stats.channels; ++i) {
            const double v = std::fabs(samples[static_cast<size_t>(i)] / 32768.0);
            blockPeak = std::max(blockPeak, v);
            blockSquares += v * v;
        }
        if (blockPeak > 0.02) {
            ++activeBlocks;
            sumSquares += blockSquares;
            activeSamples += got * stats.channels;
            const double start = static_cast<double>(index) / stats.rate;
            if (stats.firstActive < 0) stats.firstActive = start;
            stats.lastActive = start + static_cast<double>(got) / stats.rate;
        }
        stats.peak = std::max(stats.peak, blockPeak);
        index += got;
    }
    stats.activeSeconds = activeBlocks * 0.01;
    stats.rms = activeSamples > 0 ? std::sqrt(sumSquares / activeSamples) : 0.0;
    return stats;
}

}  // namespace audiotest
}  // namespace mosaic
