// seeds: fixtures/audio
// Sound files (every format libsndfile reads) through the engine's reader:
// open, read to the end within a bound, and the sound effect loader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/linux/AudioFileReader.h"
#include "tests/fuzz/FuzzSupport.h"

static const bool audioFileFuzzQuiet = fuzz_support::silenceStandardOutput();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loader picks its path by extension: the wave reader, then the rest.
    for (const char* name : {"input.wav", "input.ogg"}) {
        const std::string path = fuzz_support::writeScratch(name, data, size);
        mosaic::AudioFileReader reader;
        if (reader.open(path)) {
            std::vector<int16_t> pcm;
            reader.readAllFrames16(int64_t(1) << 20, &pcm);
        }
        int bytes = 0, format = 0, rate = 0;
        std::free(simpleaudio::CDReadAudioFileData(path, &bytes, &format, &rate));
    }
    return 0;
}
