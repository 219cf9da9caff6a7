#pragma once

#include "engine/editor-support/studio/WidgetReader.h"

namespace mosaic {
namespace studio {

// A `ui::Text`: string, font, size, text area, alignments and touch scaling.
class TextReader : public WidgetReader {
public:
    static TextReader* getInstance() { return readerInstance<TextReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
};

}  // namespace studio
}  // namespace mosaic
