#pragma once

#include <string>

#include "engine/editor-support/builder/CCBSequenceProperty.h"
#include "engine/foundation/Ref.h"

namespace mosaic {
namespace builder {

// One named timeline of a document: its length, the sequence played after
// it, and its callback and sound channels (null when it has none).
class CCBSequence : public Ref {
public:
    CCBSequence() = default;
    ~CCBSequence() override;

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    const char* getName() const { return _name.c_str(); }
    void setName(const char* name) { _name = name ? name : ""; }

    int getSequenceId() const { return _sequenceId; }
    void setSequenceId(int sequenceId) { _sequenceId = sequenceId; }

    int getChainedSequenceId() const { return _chainedSequenceId; }
    void setChainedSequenceId(int chainedSequenceId) { _chainedSequenceId = chainedSequenceId; }

    CCBSequenceProperty* getCallbackChannel() const { return _callbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* channel) { setRetained(_callbackChannel, channel); }

    CCBSequenceProperty* getSoundChannel() const { return _soundChannel; }
    void setSoundChannel(CCBSequenceProperty* channel) { setRetained(_soundChannel, channel); }

private:
    float _duration = 0.0f;
    std::string _name;
    int _sequenceId = 0;
    int _chainedSequenceId = 0;
    CCBSequenceProperty* _callbackChannel = nullptr;
    CCBSequenceProperty* _soundChannel = nullptr;
};

}  // namespace builder
}  // namespace mosaic
