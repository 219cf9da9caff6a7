#pragma once

#include "engine/editor-support/studio/WidgetReader.h"

namespace mosaic {
namespace studio {

// A `ui::ImageView`: its texture and nine-slice scaling.
class ImageViewReader : public WidgetReader {
public:
    static ImageViewReader* getInstance() { return readerInstance<ImageViewReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
};

}  // namespace studio
}  // namespace mosaic
