#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace mosaic {

class Label;

namespace ui {

// Text drawn with a bitmap font described by a ".fnt" file.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& filename);
    static Ref* createInstance();

    bool init() override { return Widget::init(); }
    std::string getDescription() const override { return "TextBMFont"; }

    void setFntFile(const std::string& fileName);
    void setString(const std::string& value);
    const std::string& getString() const { return _stringValue; }
    int getStringLength() const;
    ResourceData getRenderFile();
    void resetRender();

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    TextBMFont() = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _labelBMFontRenderer = nullptr;
    std::string _fntFileName;
    std::string _stringValue;
    bool _labelBMFontRendererAdaptDirty = true;
};

}  // namespace ui
}  // namespace mosaic
