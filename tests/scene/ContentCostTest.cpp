// What the account of all loaded content is charged for each kind, held
// against what the allocator hands out and what the process holds resident
// once the content is drawn, at two sizes, and each count limit reached
// through the reader or maker that holds it, at its value and one either
// side. The figures here are written out, never taken from the engine's
// own constants, so a changed cost or limit is seen.

#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor-support/skeletal/SkeletalTestSupport.h"
#include "editor-support/studio/ArmatureBuilders.h"
#include "engine/actions/ParticleExamples.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/editor-support/skeletal/SkeletonRenderer.h"
#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"
#include "engine/ui/Text.h"
#include "scene/LabelTestSupport.h"
#include "support/HeapInUse.h"
#include "support/SceneRenderHarness.h"
#include "support/SolidSpriteFrame.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace mosaic {
namespace content_cost_test {

// What a draw node's or a particle's vertices cost the process includes the
// software GL driver's copies of them, one a rasteriser thread: with none
// (on one core) they held a third of what they hold with two. The costs
// are measured as a machine of two cores draws, whatever this one has (set
// before the binary's first GL display, whatever the run asked for).
[[maybe_unused]] const bool kTwoDriverThreads = ::setenv("LP_NUM_THREADS", "2", 1) == 0;

std::string scratch(const std::string& name) {
    return std::string(MOSAIC_TEST_TMP_DIR) + "/content-cost-" + std::to_string(::getpid()) + "-" +
           name;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// --- makers: each adds `count` instances of `units` to a scene -----------

// An armature of `units` bones, each showing a sprite of its own and moved
// by a track of two key frames: what a game's armature holds.
bool addArmatures(Scene* scene, int count, int units) {
    const std::string name = "content_cost_" + std::to_string(units);
    auto* manager = studio::ArmatureDataManager::getInstance();
    // The frame each bone shows, again if a scene change purged it.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (!frames->getSpriteFrameByName("content-cost-bone.png")) {
        Texture2D* texture = testing::labelTestGridTexture("content-cost-bones");
        if (!texture) return false;
        frames->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 10, 10)),
                               "content-cost-bone.png");
    }
    if (!manager->getArmatureData(name))
        armature_test::storeSpriteBoneArmature(name, units, "content-cost-bone.png", "move", 10, 9.0f);
    for (int i = 0; i < count; ++i) {
        studio::Armature* made = studio::Armature::create(name);
        if (!made) return false;
        made->getAnimation()->play("move");
        made->setPosition(32, 32);
        scene->addChild(made);
    }
    return true;
}

// A skeleton file of `bones` bones and `slots` slots showing a region each.
bool addSkeletons(Scene* scene, int count, int bones, int slots) {
    const std::string atlas = scratch("skeleton.atlas");
    if (!FileUtils::getInstance()->isFileExist(atlas)) {
        std::string text = skeletal_test::readWhole(skeletal_test::fixturePath("arm.atlas"));
        const std::string page = "content-cost-" + std::to_string(::getpid()) + "-arm.png";
        text.replace(text.find("arm.png"), 7, page);
        if (!skeletal_test::writeArmPage(scratch("arm.png"))) return false;
        skeletal_test::writeWhole(atlas, text);
    }
    const std::string json =
        scratch("skeleton-" + std::to_string(bones) + "-" + std::to_string(slots) + ".json");
    if (!FileUtils::getInstance()->isFileExist(json)) {
        std::ostringstream out;
        out << "{\"bones\":[{\"name\":\"root\"}";
        for (int i = 1; i < bones; ++i)
            out << ",{\"name\":\"b" << i << "\",\"parent\":\"root\",\"x\":" << i << "}";
        out << "],\"slots\":[";
        for (int i = 0; i < slots; ++i)
            out << (i ? "," : "") << "{\"name\":\"s" << i
                << "\",\"bone\":\"root\",\"attachment\":\"hand\"}";
        out << "],\"skins\":{\"default\":{";
        for (int i = 0; i < slots; ++i)
            out << (i ? "," : "") << "\"s" << i << "\":{\"hand\":{\"width\":16,\"height\":16}}";
        out << "}}}";
        skeletal_test::writeWhole(json, out.str());
    }
    for (int i = 0; i < count; ++i) {
        auto* made = skeletal::SkeletonRenderer::createWithFile(json, atlas);
        if (!made) return false;
        made->setPosition(32, 32);
        scene->addChild(made);
    }
    return true;
}

bool addParticles2D(Scene* scene, int count, int units) {
    for (int i = 0; i < count; ++i) {
        ParticleSystemQuad* made = ParticleSystemQuad::createWithTotalParticles(units);
        if (!made) return false;
        made->setTexture(loadDefaultParticleTexture());
        made->setDuration(ParticleSystem::DURATION_INFINITY);
        made->setLife(100);
        made->setEmissionRate(1e9f);
        made->setStartSize(2);
        made->setPosition(32, 32);
        scene->addChild(made);
    }
    return true;
}

bool addParticles3D(Scene* scene, int count, int units) {
    const std::string path = scratch("particles-" + std::to_string(units) + ".pu");
    if (!FileUtils::getInstance()->isFileExist(path)) {
        std::ofstream(path) << "system content_cost_" << units
                            << "\n{\n technique t\n {\n  visual_particle_quota " << units
                            << "\n  default_particle_width 2\n  default_particle_height 2\n"
                               "  renderer Billboard\n  {\n  }\n  emitter Point e\n  {\n"
                               "   emission_rate 1e9\n   time_to_live 100\n   velocity 0\n"
                               "  }\n }\n}\n";
    }
    for (int i = 0; i < count; ++i) {
        PUParticleSystem3D* made = PUParticleSystem3D::create(path);
        if (!made) return false;
        made->setPosition(32, 32);
        scene->addChild(made);
        made->startParticleSystem();
    }
    return true;
}

bool addLabels(Scene* scene, int count, int units) {
    static const std::string font =
        testing::labelTestWriteTextFnt("content-cost-" + std::to_string(::getpid()) + "-grid");
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (int c = 0; c < units; ++c) text += char('A' + (c + i) % 26);
        Label* made = Label::createWithBMFont(font, text);
        if (!made) return false;
        made->setPosition(32, 32);
        scene->addChild(made);
    }
    return true;
}

// A square map of one layer, every cell a drawn tile.
bool addMaps(Scene* scene, int count, int units) {
    int side = 1;
    while (side * side < units) ++side;
    const std::string size =
        "width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) + "\"";
    std::string text = "<map orientation=\"orthogonal\" " + size +
                       " tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" name=\"t\" "
                       "tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>"
                       "<layer name=\"ground\" " +
                       size + "><data encoding=\"csv\">";
    for (int i = 0; i < side * side; ++i) text += i ? ",1" : "1";
    text += "</data></layer></map>";
    for (int i = 0; i < count; ++i) {
        TMXTiledMap* made =
            TMXTiledMap::createWithXML(text, std::string(MOSAIC_FIXTURES_DIR) + "/tmx");
        if (!made) return false;
        scene->addChild(made);
    }
    return true;
}

// Textures of units x units pixels, four bytes each, drawn by sprites.
bool addTextures(Scene* scene, int count, int units) {
    std::vector<unsigned char> pixels(size_t(units) * units * 4, 0x80);
    for (int i = 0; i < count; ++i) {
        auto* texture = new Texture2D();
        const bool made =
            texture->initWithData(pixels.data(), ssize_t(pixels.size()), PixelFormat::RGBA8888,
                                  units, units, Size(units, units));
        if (made) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            if (sprite) scene->addChild(sprite);
        }
        texture->release();
        if (!made) return false;
    }
    return true;
}

bool addRenderTextures(Scene* scene, int count, int units) {
    for (int i = 0; i < count; ++i) {
        RenderTexture* made = RenderTexture::create(units, units);
        if (!made) return false;
        scene->addChild(made);
    }
    return true;
}

// With a depth and stencil buffer, as a game's render texture of 3D content.
bool addDepthRenderTextures(Scene* scene, int count, int units) {
    for (int i = 0; i < count; ++i) {
        RenderTexture* made = RenderTexture::create(units, units, Texture2D::PixelFormat::RGBA8888,
                                                    GL_DEPTH24_STENCIL8_OES);
        if (!made) return false;
        scene->addChild(made);
    }
    return true;
}

// `count` nodes of `units` sprites each, every one drawn on its own.
bool addSprites(Scene* scene, int count, int units) {
    const std::string name = "content-cost-sprite.png";
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) frame = testing::addSolidSpriteFrame(name, 4, 4);
    for (int i = 0; i < count; ++i) {
        Node* parent = Node::create();
        for (int j = 0; j < units; ++j) {
            Sprite* made = Sprite::createWithSpriteFrame(frame);
            if (!made) return false;
            made->setPosition(float(j % 64), float(j / 64 % 64));
            parent->addChild(made);
        }
        scene->addChild(parent);
    }
    return true;
}

// `count` widgets, made as a script's call makes them (their listeners are
// charged then), each showing the solid frame where it shows a picture.
bool addWidgets(Scene* scene, int count,
                const std::function<Node*(const std::string& frame)>& make) {
    const std::string name = "content-cost-widget.png";
    if (!SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        testing::addSolidSpriteFrame(name, 16, 16);
    ScriptMaking making;
    RefusableMaking refusable;
    for (int i = 0; i < count; ++i) {
        Node* made = make(name);
        if (!made) return false;
        made->setPosition(float(i % 64), float(i / 64 % 64));
        scene->addChild(made);
    }
    return true;
}

bool addButtons(Scene* scene, int count, int) {
    return addWidgets(scene, count, [](const std::string& frame) -> Node* {
        return ui::Button::create(frame, "", "", ui::Widget::TextureResType::PLIST);
    });
}

bool addCheckBoxes(Scene* scene, int count, int) {
    return addWidgets(scene, count, [](const std::string& frame) -> Node* {
        return ui::CheckBox::create(frame, frame, ui::Widget::TextureResType::PLIST);
    });
}

bool addEditBoxes(Scene* scene, int count, int) {
    return addWidgets(scene, count, [](const std::string& frame) -> Node* {
        return ui::EditBox::create(Size(40, 12), frame, ui::Widget::TextureResType::PLIST);
    });
}

// Bars of one scroll view, beside the one it makes itself.
bool addScrollBars(Scene* scene, int count, int) {
    ui::ScrollView* view = nullptr;
    {
        ScriptMaking making;
        RefusableMaking refusable;
        view = ui::ScrollView::create();
    }
    if (!view) return false;
    scene->addChild(view);
    return addWidgets(scene, count, [view](const std::string&) -> Node* {
        return ui::ScrollViewBar::create(view, ui::ScrollView::Direction::VERTICAL);
    });
}

// Rich texts as made, before elements are laid out (whose labels are charged
// as labels).
bool addRichTexts(Scene* scene, int count, int) {
    return addWidgets(scene, count,
                      [](const std::string&) -> Node* { return ui::RichText::create(); });
}

// A leaderboard: texts of `units` letters of the system font in a list view
// (made as a script makes them), the most of them past its view, never drawn.
bool addTextsInList(Scene* scene, int count, int units) {
    ui::ListView* list = nullptr;
    {
        ScriptMaking making;
        RefusableMaking refusable;
        list = ui::ListView::create();
    }
    if (!list) return false;
    list->setContentSize(Size(64, 64));
    scene->addChild(list);
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (int c = 0; c < units; ++c) text += char('A' + (c + i) % 26);
        ScriptMaking making;
        RefusableMaking refusable;
        ui::Text* made = ui::Text::create(text, "Arial", 20);
        if (!made || made->getString() != text) return false;
        list->pushBackCustomItem(made);
    }
    return true;
}

// Draw nodes of `units` shapes each, drawn by `draw(node, index)`.
bool addDrawNodes(Scene* scene, int count, int units,
                  const std::function<void(DrawNode*, int)>& draw) {
    for (int i = 0; i < count; ++i) {
        DrawNode* made = DrawNode::create();
        if (!made) return false;
        const size_t refused = made->refusedShapes();
        for (int j = 0; j < units; ++j) draw(made, j);
        scene->addChild(made);
        if (made->refusedShapes() != refused) return false;
    }
    return true;
}

bool addSegments(Scene* scene, int count, int units) {
    return addDrawNodes(scene, count, units, [](DrawNode* node, int j) {
        const float x = float(j % 60);
        node->drawSegment(Vec2(x, 2), Vec2(x + 3, 60), 1.5f, Color4F(1, 0.5f, 0, 1));
    });
}

bool addLines(Scene* scene, int count, int units) {
    return addDrawNodes(scene, count, units, [](DrawNode* node, int j) {
        const float x = float(j % 60);
        node->drawLine(Vec2(x, 2), Vec2(x + 3, 60), Color4F(0, 1, 0, 1));
    });
}

// --- costs -----------------------------------------------------------------

// One kind's cost: instances of `units` each, `count` of them, and how far
// the charge may be from what they hold (by the allocator and by the
// process's resident size), either way.
struct CostCase {
    std::string name;
    std::function<bool(Scene*, int count, int units)> add;
    int count;
    int units;
    // What the content holds over what it is charged. The high end is the
    // spread measured (both scene sizes, shuffled runs, one to fifteen
    // cores) widened by a tenth, so a cost halved fails its row. The low end
    // is half as much again below one: on a loaded two-core machine the
    // render thread may not have made its copies and the driver its buffers
    // by the frames measured (a segments row measured 0.62 there).
    double low;
    double high;
};

void PrintTo(const CostCase& c, std::ostream* out) {
    *out << c.name;
}

// How far `held` is from `charged`, in the message of a failure.
::testing::AssertionResult within(const char* what, size_t held, size_t charged, double low,
                                  double high) {
    const double ratio = double(held) / double(charged);
    if (ratio >= low && ratio <= high) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << held << " bytes " << what << ", " << charged
                                         << " charged (" << ratio << " times, not within " << low
                                         << " to " << high << ")";
}

class ContentCost : public ::testing::TestWithParam<CostCase> {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#endif
        MOSAIC_REQUIRE_SCENE_GL(harness);
        testing::clearParticleScriptCaches();
    }
    void TearDown() override {
        if (harness.ok()) harness.run(Scene::create(), 2);
        PoolManager::getInstance()->getCurrentPool()->clear();
        testing::clearParticleScriptCaches();
    }
    testing::SceneRenderHarness harness{64, 64};
};

TEST_P(ContentCost, ChargedAsTheAllocatorAndTheProcessHoldIt) {
    const CostCase& c = GetParam();
    ContentAccount& account = ContentAccount::process();
    // One small scene first: fonts, programs, files and the driver's own
    // first-use storage are made once, not by what is measured.
    Scene* warm = Scene::create();
    ASSERT_TRUE(c.add(warm, 1, c.units));
    harness.run(warm, 3);
    harness.run(Scene::create(), 2);
    PoolManager::getInstance()->getCurrentPool()->clear();

    const size_t chargedBefore = account.bytes();
    const size_t residentBefore = mosaic::testing::residentBytesTrimmed();
    const size_t heldBefore = mosaic::testing::heapBytesInUse();
    Scene* scene = Scene::create();
    ASSERT_TRUE(c.add(scene, c.count, c.units));
    // Drawn a few frames: the render thread's copies and the driver's
    // buffers are made by then.
    harness.run(scene, 3);
    PoolManager::getInstance()->getCurrentPool()->clear();
    const size_t charged = account.bytes() - chargedBefore;
    const size_t heap = mosaic::testing::heapBytesInUse();
    const size_t resident = mosaic::testing::residentBytesTrimmed();
    const size_t held = heap > heldBefore ? heap - heldBefore : 0;
    const size_t grown = resident > residentBefore ? resident - residentBefore : 0;
    ASSERT_GT(charged, 0u);
    // What the content holds is the more of what the allocator handed out
    // for it (some of it on pages its free lists kept resident) and what the
    // process grew resident by, its free pages given back (the driver's
    // buffers count, the frames' freed copies do not): the cost, either way.
    EXPECT_TRUE(within("held", std::max(held, grown), charged, c.low, c.high))
        << held << " bytes handed out by the allocator, " << grown << " more resident";

    harness.run(Scene::create(), 2);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), chargedBefore) << "the scene's content was not given back";
}

// Every charged kind, as a scene of `count` instances and one of three
// times as many.
std::vector<CostCase> costCases() {
    const std::vector<CostCase> kinds = {
        // Measured 0.93 to 0.97.
        {"armature_bones", addArmatures, 20, 100, 0.55, 1.07},
        // 0.86 to 0.90: armatures of one bone, the instance's own cost with
        // it; the shell's script objects are not made here.
        {"armature_instances", addArmatures, 400, 1, 0.55, 0.95},
        // 0.82 to 0.84, and 0.99 for slots drawn in their setup pose: a
        // skeleton's charge is what a game's skeletons hold in the shell,
        // their script objects and atlases with them; the native heap alone
        // holds this share of a bone.
        {"skeleton_bones",
         [](Scene* s, int count, int units) { return addSkeletons(s, count, units, 1); }, 20, 400,
         0.55, 0.93},
        {"skeleton_slots",
         [](Scene* s, int count, int units) { return addSkeletons(s, count, 1, units); }, 20, 400,
         0.55, 1.10},
        // 0.83 to 1.02.
        {"particles_2d", addParticles2D, 4, 10000, 0.55, 1.13},
        // 1.02 to 1.26.
        {"particles_3d", addParticles3D, 4, 10000, 0.55, 1.38},
        // 0.36 to 0.38: a letter is charged what the shell's letters hold
        // drawn in its 960x640 view (the driver's bins of their triangles and
        // the render thread's copies: 1.46 KB a letter of 1,000 labels on
        // screen, 740 bytes past it); in this small view the native heap
        // holds this share.
        {"label_letters", addLabels, 10, 4000, 0.25, 0.42},
        // Labels of two letters, the label's own cost the most of it: 0.68
        // to 0.71 (the charge is what the shell's labels hold, with their
        // script objects, in a small scene).
        {"labels", addLabels, 400, 2, 0.55, 0.78},
        // 0.77 to 0.91.
        {"map_tiles", addMaps, 2, 40000, 0.55, 1.01},
        // 0.84 to 0.92: drawn into a small view, a picture's sprite covers
        // little of it, and the driver holds less than a whole one drawn.
        {"textures", addTextures, 8, 512, 0.55, 1.01},
        // 0.83 to 0.91, and 0.91 to 0.95 with a depth and stencil buffer.
        {"render_textures", addRenderTextures, 8, 512, 0.55, 1.01},
        {"render_textures_with_depth", addDepthRenderTextures, 8, 512, 0.55, 1.05},
        // 0.89 to 1.09.
        {"sprites", addSprites, 4, 5000, 0.55, 1.20},
        // 1.76 to 2.15, and lines 3.35 to 3.68: a vertex is charged what a
        // game's node of hundreds of thousands holds in the shell (its
        // buffers, the driver's bins a part at a time); these few nodes of
        // thousands hold the driver's first buffers and a part's bins beside
        // few shapes. The low end is a charge twice as large.
        {"draw_node_segments", addSegments, 4, 5000, 1.2, 2.4},
        {"draw_node_lines", addLines, 4, 20000, 2.3, 4.1},
        // 1.02 to 1.04: a button's own cost beside its picture's sprite and
        // its listener.
        {"buttons", addButtons, 2000, 1, 0.55, 1.15},
        // 0.85 to 0.87: a check box's own cost, its five boxes in it (charged
        // as five sprites drawn on their own, 0.40).
        {"check_boxes", addCheckBoxes, 2000, 1, 0.55, 0.96},
        // 1.22 to 1.23.
        {"edit_boxes", addEditBoxes, 1000, 1, 0.55, 1.35},
        // 0.82 to 1.19: each bar decodes its two pictures anew, and the
        // driver's texture objects come in blocks of many.
        {"scroll_bars", addScrollBars, 3000, 1, 0.55, 1.30},
        // 0.88.
        {"rich_texts", addRichTexts, 4000, 1, 0.55, 0.97},
        // Texts of ten letters in a list view, charged their texture and
        // what the label holds beside it: 0.82 to 0.83 (0.54 at the charge
        // of a drawn label, which halved the list a game could hold).
        {"texts_in_list", addTextsInList, 1000, 10, 0.55, 0.92},
    };
    std::vector<CostCase> cases;
    for (const CostCase& kind : kinds) {
        for (int times : {1, 3}) {
            CostCase at = kind;
            at.count *= times;
            at.name += "_x" + std::to_string(times);
            cases.push_back(at);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContentCost, mosaic_params::ValuesIn(costCases()),
                         [](const ::testing::TestParamInfo<CostCase>& info) {
                             return info.param.name;
                         });

// A draw node's shapes are charged as they are drawn (18 vertices a
// segment, 6 a dot, 104 bytes each), given back when it is cleared and
// when it goes.
class DrawNodeCharge : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        // What earlier cases left in the pool goes before a case reads the
        // account: its own clear must not take the account below it.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    testing::SceneRenderHarness harness{64, 64};
};

TEST_F(DrawNodeCharge, GivenBackWhenClearedAndWhenItGoes) {
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    DrawNode* node = DrawNode::create();
    ASSERT_NE(node, nullptr);
    node->retain();
    for (int i = 0; i < 100; ++i) node->drawSegment(Vec2(0, 0), Vec2(9, 9), 1, Color4F(1, 1, 1, 1));
    EXPECT_EQ(account.bytes() - before, size_t(100) * 18 * 104);
    node->clear();
    EXPECT_EQ(account.bytes(), before);
    node->drawDot(Vec2(5, 5), 2, Color4F(1, 1, 1, 1));
    EXPECT_EQ(account.bytes() - before, size_t(6) * 104);
    // A line's vertex and a point at their own costs, not a triangle's.
    node->drawLine(Vec2(0, 0), Vec2(9, 9), Color4F(1, 1, 1, 1));
    node->drawPoint(Vec2(3, 3), 4, Color4F(1, 1, 1, 1));
    EXPECT_EQ(account.bytes() - before, size_t(6) * 104 + size_t(2) * 112 + 160);
    node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
}

// Past the account each shape is refused whole, with its count said: not
// held and not drawn. Those within it weigh in the frame, lines and points
// as much as triangles.
TEST_F(DrawNodeCharge, AShapePastTheAccountIsNeitherHeldNorDrawn) {
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    Scene* scene = Scene::create();
    DrawNode* kept = DrawNode::create();
    DrawNode* refused = DrawNode::create();
    ASSERT_TRUE(kept && refused);
    scene->addChild(kept);
    scene->addChild(refused);
    kept->drawTriangle(Vec2(0, 0), Vec2(9, 0), Vec2(0, 9), Color4F(1, 1, 1, 1));
    kept->drawLine(Vec2(0, 0), Vec2(9, 9), Color4F(1, 1, 1, 1));
    kept->drawPoint(Vec2(3, 3), 4, Color4F(1, 1, 1, 1));
    const size_t held = account.bytes();
    account.setLimitForTesting(held + 100);
    refused->drawSegment(Vec2(0, 0), Vec2(9, 9), 1, Color4F(1, 1, 1, 1));
    refused->drawLine(Vec2(0, 0), Vec2(9, 9), Color4F(1, 1, 1, 1));
    refused->drawPoint(Vec2(3, 3), 4, Color4F(1, 1, 1, 1));
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    EXPECT_EQ(refused->refusedShapes(), 3u);
    EXPECT_EQ(account.bytes(), held);
    harness.run(scene, 2);
    EXPECT_EQ(FrameLoad::current().of(FrameLoad::Measure::Vertices, FrameLoad::Kind::DrawNodes),
              3.0 + 2.0 + 1.0)
        << "the kept node's triangle, line and point only";
    harness.run(Scene::create(), 2);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
}

// Past the account a sprite a script's making makes is refused (the making
// fails whole); a sprite the engine makes as part of its own object (a
// label's, an effect's) is made and held all the same, since its maker is
// not written to be refused.
using SpriteCharge = DrawNodeCharge;

TEST_F(SpriteCharge, PastTheAccountIsRefusedOnlyWhereTheScriptAsks) {
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    account.setLimitForTesting(before + ContentCosts::kSpriteBytes / 2);
    Sprite* engines = Sprite::create();
    Sprite* scripts = nullptr;
    {
        RefusableMaking refusable;
        scripts = Sprite::create();
    }
    const size_t held = account.bytes() - before;
    ASSERT_NE(engines, nullptr);
    EXPECT_EQ(scripts, nullptr);
    // Made empty, it draws nothing yet; given a picture it holds what a
    // drawn sprite does, held past the limit where the engine asks.
    EXPECT_EQ(held, ContentCosts::kEmptySpriteBytes);
    engines->setTextureRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(account.bytes() - before, ContentCosts::kSpriteBytes);
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
}

// A progress timer draws its sprite's picture with vertices of its own:
// while one holds it, the sprite is charged as one that draws nothing, and
// as drawn again once it is given back.
TEST_F(SpriteCharge, ATimersSpriteIsChargedAsDrawingNothingWhileHeld) {
    ContentAccount& account = ContentAccount::process();
    ASSERT_NE(Sprite::create(), nullptr);  // loads the blank picture empty sprites share
    PoolManager::getInstance()->getCurrentPool()->clear();
    const size_t before = account.bytes();
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    sprite->setTextureRect(Rect(0, 0, 8, 8));
    sprite->retain();
    EXPECT_EQ(account.bytes() - before, ContentCosts::kSpriteBytes);
    ProgressTimer* timer = ProgressTimer::create(sprite);
    ASSERT_NE(timer, nullptr);
    timer->retain();
    EXPECT_EQ(account.bytes() - before, ContentCosts::kEmptySpriteBytes);
    timer->setSprite(nullptr);
    EXPECT_EQ(account.bytes() - before, ContentCosts::kSpriteBytes);
    timer->setSprite(sprite);
    EXPECT_EQ(account.bytes() - before, ContentCosts::kEmptySpriteBytes);
    timer->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes() - before, ContentCosts::kSpriteBytes);
    sprite->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
}

// A kind that pays for its sprites as its own parts is not charged for them
// again: an armature's skins come with its bones' cost.
TEST_F(SpriteCharge, AnArmaturesSkinsComeWithItsBones) {
    ContentAccount& account = ContentAccount::process();
    Scene* scene = Scene::create();
    scene->retain();
    ASSERT_TRUE(addArmatures(scene, 0, 10));  // its frame's picture and its records
    const size_t before = account.bytes();
    ASSERT_TRUE(addArmatures(scene, 1, 10));
    EXPECT_EQ(account.bytes() - before,
              ContentCosts::kArmatureInstanceBytes + size_t(10) * ContentCosts::kArmatureBoneBytes);
    scene->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// --- limits ----------------------------------------------------------------

// One count limit: its value, written out, and what reading or making
// `n` of the count keeps, with the log of doing so.
struct LimitCase {
    const char* name;
    size_t limit;
    bool needsGL;
    std::function<size_t(size_t n)> keptOf;
    // What the line of a cut names.
    const char* said;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

size_t mapLayersKept(size_t n) {
    std::string xml =
        "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"1\" height=\"1\" "
        "tilewidth=\"8\" tileheight=\"8\">";
    for (size_t i = 0; i < n; ++i)
        xml += "<layer name=\"l" + std::to_string(i) +
               "\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>";
    xml += "</map>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(xml, "");
    return info ? info->getLayers().size() : 0;
}

size_t mapObjectsKept(size_t n) {
    std::string xml =
        "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"1\" height=\"1\" "
        "tilewidth=\"8\" tileheight=\"8\"><objectgroup name=\"g\">";
    xml.reserve(xml.size() + n * 16);
    for (size_t i = 0; i < n; ++i) xml += "<object x=\"1\"/>";
    xml += "</objectgroup></map>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(xml, "");
    if (!info || info->getObjectGroups().empty()) return 0;
    return info->getObjectGroups().at(0)->getObjects().size();
}

size_t labelLettersKept(size_t n) {
    Label* label = Label::createWithCharMap(testing::labelTestGridTexture(), 10, 10, 32);
    if (!label) return 0;
    label->setString(std::string(n, 'a'));
    return size_t(label->getStringLength());
}

size_t particlesKept(size_t n) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(int(n));
    return system ? size_t(system->getTotalParticles()) : 0;
}

// What one file's reader may take, in bytes of what it keeps.
size_t fileBytesKept(size_t n) {
    LoadBudget budget("a file of many bytes");
    return budget.takeUpTo("bytes", n, 1);
}

class ContentLimit : public ::testing::TestWithParam<LimitCase> {
protected:
    void SetUp() override {
        if (GetParam().needsGL) MOSAIC_REQUIRE_SCENE_GL(harness);
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    testing::SceneRenderHarness harness{64, 64};
};

TEST_P(ContentLimit, HeldAtItsValue) {
    const LimitCase& c = GetParam();
    for (size_t n : {c.limit - 1, c.limit, c.limit + 1}) {
        ::testing::internal::CaptureStdout();
        const size_t kept = c.keptOf(n);
        PoolManager::getInstance()->getCurrentPool()->clear();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(kept, std::min(n, c.limit)) << n << " asked for\n" << out;
        const std::string line = std::to_string(n) + " " + c.said;
        EXPECT_EQ(occurrences(out, line), n > c.limit ? 1u : 0u) << n << " asked for\n" << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ContentLimit,
    mosaic_params::Values(LimitCase{"map_layers", 4096, false, mapLayersKept, "layers"},
                      LimitCase{"map_objects", 262144, false, mapObjectsKept, "objects"},
                      LimitCase{"label_letters", 262144, true, labelLettersKept, "letters"},
                      LimitCase{"particles_a_system", 65536, false, particlesKept, "particles"},
                      LimitCase{"file_bytes", size_t(536870912), false, fileBytesKept, "bytes"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// The limit of all content: 1.5 GiB, or 40% of what the process may still
// have by the least of its limits when that is less.
struct RoomCase {
    const char* name;
    ProcessRoom room;
    size_t limit;
};

class ContentAccountLimit : public ::testing::TestWithParam<RoomCase> {};

TEST_P(ContentAccountLimit, TheSmallerOfItsOwnAndAShareOfTheProcessRoom) {
    EXPECT_EQ(ContentAccount::limitFor(GetParam().room), GetParam().limit);
}

constexpr size_t kMiB = size_t(1) << 20;

ProcessRoom roomOf(size_t addressSpace, size_t data = SIZE_MAX, size_t controlGroup = SIZE_MAX,
                   size_t physical = SIZE_MAX) {
    ProcessRoom room;
    room.addressSpace = addressSpace;
    room.data = data;
    room.controlGroup = controlGroup;
    room.physical = physical;
    return room;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, ContentAccountLimit,
    mosaic_params::Values(
        RoomCase{"no_limit", roomOf(SIZE_MAX), size_t(1610612736)},
        RoomCase{"address_space_1000_MiB", roomOf(1000 * kMiB), 400 * kMiB},
        RoomCase{"data_500_MiB", roomOf(SIZE_MAX, 500 * kMiB), 200 * kMiB},
        RoomCase{"control_group_100_MiB", roomOf(SIZE_MAX, SIZE_MAX, 100 * kMiB), 40 * kMiB},
        RoomCase{"machine_2_GiB", roomOf(SIZE_MAX, SIZE_MAX, SIZE_MAX, 2048 * kMiB),
                 size_t(858993440)},
        RoomCase{"least_of_all", roomOf(3000 * kMiB, 900 * kMiB, 2000 * kMiB, 64000 * kMiB),
                 360 * kMiB},
        RoomCase{"share_above_its_own", roomOf(8000 * kMiB), size_t(1610612736)},
        RoomCase{"nothing_left", roomOf(0), 0}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

// The script heap's limit: 1 GiB, or a quarter of the least of the
// process's limits when that is less, so that the heap and all content
// (two fifths) leave the rest of the room to the collector and the driver.
class ScriptHeapLimit : public ::testing::TestWithParam<RoomCase> {};

TEST_P(ScriptHeapLimit, TheSmallerOfItsOwnAndAShareOfTheProcessRoom) {
    EXPECT_EQ(ContentAccount::scriptHeapLimitFor(GetParam().room), GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, ScriptHeapLimit,
    mosaic_params::Values(
        RoomCase{"no_limit", roomOf(SIZE_MAX), 1024 * kMiB},
        RoomCase{"address_space_1000_MiB", roomOf(1000 * kMiB), 250 * kMiB},
        RoomCase{"data_400_MiB", roomOf(SIZE_MAX, 400 * kMiB), 100 * kMiB},
        RoomCase{"control_group_100_MiB", roomOf(SIZE_MAX, SIZE_MAX, 100 * kMiB), 25 * kMiB},
        RoomCase{"least_of_all", roomOf(3000 * kMiB, 900 * kMiB, 2000 * kMiB, 64000 * kMiB),
                 225 * kMiB},
        RoomCase{"share_above_its_own", roomOf(8000 * kMiB), 1024 * kMiB},
        RoomCase{"nothing_left", roomOf(0), 0}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

}  // namespace content_cost_test
}  // namespace mosaic

namespace mosaic {
namespace content_cost_test {

// Pictures meet the limit of all content: those past it are refused where
// they are made, with one line, and what they held is given back when they go.
struct PictureCase {
    std::string name;
    std::function<bool(Scene*, int count, int units)> add;
    int count;
    int units;
    // What one holds beside its four bytes a pixel, a quarter as much
    // again that the driver keeps of what it draws from, and the sprite
    // that shows it (3,072 bytes): a render texture's frame buffer, and its
    // depth and stencil buffer's four bytes a pixel.
    size_t besidePixels;
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name;
}

class PicturesPastTheAccount : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    void TearDown() override {
        ContentAccount::process().setLimitForTesting(ContentLimits::kMaxProcessBytes);
        if (harness.ok()) harness.run(Scene::create(), 2);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    testing::SceneRenderHarness harness{64, 64};
};

TEST_P(PicturesPastTheAccount, AreRefusedWithOneLine) {
    const PictureCase& c = GetParam();
    ContentAccount& account = ContentAccount::process();
    Scene* warm = Scene::create();
    ASSERT_TRUE(c.add(warm, 1, c.units));
    harness.run(warm, 1);
    harness.run(Scene::create(), 1);
    PoolManager::getInstance()->getCurrentPool()->clear();
    const size_t before = account.bytes();
    const size_t each = size_t(c.units) * c.units * 5 + ContentCosts::kSpriteBytes + c.besidePixels;
    // Room for three and a half.
    account.setLimitForTesting(before + each * 7 / 2);
    Scene* scene = Scene::create();
    ::testing::internal::CaptureStdout();
    size_t made = 0;
    for (int i = 0; i < c.count; ++i) made += c.add(scene, 1, c.units);
    harness.run(scene, 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(made, 3u) << out;
    EXPECT_EQ(account.bytes() - before, each * 3);
    EXPECT_EQ(occurrences(out, "for all content"), 1u) << out;
    // The refused one's line weighs its pixels as the texture charges them
    // (a quarter again on 256 KiB), before they are allocated.
    EXPECT_EQ(occurrences(out, "its pixels would take 320.0 KiB"), 1u) << out;
    harness.run(Scene::create(), 2);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PicturesPastTheAccount,
    mosaic_params::Values(PictureCase{"textures", addTextures, 6, 256, 0},
                          PictureCase{"render_textures", addRenderTextures, 6, 256, 16384},
                          PictureCase{"render_textures_with_depth", addDepthRenderTextures, 6, 256,
                                      16384 + 256 * 256 * 4}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

}  // namespace content_cost_test
}  // namespace mosaic
