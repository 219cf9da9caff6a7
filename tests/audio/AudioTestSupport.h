#pragma once

#include <functional>
#include <string>

namespace mosaic {

class Scheduler;

namespace audiotest {

// Every audio test binary runs OpenAL Soft with its wave writer (set up
// before main): whatever is mixed lands in waveOutputPath(), which is
// rewritten each time the output device opens and complete once it closes.
std::string tmpDir();
std::string waveOutputPath();

// A sine tone to write as a fixture.
struct ToneSpec {
    int rate = 44100;
    int channels = 1;
    double seconds = 0.2;
    double amplitude = 0.5;  // of full scale
    double frequency = 440.0;
    int bits = 16;            // 8, 16 or 24 (WAV writer)
    bool bigEndian = false;   // RIFX instead of RIFF (WAV writer)
};

// Writes a WAV file byte by byte (RIFF or RIFX) and returns its path.
std::string writeWav(const std::string& name, const ToneSpec& spec);
// Writes a tone through libsndfile in the given SF_FORMAT_* combination.
std::string writeWithSndfile(const std::string& name, const ToneSpec& spec, int sndfileFormat);
std::string writeBytes(const std::string& name, const std::string& bytes);

// The director's scheduler, which runs the audio classes' main-thread work.
Scheduler* scheduler();
// Runs scheduler ticks until pred holds or the time is up; true when it held.
bool pumpUntil(const std::function<bool()>& pred, double timeoutSeconds);
void pumpFor(double seconds);

// What the wave writer recorded.
struct WaveStats {
    bool ok = false;
    int rate = 0;
    int channels = 0;
    double seconds = 0.0;        // whole file
    double activeSeconds = 0.0;  // frames above the silence threshold, counted in 10 ms blocks
    double firstActive = -1.0;   // start of the first active block
    double lastActive = -1.0;    // end of the last active block
    double peak = 0.0;           // of full scale
    double rms = 0.0;            // over the active blocks
};
WaveStats readWaveOutput();

}  // namespace audiotest
}  // namespace mosaic
