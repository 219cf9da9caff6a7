#pragma once

#include "engine/editor-support/studio/WidgetReader.h"

namespace mosaic {
namespace studio {

// A `ui::TextAtlas`: a char-map image with its cell size, first character and string.
class TextAtlasReader : public WidgetReader {
public:
    static TextAtlasReader* getInstance() { return readerInstance<TextAtlasReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
};

}  // namespace studio
}  // namespace mosaic
