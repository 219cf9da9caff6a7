#pragma once

#include "engine/editor-support/studio/WidgetReader.h"

namespace mosaic {
namespace studio {

// A `ui::Slider`: bar, progress and ball textures, nine-slice length and percent.
class SliderReader : public WidgetReader {
public:
    static SliderReader* getInstance() { return readerInstance<SliderReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
};

}  // namespace studio
}  // namespace mosaic
