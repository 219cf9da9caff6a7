#pragma once

#include <memory>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/IMEDelegate.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace ui {

class EditBoxImpl;
class Scale9Sprite;

// A text-input widget over the platform's own text control: a nine-slice
// background and, while nobody types, the text or the placeholder drawn as
// labels. A touch opens the platform control over the box; the editing is
// reported to the delegate. It hears every keyboard notification, but never
// asks for engine text itself.
class EditBox : public Widget, public IMEDelegate {
public:
    enum class KeyboardReturnType : int { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4 };
    enum class InputMode : int {
        ANY = 0,  // several lines
        EMAIL_ADDRESS = 1,
        NUMERIC = 2,
        PHONE_NUMBER = 3,
        URL = 4,
        DECIMAL = 5,
        SINGLE_LINE = 6,
    };
    enum class InputFlag : int {
        PASSWORD = 0,
        SENSITIVE = 1,
        INITIAL_CAPS_WORD = 2,
        INITIAL_CAPS_SENTENCE = 3,
        INITIAL_CAPS_ALL_CHARACTERS = 4,
        LOWERCASE_ALL_CHARACTERS = 5,
    };

    // Null when the background is null, its image cannot be loaded, or the
    // widget cannot be initialised. The pressed and disabled sprites are
    // accepted for the callers' sake; the box is built from the normal one.
    static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite = nullptr,
                           Scale9Sprite* disabledSprite = nullptr);
    static EditBox* create(const Size& size, const std::string& normalImage,
                           TextureResType texType = TextureResType::LOCAL);

    EditBox();
    ~EditBox() override;

    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite);
    bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                         TextureResType texType = TextureResType::LOCAL);

    std::string getDescription() const override { return "EditBox"; }

    void setDelegate(EditBoxDelegate* delegate);
    EditBoxDelegate* getDelegate() const { return _delegate; }

    void setText(const char* text);
    // The platform control's text; "" before initialisation.
    const char* getText() const;

    void setFont(const char* fontName, int fontSize);
    void setFontName(const char* fontName);
    void setFontSize(int fontSize);
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontName(const char* fontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    void setPlaceHolder(const char* placeholder);
    const char* getPlaceHolder() const { return _placeHolder.c_str(); }

    void setInputMode(InputMode inputMode);
    void setInputFlag(InputFlag inputFlag);
    void setMaxLength(int maxLength);
    int getMaxLength() const { return _maxLength; }
    void setReturnType(KeyboardReturnType returnType);

    void setPosition(const Vec2& pos) override;
    using Widget::setPosition;
    void setVisible(bool visible) override;
    void setContentSize(const Size& size) override;
    void setAnchorPoint(const Vec2& anchorPoint) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    void onEnter() override;
    void onExit() override;

    // The platform control, null before initialisation.
    EditBoxImpl* getImpl() const { return _editBoxImpl.get(); }
    // How far the view was moved up for the keyboard; 0 when it was not.
    float getAdjustHeight() const { return _adjustHeight; }

    void keyboardWillShow(KeyboardNotificationInfo& info) override;
    void keyboardDidShow(KeyboardNotificationInfo& info) override;
    void keyboardWillHide(KeyboardNotificationInfo& info) override;
    void keyboardDidHide(KeyboardNotificationInfo& info) override;

protected:
    void adaptRenderers() override;
    size_t ownContentBytes() const override { return ContentCosts::kEditBoxBytes; }
    // The platform's control for this box.
    virtual std::unique_ptr<EditBoxImpl> createEditBoxImpl();

private:
    void touchDownAction(Ref* sender, TouchEventType controlEvent);
    void tickNativePosition(float dt);

    std::unique_ptr<EditBoxImpl> _editBoxImpl;
    EditBoxDelegate* _delegate = nullptr;
    InputMode _editBoxInputMode = InputMode::SINGLE_LINE;
    InputFlag _editBoxInputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    Scale9Sprite* _backgroundSprite = nullptr;
    std::string _text;
    std::string _placeHolder;
    std::string _fontName;
    std::string _placeholderFontName;
    int _fontSize = -1;
    int _placeholderFontSize = -1;
    Color4B _colText = Color4B(255, 255, 255, 255);
    Color4B _colPlaceHolder = Color4B(166, 166, 166, 255);
    int _maxLength = 0;
    float _adjustHeight = 0.0f;
};

}  // namespace ui
}  // namespace mosaic
