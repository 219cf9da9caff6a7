/*
 * Forwards simple music and effect calls to the audio manager, the sound engine and the buffer
 * manager, which are kept in file-level pointers rather than in the object. sharedEngine builds
 * the instance, whose constructor fills those pointers, and end clears them. An effect takes two
 * steps, from file path to buffer id and from there to a sound, while music paths go straight to
 * the audio manager. Once the pointers are null, calls reach no audio object and return a fallback
 * such as 0, false or null.
 */
#include "engine/audio/linux/SimpleAudioEngine.h"

#include <mutex>

#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDSoundEngine.h"

namespace simpleaudio {
namespace platform {

namespace {
std::mutex simpleAudioPlatformLock;
SimpleAudioEngine* simpleAudioPlatformShared = nullptr;
CDAudioManager* simpleAudioPlatformManager = nullptr;
CDSoundEngine* simpleAudioPlatformSoundEngine = nullptr;
CDBufferManager* simpleAudioPlatformBufferManager = nullptr;
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    std::lock_guard<std::mutex> lock(simpleAudioPlatformLock);
    // The constructor runs with the lock held, so nothing it calls may come back to sharedEngine:
    // std::mutex is not recursive and the thread would deadlock.
    if (!simpleAudioPlatformShared) simpleAudioPlatformShared = new SimpleAudioEngine();
    return simpleAudioPlatformShared;
}

SimpleAudioEngine::SimpleAudioEngine() {
    // The order matters: the sound engine comes from the manager, and the buffer manager needs the
    // sound engine. Only the buffer manager is created here, so end releases it; the other two are
    // left to CDAudioManager::end.
    simpleAudioPlatformManager = CDAudioManager::sharedManager();
    simpleAudioPlatformSoundEngine = simpleAudioPlatformManager->soundEngine();
    simpleAudioPlatformBufferManager = new CDBufferManager(simpleAudioPlatformSoundEngine);
    mute_ = false;
    enabled_ = true;
}

SimpleAudioEngine::~SimpleAudioEngine() {
    // Forgotten, not released: end releases what it owns.
    simpleAudioPlatformManager = nullptr;
    simpleAudioPlatformSoundEngine = nullptr;
}

void SimpleAudioEngine::end() {
    SimpleAudioEngine* shared = nullptr;
    {
        // Detached under the lock, so the next sharedEngine call builds a new instance and a
        // second end finds no instance to release twice.
        std::lock_guard<std::mutex> lock(simpleAudioPlatformLock);
        shared = simpleAudioPlatformShared;
        simpleAudioPlatformShared = nullptr;
    }
    // Cleared before the manager goes, so that later calls on an engine someone still holds find
    // null instead of a dead object.
    simpleAudioPlatformManager = nullptr;
    simpleAudioPlatformSoundEngine = nullptr;
    CDAudioManager::end();
    if (simpleAudioPlatformBufferManager) {
        simpleAudioPlatformBufferManager->release();
        simpleAudioPlatformBufferManager = nullptr;
    }
    if (shared) shared->release();
}

CDAudioManager* SimpleAudioEngine::audioManager() const { return simpleAudioPlatformManager; }
CDSoundEngine* SimpleAudioEngine::soundEngine() const { return simpleAudioPlatformSoundEngine; }
CDBufferManager* SimpleAudioEngine::bufferManager() const { return simpleAudioPlatformBufferManager; }

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) {
    if (simpleAudioPlatformManager) simpleAudioPlatformManager->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath) { playBackgroundMusic(filePath, true); }

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    if (simpleAudioPlatformManager) simpleAudioPlatformManager->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() {
    if (simpleAudioPlatformManager) simpleAudioPlatformManager->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (simpleAudioPlatformManager) simpleAudioPlatformManager->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (simpleAudioPlatformManager) simpleAudioPlatformManager->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (simpleAudioPlatformManager) simpleAudioPlatformManager->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    return simpleAudioPlatformManager && simpleAudioPlatformManager->isBackgroundMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic() {
    return simpleAudioPlatformManager && simpleAudioPlatformManager->willPlayBackgroundMusic();
}

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop) {
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan,
                                           float gain) {
    // A missing engine and a file that gives no buffer both come back as CDResultMuted, so a
    // caller cannot tell them apart by this value.
    if (!simpleAudioPlatformBufferManager || !simpleAudioPlatformSoundEngine) return CDResultMuted;
    const int soundId = simpleAudioPlatformBufferManager->bufferForFile(filePath, true);
    if (soundId == CDBufferNone) return CDResultMuted;
    // The local soundId stands for the file, whereas the value returned is playSound's own, the
    // one to hand to stopEffect, pauseEffect and resumeEffect.
    return simpleAudioPlatformSoundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    if (simpleAudioPlatformSoundEngine) simpleAudioPlatformSoundEngine->stopSound(soundId);
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    if (simpleAudioPlatformSoundEngine) simpleAudioPlatformSoundEngine->pauseSound(soundId);
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    if (simpleAudioPlatformSoundEngine) simpleAudioPlatformSoundEngine->resumeSound(soundId);
}

void SimpleAudioEngine::pauseAllEffects() {
    if (simpleAudioPlatformSoundEngine) simpleAudioPlatformSoundEngine->pauseAllSounds();
}

void SimpleAudioEngine::resumeAllEffects() {
    if (simpleAudioPlatformSoundEngine) simpleAudioPlatformSoundEngine->resumeAllSounds();
}

void SimpleAudioEngine::stopAllEffects() {
    if (simpleAudioPlatformSoundEngine) simpleAudioPlatformSoundEngine->stopAllSounds();
}

void SimpleAudioEngine::preloadEffect(const std::string& filePath) {
    if (simpleAudioPlatformBufferManager) simpleAudioPlatformBufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath) {
    if (simpleAudioPlatformBufferManager) simpleAudioPlatformBufferManager->releaseBufferForFile(filePath);
}

CDSoundSource* SimpleAudioEngine::soundSourceForFile(const std::string& filePath) {
    if (!simpleAudioPlatformBufferManager || !simpleAudioPlatformSoundEngine) return nullptr;
    // Resolves the file as playEffect does, but then asks for a source object rather than a
    // playback.
    const int soundId = simpleAudioPlatformBufferManager->bufferForFile(filePath, true);
    if (soundId == CDBufferNone) return nullptr;
    return simpleAudioPlatformSoundEngine->soundSourceForSound(soundId, 0);
}

void SimpleAudioEngine::setMute(bool muteValue) {
    // A repeated value stops here and does not reach the manager, so a mute changed directly on
    // the manager is not overridden by setting the same value again.
    if (mute_ == muteValue) return;
    mute_ = muteValue;
    if (simpleAudioPlatformManager) simpleAudioPlatformManager->setMute(muteValue);
}

void SimpleAudioEngine::setEnabled(bool enabledValue) {
    if (enabled_ == enabledValue) return;
    enabled_ = enabledValue;
    if (simpleAudioPlatformManager) simpleAudioPlatformManager->setEnabled(enabledValue);
}

float SimpleAudioEngine::backgroundMusicVolume() {
    // 0 is also returned when no music object exists, so it does not prove that the music is
    // turned down.
    if (!simpleAudioPlatformManager || !simpleAudioPlatformManager->backgroundMusic()) return 0.0f;
    return simpleAudioPlatformManager->backgroundMusic()->volume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    // With no music object the volume is dropped, not remembered for later.
    if (simpleAudioPlatformManager && simpleAudioPlatformManager->backgroundMusic())
        simpleAudioPlatformManager->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume() {
    // Effects volume is the sound engine's master gain, separate from the per-sound gain given to
    // playEffect.
    return simpleAudioPlatformSoundEngine ? simpleAudioPlatformSoundEngine->masterGain() : 0.0f;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    if (simpleAudioPlatformSoundEngine) simpleAudioPlatformSoundEngine->setMasterGain(volume);
}

}  // namespace platform
}  // namespace simpleaudio
