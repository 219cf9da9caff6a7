#pragma once
// A 16-bit mono PCM WAV of one sine tone at 8 kHz, for the audio cases of the
// script tests.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace mosaic {
namespace testing {

inline void writeToneWav(const std::string& path, double seconds, double frequency, double amplitude) {
    const int rate = 8000;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::string bytes;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](uint16_t v) {
        bytes.push_back(char(v & 0xFF));
        bytes.push_back(char(v >> 8));
    };
    bytes += "RIFF";
    put32(36 + frames * 2);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        put16(static_cast<uint16_t>(int16_t(amplitude * std::sin(2.0 * M_PI * frequency * i / rate))));
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testing
}  // namespace mosaic
