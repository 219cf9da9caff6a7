#include "engine/editor-support/studio/PageViewReader.h"

#include "engine/foundation/ObjectFactory.h"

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

}  // namespace studio
}  // namespace mosaic
