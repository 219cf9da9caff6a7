#pragma once

#include <string>

#include <sys/types.h>

#include "engine/foundation/Color.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Types.h"
#include "engine/renderer/QuadCommandSeries.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class Renderer;
class Texture2D;
class TextureAtlas;

// Draws many equal-sized items cut from one texture, all at once, from a
// texture atlas of quads with one quad command per frame. Subclasses fill
// the quads in updateAtlasValues.
class AtlasNode : public Node, public TextureProtocol {
public:
    // Null when the tile file cannot be loaded.
    static AtlasNode* create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);

    ~AtlasNode() override;

    bool initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);
    // False for a null texture or when no atlas can be made.
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setOpacity(uint8_t opacity) override;
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override;

    // Rebuilds the quads; nothing in the base class.
    virtual void updateAtlasValues();
    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    ssize_t getQuadsToDraw() const { return _quadsToDraw; }
    void setQuadsToDraw(ssize_t quadsToDraw) { _quadsToDraw = quadsToDraw; }
    // Takes effect at the next computation of the item grid.
    void setIgnoreContentScaleFactor(bool ignoreContentScaleFactor) {
        _ignoreContentScaleFactor = ignoreContentScaleFactor;
    }

    int getItemsPerRow() const { return _itemsPerRow; }
    int getItemsPerColumn() const { return _itemsPerColumn; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }

protected:
    AtlasNode();

    void updateItemGrid();
    void updateBlendFuncFromTexture();
    void updateOpacityModifyRGB();

    int _itemsPerRow = 0;
    int _itemsPerColumn = 0;
    int _itemWidth = 0;
    int _itemHeight = 0;
    Color3B _colorBeforeOpacity;
    TextureAtlas* _textureAtlas = nullptr;
    // What it holds drawn, charged where it is made and given back when it
    // goes; false (the account said its line) past the account.
    bool chargeDrawn();
    ContentCharge _drawnCharge;
    bool _opacityModifyRGB = false;
    BlendFunc _blendFunc;
    ssize_t _quadsToDraw = 0;
    bool _ignoreContentScaleFactor = false;
    QuadCommandSeries _quadCommands;

private:
    AtlasNode(const AtlasNode&) = delete;
    AtlasNode& operator=(const AtlasNode&) = delete;
};

}  // namespace mosaic
