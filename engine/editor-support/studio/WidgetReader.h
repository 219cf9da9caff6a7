#pragma once

#include <functional>
#include <new>
#include <string>

#include "engine/editor-support/studio/NodeReaderProtocol.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/editor-support/studio/WidgetReaderProtocol.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace studio {

// The one instance of a reader class: made on first use, never freed (the
// object factory hands the same instance out for every creation by name).
template <class Reader>
Reader* readerInstance() {
    static Reader* instance = new (std::nothrow) Reader();
    return instance;
}

// The base of the widget readers: the properties every widget has, in the
// JSON and the binary form of UI files, the texture-path rule and the text
// converters of the binary form.
//
// A binary pass keeps values that must be applied in a fixed order (size
// before position, colour before opacity) in pending fields between
// captureBasicProperties and applyBasicProperties. The reader is shared by
// every widget of its class, so the capture starts every pending field
// afresh: a widget whose options omit a key never inherits the value of the
// widget read before it.
class WidgetReader : public Ref, public WidgetReaderProtocol, public NodeReaderProtocol {
public:
    static WidgetReader* getInstance();
    static Ref* createInstance();

    WidgetReader();
    ~WidgetReader() override;

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setColorPropsFromJsonDictionary(ui::Widget* widget,
                                                 const rapidjson::Value& options);
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;

    // The newer editor format: the widget table of an element, applied to a
    // widget; a plain widget made from it.
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

    void captureBasicProperties(ui::Widget* widget);
    void applyBasicProperties(ui::Widget* widget);
    void beginSetBasicProperties(ui::Widget* widget) { captureBasicProperties(widget); }
    void endSetBasicProperties(ui::Widget* widget) { applyBasicProperties(widget); }
    void applyAnchorPoint(ui::Widget* widget, const rapidjson::Value& options);

    // A texture path by its resource type: 0 a file beside the UI file
    // (prefixed with the UI file's folder), 1 a sprite-frame name as is,
    // anything else no path.
    std::string resolveResourcePath(const rapidjson::Value& options, const char* key,
                                    int resourceType);
    // The binary form: child 0 holds the path; a text shorter than 3
    // characters gives no path.
    std::string resolveResourcePath(StudioBinaryLoader* loader, StudioBinaryNode* resource,
                                    int resourceType);
    std::string getResourcePath(const rapidjson::Value& options, const char* key,
                                int resourceType) {
        return resolveResourcePath(options, key, resourceType);
    }
    std::string getResourcePath(StudioBinaryLoader* loader, StudioBinaryNode* resource,
                                int resourceType) {
        return resolveResourcePath(loader, resource, resourceType);
    }
    // The resource type stored as text in child 2 of a binary resource node
    // (0 when there is none).
    int resourceTypeOf(StudioBinaryLoader* loader, StudioBinaryNode* resource);

    // A float of a file as an int, truncated; values no int holds give 0.
    static int truncated(float value) {
        if (!(value > -2147483520.0f && value < 2147483520.0f)) return 0;
        return static_cast<int>(value);
    }

    // "capInsetsX", "capInsetsY", "capInsetsWidth", "capInsetsHeight" of JSON
    // options; the size keys default to `sizeDefault`.
    static Rect jsonCapInsets(const rapidjson::Value& options, float sizeDefault);
    // One binary cap-inset key into `insets`; false for any other key.
    bool readCapInsetKey(const std::string& key, const char* value, Rect* insets);

    // A texture as the widgets' setters take it.
    struct Resource {
        std::string path;
        int type = 0;
        ui::Widget::TextureResType texType() const {
            return static_cast<ui::Widget::TextureResType>(type);
        }
    };
    // The resource description under `key` (an absent one gives type 0 and
    // the empty path).
    Resource jsonResource(const rapidjson::Value& options, const char* key);
    Resource binaryResource(StudioBinaryLoader* loader, StudioBinaryNode* resource);

protected:
    // What a binary walk handles beside the keys every widget has.
    enum BinaryKeys : unsigned {
        kBaseKeys = 0,
        kColourGroup = 1u << 0,
        kAdaptScreen = 1u << 1,
    };
    // One child of an options node: applies the key when it is a base key
    // (or one of `extra`) and answers whether it was.
    bool readBasicBinaryKey(ui::Widget* widget, StudioBinaryLoader* loader, StudioBinaryNode* child,
                            const std::string& key, const char* value, unsigned extra);
    // Calls fn(child, key, value) for each child of an options node, in
    // stored order.
    template <class Fn>
    void eachOption(StudioBinaryLoader* loader, StudioBinaryNode* options, Fn fn);
    // The walk of a reader whose own keys are `own`: the base keys (and
    // `extra`) first, then fn(child, key, value) for the rest.
    template <class Fn>
    void walkOptions(ui::Widget* widget, StudioBinaryLoader* loader, StudioBinaryNode* options,
                     unsigned extra, Fn own) {
        eachOption(loader, options,
                   [&](StudioBinaryNode* child, const std::string& key, const char* value) {
                       if (!readBasicBinaryKey(widget, loader, child, key, value, extra))
                           own(child, key, value);
                   });
    }
    void readBinaryLayoutParameter(ui::Widget* widget, StudioBinaryLoader* loader,
                                   StudioBinaryNode* parameter);

    std::function<int(const char*)> valueToInt;
    std::function<bool(const char*)> valueToBool;
    std::function<float(const char*)> valueToFloat;

    float _sizePercentX = 0.0f;
    float _sizePercentY = 0.0f;
    float _positionPercentX = 0.0f;
    float _positionPercentY = 0.0f;
    float _width = 0.0f;
    float _height = 0.0f;
    Color3B _color;
    uint8_t _opacity = 255;
    Vec2 _position;
    bool _isAdaptScreen = false;
    Vec2 _originalAnchorPoint;
};

template <class Fn>
void WidgetReader::eachOption(StudioBinaryLoader* loader, StudioBinaryNode* options, Fn fn) {
    const int count = options->getChildCount();
    for (int i = 0; i < count; ++i) {
        StudioBinaryNode* child = options->getChild(loader, i);
        if (!child) continue;
        const std::string key = child->getName(loader);
        fn(child, key, child->getValue(loader));
    }
}

}  // namespace studio
}  // namespace mosaic
