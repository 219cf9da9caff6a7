/*
 * Forwards the older sound interface to the platform engine's shared instance, adapting arguments
 * on the way: file names become full paths and volumes are clamped to 0..1. The object handed out
 * by getInstance has no fields, so what is playing and how loud is known to the platform engine
 * alone, which each forwarding call fetches anew. end() drops both objects, and a later
 * getInstance builds a new front object.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include <algorithm>
#include <new>

#include "engine/audio/linux/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"

namespace simpleaudio {

namespace {
// No lock guards this pointer, so getInstance and end must not run on two threads at once.
SimpleAudioEngine* simpleAudioEngineInstance = nullptr;

// A null name becomes an empty string first, because building a std::string from a null pointer is
// undefined.
std::string simpleAudioEngineFullPath(const char* filePath) {
    return mosaic::FileUtils::getInstance()->fullPathForLoading(filePath ? filePath : "");
}

// The lower bound is applied first: -0.2 gives 0 and 1.7 gives 1. NaN also gives 0, since std::max
// keeps its first argument when the comparison is false.
float simpleAudioEngineClamp(float volume) { return std::min(1.0f, std::max(0.0f, volume)); }

platform::SimpleAudioEngine* simpleAudioEngineShared() { return platform::SimpleAudioEngine::sharedEngine(); }
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // With nothrow a failed allocation leaves the pointer null, so callers may get null and the
    // next call tries again.
    if (!simpleAudioEngineInstance) simpleAudioEngineInstance = new (std::nothrow) SimpleAudioEngine();
    return simpleAudioEngineInstance;
}

void SimpleAudioEngine::end() {
    delete simpleAudioEngineInstance;
    // Without this reset the next getInstance would return the deleted object. Pointers that
    // callers kept from before end() are no longer valid.
    simpleAudioEngineInstance = nullptr;
    platform::SimpleAudioEngine::end();
}

SimpleAudioEngine::SimpleAudioEngine() = default;
SimpleAudioEngine::~SimpleAudioEngine() = default;

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    simpleAudioEngineShared()->preloadBackgroundMusic(simpleAudioEngineFullPath(filePath));
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    simpleAudioEngineShared()->playBackgroundMusic(simpleAudioEngineFullPath(filePath), loop);
}

// The flag is ignored: true and false stop the music in the same way.
void SimpleAudioEngine::stopBackgroundMusic(bool) { simpleAudioEngineShared()->stopBackgroundMusic(); }

void SimpleAudioEngine::pauseBackgroundMusic() { simpleAudioEngineShared()->pauseBackgroundMusic(); }

void SimpleAudioEngine::resumeBackgroundMusic() { simpleAudioEngineShared()->resumeBackgroundMusic(); }

void SimpleAudioEngine::rewindBackgroundMusic() { simpleAudioEngineShared()->rewindBackgroundMusic(); }

bool SimpleAudioEngine::willPlayBackgroundMusic() { return simpleAudioEngineShared()->willPlayBackgroundMusic(); }

bool SimpleAudioEngine::isBackgroundMusicPlaying() { return simpleAudioEngineShared()->isBackgroundMusicPlaying(); }

float SimpleAudioEngine::getBackgroundMusicVolume() { return simpleAudioEngineShared()->backgroundMusicVolume(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    simpleAudioEngineShared()->setBackgroundMusicVolume(simpleAudioEngineClamp(volume));
}

float SimpleAudioEngine::getEffectsVolume() { return simpleAudioEngineShared()->effectsVolume(); }

void SimpleAudioEngine::setEffectsVolume(float volume) {
    simpleAudioEngineShared()->setEffectsVolume(simpleAudioEngineClamp(volume));
}

// Pitch, pan and gain pass through unclamped, unlike the two volume setters.
unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    return simpleAudioEngineShared()->playEffect(simpleAudioEngineFullPath(filePath), loop, pitch, pan, gain);
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) { simpleAudioEngineShared()->pauseEffect(soundId); }

void SimpleAudioEngine::pauseAllEffects() { simpleAudioEngineShared()->pauseAllEffects(); }

void SimpleAudioEngine::resumeEffect(unsigned int soundId) { simpleAudioEngineShared()->resumeEffect(soundId); }

void SimpleAudioEngine::resumeAllEffects() { simpleAudioEngineShared()->resumeAllEffects(); }

void SimpleAudioEngine::stopEffect(unsigned int soundId) { simpleAudioEngineShared()->stopEffect(soundId); }

void SimpleAudioEngine::stopAllEffects() { simpleAudioEngineShared()->stopAllEffects(); }

void SimpleAudioEngine::preloadEffect(const char* filePath) {
    simpleAudioEngineShared()->preloadEffect(simpleAudioEngineFullPath(filePath));
}

void SimpleAudioEngine::unloadEffect(const char* filePath) {
    simpleAudioEngineShared()->unloadEffect(simpleAudioEngineFullPath(filePath));
}

}  // namespace simpleaudio
