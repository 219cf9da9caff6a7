#include "engine/editor-support/builder/CCBSoundEffect.h"

#include <new>

#include "engine/audio/SimpleAudioEngine.h"

namespace mosaic {
namespace builder {

CCBSoundEffect* CCBSoundEffect::create(const std::string& soundFile) {
    return initAutoreleased(new (std::nothrow) CCBSoundEffect(),
                            [&](CCBSoundEffect& action) { return action.initWithSoundFile(soundFile); });
}

bool CCBSoundEffect::initWithSoundFile(const std::string& soundFile) {
    _soundFile = soundFile;
    return true;
}

CCBSoundEffect* CCBSoundEffect::clone() const { return create(_soundFile); }

CCBSoundEffect* CCBSoundEffect::reverse() const { return clone(); }

void CCBSoundEffect::update(float time) {
    (void)time;
    if (auto* engine = simpleaudio::SimpleAudioEngine::getInstance())
        engine->playEffect(_soundFile.c_str(), false, 1.0f, 0.0f, 1.0f);
}

}  // namespace builder
}  // namespace mosaic
