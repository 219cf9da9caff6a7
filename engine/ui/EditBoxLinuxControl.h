#pragma once

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/IMEDelegate.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Label;
class LayerColor;

namespace ui {

class EditBoxImplLinux;
class Layout;

// The text control an edit box opens on Linux, drawn by the engine: a
// clipped label with a caret at the frame the box's control is given (view
// pixels, origin top left), fed by the GL view's text input through the IME
// dispatcher. Enter ends editing in one-line mode and breaks the line in
// several-line mode; the maximum length counts UTF-16 units and never
// splits a character.
class EditBoxLinuxControl : public Node, public IMEDelegate {
public:
    static EditBoxLinuxControl* create(EditBoxImplLinux* owner, const Rect& frame);

    ~EditBoxLinuxControl() override;

    // Null stops all reports (the owner is going away).
    void setOwner(EditBoxImplLinux* owner) { _owner = owner; }

    // Size in pixels; -1 takes two thirds of the frame's height. An empty
    // name keeps the current font.
    void setFont(const std::string& name, int pixelSize);
    const std::string& getFontName() const { return _fontName; }
    float getFontPixelSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // Set by the program, so not reported as a change.
    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceholder(const std::string& placeholder);
    const std::string& getPlaceholder() const { return _placeholder; }

    void setMultiLine(bool multiLine);
    bool isMultiLine() const { return _multiLine; }
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return _secure; }

    void updateFrame(const Rect& frame);
    const Rect& getFrame() const { return _frame; }

    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return _editing; }

    // Blinks the caret; the owner's box calls it on its position tick.
    void tick(float dt);

    // What is on screen while editing: the text (bullets for a password).
    std::string getDisplayedText() const;
    Label* getTextLabel() const { return _label; }
    Label* getPlaceholderLabel() const { return _placeholderLabel; }
    LayerColor* getCaret() const { return _caret; }

protected:
    EditBoxLinuxControl() = default;
    using Node::init;
    bool init(EditBoxImplLinux* owner, const Rect& frame);

    bool canAttachWithIME() override { return true; }
    void didAttachWithIME() override;
    bool canDetachWithIME() override { return true; }
    void didDetachWithIME() override;
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;
    const std::string& getContentText() override { return _text; }

private:
    void beginEditing();
    void endEditing();
    void insertLine(const std::string& text);
    void layoutContent();
    void placeFrame();
    void showCaret();
    float inset() const;
    float scaleX() const;

    EditBoxImplLinux* _owner = nullptr;
    Layout* _clip = nullptr;
    Label* _label = nullptr;
    Label* _placeholderLabel = nullptr;
    Label* _measure = nullptr;
    LayerColor* _caret = nullptr;
    Rect _frame;
    std::string _text;
    std::string _placeholder;
    std::string _fontName;
    int _fontSize = -1;
    Color4B _textColor = Color4B(255, 255, 255, 255);
    bool _multiLine = true;
    bool _secure = false;
    bool _editing = false;
    bool _ending = false;
    float _blink = 0.0f;
};

}  // namespace ui
}  // namespace mosaic
