#pragma once

#include <string>

#include "engine/ui/EditBoxImpl.h"

namespace mosaic {

class Label;

namespace ui {

// The platform-independent half of an edit box's control: it keeps the
// text, placeholder and input settings, shows them with two labels while
// nobody types, keeps the native control on the box and turns the native
// control's editing events into delegate calls. A platform fills in the
// native* hooks.
class EditBoxImplCommon : public EditBoxImpl {
public:
    explicit EditBoxImplCommon(EditBox* editBox);
    ~EditBoxImplCommon() override;

    bool initWithSize(const Size& size) override;
    void setFont(const char* fontName, int fontSize) override;
    void setFontColor(const Color4B& color) override;
    void setPlaceholderFont(const char* fontName, int fontSize) override;
    void setPlaceholderFontColor(const Color4B& color) override;
    void setInputMode(int inputMode) override;
    void setInputFlag(int inputFlag) override;
    void setMaxLength(int maxLength) override;
    int getMaxLength() override { return _maxLength; }
    void setReturnType(int returnType) override;
    void setText(const char* text) override;
    const char* getText() override { return _text.c_str(); }
    void setPlaceHolder(const char* text) override;
    void doAnimationWhenKeyboardMove(float duration, float distance) override {}
    void openKeyboard() override;
    void closeKeyboard() override;
    void setPosition(const Vec2& position) override {}
    void setVisible(bool visible) override;
    void setContentSize(const Size& size) override;
    void setAnchorPoint(const Vec2& anchorPoint) override {}
    void updatePosition(float dt) override {}
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;

    virtual void refreshInactiveLabels();
    virtual void showInactiveState(const std::string& text);

    // Reported by the native control, on the main thread.
    void onEditingBegan();
    void onTextChanged(const std::string& text);
    void onEditingEnded(const std::string& text);

    int getInputMode() const { return _editBoxInputMode; }
    int getInputFlag() const { return _editBoxInputFlag; }
    int getReturnType() const { return _keyboardReturnType; }
    Label* getTextLabel() const { return _label; }
    Label* getPlaceholderLabel() const { return _labelPlaceHolder; }
    const Size& getContentSize() const { return _contentSize; }

protected:
    // False when the platform's control could not be made.
    virtual bool nativeCreate(const Rect& frame) = 0;
    virtual void nativeSetFont(const char* fontName, int fontSize) = 0;
    virtual void nativeSetFontColor(const Color4B& color) = 0;
    virtual void nativeSetPlaceholderFont(const char* fontName, int fontSize) = 0;
    virtual void nativeSetPlaceholderFontColor(const Color4B& color) = 0;
    virtual void nativeSetInputMode(int inputMode) = 0;
    virtual void nativeSetInputFlag(int inputFlag) = 0;
    virtual void nativeSetReturnType(int returnType) = 0;
    virtual void nativeSetText(const char* text) = 0;
    virtual void nativeSetPlaceHolder(const char* text) = 0;
    virtual void nativeSetVisible(bool visible) = 0;
    virtual void nativeUpdateFrame(const Rect& rect) = 0;
    virtual const char* nativeDefaultFontName() = 0;
    virtual void nativeOpenKeyboard() = 0;
    virtual void nativeCloseKeyboard() = 0;
    virtual void nativeSetMaxLength(int maxLength) {}

    bool createInactiveLabels(const Size& size);
    void showInactiveText(const std::string& text);

    Label* _label = nullptr;
    Label* _labelPlaceHolder = nullptr;
    int _editBoxInputMode = 6;
    int _editBoxInputFlag = 4;
    int _keyboardReturnType = 0;
    std::string _text;
    std::string _placeHolder;
    Color4B _colText = Color4B(255, 255, 255, 255);
    Color4B _colPlaceHolder = Color4B(166, 166, 166, 255);
    int _maxLength = -1;
    Size _contentSize;
};

}  // namespace ui
}  // namespace mosaic
