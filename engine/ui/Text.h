#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace ui {

// The text widget: a label with a system or TrueType font, a text area,
// alignment, colour, effects, and an optional grow-while-touched effect.
class Text : public Widget {
public:
    enum class Type : int { SYSTEM = 0, TTF = 1 };

    static Text* create();
    static Text* create(const std::string& textContent, const std::string& fontName, float fontSize);
    static Ref* createInstance();

    bool init() override;
    virtual bool init(const std::string& textContent, const std::string& fontName, float fontSize);
    std::string getDescription() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const;
    int getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    Type getType() const { return _type; }
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void enableGlow(const Color4B& glowColor);
    void disableEffect();
    void disableEffect(LabelEffect effect);
    bool isShadowEnabled() const;
    Size getShadowOffset() const;
    float getShadowBlurRadius() const;
    Color4B getShadowColor() const;
    int getOutlineSize() const;
    LabelEffect getLabelEffectType() const;
    Color4B getEffectColor() const;
    virtual Size getAutoRenderSize();

    Node* getVirtualRenderer() override { return _labelRenderer; }
    Size getVirtualRendererSize() const override;

protected:
    Text() = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override {}
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void labelScaleChangedWithSize();
    void updateSizeFromLabel();

    bool _touchScaleChangeEnabled = false;
    float _normalScaleValueX = 1.0f;
    float _normalScaleValueY = 1.0f;
    std::string _fontName = "Thonburi";
    float _fontSize = 10.0f;
    float _onSelectedScaleOffset = 0.5f;
    Label* _labelRenderer = nullptr;
    bool _labelRendererAdaptDirty = true;
    Type _type = Type::SYSTEM;
};

}  // namespace ui
}  // namespace mosaic
