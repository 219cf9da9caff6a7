#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/audio/linux/AudioSession.h"

namespace mosaic {
namespace audiotest {

// Reaches the engine's back end for checks that the public interface does
// not answer (which source an id plays on, how many players remain).
class AudioEngineProbe : public experimental::AudioEngine {
public:
    static experimental::AudioEngineImpl* impl() { return _audioEngineImpl; }
};

// A fresh engine per test, torn down afterwards; fixtures shared per binary.
class AudioEngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSession::getInstance()->reset();
        experimental::AudioEngine::setClock(nullptr);
        experimental::AudioEngine::setMaxAudioInstance(24);
        scheduler();
        ASSERT_TRUE(experimental::AudioEngine::lazyInit());
    }

    void TearDown() override {
        experimental::AudioEngine::end();
        experimental::AudioEngine::setClock(nullptr);
        experimental::AudioEngine::setMaxAudioInstance(24);
        // Let posted main-thread work of the ended engine run out.
        pumpFor(0.05);
        AudioSession::getInstance()->reset();
    }

    static std::string shortClip() {
        static const std::string path = [] {
            ToneSpec spec;
            spec.seconds = 0.2;
            return writeWav("short.wav", spec);
        }();
        return path;
    }
    static std::string twoSeconds() {
        static const std::string path = [] {
            ToneSpec spec;
            spec.seconds = 2.0;
            return writeWav("two.wav", spec);
        }();
        return path;
    }
    // 96 kHz stereo, 3.2 s: 1,228,800 bytes of PCM, so it streams.
    static std::string stream() {
        static const std::string path = [] {
            ToneSpec spec;
            spec.rate = 96000;
            spec.channels = 2;
            spec.seconds = 3.2;
            return writeWav("stream.wav", spec);
        }();
        return path;
    }
    // Mono 44.1 kHz 11.8 s: 1,040,760 bytes, decoded whole (and slowly enough
    // to be caught while decoding).
    static std::string largeWhole() {
        static const std::string path = [] {
            ToneSpec spec;
            spec.seconds = 11.8;
            return writeWav("whole118.wav", spec);
        }();
        return path;
    }

    static bool waitForState(int id, experimental::AudioInstanceState state, double timeout = 2.0) {
        return pumpUntil([id, state] { return experimental::AudioEngine::getState(id) == state; }, timeout);
    }
};

}  // namespace audiotest
}  // namespace mosaic
