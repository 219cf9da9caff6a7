#pragma once

// Shared by the UI file tests: widgets read through the real readers in a
// running headless scene, options given as JSON text and turned into the
// binary tree by the same writer, and a description of a widget tree that
// the JSON and binary forms of one screen must both give.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ArmatureTestSupport.h"
#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/editor-support/studio/WidgetReader.h"
#include "engine/editor-support/studio/WidgetReaderProtocol.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/Widget.h"
#include "ui/UiTestSupport.h"

namespace mosaic {
namespace ui_file_test {

// The options of one widget as a JSON document.
inline std::unique_ptr<rapidjson::Document> jsonOptions(const std::string& text) {
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(text.c_str());
    if (document->HasParseError()) ADD_FAILURE() << "fixture options do not parse: " << text;
    return document;
}

// The same options as the root node of a binary tree.
class BinaryOptions {
public:
    explicit BinaryOptions(const std::string& json) : _file(armature_test::CsbWriter().fromJson(json)) {
        ok = _loader.readBinaryBuffer(reinterpret_cast<const unsigned char*>(_file.data()), _file.size());
    }
    studio::StudioBinaryLoader* loader() { return &_loader; }
    studio::StudioBinaryNode* root() { return _loader.getRootNode(); }
    bool ok = false;

private:
    std::string _file;
    studio::StudioBinaryLoader _loader;
};

// The reader registered for `className` (as the UI file reader finds it).
inline studio::WidgetReaderProtocol* readerFor(const std::string& className) {
    studio::GUIReader* gui = studio::GUIReader::getInstance();
    return gui->createWidgetReaderProtocol(gui->getWidgetReaderClassName(className));
}

// A new widget of the class, made by name as the UI file reader makes it.
inline ui::Widget* widgetFor(const std::string& className) {
    return studio::GUIReader::getInstance()->createGUI(className);
}

inline ui::Widget* readJson(const std::string& className, const std::string& options) {
    ui::Widget* widget = widgetFor(className);
    auto document = jsonOptions(options);
    if (widget) readerFor(className)->setPropsFromJsonDictionary(widget, *document);
    return widget;
}

inline ui::Widget* readBinary(const std::string& className, const std::string& options) {
    ui::Widget* widget = widgetFor(className);
    BinaryOptions binary(options);
    if (!binary.ok) ADD_FAILURE() << "binary options not made";
    if (widget && binary.ok) readerFor(className)->setPropsFromBinary(widget, binary.loader(), binary.root());
    return widget;
}

// One line per widget, children indented: what two readings of one screen
// must agree on.
inline void describe(Node* node, std::ostringstream& out, int depth = 0) {
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (!widget) return;
    char line[512];
    const Color3B color = widget->getColor();
    std::snprintf(line, sizeof line,
                  "%*s%s name=%s tag=%d action=%d pos=(%.2f,%.2f) size=(%.2f,%.2f) anchor=(%.2f,%.2f) "
                  "scale=(%.2f,%.2f) rot=%.2f color=(%d,%d,%d) opacity=%d visible=%d z=%d touch=%d\n",
                  depth * 2, "", widget->getDescription().c_str(), widget->getName().c_str(), widget->getTag(),
                  widget->getActionTag(), widget->getPositionX(), widget->getPositionY(),
                  widget->getContentSize().width, widget->getContentSize().height, widget->getAnchorPoint().x,
                  widget->getAnchorPoint().y, widget->getScaleX(), widget->getScaleY(), widget->getRotation(),
                  color.r, color.g, color.b, widget->getOpacity(), widget->isVisible() ? 1 : 0,
                  widget->getLocalZOrder(), widget->isTouchEnabled() ? 1 : 0);
    out << line;
    for (Node* child : widget->getChildren()) describe(child, out, depth + 1);
}

inline std::string describe(Node* node) {
    std::ostringstream out;
    describe(node, out);
    return out.str();
}

// The images the UI file fixtures name, 20 × 20 of one colour each, into
// `dir`.
inline void writeScreenImages(const std::string& dir) {
    const struct {
        const char* name;
        testing::NodeTestPixel colour;
    } images[] = {{"red.png", {255, 0, 0, 255}}, {"green.png", {0, 255, 0, 255}}, {"blue.png", {0, 0, 255, 255}}};
    for (const auto& image : images) {
        const std::string made = uitest::uiTestPng(std::string("studio-ui-") + image.name, 20, 20, image.colour);
        armature_test::writeWhole(dir + image.name, armature_test::readWhole(made));
    }
}

// A running scene for the readers: widgets read here are on stage, so
// percent rules and drawing work as in the game.
class StudioUiTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        uitest::UiSceneTest::SetUp();
        // The pictures the rows name by their full names are the game's:
        // their folder is a search root (a name outside every root is refused).
        searchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(testing::nodeTestTmpPath(""));
        studio::ActionManagerEx::getInstance()->releaseActions();
        // Starts with no UI file folder: reading a name without a folder
        // sets it (the file need not exist).
        studio::GUIReader::getInstance()->widgetFromJsonFile("none.json");
    }
    void TearDown() override {
        studio::ActionManagerEx::getInstance()->releaseActions();
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        uitest::UiSceneTest::TearDown();
    }
    std::vector<std::string> searchPaths;
};

}  // namespace ui_file_test
}  // namespace mosaic
