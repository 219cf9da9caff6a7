/*
 * Turns studio UI files, JSON or binary, into widgets. Both loaders remember the file's folder,
 * read the data, check the format version and hand the content to a properties reader that builds
 * the widgets; a missing file or refused content gives null. Constructing the single GUIReader
 * registers widget and reader classes with the ObjectFactory, and the name helpers map studio
 * names and live widgets to class names for it. The object also keeps callback objects and the
 * design size of each file.
 */
#include "engine/editor-support/studio/GUIReader.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "engine/editor-support/studio/ButtonReader.h"
#include "engine/editor-support/studio/CheckBoxReader.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/ImageViewReader.h"
#include "engine/editor-support/studio/LayoutReader.h"
#include "engine/editor-support/studio/ListViewReader.h"
#include "engine/editor-support/studio/LoadingBarReader.h"
#include "engine/editor-support/studio/PageViewReader.h"
#include "engine/editor-support/studio/ScrollViewReader.h"
#include "engine/editor-support/studio/SliderReader.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/editor-support/studio/TextAtlasReader.h"
#include "engine/editor-support/studio/TextBMFontReader.h"
#include "engine/editor-support/studio/TextFieldReader.h"
#include "engine/editor-support/studio/TextReader.h"
#include "engine/editor-support/studio/WidgetPropertiesReader.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace mosaic {
namespace studio {

namespace gui_reader {

GUIReader* s_guiReader = nullptr;

template <class T>
Ref* createWidgetOf() {
    return T::create();
}

// The widget classes whose readers can tell them apart, most derived first
// (a page view is a list view, a list view a scroll view, a scroll view a
// layout).
template <class T>
bool is(ui::Widget* widget) {
    return dynamic_cast<T*>(widget) != nullptr;
}

}  // namespace gui_reader

using namespace gui_reader;

// The first call constructs the reader and so registers the types below. If the allocation fails,
// null comes back and the next call tries again.
GUIReader* GUIReader::getInstance() {
    if (!s_guiReader) s_guiReader = new (std::nothrow) GUIReader();
    return s_guiReader;
}

GUIReader::GUIReader() {
    ObjectFactory* factory = ObjectFactory::getInstance();
    // Names are matched as strings with what getGUIClassName and getWidgetReaderClassName build,
    // so a new widget kind needs its widget entry, an entry with the Reader suffix and a test in
    // the widget overload.
    const ObjectFactory::TypeEntry entries[] = {
        {"ButtonReader", &ButtonReader::createInstance},
        {"CheckBoxReader", &CheckBoxReader::createInstance},
        {"SliderReader", &SliderReader::createInstance},
        {"ImageViewReader", &ImageViewReader::createInstance},
        {"LoadingBarReader", &LoadingBarReader::createInstance},
        {"TextAtlasReader", &TextAtlasReader::createInstance},
        {"TextReader", &TextReader::createInstance},
        {"TextBMFontReader", &TextBMFontReader::createInstance},
        {"TextFieldReader", &TextFieldReader::createInstance},
        {"LayoutReader", &LayoutReader::createInstance},
        {"PageViewReader", &PageViewReader::createInstance},
        {"ScrollViewReader", &ScrollViewReader::createInstance},
        {"ListViewReader", &ListViewReader::createInstance},
        {"Button", &createWidgetOf<ui::Button>},
        {"CheckBox", &createWidgetOf<ui::CheckBox>},
        {"ImageView", &createWidgetOf<ui::ImageView>},
        {"Text", &createWidgetOf<ui::Text>},
        {"TextAtlas", &createWidgetOf<ui::TextAtlas>},
        {"TextBMFont", &createWidgetOf<ui::TextBMFont>},
        {"LoadingBar", &createWidgetOf<ui::LoadingBar>},
        {"Slider", &createWidgetOf<ui::Slider>},
        {"TextField", &createWidgetOf<ui::TextField>},
        {"Layout", &createWidgetOf<ui::Layout>},
        {"ListView", &createWidgetOf<ui::ListView>},
        {"PageView", &createWidgetOf<ui::PageView>},
        {"ScrollView", &createWidgetOf<ui::ScrollView>},
    };
    for (const auto& entry : entries) factory->registerType(entry);
}

// Gives back the one reference that registerTypeAndCallBack holds for each class type.
GUIReader::~GUIReader() {
    for (auto& object : _parseObjects) object.second->release();
}

int GUIReader::getVersionInteger(const char* version) {
    if (!version) return 0;
    const std::string text = version;
    // Four single digits and three dots make seven characters; a shorter text such as 1.6.0 counts
    // as 0.
    if (text.size() < 7) return 0;
    int parts[4] = {0, 0, 0, 0};
    size_t start = 0;
    // Reads at most four parts; when the dots run out, the remaining parts stay 0. atoi stops at
    // the first character that is no digit, so a part such as 5b counts as 5.
    for (int& part : parts) {
        if (start > text.size()) break;
        const size_t dot = text.find('.', start);
        part = std::atoi(
            text.substr(start, dot == std::string::npos ? std::string::npos : dot - start).c_str());
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10 + parts[3];
}

void GUIReader::storeFileDesignSize(const char* fileName, const Size& size) {
    const std::string name = fileName ? fileName : "";
    // Both values share one map under the file name plus a suffix: ui.json is kept as ui.jsonwidth
    // and ui.jsonheight. Storing again replaces the old size.
    _fileDesignSizes[name + "width"] = Value(size.width);
    _fileDesignSizes[name + "height"] = Value(size.height);
}

Size GUIReader::getFileDesignSize(const char* fileName) const {
    const std::string name = fileName ? fileName : "";
    const auto width = _fileDesignSizes.find(name + "width");
    const auto height = _fileDesignSizes.find(name + "height");
    // A file with no stored size gives the zero size and no error.
    if (width == _fileDesignSizes.end() || height == _fileDesignSizes.end()) return Size::ZERO;
    return Size(width->second.asFloat(), height->second.asFloat());
}

// Maps alternative names to the class names registered in the constructor. Other names pass
// unchanged, so applying it twice gives the same result.
std::string GUIReader::getGUIClassName(const std::string& name) {
    if (name == "Panel") return "Layout";
    if (name == "TextArea" || name == "Label") return "Text";
    if (name == "TextButton") return "Button";
    if (name == "LabelAtlas") return "TextAtlas";
    if (name == "LabelBMFont") return "TextBMFont";
    return name;
}

// An object that is not a Widget comes back as null, so callers have to check the result.
ui::Widget* GUIReader::createGUI(const std::string& name) {
    Ref* object = ObjectFactory::getInstance()->createObject(getGUIClassName(name));
    return dynamic_cast<ui::Widget*>(object);
}

// The alias is resolved first, so Panel gives LayoutReader and not PanelReader.
std::string GUIReader::getWidgetReaderClassName(const std::string& name) {
    return getGUIClassName(name) + "Reader";
}

// A null widget gives an empty string, while a widget of none of the listed classes gets
// WidgetReader.
std::string GUIReader::getWidgetReaderClassName(ui::Widget* widget) {
    if (!widget) return std::string();
    if (is<ui::Button>(widget)) return "ButtonReader";
    if (is<ui::CheckBox>(widget)) return "CheckBoxReader";
    if (is<ui::ImageView>(widget)) return "ImageViewReader";
    if (is<ui::TextAtlas>(widget)) return "TextAtlasReader";
    if (is<ui::TextBMFont>(widget)) return "TextBMFontReader";
    if (is<ui::Text>(widget)) return "TextReader";
    if (is<ui::LoadingBar>(widget)) return "LoadingBarReader";
    if (is<ui::Slider>(widget)) return "SliderReader";
    if (is<ui::TextField>(widget)) return "TextFieldReader";
    // A page view is a list view: it is tested first, so it gets its own reader.
    if (is<ui::PageView>(widget)) return "PageViewReader";
    if (is<ui::ListView>(widget)) return "ListViewReader";
    if (is<ui::ScrollView>(widget)) return "ScrollViewReader";
    if (is<ui::Layout>(widget)) return "LayoutReader";
    return "WidgetReader";
}

WidgetReaderProtocol* GUIReader::createWidgetReaderProtocol(const std::string& name) {
    Ref* object = ObjectFactory::getInstance()->createObject(name);
    return dynamic_cast<WidgetReaderProtocol*>(object);
}

void GUIReader::setAnchorPointForWidget(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::getInstance()->applyAnchorPoint(widget, options);
}

void GUIReader::registerTypeAndCallBack(const std::string& classType, Ref* object,
                                        SEL_ParseEvent callback) {
    // A call without an object or a callback changes nothing, so it cannot clear an earlier entry.
    if (!object || !callback) return;
    // Retain comes before release: when the same object is registered again and the map holds its
    // last reference, releasing first would destroy it.
    object->retain();
    auto found = _parseObjects.find(classType);
    if (found != _parseObjects.end()) found->second->release();
    _parseObjects[classType] = object;
    _parseCallbacks[classType] = callback;
}

// Keeps the slash: ui/main/hud.json gives ui/main/, and a bare hud.json gives an empty folder.
// Only forward slashes count.
void GUIReader::setFolderOf(const char* fileName) {
    const std::string name = fileName ? fileName : "";
    const size_t slash = name.rfind('/');
    _filePath = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

ui::Widget* GUIReader::widgetFromJsonFile(const char* fileName) {
    // Has to run before createWidget, which is given _filePath; the folder stays changed even if
    // the load then fails.
    setFolderOf(fileName);
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForLoading(fileName ? fileName : "");
    if (path.empty()) return nullptr;
    const std::string text = files->getStringFromFile(path);
    rapidjson::Document document;
    // The iterative parser keeps deeply nested hostile text off the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        log("GUIReader: %s is not a JSON UI file", fileName ? fileName : "");
        // The load goes on with a plain null document, which the version lookup and the reader
        // then get.
        document.SetNull();
    }
    const char* version = DictionaryHelper::getInstance()->getStringValue(document, "version");
    std::unique_ptr<WidgetPropertiesReader> reader;
    // Versions from 250 up take the first reader. A missing version, or one that getVersionInteger
    // turns into 0, takes the second.
    if (version && getVersionInteger(version) > 249)
        reader.reset(new (std::nothrow) WidgetPropertiesReader0300());
    else
        reader.reset(new (std::nothrow) WidgetPropertiesReader0250());
    if (!reader) return nullptr;
    ui::Widget* widget = reader->createWidget(document, _filePath, fileName);
    // Asked only after createWidget has run, so a widget that was already built is not returned
    // when the reader refuses the file.
    return reader->isRefused() ? nullptr : widget;
}

ui::Widget* GUIReader::widgetFromBinaryFile(const char* fileName) {
    setFolderOf(fileName);
    FileUtils* files = FileUtils::getInstance();
    const Data data = files->getDataFromFile(files->fullPathForLoading(fileName ? fileName : ""));
    if (data.isNull()) return nullptr;

    StudioBinaryLoader loader;
    if (!loader.readBinaryBuffer(data.getBytes(), static_cast<size_t>(data.getSize()))) {
        log("GUIReader: %s is not a binary UI file", fileName ? fileName : "");
        return nullptr;
    }
    StudioBinaryNode* root = loader.getRootNode();
    const int rootType = root ? root->getType(&loader) : -1;
    // A missing root has type -1 and fails this test too, so the loop can use root without a null
    // check.
    if (rootType != 3 && rootType != 4) return nullptr;

    // Looks for the version among the root's direct children. The first one found decides the
    // result, and a file with none gives null.
    for (int i = 0; i < root->getChildCount(); ++i) {
        StudioBinaryNode* child = root->getChild(&loader, i);
        if (!child || std::string(child->getName(&loader)) != "version") continue;
        const char* version = child->getValue(&loader);
        // Binary files have one reader here, so 249 and below end the load instead of choosing
        // another reader as the JSON path does.
        if (!version || getVersionInteger(version) <= 249) return nullptr;
        std::unique_ptr<WidgetPropertiesReader> reader(new (std::nothrow)
                                                           WidgetPropertiesReader0300());
        if (!reader) return nullptr;
        ui::Widget* widget = reader->createWidgetFromBinary(&loader, root, fileName);
        return reader->isRefused() ? nullptr : widget;
    }
    return nullptr;
}

}  // namespace studio
}  // namespace mosaic
