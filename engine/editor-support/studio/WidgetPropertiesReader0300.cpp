#include <string>

#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/editor-support/studio/WidgetPropertiesReader.h"
#include "engine/editor-support/studio/WidgetReaderProtocol.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Utils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"

namespace mosaic {
namespace studio {

namespace reader0300 {

constexpr int kObject = 3;
constexpr int kArray = 4;

bool named(StudioBinaryLoader* loader, StudioBinaryNode* node, const char* name) {
    return std::string(node->getName(loader)) == name;
}

}  // namespace reader0300

using namespace reader0300;

ui::Widget* WidgetPropertiesReader0300::createWidget(const rapidjson::Value& document,
                                                     const std::string& folder,
                                                     const char* fileName) {
    return createWidgetFromDocument(document, folder, fileName);
}

ui::Widget* WidgetPropertiesReader0300::widgetFromJsonDictionary(const rapidjson::Value& element) {
    return widgetFromElement(element, 0);
}

void WidgetPropertiesReader0300::attachChild(ui::Widget* parent, ui::Widget* child) {
    if (auto* pageView = dynamic_cast<ui::PageView*>(parent)) {
        pageView->addPage(child);
        return;
    }
    if (auto* listView = dynamic_cast<ui::ListView*>(parent)) {
        listView->pushBackCustomItem(child);
        return;
    }
    if (!dynamic_cast<ui::Layout*>(parent)) {
        if (child->getPositionType() == ui::Widget::PositionType::PERCENT)
            child->setPositionPercent(child->getPositionPercent() + parent->getAnchorPoint());
        const Vec2& offset = parent->getAnchorPointInPoints();
        child->setPosition(
            Vec2(child->getPositionX() + offset.x, child->getPositionY() + offset.y));
    }
    parent->addChild(child);
}

ui::Widget* WidgetPropertiesReader0300::widgetFromElement(const rapidjson::Value& element,
                                                          int depth) {
    if (!enter(depth)) return nullptr;
    GUIReader* guiReader = GUIReader::getInstance();
    DictionaryHelper* dic = DictionaryHelper::getInstance();
    const std::string className = dic->getStringValue(element, "classname", "");
    const rapidjson::Value& options = dic->getSubDictionary(element, "options");

    ui::Widget* widget = guiReader->createGUI(className);
    WidgetReaderProtocol* reader =
        guiReader->createWidgetReaderProtocol(guiReader->getWidgetReaderClassName(className));
    if (reader) {
        if (widget) setPropsForAllWidgetFromJsonDictionary(reader, widget, options);
    } else {
        // A custom class: the reader of its nearest known base, then its own
        // document to its parse hook.
        reader = guiReader->createWidgetReaderProtocol(guiReader->getWidgetReaderClassName(widget));
        if (widget && reader) {
            setPropsForAllWidgetFromJsonDictionary(reader, widget, options);
            rapidjson::Document custom;
            const char* text = dic->getStringValue(options, "customProperty", "");
            custom.Parse<rapidjson::kParseIterativeFlag>(text);
            if (custom.HasParseError()) custom.SetObject();
            setPropsForAllCustomWidgetFromJsonDictionary(className, widget, custom);
        }
    }

    const int children = dic->getArrayCount(element, "children");
    for (int i = 0; i < children && !isRefused(); ++i) {
        ui::Widget* child =
            widgetFromElement(dic->getDictionaryFromArray(element, "children", i), depth + 1);
        if (child && widget) attachChild(widget, child);
    }
    return widget;
}

void WidgetPropertiesReader0300::setPropsForAllWidgetFromJsonDictionary(
    WidgetReaderProtocol* reader, ui::Widget* widget, const rapidjson::Value& options) {
    reader->setPropsFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForAllCustomWidgetFromJsonDictionary(
    const std::string& classType, ui::Widget* widget, const rapidjson::Value& customOptions) {
    GUIReader* guiReader = GUIReader::getInstance();
    const auto object = guiReader->getParseObjectMap().find(classType);
    const auto callback = guiReader->getParseCallBackMap().find(classType);
    if (object == guiReader->getParseObjectMap().end() ||
        callback == guiReader->getParseCallBackMap().end())
        return;
    if (object->second && callback->second)
        (object->second->*(callback->second))(classType, widget, customOptions);
}

ui::Widget* WidgetPropertiesReader0300::createWidgetFromBinary(StudioBinaryLoader* loader,
                                                               StudioBinaryNode* root,
                                                               const char* fileName) {
    ui::Widget* widget = nullptr;
    float designWidth = 0.0f;
    float designHeight = 0.0f;
    StudioBinaryNode* animation = nullptr;
    for (int i = 0; i < root->getChildCount(); ++i) {
        StudioBinaryNode* child = root->getChild(loader, i);
        if (!child) continue;
        const std::string key = child->getName(loader);
        if (key == "textures") {
            for (int t = 0; t < child->getChildCount(); ++t) {
                StudioBinaryNode* sheet = child->getChild(loader, t);
                if (sheet)
                    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                        sheet->getValue(loader));
            }
        } else if (key == "designWidth") {
            designWidth = static_cast<float>(utils::atof(child->getValue(loader)));
        } else if (key == "designHeight") {
            designHeight = static_cast<float>(utils::atof(child->getValue(loader)));
        } else if (key == "widgetTree") {
            if (designWidth <= 0.0f || designHeight <= 0.0f)
                GUIReader::getInstance()->storeFileDesignSize(
                    fileName, Director::getInstance()->getWinSize());
            else
                GUIReader::getInstance()->storeFileDesignSize(fileName,
                                                              Size(designWidth, designHeight));
            if (child->getType(loader) == kObject) widget = widgetFromBinaryNode(loader, child, 0);
            if (isRefused()) return nullptr;
            if (widget && widget->getContentSize().equals(Size::ZERO) &&
                dynamic_cast<ui::Layout*>(widget))
                widget->setContentSize(Size(designWidth, designHeight));
        } else if (key == "animation" && !animation) {
            animation = child;
        }
    }
    if (animation)
        ActionManagerEx::getInstance()->initWithBinary(fileName, widget, loader, animation);
    return widget;
}

ui::Widget* WidgetPropertiesReader0300::widgetFromBinary(StudioBinaryLoader* loader,
                                                         StudioBinaryNode* node) {
    return widgetFromBinaryNode(loader, node, 0);
}

ui::Widget* WidgetPropertiesReader0300::widgetFromBinaryNode(StudioBinaryLoader* loader,
                                                             StudioBinaryNode* node, int depth) {
    if (!enter(depth)) return nullptr;
    GUIReader* guiReader = GUIReader::getInstance();
    ui::Widget* widget = nullptr;
    std::string className;
    StudioBinaryNode* options = nullptr;
    StudioBinaryNode* children = nullptr;
    for (int i = 0; i < node->getChildCount(); ++i) {
        StudioBinaryNode* child = node->getChild(loader, i);
        if (!child) continue;
        if (named(loader, child, "classname")) {
            const char* value = child->getValue(loader);
            if (value && *value) {
                className = value;
                widget = guiReader->createGUI(className);
            }
        } else if (named(loader, child, "options")) {
            options = child;
        } else if (named(loader, child, "children")) {
            children = child;
        }
    }

    WidgetReaderProtocol* reader =
        guiReader->createWidgetReaderProtocol(guiReader->getWidgetReaderClassName(className));
    if (reader) {
        if (widget && options) setPropsForAllWidgetFromBinary(reader, widget, loader, options);
    } else {
        reader = guiReader->createWidgetReaderProtocol(guiReader->getWidgetReaderClassName(widget));
        if (widget && reader && options) {
            setPropsForAllWidgetFromBinary(reader, widget, loader, options);
            rapidjson::Document custom;
            custom.SetObject();
            for (int i = 0; i < options->getChildCount(); ++i) {
                StudioBinaryNode* option = options->getChild(loader, i);
                if (!option || !named(loader, option, "customProperty")) continue;
                custom.Parse<rapidjson::kParseIterativeFlag>(option->getValue(loader));
                if (custom.HasParseError()) custom.SetObject();
                break;
            }
            setPropsForAllCustomWidgetFromJsonDictionary(className, widget, custom);
        }
    }

    if (children && children->getType(loader) == kArray) {
        for (int i = 0; i < children->getChildCount() && !isRefused(); ++i) {
            StudioBinaryNode* element = children->getChild(loader, i);
            if (!element || element->getType(loader) != kObject) continue;
            ui::Widget* child = widgetFromBinaryNode(loader, element, depth + 1);
            if (child && widget) attachChild(widget, child);
        }
    }
    return widget;
}

void WidgetPropertiesReader0300::setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader,
                                                                ui::Widget* widget,
                                                                StudioBinaryLoader* loader,
                                                                StudioBinaryNode* options) {
    reader->setPropsFromBinary(widget, loader, options);
}

}  // namespace studio
}  // namespace mosaic
