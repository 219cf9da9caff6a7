/*
 * Draws a string as one row of equal cells cut from a grid texture, one textured quad for each
 * byte of the text. The string-and-file init overloads end in the one that takes a texture, which
 * sets up the base node, stores the first character's code and hands the text to setString. From
 * there setString grows the atlas, rebuilds texture coordinates and vertices through
 * updateAtlasValues, then sets the content size and the number of quads to draw. Item sizes are
 * kept in points and scaled to pixels just for the texture lookup. Colour changes rewrite the
 * corner colours of the quads in place, without a new layout.
 */
#include "engine/scene/LabelAtlas.h"

#include <algorithm>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/NumberCast.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {

namespace {

// Falls back to 1 when there is no director, so sizes then count as pixels.
float labelAtlasContentScale() {
    Director* director = Director::peekInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

// One atlas holds the whole text; the node draws it in as many quad commands
// as it takes, so only a text beyond the atlas's own capacity is refused.
bool fitsOneAtlas(size_t characters) {
    // The count is of bytes, so a UTF-8 character of three bytes uses three quads. It is compared
    // as size_t, before callers narrow it to int or ssize_t.
    if (characters <= static_cast<size_t>(TextureAtlas::MAX_CAPACITY)) return true;
    log("LabelAtlas: a text of %zu characters exceeds the %ld quads one atlas holds; refused", characters,
        static_cast<long>(TextureAtlas::MAX_CAPACITY));
    return false;
}

}  // namespace

LabelAtlas* LabelAtlas::create() {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label) label->autorelease();
    return label;
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    return initAutoreleased(new (std::nothrow) LabelAtlas(),
                            [&](LabelAtlas& label) { return label.initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap); });
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& fntFile) {
    return initAutoreleased(new (std::nothrow) LabelAtlas(),
                            [&](LabelAtlas& label) { return label.initWithString(string, fntFile); });
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    // Without a director or its texture cache a null texture is passed on, and the overload below
    // returns whatever the base init makes of it.
    Director* director = Director::peekInstance();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    Texture2D* texture = cache ? cache->addImage(charMapFile) : nullptr;
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool LabelAtlas::initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
    // Checked first because the length is cast to int for the base init on the next line.
    if (!fitsOneAtlas(string.size())) return false;
    if (!AtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<int>(string.size()))) return false;
    // Must be set before setString, whose call to updateAtlasValues subtracts it from each byte.
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForLoading(fntFile);
    ValueMap dict = files->getValueMapFromFile(path);
    // The texture's name is resolved with the font file as its reference, not on its own.
    const std::string texturePath =
        files->fullPathForReference(dict["textureFilename"].asString(), fntFile);
    const float scale = labelAtlasContentScale();
    // A negative or huge size in the file stays what it says, and the atlas
    // refuses it; a content scale a script set to zero (or one that is no
    // number) leaves the pixels as they are.
    const float divisor = scale > 0.0f ? scale : 1.0f;
    // The file gives the cell in pixels and the node keeps points: 32 pixels at a content scale of
    // 2 become 16, which updateAtlasValues multiplies back to 32.
    const int width = saturatingCast<int>(static_cast<float>(dict["itemWidth"].asInt()) / divisor);
    const int height = saturatingCast<int>(static_cast<float>(dict["itemHeight"].asInt()) / divisor);
    const int startChar = dict["firstChar"].asInt();
    return initWithString(string, texturePath, width, height, startChar);
}

void LabelAtlas::updateAtlasValues() {
    // Zero items per row would divide by zero in the cell lookup below. This and the following
    // early returns leave the quads as they were.
    if (_itemsPerRow == 0 || !_textureAtlas) return;
    const ssize_t n = static_cast<ssize_t>(_string.length());
    if (n > _textureAtlas->getCapacity()) return;

    Texture2D* texture = _textureAtlas->getTexture();
    if (!texture) return;
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    if (textureWide <= 0.0f || textureHigh <= 0.0f) return;

    float itemWidthInPixels = static_cast<float>(_itemWidth);
    float itemHeightInPixels = static_cast<float>(_itemHeight);
    // With the scale factor ignored, the item size already counts as texture pixels.
    if (!_ignoreContentScaleFactor) {
        const float scale = labelAtlasContentScale();
        itemWidthInPixels *= scale;
        itemHeightInPixels *= scale;
    }

    V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(_string.data());
    for (ssize_t i = 0; i < n; ++i) {
        // Reading bytes as unsigned and masking keeps the cell index within 0 to 255. With a start
        // character of 48, byte 50 gives cell 2, while byte 32 wraps from -16 to 240.
        const unsigned int a = static_cast<unsigned int>(bytes[i] - _mapStartChar) & 0xFFu;
        // `row` is the cell's place across the texture and `col` its place down it. With 16 items
        // per row, cell 33 gives row 1 and col 2.
        const float row = static_cast<float>(a % _itemsPerRow);
        const float col = static_cast<float>(a / _itemsPerRow);

        const float left = row * itemWidthInPixels / textureWide;
        const float right = left + itemWidthInPixels / textureWide;
        const float top = col * itemHeightInPixels / textureHigh;
        const float bottom = top + itemHeightInPixels / textureHigh;

        V3F_C4B_T2F_Quad& quad = quads[i];
        quad.tl.texCoords = Tex2F(left, top);
        quad.tr.texCoords = Tex2F(right, top);
        quad.bl.texCoords = Tex2F(left, bottom);
        quad.br.texCoords = Tex2F(right, bottom);

        // Cells stand side by side from x = 0, in points: at an item width of 16, the quad at
        // index 3 spans 48 to 64.
        const float x = static_cast<float>(i * _itemWidth);
        quad.bl.vertices = Vec3(x, 0.0f, 0.0f);
        quad.br.vertices = Vec3(x + _itemWidth, 0.0f, 0.0f);
        quad.tl.vertices = Vec3(x, static_cast<float>(_itemHeight), 0.0f);
        quad.tr.vertices = Vec3(x + _itemWidth, static_cast<float>(_itemHeight), 0.0f);

        quad.tl.colors = color;
        quad.tr.colors = color;
        quad.bl.colors = color;
        quad.br.colors = color;
    }
    if (n > 0) {
        _textureAtlas->setDirty(true);
        const ssize_t totalQuads = _textureAtlas->getTotalQuads();
        // The total only grows here. After a text of 8 a text of 5 leaves it at 8, and setString
        // lowers _quadsToDraw to 5 instead.
        if (n > totalQuads) _textureAtlas->increaseTotalQuadsWith(n - totalQuads);
    }
}

void LabelAtlas::setString(const std::string& label) {
    const ssize_t len = static_cast<ssize_t>(label.size());
    if (!fitsOneAtlas(label.size())) return;
    if (!_textureAtlas) {
        // No texture to cut cells from: keep the text, draw nothing.
        _string = label;
        return;
    }
    // Room is made before _string is replaced, so a failed resize leaves the old text, size and
    // quad count in force.
    if (len > _textureAtlas->getTotalQuads() && !_textureAtlas->resizeCapacity(len)) {
        log("LabelAtlas: no room for %zu quads", label.size());
        return;
    }
    _string = label;
    updateAtlasValues();
    // The text is a single line: a line break is a byte like the others and takes a cell's width.
    setContentSize(Size(static_cast<float>(len * _itemWidth), static_cast<float>(_itemHeight)));
    _quadsToDraw = len;
}

void LabelAtlas::updateColor() {
    if (!_textureAtlas) return;
    Color4B color4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    // Colour is multiplied by opacity when opacity modifies RGB: red 200 at opacity 128 becomes
    // 100, the fraction dropped.
    if (_opacityModifyRGB) {
        color4.r = static_cast<uint8_t>(color4.r * _displayedOpacity / 255.0f);
        color4.g = static_cast<uint8_t>(color4.g * _displayedOpacity / 255.0f);
        color4.b = static_cast<uint8_t>(color4.b * _displayedOpacity / 255.0f);
    }
    V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
    // Capped at the capacity so that the loop stays inside the quad array even if the text is
    // longer.
    const ssize_t count = std::min<ssize_t>(static_cast<ssize_t>(_string.length()), _textureAtlas->getCapacity());
    for (ssize_t index = 0; index < count; ++index) {
        quads[index].bl.colors = color4;
        quads[index].br.colors = color4;
        quads[index].tl.colors = color4;
        quads[index].tr.colors = color4;
        _textureAtlas->updateQuad(&quads[index], index);
    }
}

void LabelAtlas::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Covers a label without a texture, for which setString stores the text alone, and an empty
    // text.
    if (!_textureAtlas || _quadsToDraw <= 0) return;
    AtlasNode::draw(renderer, transform, flags);
}

std::string LabelAtlas::getDescription() const {
    return StringUtils::format("<LabelAtlas | Tag = %d, Label = '%s'>", _nodeTag, _string.c_str());
}

}  // namespace mosaic
