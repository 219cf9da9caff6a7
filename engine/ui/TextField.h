#pragma once

#include <functional>
#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/UICCTextField.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace ui {

// A widget for text typed through the engine's own input-method path. The
// renderer records the keyboard's events; the widget reports them to its
// callbacks once a frame, never from inside the keyboard call.
class TextField : public Widget {
public:
    enum class EventType : int { ATTACH_WITH_IME = 0, DETACH_WITH_IME = 1, INSERT_TEXT = 2, DELETE_BACKWARD = 3 };
    using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

    ~TextField() override;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize);
    static Ref* createInstance();

    bool init() override;
    std::string getDescription() const override { return "TextField"; }
    void onEnter() override;
    void update(float dt) override;

    void setString(const std::string& text);
    const std::string& getString() const;
    int getStringLength() const;

    void setPlaceHolder(const std::string& value);
    const std::string& getPlaceHolder() const;
    void setPlaceHolderColor(const Color3B& color);
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const;
    void setTextColor(const Color4B& textColor);
    const Color4B& getTextColor() const;

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }

    void setMaxLengthEnabled(bool enable);
    bool isMaxLengthEnabled() const;
    void setMaxLength(int length);
    int getMaxLength() const;
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const;
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const;

    void setAttachWithIME(bool attach);
    bool getAttachWithIME() const;
    void setDetachWithIME(bool detach);
    bool getDetachWithIME() const;
    void setInsertText(bool insertText);
    bool getInsertText() const;
    void setDeleteBackward(bool deleteBackward);
    bool getDeleteBackward() const;

    void attachWithIME();
    virtual void didNotSelectSelf();

    void setTouchAreaEnabled(bool enable) { _useTouchArea = enable; }
    void setTouchSize(const Size& size);
    Size getTouchSize() const { return Size(_touchWidth, _touchHeight); }
    bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const override;
    bool onTouchBegan(Touch* touch, Event* unusedEvent) override;

    void setTextAreaSize(const Size& size) { setContentSize(size); }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;

    void setCursorEnabled(bool enabled);
    void setCursorChar(char cursor);
    void setCursorPosition(std::size_t cursorPosition);
    void setCursorFromPoint(const Vec2& point, const Camera* camera);

    void addEventListener(const ccTextFieldCallback& callback) { _eventCallback = callback; }

    Node* getVirtualRenderer() override { return _textFieldRenderer; }
    Size getVirtualRendererSize() const override;
    virtual Size getAutoRenderSize();

protected:
    TextField() = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void attachWithIMEEvent();
    void detachWithIMEEvent();
    void insertTextEvent();
    void deleteBackwardEvent();
    void textfieldRendererScaleChangedWithSize();
    void updateSizeFromRenderer();

    UICCTextField* _textFieldRenderer = nullptr;
    float _touchWidth = 0.0f;
    float _touchHeight = 0.0f;
    bool _useTouchArea = false;
    ccTextFieldCallback _eventCallback;
    bool _textFieldRendererAdaptDirty = true;
    std::string _fontName = "Thonburi";
    int _fontSize = 10;
    int _fontType = 0;  // 0 system font, 1 TrueType file

private:
    void dispatchEvent(EventType type);
};

}  // namespace ui
}  // namespace mosaic
