/*
 * Turns a string into drawn text by one of two routes: a font atlas, with a quad for each visible
 * letter batched by texture page, or one sprite that shows the whole text in a system font.
 * Property setters store values and raise _contentDirty or _systemFontDirty, and updateContent
 * does the layout once a size, line count or letter is asked for. New text goes through weighText,
 * which charges its bytes to a content account before keeping it. A font change weighs the held
 * text again before its atlas is installed. The label holds one pool reference on its atlas and
 * gives it back exactly once.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <set>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/NumberCast.h"
#include "engine/foundation/StringUtils.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasPool.h"
#include "engine/scene/FontFNT.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace mosaic {

namespace {

// A size closer to zero than this counts as zero. That case matters for bitmap fonts, where a size
// of zero asks for the font's own size.
constexpr float kLabelFloatEpsilon = 1.1920929e-7f;

// With no director the scale is 1, so a size divided by it stays as it was.
float labelContentScale() {
    Director* director = Director::peekInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

}  // namespace

// ---------------------------------------------------------------- creation

Label* Label::madeWhole(Label* label) {
    // A label lacking either listener could not follow a purge or reset of its atlas, so it is
    // deleted and the caller sees null. Null passes straight through, which lets callers hand over
    // the result of a nothrow new unchecked.
    if (!label || (label->_purgeTextureListener && label->_resetTextureListener)) return label;
    delete label;
    return nullptr;
}

Label* Label::create() {
    auto* label = madeWhole(new (std::nothrow) Label());
    if (label) label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The label starts as SYSTEM_FONT from resetState, so its text is charged as one flat amount
    // and not by letter.
    return initAutoreleased(madeWhole(new (std::nothrow) Label(hAlignment, vAlignment)),
                            [&](Label& label) {
                                label.setSystemFontName(font);
                                label.setSystemFontSize(fontSize);
                                label.setDimensions(dimensions.width, dimensions.height);
                                return label.trySetString(text);
                            });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return initAutoreleased(madeWhole(new (std::nothrow) Label(hAlignment, vAlignment)),
                            [&](Label& label) { return label.initWithTTF(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment); });
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    return initAutoreleased(madeWhole(new (std::nothrow) Label(hAlignment)),
                            [&](Label& label) { return label.initWithTTF(ttfConfig, text, hAlignment, maxLineWidth); });
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    // A size of 0 makes setBMFontFilePath take the font's own size. The font goes before the text
    // so that the text is weighed at the bitmap rate and against the characters this font has.
    return initAutoreleased(madeWhole(new (std::nothrow) Label(hAlignment)), [&](Label& label) {
        if (!label.setBMFontFilePath(bmfontPath, imageOffset, 0)) return false;
        label.setMaxLineWidth(static_cast<float>(maxLineWidth));
        // A label is made whole or not at all: its letters refused, no label.
        return label.trySetString(text);
    });
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    // No text is given here: the label begins empty and is filled later through setString.
    return initAutoreleased(madeWhole(new (std::nothrow) Label()),
                            [&](Label& label) { return label.setCharMap(charMapFile, itemWidth, itemHeight, startCharMap); });
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    return initAutoreleased(madeWhole(new (std::nothrow) Label()),
                            [&](Label& label) { return label.setCharMap(texture, itemWidth, itemHeight, startCharMap); });
}

Label* Label::createWithCharMap(const std::string& plistFile) {
    return initAutoreleased(madeWhole(new (std::nothrow) Label()),
                            [&](Label& label) { return label.setCharMap(plistFile); });
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The path is looked up before the font is set, so a file that can't be found fails without
    // the pool being asked. The font comes next because a refused one resets the whole label,
    // which would wipe any alignment or dimensions set earlier. The text comes last, to be weighed
    // as TrueType text.
    if (FileUtils::getInstance()->fullPathForLoading(fontFilePath).empty()) return false;
    // A font the configuration refuses leaves the label unusable: report it.
    if (!setTTFConfig(TTFConfig(fontFilePath, fontSize))) return false;
    setAlignment(hAlignment, vAlignment);
    setDimensions(dimensions.width, dimensions.height);
    return trySetString(text);
}

bool Label::initWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                        int maxLineWidth) {
    if (FileUtils::getInstance()->fullPathForLoading(ttfConfig.fontFilePath).empty() || !setTTFConfig(ttfConfig))
        return false;
    // This takes effect because a fresh label has a _labelWidth of 0; with a width set the call
    // would be ignored.
    setMaxLineWidth(static_cast<float>(maxLineWidth));
    return trySetString(text);
}

// ---------------------------------------------------------------- construction

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // resetState releases and deletes whatever the pointer fields hold, so they need a null
    // initial value by now. It also sets the alignment back to left and top, which is why the
    // arguments are stored after it.
    resetState();
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;

    // The event carries the address of the purged atlas, so a label using another atlas ignores
    // it. Letters drop their texture and the batches go before the reference is handed back. The
    // callback captures a plain this, so the destructor must take the listener out of the
    // dispatcher.
    _purgeTextureListener = EventListenerCustom::create(FontAtlas::CMD_PURGE_FONTATLAS, [this](EventCustom* event) {
        if (!_fontAtlas || _currentLabelType != FontKind::TTF || _fontAtlasReturned) return;
        if (event->getUserData() != _fontAtlas) return;
        for (auto& entry : _letters) entry.second->setTexture(nullptr);
        clearBatchNodes();
        FontAtlasPool::releaseFontAtlas(_fontAtlas);
        // The pointer stays only to recognise the reset event.
        _fontAtlasReturned = true;
    });
    _resetTextureListener = EventListenerCustom::create(FontAtlas::CMD_RESET_FONTATLAS, [this](EventCustom* event) {
        if (!_fontAtlas || _currentLabelType != FontKind::TTF) return;
        if (event->getUserData() != _fontAtlas) return;
        if (!_fontAtlasReturned) {
            // Missed the purge: the atlas is emptied all the same.
            clearBatchNodes();
            FontAtlasPool::releaseFontAtlas(_fontAtlas);
        }
        // Cleared before the font is set again: setFontAtlas would otherwise take an atlas at the
        // same address for the one already installed and return early, with no new layout.
        _fontAtlas = nullptr;
        _fontAtlasReturned = false;
        setTTFConfig(_fontConfig);
        // The indexes are copied out first because getLetter can lay the text out, and that erases
        // entries of _letters, which would break a loop running over the map itself.
        std::vector<int> indexes;
        indexes.reserve(_letters.size());
        for (auto& entry : _letters) indexes.push_back(entry.first);
        for (int index : indexes) getLetter(index);
    });
    // Either both listeners are registered or neither is. When one of them could not be made the
    // constructor still finishes, and madeWhole deletes the label.
    if (_eventDispatcher && _purgeTextureListener && _resetTextureListener) {
        _eventDispatcher->addEventListenerWithFixedPriority(_purgeTextureListener, 1);
        try {
            _eventDispatcher->addEventListenerWithFixedPriority(_resetTextureListener, 2);
        } catch (...) {
            // Out of memory: the label is not made, and nothing calls into it.
            _eventDispatcher->removeEventListener(_purgeTextureListener);
            throw;
        }
    }
    // Kept until the destructor (a director reset may drop them from the
    // dispatcher first); taken last, as nothing after can fail to release them.
    if (_purgeTextureListener) _purgeTextureListener->retain();
    if (_resetTextureListener) _resetTextureListener->retain();
}

Label::~Label() {
    delete[] _horizontalKernings;
    _horizontalKernings = nullptr;
    // Letter sprites point at the texture atlases of the batches, and the batches use textures of
    // the font atlas. The order is therefore children, batches, atlas. _letters holds plain
    // pointers to children and is emptied along with them.
    if (_fontAtlas) {
        Node::removeAllChildrenWithCleanup(true);
        _letters.clear();
        safeRelease(_reusedLetter);
        clearBatchNodes();
        returnFontAtlas();
    }
    clearBatchNodes();
    safeRelease(_reusedLetter);
    // The listeners leave the dispatcher before the label lets go of them, since their callbacks
    // use this.
    if (_eventDispatcher) {
        _eventDispatcher->removeEventListener(_purgeTextureListener);
        _eventDispatcher->removeEventListener(_resetTextureListener);
    }
    safeRelease(_purgeTextureListener);
    safeRelease(_resetTextureListener);
    safeRelease(_textSprite);
    safeRelease(_shadowNode);
}

// Gives back the one reference alignText took for each batch. With the list empty, the next layout
// makes batches again from page 0.
void Label::clearBatchNodes() {
    for (SpriteBatchNode* batch : _batchNodes) batch->release();
    _batchNodes.clear();
}

// The purge listener may have given the reference back already while keeping the pointer, and
// _fontAtlasReturned records that, so the pool is not called twice for one reference. Both fields
// end cleared, so a second call does nothing.
void Label::returnFontAtlas() {
    if (_fontAtlas && !_fontAtlasReturned) FontAtlasPool::releaseFontAtlas(_fontAtlas);
    _fontAtlas = nullptr;
    _fontAtlasReturned = false;
}

// Puts the label back to its state at construction. It also runs when a font can't be loaded, and
// then the text, its charge, the dimensions, the alignment and all children are lost, so a caller
// has to set them again after a failed font change.
void Label::resetState() {
    safeRelease(_textSprite);
    safeRelease(_shadowNode);
    safeRelease(_reusedLetter);
    // This is the Node version, which knows nothing of letters or the underline, so _letters and
    // _underlineNode are cleared by hand. Left alone they would point at removed children.
    Node::removeAllChildrenWithCleanup(true);
    _letters.clear();
    _underlineNode = nullptr;
    clearBatchNodes();
    _lettersInfo.clear();
    returnFontAtlas();

    _currentLabelType = FontKind::SYSTEM_FONT;
    _currLabelEffect = LabelEffect::NORMAL;
    _contentDirty = false;
    _numberOfLines = 0;
    _lengthOfString = 0;
    _utf16Text.clear();
    _utf8Text.clear();
    _uncutText.clear();
    // Zero is also the rate letterBytesOf gives for a system font, so it agrees with the label
    // type set above.
    _weighedLetterBytes = 0;
    _letterCharge.reset();
    _fontConfig = TTFConfig();
    _outlineSize = 0.0f;
    _bmFontPath.clear();
    _systemFontDirty = false;
    _systemFont = "Helvetica";
    _systemFontSize = 12.0f;
    delete[] _horizontalKernings;
    _horizontalKernings = nullptr;
    _additionalKerning = 0.0f;
    _lineHeight = 0.0f;
    _lineSpacing = 0.0f;
    _maxLineWidth = 0.0f;
    _labelDimensions = Size(0.0f, 0.0f);
    _labelWidth = 0.0f;
    _labelHeight = 0.0f;
    _lineBreakWithoutSpaces = false;
    _hAlignment = TextHAlignment::LEFT;
    _vAlignment = TextVAlignment::TOP;
    _effectColorF = Color4F::BLACK;
    _textColor = Color4B::WHITE;
    _textColorF = Color4F::WHITE;
    setColor(Color3B::WHITE);
    _shadowBlurRadius = 0.0f;
    _useDistanceField = false;
    _useA8Shader = false;
    _shadowDirty = false;
    _shadowEnabled = false;
    _clipEnabled = false;
    _blendFuncDirty = false;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _insideBounds = true;
    _cullViewGeneration = 0;
    _isOpacityModifyRGB = false;
    _enableWrap = true;
    // A negative size means no bitmap size was set, and applyLetterScale then draws at scale 1.
    // Zero would scale the letters to nothing.
    _bmFontSize = -1.0f;
    _bmfontScale = 1.0f;
    _overflow = Overflow::NONE;
    _originalFontSize = 0.0f;
    _boldEnabled = false;
    _strikethroughEnabled = false;
    setRotationSkewX(0.0f);
}

// ---------------------------------------------------------------- fonts

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    // The size asked for is kept as the base size. applyTTFConfig leaves it alone, so shrinking
    // and restoring can change the size in use and still know where to return.
    _originalFontSize = ttfConfig.fontSize;
    return applyTTFConfig(ttfConfig);
}

bool Label::applyTTFConfig(const TTFConfig& ttfConfig) {
    // The pool hands over a reference that has to end up in setFontAtlas or go back to the pool.
    // The two failures differ: a missing atlas resets the label, while text refused at the new
    // rate leaves the old font and text in place.
    FontAtlas* atlas = FontAtlasPool::getFontAtlasTTF(ttfConfig);
    if (!atlas) {
        resetState();
        return false;
    }
    if (!holdsLettersAs(FontKind::TTF, ttfConfig.fontFilePath)) {
        FontAtlasPool::releaseFontAtlas(atlas);
        return false;
    }
    // The type is set before setFontAtlas, which reads it. For TrueType it leaves the effect and
    // shader to the code below.
    _currentLabelType = FontKind::TTF;
    setFontAtlas(atlas, ttfConfig.distanceFieldEnabled, true);
    const TTFConfig copy = ttfConfig;  // ttfConfig may be _fontConfig itself
    // customGlyphs is a bare pointer, so its characters are copied into _fontConfigGlyphs and the
    // stored configuration points there, whatever happens to the caller's buffer. The copy is made
    // in a local string first because the pointer may already lead into _fontConfigGlyphs, as it
    // does when the label's own configuration is applied again.
    std::string glyphs = copy.customGlyphs ? copy.customGlyphs : "";
    _fontConfig = copy;
    _fontConfigGlyphs.swap(glyphs);
    _fontConfig.customGlyphs = copy.customGlyphs ? _fontConfigGlyphs.c_str() : nullptr;
    // An outline rules out the distance field. The flags setFontAtlas has just stored are
    // overridden here, and the stored configuration is changed to match.
    if (_fontConfig.outlineSize > 0) {
        _fontConfig.distanceFieldEnabled = false;
        _useDistanceField = false;
        _useA8Shader = false;
        _currLabelEffect = LabelEffect::OUTLINE;
    } else {
        _currLabelEffect = LabelEffect::NORMAL;
    }
    applyEffectShader();
    if (_fontConfig.italics) enableItalics();
    if (_fontConfig.bold) enableBold();
    if (_fontConfig.underline) enableUnderline();
    // Strikethrough shares the underline's node: the flag makes updateUnderline raise the line by
    // half a line's height. The check keeps a repeated configuration from enabling it again.
    if (_fontConfig.strikethrough && !_strikethroughEnabled) {
        enableUnderline();
        _strikethroughEnabled = true;
    }
    return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize) {
    // A fontSize of zero takes the font's own size, a positive one replaces it, and a negative one
    // leaves _bmFontSize as it was.
    FontAtlas* atlas = FontAtlasPool::getFontAtlasFNT(bmfontFilePath, imageOffset);
    if (!atlas) {
        resetState();
        return false;
    }
    // Must run while _bmFontPath still names the old font, since the two paths are compared to
    // decide whether the text has to be weighed again.
    if (!holdsLettersAs(FontKind::BMFONT, bmfontFilePath)) {
        FontAtlasPool::releaseFontAtlas(atlas);
        return false;
    }
    // The font's own size is divided by the content scale: a font made at 32 with a scale of 2
    // gives 16.
    if (std::fabs(fontSize) < kLabelFloatEpsilon) {
        if (auto* font = dynamic_cast<FontFNT*>(atlas->getFont()))
            _bmFontSize = font->getOriginalFontSize() / labelContentScale();
    }
    if (fontSize > 0.0f) _bmFontSize = fontSize;
    const std::string path = bmfontFilePath;  // may alias _bmFontPath
    _bmFontPath = path;
    _currentLabelType = FontKind::BMFONT;
    setFontAtlas(atlas);
    return true;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    // The setCharMap overloads differ in how the atlas is found and then follow the same rules. No
    // atlas resets the label, refused text gives the new reference back and keeps the old font,
    // and success passes the reference on to setFontAtlas.
    FontAtlas* atlas = FontAtlasPool::getFontAtlasCharMap(charMapFile, itemWidth, itemHeight, startCharMap);
    if (!atlas) {
        resetState();
        return false;
    }
    if (!holdsLettersAs(FontKind::CHARMAP, "")) {
        FontAtlasPool::releaseFontAtlas(atlas);
        return false;
    }
    _currentLabelType = FontKind::CHARMAP;
    setFontAtlas(atlas);
    return true;
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    FontAtlas* atlas = FontAtlasPool::getFontAtlasCharMap(texture, itemWidth, itemHeight, startCharMap);
    if (!atlas) {
        resetState();
        return false;
    }
    if (!holdsLettersAs(FontKind::CHARMAP, "")) {
        FontAtlasPool::releaseFontAtlas(atlas);
        return false;
    }
    _currentLabelType = FontKind::CHARMAP;
    setFontAtlas(atlas);
    return true;
}

bool Label::setCharMap(const std::string& plistFile) {
    FontAtlas* atlas = FontAtlasPool::getFontAtlasCharMap(plistFile);
    if (!atlas) {
        resetState();
        return false;
    }
    if (!holdsLettersAs(FontKind::CHARMAP, "")) {
        FontAtlasPool::releaseFontAtlas(atlas);
        return false;
    }
    _currentLabelType = FontKind::CHARMAP;
    setFontAtlas(atlas);
    return true;
}

void Label::setSystemFontName(const std::string& font) {
    // Only a real change marks the font dirty. The mark makes the next updateContent give up any
    // atlas and draw with the system font, unless a new atlas is set before then.
    if (font == _systemFont) return;
    _systemFont = font;
    _systemFontDirty = true;
}

void Label::setSystemFontSize(float fontSize) {
    // Every reader and script sets the size through here, and it becomes an
    // integer on its way to the text renderer.
    fontSize = Device::clampFontSize(fontSize);
    // Compared after clamping, so setting the same out-of-range size again does not cause a new
    // layout. The clamped size also becomes the base size.
    if (_systemFontSize == fontSize) return;
    _systemFontSize = fontSize;
    _originalFontSize = fontSize;
    _systemFontDirty = true;
}

void Label::setFontAtlas(FontAtlas* atlas, bool distanceFieldEnabled, bool useA8Shader) {
    // The caller's reference becomes the label's. If the label already holds this atlas the extra
    // reference goes back to the pool and nothing else changes: neither flags nor line height are
    // touched and no layout is requested, so callers that need one set _contentDirty themselves.
    if (atlas == _fontAtlas && !_fontAtlasReturned) {
        FontAtlasPool::releaseFontAtlas(atlas);
        return;
    }
    // The batches use the old atlas's textures, so they go before the old reference does.
    if (_fontAtlas) {
        clearBatchNodes();
        returnFontAtlas();
    }
    _fontAtlas = atlas;
    _fontAtlasReturned = false;
    // One sprite serves as the template for every quad and is moved from letter to letter. Its
    // anchor is the top left corner, so the position given to it in buildLetterQuads is the
    // letter's left and top edge.
    if (!_reusedLetter) {
        _reusedLetter = PlacingSprite::create();
        if (_reusedLetter) {
            _reusedLetter->setOpacityModifyRGB(_isOpacityModifyRGB);
            _reusedLetter->retain();
            _reusedLetter->setAnchorPoint(Vec2(0.0f, 1.0f));
        }
    }
    // The atlas's line height replaces one set through setLineHeight, which has to be set again
    // after a font change. Clearing _systemFontDirty keeps updateContent from dropping the atlas
    // just installed.
    if (_fontAtlas) {
        _lineHeight = _fontAtlas->getLineHeight();
        _contentDirty = true;
        _systemFontDirty = false;
    }
    _useDistanceField = distanceFieldEnabled;
    _useA8Shader = useA8Shader;
    if (_currentLabelType != FontKind::TTF) {
        _currLabelEffect = LabelEffect::NORMAL;
        applyEffectShader();
    }
}

// ---------------------------------------------------------------- text and properties

namespace {

constexpr size_t kLabelLetterBytes = ContentCosts::kLabelLetterBytes;

// What a letter of a label of `kind` is charged: a TrueType font's letters
// hold less than a bitmap font's (measured, ContentCosts); a system font's
// label is one texture, charged whole (0).
size_t letterBytesOf(Label::FontKind kind) {
    switch (kind) {
        case Label::FontKind::SYSTEM_FONT: return 0;
        case Label::FontKind::TTF: return ContentCosts::kTTFLabelLetterBytes;
        default: return kLabelLetterBytes;
    }
}

// The text, or its first letters that fit what a label holds (said in one
// line naming the font), into `kept`, with its letters' bytes charged in
// `charge` in place of the text before. Past the room of all loaded content
// the text is refused whole (the account says its line, once for a scene of
// many) and false returned, nothing changed: a label holds all of the text
// it was given or the text it held, never a part cut for the room, so a
// script making labels in a loop is told where it makes one. A system
// font's label holds one texture of the text, not a quad a letter: it is
// charged what it holds once drawn beside the texture's pixels (which the
// texture charges as it is made, at the first draw).
size_t labelLettersOf(const std::string& text) {
    // Counts the bytes that begin a UTF-8 character by skipping continuation bytes, whose top bits
    // are 10. An e with an acute accent is C3 A9: C3 is counted, A9 is skipped, which makes one
    // letter.
    size_t letters = 0;
    for (char c : text) letters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    return letters;
}

// Many labels meet the limit of all loaded content one large one does: a
// label holding letters holds its batch and its node too.
// `drawn` of the `letters` a label holds make a quad; a label holding any
// letter holds its batch and node.
size_t labelBytesFor(size_t letters, size_t drawn, size_t letterBytes) {
    // A letterBytes of 0 marks a system font and gives the flat charge. Otherwise 10 letters of
    // which 8 are drawn cost kLabelBytes plus 8 times letterBytes. No letters cost nothing.
    return !letters      ? 0
           : letterBytes ? ContentCosts::kLabelBytes + drawn * letterBytes
                         : ContentCosts::kSystemFontLabelBytes;
}

// Of the first `letters` letters of a text, those a bitmap font has a
// character for (`characters`; every letter where it is null): a letter the
// font lacks makes no quad and holds nothing of its own.
size_t lettersWithACharacter(const std::string& text, size_t letters,
                             const std::set<unsigned int>* characters) {
    if (!characters) return letters;
    size_t seen = 0, drawn = 0;
    for (size_t i = 0; i < text.size() && seen < letters; ++seen) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the character, and the mask below keeps its payload
        // bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For C3 A9 that is 3, then 3 *
        // 64 + 0x29 = 0xE9.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned int code = length == 1 ? lead : lead & (0x7Fu >> length);
        size_t at = i + 1;
        // Stops at the end of the text or at a byte that is no continuation, so a character cut
        // short reads nothing past the string and the next one starts where it should.
        for (; at < i + length && at < text.size() &&
               (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u;
             ++at)
            code = (code << 6) | (static_cast<unsigned char>(text[at]) & 0x3Fu);
        i = at;
        // The characters are a set, so this adds 1 or 0.
        drawn += characters->count(code);
    }
    return drawn;
}

bool weighedLabelText(const std::string& text, const std::string& font, size_t letterBytes,
                      const std::set<unsigned int>* characters, ContentCharge& charge,
                      std::string& kept) {
    // held is how many letters the label may keep, and the charge is worked out from those alone.
    // The old charge is replaced before kept is written.
    const size_t letters = labelLettersOf(text);
    const std::string name = font.empty() ? std::string("a label") : "a label of " + font;
    LoadBudget budget(name);
    const size_t held = budget.takeUpTo("letters", letters, kLabelLetterBytes,
                                        ContentLimits::kMaxLabelGlyphs, "a label");
    const size_t needed =
        labelBytesFor(held, lettersWithACharacter(text, held, characters), letterBytes);
    // Only the difference is asked for: a label holding 1000 bytes that needs 1500 asks for 500,
    // and a refusal leaves with the old text still in use. If it needs 400, the old charge is
    // dropped and 400 held instead, with no refusal to handle.
    if (needed > charge.bytes()) {
        if (!charge.charge(needed - charge.bytes(), name,
                           (std::to_string(held) + " letters").c_str()))
            return false;
    } else {
        charge.reset();
        charge.hold(needed);
    }
    kept = text;
    if (held == letters) return true;
    // Finds the byte where the first letter past the limit begins and cuts there, so no character
    // is split. With held at 2 and a text of a, a two-byte letter and b, the starts are bytes 0, 1
    // and 3; the third start meets the limit and the first 3 bytes are kept.
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80u) continue;
        if (seen++ == held) {
            kept = text.substr(0, i);
            break;
        }
    }
    return true;
}

}  // namespace

// Tells what a label of this kind would be charged for the text without making one. Every letter
// is taken as drawn, so for a bitmap font that lacks some characters the answer is above the real
// charge.
size_t Label::contentBytesFor(const std::string& text, FontKind kind) {
    const size_t letters = std::min(labelLettersOf(text), ContentLimits::kMaxLabelGlyphs);
    return labelBytesFor(letters, letters, letterBytesOf(kind));
}

bool Label::weighText(const std::string& asked, FontKind kind, const std::string& font) {
    // The one way by which new text enters the label. On refusal it returns before any of the
    // label's text fields change, so the old text stays on show.
    const std::string text = asked;  // may be the label's own text
    const size_t letterBytes = letterBytesOf(kind);
    // A bitmap font's characters are read with its atlas, before any text.
    BMFontConfiguration* bitmap = kind == FontKind::BMFONT && !font.empty()
                                      ? BMFontConfiguration::loadCached(font)
                                      : nullptr;
    std::string kept;
    if (!weighedLabelText(text, font, letterBytes, bitmap ? bitmap->getCharacterSet() : nullptr,
                          _letterCharge, kept))
        return false;
    // Remembered so that holdsLettersAs can tell whether a change of font kind changes the price
    // of the letters.
    _weighedLetterBytes = letterBytes;
    // kept is the text or its beginning, so comparing sizes is enough. A non-empty _uncutText
    // means the text was cut, and trySetString and holdsLettersAs rely on that.
    if (kept.size() == text.size())
        _uncutText.clear();
    else
        _uncutText = text;
    // The same text at a new price changes the charge alone, so no layout is asked for.
    if (kept == _utf8Text) return true;
    _utf8Text = std::move(kept);
    _contentDirty = true;
    std::u16string utf16;
    if (StringUtils::UTF8ToUTF16(_utf8Text, utf16)) _utf16Text = utf16;
    return true;
}

bool Label::holdsLettersAs(FontKind kind, const std::string& font) {
    // Another bitmap font may lack other characters: weighed again.
    if (_weighedLetterBytes == letterBytesOf(kind) &&
        (kind != FontKind::BMFONT || font == _bmFontPath))
        return true;
    // The whole text is weighed and not the part on show, so that a cut text is still compared and
    // cut from its full form.
    const std::string text = _uncutText.empty() ? _utf8Text : _uncutText;
    // With no text there is nothing to charge, so just the new rate is noted.
    if (text.empty()) {
        _weighedLetterBytes = letterBytesOf(kind);
        return true;
    }
    return weighText(text, kind, font);
}

// The result is dropped here; a caller that has to know whether the text was taken uses
// trySetString.
void Label::setString(const std::string& text) { trySetString(text); }

bool Label::trySetString(const std::string& text) {
    if (_uncutText.empty() && text == _utf8Text) return true;
    // The same text cut to what a label holds again changes nothing: a
    // script setting it every frame is told once.
    if (!_uncutText.empty() && text == _uncutText) return true;
    // For a bitmap label this path also selects the character set the text is weighed against. For
    // the other kinds it serves just to name the label in messages.
    const std::string& font =
        _currentLabelType == FontKind::BMFONT ? _bmFontPath : _fontConfig.fontFilePath;
    try {
        return weighText(text, _currentLabelType, font);
    } catch (const std::bad_alloc&) {
        // The allocation may have failed halfway through storing the text, so all of it is dropped
        // and the label lays out empty.
        ContentAccount::process().sayOutOfMemory("a label", "its text");
        dropTextForMemory();
        _contentDirty = true;
        return false;
    }
}

void Label::dropTextForMemory() {
    // The text's forms and its charge are cleared together so that they stay in agreement. The
    // caller sees to the layout: trySetString marks the content dirty, updateContent aligns again
    // at once.
    _utf8Text.clear();
    _utf16Text.clear();
    _uncutText.clear();
    _letterCharge.reset();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _contentDirty = true;
}

void Label::setMaxLineWidth(float maxLineWidth) {
    // A label width set through setDimensions is the wrap limit itself and wins over this one.
    // After setDimensions(200, 0) a call with 100 does nothing.
    if (_labelWidth == 0.0f && _maxLineWidth != maxLineWidth) {
        _maxLineWidth = maxLineWidth;
        _contentDirty = true;
    }
}

void Label::setDimensions(float width, float height) {
    // In this mode the height follows the text, so a height asked for is ignored.
    if (_overflow == Overflow::RESIZE_HEIGHT) height = 0.0f;
    if (height == _labelHeight && width == _labelWidth) return;
    _labelWidth = width;
    _labelHeight = height;
    _labelDimensions = Size(width, height);
    _maxLineWidth = width;
    _contentDirty = true;
    // Goes back to the base size, so that text shrunk for a small box can grow again in a larger
    // one. The next layout shrinks it anew if it still does not fit.
    if (_overflow == Overflow::SHRINK && _originalFontSize > 0.0f) restoreFontSize();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    if (breakWithoutSpace == _lineBreakWithoutSpaces) return;
    _lineBreakWithoutSpaces = breakWithoutSpace;
    _contentDirty = true;
}

void Label::setLineHeight(float height) {
    if (_lineHeight == height) return;
    _lineHeight = height;
    _contentDirty = true;
}

// Text drawn as one sprite has no line height of its own here and gives 0. Otherwise the font's
// height is scaled: 40 at a bitmap scale of 0.5 gives 20.
float Label::getLineHeight() const { return _textSprite ? 0.0f : _lineHeight * _bmfontScale; }

void Label::setLineSpacing(float height) {
    if (_lineSpacing == height) return;
    _lineSpacing = height;
    _contentDirty = true;
}

void Label::setAdditionalKerning(float space) {
    // A system font's text has no letters to space apart. The value is dropped, not stored for a
    // later font.
    if (_currentLabelType == FontKind::SYSTEM_FONT) return;
    if (_additionalKerning == space) return;
    _additionalKerning = space;
    _contentDirty = true;
}

void Label::setBMFontSize(float fontSize) {
    // The path is copied because a failed load resets the label and clears _bmFontPath. The layout
    // is marked dirty here because a new size of the same font finds the same atlas, and
    // setFontAtlas then returns without marking it.
    if (_currentLabelType == FontKind::BMFONT) {
        const std::string path = _bmFontPath;
        setBMFontFilePath(path, Vec2::ZERO, fontSize);
        _contentDirty = true;
    }
    _originalFontSize = fontSize;
}

int Label::getStringLength() {
    // Counts UTF-16 units, so a character above U+FFFF counts as two.
    _lengthOfString = static_cast<int>(_utf16Text.length());
    return _lengthOfString;
}

int Label::getStringNumLines() {
    if (_contentDirty) updateContent();
    if (_currentLabelType == FontKind::SYSTEM_FONT) {
        int lines = 0;
        const size_t length = _utf16Text.length();
        if (length > 0) {
            lines = 1;
            // The last unit is left out, so a newline that ends the text adds no line: "a\nb"
            // gives 2 and "a\n" gives 1.
            for (size_t i = 0; i + 1 < length; ++i)
                if (_utf16Text[i] == u'\n') ++lines;
        }
        _numberOfLines = lines;
    }
    return _numberOfLines;
}

const Size& Label::getContentSize() const {
    // A const getter that may do the whole layout, so a call can rebuild quads, batches and
    // sprites. It is also what brings a label up to date after a run of setters.
    if (_systemFontDirty || _contentDirty) const_cast<Label*>(this)->updateContent();
    return _contentSize;
}

Rect Label::getBoundingBox() const {
    // Called for the layout it triggers, so that the box is worked out from a current size.
    getContentSize();
    return Node::getBoundingBox();
}

void Label::removeAllChildrenWithCleanup(bool cleanup) {
    // _letters and _underlineNode point at children without owning them, so they have to be
    // cleared whenever the children go.
    Node::removeAllChildrenWithCleanup(cleanup);
    _letters.clear();
    _underlineNode = nullptr;
}

void Label::removeChild(Node* child, bool cleanup) {
    // The child may be destroyed by the removal below, so afterwards nothing but its address is
    // compared. A letter sits under one index, so the search ends at the first match.
    if (child && child == _underlineNode) _underlineNode = nullptr;
    Node::removeChild(child, cleanup);
    for (auto it = _letters.begin(); it != _letters.end(); ++it) {
        if (static_cast<Node*>(it->second) == child) {
            _letters.erase(it);
            break;
        }
    }
}

std::string Label::getDescription() const {
    std::string description = StringUtils::format("<Label | Tag = %d, Label = >", _nodeTag);
    description += _utf8Text;
    return description;
}

// ---------------------------------------------------------------- overflow

float Label::getRenderingFontSize() const {
    // The size in use now, which shrinking may have brought below _originalFontSize. A char map
    // has no font size, so its line height stands in.
    switch (_currentLabelType) {
        case FontKind::TTF:
            return _fontConfig.fontSize;
        case FontKind::SYSTEM_FONT:
            return _systemFontSize;
        case FontKind::BMFONT:
            return _bmFontSize;
        case FontKind::CHARMAP:
            return getLineHeight();
    }
    return 0.0f;
}

void Label::setOverflow(Overflow overflow) {
    if (_overflow == overflow) return;
    // A char map has no size to shrink. Clamping and shrinking both work on letter quads, which a
    // system font's text does not have.
    if (_currentLabelType == FontKind::CHARMAP && overflow == Overflow::SHRINK) return;
    if (_currentLabelType == FontKind::SYSTEM_FONT && (overflow == Overflow::CLAMP || overflow == Overflow::SHRINK))
        return;
    // Both calls come before _overflow is stored: once it is RESIZE_HEIGHT, enableWrap ignores
    // every call, which keeps wrapping switched on for as long as the mode lasts.
    if (overflow == Overflow::RESIZE_HEIGHT) {
        setDimensions(_labelDimensions.width, 0.0f);
        enableWrap(true);
    }
    _overflow = overflow;
    reapplyBaseFontSize();
    _contentDirty = true;
}

void Label::enableWrap(bool enable) {
    if (enable == _enableWrap || _overflow == Overflow::RESIZE_HEIGHT) return;
    if (_currentLabelType == FontKind::SYSTEM_FONT) return;
    _enableWrap = enable;
    reapplyBaseFontSize();
    _contentDirty = true;
}

void Label::reapplyBaseFontSize() {
    // Brings a shrunk font back to its base size, and lays the text out at once, when it is at
    // least one whole unit below: 20 against a base of 24 is restored, 23.5 is left alone.
    if (_originalFontSize - getRenderingFontSize() >= 1.0f) shrinkFontSizeTo(_originalFontSize);
}

void Label::restoreFontSize() {
    // Unlike shrinkFontSizeTo, this does no layout itself but leaves it to the dirty flags, so
    // setDimensions can call it without laying out twice.
    switch (_currentLabelType) {
        case FontKind::TTF: {
            TTFConfig config = _fontConfig;
            config.fontSize = _originalFontSize;
            applyTTFConfig(config);
            break;
        }
        case FontKind::BMFONT: {
            // Copied because a failed load clears _bmFontPath. The flag is set by hand because the
            // atlas is usually the one already installed, and setFontAtlas then marks nothing.
            const std::string path = _bmFontPath;
            setBMFontFilePath(path, Vec2::ZERO, _originalFontSize);
            _contentDirty = true;
            break;
        }
        case FontKind::SYSTEM_FONT:
            setSystemFontSize(_originalFontSize);
            break;
        case FontKind::CHARMAP:
            break;
    }
}

void Label::shrinkFontSizeTo(float fontSize) {
    bool update = true;
    switch (_currentLabelType) {
        case FontKind::SYSTEM_FONT:
            setSystemFontSize(fontSize);
            break;
        case FontKind::BMFONT: {
            // A zero passed on would mean the font's own size, the opposite of shrinking. A tiny
            // size takes its place, and the layout at the end is skipped.
            if (std::fabs(fontSize) < kLabelFloatEpsilon) {
                fontSize = 0.1f;
                update = false;
            }
            const std::string path = _bmFontPath;
            setBMFontFilePath(path, Vec2::ZERO, fontSize);
            _contentDirty = true;
            break;
        }
        case FontKind::TTF: {
            TTFConfig config = _fontConfig;
            config.fontSize = fontSize;
            applyTTFConfig(config);
            break;
        }
        case FontKind::CHARMAP:
            update = false;
            break;
    }
    if (update) updateContent();
}

// ---------------------------------------------------------------- content

void Label::computeKernings() {
    // The array belongs to the label, which frees it here, in resetState and in the destructor.
    // The pointer is cleared before the early return so that no freed array is left behind for a
    // label without a font.
    delete[] _horizontalKernings;
    _horizontalKernings = nullptr;
    if (!_fontAtlas || !_fontAtlas->getFont()) return;
    int letterCount = 0;
    _horizontalKernings = _fontAtlas->getFont()->getHorizontalKerningForTextUTF16(_utf16Text, letterCount);
}

void Label::updateContent() {
    // A changed system font takes the place of any atlas. Dropping the atlas here sends the code
    // below down the sprite route.
    if (_systemFontDirty) {
        if (_fontAtlas) {
            clearBatchNodes();
            returnFontAtlas();
        }
        _systemFontDirty = false;
    }
    // The sprites of the last layout go on both routes, so a label that moved from a system font
    // to an atlas does not draw its old text as well.
    safeRelease(_textSprite);
    safeRelease(_shadowNode);

    bool updateFinished = true;
    if (_fontAtlas) {
        try {
            std::u16string utf16;
            if (StringUtils::UTF8ToUTF16(_utf8Text, utf16)) _utf16Text = utf16;
            computeKernings();
            updateFinished = alignText();
        } catch (const std::bad_alloc&) {
            // Memory ran out below the account's limit: the text is refused
            // as a text past it is, and the label lays out empty.
            ContentAccount::process().sayOutOfMemory(
                _bmFontPath.empty() ? std::string("a label") : "a label of " + _bmFontPath,
                (std::to_string(_utf16Text.size()) + " letters").c_str());
            dropTextForMemory();
            _lettersInfo.clear();
            // Clearing alone would keep the capacity, so it is given back while memory is short.
            // The alignText call that follows finds no text, sets the size to zero and returns
            // true.
            _lettersInfo.shrink_to_fit();
            updateFinished = alignText();
        }
    } else {
        const FontDefinition fontDef = makeFontDefinition();
        createSpriteForSystemFont(fontDef);
        if (_shadowEnabled) createShadowSpriteForSystemFont(fontDef);
    }

    // Runs after the layout because it reads the line count, widths and offsets found there. If
    // alignText reports unfinished work, the dirty flag is left as it stands.
    updateUnderline();
    if (updateFinished) _contentDirty = false;
}

namespace {
// A sixth of the line height; a size a script left unset (not a number) or
// negative draws the thinnest line, a huge one the widest an int holds.
int labelUnderlineWidth(float height) { return std::max(0, saturatingCast<int>(height / 6)); }
}  // namespace

void Label::updateUnderline() {
    if (!_underlineNode) return;
    _underlineNode->clear();
    if (_numberOfLines > 0 && _fontAtlas) {
        // The check above keeps this from dividing by zero. Two lines in a height of 60 are 30
        // each, so the line is 5 thick and drawn at y 30 and then 0. With strikethrough it moves
        // up by 15, to 45 and 15.
        const float charHeight = _textDesiredHeight / _numberOfLines;
        _underlineNode->setLineWidth(labelUnderlineWidth(charHeight));
        for (int i = 0; i < _numberOfLines; ++i) {
            const float offsetX = i < int(_linesOffsetX.size()) ? _linesOffsetX[size_t(i)] : 0.0f;
            const float lineWidth = i < int(_linesWidth.size()) ? _linesWidth[size_t(i)] : 0.0f;
            float y = (_numberOfLines - i - 1) * charHeight;
            if (_strikethroughEnabled) y += charHeight / 2;
            _underlineNode->drawLine(Vec2(offsetX, y), Vec2(lineWidth + offsetX, y), _textColorF);
        }
    } else if (_textSprite) {
        // The text is one sprite, so one line spans it. At a height of 48 the line is 8 thick and
        // lies at y 0, or at 24 with strikethrough. Colour bytes are divided by 255 to give the 0
        // to 1 range drawLine is passed.
        const Size spriteSize = _textSprite->getContentSize();
        _underlineNode->setLineWidth(labelUnderlineWidth(spriteSize.height));
        const float y = _strikethroughEnabled ? spriteSize.height / 2 : 0.0f;
        const Color3B& c = _textSprite->getDisplayedColor();
        _underlineNode->drawLine(Vec2(0.0f, y), Vec2(spriteSize.width, y),
                                 Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
    }
}

bool Label::alignText() {
    // Returns false only when the quads could not be finished at this font size. Having nothing to
    // lay out counts as finished, with a size of zero.
    if (!_fontAtlas || _utf16Text.empty()) {
        setContentSize(Size(0.0f, 0.0f));
        return true;
    }

    // Preparing the letters can add texture pages, so the pages are counted after it.
    _fontAtlas->prepareLetterDefinitions(_utf16Text);
    const auto& textures = _fontAtlas->getTextures();
    const size_t pages = textures.size();
    // Batches are added just for pages that have none yet. Batch i must stand for page i, since a
    // letter's textureID is used as an index into _batchNodes; that is why a failure ends the loop
    // and does not skip a page.
    for (size_t index = _batchNodes.size(); index < pages; ++index) {
        Texture2D* page = _fontAtlas->getTexture(static_cast<int>(index));
        if (!page) break;
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(page, 29);
        if (!batch) break;
        _isOpacityModifyRGB = page->hasPremultipliedAlpha();
        _blendFunc = batch->getBlendFunc();
        batch->setAnchorPoint(Vec2(0.0f, 1.0f));
        batch->setPosition(Vec2::ZERO);
        // The label's reference is taken once its list has room for it.
        _batchNodes.push_back(batch);
        batch->retain();
    }
    if (_batchNodes.empty()) return true;

    if (_reusedLetter) _reusedLetter->setBatchNode(_batchNodes[0]);
    _lengthOfString = 0;
    _textDesiredHeight = 0.0f;
    _linesWidth.clear();

    // Wrapping by word needs a width to wrap at. Without one, or when lines may break anywhere,
    // the text goes letter by letter.
    if (_maxLineWidth > 0.0f && !_lineBreakWithoutSpaces)
        wrapByWord();
    else
        wrapByChar();
    computeAlignmentOffset();

    // Height can be judged as soon as the lines are known, before any quad is built. Width is
    // judged letter by letter inside buildLetterQuads.
    if (_overflow == Overflow::SHRINK && getRenderingFontSize() > 0.0f && overflowsVertically())
        shrinkToFit(&Label::overflowsVertically);
    sayMissingCharacters();

    // False means a letter stuck out of a label that shrinks. The font is made smaller, and this
    // pass stops before the letter sprites and colours, which would be set from unfinished quads.
    if (!buildLetterQuads()) {
        if (_overflow == Overflow::SHRINK) shrinkToFit(&Label::overflowsHorizontally);
        return false;
    }
    // Letter sprites take the quad indexes buildLetterQuads has just stored, and the new quads
    // still need the label's colour, so both steps follow it.
    refreshLetterSprites();
    updateColor();
    return true;
}

void Label::applyLetterScale(Sprite* sprite) const {
    if (!sprite) return;
    // A bitmap letter with a positive size gets the bitmap scale, a size of zero hides it, and the
    // unset size of -1, as on a TrueType label, leaves the scale at 1.
    if (_currentLabelType == FontKind::BMFONT && _bmFontSize > 0.0f)
        sprite->setScale(_bmfontScale);
    else if (std::fabs(_bmFontSize) < kLabelFloatEpsilon)
        sprite->setScale(0.0f);
    else
        sprite->setScale(1.0f);
}

bool Label::buildLetterQuads() {
    // Emptied first, so each batch fills from index 0 and its quad count is the next free place.
    for (SpriteBatchNode* batch : _batchNodes) batch->getTextureAtlas()->removeAllQuads();
    if (!_reusedLetter) return true;

    const Size& contentSize = _contentSize;
    LetterDefinition letterDef;
    const int count = std::min<int>(_lengthOfString, static_cast<int>(_lettersInfo.size()));
    for (int ctr = 0; ctr < count; ++ctr) {
        LetterPlacement& info = _lettersInfo[size_t(ctr)];
        if (!info.valid) continue;
        if (!_fontAtlas->getLetterDefinition(info.character, letterDef)) continue;
        // A letter on a page that has no batch is skipped, as its index would lie past the end of
        // _batchNodes.
        if (letterDef.textureID < 0 || size_t(letterDef.textureID) >= _batchNodes.size()) continue;

        _reusedRect = Rect(letterDef.U, letterDef.V, letterDef.width, letterDef.height);
        float py = info.positionY + _letterOffsetY;
        // Cuts the letter to the band between top and bottom. With a top of 100, a bottom of 90, a
        // scale of 1 and a letter 30 high at y 110, the first step moves the texture origin by 10
        // and y to 100. Then 100 - 30 lies below 90, so the height becomes 100 - 90 = 10. A letter
        // wholly below the band gets height 0 and no quad.
        if (_labelHeight > 0.0f) {
            if (py > _tailoredTopY) {
                const float clipTop = py - _tailoredTopY;
                _reusedRect.origin.y += clipTop;
                _reusedRect.size.height -= clipTop;
                py -= clipTop;
            }
            if (py - letterDef.height * _bmfontScale < _tailoredBottomY) {
                _reusedRect.size.height = (py < _tailoredBottomY) ? 0.0f : (py - _tailoredBottomY);
            }
        }

        const int line = info.lineIndex;
        const float lineOffsetX =
            line >= 0 && size_t(line) < _linesOffsetX.size() ? _linesOffsetX[size_t(line)] : 0.0f;
        const float lineWidth = line >= 0 && size_t(line) < _linesWidth.size() ? _linesWidth[size_t(line)] : 0.0f;
        if (_labelWidth > 0.0f) {
            // Judged by the letter's centre: at x 95 and 20 wide it is 105, outside a box of 100.
            // With wrapping on, that counts only if the line itself is wider than the box.
            const float px = info.positionX + letterDef.width / 2 * _bmfontScale + lineOffsetX;
            bool outside = px > contentSize.width || px < 0.0f;
            if (outside && _enableWrap) outside = lineWidth > contentSize.width;
            if (outside) {
                if (_overflow == Overflow::CLAMP) {
                    _reusedRect.size.width = 0.0f;
                } else if (_overflow == Overflow::SHRINK) {
                    // A smaller font is asked for only when the box is wider than the letter. In a
                    // narrower box the letter is left out and the build goes on.
                    if (contentSize.width > letterDef.width) return false;
                    _reusedRect.size.width = 0.0f;
                }
            }
        }

        if (_reusedRect.size.height > 0.0f && _reusedRect.size.width > 0.0f) {
            _reusedLetter->setTextureRect(_reusedRect, false, _reusedRect.size);
            _reusedLetter->setPosition(Vec2(info.positionX + lineOffsetX, py));
            SpriteBatchNode* batch = _batchNodes[size_t(letterDef.textureID)];
            // The quad goes to the end of its page's batch, and its index is stored so that
            // getLetter and refreshLetterSprites can tie a sprite to the same quad. The scale is
            // set before the insertion, which takes the quad from the sprite as it stands.
            const ssize_t index = batch->getTextureAtlas()->getTotalQuads();
            info.atlasIndex = static_cast<int>(index);
            applyLetterScale(_reusedLetter);
            batch->insertQuadFromSprite(_reusedLetter, index);
        }
    }
    return true;
}

void Label::updateColor() {
    if (_batchNodes.empty()) return;
    Color4B color4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    // With premultiplied textures the colour has to carry the opacity too: red 200 at opacity 128
    // becomes 200 * 128 / 255, cut to 100.
    if (_isOpacityModifyRGB) {
        color4.r = static_cast<uint8_t>(color4.r * _displayedOpacity / 255.0f);
        color4.g = static_cast<uint8_t>(color4.g * _displayedOpacity / 255.0f);
        color4.b = static_cast<uint8_t>(color4.b * _displayedOpacity / 255.0f);
    }
    for (SpriteBatchNode* batch : _batchNodes) {
        TextureAtlas* atlas = batch->getTextureAtlas();
        const ssize_t count = atlas->getTotalQuads();
        V3F_C4B_T2F_Quad* quads = atlas->getQuads();
        for (ssize_t index = 0; index < count; ++index) {
            // The quad is copied, recoloured and written back, so its corners and texture
            // coordinates stay as laid out.
            V3F_C4B_T2F_Quad quad = quads[index];
            quad.bl.colors = color4;
            quad.br.colors = color4;
            quad.tl.colors = color4;
            quad.tr.colors = color4;
            atlas->updateQuad(&quad, index);
        }
    }
}

// ---------------------------------------------------------------- letters

LabelLetter* Label::getLetter(int letterIndex) {
    if (_currentLabelType == FontKind::SYSTEM_FONT || _systemFontDirty) return nullptr;
    // The index refers to the text as last set, so a pending layout is done before the bounds are
    // checked.
    if (_contentDirty) updateContent();
    if (_textSprite || !_fontAtlas || letterIndex < 0 || letterIndex >= _lengthOfString ||
        size_t(letterIndex) >= _lettersInfo.size())
        return nullptr;
    const LetterPlacement& info = _lettersInfo[size_t(letterIndex)];
    if (!info.valid) return nullptr;

    // One sprite is made per index and handed out again on later calls, so what a caller changed
    // on it is kept until the child is removed.
    auto found = _letters.find(letterIndex);
    if (found != _letters.end()) return found->second;

    LetterDefinition letterDef;
    _fontAtlas->getLetterDefinition(info.character, letterDef);
    const int line = info.lineIndex;
    const float lineOffsetX = line >= 0 && size_t(line) < _linesOffsetX.size() ? _linesOffsetX[size_t(line)] : 0.0f;

    LabelLetter* letter = nullptr;
    // A letter with nothing to draw, such as a space, still gets a node, so the caller has
    // something to move or run actions on. A negative textureID becomes a huge number in the cast
    // and lands here as well.
    if (letterDef.width <= 0.0f || letterDef.height <= 0.0f ||
        size_t(letterDef.textureID) >= _batchNodes.size()) {
        letter = LabelLetter::create();
    } else {
        const Rect uvRect(letterDef.U, letterDef.V, letterDef.width, letterDef.height);
        letter = LabelLetter::createWithTexture(_fontAtlas->getTexture(letterDef.textureID), uvRect);
        if (letter) {
            // The sprite uses the batch's own atlas and the index of the letter's quad, so it
            // stands for the quad already there and adds none.
            letter->setTextureAtlas(_batchNodes[size_t(letterDef.textureID)]->getTextureAtlas());
            letter->setAtlasIndex(info.atlasIndex);
            // The placement gives the left and top edge and the sprite is put at its centre: (10,
            // 50) with a letter 20 by 30 gives (20, 35), before the line and letter offsets.
            letter->setPosition(info.positionX + letterDef.width / 2 + lineOffsetX,
                                info.positionY - letterDef.height / 2 + _letterOffsetY);
            letter->setOpacity(_realOpacity);
        }
    }
    if (!letter) return nullptr;
    // The child list keeps the letter alive; _letters holds a plain pointer, which is why the
    // methods that remove children update it.
    addChild(letter);
    _letters[letterIndex] = letter;
    return letter;
}

void Label::refreshLetterSprites() {
    // Letters past the end of a shorter text are collected first and removed after the loop, since
    // erasing from the map inside it would break the iteration.
    std::vector<int> stale;
    for (auto& entry : _letters) {
        const int index = entry.first;
        LabelLetter* letter = entry.second;
        if (index >= _lengthOfString || size_t(index) >= _lettersInfo.size()) {
            stale.push_back(index);
            continue;
        }
        const LetterPlacement& info = _lettersInfo[size_t(index)];
        LetterDefinition letterDef;
        _fontAtlas->getLetterDefinition(info.character, letterDef);
        // Without a batch for its page the letter has no quad to stand for, so it is detached from
        // any atlas but stays a child under its index.
        if (size_t(letterDef.textureID) >= _batchNodes.size()) {
            letter->setTextureAtlas(nullptr);
            continue;
        }
        SpriteBatchNode* batch = _batchNodes[size_t(letterDef.textureID)];
        letter->setTextureAtlas(batch->getTextureAtlas());
        letter->setTexture(_fontAtlas->getTexture(letterDef.textureID));
        if (letterDef.width <= 0.0f || letterDef.height <= 0.0f) {
            letter->setTextureAtlas(nullptr);
        } else {
            letter->setTextureRect(Rect(letterDef.U, letterDef.V, letterDef.width, letterDef.height), false,
                                   Size(letterDef.width, letterDef.height));
            letter->setTextureAtlas(batch->getTextureAtlas());
            letter->setAtlasIndex(info.atlasIndex);
        }
        const int line = info.lineIndex;
        const float lineOffsetX =
            line >= 0 && size_t(line) < _linesOffsetX.size() ? _linesOffsetX[size_t(line)] : 0.0f;
        letter->setPosition(info.positionX + letterDef.width / 2 + lineOffsetX,
                            info.positionY - letterDef.height / 2 + _letterOffsetY);
        // The same rule as for the quads, so the sprite and the quad it stands for keep the same
        // size.
        applyLetterScale(letter);
    }
    for (int index : stale) {
        auto it = _letters.find(index);
        if (it == _letters.end()) continue;
        LabelLetter* letter = it->second;
        // Erased from the map before the child goes, so no entry points at a destroyed letter. The
        // Node version is called because the label's own removeChild would just search the map
        // again.
        _letters.erase(it);
        Node::removeChild(letter, true);
    }
}

}  // namespace mosaic
