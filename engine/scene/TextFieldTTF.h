#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/IMEDelegate.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/Label.h"

namespace mosaic {

class Camera;
class Renderer;
class TextFieldTTF;

// Optional hooks of a text field. Each answers false by default; true
// refuses the operation (attach, detach, insert, delete) or, for
// onTextFieldVisit, says the delegate drew the field itself.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender) { return false; }
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t nLen) { return false; }
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, size_t nLen) { return false; }
    virtual bool onTextFieldVisit(TextFieldTTF* sender, Renderer* renderer, const Mat4& transform, uint32_t flags) {
        return false;
    }
};

// An editable one-line text field drawn as a Label. The IME dispatcher sends
// it the keyboard's text while it is attached. It shows a grey placeholder
// while empty, can mask its text, and can show a blinking cursor (TrueType
// fonts only) that the arrow keys or a touch move.
class TextFieldTTF : public Label, public IMEDelegate {
public:
    TextFieldTTF();
    ~TextFieldTTF() override;

    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);

    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);

    // Attach to / detach from the IME dispatcher; the keyboard opens or
    // closes with it.
    bool attachWithIME() override;
    bool detachWithIME() override;

    TextFieldDelegate* getDelegate() const { return _delegate; }
    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }

    // Characters (not bytes) of the input text.
    int getCharCount() const { return _charCount; }

    virtual const Color4B& getColorSpaceHolder();
    virtual void setColorSpaceHolder(const Color3B& color);
    virtual void setColorSpaceHolder(const Color4B& color);
    void setTextColor(const Color4B& textColor) override;

    // The input text (never the placeholder or the masked form).
    void setString(const std::string& text) override;
    const std::string& getString() const override;
    virtual void appendString(const std::string& text);

    virtual void setPlaceHolder(const std::string& text);
    virtual const std::string& getPlaceHolder() const;

    virtual void setSecureTextEntry(bool value);
    virtual void setPasswordTextStyle(const std::string& text);
    const std::string& getPasswordTextStyle() const { return _passwordStyleText; }
    virtual bool isSecureTextEntry() const;

    // Cursor support; only labels with a TrueType font take it.
    void setCursorEnabled(bool enabled);
    bool isCursorEnabled() const { return _cursorEnabled; }
    void setCursorPosition(std::size_t cursorPosition);
    std::size_t getCursorPosition() const { return _cursorPosition; }
    void setCursorChar(char cursor);
    char getCursorChar() const { return _cursorChar; }
    float getCursorShowingTime() const { return _cursorShowingTime; }
    // Puts the cursor before the letter under the point (GL window
    // coordinates) seen through the camera, or at the end.
    void setCursorFromPoint(const Vec2& point, const Camera* camera);

    bool isAttached() const { return _isAttachWithIME; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // The cursor's blink clock.
    void update(float delta) override;

    // The IME delegate's side.
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;
    const std::string& getContentText() override;
    void controlKey(EventKeyboard::KeyCode keyCode) override;

protected:
    // A field just made with its label's listeners, or null.
    static TextFieldTTF* madeWholeField();
    // Redraws with the current input text.
    void refreshDisplay() { setString(_inputText); }
    // Drops the letter sprites so that the layout builds them afresh.
    void dropLetterSprites();
    void showPlaceHolder();

    TextFieldDelegate* _delegate = nullptr;
    int _charCount = 0;
    std::string _inputText;
    std::string _placeHolder;
    Color4B _colorSpaceHolder{127, 127, 127, 255};
    Color4B _colorText{255, 255, 255, 255};
    bool _secureTextEntry = false;
    std::string _passwordStyleText = "\xe2\x97\x8f";  // U+25CF BLACK CIRCLE
    bool _cursorEnabled = false;
    std::size_t _cursorPosition = 0;
    char _cursorChar = '|';
    float _cursorShowingTime = 0.0f;
    bool _isAttachWithIME = false;
};

}  // namespace mosaic
