#pragma once

#include <functional>
#include <string>

#include "engine/ui/AbstractCheckButton.h"

namespace mosaic {

class Label;

namespace ui {

class TabControl;

// The header of one tab: a check button with a title.
class TabHeader : public AbstractCheckButton {
public:
    enum class EventType : int { SELECTED = 0, UNSELECTED = 1 };
    enum class FontType : int { SYSTEM = 0, TTF = 1, BMFONT = 2 };
    using ccTabHeaderSelectCallback = std::function<void(int tabIndex, EventType)>;

    static TabHeader* create();
    static TabHeader* create(const std::string& titleStr, const std::string& backGround, const std::string& cross,
                             TextureResType texType = TextureResType::LOCAL);
    static TabHeader* create(const std::string& titleStr, const std::string& backGround,
                             const std::string& backGroundSelected, const std::string& cross,
                             const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                             TextureResType texType = TextureResType::LOCAL);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color4B& color);
    Color4B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _tabLabelFontSize; }
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    Label* getTitleRenderer() const { return _tabLabelRender; }
    int getIndexInTabControl() const;
    FontType getTitleFontType() const { return _fontType; }

protected:
    TabHeader() = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void releaseUpEvent() override;
    void notifySelectChanged(bool selected) override;
    void copySpecialProperties(Widget* model) override;
    void fitRenderersNow();
    void reapplySize();

    Label* _tabLabelRender = nullptr;
    float _tabLabelFontSize = 12.0f;
    TabControl* _tabView = nullptr;
    ccTabHeaderSelectCallback _tabSelectedEvent;
    FontType _fontType = FontType::SYSTEM;

    friend class TabControl;
};

}  // namespace ui
}  // namespace mosaic
