// seeds: fixtures/audio
// Sound files (every format libsndfile reads) through the engine's reader:
// open, read to the end within a bound, the sound effect loader, and the new
// audio engine's decoding task (whole file or the first streamed chunks; with
// no OpenAL context it stops where the buffer would be filled).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioCache.h"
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
        auto cache = std::make_shared<mosaic::experimental::AudioCache>();
        cache->setFullPath(path);
        cache->readDataTask();
    }
    return 0;
}
