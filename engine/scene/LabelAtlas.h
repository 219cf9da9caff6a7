#pragma once

#include <string>

#include "engine/scene/AtlasNode.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class Texture2D;

// A single-line text drawn from a char-map image: one cell per character in
// character-code order from a first character, one quad per byte of the
// string, all in one batch. No layout, wrapping or fonts.
class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    // Empty, without texture; initWithString gives it one.
    static LabelAtlas* create();
    // Null when the image cannot be loaded.
    static LabelAtlas* create(const std::string& string, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);
    // Null when the property list or its image cannot be loaded.
    static LabelAtlas* create(const std::string& string, const std::string& fntFile);

    bool initWithString(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    bool initWithString(const std::string& string, const std::string& fntFile);
    bool initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                        int startCharMap);

    void updateAtlasValues() override;
    // Any length up to TextureAtlas::MAX_CAPACITY characters is drawn (in
    // commands of at most 16384 quads each); a longer one is refused.
    void setString(const std::string& label) override;
    const std::string& getString() const override { return _string; }
    std::string getDescription() const override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LabelAtlas() = default;
    void updateColor() override;

    std::string _string;
    int _mapStartChar = 0;
};

}  // namespace mosaic
