/*
 * Turns a label into an editable text field fed by the input method and control keys. Typed text
 * and deletions arrive in insertText, deleteBackward and controlKey, which work out the new text
 * and pass it to setString; that stores it in `_inputText` and builds what the label shows, with
 * password mask, cursor or placeholder. `_charCount` and `_cursorPosition` count UTF-8 characters,
 * not bytes. An edit that keeps its own cursor position must update `_charCount` before calling
 * setString, which otherwise moves the cursor to the end. While input is attached, update blinks
 * the cursor.
 */
#include "engine/scene/TextFieldTTF.h"

#include <new>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LabelLetter.h"

namespace mosaic {

namespace {

// UTF-8 continuation bytes run from 0x80 to 0xBF. The cast is needed because plain char may be
// signed, and such bytes would then compare as negative numbers.
bool textFieldIsContinuationByte(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 0x80 && byte <= 0xBF;
}

// Characters of UTF-8 text: the bytes that are not continuation bytes.
int textFieldCharCount(const std::string& text) {
    int count = 0;
    for (char c : text) {
        if (!textFieldIsContinuationByte(c)) ++count;
    }
    return count;
}

// The byte offset of the character at `index` (the end when past it).
std::size_t textFieldByteOffset(const std::string& text, std::size_t index) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (textFieldIsContinuationByte(text[i])) continue;
        if (chars == index) return i;
        ++chars;
    }
    return text.size();
}

// Removes the character at `index`; nothing when there is none.
std::string textFieldEraseChar(const std::string& text, std::size_t index) {
    const std::size_t begin = textFieldByteOffset(text, index);
    if (begin >= text.size()) return text;
    const std::size_t end = textFieldByteOffset(text, index + 1);
    std::string result = text;
    result.erase(begin, end - begin);
    return result;
}

// Key codes of the control keys (as numbered by EventKeyboard::KeyCode).
constexpr int textFieldKeyEscape = 6;
constexpr int textFieldKeyHome = 21;
constexpr int textFieldKeyDelete = 23;
constexpr int textFieldKeyEnd = 24;
constexpr int textFieldKeyLeft = 26;
constexpr int textFieldKeyRight = 27;
constexpr int textFieldKeyKeypadHome = 36;
constexpr int textFieldKeyKeypadDelete = 46;
// controlKey switches on these numbers, so renumbering the enum stops the build here instead of
// sending a key to the wrong case.
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_ESCAPE) == textFieldKeyEscape, "key codes moved");
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_HOME) == textFieldKeyHome, "key codes moved");
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_DELETE) == textFieldKeyDelete, "key codes moved");
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_END) == textFieldKeyEnd, "key codes moved");
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_LEFT_ARROW) == textFieldKeyLeft, "key codes moved");
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_RIGHT_ARROW) == textFieldKeyRight, "key codes moved");
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_KP_HOME) == textFieldKeyKeypadHome, "key codes moved");
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_KP_DELETE) == textFieldKeyKeypadDelete,
              "key codes moved");

// Does nothing when there is no director or no view yet.
void textFieldSetKeyboard(bool open) {
    Director* director = Director::getInstance();
    if (GLView* view = director ? director->getOpenGLView() : nullptr) view->setIMEKeyboardState(open);
}

}  // namespace

TextFieldTTF::TextFieldTTF() = default;

TextFieldTTF::~TextFieldTTF() = default;

// ---------------------------------------------------------------- creation

TextFieldTTF* TextFieldTTF::madeWholeField() {
    // The nothrow new yields null instead of throwing when memory runs out, so madeWhole can be
    // handed null.
    return static_cast<TextFieldTTF*>(madeWhole(new (std::nothrow) TextFieldTTF()));
}

// The field starts with an empty placeholder; setPlaceHolder then stores the real one and shows it
// at once, because `_inputText` is still empty.
TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    return initAutoreleased(madeWholeField(), [&](TextFieldTTF& field) {
        if (!field.initWithPlaceHolder("", dimensions, alignment, fontName, fontSize)) return false;
        if (!placeholder.empty()) field.setPlaceHolder(placeholder);
        return true;
    });
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    return initAutoreleased(madeWholeField(), [&](TextFieldTTF& field) {
        if (!field.initWithPlaceHolder("", fontName, fontSize)) return false;
        if (!placeholder.empty()) field.setPlaceHolder(placeholder);
        return true;
    });
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    // Box and alignment are set first, so they are in place when the shorter overload picks the
    // font and sets the first string.
    setDimensions(dimensions.width, dimensions.height);
    setAlignment(alignment, TextVAlignment::CENTER);
    return initWithPlaceHolder(placeholder, fontName, fontSize);
}

// Uses the TrueType font when `fontName` is an existing file and setTTFConfig accepts it, else a
// system font of the same name and size. The choice matters later: setCursorEnabled ignores labels
// that are not of the TTF kind.
bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                       float fontSize) {
    _placeHolder = placeholder;
    bool ttf = false;
    if (!fontName.empty() && FileUtils::getInstance()->isFileExist(fontName)) {
        TTFConfig config(fontName, fontSize, GlyphCollection::DYNAMIC);
        ttf = setTTFConfig(config);
    }
    if (!ttf) {
        setSystemFontName(fontName);
        setSystemFontSize(fontSize);
    }
    // The calls are qualified with Label because this class's own setString would store the
    // placeholder as typed input.
    Label::setTextColor(_colorSpaceHolder);
    Label::setString(_placeHolder);
    return true;
}

// ---------------------------------------------------------------- IME

bool TextFieldTTF::attachWithIME() {
    const bool attached = IMEDelegate::attachWithIME();
    // The keyboard opens only once the base class reports success, so a refused attach leaves it
    // as it was. detachWithIME mirrors this.
    if (attached) textFieldSetKeyboard(true);
    return attached;
}

bool TextFieldTTF::detachWithIME() {
    const bool detached = IMEDelegate::detachWithIME();
    if (detached) textFieldSetKeyboard(false);
    return detached;
}

// A delegate returns true to refuse, hence the negation; without a delegate, attaching is allowed.
// canDetachWithIME follows the same rule.
bool TextFieldTTF::canAttachWithIME() { return _delegate ? !_delegate->onTextFieldAttachWithIME(this) : true; }

bool TextFieldTTF::canDetachWithIME() { return _delegate ? !_delegate->onTextFieldDetachWithIME(this) : true; }

// A repeated notice is ignored, so it can't throw the cursor back to the end while the user is
// editing.
void TextFieldTTF::didAttachWithIME() {
    if (_isAttachWithIME) return;
    _isAttachWithIME = true;
    if (_cursorEnabled) {
        _cursorPosition = static_cast<std::size_t>(_charCount);
        _cursorShowingTime = 1.0f;
    }
    refreshDisplay();
}

void TextFieldTTF::didDetachWithIME() {
    if (!_isAttachWithIME) return;
    _isAttachWithIME = false;
    refreshDisplay();
}

void TextFieldTTF::insertText(const char* text, size_t len) {
    if (text == nullptr) return;
    std::string insert(text, len);
    const std::size_t newline = insert.find('\n');
    const bool hasNewline = newline != std::string::npos;
    // Everything from the first newline on is dropped: "ab\ncd" inserts "ab", and the newline is
    // then handled by itself below.
    if (hasNewline) insert.erase(newline);

    if (!insert.empty()) {
        if (_delegate && _delegate->onTextFieldInsertText(this, insert.c_str(), insert.size())) return;
        const int inserted = textFieldCharCount(insert);
        // Counted before setString so that its count matches and the cursor stays put. With "abc"
        // and the cursor at 1, inserting "XY" makes `_charCount` 5 and the cursor 3; setString
        // counts 5 in "aXYbc" and leaves it at 3.
        _charCount += inserted;
        if (_cursorEnabled) {
            std::string result = _inputText;
            result.insert(textFieldByteOffset(result, _cursorPosition), insert);
            if (_cursorPosition + static_cast<std::size_t>(inserted) <= static_cast<std::size_t>(_charCount)) {
                _cursorPosition += static_cast<std::size_t>(inserted);
                _cursorShowingTime = 1.0f;
            }
            setString(result);
        } else {
            setString(_inputText + insert);
        }
    }

    if (!hasNewline) return;
    // The return key ends input unless the delegate takes it.
    if (_delegate && _delegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    const std::size_t length = _inputText.size();
    if (length == 0) return;

    // Steps back over continuation bytes to the start of the last character. For "aé", 3 bytes
    // long, `lead` goes from 2 to 1 and `deleteLength` is 2.
    std::size_t lead = length - 1;
    while (lead > 0 && textFieldIsContinuationByte(_inputText[lead])) --lead;
    const std::size_t deleteLength = length - lead;

    // The delegate is told the text's last character, wherever the cursor is.
    if (_delegate && _delegate->onTextFieldDeleteBackward(this, _inputText.c_str() + lead, deleteLength)) return;

    if (deleteLength >= length) {
        _inputText.clear();
        _charCount = 0;
        if (_cursorEnabled) {
            _cursorPosition = 0;
            _cursorShowingTime = 1.0f;
        }
        setString(_inputText);
        return;
    }

    if (!_cursorEnabled) {
        setString(_inputText.substr(0, lead));
        return;
    }
    if (_cursorPosition == 0) return;
    // The cursor sits after the character to delete, so it moves back first and then names that
    // character's index. `_charCount` is refreshed before setString, which would otherwise jump
    // the cursor to the end.
    --_cursorPosition;
    _cursorShowingTime = 1.0f;
    const std::string result = textFieldEraseChar(_inputText, _cursorPosition);
    _charCount = textFieldCharCount(result);
    setString(result);
}

const std::string& TextFieldTTF::getContentText() { return _inputText; }

// Works only with the cursor enabled. Moves stay within 0 to `_charCount`, and each one that takes
// effect resets the blink so the cursor is visible at its new place.
void TextFieldTTF::controlKey(EventKeyboard::KeyCode keyCode) {
    if (!_cursorEnabled) return;
    switch (static_cast<int>(keyCode)) {
        case textFieldKeyEscape:
            detachWithIME();
            break;
        case textFieldKeyHome:
        case textFieldKeyKeypadHome:
            _cursorPosition = 0;
            _cursorShowingTime = 1.0f;
            refreshDisplay();
            break;
        case textFieldKeyEnd:
            _cursorPosition = static_cast<std::size_t>(_charCount);
            _cursorShowingTime = 1.0f;
            refreshDisplay();
            break;
        case textFieldKeyDelete:
        case textFieldKeyKeypadDelete:
            // Removes the character after the cursor, so the position itself doesn't change; at
            // the end of the text there is nothing to remove. As in deleteBackward, the count is
            // updated ahead of setString.
            if (_cursorPosition < static_cast<std::size_t>(_charCount)) {
                const std::string result = textFieldEraseChar(_inputText, _cursorPosition);
                _cursorShowingTime = 1.0f;
                _charCount = textFieldCharCount(result);
                setString(result);
            }
            break;
        case textFieldKeyLeft:
            if (_cursorPosition > 0) {
                --_cursorPosition;
                _cursorShowingTime = 1.0f;
                refreshDisplay();
            }
            break;
        case textFieldKeyRight:
            if (_cursorPosition < static_cast<std::size_t>(_charCount)) {
                ++_cursorPosition;
                _cursorShowingTime = 1.0f;
                refreshDisplay();
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- text and colours

void TextFieldTTF::setString(const std::string& text) {
    std::string display;
    int count = 0;
    if (!text.empty()) {
        _inputText = text;
        display = text;
        count = textFieldCharCount(_inputText);
        if (_secureTextEntry) {
            display.clear();
            // The mask is repeated once per character, not per byte: "aé" with the mask "*" shows
            // "**".
            for (int i = 0; i < count; ++i) display += _passwordStyleText;
        }
    } else {
        _inputText.clear();
    }

    if (_cursorEnabled) {
        // A differing count means the caller didn't account for the change itself, so the old
        // position may not fit the new text and the cursor goes to the end.
        if (count != _charCount) _cursorPosition = static_cast<std::size_t>(count);
        dropLetterSprites();
    }

    // An empty field with a live cursor skips the placeholder and shows the cursor alone.
    if (_inputText.empty() && !(_cursorEnabled && _isAttachWithIME)) {
        _charCount = count;
        showPlaceHolder();
        return;
    }

    if (_cursorEnabled && _isAttachWithIME) {
        std::string cursor;
        // The cursor takes two characters of the display, '\b' and then `_cursorChar`. update
        // relies on this when it looks up the cursor's letter.
        cursor += '\b';
        cursor += _cursorChar;
        if (display.empty()) {
            display = cursor;
        } else {
            const std::size_t chars = static_cast<std::size_t>(textFieldCharCount(display));
            if (_cursorPosition > chars) _cursorPosition = chars;
            display.insert(textFieldByteOffset(display, _cursorPosition), cursor);
        }
    }
    Label::setTextColor(_colorText);
    Label::setString(display);
    _charCount = count;
}

// Returns the real input, even while the label shows the mask, the cursor or the placeholder.
const std::string& TextFieldTTF::getString() const { return _inputText; }

// Takes the same path as typed text, so the delegate may claim it and a newline can end input.
void TextFieldTTF::appendString(const std::string& text) { insertText(text.c_str(), text.size()); }

void TextFieldTTF::showPlaceHolder() {
    Label::setTextColor(_colorSpaceHolder);
    Label::setString(_placeHolder);
}

// The pointers are copied out and the map is emptied before any child is removed, so no removal
// happens while the map is being walked or still holds the letter.
void TextFieldTTF::dropLetterSprites() {
    std::vector<Node*> letters;
    letters.reserve(_letters.size());
    for (auto& entry : _letters) letters.push_back(entry.second);
    _letters.clear();
    for (Node* letter : letters) Node::removeChild(letter, false);
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    if (_inputText.empty()) showPlaceHolder();
}

const std::string& TextFieldTTF::getPlaceHolder() const { return _placeHolder; }

const Color4B& TextFieldTTF::getColorSpaceHolder() { return _colorSpaceHolder; }

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) { setColorSpaceHolder(Color4B(color, 255)); }

void TextFieldTTF::setColorSpaceHolder(const Color4B& color) {
    _colorSpaceHolder = color;
    if (_inputText.empty()) Label::setTextColor(_colorSpaceHolder);
}

// The colour is stored in any case but applied only when there is input, so the placeholder keeps
// its own colour; setString applies the stored one later.
void TextFieldTTF::setTextColor(const Color4B& textColor) {
    _colorText = textColor;
    if (!_inputText.empty()) Label::setTextColor(_colorText);
}

void TextFieldTTF::setSecureTextEntry(bool value) {
    if (_secureTextEntry == value) return;
    _secureTextEntry = value;
    refreshDisplay();
}

bool TextFieldTTF::isSecureTextEntry() const { return _secureTextEntry; }

void TextFieldTTF::setPasswordTextStyle(const std::string& text) {
    // An empty mask is ignored, since it would make secure text show nothing at all.
    if (text.empty() || text == _passwordStyleText) return;
    _passwordStyleText = text;
    refreshDisplay();
}

// ---------------------------------------------------------------- cursor

void TextFieldTTF::setCursorEnabled(bool enabled) {
    // The font must be set before this call, because labels of another kind are ignored. Enabling
    // also schedules update, which drives the blink.
    if (_currentLabelType != FontKind::TTF || _cursorEnabled == enabled) return;
    _cursorEnabled = enabled;
    if (enabled) {
        _cursorPosition = static_cast<std::size_t>(_charCount);
        scheduleUpdate();
    } else {
        _cursorPosition = 0;
        unscheduleUpdate();
    }
}

void TextFieldTTF::setCursorPosition(std::size_t cursorPosition) {
    // `_charCount` itself is accepted and means after the last character; larger positions are
    // ignored, not clamped.
    if (!_cursorEnabled || cursorPosition > static_cast<std::size_t>(_charCount)) return;
    _cursorPosition = cursorPosition;
    _cursorShowingTime = 1.0f;
}

void TextFieldTTF::setCursorChar(char cursor) {
    if (_cursorChar == cursor) return;
    _cursorChar = cursor;
    refreshDisplay();
}

void TextFieldTTF::setCursorFromPoint(const Vec2& point, const Camera* camera) {
    if (!_cursorEnabled) return;
    // Lay the text out without the cursor: one letter per character.
    const bool attached = _isAttachWithIME;
    // Clearing the flag makes setString leave the cursor out, so letter indices match character
    // indices. Any path out of this method from here on must restore it, or the field would count
    // as detached.
    _isAttachWithIME = false;
    refreshDisplay();

    const Size& size = getContentSize();
    if (screenPointHitsRect(point, camera, getWorldToNodeTransform(), Rect(0, 0, size.width, size.height))) {
        const int letterCount = getStringLength();
        // Starts at the end, so a point inside the field that hits no letter puts the cursor after
        // the text. A hit on letter i puts it before that letter; a point outside the field leaves
        // it where it was.
        std::size_t position = static_cast<std::size_t>(letterCount);
        for (int i = 0; i < letterCount; ++i) {
            if (std::size_t(i) >= _lettersInfo.size() || !_lettersInfo[std::size_t(i)].valid) continue;
            LabelLetter* letter = getLetter(i);
            if (!letter) continue;
            const Size& letterSize = letter->getContentSize();
            if (screenPointHitsRect(point, camera, letter->getWorldToNodeTransform(),
                                    Rect(0, 0, letterSize.width, letterSize.height))) {
                position = static_cast<std::size_t>(i);
                break;
            }
        }
        setCursorPosition(position);
    }

    _isAttachWithIME = attached;
    refreshDisplay();
}

void TextFieldTTF::update(float delta) {
    Label::update(delta);
    if (!_isAttachWithIME) return;
    _cursorShowingTime -= delta;
    // The time starts at 1 after an edit, so the cursor shows for a second, hides while the value
    // is below 0, and past -0.5 wraps to 0.5, giving half a second on and half a second off.
    if (_cursorShowingTime < -0.5f) _cursorShowingTime = 0.5f;
    // The extra 1 skips the '\b' set before the cursor character: for "abc" with the cursor at 1,
    // the display holds a at 0, '\b' at 1 and the cursor at 2.
    if (LabelLetter* cursor = getLetter(static_cast<int>(_cursorPosition) + 1)) {
        cursor->setOpacity(_cursorShowingTime >= 0.0f ? 255 : 0);
        cursor->setDirty(true);
    }
}

void TextFieldTTF::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A delegate that returns true replaces the normal drawing for this visit.
    if (_delegate && _delegate->onTextFieldVisit(this, renderer, parentTransform, parentFlags)) return;
    Label::visit(renderer, parentTransform, parentFlags);
}

}  // namespace mosaic
