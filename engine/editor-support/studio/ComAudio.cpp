/*
 * Forwards playback calls to the shared audio engine and remembers one file path and one loop flag
 * for the calls that take no arguments. Reading a description resolves its file, preloads it and,
 * for background music, starts it at once. Preloading is also what fills the stored path, so it,
 * or setFile, comes before the argument-less play calls and start. Leaving the scene or being
 * removed silences the whole engine.
 */
#include "engine/editor-support/studio/ComAudio.h"

#include <cstdlib>
#include <new>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/editor-support/studio/ComponentDescription.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace studio {

const std::string ComAudio::COMPONENT_NAME = "CCComAudio";

static ObjectFactory::TypeEntry comAudioTypeEntry("ComAudio", &ComAudio::createInstance);

ComAudio* ComAudio::create() {
    return initAutoreleased(new (std::nothrow) ComAudio(), [](ComAudio& c) { return c.init(); });
}

Ref* ComAudio::createInstance() { return create(); }

ComAudio::ComAudio() { _name = COMPONENT_NAME; }

// A subclass that overrides this redirects the calls made through an instance, except end(), which
// names the engine class directly.
simpleaudio::SimpleAudioEngine* ComAudio::audioEngine() const {
    return simpleaudio::SimpleAudioEngine::getInstance();
}

// Because the engine is shared, this also cuts off music and effects that other components
// started.
void ComAudio::onExit() {
    stopBackgroundMusic(true);
    stopAllEffects();
}

void ComAudio::onRemove() {
    stopBackgroundMusic(true);
    stopAllEffects();
}

bool ComAudio::readFromData(void* data) {
    ComponentDescription description;
    if (!description.read(static_cast<ComponentReadRecord*>(data))) return false;
    const bool binary = description.isBinary();
    // JSON descriptions must name their file; the binary form may leave it
    // empty, which loads nothing.
    if (!description.hasPath) return false;
    // An absent resource type reads as -1 and is refused here too.
    if (description.resourceType != 0) return false;
    setName(description.name.empty() ? description.className : description.name);
    // Reached with an empty path, a binary description succeeds without its class name being
    // checked, while a JSON one with "path": "" fails.
    if (description.path.empty()) return binary;

    // A file found nowhere goes on by its name: the audio engine's lookup
    // names it when it loads.
    const std::string found = FileUtils::getInstance()->fullPathForFilename(description.path);
    const std::string fullPath = found.empty() ? description.path : found;
    if (description.className == "CCBackgroundAudio") {
        preloadBackgroundMusic(fullPath.c_str());
        // Must follow the preload, which resets _loop to false. In the other order a looping
        // description would play its music once.
        _loop = description.loop;
        audioEngine()->playBackgroundMusic(fullPath.c_str(), _loop);
        return true;
    }
    // An effect is loaded but not played; it waits for playEffect() or start().
    if (description.className == COMPONENT_NAME) {
        preloadEffect(fullPath.c_str());
        return true;
    }
    return false;
}

void ComAudio::end() { simpleaudio::SimpleAudioEngine::end(); }

// Stores the path and clears the loop flag, so a later playBackgroundMusic() plays this file once
// unless setLoop(true) is called in between.
void ComAudio::preloadBackgroundMusic(const char* filePath) {
    audioEngine()->preloadBackgroundMusic(filePath);
    setFile(filePath);
    setLoop(false);
}

// The forms that take a path leave the stored path and loop flag alone.
void ComAudio::playBackgroundMusic(const char* filePath, bool loop) { audioEngine()->playBackgroundMusic(filePath, loop); }
void ComAudio::playBackgroundMusic(const char* filePath) { audioEngine()->playBackgroundMusic(filePath, false); }
void ComAudio::playBackgroundMusic() { audioEngine()->playBackgroundMusic(_filePath.c_str(), _loop); }
void ComAudio::stopBackgroundMusic(bool releaseData) { audioEngine()->stopBackgroundMusic(releaseData); }
void ComAudio::stopBackgroundMusic() { audioEngine()->stopBackgroundMusic(false); }
void ComAudio::pauseBackgroundMusic() { audioEngine()->pauseBackgroundMusic(); }
void ComAudio::resumeBackgroundMusic() { audioEngine()->resumeBackgroundMusic(); }
void ComAudio::rewindBackgroundMusic() { audioEngine()->rewindBackgroundMusic(); }
bool ComAudio::willPlayBackgroundMusic() { return audioEngine()->willPlayBackgroundMusic(); }
bool ComAudio::isBackgroundMusicPlaying() { return audioEngine()->isBackgroundMusicPlaying(); }
float ComAudio::getBackgroundMusicVolume() { return audioEngine()->getBackgroundMusicVolume(); }
void ComAudio::setBackgroundMusicVolume(float volume) { audioEngine()->setBackgroundMusicVolume(volume); }
float ComAudio::getEffectsVolume() { return audioEngine()->getEffectsVolume(); }
void ComAudio::setEffectsVolume(float volume) { audioEngine()->setEffectsVolume(volume); }

unsigned int ComAudio::playEffect(const char* filePath, bool loop) {
    return audioEngine()->playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}
unsigned int ComAudio::playEffect(const char* filePath) { return playEffect(filePath, false); }
unsigned int ComAudio::playEffect() { return playEffect(_filePath.c_str(), _loop); }

void ComAudio::pauseEffect(unsigned int soundId) { audioEngine()->pauseEffect(soundId); }
void ComAudio::pauseAllEffects() { audioEngine()->pauseAllEffects(); }
void ComAudio::resumeEffect(unsigned int soundId) { audioEngine()->resumeEffect(soundId); }
void ComAudio::resumeAllEffects() { audioEngine()->resumeAllEffects(); }
void ComAudio::stopEffect(unsigned int soundId) { audioEngine()->stopEffect(soundId); }
void ComAudio::stopAllEffects() { audioEngine()->stopAllEffects(); }

// Uses the same stored path and flag as the music preload, so the latest preload of either kind
// decides what the argument-less forms play.
void ComAudio::preloadEffect(const char* filePath) {
    audioEngine()->preloadEffect(filePath);
    setFile(filePath);
    setLoop(false);
}

void ComAudio::unloadEffect(const char* filePath) { audioEngine()->unloadEffect(filePath); }

// Each start overwrites the remembered id, so stop() reaches the most recently started sound;
// stopAllEffects() covers earlier ones.
void ComAudio::start() { _startedSoundId = playEffect(); }
void ComAudio::stop() { audioEngine()->stopEffect(_startedSoundId); }

}  // namespace studio
}  // namespace mosaic
