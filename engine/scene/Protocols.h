#pragma once

#include <string>

#include "engine/foundation/Types.h"

namespace mosaic {

class Texture2D;

// Nodes whose blending can be chosen from outside (sprites, labels, batch
// nodes, particle systems).
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

// Nodes that draw one texture, with its blending.
class TextureProtocol : public BlendProtocol {
public:
    ~TextureProtocol() override = default;
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};

// Things that can be started and stopped (particle emitters).
class PlayableProtocol {
public:
    virtual ~PlayableProtocol() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// Nodes that show a text.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    virtual void setString(const std::string& label) = 0;
    virtual const std::string& getString() const = 0;
};

}  // namespace mosaic
