/*
 * Writes small property lists and PNG images into a folder per test, loads them through the shared
 * SpriteFrameCache and checks the frames, textures and sprites that result. The fixture first
 * writes a Python script to the folder, then runs it to turn literals and sizes into files; a list
 * and its image share a base name so that the cache can pair them. The frame cache, the default
 * pixel format and the file lookup cache outlive a single test, so set-up and tear-down clear or
 * reset them. Tables of cases cover the frame formats, unusable meshes and unreadable lists, and
 * the last test checks drawn pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/SceneRenderHarness.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace sprite_frame_cache_test {

// Writes sprite sheets at test time: the property list through Python's
// plistlib (from a Python literal), the image as a real PNG through zlib.
const char* const kFrameCacheSheetTool = R"PY(
import ast, plistlib, struct, sys, zlib
kind, path = sys.argv[1], sys.argv[2]
if kind == 'plist':
    with open(path, 'wb') as f:
        plistlib.dump(ast.literal_eval(sys.argv[3]), f)
elif kind == 'raw':
    with open(path, 'w') as f:
        f.write(sys.argv[3])
else:
    w, h = int(sys.argv[3]), int(sys.argv[4])
    if kind == 'quadrants':
        # top half red | green, bottom half blue | white
        def px(x, y):
            top, left = y < h // 2, x < w // 2
            return [255, 0, 0, 255] if top and left else [0, 255, 0, 255] if top else \
                   [0, 0, 255, 255] if left else [255, 255, 255, 255]
        raw = b''.join(b'\x00' + bytes(sum((px(x, y) for x in range(w)), [])) for y in range(h))
    else:
        raw = (b'\x00' + bytes([255, 0, 0, 255]) * w) * h
    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)
)PY";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // SetUp calls this after construction, so an override in a derived fixture takes effect; a
    // call from the base constructor would get this version instead.
    virtual Size harnessSize() const { return Size(16, 16); }
    void SetUp() override {
        const Size size = harnessSize();
        harnessOwner.reset(new testing::SceneRenderHarness(int(size.width), int(size.height)));
        if (!harness().ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/frame-cache-" + info->name() + "/";
        // The folder is emptied first because leftovers from an earlier run would be loaded again,
        // and copy_file fails when its target exists. The name of a parameterised test contains a
        // slash, as in FrameDictionaryGivesTheFrame/format0, so mkdir needs -p to create both
        // levels.
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        tool = dir + "sheet_tool.py";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before run() starts it.
        std::ofstream(tool) << kFrameCacheSheetTool;
        cache = SpriteFrameCache::getInstance();
        // The cache is a singleton, so frames left by other tests in the same process would
        // otherwise upset the frame counts.
        cache->removeSpriteFrames();
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        // Restores the default even when a test stops half-way through a change of format.
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
        FileUtils::getInstance()->purgeCachedEntries();
    }

    // Builds one shell command. The third argument goes in double quotes because the literals are
    // full of single quotes, so it must not contain double quotes, dollar signs, backquotes or
    // backslashes. The fourth is passed unquoted and left out when empty: a 64 x 32 image ends in
    // "64" 32.
    void run(const std::string& kind, const std::string& path, const std::string& a, const std::string& b = "") {
        const std::string command = test_python::shell() + " '" + tool + "' " + kind + " '" + path +
                                    "' \"" + a + "\"" + (b.empty() ? "" : " " + b);
        // A failure ends this method only; the calling test goes on and fails again at its own
        // checks. The command is printed so that it can be repeated by hand.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Lookups cached before the file was written could give an outdated answer, so they are
        // dropped after each write.
        FileUtils::getInstance()->purgeCachedEntries();
    }
    // A sheet: `name`.plist from the literal and `name`.png of w x h pixels.
    std::string sheet(const std::string& name, const std::string& literal, int w = 64, int h = 64) {
        const std::string plist = dir + name + ".plist";
        run("plist", plist, literal);
        // The tool has no branch named "png", so this falls through to its last one, a solid red
        // image. Only "quadrants" gives a pattern.
        run("png", dir + name + ".png", std::to_string(w), std::to_string(h));
        return plist;
    }

    testing::SceneRenderHarness& harness() { return *harnessOwner; }
    // Held by pointer because the window size comes from a virtual call, which has to wait until
    // SetUp.
    std::unique_ptr<testing::SceneRenderHarness> harnessOwner;
    SpriteFrameCache* cache = nullptr;
    std::string dir, tool;
};

// A nine-patch frame far outside its sheet (x + width wraps in int) is kept
// without cap insets; its markers are never looked for past the pixels.
TEST_F(SpriteFrameCacheTest, NinePatchFrameOutsideTheSheetGetsNoInsets) {
    const std::string plist = dir + "wrap.plist";
    std::filesystem::copy_file(std::string(MOSAIC_FIXTURES_DIR) + "/plist/hostile/spritesheet_ninepatch_x_overflow.plist",
                               plist);
    // The list is a copied fixture and not a literal, so its image is written separately, under
    // the base name that the cache will look for.
    run("png", dir + "wrap.png", "16", "16");
    cache->addSpriteFramesWithFile(plist);
    SpriteFrame* frame = cache->getSpriteFrameByName("b.9.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->getTexture()->getFrameCapInsets(frame).equals(Rect::ZERO));
}

// One frame dictionary and what must come out of it. The format goes into the sheet's metadata,
// and the expected rectangle, offset and size are in pixels.
struct FrameFormatCase {
    const char* name;
    const char* frameLiteral;  // the frame dictionary
    int format;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size originalSize;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const FrameFormatCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SpriteSheetFormats : public SpriteFrameCacheTest, public ::testing::WithParamInterface<FrameFormatCase> {};

TEST_P(SpriteSheetFormats, FrameDictionaryGivesTheFrame) {
    const FrameFormatCase& c = GetParam();
    const std::string literal = std::string("{'frames': {'f.png': ") + c.frameLiteral +
                                "}, 'metadata': {'format': " + std::to_string(c.format) + "}}";
    cache->addSpriteFramesWithFile(sheet("sheet", literal));
    SpriteFrame* frame = cache->getSpriteFrameByName("f.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRectInPixels(), c.rect);
    EXPECT_EQ(frame->isRotated(), c.rotated);
    EXPECT_EQ(frame->getOffsetInPixels(), c.offset);
    EXPECT_EQ(frame->getOriginalSizeInPixels(), c.originalSize);
    ASSERT_NE(frame->getTexture(), nullptr);
    // 64 is the default width used by sheet(), which ties the frame to the image written for this
    // list.
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 64);
}

// The format1 and format2 rows use the same dictionary, so the different rotated result can only
// come from the format number. The names become part of the test names, so they must be unique and
// purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    SpriteFrameCache, SpriteSheetFormats,
    mosaic_params::Values(
        // A negative untrimmed width counts by its absolute value.
        FrameFormatCase{"format0",
                        "{'x': 1, 'y': 2, 'width': 3, 'height': 4, 'offsetX': 1.5, 'offsetY': -2, "
                        "'originalWidth': -40, 'originalHeight': 30}",
                        0, Rect(1, 2, 3, 4), false, Vec2(1.5f, -2), Size(40, 30)},
        // Format 1 frames are never rotated, whatever they say.
        FrameFormatCase{"format1",
                        "{'frame': '{{1,2},{3,4}}', 'rotated': True, 'offset': '{1,-1}', 'sourceSize': '{5,6}'}", 1,
                        Rect(1, 2, 3, 4), false, Vec2(1, -1), Size(5, 6)},
        FrameFormatCase{"format2",
                        "{'frame': '{{1,2},{3,4}}', 'rotated': True, 'offset': '{1,-1}', 'sourceSize': '{5,6}'}", 2,
                        Rect(1, 2, 3, 4), true, Vec2(1, -1), Size(5, 6)},
        // Only the origin of "textureRect" is used; the size comes from "spriteSize".
        FrameFormatCase{"format3",
                        "{'spriteSize': '{3,4}', 'spriteOffset': '{1,1}', 'spriteSourceSize': '{9,9}', "
                        "'textureRect': '{{5,6},{30,40}}', 'textureRotated': True}",
                        3, Rect(5, 6, 3, 4), true, Vec2(1, 1), Size(9, 9)}),
    [](const ::testing::TestParamInfo<FrameFormatCase>& info) { return std::string(info.param.name); });

struct TexturePathCase {
    const char* plist;
    const char* texture;
};

// Uses a plain test base, since the path is computed from a string alone and needs neither files
// nor a GL context.
class SpriteSheetTexturePath : public ::testing::TestWithParam<TexturePathCase> {};

TEST_P(SpriteSheetTexturePath, ExtensionOfTheListIsReplacedByPng) {
    EXPECT_EQ(SpriteFrameCache::defaultTexturePathForPlist(GetParam().plist), GetParam().texture);
}

// A dot counts as the start of an extension only after the last slash. Cutting "a.b/c" at its last
// dot would give "a.png" instead of "a.b/c.png".
INSTANTIATE_TEST_SUITE_P(SpriteFrameCache, SpriteSheetTexturePath,
                         mosaic_params::Values(TexturePathCase{"ui/sheet.plist", "ui/sheet.png"},
                                           TexturePathCase{"a.b/c.plist", "a.b/c.png"},
                                           TexturePathCase{"a.b/c", "a.b/c.png"},
                                           TexturePathCase{"sheet", "sheet.png"}));

// Names no texture file, so the image is found through the list's own name. It holds single quotes
// only, as run() requires.
const char* const kOneFrameFormat1 =
    "{'frames': {'one.png': {'frame': '{{0,0},{8,8}}', 'offset': '{0,0}', 'sourceSize': '{8,8}'}}, "
    "'metadata': {'format': 1}}";

TEST_F(SpriteFrameCacheTest, ListInAFolderWithADotFindsItsTexture) {
    // The tool opens its files for writing but does not create folders, so the subfolder has to
    // exist first.
    std::system(("mkdir -p '" + dir + "a.b'").c_str());
    cache->addSpriteFramesWithFile(sheet("a.b/c", kOneFrameFormat1));
    EXPECT_NE(cache->getSpriteFrameByName("one.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TextureFileNameIsRelativeToTheList) {
    std::system(("mkdir -p '" + dir + "images'").c_str());
    run("png", dir + "images/atlas.png", "32", "16");
    const std::string plist = dir + "named.plist";
    run("plist", plist,
        "{'frames': {'n.png': {'frame': '{{0,0},{4,4}}', 'offset': '{0,0}', 'sourceSize': '{4,4}'}}, "
        "'metadata': {'format': 1, 'textureFileName': 'images/atlas.png'}}");
    cache->addSpriteFramesWithFile(plist);
    SpriteFrame* frame = cache->getSpriteFrameByName("n.png");
    ASSERT_NE(frame, nullptr);
    // No named.png is written, and the 32-pixel width identifies images/atlas.png as the texture
    // that was loaded.
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 32);
}

TEST_F(SpriteFrameCacheTest, SecondLoadAddsNothingAndKeepsExistingFrames) {
    const std::string plist = sheet("twice", kOneFrameFormat1);
    cache->addSpriteFramesWithFile(plist);
    SpriteFrame* first = cache->getSpriteFrameByName("one.png");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(plist));
    cache->addSpriteFramesWithFile(plist);
    // Comparing pointers shows that the frame object was kept; a frame rebuilt with equal values
    // would not pass.
    EXPECT_EQ(cache->getSpriteFrameByName("one.png"), first);
    // Another spelling of the same file reads it again but keeps frames present.
    cache->addSpriteFramesWithFile(dir + "./twice.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("one.png"), first);
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
}

TEST_F(SpriteFrameCacheTest, AliasesFindTheFrameUntilItIsRemoved) {
    cache->addSpriteFramesWithFile(sheet(
        "aliases", "{'frames': {'hero.png': {'spriteSize': '{4,4}', 'spriteOffset': '{0,0}', "
                   "'spriteSourceSize': '{4,4}', 'textureRect': '{{0,0},{4,4}}', 'textureRotated': False, "
                   "'aliases': ['a', 'b']}}, 'metadata': {'format': 3}}"));
    SpriteFrame* hero = cache->getSpriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("a"), hero);
    EXPECT_EQ(cache->getSpriteFrameByName("b"), hero);

    // Removing by alias resolves the alias first and removes the frame behind it, so the frame can
    // no longer be found by its real name or by its other alias.
    cache->removeSpriteFrameByName("a");
    EXPECT_EQ(cache->getSpriteFrameByName("a"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("hero.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("b"), nullptr);
    // The other alias still names the removed frame.
    EXPECT_EQ(cache->getSpriteFramesAliases().at("b").asString(), "hero.png");
    EXPECT_EQ(cache->getSpriteFrameByName("unknown"), nullptr);
}

// The list claims a 1024 x 1024 sheet while the image is 64 x 64. The expected texture coordinates
// therefore show that the size in the metadata is used and not the texture's own.
TEST_F(SpriteFrameCacheTest, PolygonFrameGetsItsMesh) {
    cache->addSpriteFramesWithFile(sheet(
        "polygon", "{'frames': {'p.png': {'spriteSize': '{10,10}', 'spriteOffset': '{0,0}', "
                   "'spriteSourceSize': '{10,10}', 'textureRect': '{{100,100},{10,10}}', 'textureRotated': False, "
                   "'vertices': '0 0 10 0 10 10', 'verticesUV': '100 100 110 100 110 110', 'triangles': '0 1 2', "
                   "'anchor': '{0.25,0.75}'}}, 'metadata': {'format': 3, 'size': '{1024,1024}'}}"));
    SpriteFrame* frame = cache->getSpriteFrameByName("p.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->hasPolygonInfo());
    const PolygonInfo& info = frame->getPolygonInfo();
    ASSERT_EQ(info.getVertCount(), 3u);
    ASSERT_EQ(info.meshTriangles.indexCount, 3);
    const V3F_C4B_T2F* v = info.meshTriangles.verts;
    // List vertices count y downwards and mesh vertices count it upwards, so y becomes height - y:
    // with a height of 10, (0,0) turns into (0,10) and (10,10) into (10,0).
    EXPECT_EQ(v[0].vertices, Vec3(0, 10, 0));
    EXPECT_EQ(v[1].vertices, Vec3(10, 10, 0));
    EXPECT_EQ(v[2].vertices, Vec3(10, 0, 0));
    // Texture coordinates are the pixel values divided by the sheet size and are not flipped: 100
    // / 1024 for the first vertex, 110 / 1024 for the third.
    EXPECT_FLOAT_EQ(v[0].texCoords.u, 100.0f / 1024);
    EXPECT_FLOAT_EQ(v[2].texCoords.u, 110.0f / 1024);
    EXPECT_FLOAT_EQ(v[2].texCoords.v, 110.0f / 1024);
    EXPECT_EQ(info.meshTriangles.indices[2], 2);
    EXPECT_EQ(info.getRect(), Rect(0, 0, 10, 10));
    EXPECT_EQ(frame->getAnchorPoint(), Vec2(0.25f, 0.75f));

    Sprite* sprite = Sprite::createWithSpriteFrameName("p.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 3u);
    // This route leaves the resource type at 0, while initWithSpriteFrameName, tested further
    // down, sets it to 1.
    EXPECT_EQ(sprite->getResourceType(), 0);
}

// The three strings are pasted into an otherwise valid frame, so a dropped mesh can only be due to
// them. Vertices and UVs are flat lists of x y pairs; triangles holds vertex indices.
struct BadPolygonCase {
    const char* name;
    const char* vertices;
    const char* uvs;
    const char* triangles;
};

void PrintTo(const BadPolygonCase& c, std::ostream* out) { *out << c.name; }

class SpriteSheetBadPolygon : public SpriteFrameCacheTest, public ::testing::WithParamInterface<BadPolygonCase> {};

// A mesh that would make the renderer read outside its arrays is dropped;
// the frame is kept as a plain rectangle.
TEST_P(SpriteSheetBadPolygon, FrameStaysARectangle) {
    const BadPolygonCase& c = GetParam();
    cache->addSpriteFramesWithFile(
        sheet("bad", std::string("{'frames': {'p.png': {'spriteSize': '{10,10}', 'spriteOffset': '{0,0}', "
                                 "'spriteSourceSize': '{10,10}', 'textureRect': '{{0,0},{10,10}}', "
                                 "'textureRotated': False, 'vertices': '") +
                         c.vertices + "', 'verticesUV': '" + c.uvs + "', 'triangles': '" + c.triangles +
                         "'}}, 'metadata': {'format': 3, 'size': '{64,64}'}}"));
    SpriteFrame* frame = cache->getSpriteFrameByName("p.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->hasPolygonInfo());
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    // Four vertices are the plain quad that a sprite uses when its frame brings no mesh.
    EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 4u);
}

// Three vertices allow the indices 0 to 2, so 3 is the first one out of range. 70000 is also above
// 65535, the largest 16-bit value, so it must be checked before any narrowing. The fewerUVs row
// gives two UV pairs for three vertices.
INSTANTIATE_TEST_SUITE_P(SpriteFrameCache, SpriteSheetBadPolygon,
                         mosaic_params::Values(BadPolygonCase{"indexPastVertices", "0 0 10 0 10 10", "0 0 10 0 10 10",
                                                          "0 1 3"},
                                           BadPolygonCase{"hugeIndex", "0 0 10 0 10 10", "0 0 10 0 10 10",
                                                          "0 1 70000"},
                                           BadPolygonCase{"negativeIndex", "0 0 10 0 10 10", "0 0 10 0 10 10",
                                                          "0 -1 2"},
                                           BadPolygonCase{"fewerUVs", "0 0 10 0 10 10", "0 0 10 0", "0 1 2"},
                                           BadPolygonCase{"noVertices", "", "", "0 1 2"}),
                         [](const ::testing::TestParamInfo<BadPolygonCase>& info) {
                             return std::string(info.param.name);
                         });

// Without a size in the metadata the UVs are divided by the image's 64 x 32 pixels: 32 / 64 and 16
// / 32 both give 0.5. The sides differ so that swapping width and height would show, as 32 / 32
// would give 1.
TEST_F(SpriteFrameCacheTest, PolygonWithoutSheetSizeUsesTheTexturesPixelSize) {
    cache->addSpriteFramesWithFile(sheet(
        "nosize", "{'frames': {'p.png': {'spriteSize': '{4,4}', 'spriteOffset': '{0,0}', "
                  "'spriteSourceSize': '{4,4}', 'textureRect': '{{0,0},{4,4}}', 'textureRotated': False, "
                  "'vertices': '0 0 4 0 4 4', 'verticesUV': '0 0 32 0 32 16', 'triangles': '0 1 2'}}, "
                  "'metadata': {'format': 3}}",
        64, 32));
    SpriteFrame* frame = cache->getSpriteFrameByName("p.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->hasPolygonInfo());
    const V3F_C4B_T2F* v = frame->getPolygonInfo().meshTriangles.verts;
    EXPECT_FLOAT_EQ(v[2].texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].texCoords.v, 0.5f);
}

TEST_F(SpriteFrameCacheTest, PixelFormatLoadsThatFormatAndRestoresTheDefault) {
    // Sets a known default that differs from the sheet's format, so the last check can tell a
    // restored default from one left at RGBA4444.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    cache->addSpriteFramesWithFile(sheet(
        "sixteen", "{'frames': {'s.png': {'frame': '{{0,0},{4,4}}', 'offset': '{0,0}', 'sourceSize': '{4,4}'}}, "
                   "'metadata': {'format': 1, 'pixelFormat': 'RGBA4444'}}"));
    SpriteFrame* frame = cache->getSpriteFrameByName("s.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture()->getPixelFormat(), Texture2D::PixelFormat::RGBA4444);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA8888);
}

TEST_F(SpriteFrameCacheTest, ReloadOfAListNeverLoadedIsRefused) {
    const std::string plist = sheet("reload", kOneFrameFormat1);
    // Reloading replaces frames that were loaded before; for a list never loaded it returns false
    // and adds nothing, although the file exists.
    EXPECT_FALSE(cache->reloadTexture(plist));
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);

    cache->addSpriteFramesWithFile(plist);
    SpriteFrame* before = cache->getSpriteFrameByName("one.png");
    // Keeps the old frame allocated while the new one is built. Otherwise the new frame could be
    // given the same address and the pointer comparison below would prove nothing.
    before->retain();
    EXPECT_TRUE(cache->reloadTexture(plist));
    SpriteFrame* after = cache->getSpriteFrameByName("one.png");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);  // rebuilt
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(plist));
    before->release();
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedKeepsFramesSomeoneRetains) {
    cache->addSpriteFramesWithFile(sheet(
        "unused", "{'frames': {'kept.png': {'frame': '{{0,0},{4,4}}', 'offset': '{0,0}', 'sourceSize': '{4,4}'}, "
                  "'dropped.png': {'frame': '{{4,0},{4,4}}', 'offset': '{0,0}', 'sourceSize': '{4,4}'}}, "
                  "'metadata': {'format': 1}}"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("kept.png");
    ASSERT_NE(sprite, nullptr);
    // Without this reference the pool clear below would destroy the sprite, and kept.png would
    // lose its user.
    sprite->retain();
    // References waiting in the pool would make dropped.png look used, so they are released before
    // unused frames are removed.
    PoolManager::getInstance()->getCurrentPool()->clear();  // as between two frames
    cache->removeUnusedSpriteFrames();
    EXPECT_NE(cache->getSpriteFrameByName("kept.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("dropped.png"), nullptr);
    // The list stops counting as loaded once frames have been removed, even though one of its
    // frames is still in the cache.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(dir + "unused.plist"));
    sprite->release();
}

TEST_F(SpriteFrameCacheTest, RemovingByFileAndByTexture) {
    const std::string plist = sheet("removal", kOneFrameFormat1);
    cache->addSpriteFramesWithFile(plist);
    Texture2D* texture = cache->getSpriteFrameByName("one.png")->getTexture();
    // This frame uses the sheet's texture but is not in its list. It must survive removal by file
    // and go with removal by texture, which separates the two operations.
    cache->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 1, 1)), "extra");
    cache->removeSpriteFramesFromFile(plist);
    EXPECT_EQ(cache->getSpriteFrameByName("one.png"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("extra"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plist));
    cache->removeSpriteFramesFromTexture(texture);
    EXPECT_EQ(cache->getSpriteFrameByName("extra"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ContentWithTextureAddsFramesWithoutRecordingAFile) {
    const std::string plist = sheet("content", kOneFrameFormat1);
    std::ifstream in(plist);
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function. The default-constructed iterator marks the end of the stream.
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D* texture = harness().director()->getTextureCache()->addImage(dir + "content.png");
    ASSERT_NE(texture, nullptr);
    cache->addSpriteFramesWithFileContent(content, texture);
    ASSERT_NE(cache->getSpriteFrameByName("one.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("one.png")->getTexture(), texture);
    // Only text and a texture were passed, so the cache has no file name to record. Removal below
    // therefore takes the same text again.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plist));
    cache->removeSpriteFramesFromFileContent(content);
    EXPECT_EQ(cache->getSpriteFrameByName("one.png"), nullptr);
}

struct BadListCase {
    const char* name;
    const char* content;  // written as is
};

void PrintTo(const BadListCase& c, std::ostream* out) { *out << c.name; }

// Content is written by the tool's "raw" branch, which does not go through plistlib and can
// therefore produce text that is not a valid list.
class SpriteSheetBadList : public SpriteFrameCacheTest, public ::testing::WithParamInterface<BadListCase> {};

TEST_P(SpriteSheetBadList, AddsNothingAndDoesNotCrash) {
    const std::string plist = dir + "bad.plist";
    run("raw", plist, GetParam().content);
    // A readable image is supplied so that an absent texture cannot be the reason why no frame is
    // added.
    run("png", dir + "bad.png", "8", "8");
    cache->addSpriteFramesWithFile(plist);
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_EQ(cache->getSpriteFrameByName("f.png"), nullptr);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(plist));  // read once, even when empty
}

// Each row breaks at a different depth: no XML at all, text cut off inside a key, frames of the
// wrong type, a format number outside the 0 to 3 covered above, and a single frame of the wrong
// type.
INSTANTIATE_TEST_SUITE_P(
    SpriteFrameCache, SpriteSheetBadList,
    mosaic_params::Values(
        BadListCase{"notXml", "this is not a property list"},
        BadListCase{"truncated", "<?xml version='1.0'?><plist version='1.0'><dict><key>frames</key><dict><key>f.png"},
        BadListCase{"framesNotADictionary",
                    "<?xml version='1.0'?><plist version='1.0'><dict><key>frames</key><string>x</string></dict></plist>"},
        BadListCase{"unknownFormat",
                    "<?xml version='1.0'?><plist version='1.0'><dict><key>frames</key><dict><key>f.png</key><dict>"
                    "<key>x</key><integer>1</integer></dict></dict><key>metadata</key><dict><key>format</key>"
                    "<integer>7</integer></dict></dict></plist>"},
        BadListCase{"frameNotADictionary",
                    "<?xml version='1.0'?><plist version='1.0'><dict><key>frames</key><dict><key>f.png</key>"
                    "<integer>3</integer></dict></dict></plist>"}),
    [](const ::testing::TestParamInfo<BadListCase>& info) { return std::string(info.param.name); });

TEST_F(SpriteFrameCacheTest, NinePatchFramesRecordTheirInsetsOnTheTexture) {
    cache->addSpriteFramesWithFile(sheet(
        "plain9", "{'frames': {'plain.png': {'frame': '{{0,0},{8,8}}', 'offset': '{0,0}', 'sourceSize': '{8,8}'}}, "
                  "'metadata': {'format': 1}}"));
    // The control case: a frame with an ordinary name leaves its texture without nine-patch data.
    // The second sheet differs in the ".9.png" ending of its frame name and has an image of its
    // own, so the two results cannot mix.
    EXPECT_FALSE(cache->getSpriteFrameByName("plain.png")->getTexture()->hasNinePatchInfo());

    cache->addSpriteFramesWithFile(sheet(
        "button9", "{'frames': {'button.9.png': {'frame': '{{0,0},{8,8}}', 'offset': '{0,0}', "
                   "'sourceSize': '{8,8}'}}, 'metadata': {'format': 1}}"));
    SpriteFrame* frame = cache->getSpriteFrameByName("button.9.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->getTexture()->hasNinePatchInfo());
}

TEST_F(SpriteFrameCacheTest, MissingListIsIgnored) {
    cache->addSpriteFramesWithFile(dir + "missing.plist");
    // A list that does not exist is not recorded as loaded, unlike one that exists but cannot be
    // used.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(dir + "missing.plist"));
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, SpriteByFrameNameRecordsItsResourceAndSwitchesFrames) {
    cache->addSpriteFramesWithFile(sheet(
        "names", "{'frames': {'a.png': {'frame': '{{0,0},{4,4}}', 'offset': '{0,0}', 'sourceSize': '{4,4}'}, "
                 "'b.png': {'frame': '{{8,0},{6,6}}', 'offset': '{0,0}', 'sourceSize': '{6,6}'}}, "
                 "'metadata': {'format': 1}}"));
    Sprite* sprite = Sprite::create();
    // Initialises a sprite that create() has already set up once, so a second initialisation has
    // to work and record the frame name.
    ASSERT_TRUE(sprite->initWithSpriteFrameName("a.png"));
    EXPECT_EQ(sprite->getResourceType(), 1);
    EXPECT_EQ(sprite->getResourceName(), "a.png");
    sprite->setSpriteFrame("b.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(8, 0, 6, 6));
    sprite->setSpriteFrame("no-such-frame");  // ignored
    // An unknown name leaves the current frame in place, so the rectangle is still that of b.png.
    EXPECT_EQ(sprite->getTextureRect(), Rect(8, 0, 6, 6));
    EXPECT_FALSE(Sprite::create()->initWithSpriteFrameName(""));
}

// One sheet, three sprites over a colour layer: flipped, rotated and a
// polygon frame, each showing what a person would expect.
class SpriteSheetSceneTest : public SpriteFrameCacheTest {
protected:
    // Leaves room for three sprites 32 pixels wide next to each other, with a border where the
    // background shows.
    Size harnessSize() const override { return Size(100, 40); }
};

TEST_F(SpriteSheetSceneTest, SpritesOverAColourLayerDrawTheRightPixels) {
    testing::SceneRenderHarness& big = harness();
    FileUtils::getInstance()->purgeCachedEntries();
    // sheet() would write a solid red image. Four differently coloured quarters are needed here to
    // tell a flip from a rotation.
    run("quadrants", dir + "scene.png", "8", "8");
    const std::string plist = dir + "scene.plist";
    run("plist", plist,
        "{'frames': {"
        "'plain.png': {'spriteSize': '{8,8}', 'spriteOffset': '{0,0}', 'spriteSourceSize': '{8,8}', "
        "'textureRect': '{{0,0},{8,8}}', 'textureRotated': False}, "
        "'rot.png': {'spriteSize': '{8,8}', 'spriteOffset': '{0,0}', 'spriteSourceSize': '{8,8}', "
        "'textureRect': '{{0,0},{8,8}}', 'textureRotated': True}, "
        "'poly.png': {'spriteSize': '{8,8}', 'spriteOffset': '{0,0}', 'spriteSourceSize': '{8,8}', "
        "'textureRect': '{{0,0},{8,8}}', 'textureRotated': False, "
        "'vertices': '0 0 8 0 0 8', 'verticesUV': '0 0 8 0 0 8', 'triangles': '0 1 2'}}, "
        "'metadata': {'format': 3, 'size': '{8,8}'}}");
    cache->addSpriteFramesWithFile(plist);
    // Nearest-pixel sampling keeps the quarters sharp when they are enlarged; blending would tint
    // the pixels near the seams. The three frames share one texture, so a single call is enough.
    cache->getSpriteFrameByName("plain.png")->getTexture()->setAliasTexParameters();

    Scene* scene = Scene::create();
    // An opaque grey that does not occur in the image, so a pixel no sprite covers can be told
    // from a drawn one.
    scene->addChild(LayerColor::create(Color4B(64, 64, 64, 255)));
    const char* names[] = {"plain.png", "rot.png", "poly.png"};
    for (int i = 0; i < 3; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(names[i]);
        ASSERT_NE(sprite, nullptr) << names[i];
        sprite->setScale(4.0f);
        // At scale 4 the 8-pixel frames are 32 pixels wide. Centres at x = 18, 50 and 82 make them
        // cover 2 to 34, 34 to 66 and 66 to 98, so they touch without overlapping, and y runs from
        // 4 to 36.
        sprite->setPosition(18.0f + 32.0f * i, 20.0f);
        scene->addChild(sprite);
        if (i == 0) sprite->setFlippedX(true);
    }
    big.run(scene);
    // For the first two sprites the samples lie 8 pixels from the centre on both axes, in the
    // middle of a 16-pixel quarter: 10 = 18 - 8 and 28 = 20 + 8. Pixel y counts upwards, so 28 is
    // in the upper half.
    const testing::Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255},
        grey{64, 64, 64, 255};
    // Flipped: the right half of the image on the left.
    EXPECT_EQ(big.pixel(10, 28), green);
    EXPECT_EQ(big.pixel(26, 28), red);
    EXPECT_EQ(big.pixel(10, 12), white);
    // Rotated region turned back upright.
    EXPECT_EQ(big.pixel(42, 28), green);
    // Undoing the rotation turns the image a quarter counter-clockwise: its right column, green
    // over white, becomes the top row, and its left column, red over blue, the bottom row.
    EXPECT_EQ(big.pixel(58, 28), white);
    EXPECT_EQ(big.pixel(42, 12), red);
    EXPECT_EQ(big.pixel(58, 12), blue);
    // The polygon covers the upper-left half only.
    EXPECT_EQ(big.pixel(74, 30), red);
    // In image pixels this sample is ((92 - 66) / 4, (36 - 8) / 4) = (6.5, 7). The triangle ends
    // where x + y = 8, so the point lies outside it. The red sample above is at (2, 1.5), inside.
    EXPECT_EQ(big.pixel(92, 8), grey);
    // Elsewhere the colour layer.
    EXPECT_EQ(big.pixel(99, 39), grey);
}

}  // namespace sprite_frame_cache_test
}  // namespace mosaic
