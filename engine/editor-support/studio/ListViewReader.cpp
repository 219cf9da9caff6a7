#include "engine/editor-support/studio/ListViewReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/ListView.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry listViewReaderTypeEntry("ListViewReader",
                                                        &ListViewReader::createInstance);

void ListViewReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                const rapidjson::Value& options) {
    ScrollViewReader::setPropsFromJsonDictionary(widget, options);
    auto* listView = static_cast<ui::ListView*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();
    listView->setDirection(static_cast<ui::ScrollView::Direction>(
        truncated(dic->getFloatValue(options, "direction", 2.0f))));
    listView->setGravity(
        static_cast<ui::ListView::Gravity>(dic->getIntValue(options, "gravity", 3)));
    listView->setItemsMargin(dic->getFloatValue(options, "itemMargin"));
}

void ListViewReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                        StudioBinaryNode* options) {
    ScrollViewReader::setPropsFromBinary(widget, loader, options);
    auto* listView = static_cast<ui::ListView*>(widget);
    eachOption(loader, options, [&](StudioBinaryNode*, const std::string& key, const char* value) {
        if (key == "direction")
            listView->setDirection(static_cast<ui::ScrollView::Direction>(valueToInt(value)));
        else if (key == "gravity")
            listView->setGravity(static_cast<ui::ListView::Gravity>(valueToInt(value)));
        else if (key == "itemMargin")
            listView->setItemsMargin(valueToFloat(value));
    });
}

}  // namespace studio
}  // namespace mosaic
