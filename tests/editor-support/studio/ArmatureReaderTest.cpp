#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <tuple>

#include "ArmatureTestSupport.h"
#include "engine/editor-support/studio/DataReaderHelper.h"
#include "engine/editor-support/studio/Datas.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace armature_reader_test {

using Info = DataReaderHelper::DataInfo;
constexpr float kTolerance = 1e-4f;

std::string heroContent(DataReaderHelper::ConfigFormat format) {
    switch (format) {
    case DataReaderHelper::XML_FORMAT: return readWhole(fixturePath("hero.xml"));
    case DataReaderHelper::JSON_FORMAT: return readWhole(fixturePath("hero.json"));
    case DataReaderHelper::BINARY_FORMAT: return CsbWriter().fromJson(readWhole(fixturePath("hero.json")), true);
    }
    return std::string();
}

template <typename T>
T* recordNamed(const std::vector<std::pair<std::string, T*>>& list, const std::string& name) {
    for (const auto& entry : list)
        if (entry.first == name) return entry.second;
    return nullptr;
}

void expectSameBase(const BaseData& a, const BaseData& b, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(a.x, b.x, kTolerance);
    EXPECT_NEAR(a.y, b.y, kTolerance);
    EXPECT_EQ(a.zOrder, b.zOrder);
    EXPECT_NEAR(a.skewX, b.skewX, kTolerance);
    EXPECT_NEAR(a.skewY, b.skewY, kTolerance);
    EXPECT_NEAR(a.scaleX, b.scaleX, kTolerance);
    EXPECT_NEAR(a.scaleY, b.scaleY, kTolerance);
    EXPECT_FLOAT_EQ(a.tweenRotate, b.tweenRotate);
    EXPECT_EQ(a.isUseColorInfo, b.isUseColorInfo);
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
}

void expectSameArmature(ArmatureData* a, ArmatureData* b) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name, b->name);
    ASSERT_EQ(a->boneDataDic.size(), b->boneDataDic.size());
    for (const auto& entry : a->boneDataDic) {
        BoneData* other = b->getBoneData(entry.first);
        ASSERT_NE(other, nullptr) << entry.first;
        expectSameBase(*entry.second, *other, "bone " + entry.first);
        EXPECT_EQ(entry.second->parentName, other->parentName);
        ASSERT_EQ(entry.second->displayDataList.size(), other->displayDataList.size());
        for (size_t i = 0; i < other->displayDataList.size(); ++i) {
            EXPECT_EQ(entry.second->displayDataList.at(i)->displayType, other->displayDataList.at(i)->displayType);
            EXPECT_EQ(entry.second->displayDataList.at(i)->displayName, other->displayDataList.at(i)->displayName);
        }
    }
}

void expectSameAnimation(AnimationData* a, AnimationData* b) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name, b->name);
    EXPECT_EQ(a->movementNames, b->movementNames);
    for (const std::string& name : a->movementNames) {
        MovementData* ma = a->getMovement(name);
        MovementData* mb = b->getMovement(name);
        ASSERT_NE(mb, nullptr) << name;
        EXPECT_EQ(ma->duration, mb->duration);
        EXPECT_FLOAT_EQ(ma->scale, mb->scale);
        EXPECT_EQ(ma->durationTo, mb->durationTo);
        EXPECT_EQ(ma->durationTween, mb->durationTween);
        EXPECT_EQ(ma->loop, mb->loop);
        EXPECT_EQ(ma->tweenEasing, mb->tweenEasing);
        ASSERT_EQ(ma->movBoneDataDic.size(), mb->movBoneDataDic.size());
        for (const auto& entry : ma->movBoneDataDic) {
            MovementBoneData* ta = entry.second;
            MovementBoneData* tb = mb->getMovementBoneData(entry.first);
            ASSERT_NE(tb, nullptr) << entry.first;
            EXPECT_FLOAT_EQ(ta->delay, tb->delay);
            EXPECT_FLOAT_EQ(ta->duration, tb->duration);
            ASSERT_EQ(ta->frameList.size(), tb->frameList.size());
            for (size_t i = 0; i < ta->frameList.size(); ++i) {
                FrameData* fa = ta->frameList.at(i);
                FrameData* fb = tb->frameList.at(i);
                expectSameBase(*fa, *fb, name + "/" + entry.first + " frame " + std::to_string(i));
                EXPECT_EQ(fa->frameID, fb->frameID);
                EXPECT_EQ(fa->duration, fb->duration);
                EXPECT_EQ(fa->tweenEasing, fb->tweenEasing);
                EXPECT_EQ(fa->displayIndex, fb->displayIndex);
                EXPECT_EQ(fa->blendFunc, fb->blendFunc);
                EXPECT_EQ(fa->isTween, fb->isTween);
                EXPECT_EQ(fa->strEvent, fb->strEvent);
            }
        }
    }
}

void expectSameTexture(TextureData* a, TextureData* b) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(a->pivotX, b->pivotX, kTolerance);
    EXPECT_NEAR(a->pivotY, b->pivotY, kTolerance);
    ASSERT_EQ(a->contourDataList.size(), b->contourDataList.size());
    for (size_t i = 0; i < a->contourDataList.size(); ++i) {
        const auto& va = a->contourDataList.at(i)->vertexList;
        const auto& vb = b->contourDataList.at(i)->vertexList;
        ASSERT_EQ(va.size(), vb.size());
        for (size_t j = 0; j < va.size(); ++j) {
            EXPECT_NEAR(va[j].x, vb[j].x, kTolerance);
            EXPECT_NEAR(va[j].y, vb[j].y, kTolerance);
        }
    }
}

}  // namespace armature_reader_test

using namespace armature_reader_test;

class ArmatureReaderFormats : public ArmatureStateTest {};

TEST_F(ArmatureReaderFormats, JsonXmlAndBinaryReadTheSameArmature) {
    Info json, xml, binary;
    decodeContent(heroContent(DataReaderHelper::JSON_FORMAT), DataReaderHelper::JSON_FORMAT, &json);
    decodeContent(heroContent(DataReaderHelper::XML_FORMAT), DataReaderHelper::XML_FORMAT, &xml);
    decodeContent(heroContent(DataReaderHelper::BINARY_FORMAT), DataReaderHelper::BINARY_FORMAT, &binary);
    ASSERT_TRUE(json.decoded);
    ASSERT_TRUE(xml.decoded);
    ASSERT_TRUE(binary.decoded);

    for (Info* other : {&xml, &binary}) {
        expectSameArmature(recordNamed(json.armatures, "hero"), recordNamed(other->armatures, "hero"));
        expectSameAnimation(recordNamed(json.animations, "hero"), recordNamed(other->animations, "hero"));
        for (const char* texture : {"body", "arm_a", "arm_b"})
            expectSameTexture(recordNamed(json.textures, texture), recordNamed(other->textures, texture));
    }

    // What all three agree on, by hand.
    AnimationData* animation = recordNamed(json.animations, "hero");
    ASSERT_NE(animation, nullptr);
    MovementBoneData* arm = animation->getMovement("walk")->getMovementBoneData("arm");
    ASSERT_EQ(arm->frameList.size(), 3u);  // two frames and the closing one
    EXPECT_EQ(arm->getFrameData(1)->frameID, 10);
    EXPECT_EQ(arm->getFrameData(2)->frameID, 20);
    EXPECT_FLOAT_EQ(arm->duration, 20.0f);
    EXPECT_EQ(arm->getFrameData(1)->strEvent, "step");
    EXPECT_NEAR(arm->getFrameData(1)->skewX, 0.5f, kTolerance);
    FrameData* raise = animation->getMovement("wave")->getMovementBoneData("arm")->getFrameData(0);
    EXPECT_EQ(raise->tweenEasing, easing::SINE_IN_OUT);
    FrameData* blended = animation->getMovement("wave")->getMovementBoneData("arm")->getFrameData(1);
    EXPECT_EQ(blended->blendFunc, (BlendFunc{1, 0x0301}));
    EXPECT_FALSE(animation->getMovement("wave")->loop);
    TextureData* body = recordNamed(json.textures, "body");
    EXPECT_FLOAT_EQ(body->pivotY, 0.25f);
    ASSERT_EQ(body->contourDataList.size(), 1u);
    EXPECT_EQ(body->getContourData(0)->vertexList.front(), Vec2(32.0f, 32.0f));
    EXPECT_EQ(body->getContourData(0)->vertexList.back(), Vec2(0.0f, 0.0f));
}

// --- versions: the same track read at each data version, JSON and binary.

struct VersionRow {
    const char* version;  // JSON text, empty for none
    bool accumulatesIds;
    bool closingFrame;
    bool unwraps;
    bool readsColor;
};

class ArmatureReaderVersions
    : public ArmatureStateTest,
      public ::testing::WithParamInterface<std::tuple<DataReaderHelper::ConfigFormat, VersionRow>> {};

TEST_P(ArmatureReaderVersions, ReadsFramesAsTheVersionSays) {
    const DataReaderHelper::ConfigFormat format = std::get<0>(GetParam());
    const VersionRow row = std::get<1>(GetParam());
    std::string version = *row.version ? std::string("\"version\": ") + row.version + ", " : std::string();
    const std::string json = std::string("{\"armature_data\": [{\"strVersion\": \"v\", ") + version +
                             "\"name\": \"a\", \"bone_data\": []}], \"animation_data\": [{\"name\": \"a\", "
                             "\"mov_data\": [{\"name\": \"m\", \"dr\": 5, \"mov_bone_data\": [{\"name\": \"b\", "
                             "\"frame_data\": ["
                             "{\"kY\": -2.967, \"dr\": 2, \"fi\": 0, \"color\": {\"a\": 10, \"r\": 20, \"g\": 30, \"b\": 40}},"
                             "{\"kY\": 2.967, \"dr\": 3, \"fi\": 7}]}]}]}]}";
    const std::string content = format == DataReaderHelper::JSON_FORMAT ? json : CsbWriter().fromJson(json);
    Info info;
    decodeContent(content, format, &info);
    ASSERT_TRUE(info.decoded);
    AnimationData* animation = recordNamed(info.animations, "a");
    ASSERT_NE(animation, nullptr);
    MovementBoneData* track = animation->getMovement("m")->getMovementBoneData("b");
    ASSERT_NE(track, nullptr);

    ASSERT_EQ(track->frameList.size(), row.closingFrame ? 3u : 2u);
    if (row.accumulatesIds) {
        EXPECT_EQ(track->getFrameData(0)->frameID, 0);
        EXPECT_EQ(track->getFrameData(1)->frameID, 2);
        EXPECT_FLOAT_EQ(track->duration, 5.0f);
    } else {
        EXPECT_EQ(track->getFrameData(1)->frameID, 7);
        EXPECT_FLOAT_EQ(track->duration, 0.0f);
    }
    if (row.closingFrame) {
        EXPECT_EQ(track->getFrameData(2)->frameID, 5);
        EXPECT_NE(track->getFrameData(2), track->getFrameData(1));
    }
    // The difference 5.934 is above pi: unwrapping raises the first frame.
    EXPECT_NEAR(track->getFrameData(0)->skewY, row.unwraps ? -2.967 + 2 * M_PI : -2.967, 1e-3);
    EXPECT_EQ(track->getFrameData(0)->isUseColorInfo, row.readsColor);
    EXPECT_EQ(track->getFrameData(1)->isUseColorInfo, false);
    if (row.readsColor) {
        EXPECT_EQ(track->getFrameData(0)->a, 10);
        EXPECT_EQ(track->getFrameData(0)->b, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArmatureReaderVersions,
    ::testing::Combine(mosaic_params::Values(DataReaderHelper::JSON_FORMAT, DataReaderHelper::BINARY_FORMAT),
                       mosaic_params::Values(VersionRow{"", true, true, true, false},
                                         VersionRow{"0.1", true, true, true, false},
                                         VersionRow{"0.3", false, false, true, false},
                                         VersionRow{"1.0", false, false, false, false},
                                         VersionRow{"1.1", false, false, false, true})));

// --- JSON specifics

class ArmatureJsonReader : public ArmatureStateTest {};

TEST_F(ArmatureJsonReader, ByteOrderMarkDecodesLikeTheFileWithoutIt) {
    Info plain, marked;
    const std::string content = readWhole(fixturePath("hero.json"));
    DataReaderHelper::addDataFromJsonCache(content, &plain);
    DataReaderHelper::addDataFromJsonCache("\xEF\xBB\xBF" + content, &marked);
    ASSERT_TRUE(marked.decoded);
    expectSameArmature(recordNamed(plain.armatures, "hero"), recordNamed(marked.armatures, "hero"));
    expectSameAnimation(recordNamed(plain.animations, "hero"), recordNamed(marked.animations, "hero"));
}

TEST_F(ArmatureJsonReader, ContentScaleScalesPositionsButNotContoursOrSizes) {
    const std::string json = R"({"content_scale": 2, "armature_data": [{"name": "a", "version": 0.5, "bone_data": [
        {"name": "b", "x": 3, "y": 4, "display_data": [{"name": "s", "displayType": 0,
          "skin_data": [{"x": 5, "y": 6, "cX": 1.5}]}]}]}],
      "animation_data": [{"name": "a", "mov_data": [{"name": "m", "sc": 2, "lp": 0,
        "mov_bone_data": [{"name": "b", "frame_data": [{"x": 7, "fi": 0}]}]},
        {"name": "n", "dr": 4, "sc": 2, "lp": false}, {"name": "o"}]}],
      "texture_data": [{"name": "t", "width": 10, "height": 20,
        "contour_data": [{"vertex": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}]}]}]})";
    Info info;
    DataReaderHelper::addDataFromJsonCache(json, &info);
    ASSERT_TRUE(info.decoded);
    BoneData* bone = recordNamed(info.armatures, "a")->getBoneData("b");
    EXPECT_FLOAT_EQ(bone->x, 6.0f);
    EXPECT_FLOAT_EQ(bone->y, 8.0f);
    auto* sprite = static_cast<SpriteDisplayData*>(bone->getDisplayData(0));
    EXPECT_FLOAT_EQ(sprite->skinData.x, 10.0f);
    EXPECT_FLOAT_EQ(sprite->skinData.scaleX, 1.5f);
    AnimationData* animation = recordNamed(info.animations, "a");
    EXPECT_FLOAT_EQ(animation->getMovement("m")->getMovementBoneData("b")->getFrameData(0)->x, 14.0f);
    // "sc" counts only beside "dr"; "lp" is true only for the literal true.
    EXPECT_FLOAT_EQ(animation->getMovement("m")->scale, 1.0f);
    EXPECT_FLOAT_EQ(animation->getMovement("n")->scale, 2.0f);
    EXPECT_FALSE(animation->getMovement("m")->loop);
    EXPECT_FALSE(animation->getMovement("n")->loop);
    EXPECT_TRUE(animation->getMovement("o")->loop);
    TextureData* texture = recordNamed(info.textures, "t");
    EXPECT_FLOAT_EQ(texture->width, 10.0f);
    EXPECT_FLOAT_EQ(texture->height, 20.0f);
    EXPECT_FLOAT_EQ(texture->pivotX, 0.0f);  // absent pivots read 0, not 0.5
    const auto& vertices = texture->getContourData(0)->vertexList;
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0], Vec2(1.0f, 1.0f));
    EXPECT_EQ(vertices[1], Vec2(1.0f, 0.0f));
    EXPECT_EQ(vertices[2], Vec2(0.0f, 0.0f));
}

TEST_F(ArmatureJsonReader, ParticleDefinitionsAreNotLoadedAsSpriteSheets) {
    const std::string dir = scratchDir("json_particle");
    writeWhole(dir + "fx.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>particleLifespan</key><real>1</real>"
               "</dict></plist>");
    writeWhole(dir + "fx.png", "not read");
    writeWhole(dir + "hero.json", R"({"armature_data": [], "config_file_path": ["fx.png", "missing.png"]})");
    ASSERT_TRUE(manager()->addArmatureFileInfo(dir + "hero.json"));
    EXPECT_TRUE(manager()->getRelativeData(dir + "hero.json")->plistFiles.empty());
}

// --- XML specifics

class ArmatureXmlReader : public ArmatureStateTest {
protected:
    Info& decodeXml(const std::string& body, const char* version = "1.9") {
        _infos.emplace_back();
        DataReaderHelper::addDataFromCache(std::string("<skeleton version=\"") + version + "\">" + body + "</skeleton>",
                                           &_infos.back());
        return _infos.back();
    }
    std::deque<Info> _infos;
    static constexpr const char* kArmature =
        "<armatures><armature name=\"a\"><b name=\"p\"/><b name=\"c\" parent=\"p\"/></armature></armatures>";
    MovementBoneData* track(Info& info, const char* movement, const char* bone) {
        AnimationData* animation = recordNamed(info.animations, "a");
        if (!animation || !animation->getMovement(movement)) return nullptr;
        return animation->getMovement(movement)->getMovementBoneData(bone);
    }
};

TEST_F(ArmatureXmlReader, PositionNamesFollowTheRootVersion) {
    const std::string body = std::string(kArmature) +
                             "<animations><animation name=\"a\"><mov name=\"m\"><b name=\"p\">"
                             "<f x=\"1\" y=\"2\" mosaic_x=\"3\" mosaic_y=\"4\"/></b></mov></animation></animations>";
    Info& old = decodeXml(body, "1.9");
    Info& current = decodeXml(body, "2.0");
    ASSERT_NE(track(old, "m", "p"), nullptr);
    ASSERT_NE(track(current, "m", "p"), nullptr);
    EXPECT_FLOAT_EQ(track(old, "m", "p")->getFrameData(0)->x, 1.0f);
    EXPECT_FLOAT_EQ(track(old, "m", "p")->getFrameData(0)->y, -2.0f);
    EXPECT_FLOAT_EQ(track(current, "m", "p")->getFrameData(0)->x, 3.0f);
    EXPECT_FLOAT_EQ(track(current, "m", "p")->getFrameData(0)->y, -4.0f);
}

struct XmlFrameRow {
    const char* attributes;
    const char* child;
    easing::TweenType easing;
    int a, r;
    BlendFunc blend;
};

class ArmatureXmlFrames : public ArmatureXmlReader, public ::testing::WithParamInterface<XmlFrameRow> {};

TEST_P(ArmatureXmlFrames, ConvertsAttributes) {
    const XmlFrameRow& row = GetParam();
    Info& info = decodeXml(std::string(kArmature) + "<animations><animation name=\"a\"><mov name=\"m\"><b name=\"p\"><f " +
                          row.attributes + ">" + row.child + "</f></b></mov></animation></animations>");
    MovementBoneData* p = track(info, "m", "p");
    ASSERT_NE(p, nullptr);
    FrameData* frame = p->getFrameData(0);
    EXPECT_EQ(frame->tweenEasing, row.easing);
    EXPECT_EQ(frame->a, row.a);
    EXPECT_EQ(frame->r, row.r);
    EXPECT_EQ(frame->blendFunc, row.blend);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArmatureXmlFrames,
    mosaic_params::Values(XmlFrameRow{"twE=\"NaN\"", "", easing::LINEAR, 255, 255, {1, 0x303}},
                      XmlFrameRow{"twE=\"2\"", "", easing::SINE_IN_OUT, 255, 255, {1, 0x303}},
                      XmlFrameRow{"twE=\"5\"", "", easing::QUAD_OUT, 255, 255, {1, 0x303}},
                      XmlFrameRow{"bd=\"3\"", "", easing::LINEAR, 255, 255, {0x306, 0x303}},
                      XmlFrameRow{"bd=\"5\"", "", easing::LINEAR, 255, 255, {1, 0x301}},
                      XmlFrameRow{"bd=\"8\"", "", easing::LINEAR, 255, 255, {0x302, 1}},
                      XmlFrameRow{"bd=\"9\"", "", easing::LINEAR, 255, 255, {1, 0x303}},
                      XmlFrameRow{"", "<colorTransform aM=\"100\"/>", easing::LINEAR, 355, 100, {1, 0x303}},
                      XmlFrameRow{"", "<colorTransform aM=\"100\" a=\"0\"/>", easing::LINEAR, 254, 100, {1, 0x303}},
                      XmlFrameRow{"", "<colorTransform rM=\"50\" r=\"-100\"/>", easing::LINEAR, 100, 27,
                                  {1, 0x303}}));

struct XmlDelayRow {
    const char* dl;
    float delay;
};

class ArmatureXmlDelays : public ArmatureXmlReader, public ::testing::WithParamInterface<XmlDelayRow> {};

TEST_P(ArmatureXmlDelays, PositiveDelaysAreReducedByOne) {
    Info& info = decodeXml(std::string(kArmature) + "<animations><animation name=\"a\"><mov name=\"m\"><b name=\"p\" dl=\"" +
                          GetParam().dl + "\"><f/></b></mov></animation></animations>");
    ASSERT_NE(track(info, "m", "p"), nullptr);
    EXPECT_FLOAT_EQ(track(info, "m", "p")->delay, GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(Table, ArmatureXmlDelays,
                         mosaic_params::Values(XmlDelayRow{"0.5", -0.5f}, XmlDelayRow{"0", 0.0f},
                                           XmlDelayRow{"-0.2", -0.2f}));

TEST_F(ArmatureXmlReader, TracksAccumulateIdsCloseAndUnwrap) {
    Info& info = decodeXml(std::string(kArmature) +
                          "<animations><animation name=\"a\"><mov name=\"m\">"
                          "<b name=\"p\"><f dr=\"2\" kY=\"170\"/><f dr=\"3\" kY=\"-170\"/><f dr=\"4\" kY=\"-170\"/></b>"
                          "<b name=\"p\"><f dr=\"7\"/></b>"
                          "</mov></animation></animations>");
    MovementBoneData* p = track(info, "m", "p");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->frameList.size(), 4u);  // the second "p" track is skipped
    EXPECT_EQ(p->getFrameData(0)->frameID, 0);
    EXPECT_EQ(p->getFrameData(1)->frameID, 2);
    EXPECT_EQ(p->getFrameData(2)->frameID, 5);
    EXPECT_EQ(p->getFrameData(3)->frameID, 9);
    EXPECT_FLOAT_EQ(p->duration, 9.0f);
    // kY 170 is skewY -2.967; the next frame is 5.934 above it, so it is raised by 2 pi.
    EXPECT_NEAR(p->getFrameData(0)->skewY, 3.316, 1e-3);
    EXPECT_NEAR(p->getFrameData(1)->skewY, 2.967, 1e-3);
}

TEST_F(ArmatureXmlReader, FramesAreMadeRelativeToTheParentTrack) {
    Info& info = decodeXml(std::string(kArmature) +
                          "<animations><animation name=\"a\"><mov name=\"m\">"
                          "<b name=\"c\"><f x=\"15\" y=\"-5\" dr=\"2\"/><f x=\"30\" y=\"0\" dr=\"2\"/></b>"
                          "<b name=\"p\"><f x=\"10\" y=\"0\" dr=\"2\"/><f x=\"20\" y=\"-5\" dr=\"2\"/></b>"
                          "</mov></animation></animations>");
    MovementBoneData* c = track(info, "m", "c");
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->getFrameData(0)->x, 5.0f, kTolerance);
    EXPECT_NEAR(c->getFrameData(0)->y, 5.0f, kTolerance);
    EXPECT_NEAR(c->getFrameData(1)->x, 10.0f, kTolerance);
    EXPECT_NEAR(c->getFrameData(1)->y, -5.0f, kTolerance);
}

TEST_F(ArmatureXmlReader, SubTextureAnchorComesFromPivotAndSize) {
    Info& info = decodeXml("<TextureAtlas><SubTexture name=\"t\" pX=\"32\" pY=\"16\" width=\"64\" height=\"64\"/>"
                          "<SubTexture name=\"n\" mosaic_pX=\"32\" mosaic_pY=\"16\" width=\"64\" height=\"64\"/>"
                          "<SubTexture name=\"z\" pX=\"32\" pY=\"16\"/></TextureAtlas>");
    TextureData* t = recordNamed(info.textures, "t");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(t->pivotY, 0.75f);
    EXPECT_FLOAT_EQ(t->width, 0.0f);
    // Pivot names of the other version, or no size: the anchor stays centred.
    EXPECT_FLOAT_EQ(recordNamed(info.textures, "n")->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(recordNamed(info.textures, "z")->pivotY, 0.5f);
}

TEST_F(ArmatureXmlReader, ElementsWithoutNamesOrTargetsAreSkipped) {
    Info info;
    DataReaderHelper::addDataFromCache(readWhole(fixturePath("missing_names.xml")), &info);
    ASSERT_TRUE(info.decoded);
    ASSERT_EQ(info.armatures.size(), 1u);
    ArmatureData* bad = info.armatures[0].second;
    EXPECT_EQ(bad->name, "bad");
    EXPECT_EQ(bad->boneDataDic.size(), 1u);
    // "ghost" names no armature; the nameless animation is dropped.
    ASSERT_EQ(info.animations.size(), 1u);
    AnimationData* animation = info.animations[0].second;
    EXPECT_EQ(animation->name, "bad");
    ASSERT_EQ(animation->movementNames, std::vector<std::string>{"m"});
    // The track of an unknown bone, the track without frames and the nameless
    // track are gone.
    EXPECT_TRUE(animation->getMovement("m")->movBoneDataDic.empty());
    EXPECT_EQ(info.textures.size(), 1u);
}

TEST_F(ArmatureXmlReader, AnimationsFindArmaturesStoredBefore) {
    Info& first = decodeXml(kArmature);
    DataReaderHelper::storeDecodedData(&first);
    Info& second = decodeXml("<animations><animation name=\"a\"><mov name=\"m\"><b name=\"c\"><f/></b></mov>"
                            "</animation></animations>");
    ASSERT_NE(track(second, "m", "c"), nullptr);
}

// --- binary specifics

class ArmatureBinaryReader : public ArmatureStateTest {
protected:
    Info& decodeJsonAsBinary(const std::string& json) {
        _infos.emplace_back();
        const std::string bytes = CsbWriter().fromJson(json);
        DataReaderHelper::addDataFromBinaryCache(bytes.data(), bytes.size(), &_infos.back());
        return _infos.back();
    }
    std::deque<Info> _infos;
};

TEST_F(ArmatureBinaryReader, ContentScaleAffectsOnlyWhatFollowsIt) {
    Info& info = decodeJsonAsBinary(R"({"armature_data": [{"s": "", "version": 1.2, "name": "hero", "bone_data": [
        {"name": "b", "x": 3}]}], "content_scale": 2, "texture_data": []})");
    ASSERT_TRUE(info.decoded);
    ArmatureData* armature = recordNamed(info.armatures, "hero");
    ASSERT_NE(armature, nullptr);
    EXPECT_FLOAT_EQ(armature->getBoneData("b")->x, 3.0f);
    EXPECT_FLOAT_EQ(info.contentScale, 2.0f);
}

TEST_F(ArmatureBinaryReader, ArmaturesAreReadByPosition) {
    Info& info = decodeJsonAsBinary(R"({"armature_data": [{"p": 0, "q": 1.2, "r": "hero", "t": [
        {"name": "b", "display_data": [{"name": "s.png", "displayType": 0},
                                       {"name": "x.png", "kind": 0},
                                       {"name": "lonely"}]}]}]})");
    ArmatureData* armature = recordNamed(info.armatures, "hero");
    ASSERT_NE(armature, nullptr);
    EXPECT_FLOAT_EQ(armature->dataVersion, 1.2f);
    // Only the node whose child 1 is "displayType" is a display.
    ASSERT_EQ(armature->getBoneData("b")->displayDataList.size(), 1u);
    EXPECT_EQ(armature->getBoneData("b")->getDisplayData(0)->displayName, "s.png");
}

TEST_F(ArmatureBinaryReader, NodesShorterThanTheirPositionsAreSkipped) {
    Info& info = decodeJsonAsBinary(R"({"armature_data": [{"v": 1.2, "name": "short"}, {"a": 0, "b": 1.0}],
        "texture_data": [{"name": "t", "contour_data": [{"vertex": [[1, 2], [3]]}]}]})");
    ASSERT_TRUE(info.decoded);
    EXPECT_TRUE(info.armatures.empty());
    TextureData* texture = recordNamed(info.textures, "t");
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->getContourData(0)->vertexList.size(), 1u);
    EXPECT_EQ(texture->getContourData(0)->vertexList[0], Vec2(1.0f, 2.0f));
}

struct BinaryLoopRow {
    const char* member;  // the "lp" member as JSON text, empty for none
    bool loop;
};

class ArmatureBinaryLoops : public ArmatureBinaryReader, public ::testing::WithParamInterface<BinaryLoopRow> {};

TEST_P(ArmatureBinaryLoops, LoopIsTrueUnlessTheValueIsPresentAndNotOne) {
    const std::string member = *GetParam().member ? std::string(", \"lp\": ") + GetParam().member : std::string();
    Info& info = decodeJsonAsBinary("{\"animation_data\": [{\"name\": \"a\", \"mov_data\": [{\"name\": \"m\"" + member +
                                   "}]}]}");
    AnimationData* animation = recordNamed(info.animations, "a");
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->getMovement("m"), nullptr);
    EXPECT_EQ(animation->getMovement("m")->loop, GetParam().loop);
}

INSTANTIATE_TEST_SUITE_P(Table, ArmatureBinaryLoops,
                         mosaic_params::Values(BinaryLoopRow{"", true}, BinaryLoopRow{"1", true},
                                           BinaryLoopRow{"\"true\"", false}, BinaryLoopRow{"0", false},
                                           BinaryLoopRow{"true", true}, BinaryLoopRow{"\"\"", true}));

TEST_F(ArmatureBinaryReader, EasingParametersAndOldTracks) {
    Info& info = decodeJsonAsBinary(R"({"armature_data": [{"s": 0, "version": 0.2, "name": "a", "bone_data": []}],
        "animation_data": [{"name": "a", "mov_data": [{"name": "m", "mov_bone_data": [{"name": "b", "frame_data": [
            {"dr": 2, "twEP": [0.1, 0.2, 0.3]}, {"dr": 3, "tweenFrame": false}]}]}]}]})");
    MovementBoneData* track = recordNamed(info.animations, "a")->getMovement("m")->getMovementBoneData("b");
    ASSERT_NE(track, nullptr);
    FrameData* first = track->getFrameData(0);
    ASSERT_EQ(first->easingParamNumber, 3);
    EXPECT_FLOAT_EQ(first->easingParams[2], 0.3f);
    ASSERT_EQ(track->frameList.size(), 3u);
    EXPECT_EQ(track->getFrameData(1)->frameID, 2);
    EXPECT_FALSE(track->getFrameData(1)->isTween);
    EXPECT_EQ(track->getFrameData(2)->frameID, 5);
    EXPECT_NE(track->getFrameData(2), track->getFrameData(1));
    EXPECT_FALSE(track->getFrameData(2)->isTween);
}

// --- hostile input: every format fails clearly and stores nothing.

struct HostileRow {
    const char* name;
    DataReaderHelper::ConfigFormat format;
    std::string (*make)();
    bool parses = false;  // a well-formed document that holds no armature
};

std::string hostileFixture(const char* name) { return readWhole(fixturePath(name)); }

std::string csbHeaderOnly() { return CsbWriter().fromJson("{\"a\": 1}").substr(0, 88); }
std::string csbShort() { return std::string("\x01\x02\x03", 3); }
std::string csbHugeBody() {
    std::string file = CsbWriter().fromJson("{\"a\": 1}");
    file[64] = file[65] = file[66] = file[67] = '\x7f';
    return file;
}
std::string csbNodeAreaOutside() {
    std::string file = CsbWriter().fromJson("{\"a\": 1}");
    file[80] = '\xf0';
    file[81] = '\xff';
    return file;
}
std::string csbBadZlib() {
    std::string file = CsbWriter().fromJson(readWhole(fixturePath("hero.json")), true);
    for (size_t i = 100; i < 140 && i < file.size(); ++i) file[i] = static_cast<char>(file[i] ^ 0x5a);
    return file;
}
std::string csbCompressedBeyondFile() {
    std::string file = CsbWriter().fromJson("{\"a\": 1}", true);
    file[69] = '\x10';
    return file;
}
std::string csbArrayRoot() { return CsbWriter().fromJson("[1, 2]"); }
// 255 objects named "display_data", each with the same 255 objects as its
// children: read naively, armature -> bones -> members -> displays would
// visit 255^4 nodes.
std::string csbCyclic() {
    using W = CsbWriter;
    const std::string strings = std::string("\0display_data\0armature_data\0obj\0", 33);
    const uint32_t kDisplayData = 1, kArmatureData = 14, kObj = 28;
    std::string body;
    W::appendU32(&body, 0);
    W::appendU32(&body, kObj);
    W::appendU32(&body, 0);
    const uint32_t attributeOffset = static_cast<uint32_t>(body.size());
    body.append(8, '\0');
    const uint32_t nodeOffset = static_cast<uint32_t>(body.size());
    auto node = [&body](int16_t d, int16_t a, uint8_t count, uint32_t value, uint32_t children) {
        W::appendU16(&body, static_cast<uint16_t>(d));
        W::appendU16(&body, static_cast<uint16_t>(a));
        body.push_back(static_cast<char>(count));
        body.append(3, '\0');
        W::appendU32(&body, value);
        W::appendU32(&body, children);
    };
    node(0, -1, 1, 0, 16);                 // root: one child, "armature_data"
    node(-1, -1, 255, kArmatureData, 32);  // armature_data: the 255 objects
    for (int i = 0; i < 255; ++i) node(0, -1, 255, kDisplayData, 32);
    const uint32_t stringOffset = static_cast<uint32_t>(body.size());
    body += strings;
    return W::withHeader(body, attributeOffset, nodeOffset, stringOffset, false);
}

class ArmatureHostileFiles : public ArmatureStateTest, public ::testing::WithParamInterface<HostileRow> {};

TEST_P(ArmatureHostileFiles, FailWithoutRecords) {
    const HostileRow& row = GetParam();
    Info info;
    decodeContent(row.make(), row.format, &info);
    EXPECT_EQ(info.decoded, row.parses) << row.name;
    EXPECT_TRUE(info.armatures.empty()) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArmatureHostileFiles,
    mosaic_params::Values(
        HostileRow{"truncated json", DataReaderHelper::JSON_FORMAT, [] { return hostileFixture("truncated.json"); }},
        HostileRow{"array root json", DataReaderHelper::JSON_FORMAT, [] { return hostileFixture("wrong_root.json"); }},
        HostileRow{"deep json", DataReaderHelper::JSON_FORMAT, [] { return hostileFixture("deep.json"); }, true},
        HostileRow{"empty json", DataReaderHelper::JSON_FORMAT, [] { return std::string(); }},
        HostileRow{"truncated xml", DataReaderHelper::XML_FORMAT, [] { return hostileFixture("truncated.xml"); }},
        HostileRow{"xml without root", DataReaderHelper::XML_FORMAT, [] { return hostileFixture("no_root.xml"); }},
        HostileRow{"deep xml", DataReaderHelper::XML_FORMAT, [] { return hostileFixture("deep.xml"); }},
        HostileRow{"empty xml", DataReaderHelper::XML_FORMAT, [] { return std::string(); }},
        HostileRow{"csb shorter than header", DataReaderHelper::BINARY_FORMAT, csbShort},
        HostileRow{"csb header only", DataReaderHelper::BINARY_FORMAT, csbHeaderOnly},
        HostileRow{"csb huge body size", DataReaderHelper::BINARY_FORMAT, csbHugeBody},
        HostileRow{"csb node area outside", DataReaderHelper::BINARY_FORMAT, csbNodeAreaOutside},
        HostileRow{"csb broken zlib", DataReaderHelper::BINARY_FORMAT, csbBadZlib},
        HostileRow{"csb compressed beyond file", DataReaderHelper::BINARY_FORMAT, csbCompressedBeyondFile},
        HostileRow{"csb array root", DataReaderHelper::BINARY_FORMAT, csbArrayRoot},
        HostileRow{"csb cyclic children", DataReaderHelper::BINARY_FORMAT, csbCyclic}));

TEST_F(ArmatureBinaryReader, EveryCorruptedByteIsSurvived) {
    const std::string file = CsbWriter().fromJson(readWhole(fixturePath("hero.json")));
    for (size_t i = 64; i < file.size(); ++i) {
        for (unsigned char flip : {0x01, 0x80, 0xff}) {
            std::string bad = file;
            bad[i] = static_cast<char>(bad[i] ^ flip);
            Info info;
            DataReaderHelper::addDataFromBinaryCache(bad.data(), bad.size(), &info);
        }
    }
    for (size_t length = 0; length < file.size(); length += 7) {
        Info info;
        DataReaderHelper::addDataFromBinaryCache(file.data(), length, &info);
        EXPECT_FALSE(info.decoded && length < 88) << length;
    }
}

TEST_F(ArmatureJsonReader, MembersOfTheWrongTypeReadTheirDefaults) {
    Info info;
    DataReaderHelper::addDataFromJsonCache(readWhole(fixturePath("wrong_types.json")), &info);
    ASSERT_TRUE(info.decoded);
    EXPECT_FLOAT_EQ(info.contentScale, 1.0f);
    ASSERT_EQ(info.armatures.size(), 1u);
    ArmatureData* armature = info.armatures[0].second;
    EXPECT_EQ(armature->name, "");
    EXPECT_FLOAT_EQ(armature->dataVersion, 0.1f);
    BoneData* bone = armature->getBoneData("");
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->zOrder, 0);
    EXPECT_FLOAT_EQ(bone->x, 0.0f);
    EXPECT_EQ(bone->displayDataList.size(), 3u);
    EXPECT_TRUE(info.configFileQueue.empty());
}

// hero.csb seeds the binary reader's fuzzing; it must stay what the generator
// makes of hero.json.
TEST_F(ArmatureBinaryReader, CheckedInSeedMatchesTheGenerator) {
    EXPECT_EQ(readWhole(fixturePath("hero.csb")), CsbWriter().fromJson(readWhole(fixturePath("hero.json")), true));
}
