#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace mosaic {

class Label;

namespace ui {

// Text drawn from a character-map image of fixed-size cells.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    static Ref* createInstance();

    bool init() override { return Widget::init(); }
    std::string getDescription() const override { return "TextAtlas"; }

    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const;
    int getStringLength() const;
    ResourceData getRenderFile();
    void adaptRenderers() override;

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    TextAtlas() = default;

    void initRenderer() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _labelAtlasRenderer = nullptr;
    std::string _stringValue;
    std::string _charMapFileName;
    int _itemWidth = 0;
    int _itemHeight = 0;
    std::string _startCharMap;
    bool _labelAtlasRendererAdaptDirty = true;
};

}  // namespace ui
}  // namespace mosaic
