#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/foundation/Ref.h"

namespace mosaic {
namespace ui {
class Widget;
}
namespace studio {

class StudioBinaryLoader;
class StudioBinaryNode;
class WidgetReaderProtocol;

// Reads one UI document into a widget tree. One object is made per document
// and dropped when the document is done; the version of the file picks the
// kind.
//
// Every tree builder bounds its walk: JSON nesting and binary children
// offsets (which may point back at an ancestor) cannot make it recurse
// without end or visit an exponential number of nodes.
class WidgetPropertiesReader : public Ref {
public:
    // Deeper trees are refused; no editor makes them.
    static constexpr int kMaxDepth = 64;
    // Binary files whose children lists, followed as offsets, reach more
    // widgets than this are refused.
    static constexpr int kMaxWidgets = 20000;

    ~WidgetPropertiesReader() override = default;

    virtual ui::Widget* createWidget(const rapidjson::Value& document, const std::string& folder,
                                     const char* fileName) = 0;
    virtual ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& element) = 0;
    virtual void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader,
                                                        ui::Widget* widget,
                                                        const rapidjson::Value& options) = 0;
    virtual void setPropsForAllCustomWidgetFromJsonDictionary(
        const std::string& classType, ui::Widget* widget,
        const rapidjson::Value& customOptions) = 0;
    virtual ui::Widget* createWidgetFromBinary(StudioBinaryLoader* loader, StudioBinaryNode* root,
                                               const char* fileName) = 0;
    virtual ui::Widget* widgetFromBinary(StudioBinaryLoader* loader, StudioBinaryNode* node) = 0;
    virtual void setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                StudioBinaryLoader* loader,
                                                StudioBinaryNode* options) = 0;

    // True when a walk went past kMaxDepth or kMaxWidgets: the tree is refused.
    bool isRefused() const { return _refused; }

protected:
    // Loads the sprite sheets, stores the design size and builds the tree of
    // a JSON document; shared by both versions.
    ui::Widget* createWidgetFromDocument(const rapidjson::Value& document,
                                         const std::string& folder, const char* fileName);
    // Counts one more widget at `depth`; false (and the tree refused) past
    // the bounds.
    bool enter(int depth);

    std::string _filePath;
    int _depth = 0;
    int _widgets = 0;
    bool _refused = false;
};

// Files before version 250: every widget kind has its own keys.
class WidgetPropertiesReader0250 : public WidgetPropertiesReader {
public:
    ui::Widget* createWidget(const rapidjson::Value& document, const std::string& folder,
                             const char* fileName) override;
    ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& element) override;
    void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol*, ui::Widget*,
                                                const rapidjson::Value&) override {}
    void setPropsForAllCustomWidgetFromJsonDictionary(const std::string&, ui::Widget*,
                                                      const rapidjson::Value&) override {}
    ui::Widget* createWidgetFromBinary(StudioBinaryLoader*, StudioBinaryNode*,
                                       const char*) override {
        return nullptr;
    }
    ui::Widget* widgetFromBinary(StudioBinaryLoader*, StudioBinaryNode*) override {
        return nullptr;
    }
    void setPropsForAllWidgetFromBinary(WidgetReaderProtocol*, ui::Widget*, StudioBinaryLoader*,
                                        StudioBinaryNode*) override {}

    virtual void setPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                     const rapidjson::Value& options);
    virtual void setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                          const rapidjson::Value& options);
    virtual void setPropsForButtonFromJsonDictionary(ui::Widget* widget,
                                                     const rapidjson::Value& options);
    virtual void setPropsForCheckBoxFromJsonDictionary(ui::Widget* widget,
                                                       const rapidjson::Value& options);
    virtual void setPropsForImageViewFromJsonDictionary(ui::Widget* widget,
                                                        const rapidjson::Value& options);
    virtual void setPropsForLabelFromJsonDictionary(ui::Widget* widget,
                                                    const rapidjson::Value& options);
    virtual void setPropsForLabelAtlasFromJsonDictionary(ui::Widget* widget,
                                                         const rapidjson::Value& options);
    virtual void setPropsForLabelBMFontFromJsonDictionary(ui::Widget* widget,
                                                          const rapidjson::Value& options);
    virtual void setPropsForLoadingBarFromJsonDictionary(ui::Widget* widget,
                                                         const rapidjson::Value& options);
    virtual void setPropsForSliderFromJsonDictionary(ui::Widget* widget,
                                                     const rapidjson::Value& options);
    virtual void setPropsForTextFieldFromJsonDictionary(ui::Widget* widget,
                                                        const rapidjson::Value& options);
    virtual void setPropsForLayoutFromJsonDictionary(ui::Widget* widget,
                                                     const rapidjson::Value& options);
    virtual void setPropsForScrollViewFromJsonDictionary(ui::Widget* widget,
                                                         const rapidjson::Value& options);

private:
    ui::Widget* widgetFromElement(const rapidjson::Value& element, int depth);
};

// Files of version 250 and later, JSON and binary: each class's options go
// to the widget reader registered for it.
class WidgetPropertiesReader0300 : public WidgetPropertiesReader {
public:
    ui::Widget* createWidget(const rapidjson::Value& document, const std::string& folder,
                             const char* fileName) override;
    ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& element) override;
    void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                const rapidjson::Value& options) override;
    void setPropsForAllCustomWidgetFromJsonDictionary(
        const std::string& classType, ui::Widget* widget,
        const rapidjson::Value& customOptions) override;
    ui::Widget* createWidgetFromBinary(StudioBinaryLoader* loader, StudioBinaryNode* root,
                                       const char* fileName) override;
    ui::Widget* widgetFromBinary(StudioBinaryLoader* loader, StudioBinaryNode* node) override;
    void setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                        StudioBinaryLoader* loader,
                                        StudioBinaryNode* options) override;

    // Attaches a child read from a file: a page of a page view, an item of a
    // list view, else a child (moved by the parent's anchor offset when the
    // parent is not a layout).
    static void attachChild(ui::Widget* parent, ui::Widget* child);

private:
    ui::Widget* widgetFromElement(const rapidjson::Value& element, int depth);
    ui::Widget* widgetFromBinaryNode(StudioBinaryLoader* loader, StudioBinaryNode* node, int depth);
};

}  // namespace studio
}  // namespace mosaic
