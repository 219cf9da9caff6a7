#pragma once

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"

namespace mosaic {
namespace ui {
class Widget;
}
namespace studio {

class StudioBinaryLoader;
class StudioBinaryNode;
class WidgetReaderProtocol;

// Turns a UI file of the studio's UI editor (JSON text or the older binary
// tree) into a tree of widgets. While a file is read it holds that file's
// folder, which the widget readers put before local resource names.
class GUIReader : public Ref {
public:
    using SEL_ParseEvent = void (Ref::*)(const std::string& classType, ui::Widget* widget,
                                         const rapidjson::Value& customOptions);

    static GUIReader* getInstance();

    // The root widget of the file, or null when it cannot be read.
    ui::Widget* widgetFromJsonFile(const char* fileName);
    ui::Widget* widgetFromBinaryFile(const char* fileName);

    // "a.b.c.d" as a·1000 + b·100 + c·10 + d; 0 for texts under 7 characters.
    int getVersionInteger(const char* version);

    void storeFileDesignSize(const char* fileName, const Size& size);
    Size getFileDesignSize(const char* fileName) const;

    const std::string& getFilePath() const { return _filePath; }

    // Legacy class names mapped to the widget classes ("Panel" is "Layout").
    std::string getGUIClassName(const std::string& name);
    ui::Widget* createGUI(const std::string& name);
    std::string getWidgetReaderClassName(const std::string& name);
    // The reader of the nearest known class of the widget's dynamic type.
    std::string getWidgetReaderClassName(ui::Widget* widget);
    WidgetReaderProtocol* createWidgetReaderProtocol(const std::string& name);
    void setAnchorPointForWidget(ui::Widget* widget, const rapidjson::Value& options);

    // The hooks that custom widget classes receive their "customProperty"
    // document through.
    void registerTypeAndCallBack(const std::string& classType, Ref* object,
                                 SEL_ParseEvent callback);
    const std::map<std::string, SEL_ParseEvent>& getParseCallBackMap() const {
        return _parseCallbacks;
    }
    const std::map<std::string, Ref*>& getParseObjectMap() const { return _parseObjects; }

private:
    GUIReader();
    ~GUIReader() override;

    void setFolderOf(const char* fileName);

    std::string _filePath;
    ValueMap _fileDesignSizes;
    std::map<std::string, SEL_ParseEvent> _parseCallbacks;
    std::map<std::string, Ref*> _parseObjects;
};

}  // namespace studio
}  // namespace mosaic
