/*
 * Builds FlatBuffers option tables from small editor XML elements through the studio node readers
 * and checks them from two sides. One group writes the finished buffer to disk, has flatc decode
 * it against a schema and compares a single JSON value per case. The other group hands the table
 * back to a reader and inspects the node that is created or changed. Both start from the same
 * helper struct, which parses the XML, finds the reader by name and owns the memory that the table
 * points into. The serializer and the localization manager are shared instances, so a setting
 * changed in one test would reach the next unless it is put back.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "UiFileTestSupport.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/scene/Label.h"
#include "engine/editor-support/studio/ComExtensionData.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/LocalizationManager.h"
#include "engine/editor-support/studio/NodeReaderProtocol.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace mosaic;
using namespace mosaic::ui;
using namespace mosaic::ui_file_test;

namespace flat_buffers_options_test {

// The serializer has to be fetched before the factory is asked, because a name that is not
// registered yet cannot be turned into an object. The result is null when the object made is not a
// node reader. Options reports that as a test failure.
studio::NodeReaderProtocol* nodeReader(const char* name) {
    studio::FlatBuffersSerialize::getInstance();  // registers the node readers' names
    return dynamic_cast<studio::NodeReaderProtocol*>(ObjectFactory::getInstance()->createObject(name));
}

// Options built from one editor element, finished as a buffer of their own.
struct Options {
    // Owns the bytes that the table pointer leads into, so an Options object has to live until the
    // last use of its table. The tests keep it as a named local for that reason, not as a
    // temporary.
    flatbuffers::FlatBufferBuilder builder;
    // Stays null when the XML does not parse or the reader is not found.
    const flatbuffers::Table* table = nullptr;

    // A constructor cannot use the ASSERT macros, since they return from a void function. It
    // records the failure with ADD_FAILURE and returns early, which leaves the table null for the
    // caller to notice.
    Options(const char* readerName, const std::string& xml) {
        tinyxml2::XMLDocument document;
        if (document.Parse(xml.c_str()) != tinyxml2::XML_SUCCESS) {
            ADD_FAILURE() << "fixture XML does not parse: " << xml;
            return;
        }
        studio::NodeReaderProtocol* reader = nodeReader(readerName);
        if (!reader) {
            ADD_FAILURE() << "no node reader " << readerName;
            return;
        }
        // The reader only returns the offset of its table, and Finish makes that table the root of
        // the buffer. No file identifier is passed, which is why flatc is later called with
        // --raw-binary.
        builder.Finish(reader->createOptionsWithFlatBuffers(document.RootElement(), &builder));
        // Taken only after Finish: the builder may move its memory while it grows, and the buffer
        // pointer may be asked for only once the buffer is finished.
        table = flatbuffers::GetRoot<flatbuffers::Table>(builder.GetBufferPointer());
    }
    // The size is passed along with the pointer because the buffer holds zero bytes. A string
    // built from the pointer alone would end at the first of them.
    std::string bytes() const {
        return std::string(reinterpret_cast<const char*>(builder.GetBufferPointer()), builder.GetSize());
    }
};

// --- What the tables hold, as the FlatBuffers compiler decodes them --------

struct DecodeCase {
    // Becomes part of the test name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    const char* reader;
    // A FlatBuffers table does not carry its own type name, so flatc has to be told how to read
    // it. A wrong type here would decode the same slots under other field names. The particle row
    // is decoded as SpriteOptions, whose file data field is the one it looks at.
    const char* rootType;  // of the schema written from the tables
    const char* xml;
    const char* pointer;   // a JSON pointer into the decoded table
    // Compared as text and not as a number, so the form counts: a float has to be written 5.0
    // where an integer is 5, and a string keeps its quotes.
    const char* expected;  // its JSON text, or "absent"
};

// GoogleTest prints a parameter through this operator. Without it a failing case would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const DecodeCase& c) { return out << c.name; }

// A plain parameterized test is enough here, because these cases make tables and never nodes.
class OptionsDecodedByFlatc : public ::testing::TestWithParam<DecodeCase> {};

// Takes one element through XML, table, file and flatc to JSON, then looks up a single value. An
// independent decoder shows that the slots and types agree with the schema, which a reader that
// writes and reads the same wrong slot would not reveal.
TEST_P(OptionsDecodedByFlatc, TheTableHoldsTheElementsValues) {
    const DecodeCase& c = GetParam();
    const std::string dir = armature_test::scratchDir("flatbuffers_options");
    Options options(c.reader, c.xml);
    ASSERT_NE(options.table, nullptr);
    armature_test::writeWhole(dir + "options.bin", options.bytes());
    const std::string schema = std::string(MOSAIC_FIXTURES_DIR) + "/studio/flatbuffers/options.fbs";
    // --strict-json puts quotes round the field names so that RapidJSON can parse the output.
    // --defaults-json also prints scalars equal to their schema default, so a value of 0 or false
    // can be found at all. The -- separates the schema from the binary data, and the single quotes
    // keep paths with spaces whole in the shell.
    const std::string command = "flatc --json --raw-binary --strict-json --defaults-json --root-type " +
                                std::string(c.rootType) + " -o '" + dir + "' '" + schema + "' -- '" + dir +
                                "options.bin' 2>&1";
    // Zero means that flatc was found and accepted the buffer. The command is printed on failure
    // so that it can be run again by hand.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    rapidjson::Document decoded;
    // flatc names its output after the input, so options.bin becomes options.json in the folder
    // given with -o.
    decoded.Parse(armature_test::readWhole(dir + "options.json").c_str());
    ASSERT_FALSE(decoded.HasParseError());
    // Gives null when any step of the path is missing, which is exactly what the "absent" cases
    // look for.
    const rapidjson::Value* value = rapidjson::Pointer(c.pointer).Get(decoded);
    // Useful only for structs, strings and tables that were not written. A scalar would still
    // appear, because flatc is asked to print defaults.
    if (std::string(c.expected) == "absent") {
        EXPECT_EQ(value, nullptr) << c.pointer;
        return;
    }
    ASSERT_NE(value, nullptr) << c.pointer;
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    // Writes the value without spaces and with its members in the order of the decoded file, so an
    // expected struct must be spelled like {"x":5.0,"y":6.0}.
    value->Accept(writer);
    EXPECT_EQ(std::string(text.GetString()), c.expected) << c.pointer;
}

// Shared by the decoding cases and by the test that applies the table to a widget. Its numbers
// differ on purpose where two attributes could be confused: Tag is 3 and ActionTag 7,
// RotationSkewX is 10 and Rotation 99, Alpha is 128 and the A of the colour 255. Changing a value
// here means changing the expectations in both places.
const char* const kWidgetXml =
    R"(<AbstractNodeData Name="hero" ActionTag="7" Tag="3" ZOrder="2" Alpha="128" VisibleForFrame="False"
        TouchEnable="True" FlipX="True" UserData="u" RotationSkewX="10" Rotation="99" CallBackName="onHit"
        PositionPercentXEnabled="True" HorizontalEdge="LeftEdge" LeftMargin="4">
        <Position X="5" Y="6"/><Scale ScaleX="2" ScaleY="3"/><AnchorPoint ScaleX="0.5" ScaleY="0"/>
        <CColor A="255" R="1" G="2" B="3"/><Size X="40" Y="30"/><PrePosition X="0.25" Y="0"/>
       </AbstractNodeData>)";

// The rows with an empty element pin what a reader stores when the editor left an attribute out,
// such as 80 for the percent of a loading bar but 0 for that of a slider. The rows with a file pin
// the resource type: MarkedSubImage gives 1 on a button, while the text and particle readers store
// 0 even for PlistSubImage.
const DecodeCase kDecodeCases[] = {
    {"WidgetName", "ButtonReader", "ButtonOptions", kWidgetXml, "/widget_options/name", R"("hero")"},
    {"WidgetTags", "ImageViewReader", "ImageViewOptions", kWidgetXml, "/widget_options/action_tag", "7"},
    {"WidgetAlpha", "ImageViewReader", "ImageViewOptions", kWidgetXml, "/widget_options/alpha", "128"},
    {"WidgetVisibleForFrame", "ImageViewReader", "ImageViewOptions", kWidgetXml, "/widget_options/visible",
     "false"},
    {"WidgetPosition", "ImageViewReader", "ImageViewOptions", kWidgetXml, "/widget_options/position",
     R"({"x":5.0,"y":6.0})"},
    {"WidgetColour", "ImageViewReader", "ImageViewOptions", kWidgetXml, "/widget_options/color",
     R"({"a":255,"r":1,"g":2,"b":3})"},
    {"WidgetSkewNotRotation", "ImageViewReader", "ImageViewOptions", kWidgetXml, "/widget_options/rotation_skew",
     R"({"x":10.0,"y":0.0})"},
    {"WidgetCallBack", "ImageViewReader", "ImageViewOptions", kWidgetXml, "/widget_options/call_back_name",
     R"("onHit")"},
    {"NodeReaderHasNoCallBacks", "SingleNodeReader", "SingleNodeOptions", kWidgetXml,
     "/node_options/call_back_name", R"("")"},
    {"LayoutEdge", "ImageViewReader", "ImageViewOptions", kWidgetXml,
     "/widget_options/layout_component/horizontal_edge", R"("LeftEdge")"},
    {"LayoutPercent", "ImageViewReader", "ImageViewOptions", kWidgetXml,
     "/widget_options/layout_component/position_x_percent", "0.25"},
    {"ButtonFontSizeDefault", "ButtonReader", "ButtonOptions", "<AbstractNodeData/>", "/font_size", "14"},
    {"ButtonWithoutScale9HasNoSize", "ButtonReader", "ButtonOptions",
     R"(<AbstractNodeData Scale9Enable="False"><Size X="50" Y="20"/></AbstractNodeData>)", "/scale9_size", "absent"},
    {"ButtonScale9Size", "ButtonReader", "ButtonOptions",
     R"(<AbstractNodeData Scale9Enable="True"><Size X="50" Y="20"/></AbstractNodeData>)", "/scale9_size",
     R"({"x":50.0,"y":20.0})"},
    {"ButtonMarkedSubImageIsAFrame", "ButtonReader", "ButtonOptions",
     R"(<AbstractNodeData><NormalFileData Type="MarkedSubImage" Path="a.png" Plist="s.plist"/></AbstractNodeData>)",
     "/normal_data/resource_type", "1"},
    {"ButtonOutlineColourDefault", "ButtonReader", "ButtonOptions", "<AbstractNodeData/>", "/outline_color",
     R"({"a":255,"r":0,"g":0,"b":0})"},
    {"CheckBoxWithoutCheckedStateIsNotSelected", "CheckBoxReader", "CheckBoxOptions", "<AbstractNodeData/>",
     "/selected_state", "false"},
    {"ImageViewNormalIsLocal", "ImageViewReader", "ImageViewOptions",
     R"(<AbstractNodeData><FileData Type="Normal" Path="a.png"/></AbstractNodeData>)",
     "/file_name_data/resource_type", "0"},
    {"LoadingBarDirection", "LoadingBarReader", "LoadingBarOptions",
     R"(<AbstractNodeData ProgressType="Right_To_Left"/>)", "/direction", "1"},
    {"LoadingBarPercentDefault", "LoadingBarReader", "LoadingBarOptions", "<AbstractNodeData/>", "/percent", "80"},
    {"SliderPercentFromXml", "SliderReader", "SliderOptions", "<AbstractNodeData/>", "/percent", "0"},
    {"ListViewInnerSizeDefault", "ListViewReader", "ListViewOptions", "<AbstractNodeData/>", "/inner_size",
     R"({"x":200.0,"y":300.0})"},
    {"ListViewColourVectorDefault", "ListViewReader", "ListViewOptions", "<AbstractNodeData/>", "/color_vector",
     R"({"x":0.0,"y":-0.5})"},
    {"TextDefaults", "TextReader", "TextOptions", "<AbstractNodeData/>", "/text", R"("Text Label")"},
    {"TextAlignment", "TextReader", "TextOptions", R"(<AbstractNodeData HorizontalAlignmentType="HT_Right"/>)",
     "/h_alignment", "2"},
    {"TextResourceTypeNotRead", "TextReader", "TextOptions",
     R"(<AbstractNodeData><FontResource Type="PlistSubImage" Path="f.ttf"/></AbstractNodeData>)",
     "/font_resource/resource_type", "0"},
    {"TextAtlasDefault", "TextAtlasReader", "TextAtlasOptions", "<AbstractNodeData/>", "/string_value",
     R"("0123456789")"},
    {"BitmapFontDefault", "TextBMFontReader", "TextBMFontOptions", "<AbstractNodeData/>", "/text",
     R"("Fnt Text Label")"},
    {"SpriteBlendDefault", "SpriteReader", "SpriteOptions", "<AbstractNodeData/>", "/blend_func",
     R"({"src":1,"dst":771})"},
    {"ParticleFileIsLocal", "ParticleReader", "SpriteOptions",
     R"(<AbstractNodeData><FileData Type="PlistSubImage" Path="p.plist"/></AbstractNodeData>)",
     "/file_name_data/resource_type", "0"},
};

// The generator replaces the running index with the case name, so a failure reads as
// .../WidgetName and a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Readers, OptionsDecodedByFlatc, mosaic_params::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// --- What the tables do to nodes -------------------------------------------

class OptionsApplied : public StudioUiTest {};

// Goes the whole way from XML to a live widget. The decoding cases prove what is stored, and this
// one proves that each stored value reaches the right setter.
TEST_F(OptionsApplied, WidgetTableSetsTheCommonProperties) {
    Options options("ImageViewReader", kWidgetXml);
    Node* node = nodeReader("ImageViewReader")->createNodeWithFlatBuffers(options.table);
    // The cast checks the class of the node as well, and the assertion after it ends the test
    // before a null widget could be used.
    auto* widget = dynamic_cast<ImageView*>(node);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getName(), "hero");
    EXPECT_EQ(widget->getTag(), 3);
    EXPECT_EQ(widget->getActionTag(), 7);
    EXPECT_EQ(widget->getPosition(), Vec2(5, 6));
    EXPECT_EQ(widget->getContentSize(), Size(40, 30));
    EXPECT_FLOAT_EQ(widget->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(widget->getRotationSkewX(), 10.0f);
    EXPECT_EQ(widget->getAnchorPoint(), Vec2(0.5f, 0.0f));
    // Comes from the Alpha attribute. The A of 255 in CColor does not reach the opacity, or this
    // would read 255.
    EXPECT_EQ(widget->getOpacity(), 128);
    EXPECT_EQ(widget->getColor().g, 2);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_TRUE(widget->isTouchEnabled());
    EXPECT_TRUE(widget->isFlippedX());
    EXPECT_EQ(widget->getCallbackName(), "onHit");
    // UserData and a second copy of the action tag are kept on a component of the widget, found by
    // its name, and not on the widget itself.
    auto* data = dynamic_cast<studio::ComExtensionData*>(widget->getComponent(studio::ComExtensionData::COMPONENT_NAME));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getCustomProperty(), "u");
    EXPECT_EQ(data->getActionTag(), 7);
    // The edge and margin attributes likewise end up on a component, the one that does the layout.
    auto* layout = dynamic_cast<LayoutComponent*>(widget->getComponent(LayoutComponent::COMPONENT_NAME));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getHorizontalEdge(), LayoutComponent::HorizontalEdge::Left);
    EXPECT_FLOAT_EQ(layout->getLeftMargin(), 4.0f);
}

// A scale of 1, a missing rotation and an anchor of (0.5, 0.5) are treated as nothing to set, so
// the node keeps the 2, 30 and (0.2, 0.3) it had. Position and name are applied. A table can
// therefore not be used to reset those three properties on an existing node.
TEST_F(OptionsApplied, NodeReaderLeavesDefaultValuesAlone) {
    Options options("NodeReader",
                    R"(<AbstractNodeData Name="n"><Scale ScaleX="1" ScaleY="1"/><AnchorPoint ScaleX="0.5" ScaleY="0.5"/>
                       <Position X="3" Y="4"/></AbstractNodeData>)");
    // The node is given values away from the defaults first. On a fresh node a skipped property
    // and one set to its default could look the same.
    Node* node = Node::create();
    node->setScale(2.0f);
    node->setRotationSkewX(30.0f);
    node->setAnchorPoint(Vec2(0.2f, 0.3f));
    nodeReader("NodeReader")->setPropsWithFlatBuffers(node, options.table);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 30.0f);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.2f, 0.3f));
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
    EXPECT_EQ(node->getName(), "n");
}

// Two different defaults meet here. An element without the attribute is stored as not selected,
// while a table without the field is read as selected. The false must therefore really be written
// into the table: if it were dropped as a default, the box would come back selected.
TEST_F(OptionsApplied, CheckBoxSelectedDefaultsDifferBetweenElementAndTable) {
    Options fromElement("CheckBoxReader", "<AbstractNodeData/>");
    auto* fromXml = dynamic_cast<CheckBox*>(nodeReader("CheckBoxReader")->createNodeWithFlatBuffers(fromElement.table));
    ASSERT_NE(fromXml, nullptr);
    EXPECT_FALSE(fromXml->isSelected());

    flatbuffers::FlatBufferBuilder builder;
    // A table with no fields at all, which no reader is involved in making. EndTable returns a
    // bare number, so it is wrapped in a typed offset before Finish will take it.
    const flatbuffers::uoffset_t start = builder.StartTable();
    builder.Finish(flatbuffers::Offset<flatbuffers::Table>(builder.EndTable(start)));
    auto* bare = dynamic_cast<CheckBox*>(nodeReader("CheckBoxReader")->createNodeWithFlatBuffers(
        flatbuffers::GetRoot<flatbuffers::Table>(builder.GetBufferPointer())));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->isSelected());
}

// Building the options, not creating the node, is what adds the sheet to the serializer's list. No
// node is made in this test.
TEST_F(OptionsApplied, MarkedSubImagesJoinTheSheetListUnlessTakenAsLocal) {
    studio::FlatBuffersSerialize* serialize = studio::FlatBuffersSerialize::getInstance();
    const char* xml =
        R"(<AbstractNodeData><FileData Type="MarkedSubImage" Path="a.png" Plist="s.plist"/></AbstractNodeData>)";
    // The list belongs to the shared serializer and may already hold sheets from earlier tests, so
    // only the growth is compared.
    const size_t before = serialize->textures().size();
    Options frame("ImageViewReader", xml);
    EXPECT_EQ(serialize->textures().size(), before + 1);
    // Index 1 of the image options is the nested file data and index 2 of that its resource type.
    // The value 1 stands for a frame of a sheet and 0 for an image file of its own.
    EXPECT_EQ(studio::flat::scalar<int32_t>(studio::flat::table(frame.table, 1), 2, 0), 1);
    // The switch matters only while the options are being built. It is turned off again straight
    // after, before any expectation, so that later tests see sheets as usual.
    serialize->setMarkedSubImageIsLocal(true);
    Options local("ImageViewReader", xml);
    serialize->setMarkedSubImageIsLocal(false);
    EXPECT_EQ(serialize->textures().size(), before + 1);
    EXPECT_EQ(studio::flat::scalar<int32_t>(studio::flat::table(local.table, 1), 2, 0), 0);
}

// With IsLocalized the text is a key: "title" gives "Tessaro" and "ok" gives "OK". The button
// without the flag is built while the language data is still loaded, which shows that the flag
// decides and not the presence of an entry.
TEST_F(OptionsApplied, LocalizedTitlesAndTextsAreLookedUp) {
    ASSERT_TRUE(studio::BinLocalizationManager::getInstance()->initLanguageData(
        std::string(MOSAIC_FIXTURES_DIR) + "/studio/localization/en.bin"));
    Options button("ButtonReader", R"(<AbstractNodeData ButtonText="title" IsLocalized="True"/>)");
    auto* b = dynamic_cast<Button*>(nodeReader("ButtonReader")->createNodeWithFlatBuffers(button.table));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTitleText(), "Tessaro");
    Options plain("ButtonReader", R"(<AbstractNodeData ButtonText="title"/>)");
    EXPECT_EQ(dynamic_cast<Button*>(nodeReader("ButtonReader")->createNodeWithFlatBuffers(plain.table))->getTitleText(),
              "title");
    Options text("TextReader", R"(<AbstractNodeData LabelText="ok" IsLocalized="True"/>)");
    auto* t = dynamic_cast<Text*>(nodeReader("TextReader")->createNodeWithFlatBuffers(text.table));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), "OK");
    // The manager outlives this test, so its data is changed only here, after the last lookup that
    // needs en.bin.
    studio::BinLocalizationManager::getInstance()->initLanguageData("absent.bin");
}

// A file's outline size strokes every glyph of the title or text: held as
// the label holds it, the widest a text bitmap can still hold.
TEST_F(OptionsApplied, OutlineSizesOfTextsAndTitlesAreHeld) {
    // Covers both ends of the range and its edge: 100000 and the largest int come down to 16383,
    // 16383 itself and 3 stay as they are, and -5 is raised to 0. The held value is a float
    // because the title's label reports a float, while the text reports an int.
    const struct {
        const char* size;
        float held;
    } cases[] = {{"100000", 16383.0f}, {"2147483647", 16383.0f}, {"16383", 16383.0f}, {"3", 3.0f}, {"-5", 0.0f}};
    for (const auto& c : cases) {
        // The expectations below do not print the size, so the trace tells which pass of the loop
        // failed.
        SCOPED_TRACE(c.size);
        // One element serves both readers, since the text takes LabelText and the button
        // ButtonText.
        const std::string xml =
            std::string(R"(<AbstractNodeData LabelText="ok" ButtonText="ok" OutlineEnabled="True" OutlineSize=")") +
            c.size + R"("><OutlineColor A="255" R="1" G="2" B="3"/></AbstractNodeData>)";
        Options text("TextReader", xml.c_str());
        auto* t = dynamic_cast<Text*>(nodeReader("TextReader")->createNodeWithFlatBuffers(text.table));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getOutlineSize(), static_cast<int>(c.held));
        Options button("ButtonReader", xml.c_str());
        auto* b = dynamic_cast<Button*>(nodeReader("ButtonReader")->createNodeWithFlatBuffers(button.table));
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->getTitleRenderer(), nullptr);
        // The button has no outline getter used here, so the size is read from the label that
        // draws its title.
        EXPECT_EQ(b->getTitleRenderer()->getOutlineSize(), c.held);
    }
}

// On an image the CColor element sets the widget's own colour. On a text it sets the text colour,
// and the widget colour has to stay white.
TEST_F(OptionsApplied, TextColourGoesToTheTextNotTheTint) {
    Options options("TextReader", R"(<AbstractNodeData><CColor A="255" R="10" G="20" B="30"/></AbstractNodeData>)");
    auto* text = dynamic_cast<Text*>(nodeReader("TextReader")->createNodeWithFlatBuffers(options.table));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getTextColor(), Color4B(10, 20, 30, 255));
    EXPECT_EQ(text->getColor(), Color3B::WHITE);
    EXPECT_TRUE(text->isIgnoreContentAdaptWithSize());
}

TEST_F(OptionsApplied, TexturesLoadOnlyWhenTheyExist) {
    // The image is 24 × 16 and the scale-9 element asks for 50 × 40, so a content size shows
    // whether it came from the file or from the element.
    const std::string png = uitest::uiTestPng("studio-flat.png", 24, 16, {0, 0, 255, 255});
    Options scale9("ImageViewReader", R"(<AbstractNodeData Scale9Enable="True" Scale9Width="4">
        <FileData Type="Normal" Path=")" + png + R"("/><Size X="50" Y="40"/></AbstractNodeData>)");
    auto* image = dynamic_cast<ImageView*>(nodeReader("ImageViewReader")->createNodeWithFlatBuffers(scale9.table));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isScale9Enabled());
    EXPECT_EQ(image->getContentSize(), Size(50, 40));

    // A source factor of 770 differs from the 1 that is stored when the element has no BlendFunc,
    // so a pass proves that the attribute was read.
    Options sprite("SpriteReader", R"(<AbstractNodeData><FileData Type="Normal" Path=")" + png +
                                       R"("/><BlendFunc Src="770" Dst="771"/></AbstractNodeData>)");
    auto* s = dynamic_cast<Sprite*>(nodeReader("SpriteReader")->createNodeWithFlatBuffers(sprite.table));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(24, 16));
    EXPECT_EQ(s->getBlendFunc().src, 770u);

    // A missing image is no error: the result is still a sprite, and it has the same texture as
    // one created with no file.
    Options missing("SpriteReader", R"(<AbstractNodeData><FileData Type="Normal" Path="no-such.png"/></AbstractNodeData>)");
    auto* empty = dynamic_cast<Sprite*>(nodeReader("SpriteReader")->createNodeWithFlatBuffers(missing.table));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), Sprite::create()->getTexture());
    EXPECT_NE(empty->getContentSize(), Size(24, 16));

    // A particle element without a file that exists gives a plain node.
    Options particles("ParticleReader", R"(<AbstractNodeData Name="p"><FileData Path="no-such.plist"/></AbstractNodeData>)");
    Node* node = nodeReader("ParticleReader")->createNodeWithFlatBuffers(particles.table);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(dynamic_cast<ParticleSystemQuad*>(node), nullptr);
    // The plain node still takes the common properties, so a lookup by name finds it even though
    // there are no particles.
    EXPECT_EQ(node->getName(), "p");
}

// Only the text "Vertical" is tried for a vertical list; an element without DirectionType gives a
// horizontal one.
TEST_F(OptionsApplied, ListViewDirectionFromItsTexts) {
    Options vertical("ListViewReader", R"(<AbstractNodeData DirectionType="Vertical" HorizontalType="Align_Right"/>)");
    auto* list = dynamic_cast<ListView*>(nodeReader("ListViewReader")->createNodeWithFlatBuffers(vertical.table));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), ScrollView::Direction::VERTICAL);
    // InnerNodeSize is read from Width and Height, unlike Size, which uses X and Y. The 80 × 30
    // differs from the default of 200 × 300, so a misread name would show.
    Options horizontal("ListViewReader", R"(<AbstractNodeData ItemMargin="6"><InnerNodeSize Width="80" Height="30"/></AbstractNodeData>)");
    auto* other = dynamic_cast<ListView*>(nodeReader("ListViewReader")->createNodeWithFlatBuffers(horizontal.table));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_FLOAT_EQ(other->getItemsMargin(), 6.0f);
    EXPECT_EQ(other->getInnerContainerSize(), Size(80, 30));
}

// The description tells which widget class was really made, since a cast to Widget alone would
// accept any of them. Note that a text describes itself as "Label". Name and tag show that each
// reader also applies the common widget part.
TEST_F(OptionsApplied, EveryReaderMakesAWidgetOfItsClass) {
    const struct {
        const char* reader;
        const char* description;
    } rows[] = {{"WidgetReader", "Widget"},         {"ButtonReader", "Button"},       {"CheckBoxReader", "CheckBox"},
                {"ImageViewReader", "ImageView"},   {"TextReader", "Label"},          {"TextAtlasReader", "TextAtlas"},
                {"TextBMFontReader", "TextBMFont"}, {"LoadingBarReader", "LoadingBar"}, {"SliderReader", "Slider"},
                {"LayoutReader", "Layout"},         {"ScrollViewReader", "ScrollView"}, {"PageViewReader", "PageView"},
                {"ListViewReader", "ListView"},     {"TextFieldReader", "TextField"}};
    studio::GUIReader::getInstance();
    for (const auto& row : rows) {
        Options options(row.reader, R"(<AbstractNodeData Name="w" Tag="4"/>)");
        auto* widget = dynamic_cast<Widget*>(nodeReader(row.reader)->createNodeWithFlatBuffers(options.table));
        ASSERT_NE(widget, nullptr) << row.reader;
        EXPECT_EQ(widget->getDescription(), row.description) << row.reader;
        EXPECT_EQ(widget->getName(), "w") << row.reader;
        EXPECT_EQ(widget->getTag(), 4) << row.reader;
    }
}

// 30 and 70 are neither of the defaults, 80 for the bar and 0 for the slider, so both must come
// from the element.
TEST_F(OptionsApplied, LoadingBarAndSliderPercents) {
    Options bar("LoadingBarReader", R"(<AbstractNodeData ProgressInfo="30" ProgressType="Right_To_Left"/>)");
    auto* b = dynamic_cast<LoadingBar*>(nodeReader("LoadingBarReader")->createNodeWithFlatBuffers(bar.table));
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->getPercent(), 30.0f);
    // The direction names the side the bar starts from, so Right_To_Left gives RIGHT.
    EXPECT_EQ(b->getDirection(), LoadingBar::Direction::RIGHT);
    Options slider("SliderReader", R"(<AbstractNodeData PercentInfo="70" DisplayState="False"/>)");
    auto* s = dynamic_cast<Slider*>(nodeReader("SliderReader")->createNodeWithFlatBuffers(slider.table));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPercent(), 70);
    EXPECT_FALSE(s->isEnabled());
}

}  // namespace flat_buffers_options_test

namespace flat_buffers_options_test {

// Writes a map of two cells and its image, and returns the path of the map. The image is 16 × 8
// with tiles of 8 × 8, so it holds two tiles and the valid gids are firstGid and firstGid + 1. The
// second cell has gid 0, which means empty.
std::string tileMap(const std::string& dir, const std::string& name, int firstGid, int gid) {
    // The map names its image without a folder, so the image is copied next to it. Each call
    // writes the same bytes again.
    armature_test::writeWhole(dir + "tiles.png",
                              armature_test::readWhole(uitest::uiTestPng("studio-tiles.png", 16, 8, {0, 255, 0, 255})));
    const std::string tmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid=")" + std::to_string(firstGid) + R"(" name="t" tilewidth="8" tileheight="8">
  <image source="tiles.png" width="16" height="8"/>
 </tileset>
 <layer name="ground" width="2" height="1">
  <data><tile gid=")" + std::to_string(gid) + R"("/><tile gid="0"/></data>
 </layer>
</map>
)";
    armature_test::writeWhole(dir + name, tmx);
    return dir + name;
}

// The tileset starts at 5 and holds two tiles, so gid 6 is valid, while gid 3 lies below the first
// gid and belongs to no tileset.
TEST_F(OptionsApplied, GameMapOfGoodGidsIsAMapAndOfBadOnesANodeThatSaysSo) {
    const std::string dir = armature_test::scratchDir("flat_game_map");
    const std::string good = tileMap(dir, "good.tmx", 5, 6);
    const std::string bad = tileMap(dir, "bad.tmx", 5, 3);
    const auto element = [](const std::string& path) {
        return R"(<AbstractNodeData Name="map"><FileData Type="Normal" Path=")" + path + R"("/></AbstractNodeData>)";
    };
    Options goodOptions("GameMapReader", element(good));
    Node* map = nodeReader("GameMapReader")->createNodeWithFlatBuffers(goodOptions.table);
    ASSERT_NE(dynamic_cast<TMXTiledMap*>(map), nullptr);
    EXPECT_EQ(map->getName(), "map");
    EXPECT_EQ(map->getContentSize(), Size(16, 8));  // the map's own size

    Options badOptions("GameMapReader", element(bad));
    Node* node = nodeReader("GameMapReader")->createNodeWithFlatBuffers(badOptions.table);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(dynamic_cast<TMXTiledMap*>(node), nullptr);
    // Bad gids give a plain node with one label as its child. The label's text names the layer, so
    // it depends on the name "ground" in the written map.
    ASSERT_EQ(node->getChildrenCount(), 1u);
    auto* label = dynamic_cast<Label*>(node->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Some error of gid are in TMX Layer 'ground'");

    // A file that does not exist is treated differently from a bad one: the node has its name but
    // no label.
    Options none("GameMapReader", element(dir + "absent.tmx"));
    Node* plain = nodeReader("GameMapReader")->createNodeWithFlatBuffers(none.table);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getChildrenCount(), 0u);
    EXPECT_EQ(plain->getName(), "map");
}

}  // namespace flat_buffers_options_test
