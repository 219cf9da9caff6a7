#pragma once

#include <string>

#include "engine/actions/ActionInstant.h"

namespace mosaic {
namespace builder {

// Plays a sound file once as an effect (pitch 1, pan 0, gain 1).
class CCBSoundEffect : public ActionInstant {
public:
    static CCBSoundEffect* create(const std::string& soundFile);

    bool initWithSoundFile(const std::string& soundFile);
    const std::string& getSoundFile() const { return _soundFile; }

    CCBSoundEffect* clone() const override;
    CCBSoundEffect* reverse() const override;
    void update(float time) override;

protected:
    CCBSoundEffect() = default;

    std::string _soundFile;
};

}  // namespace builder
}  // namespace mosaic
