#pragma once

#include "engine/editor-support/studio/WidgetReader.h"

namespace mosaic {
namespace studio {

// A `ui::CheckBox`: its five textures.
class CheckBoxReader : public WidgetReader {
public:
    static CheckBoxReader* getInstance() { return readerInstance<CheckBoxReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
};

}  // namespace studio
}  // namespace mosaic
