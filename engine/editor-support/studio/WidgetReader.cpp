#include "engine/editor-support/studio/WidgetReader.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <utility>

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/foundation/Utils.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry widgetReaderTypeEntry("WidgetReader",
                                                      &WidgetReader::createInstance);

WidgetReader* WidgetReader::getInstance() {
    return readerInstance<WidgetReader>();
}

Ref* WidgetReader::createInstance() {
    return getInstance();
}

WidgetReader::WidgetReader() {
    valueToInt = [](const char* text) { return text ? std::atoi(text) : 0; };
    valueToBool = [this](const char* text) { return valueToInt(text) == 1; };
    valueToFloat = [](const char* text) {
        return text ? static_cast<float>(utils::atof(text)) : 0.0f;
    };
}

WidgetReader::~WidgetReader() = default;

void WidgetReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    DictionaryHelper* dic = DictionaryHelper::getInstance();
    if (dic->checkObjectExist(options, "ignoreSize"))
        widget->ignoreContentAdaptWithSize(dic->getBooleanValue(options, "ignoreSize"));
    widget->setSizeType(static_cast<ui::Widget::SizeType>(dic->getIntValue(options, "sizeType")));
    widget->setPositionType(
        static_cast<ui::Widget::PositionType>(dic->getIntValue(options, "positionType")));
    widget->setSizePercent(Vec2(dic->getFloatValue(options, "sizePercentX"),
                                dic->getFloatValue(options, "sizePercentY")));
    widget->setPositionPercent(Vec2(dic->getFloatValue(options, "positionPercentX"),
                                    dic->getFloatValue(options, "positionPercentY")));

    if (dic->checkObjectExist(options, "adaptScreen") &&
        dic->getBooleanValue(options, "adaptScreen"))
        widget->setContentSize(Director::getInstance()->getWinSize());
    else
        widget->setContentSize(
            Size(dic->getFloatValue(options, "width"), dic->getFloatValue(options, "height")));

    widget->setTag(dic->getIntValue(options, "tag"));
    widget->setActionTag(dic->getIntValue(options, "actiontag"));
    widget->setTouchEnabled(dic->getBooleanValue(options, "touchAble"));
    widget->setName(dic->getStringValue(options, "name", "default"));
    widget->setPosition(Vec2(dic->getFloatValue(options, "x"), dic->getFloatValue(options, "y")));
    widget->setScaleX(dic->getFloatValue(options, "scaleX", 1.0f));
    widget->setScaleY(dic->getFloatValue(options, "scaleY", 1.0f));
    widget->setRotation(dic->getFloatValue(options, "rotation"));
    if (dic->checkObjectExist(options, "visible"))
        widget->setVisible(dic->getBooleanValue(options, "visible"));
    widget->setLocalZOrder(dic->getIntValue(options, "ZOrder"));

    if (!dic->checkObjectExist(options, "layoutParameter")) return;
    const rapidjson::Value& parameterOptions = dic->getSubDictionary(options, "layoutParameter");
    ui::LayoutParameter* parameter = nullptr;
    switch (dic->getIntValue(parameterOptions, "type")) {
        case 2: {
            auto* relative = ui::RelativeLayoutParameter::create();
            relative->setRelativeName(dic->getStringValue(parameterOptions, "relativeName", ""));
            relative->setRelativeToWidgetName(
                dic->getStringValue(parameterOptions, "relativeToName", ""));
            relative->setAlign(static_cast<ui::RelativeLayoutParameter::RelativeAlign>(
                dic->getIntValue(parameterOptions, "align")));
            parameter = relative;
            break;
        }
        case 1: {
            auto* linear = ui::LinearLayoutParameter::create();
            linear->setGravity(static_cast<ui::LinearLayoutParameter::LinearGravity>(
                dic->getIntValue(parameterOptions, "gravity")));
            parameter = linear;
            break;
        }
        default:
            return;
    }
    parameter->setMargin(ui::Margin(dic->getFloatValue(parameterOptions, "marginLeft"),
                                    dic->getFloatValue(parameterOptions, "marginTop"),
                                    dic->getFloatValue(parameterOptions, "marginRight"),
                                    dic->getFloatValue(parameterOptions, "marginDown")));
    widget->setLayoutParameter(parameter);
}

void WidgetReader::setColorPropsFromJsonDictionary(ui::Widget* widget,
                                                   const rapidjson::Value& options) {
    DictionaryHelper* dic = DictionaryHelper::getInstance();
    if (dic->checkObjectExist(options, "opacity"))
        widget->setOpacity(static_cast<uint8_t>(dic->getIntValue(options, "opacity")));
    const auto component = [&](const char* key) {
        return static_cast<uint8_t>(
            dic->checkObjectExist(options, key) ? dic->getIntValue(options, key) : 255);
    };
    widget->setColor(Color3B(component("colorR"), component("colorG"), component("colorB")));
    applyAnchorPoint(widget, options);
    widget->setFlippedX(dic->getBooleanValue(options, "flipX"));
    widget->setFlippedY(dic->getBooleanValue(options, "flipY"));
}

void WidgetReader::applyAnchorPoint(ui::Widget* widget, const rapidjson::Value& options) {
    DictionaryHelper* dic = DictionaryHelper::getInstance();
    const bool hasX = dic->checkObjectExist(options, "anchorPointX");
    const bool hasY = dic->checkObjectExist(options, "anchorPointY");
    if (!hasX && !hasY) return;
    const Vec2& current = widget->getAnchorPoint();
    widget->setAnchorPoint(Vec2(hasX ? dic->getFloatValue(options, "anchorPointX") : current.x,
                                hasY ? dic->getFloatValue(options, "anchorPointY") : current.y));
}

void WidgetReader::captureBasicProperties(ui::Widget* widget) {
    _sizePercentX = _sizePercentY = 0.0f;
    _positionPercentX = _positionPercentY = 0.0f;
    _width = _height = 0.0f;
    _isAdaptScreen = false;
    _position = widget->getPosition();
    _color = Color3B::WHITE;
    widget->setColor(_color);
    _opacity = widget->getOpacity();
    _originalAnchorPoint = widget->getAnchorPoint();
}

void WidgetReader::applyBasicProperties(ui::Widget* widget) {
    widget->setPositionPercent(Vec2(_positionPercentX, _positionPercentY));
    widget->setSizePercent(Vec2(_sizePercentX, _sizePercentY));
    if (_isAdaptScreen) {
        const Size& screen = Director::getInstance()->getWinSize();
        _width = screen.width;
        _height = screen.height;
    }
    widget->setColor(_color);
    widget->setOpacity(_opacity);
    if (!widget->isIgnoreContentAdaptWithSize()) widget->setContentSize(Size(_width, _height));
    widget->setPosition(_position);
    widget->setAnchorPoint(_originalAnchorPoint);
}

void WidgetReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                      StudioBinaryNode* options) {
    captureBasicProperties(widget);
    const int count = options->getChildren(loader) ? options->getChildCount() : 0;
    for (int i = 0; i < count; ++i) {
        StudioBinaryNode* child = options->getChild(loader, i);
        if (!child) continue;
        readBasicBinaryKey(widget, loader, child, child->getName(loader), child->getValue(loader),
                           kBaseKeys);
    }
    applyBasicProperties(widget);
}

bool WidgetReader::readBasicBinaryKey(ui::Widget* widget, StudioBinaryLoader* loader,
                                      StudioBinaryNode* child, const std::string& key,
                                      const char* value, unsigned extra) {
    // Values that wait in their fields until applyBasicProperties, which
    // applies them in the order the widget needs.
    const std::pair<const char*, float*> numbers[] = {
        {"sizePercentX", &_sizePercentX}, {"sizePercentY", &_sizePercentY}, {"positionPercentX", &_positionPercentX},
        {"positionPercentY", &_positionPercentY}, {"width", &_width}, {"height", &_height},
        {"x", &_position.x}, {"y", &_position.y}};
    const std::pair<const char*, float*> colourGroupNumbers[] = {{"anchorPointX", &_originalAnchorPoint.x},
                                                                 {"anchorPointY", &_originalAnchorPoint.y}};
    const std::pair<const char*, uint8_t*> colourGroupBytes[] = {
        {"opacity", &_opacity}, {"colorR", &_color.r}, {"colorG", &_color.g}, {"colorB", &_color.b}};
    const auto stored = [&](const auto& fields, const auto& convert) {
        for (const auto& [name, field] : fields) {
            if (key != name) continue;
            *field = convert(value);
            return true;
        }
        return false;
    };
    const auto toByte = [this](const char* text) { return static_cast<uint8_t>(valueToInt(text)); };
    if (stored(numbers, valueToFloat)) return true;
    if ((extra & kColourGroup) && (stored(colourGroupNumbers, valueToFloat) || stored(colourGroupBytes, toByte)))
        return true;

    if (key == "ignoreSize") {
        widget->ignoreContentAdaptWithSize(valueToBool(value));
    } else if (key == "sizeType") {
        widget->setSizeType(static_cast<ui::Widget::SizeType>(valueToInt(value)));
    } else if (key == "positionType") {
        widget->setPositionType(static_cast<ui::Widget::PositionType>(valueToInt(value)));
    } else if (key == "tag") {
        widget->setTag(valueToInt(value));
    } else if (key == "actiontag") {
        widget->setActionTag(valueToInt(value));
    } else if (key == "touchAble") {
        widget->setTouchEnabled(valueToBool(value));
    } else if (key == "name") {
        widget->setName(value && *value ? value : "default");
    } else if (key == "scaleX") {
        widget->setScaleX(valueToFloat(value));
    } else if (key == "scaleY") {
        widget->setScaleY(valueToFloat(value));
    } else if (key == "rotation") {
        widget->setRotation(valueToFloat(value));
    } else if (key == "visible") {
        widget->setVisible(valueToBool(value));
    } else if (key == "ZOrder") {
        widget->setLocalZOrder(valueToInt(value));
    } else if (key == "layoutParameter") {
        readBinaryLayoutParameter(widget, loader, child);
    } else if ((extra & kAdaptScreen) && key == "adaptScreen") {
        _isAdaptScreen = valueToBool(value);
    } else if (!(extra & kColourGroup)) {
        return false;
    } else if (key == "flipX") {
        widget->setFlippedX(valueToBool(value));
    } else if (key == "flipY") {
        widget->setFlippedY(valueToBool(value));
    } else {
        return false;
    }
    return true;
}

void WidgetReader::readBinaryLayoutParameter(ui::Widget* widget, StudioBinaryLoader* loader,
                                             StudioBinaryNode* parameter) {
    auto* linear = ui::LinearLayoutParameter::create();
    auto* relative = ui::RelativeLayoutParameter::create();
    ui::Margin margin;
    int type = -1;
    const int count = parameter->getChildren(loader) ? parameter->getChildCount() : 0;
    for (int i = 0; i < count; ++i) {
        StudioBinaryNode* child = parameter->getChild(loader, i);
        if (!child) continue;
        const std::string key = child->getName(loader);
        const char* value = child->getValue(loader);
        if (key == "type") {
            type = valueToInt(value);
        } else if (key == "gravity") {
            linear->setGravity(
                static_cast<ui::LinearLayoutParameter::LinearGravity>(valueToInt(value)));
        } else if (key == "relativeName") {
            relative->setRelativeName(value);
        } else if (key == "relativeToName") {
            relative->setRelativeToWidgetName(value);
        } else if (key == "align") {
            relative->setAlign(
                static_cast<ui::RelativeLayoutParameter::RelativeAlign>(valueToInt(value)));
        } else if (key == "marginLeft") {
            margin.left = valueToFloat(value);
        } else if (key == "marginTop") {
            margin.top = valueToFloat(value);
        } else if (key == "marginRight") {
            margin.right = valueToFloat(value);
        } else if (key == "marginDown") {
            margin.bottom = valueToFloat(value);
        }
    }
    linear->setMargin(margin);
    relative->setMargin(margin);
    if (type == 2)
        widget->setLayoutParameter(relative);
    else if (type == 1)
        widget->setLayoutParameter(linear);
}

std::string WidgetReader::resolveResourcePath(const rapidjson::Value& options, const char* key,
                                              int resourceType) {
    // No name is no resource, whatever the type: the folder alone names no file.
    const char* text = DictionaryHelper::getInstance()->getStringValue(options, key, "");
    if (!*text) return std::string();
    switch (resourceType) {
        case 0:
            return FileUtils::getInstance()->referenceName(text,
                                                           GUIReader::getInstance()->getFilePath());
        case 1:
            return text;
        default:
            return std::string();
    }
}

std::string WidgetReader::resolveResourcePath(StudioBinaryLoader* loader,
                                              StudioBinaryNode* resource, int resourceType) {
    StudioBinaryNode* pathNode = resource->getChildren(loader) && resource->getChildCount() > 0
                                     ? resource->getChild(loader, 0)
                                     : nullptr;
    const std::string text = pathNode ? pathNode->getValue(loader) : "";
    if (text.size() < 3) return std::string();
    switch (resourceType) {
        case 0:
            return FileUtils::getInstance()->referenceName(text,
                                                           GUIReader::getInstance()->getFilePath());
        case 1:
            return text;
        default:
            return std::string();
    }
}

int WidgetReader::resourceTypeOf(StudioBinaryLoader* loader, StudioBinaryNode* resource) {
    if (!resource->getChildren(loader) || resource->getChildCount() < 3) return 0;
    StudioBinaryNode* typeNode = resource->getChild(loader, 2);
    return typeNode ? valueToInt(typeNode->getValue(loader)) : 0;
}

flatbuffers::Offset<flatbuffers::Table> WidgetReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    return flat::nodeOptions(builder, objectData, true);
}

void WidgetReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (!widget) return;
    using namespace flat;
    widget->setCascadeColorEnabled(true);
    widget->setCascadeOpacityEnabled(true);
    widget->setAnchorPoint(Vec2::ZERO);
    widget->setUnifySizeEnabled(true);
    widget->ignoreContentAdaptWithSize(scalar<uint8_t>(options, 14, 0) != 0);
    widget->setUnifySizeEnabled(false);
    widget->setLayoutComponentEnabled(true);
    widget->ignoreContentAdaptWithSize(false);
    const Pair* size = structure<Pair>(options, 11);
    if (size) widget->setContentSize(Size(size->x, size->y));
    widget->setTag(scalar<int32_t>(options, 6, 0));
    widget->setActionTag(scalar<int32_t>(options, 1, 0));
    applyExtensionData(widget, options);
    widget->setTouchEnabled(scalar<uint8_t>(options, 15, 0) != 0);
    widget->setName(string(options, 0));
    const Pair* position = structure<Pair>(options, 7);
    if (position) widget->setPosition(Vec2(position->x, position->y));
    const Pair* scale = structure<Pair>(options, 8);
    widget->setScaleX(scale ? scale->x : 1.0f);
    widget->setScaleY(scale ? scale->y : 1.0f);
    const Pair* skew = structure<Pair>(options, 2);
    widget->setRotationSkewX(skew ? skew->x : 0.0f);
    widget->setRotationSkewY(skew ? skew->y : 0.0f);
    widget->setVisible(scalar<uint8_t>(options, 4, 1) != 0);
    widget->setLocalZOrder(scalar<int32_t>(options, 3, 0));
    widget->setColor(rgb(structure<Colour>(options, 10), Color3B::WHITE));
    widget->setOpacity(scalar<uint8_t>(options, 5, 255));
    const Pair* anchor = structure<Pair>(options, 9);
    widget->setAnchorPoint(anchor ? Vec2(anchor->x, anchor->y) : Vec2::ZERO);
    widget->setFlippedX(scalar<uint8_t>(options, 12, 0) != 0);
    widget->setFlippedY(scalar<uint8_t>(options, 13, 0) != 0);
    widget->setCallbackType(string(options, 18));
    widget->setCallbackName(string(options, 19));
    applyLayoutComponent(widget, table(options, 20));
}

Node* WidgetReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::Widget* widget = ui::Widget::create();
    if (widget) setPropsWithFlatBuffers(widget, options);
    return widget;
}

Rect WidgetReader::jsonCapInsets(const rapidjson::Value& options, float sizeDefault) {
    DictionaryHelper* dic = DictionaryHelper::getInstance();
    return Rect(dic->getFloatValue(options, "capInsetsX"),
                dic->getFloatValue(options, "capInsetsY"),
                dic->getFloatValue(options, "capInsetsWidth", sizeDefault),
                dic->getFloatValue(options, "capInsetsHeight", sizeDefault));
}

bool WidgetReader::readCapInsetKey(const std::string& key, const char* value, Rect* insets) {
    if (key == "capInsetsX")
        insets->origin.x = valueToFloat(value);
    else if (key == "capInsetsY")
        insets->origin.y = valueToFloat(value);
    else if (key == "capInsetsWidth")
        insets->size.width = valueToFloat(value);
    else if (key == "capInsetsHeight")
        insets->size.height = valueToFloat(value);
    else
        return false;
    return true;
}

WidgetReader::Resource WidgetReader::jsonResource(const rapidjson::Value& options,
                                                  const char* key) {
    const rapidjson::Value& data = DictionaryHelper::getInstance()->getSubDictionary(options, key);
    Resource resource;
    resource.type = DictionaryHelper::getInstance()->getIntValue(data, "resourceType");
    resource.path = resolveResourcePath(data, "path", resource.type);
    return resource;
}

WidgetReader::Resource WidgetReader::binaryResource(StudioBinaryLoader* loader,
                                                    StudioBinaryNode* node) {
    Resource resource;
    resource.type = resourceTypeOf(loader, node);
    resource.path = resolveResourcePath(loader, node, resource.type);
    return resource;
}

}  // namespace studio
}  // namespace mosaic
