// The studio components: render, audio, controller and extension data.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArmatureSceneSupport.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/actions/TMXObjectGroup.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/editor-support/studio/ComAudio.h"
#include "engine/editor-support/studio/ComController.h"
#include "engine/editor-support/studio/ComExtensionData.h"
#include "engine/editor-support/studio/ComRender.h"
#include "engine/editor-support/studio/ComponentReadRecord.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/Image.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace studio_component_test {

using armature_test::CsbWriter;

// One component description in either form, kept alive for readFromData.
class Description {
public:
    // Fills one side of the record: binaryNode with binaryLoader, or json. If the binary buffer is
    // refused, both pointers stay unset and the record reaches readFromData without a node.
    Description(const std::string& json, bool binary) {
        if (binary) {
            _bytes = CsbWriter().fromJson(json);
            _loader = std::make_unique<studio::StudioBinaryLoader>();
            if (_loader->readBinaryBuffer(reinterpret_cast<const unsigned char*>(_bytes.data()), _bytes.size())) {
                _record.binaryNode = _loader->getRootNode();
                _record.binaryLoader = _loader.get();
            }
        } else {
            _document.Parse(json.c_str());
            _record.json = &_document;
        }
    }
    studio::ComponentReadRecord* record() { return &_record; }

private:
    rapidjson::Document _document;
    std::string _bytes;
    std::unique_ptr<studio::StudioBinaryLoader> _loader;
    // Holds raw pointers into _document or _loader, so a record must not be used after its
    // Description is gone.
    studio::ComponentReadRecord _record;
};

// A description with the entries at the positions the binary form reads:
// 1 class name, 2 name, 4 file data (path, plist, type), 5 loop, 6 action.
std::string description(const std::string& className, const std::string& path, int type,
                        const std::string& plist = "", int loop = 0, const std::string& selected = "") {
    // The "__type" and "slot" entries fill positions 0 and 3, so the others land where the binary
    // form looks for them. Reordering or dropping one would shift what follows it. The texts are
    // joined in without escaping, so they must not contain quotes or backslashes.
    std::string json = "{\"__type\": \"c\", \"classname\": \"" + className + "\", \"name\": \"\", \"slot\": 0, ";
    json += "\"fileData\": {\"path\": \"" + path + "\", \"plistFile\": \"" + plist +
            "\", \"resourceType\": " + std::to_string(type) + "}, \"loop\": " + std::to_string(loop);
    // This entry comes last, so leaving it out moves no other position.
    if (!selected.empty()) json += ", \"selectedactionname\": \"" + selected + "\"";
    return json + "}";
}

// Fills all four channels with 200, so a size of 8 needs 8 * 8 * 4 = 256 bytes. A failed ASSERT
// here returns from this helper alone; the caller marks the test failed but carries on.
void writeSolidPng(const std::string& path, int size) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size * size * 4), 200);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), size, size, 8, false));
    ASSERT_TRUE(image.saveToFile(path, false));
}

class ComRenderRead : public armature_test::ArmatureSceneTest,
                      public ::testing::WithParamInterface<bool> {
protected:
    // Lays out the files that the table rows refer to by name. Hero.ExportJson and hero.csb both
    // come from the hero.json fixture, once as a plain copy under another extension and once
    // converted to binary.
    void SetUp() override {
        ArmatureSceneTest::SetUp();
        dir = armature_test::scratchDir("comrender");
        writeSolidPng(dir + "box.png", 8);
        writeSolidPng(dir + "ui.png", 16);
        // The sheet has one 8 by 8 frame, star.png. Its metadata gives a format but no texture
        // file; ui.png, written beside it, shares the plist's base name.
        armature_test::writeWhole(dir + "ui.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>star.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{8,8}}</string><key>sourceSize</key><string>{8,8}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)");
        armature_test::writeWhole(dir + "Hero.ExportJson", armature_test::readWhole(armature_test::fixturePath("hero.json")));
        // Cut off in the middle of the array, so the file exists but does not parse.
        armature_test::writeWhole(dir + "broken.json", "{\"armature_data\": [");
        armature_test::writeWhole(dir + "hero.csb",
                                  CsbWriter().fromJson(armature_test::readWhole(armature_test::fixturePath("hero.json"))));
    }
    std::string dir;
};

struct RenderCase {
    const char* name;
    // Takes the directory as an argument because the table is built before SetUp has chosen one.
    std::function<std::string(const std::string& dir)> make;
    // What the made node must be; null: no node and a false result.
    bool (*check)(Node*);
};

template <typename T>
bool isA(Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

// The movement check proves that the selected action was started, not just that the armature was
// made: "wave" is the action named in that row's description.
bool isHeroWalking(Node* node) {
    auto* armature = dynamic_cast<studio::Armature*>(node);
    return armature && armature->getName() == "hero" && armature->getAnimation()->getCurrentMovementID() == "wave";
}

// With resource type 0 the path is a file to load; with type 1 it is a frame name looked up in the
// given plist, which works for CCSprite but not for CCTMXTiledMap. Type 2 is refused even though
// box.png exists. For armatures the extension counts too: box.png is a readable file but gives no
// armature.
const RenderCase kRenderCases[] = {
    {"SpritePng", [](const std::string& d) { return description("CCSprite", d + "box.png", 0); }, isA<Sprite>},
    {"SpriteJpgRefused", [](const std::string& d) { return description("CCSprite", d + "box.jpg", 0); }, nullptr},
    {"SpriteMissingFile", [](const std::string& d) { return description("CCSprite", d + "gone.png", 0); }, nullptr},
    {"SpriteFromSheet",
     [](const std::string& d) { return description("CCSprite", "star.png", 1, d + "ui.plist"); }, isA<Sprite>},
    {"SheetWithoutPlistRefused",
     [](const std::string& d) { return description("CCSprite", "star.png", 1, d + "ui.xml"); }, nullptr},
    {"SheetOnlyForSprites",
     [](const std::string& d) { return description("CCTMXTiledMap", "star.png", 1, d + "ui.plist"); }, nullptr},
    {"TileMap",
     [](const std::string&) { return description("CCTMXTiledMap", std::string(MOSAIC_FIXTURES_DIR) + "/tmx/ortho-zlib.tmx", 0); },
     isA<TMXTiledMap>},
    {"Particles",
     [](const std::string&) {
         return description("CCParticleSystemQuad", std::string(MOSAIC_FIXTURES_DIR) + "/particles/editor_gravity.plist", 0);
     },
     isA<ParticleSystemQuad>},
    {"ArmatureExportJsonWithAction",
     [](const std::string& d) { return description("CCArmature", d + "Hero.ExportJson", 0, "", 0, "wave"); },
     isHeroWalking},
    {"ArmatureBinary", [](const std::string& d) { return description("CCArmature", d + "hero.csb", 0); },
     isA<studio::Armature>},
    {"ArmatureBrokenJson", [](const std::string& d) { return description("CCArmature", d + "broken.json", 0); }, nullptr},
    {"ArmatureOtherExtension", [](const std::string& d) { return description("CCArmature", d + "box.png", 0); }, nullptr},
    {"WidgetTree",
     [](const std::string&) {
         return description("GUIComponent", std::string(MOSAIC_FIXTURES_DIR) + "/studio/ui/screen.json", 0);
     },
     isA<ui::Widget>},
    {"UnknownClass", [](const std::string& d) { return description("CCLabel", d + "box.png", 0); }, nullptr},
    {"UnknownResourceType", [](const std::string& d) { return description("CCSprite", d + "box.png", 2); }, nullptr},
};

TEST_P(ComRenderRead, TableOfDescriptions) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    for (const RenderCase& c : kRenderCases) {
        SCOPED_TRACE(c.name);
        // Must stay alive until readFromData returns, since the record points into it.
        Description described(c.make(dir), GetParam());
        studio::ComRender* render = studio::ComRender::create();
        const bool ok = render->readFromData(described.record());
        // A refused description must leave the component without a node as well as return false,
        // so a half-made node would show up here.
        if (c.check == nullptr) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(render->getNode(), nullptr);
        } else {
            ASSERT_TRUE(ok);
            EXPECT_TRUE(c.check(render->getNode()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ComRenderRead, mosaic_params::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Json"; });

// Runs without a parameter, so GetParam must not be called here; the descriptions are read as JSON
// throughout.
TEST_F(ComRenderRead, NamesAndMissingEntries) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    struct Row {
        const char* json;
        bool ok;
        const char* name;
    };
    const std::string png = dir + "box.png";
    // The failing rows keep the default name even where the JSON gives "x", so a name is not
    // applied when the read fails. They lack, in turn, the whole description, the class name, the
    // file data and the path.
    const std::vector<Row> rows = {
        {nullptr, false, "CCComRender"},
        {R"({"name": "x", "fileData": {"path": "a.png", "resourceType": 0}})", false, "CCComRender"},
        {R"({"classname": "CCSprite", "name": "x"})", false, "CCComRender"},
        {R"({"classname": "CCSprite", "fileData": {"resourceType": 0}})", false, "CCComRender"},
    };
    for (const Row& row : rows) {
        studio::ComRender* render = studio::ComRender::create();
        // The row without JSON covers two cases: no record at all, and a record with neither form
        // set.
        if (row.json == nullptr) {
            EXPECT_FALSE(render->readFromData(nullptr));
            studio::ComponentReadRecord empty;
            EXPECT_FALSE(render->readFromData(&empty));
            continue;
        }
        Description described(row.json, false);
        EXPECT_EQ(render->readFromData(described.record()), row.ok) << row.json;
        EXPECT_EQ(render->getName(), row.name) << row.json;
    }
    Description named("{\"classname\": \"CCSprite\", \"name\": \"hero\", \"fileData\": {\"path\": \"" + png +
                          "\", \"resourceType\": 0}}",
                      false);
    studio::ComRender* render = studio::ComRender::create();
    ASSERT_TRUE(render->readFromData(named.record()));
    EXPECT_EQ(render->getName(), "hero");
    // The name entry is empty here, so the class name is used instead. Reading into the same
    // component also shows that the earlier "hero" is replaced.
    Description unnamed(description("CCSprite", png, 0), false);
    ASSERT_TRUE(render->readFromData(unnamed.record()));
    EXPECT_EQ(render->getName(), "CCSprite");
}

TEST(ComRenderOwner, AttachesItsNodeOnceWhenItHasNoParent) {
    Node* owner = Node::create();
    Node* content = Node::create();
    // A z-order other than zero, so the check below can tell whether attaching keeps the content's
    // own order.
    content->setLocalZOrder(4);
    studio::ComRender* render = studio::ComRender::create(content, "content");
    EXPECT_EQ(render->getName(), "content");
    owner->addComponent(render);
    EXPECT_EQ(content->getParent(), owner);
    EXPECT_EQ(content->getLocalZOrder(), 4);
    render->onEnter();  // already attached: not added again
    EXPECT_EQ(owner->getChildrenCount(), 1);
    owner->removeComponent(render);
    EXPECT_EQ(content->getParent(), owner);  // stays where it is

    Node* other = Node::create();
    Node* placed = Node::create();
    // This content already has a parent, so adding the component must not move it under the new
    // owner.
    Node::create()->addChild(placed);
    studio::ComRender* second = studio::ComRender::create(placed, "placed");
    other->addComponent(second);
    EXPECT_NE(placed->getParent(), other);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// ------------------------------------------------------------ audio

class FakeAudioEngine : public simpleaudio::SimpleAudioEngine {
public:
    void preloadBackgroundMusic(const char* path) override { calls.push_back(std::string("preloadMusic ") + path); }
    void playBackgroundMusic(const char* path, bool loop) override {
        calls.push_back(std::string("playMusic ") + path + (loop ? " loop" : ""));
    }
    void stopBackgroundMusic(bool release) override { calls.push_back(release ? "stopMusic release" : "stopMusic"); }
    void preloadEffect(const char* path) override { calls.push_back(std::string("preloadEffect ") + path); }
    unsigned int playEffect(const char* path, bool loop, float pitch, float pan, float gain) override {
        // Longer texts are cut at 127 characters. The %g format drops trailing zeros, so the
        // default pitch, pan and gain print as "1 0 1".
        char text[128];
        std::snprintf(text, sizeof text, "playEffect %s%s %g %g %g", path, loop ? " loop" : "", pitch, pan, gain);
        calls.push_back(text);
        // Counts up before returning, so the first effect gets 41, the second 42 and the third 43.
        return ++lastId;
    }
    void stopEffect(unsigned int id) override { calls.push_back("stopEffect " + std::to_string(id)); }
    void stopAllEffects() override { calls.push_back("stopAllEffects"); }

    std::vector<std::string> calls;
    unsigned int lastId = 40;
};

// Routes the component to its own engine member, so calls from one instance do not mix with those
// of another and no sound is played.
class FakeComAudio : public studio::ComAudio {
public:
    FakeAudioEngine engine;

protected:
    // The method is const but has to return a mutable engine, hence the cast; the member itself is
    // not const.
    simpleaudio::SimpleAudioEngine* audioEngine() const override { return const_cast<FakeAudioEngine*>(&engine); }
};

std::string joined(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& e : entries) out += (out.empty() ? "" : " | ") + e;
    return out;
}

TEST(ComAudio, DescriptionsPreloadAndPlayThroughTheEngine) {
    struct Row {
        std::string json;
        bool binary;
        bool ok;
        std::string calls;
    };
    // Used by two rows that expect the same calls, which shows that the loop entry is read alike
    // from both forms.
    const std::string loopMusic = description("CCBackgroundAudio", "/music/theme.ogg", 0, "", 1);
    // Background audio is preloaded and started by the read itself, while an effect is only
    // preloaded. Resource type 1, an unknown class and missing file data are refused before the
    // engine is called.
    const std::vector<Row> rows = {
        {loopMusic, false, true, "preloadMusic /music/theme.ogg | playMusic /music/theme.ogg loop"},
        {loopMusic, true, true, "preloadMusic /music/theme.ogg | playMusic /music/theme.ogg loop"},
        {description("CCComAudio", "/fx/hit.wav", 0), false, true, "preloadEffect /fx/hit.wav"},
        {description("CCComAudio", "/fx/hit.wav", 1), false, false, ""},
        {description("CCOther", "/fx/hit.wav", 0), false, false, ""},
        // An empty path: refused from JSON, taken (loading nothing) from the binary form.
        {description("CCComAudio", "", 0), false, false, ""},
        {description("CCComAudio", "", 0), true, true, ""},
        {R"({"classname": "CCComAudio"})", false, false, ""},
    };
    for (const Row& row : rows) {
        // A new component for each row, so its call list starts empty.
        FakeComAudio audio;
        Description described(row.json, row.binary);
        EXPECT_EQ(audio.readFromData(described.record()), row.ok) << row.json << row.binary;
        EXPECT_EQ(joined(audio.engine.calls), row.calls) << row.json;
    }
    FakeComAudio audio;
    EXPECT_FALSE(audio.readFromData(nullptr));
}

// The ids tell which effect is stopped: the other file gets 41, start() gets 42 and the plain
// playEffect() gets 43. Since stop() names 42, it follows the effect begun by start(), not the
// latest one. The first line of the expected text has no "loop", so playing a given path does not
// use the component's loop flag.
TEST(ComAudio, StartAndStopTheirOwnEffectAndExitSilences) {
    FakeComAudio audio;
    audio.setFile("/fx/hit.wav");
    audio.setLoop(true);
    audio.playEffect("/fx/other.wav");
    audio.start();
    audio.playEffect();
    audio.stop();
    audio.onExit();
    EXPECT_EQ(joined(audio.engine.calls),
              "playEffect /fx/other.wav 1 0 1 | playEffect /fx/hit.wav loop 1 0 1 | playEffect /fx/hit.wav loop 1 0 1 | "
              "stopEffect 42 | stopMusic release | stopAllEffects");
    audio.engine.calls.clear();
    // Preloading replaces the stored file and clears the loop flag that was set to true above.
    audio.preloadEffect("/fx/a.wav");
    EXPECT_FALSE(audio.isLoop());
    EXPECT_STREQ(audio.getFile(), "/fx/a.wav");
}

// ------------------------------------------------------------ controller, extension data, factory

class CountingNode : public Node {
public:
    static CountingNode* create() {
        auto* node = new CountingNode();
        node->autorelease();
        return node;
    }
    // Runs the base update first, so the node behaves as usual and the count is only added on top.
    void update(float dt) override {
        Node::update(dt);
        ++updates;
    }
    int updates = 0;
};

TEST(ComController, SchedulesItsOwnerAndDefaultsItsInput) {
    CountingNode* owner = CountingNode::create();
    // Entered by hand because no running scene does it here. The controller is then added to an
    // owner that is already active, and that must be enough to get it scheduled.
    owner->onEnter();
    studio::ComController* controller = studio::ComController::create();
    EXPECT_EQ(controller->getName(), "CCComController");
    owner->addComponent(controller);
    Director::getInstance()->getScheduler()->update(0.016f);
    Director::getInstance()->getScheduler()->update(0.016f);
    EXPECT_GE(owner->updates, 1);
    EXPECT_FALSE(controller->isTouchEnabled());
    // The default handler accepts the touch even with null arguments, although touch is not
    // enabled.
    EXPECT_TRUE(controller->onTouchBegan(nullptr, nullptr));
    owner->onExit();
    // The scheduler belongs to the shared Director, so the owner is taken off it before the pool
    // is cleared; otherwise a later update could reach a freed node.
    owner->unscheduleUpdate();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(ComExtensionData, KeepsTheActionTagAndCustomProperty) {
    studio::ComExtensionData* data = studio::ComExtensionData::create();
    EXPECT_EQ(data->getName(), "ComExtensionData");
    EXPECT_EQ(data->getActionTag(), 0);
    data->setActionTag(7);
    EXPECT_EQ(data->getActionTag(), 7);
    data->setCustomProperty("speed=3");
    EXPECT_EQ(data->getCustomProperty(), "speed=3");
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Maps factory class names to default component names. Four of the five defaults carry a "CC"
// prefix that the class name lacks; ComExtensionData keeps its plain name.
TEST(StudioComponents, ObjectFactoryMakesEachByClassName) {
    struct Row {
        const char* className;
        const char* componentName;
    };
    for (const Row& row : {Row{"ComRender", "CCComRender"}, Row{"ComController", "CCComController"},
                           Row{"ComAudio", "CCComAudio"}, Row{"ComExtensionData", "ComExtensionData"},
                           Row{"ComAttribute", "CCComAttribute"}}) {
        // The cast also fails on a null object, so one check covers both an unknown class name and
        // an object that is no component.
        auto* component = dynamic_cast<Component*>(ObjectFactory::getInstance()->createObject(row.className));
        ASSERT_NE(component, nullptr) << row.className;
        EXPECT_EQ(component->getName(), row.componentName);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace studio_component_test
}  // namespace mosaic
