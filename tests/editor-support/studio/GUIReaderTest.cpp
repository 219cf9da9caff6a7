/*
 * Feeds JSON and binary UI documents to the shared GUIReader and checks the widget trees that come
 * back. Tests put a document together as JSON text, write it to a scratch folder as it is or
 * converted by CsbWriter, and load it by path, often running the same text through both forms. The
 * version in a document decides which set of defaults and class names applies, and several cases
 * pin those differences. The last group feeds damaged, deep or cyclic input, which has to end in
 * null or in default values. The reader keeps its file path and design sizes between calls, so a
 * test that asks for them loads its own file first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "UiFileTestSupport.h"
#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/ActionObject.h"
#include "engine/foundation/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace mosaic;
using namespace mosaic::ui;
using namespace mosaic::ui_file_test;
using mosaic::studio::GUIReader;

namespace gui_reader_test {

// --- The version integer --------------------------------------------------

struct VersionCase {
    const char* text;
    int expected;
};

// Needs no scratch folder or scene, since the conversion works on the text alone.
class VersionInteger : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionInteger, FourDottedNumbers) {
    EXPECT_EQ(GUIReader::getInstance()->getVersionInteger(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(GUIReader, VersionInteger,
                         mosaic_params::Values(VersionCase{"1.6.0.0", 1600}, VersionCase{"0.2.4.0", 240},
                                           VersionCase{"1.0.0.0", 1000}, VersionCase{"0.2.5.0", 250},
                                           VersionCase{"2.1.3.4", 2134}, VersionCase{"1.0.0", 0},
                                           VersionCase{"123456", 0}, VersionCase{"", 0},
                                           VersionCase{"1.2.3.4.5", 1234}, VersionCase{"12.0.0.0", 12000},
                                           VersionCase{"1.2", 0}, VersionCase{"1234567", 1234567 * 1000}));

// --- Whole files ----------------------------------------------------------

class GUIReaderFiles : public StudioUiTest {
protected:
    // The base has to be called by hand, or the preparation in StudioUiTest would be skipped. The
    // folder comes next because the images are written into it.
    void SetUp() override {
        StudioUiTest::SetUp();
        dir = armature_test::scratchDir("gui_reader");
        writeScreenImages(dir);
    }
    // A JSON UI file in the scratch folder; its path.
    std::string jsonFile(const std::string& name, const std::string& text) {
        armature_test::writeWhole(dir + name, text);
        return dir + name;
    }
    // The binary form of the same document.
    std::string binaryFile(const std::string& name, const std::string& json, bool compress = false) {
        // Takes the same JSON text as the other form, so one document can be tested both ways.
        // CsbWriter turns it into bytes, compressed only on request.
        armature_test::writeWhole(dir + name, armature_test::CsbWriter().fromJson(json, compress));
        return dir + name;
    }
    // Each call overwrites the same ui.json. A test that asks for the design size afterwards has
    // to use dir + "ui.json", the path that was loaded.
    Widget* readJsonText(const std::string& text) {
        return GUIReader::getInstance()->widgetFromJsonFile(jsonFile("ui.json", text).c_str());
    }
    Widget* readBinaryText(const std::string& text) {
        return GUIReader::getInstance()->widgetFromBinaryFile(binaryFile("ui.csb", text).c_str());
    }

    // Names are appended to it directly, so it has to end with a slash.
    std::string dir;
};

// Puts a document together in a fixed order: version, extra keys, tree. The extra text is pasted
// in as it stands and must end with its own comma, as in "designWidth": 0 followed by ", ". A null
// version leaves the key out altogether, which is not the same as an empty one.
std::string document(const char* version, const std::string& tree, const std::string& extra = "") {
    std::string out = "{";
    if (version) out += std::string(R"("version": ")") + version + R"(", )";
    return out + extra + R"("widgetTree": )" + tree + "}";
}

// A minimal element per version: the versions' defaults differ.
struct VersionedCase {
    const char* name;
    const char* version;  // null: no version key
    const char* element;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The root may
    // be null, because some cases expect no widget.
    void (*check)(Widget* root);
};

std::ostream& operator<<(std::ostream& out, const VersionedCase& c) { return out << c.name; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class VersionedDefaults : public GUIReaderFiles, public ::testing::WithParamInterface<VersionedCase> {};

TEST_P(VersionedDefaults, TheVersionPicksTheReader) {
    Widget* root = readJsonText(document(GetParam().version, GetParam().element));
    GetParam().check(root);
}

const VersionedCase kVersionedCases[] = {
    {"CurrentTextDefaults", "1.0.0.0", R"({"classname": "Text", "options": {}})",
     [](Widget* root) {
         auto* text = dynamic_cast<Text*>(root);
         ASSERT_NE(text, nullptr);
         EXPECT_EQ(text->getString(), "Text Label");
         EXPECT_FLOAT_EQ(text->getFontSize(), 20.0f);
     }},
    {"OldLabelDefaults", "0.2.4.0", R"({"classname": "Label", "options": {}})",
     [](Widget* root) {
         auto* text = dynamic_cast<Text*>(root);
         ASSERT_NE(text, nullptr);
         EXPECT_EQ(text->getString(), "");
     }},
    {"NoVersionIsOld", nullptr, R"({"classname": "Label", "options": {"fontName": "Sans"}})",
     [](Widget* root) {
         auto* text = dynamic_cast<Text*>(root);
         ASSERT_NE(text, nullptr);
         EXPECT_EQ(text->getString(), "");
         // The empty text is a default, but the font name was given, so the options were really
         // read.
         EXPECT_EQ(text->getFontName(), "Sans");
     }},
    {"CurrentLoadingBarIsFull", "1.6.0.0", R"({"classname": "LoadingBar", "options": {}})",
     [](Widget* root) { EXPECT_FLOAT_EQ(dynamic_cast<LoadingBar*>(root)->getPercent(), 100.0f); }},
    {"OldLoadingBarIsEmpty", "0.2.4.0", R"({"classname": "LoadingBar", "options": {}})",
     [](Widget* root) { EXPECT_FLOAT_EQ(dynamic_cast<LoadingBar*>(root)->getPercent(), 0.0f); }},
    {"OldCheckBoxReadsSelectedState", "0.2.4.0", R"({"classname": "CheckBox", "options": {"selectedState": true}})",
     [](Widget* root) { EXPECT_TRUE(dynamic_cast<CheckBox*>(root)->isSelected()); }},
    {"CurrentCheckBoxIgnoresSelectedState", "1.0.0.0",
     R"({"classname": "CheckBox", "options": {"selectedState": true}})",
     [](Widget* root) { EXPECT_FALSE(dynamic_cast<CheckBox*>(root)->isSelected()); }},
    {"OldDragPanelIsAScrollView", "0.2.4.0",
     R"({"classname": "DragPanel", "options": {"innerWidth": 300, "innerHeight": 100, "direction": 2.9}})",
     [](Widget* root) {
         auto* scroll = dynamic_cast<ScrollView*>(root);
         ASSERT_NE(scroll, nullptr);
         EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 100));
         // A direction written as the fraction 2.9 is accepted and gives a horizontal view.
         EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::HORIZONTAL);
     }},
    {"OldUnknownClassIsNoWidget", "0.2.4.0", R"({"classname": "Layout", "options": {}})",
     [](Widget* root) { EXPECT_EQ(root, nullptr); }},
    {"CurrentLegacyNames", "1.0.0.0", R"({"classname": "LabelBMFont", "options": {}})",
     [](Widget* root) { EXPECT_EQ(root->getDescription(), "TextBMFont"); }},
    {"CurrentUnknownClassIsNoWidget", "1.0.0.0", R"({"classname": "Nothing", "options": {}})",
     [](Widget* root) { EXPECT_EQ(root, nullptr); }},
    {"OldWidthOnlyKeepsScale", "0.2.4.0",
     R"({"classname": "Panel", "options": {"width": 30, "height": 20, "colorR": 9}})",
     [](Widget* root) {
         // Only some keys are given: the size and the red part are taken, the name falls back to
         // "default", and the missing scale has to stay 1. Read as 0, it would make the widget
         // vanish.
         EXPECT_EQ(root->getContentSize(), Size(30, 20));
         EXPECT_EQ(root->getName(), "default");
         EXPECT_EQ(root->getColor().r, 9);
         EXPECT_FLOAT_EQ(root->getScaleX(), 1.0f);
     }},
    {"OldMergedTexturesAreFrames", "0.2.4.0",
     R"({"classname": "ImageView", "options": {"fileName": "none.png", "useMergedTexture": true}})",
     [](Widget* root) { EXPECT_NE(dynamic_cast<ImageView*>(root), nullptr); }},
};

// Names each test after its case, so the names in the table have to be unique.
INSTANTIATE_TEST_SUITE_P(GUIReader, VersionedDefaults, mosaic_params::ValuesIn(kVersionedCases),
                         [](const ::testing::TestParamInfo<VersionedCase>& info) { return info.param.name; });

// None of these files is written, so the loads find nothing and their results are ignored. The
// folder is stored all the same, and a path without a folder has to clear the one left by the call
// before.
TEST_F(GUIReaderFiles, FolderOfTheFileWithItsSlash) {
    GUIReader::getInstance()->widgetFromJsonFile("a/b/c.json");
    EXPECT_EQ(GUIReader::getInstance()->getFilePath(), "a/b/");
    GUIReader::getInstance()->widgetFromJsonFile("c.json");
    EXPECT_EQ(GUIReader::getInstance()->getFilePath(), "");
    GUIReader::getInstance()->widgetFromBinaryFile("x/y.csb");
    EXPECT_EQ(GUIReader::getInstance()->getFilePath(), "x/");
}

// A design width of 0 has two effects that differ. The size remembered for the file becomes that
// of the window, 200 × 200, but the root layout is given the raw 0 × 640 from the document.
TEST_F(GUIReaderFiles, DesignWidthZeroStoresTheWindowAndSizesTheRootLayout) {
    const std::string path = jsonFile(
        "design.json", document("1.0.0.0", R"({"classname": "Panel", "options": {}})",
                                R"("designWidth": 0, "designHeight": 640, )"));
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile(path.c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize(path.c_str()), Size(200, 200));
    EXPECT_EQ(root->getContentSize(), Size(0, 640));
}

// The design size of 300 × 100 is remembered for the file but not given to the button. With
// ignoreSize off the button does not size itself by its content either, so with no width or height
// in the options it stays at 0 × 0.
TEST_F(GUIReaderFiles, ARootThatIsNoLayoutKeepsItsZeroSize) {
    Widget* root = readJsonText(document("1.0.0.0", R"({"classname": "Button", "options": {"ignoreSize": false}})",
                                         R"("designWidth": 300, "designHeight": 100, )"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(0, 0));
    EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize((dir + "ui.json").c_str()), Size(300, 100));
}

// The order of keys matters in the binary form: when the reader reaches the tree, it has not met
// the width yet. It falls back to the window's 200 × 200 and not to 90 × 50. The text is written
// out by hand because document() puts extra keys before the tree.
TEST_F(GUIReaderFiles, BinaryDesignWidthAfterTheTreeFallsBackToTheWindow) {
    const std::string path = binaryFile(
        "late.csb", R"({"version": "1.0.0.0", "designHeight": 50,
                        "widgetTree": {"classname": "Panel", "options": {}, "children": []},
                        "designWidth": 90})");
    Widget* root = GUIReader::getInstance()->widgetFromBinaryFile(path.c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize(path.c_str()), Size(200, 200));
}

// Differs from JSON, where a missing version selects the old reader. The last line is the control:
// the same tree with a current version is read, so it is the version that makes the others fail.
TEST_F(GUIReaderFiles, BinaryWithoutVersionOrOlderIsNotRead) {
    const std::string tree = R"("widgetTree": {"classname": "Panel", "options": {}, "children": []})";
    EXPECT_EQ(readBinaryText("{" + tree + "}"), nullptr);
    EXPECT_EQ(readBinaryText(R"({"version": "0.2.4.0", )" + tree + "}"), nullptr);
    EXPECT_NE(readBinaryText(R"({"version": "1.0.0.0", )" + tree + "}"), nullptr);
}

// The sheets a file lists are loaded before its widgets, so a widget can
// name one of their frames: beside the file in JSON, as stored in binary.
TEST_F(GUIReaderFiles, ListedSheetsAreLoadedBeforeTheWidgets) {
    armature_test::writeSheet(dir, "parts");
    const std::string tree =
        R"({"classname": "ImageView", "options": {"fileNameData": {"path": "piece.png", "plistFile": "",
            "resourceType": 1}}, "children": []})";
    for (bool binary : {false, true}) {
        // Emptied in each pass. Otherwise the frame loaded by the JSON pass would still be there,
        // and the binary pass would succeed without loading its sheet.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        const std::string sheet = binary ? dir + "parts.plist" : std::string("parts.plist");
        const std::string text = document("1.0.0.0", tree, R"("textures": [")" + sheet + R"("], )");
        Widget* root = binary ? readBinaryText(text) : readJsonText(text);
        ASSERT_NE(root, nullptr) << binary;
        EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("piece.png"), nullptr) << binary;
        // The size is that of the frame, which shows that the widget really used it and that it
        // was not loaded too late.
        EXPECT_EQ(root->getContentSize(), Size(8, 8)) << binary;
    }
}

// How a child joins its parent, in both forms.
struct AttachCase {
    const char* name;
    // A fragment without braces, because the test adds the children to the same object.
    const char* parent;  // classname and options of the parent
    const char* child;   // options of an ImageView child
    void (*check)(Widget* parent);
};

std::ostream& operator<<(std::ostream& out, const AttachCase& c) { return out << c.name; }

// The bool chooses the form, true for binary, so each rule is checked in both.
class AttachRules : public GUIReaderFiles, public ::testing::WithParamInterface<std::tuple<AttachCase, bool>> {};

// Wraps the parent fragment and one image child into a current document. The attaching is done by
// the reader, and the check only sees the finished parent.
TEST_P(AttachRules, ChildrenJoinByTheParentsKind) {
    const AttachCase& c = std::get<0>(GetParam());
    const bool binary = std::get<1>(GetParam());
    const std::string text = R"({"version": "1.0.0.0", "widgetTree": {)" + std::string(c.parent) +
                             R"(, "children": [{"classname": "ImageView", "options": )" + c.child +
                             R"(, "children": []}]}})";
    Widget* root = binary ? readBinaryText(text) : readJsonText(text);
    ASSERT_NE(root, nullptr);
    c.check(root);
}

// Page views and list views take the child as a page or item. A button shifts it by the button's
// anchor, and a layout leaves it where it is.
const AttachCase kAttachCases[] = {
    {"PageViewMakesAPage",
     R"("classname": "PageView", "options": {"width": 50, "height": 50, "ignoreSize": false})",
     R"({"name": "page", "width": 50, "height": 50})",
     [](Widget* root) {
         auto* pages = dynamic_cast<PageView*>(root);
         ASSERT_NE(pages, nullptr);
         // Ends the check when the list is empty, since at(0) below needs an element.
         ASSERT_EQ(pages->getItems().size(), 1u);
         EXPECT_EQ(pages->getItems().at(0)->getName(), "page");
     }},
    {"ListViewMakesAnItem", R"("classname": "ListView", "options": {"width": 50, "height": 50})",
     R"({"name": "item"})",
     [](Widget* root) {
         auto* list = dynamic_cast<ListView*>(root);
         ASSERT_NE(list, nullptr);
         ASSERT_EQ(list->getItems().size(), 1u);
         EXPECT_EQ(list->getItems().at(0)->getName(), "item");
     }},
    {"ButtonMovesTheChildByItsAnchor",
     R"("classname": "Button", "options": {"ignoreSize": false, "width": 40, "height": 20})",
     R"({"name": "child", "x": 3, "y": 4})",
     [](Widget* root) {
         Widget* child = dynamic_cast<Widget*>(root->getChildByName("child"));
         ASSERT_NE(child, nullptr);
         EXPECT_EQ(child->getPosition(), Vec2(23, 14));  // (3, 4) + the anchor (0.5, 0.5) of 40 × 20
     }},
    {"ButtonMovesAPercentChildsPercent",
     R"("classname": "Button", "options": {"ignoreSize": false, "width": 40, "height": 20})",
     R"({"name": "child", "positionType": 1, "positionPercentX": 0.25, "positionPercentY": 0})",
     [](Widget* root) {
         Widget* child = dynamic_cast<Widget*>(root->getChildByName("child"));
         ASSERT_NE(child, nullptr);
         // The shift is made in the child's own unit: 0.25 + 0.5 = 0.75 across and 0 + 0.5 = 0.5
         // up, with no pixels involved.
         EXPECT_FLOAT_EQ(child->getPositionPercent().x, 0.75f);
         EXPECT_FLOAT_EQ(child->getPositionPercent().y, 0.5f);
     }},
    {"LayoutKeepsTheChildWhereItIs",
     R"("classname": "Panel", "options": {"width": 40, "height": 20, "anchorPointX": 0.5, "anchorPointY": 0.5})",
     R"({"name": "child", "x": 3, "y": 4})",
     [](Widget* root) {
         Widget* child = dynamic_cast<Widget*>(root->getChildByName("child"));
         ASSERT_NE(child, nullptr);
         // The panel has the same size and anchor as the buttons above, so a shift applied by
         // mistake would show as (23, 14).
         EXPECT_EQ(child->getPosition(), Vec2(3, 4));
     }},
};

// Five cases in two forms make ten tests, with names such as PageViewMakesAPageJson and
// PageViewMakesAPageBinary. The suffix keeps the two apart, as names must not repeat.
INSTANTIATE_TEST_SUITE_P(GUIReader, AttachRules, ::testing::Combine(mosaic_params::ValuesIn(kAttachCases), mosaic_params::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<AttachCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Binary" : "Json");
                         });

// A widget class the readers do not know, derived from a button.
class FancyButton : public Button {
public:
    // The object factory stores a function that takes nothing and returns a Ref, so this wraps the
    // typed create().
    static Ref* createInstance() { return create(); }
    // Hides the button's own create(), which would make a plain Button. The new object goes to the
    // autorelease pool only once init() has succeeded. Until then nobody else owns it, so a failed
    // one is deleted directly.
    static FancyButton* create() {
        auto* button = new FancyButton();
        if (button->init()) {
            button->autorelease();
            return button;
        }
        delete button;
        return nullptr;
    }
};

class FancyHook : public Ref {
public:
    // Records what the reader passes so that the test can compare it afterwards. The signature has
    // to match the reader's callback type.
    void parse(const std::string& classType, Widget* widget, const rapidjson::Value& custom) {
        seenClass = classType;
        seenWidget = widget;
        // The checks run in this order because RapidJSON may look up members only on an object and
        // read an int only from an int. A result of -1 means that the hook ran without a usable
        // level, while 0 means that it never ran.
        seenLevel = custom.IsObject() && custom.HasMember("level") && custom["level"].IsInt()
                        ? custom["level"].GetInt()
                        : -1;
    }
    std::string seenClass;
    // Kept for comparison only; the hook does not own the widget.
    Widget* seenWidget = nullptr;
    int seenLevel = 0;
};

// The reader does not know FancyButton, so it has to find the reader of the class it derives from.
// The font size proves that this happened, and the hook proves that the custom data arrives along
// with the finished widget.
TEST_F(GUIReaderFiles, CustomClassesGetTheirBaseReaderAndTheirHook) {
    ObjectFactory::getInstance()->registerType(ObjectFactory::TypeEntry("FancyButton", &FancyButton::createInstance));
    auto* hook = new FancyHook();
    // The cast turns a member function of FancyHook into one of Ref, which the reader can store.
    // Calling it is valid only on an object that really is a FancyHook, so the hook and the
    // function have to be registered as a pair.
    GUIReader::getInstance()->registerTypeAndCallBack(
        "FancyButton", hook, static_cast<GUIReader::SEL_ParseEvent>(&FancyHook::parse));
    // The custom property is a string that contains JSON, hence the escaped quotes. The hook
    // receives it already parsed, as an object with the level 7.
    const std::string options = R"({"name": "fancy", "fontSize": 30, "customProperty": "{\"level\": 7}"})";
    for (bool binary : {false, true}) {
        // Cleared before each read, so the binary pass cannot pass on the pointer left by the JSON
        // one.
        hook->seenWidget = nullptr;
        const std::string text = R"({"version": "1.0.0.0", "widgetTree": {"classname": "FancyButton", "options": )" +
                                 options + R"(, "children": []}})";
        Widget* root = binary ? readBinaryText(text) : readJsonText(text);
        ASSERT_NE(dynamic_cast<FancyButton*>(root), nullptr) << binary;
        EXPECT_EQ(root->getName(), "fancy");
        EXPECT_FLOAT_EQ(dynamic_cast<Button*>(root)->getTitleFontSize(), 30.0f);  // the button reader's key
        EXPECT_EQ(hook->seenClass, "FancyButton");
        EXPECT_EQ(hook->seenWidget, root);
        EXPECT_EQ(hook->seenLevel, 7);
    }
    // Gives up the reference that came with new, after the last read that calls the hook.
    hook->release();
}

// The reader of a widget by its dynamic type: the most derived known class
// wins (a page view is a list view, a list view a scroll view, ...).
TEST_F(GUIReaderFiles, ReaderNamesFollowTheDynamicType) {
    // Derived classes stand next to their bases here, so a check made in the wrong order would
    // show: a page view tested for ScrollView first would get the wrong reader. "Panel" is another
    // name for a layout and shares its reader.
    const struct {
        const char* className;
        const char* reader;
    } rows[] = {{"Button", "ButtonReader"},         {"CheckBox", "CheckBoxReader"},
                {"ImageView", "ImageViewReader"},   {"TextAtlas", "TextAtlasReader"},
                {"TextBMFont", "TextBMFontReader"}, {"Text", "TextReader"},
                {"LoadingBar", "LoadingBarReader"}, {"Slider", "SliderReader"},
                {"TextField", "TextFieldReader"},   {"PageView", "PageViewReader"},
                {"ListView", "ListViewReader"},     {"ScrollView", "ScrollViewReader"},
                {"Layout", "LayoutReader"},         {"Panel", "LayoutReader"}};
    GUIReader* gui = GUIReader::getInstance();
    for (const auto& row : rows) {
        Widget* widget = gui->createGUI(row.className);
        ASSERT_NE(widget, nullptr) << row.className;
        EXPECT_EQ(gui->getWidgetReaderClassName(widget), row.reader) << row.className;
    }
    EXPECT_EQ(gui->getWidgetReaderClassName(Widget::create()), "WidgetReader");
    // The cast selects the overload that takes a widget. Null gives an empty name. The next line
    // uses the overload that takes a class name, where "TextButton" leads to the button reader.
    EXPECT_EQ(gui->getWidgetReaderClassName(static_cast<Widget*>(nullptr)), "");
    EXPECT_EQ(gui->getWidgetReaderClassName(std::string("TextButton")), "ButtonReader");
}

// --- Hostile files --------------------------------------------------------

TEST_F(GUIReaderFiles, TextThatIsNoJsonGivesNoWidget) {
    for (const char* text : {"", "{", "not json", R"({"version": "1.0.0.0", "widgetTree": )", "[1, 2"}) {
        EXPECT_EQ(readJsonText(text), nullptr) << text;
    }
}

// The text is valid JSON, but its values have the wrong types. Unlike a syntax error this does not
// lose the tree: the name 4 becomes "default", the tag [1] becomes 0, and the children, given as
// an object and not a list, are left out.
TEST_F(GUIReaderFiles, WrongTypesReadAsDefaults) {
    Widget* root = readJsonText(R"({"version": "1.0.0.0", "textures": "x", "designWidth": "wide",
        "widgetTree": {"classname": "Panel", "options": {"width": "a", "tag": [1], "name": 4,
                       "layoutParameter": 2, "backGroundImageData": 5},
                       "children": {"classname": "Button"}}, "animation": []})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "default");
    EXPECT_EQ(root->getTag(), 0);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(GUIReaderFiles, DeepTreesAreRefused) {
    std::string tree = R"({"classname": "Panel", "options": {}})";
    // Wraps the tree from the inside out, so the result is 101 panels, each inside the next. Both
    // forms refuse the whole document and do not return a shortened tree. The test does not say
    // where the limit lies.
    for (int i = 0; i < 100; ++i)
        tree = R"({"classname": "Panel", "options": {}, "children": [)" + tree + "]}";
    EXPECT_EQ(readJsonText(document("1.0.0.0", tree)), nullptr);
    EXPECT_EQ(readBinaryText(document("1.0.0.0", tree)), nullptr);
    // A shallow tree of the same kind is read.
    EXPECT_NE(readJsonText(document("1.0.0.0", R"({"classname": "Panel", "options": {}, "children": []})")), nullptr);
}

// Copies the bytes because the position may not be aligned for a direct read. The caller has to
// make sure that four bytes are left at that position.
uint32_t readU32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

TEST_F(GUIReaderFiles, ChildrenThatPointBackAtTheirParentAreRefused) {
    // Node 2 is the widget element, node 5 its "children" list (the writer
    // lays records out breadth first). Point the list back at the element.
    std::string bytes = armature_test::CsbWriter().fromJson(
        R"({"version": "1.0.0.0", "widgetTree": {"classname": "Panel", "options": {}, "children": []}})");
    // The nodes begin after the first 88 bytes and a block whose length is stored at byte 80. Each
    // record takes 16 bytes, so node 5 starts 80 bytes into the node area.
    const size_t nodeArea = 88 + readU32(bytes, 80);
    const size_t list = nodeArea + 5 * 16;
    // Has to come before the writes below, which would otherwise go past the end of the string if
    // the layout changed.
    ASSERT_LE(list + 16, bytes.size());
    // The list was empty. It now has one child, whose offset 2 * 16 = 32 is the place of the
    // widget element within the node area. Following the children from there would never end.
    bytes[list + 4] = 1;
    const uint32_t element = 2 * 16;
    std::memcpy(&bytes[list + 12], &element, 4);
    armature_test::writeWhole(dir + "cycle.csb", bytes);
    EXPECT_EQ(GUIReader::getInstance()->widgetFromBinaryFile((dir + "cycle.csb").c_str()), nullptr);
}

// Starts from a compressed file that is known to be good and damages a copy in one way at a time.
TEST_F(GUIReaderFiles, TruncatedAndWrongBinaryFilesGiveNoWidget) {
    const std::string good = armature_test::CsbWriter().fromJson(
        R"({"version": "1.0.0.0", "widgetTree": {"classname": "Panel", "options": {}, "children": []}})", true);
    // The cuts at 87 and 88 lie on either side of the point where the leading 88 bytes are
    // complete but nothing follows. The last one drops a single byte from the end, so even the
    // smallest loss has to be noticed.
    for (size_t cut : {size_t(0), size_t(10), size_t(87), size_t(88), good.size() / 2, good.size() - 1}) {
        armature_test::writeWhole(dir + "cut.csb", good.substr(0, cut));
        EXPECT_EQ(GUIReader::getInstance()->widgetFromBinaryFile((dir + "cut.csb").c_str()), nullptr) << cut;
    }
    std::string huge = good;
    // As a size this claims almost 4 GiB for a file that is far smaller.
    const uint32_t hugeSize = 0xFFFFFFF0u;
    std::memcpy(&huge[64], &hugeSize, 4);
    armature_test::writeWhole(dir + "huge.csb", huge);
    EXPECT_EQ(GUIReader::getInstance()->widgetFromBinaryFile((dir + "huge.csb").c_str()), nullptr);
    EXPECT_EQ(GUIReader::getInstance()->widgetFromBinaryFile((dir + "absent.csb").c_str()), nullptr);
    // The control: the undamaged bytes are read, so the nulls above come from the damage and not
    // from the document.
    armature_test::writeWhole(dir + "good.csb", good);
    EXPECT_NE(GUIReader::getInstance()->widgetFromBinaryFile((dir + "good.csb").c_str()), nullptr);
}

}  // namespace gui_reader_test
