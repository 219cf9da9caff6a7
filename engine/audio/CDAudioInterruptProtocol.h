#pragma once

#include "engine/foundation/Ref.h"

namespace simpleaudio {

// Objects that can be muted and disabled as one (sound engine, sources,
// music channels, the audio manager, interrupt target groups). Reference
// counted so that groups and modifiers can keep their members alive.
class CDAudioInterruptProtocol : public mosaic::Ref {
public:
    virtual bool mute() const = 0;
    virtual void setMute(bool muteValue) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabledValue) = 0;
};

// Objects that play like a transport: play, pause, stop and rewind.
class CDAudioTransportProtocol {
public:
    virtual ~CDAudioTransportProtocol() = default;
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool rewind() = 0;
};

}  // namespace simpleaudio
