#include "engine/scripting/js-bindings/auto/SimpleAudioEngineBindings.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

// The instance whose script object getInstance handed out. end destroys the
// instance, so it unbinds that object first: a later call through it fails
// as "Invalid Native Object" instead of reaching freed memory.
simpleaudio::SimpleAudioEngine* simpleAudioEngineBindingsHanded = nullptr;

simpleaudio::SimpleAudioEngine* simpleAudioEngineBindingsInstance() {
    simpleaudio::SimpleAudioEngine* instance = simpleaudio::SimpleAudioEngine::getInstance();
    simpleAudioEngineBindingsHanded = instance;
    return instance;
}

void simpleAudioEngineBindingsEnd() {
    if (simpleAudioEngineBindingsHanded) jsb_unroot_and_remove_proxy(nullptr, simpleAudioEngineBindingsHanded);
    simpleAudioEngineBindingsHanded = nullptr;
    simpleaudio::SimpleAudioEngine::end();
}

}  // namespace

void js_mosaic_SimpleAudioEngine_register(BindingContext& ctx) {
    using E = simpleaudio::SimpleAudioEngine;
    // The music functions drop "Background" from the engine's names; the
    // natives (and their error texts) keep the engine's names.
    ctx.cls<E>("cc", "AudioEngine", "SimpleAudioEngine")
        .noConstructor()
        .qualifiedName("simpleaudio::SimpleAudioEngine")
        .method("preloadMusic", "preloadBackgroundMusic", &E::preloadBackgroundMusic)
        .method("stopMusic", "stopBackgroundMusic", defaults(&E::stopBackgroundMusic, false))
        .method("stopAllEffects", &E::stopAllEffects)
        .method("getMusicVolume", "getBackgroundMusicVolume", &E::getBackgroundMusicVolume)
        .method("resumeMusic", "resumeBackgroundMusic", &E::resumeBackgroundMusic)
        .method("setMusicVolume", "setBackgroundMusicVolume", &E::setBackgroundMusicVolume)
        .method("preloadEffect", &E::preloadEffect)
        .method("isMusicPlaying", "isBackgroundMusicPlaying", &E::isBackgroundMusicPlaying)
        .method("getEffectsVolume", &E::getEffectsVolume)
        .method("willPlayMusic", "willPlayBackgroundMusic", &E::willPlayBackgroundMusic)
        .method("pauseEffect", &E::pauseEffect)
        .method("playEffect", defaults(&E::playEffect, false, 1.0f, 0.0f, 1.0f))
        .method("rewindMusic", "rewindBackgroundMusic", &E::rewindBackgroundMusic)
        .method("playMusic", "playBackgroundMusic", defaults(&E::playBackgroundMusic, false))
        .method("resumeAllEffects", &E::resumeAllEffects)
        .method("setEffectsVolume", &E::setEffectsVolume)
        .method("stopEffect", &E::stopEffect)
        .method("pauseMusic", "pauseBackgroundMusic", &E::pauseBackgroundMusic)
        .method("pauseAllEffects", &E::pauseAllEffects)
        .method("unloadEffect", &E::unloadEffect)
        .method("resumeEffect", &E::resumeEffect)
        .staticMethod("end", &simpleAudioEngineBindingsEnd)
        .staticMethod("getInstance", &simpleAudioEngineBindingsInstance);
}

}  // namespace mosaic
