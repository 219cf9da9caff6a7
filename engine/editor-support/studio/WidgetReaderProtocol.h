#pragma once

#include <rapidjson/document.h>

namespace mosaic {
namespace ui {
class Widget;
}
namespace studio {

class StudioBinaryLoader;
class StudioBinaryNode;

// The face through which the UI file reader hands a widget and its options
// to the reader of the widget's class.
class WidgetReaderProtocol {
public:
    virtual ~WidgetReaderProtocol() = default;
    virtual void setPropsFromJsonDictionary(ui::Widget* widget,
                                            const rapidjson::Value& options) = 0;
    virtual void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                    StudioBinaryNode* options) = 0;
};

}  // namespace studio
}  // namespace mosaic
