#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/foundation/Color.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommandSeries.h"
#include "engine/scene/FontDefinition.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"
#include "engine/scene/TTFConfig.h"

namespace mosaic {

class DrawNode;
class EventListenerCustom;
class FontAtlas;
class GLProgram;
class LabelLetter;
class Sprite;
class SpriteBatchNode;
class Texture2D;

// The effects a label can show. A label's current effect is NORMAL, OUTLINE
// or GLOW; the others are flags of their own and serve disableEffect.
enum class LabelEffect : int32_t {
    NORMAL = 0,
    OUTLINE = 1,
    SHADOW = 2,
    GLOW = 3,
    ITALICS = 4,
    BOLD = 5,
    UNDERLINE = 6,
    STRIKETHROUGH = 7,
    ALL = 8,
};

// The engine's text node. Draws a UTF-8 string with a TrueType font (through
// a shared glyph atlas), a bitmap font (".fnt"), a char map, or a system font
// (the whole string rendered by the device into one texture). Atlas fonts
// become one quad per character, laid out in lines (wrapping, alignment,
// spacing, kerning) and kept in a box by the overflow mode. Setters only mark
// the content dirty; the layout is rebuilt when the label is next visited or
// measured.
class Label : public Node, public LabelProtocol, public BlendProtocol {
public:
    enum class FontKind : int32_t { TTF = 0, BMFONT = 1, CHARMAP = 2, SYSTEM_FONT = 3 };
    enum class Overflow : int32_t { NONE = 0, CLAMP = 1, SHRINK = 2, RESIZE_HEIGHT = 3 };

    // One UTF-16 unit of the text as the layout placed it. The layout walks
    // the text by code point: a character past U+FFFF is placed at its
    // first unit, and its second unit is an invalid placement.
    struct LetterPlacement {
        char32_t character = 0;
        // The atlas has a valid definition for the character (a valid space
        // has a definition of size zero).
        bool valid = false;
        // The glyph cell's top-left corner, points: X from the line's start
        // before its alignment offset, Y from the text's top, downwards
        // negative, before the letter offset Y.
        float positionX = 0.0f;
        float positionY = 0.0f;
        int atlasIndex = 0;
        int lineIndex = 0;
    };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(0, 0),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the file does not exist or the font cannot be loaded.
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& plistFile);
    // What a label of font `kind` holding `text` is charged: its letters'
    // quads beside its batch (a bitmap, character map or TrueType font), or
    // a system font's label of one texture; as many letters as a label holds.
    static size_t contentBytesFor(const std::string& text, FontKind kind);

    explicit Label(TextHAlignment hAlignment = TextHAlignment::LEFT, TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    bool initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                     const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::LEFT,
                     TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                     TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

    // --- font selection ---
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO,
                                   float fontSize = 0);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& plistFile);
    virtual void setSystemFontName(const std::string& font);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    virtual void requestSystemFontRefresh() { _systemFontDirty = true; }

    // --- text ---
    void setString(const std::string& text) override;
    // The same; false when the text was refused (its letters past the room
    // of all loaded content, the account's line said, or memory ran out
    // while it was made): the label keeps the text it held.
    bool trySetString(const std::string& text);
    const std::string& getString() const override { return _utf8Text; }
    int getStringNumLines();
    // The length of the text in UTF-16 units (a character past U+FFFF
    // counts two); letter indexes count the same units.
    int getStringLength();

    // --- effects (the rest of the label: drawing and effects) ---
    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    virtual void enableGlow(const Color4B& glowColor);
    void enableItalics();
    void enableBold();
    void enableUnderline();
    void enableStrikethrough();
    virtual void disableEffect();
    virtual void disableEffect(LabelEffect effect);
    LabelEffect getLabelEffectType() const { return _currLabelEffect; }
    Color4F getEffectColor() const { return _effectColorF; }
    Size getShadowOffset() const { return _shadowOffset; }
    float getShadowBlurRadius() const { return _shadowBlurRadius; }
    Color4F getShadowColor() const { return _shadowColor4F; }
    bool isShadowEnabled() const { return _shadowEnabled; }
    float getOutlineSize() const { return _outlineSize; }
    bool isBold() const { return _boldEnabled; }
    bool isStrikethrough() const { return _strikethroughEnabled; }
    DrawNode* getUnderlineNode() const { return _underlineNode; }

    virtual void updateContent();
    virtual LabelLetter* getLetter(int letterIndex);

    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) override;

    virtual void applyFontDefinition(const FontDefinition& fontDefinition);
    FontDefinition currentFontDefinition() const { return makeFontDefinition(); }

    // --- layout properties ---
    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getTextAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setBMFontSize(float fontSize);
    float getBMFontSize() const { return _bmFontSize; }
    void enableWrap(bool enable);
    bool isWrapEnabled() const { return _enableWrap; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _overflow; }
    void setWidth(float width) { setDimensions(width, _labelHeight); }
    float getWidth() const { return _labelWidth; }
    void setHeight(float height) { setDimensions(_labelWidth, height); }
    float getHeight() const { return _labelHeight; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _labelDimensions; }
    void setLineHeight(float height);
    float getLineHeight() const;
    void setLineSpacing(float height);
    float getLineSpacing() const { return _lineSpacing; }
    FontKind getLabelType() const { return _currentLabelType; }
    float getRenderingFontSize() const;
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return _additionalKerning; }
    void setClipMarginEnabled(bool clipEnabled) { _clipEnabled = clipEnabled; }
    bool isClipMarginEnabled() const { return _clipEnabled; }

    FontAtlas* getFontAtlas() const { return _fontAtlas; }
    const std::vector<LetterPlacement>& getLetterPlacements() const { return _lettersInfo; }
    const std::vector<float>& getLinesWidth() const { return _linesWidth; }
    const std::vector<float>& getLinesOffsetX() const { return _linesOffsetX; }
    float getLetterOffsetY() const { return _letterOffsetY; }
    float getTextDesiredHeight() const { return _textDesiredHeight; }
    float getBMFontScale() const { return _bmfontScale; }
    Sprite* getTextSprite() const { return _textSprite; }
    Sprite* getShadowSprite() const { return _shadowNode; }
    // The batch nodes that hold the quads, one per atlas page.
    const std::vector<SpriteBatchNode*>& getBatchNodes() const { return _batchNodes; }
    bool isContentDirty() const { return _contentDirty; }

    // --- Node overrides ---
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    std::string getDescription() const override;
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    using Node::removeChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setGlobalZOrder(float globalZOrder) override;

    // --- line layout ---
    // The segment length function: units of the segment beginning at start.
    using SegmentLength = int (*)(const std::u16string& text, int start, int length);
    static int wordLengthAt(const std::u16string& text, int start, int length);
    // One character: two units for a surrogate pair.
    static int charLengthAt(const std::u16string& text, int start, int length);
    bool multilineTextWrap(SegmentLength segmentLength);
    bool wrapByWord() { return multilineTextWrap(&Label::wordLengthAt); }
    bool wrapByChar() { return multilineTextWrap(&Label::charLengthAt); }
    void computeAlignmentOffset();
    bool overflowsVertically() const;
    bool overflowsHorizontally() const;

protected:
    // `label` (just made), or null and it gone when its font atlas listeners
    // could not be made: a label that misses an atlas's purge is half made.
    static Label* madeWhole(Label* label);
    void onDraw(const Mat4& transform, bool transformUpdated);
    void drawGlyphs(const Mat4& transform, bool transformUpdated) { onDraw(transform, transformUpdated); }
    void onDrawShadow(GLProgram* glProgram, const Color4F& shadowColor);
    void drawContent(bool visibleByCamera, Renderer* renderer, uint32_t flags);

    virtual void setFontAtlas(FontAtlas* atlas, bool distanceFieldEnabled = false, bool useA8Shader = false);
    bool alignText();
    bool buildLetterQuads();
    void refreshLetterSprites();
    void applyLetterScale(Sprite* sprite) const;
    void computeBMFontScale();
    void computeKernings();
    void recordSkippedLetter(int letterIndex, char32_t character);
    void recordLetterPosition(const Vec2& point, char32_t character, int letterIndex,
                              int lineIndex);
    // A character of the text the bitmap font does not hold: said once per
    // label and font, after the layout (sayMissingCharacters).
    void noteMissingCharacter(char32_t character);
    void sayMissingCharacters();
    void shrinkToFit(bool (Label::*test)() const);
    void shrinkFontSizeTo(float fontSize);
    void restoreFontSize();
    void reapplyBaseFontSize();
    float getEffectiveFontSize() const { return getRenderingFontSize(); }
    bool applyTTFConfig(const TTFConfig& ttfConfig);
    void returnFontAtlas();
    void clearBatchNodes();

    virtual void applyEffectShader();
    void createSpriteForSystemFont(const FontDefinition& fontDef);
    void createShadowSpriteForSystemFont(const FontDefinition& fontDef);
    FontDefinition makeFontDefinition() const;
    void updateColor() override;
    void resetState();
    void updateUnderline();
    // Weighs `text` for a font of `kind` and keeps it (or, past what a
    // label holds, its first letters); false, nothing changed, when the room
    // of all loaded content refuses its letters.
    bool weighText(const std::string& text, FontKind kind, const std::string& font);
    // Before the label is switched to a font of `kind`: a label switched
    // between a system font's one texture and a quad a letter weighs its
    // text again; false, the label as it was, when the letters are refused.
    bool holdsLettersAs(FontKind kind, const std::string& font);
    // Memory ran out while the text was made: it is dropped with its charge.
    void dropTextForMemory();

    FontKind _currentLabelType = FontKind::SYSTEM_FONT;
    bool _contentDirty = false;
    std::u16string _utf16Text;
    std::string _utf8Text;
    // The text last asked for when it was cut to what a label holds (empty
    // otherwise): asking for it again changes nothing and says nothing.
    std::string _uncutText;
    // What each letter of the text was weighed at (0: one texture, a system
    // font's): a label switched to a font whose letters weigh otherwise is
    // weighed again.
    size_t _weighedLetterBytes = 0;
    int _numberOfLines = 0;

    std::string _bmFontPath;
    TTFConfig _fontConfig;
    // The label's own copy of the configuration's custom glyphs: the
    // configuration only points at them, and the caller's text may go.
    std::string _fontConfigGlyphs;
    float _outlineSize = 0.0f;

    bool _systemFontDirty = false;
    std::string _systemFont = "Helvetica";
    float _systemFontSize = 12.0f;
    Sprite* _textSprite = nullptr;
    Sprite* _shadowNode = nullptr;

    FontAtlas* _fontAtlas = nullptr;
    // Set when the purge event took the atlas's reference back: the pointer
    // stays only to recognise the reset event.
    bool _fontAtlasReturned = false;
    std::vector<SpriteBatchNode*> _batchNodes;
    std::vector<LetterPlacement> _lettersInfo;

    Sprite* _reusedLetter = nullptr;
    Rect _reusedRect;
    int _lengthOfString = 0;
    // The letters' bytes, charged to all loaded content while the text is held.
    ContentCharge _letterCharge;

    float _lineHeight = 0.0f;
    float _lineSpacing = 0.0f;
    float _additionalKerning = 0.0f;
    int* _horizontalKernings = nullptr;
    bool _lineBreakWithoutSpaces = false;
    float _maxLineWidth = 0.0f;
    Size _labelDimensions;
    float _labelWidth = 0.0f;
    float _labelHeight = 0.0f;
    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;

    float _textDesiredHeight = 0.0f;
    std::vector<float> _linesWidth;
    std::vector<float> _linesOffsetX;
    float _letterOffsetY = 0.0f;
    float _tailoredTopY = 0.0f;
    float _tailoredBottomY = 0.0f;

    LabelEffect _currLabelEffect = LabelEffect::NORMAL;
    Color4F _effectColorF = Color4F::BLACK;
    Color4B _textColor = Color4B::WHITE;
    Color4F _textColorF = Color4F::WHITE;
    // One series a page batch; a deque, so that commands the renderer
    // holds never move when a page is added.
    std::deque<QuadCommandSeries> _quadCommands;
    CustomCommand _customCommand;
    Mat4 _shadowTransform;
    GLint _uniformEffectColor = -1;
    GLint _uniformTextColor = -1;
    bool _useDistanceField = false;
    bool _useA8Shader = false;
    bool _shadowDirty = false;
    bool _shadowEnabled = false;
    Size _shadowOffset;
    Color4F _shadowColor4F = Color4F::BLACK;
    Color3B _shadowColor3B = Color3B::BLACK;
    uint8_t _shadowOpacity = 0;
    float _shadowBlurRadius = 0.0f;
    bool _clipEnabled = false;
    bool _blendFuncDirty = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _insideBounds = true;
    // The renderer's view generation _insideBounds was worked out in.
    uint32_t _cullViewGeneration = 0;
    bool _isOpacityModifyRGB = false;

    std::unordered_map<int, LabelLetter*> _letters;
    // Characters the font does not hold: those found by the layout and not
    // said yet, and those said for the font _missingSaidFont.
    std::vector<char32_t> _missingFound;
    std::unordered_set<char32_t> _missingSaid;
    std::string _missingSaidFont;

    EventListenerCustom* _purgeTextureListener = nullptr;
    EventListenerCustom* _resetTextureListener = nullptr;

    bool _enableWrap = true;
    float _bmFontSize = -1.0f;
    float _bmfontScale = 1.0f;
    Overflow _overflow = Overflow::NONE;
    float _originalFontSize = 0.0f;
    bool _boldEnabled = false;
    DrawNode* _underlineNode = nullptr;
    bool _strikethroughEnabled = false;
};

}  // namespace mosaic
