#include "engine/editor-support/studio/PageViewReader.h"

#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/PageView.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry pageViewReaderTypeEntry("PageViewReader",
                                                        &PageViewReader::createInstance);

// A page view reads exactly what a layout reads; the layout reader gives it
// the page view's background colours.
void PageViewReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                const rapidjson::Value& options) {
    LayoutReader::setPropsFromJsonDictionary(widget, options);
}

void PageViewReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                        StudioBinaryNode* options) {
    LayoutReader::setPropsFromBinary(widget, loader, options);
}

Node* PageViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::PageView* widget = ui::PageView::create();
    if (widget) WidgetReader::setPropsWithFlatBuffers(widget, options);
    return widget;
}

}  // namespace studio
}  // namespace mosaic
