/*
 * Fills a scroll view from JSON options, the binary option tree or a flat-buffer table. The JSON
 * and binary routes both let the layout reader apply its keys first and then set inner size,
 * direction and bounce on the same widget. The flat-buffer route creates the scroll view itself
 * and applies just the common widget options.
 */
#include "engine/editor-support/studio/ScrollViewReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/ScrollView.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry scrollViewReaderTypeEntry("ScrollViewReader",
                                                          &ScrollViewReader::createInstance);

void ScrollViewReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                  const rapidjson::Value& options) {
    LayoutReader::setPropsFromJsonDictionary(widget, options);
    // The cast is unchecked, so the caller must pass a widget that really is a ui::ScrollView.
    auto* scrollView = static_cast<ui::ScrollView*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();
    // Each missing dimension falls back to 200 on its own, so options with just an innerWidth of
    // 500 give 500 by 200.
    scrollView->setInnerContainerSize(Size(dic->getFloatValue(options, "innerWidth", 200.0f),
                                           dic->getFloatValue(options, "innerHeight", 200.0f)));
    scrollView->setDirection(static_cast<ui::ScrollView::Direction>(
        truncated(dic->getFloatValue(options, "direction", 1.0f))));
    scrollView->setBounceEnabled(dic->getBooleanValue(options, "bounceEnable"));
    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void ScrollViewReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                          StudioBinaryNode* options) {
    LayoutReader::setPropsFromBinary(widget, loader, options);
    auto* scrollView = static_cast<ui::ScrollView*>(widget);
    Size inner;
    // Width and height arrive as separate keys in whatever order the tree holds them, so both are
    // gathered here and applied once after the walk.
    eachOption(loader, options, [&](StudioBinaryNode*, const std::string& key, const char* value) {
        if (key == "innerWidth") {
            inner.width = valueToFloat(value);
        } else if (key == "innerHeight") {
            inner.height = valueToFloat(value);
        } else if (key == "direction") {
            scrollView->setDirection(static_cast<ui::ScrollView::Direction>(valueToInt(value)));
        } else if (key == "bounceEnable") {
            scrollView->setBounceEnabled(valueToBool(value));
        }
    });
    scrollView->setInnerContainerSize(inner);
}

Node* ScrollViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::ScrollView* widget = ui::ScrollView::create();
    // The qualified call binds to WidgetReader's version, so no override from a class in between
    // runs.
    if (widget) WidgetReader::setPropsWithFlatBuffers(widget, options);
    return widget;
}

}  // namespace studio
}  // namespace mosaic
