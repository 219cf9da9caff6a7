#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/audio/linux/AudioSession.h"
#include "engine/foundation/AutoreleasePool.h"

namespace mosaic {
namespace audiotest {

// Each test starts with no audio engines and a fresh session and tears the
// simple engine down afterwards.
class SimpleAudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        experimental::AudioEngine::end();
        // A manager an earlier case left (outside this fixture) would keep
        // the mode and session it set up; its mode outlives its end, too.
        simpleaudio::SimpleAudioEngine::end();
        simpleaudio::CDAudioManager::end();
        simpleaudio::CDAudioManager::configure(simpleaudio::CDModeMusicUnlessOtherAudio);
        AudioSession::getInstance()->reset();
        scheduler();
    }

    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        simpleaudio::SimpleAudioEngine::end();
        simpleaudio::CDAudioManager::end();
        pumpFor(0.03);
        AudioSession::getInstance()->reset();
    }

    static std::string tone(const std::string& name, double seconds, int channels = 1, int rate = 44100) {
        ToneSpec spec;
        spec.seconds = seconds;
        spec.channels = channels;
        spec.rate = rate;
        return writeWav(name, spec);
    }
};

}  // namespace audiotest
}  // namespace mosaic
