#pragma once

#include "engine/editor-support/studio/ScrollViewReader.h"

namespace mosaic {
namespace studio {

// A `ui::ListView`: the scroll view's keys, then direction, gravity and item margin.
class ListViewReader : public ScrollViewReader {
public:
    static ListViewReader* getInstance() { return readerInstance<ListViewReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
};

}  // namespace studio
}  // namespace mosaic
