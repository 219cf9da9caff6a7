/*
 * Tests the animation data model and the cache that stores animations by name or reads them from
 * property-list files. The model tests follow delay-unit totals, durations and reference counts
 * through creation, editing and cloning. The cache tests register three named frames, and the file
 * tests among them write a file into a directory of their own, load it, and turn the stored
 * animation into one line of text that is compared with the expected one. Sprite frames are made
 * without a texture, so no graphics context is set up.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {
namespace animation_test {

// The x coordinate serves as the identity of the frame, as the texture is null. The result is
// autoreleased and lives until the pool is cleared unless something retains it.
SpriteFrame* animationTestFrame(float x) { return SpriteFrame::createWithTexture(nullptr, Rect(x, 0, 1, 1)); }

class AnimationModelTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance(); }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(AnimationModelTest, CreationFunctionsCountDelayUnits) {
    Animation* empty = Animation::create();
    EXPECT_EQ(empty->getLoops(), 1u);
    EXPECT_EQ(empty->getDelayPerUnit(), 0.0f);
    EXPECT_EQ(empty->getTotalDelayUnits(), 0.0f);
    EXPECT_EQ(empty->getDuration(), 0.0f);
    EXPECT_FALSE(empty->getRestoreOriginalFrame());

    // Bare sprite frames get one unit each, so three of them at 0.1 s give 0.3 s.
    Animation* fromSprites = Animation::createWithSpriteFrames(
        Vector<SpriteFrame*>{animationTestFrame(0), animationTestFrame(1), animationTestFrame(2)}, 0.1f);
    ASSERT_EQ(fromSprites->getFrames().size(), 3u);
    for (AnimationFrame* frame : fromSprites->getFrames()) {
        EXPECT_EQ(frame->getDelayUnits(), 1.0f);
        EXPECT_TRUE(frame->getUserInfo().empty());
    }
    EXPECT_EQ(fromSprites->getTotalDelayUnits(), 3.0f);
    EXPECT_FLOAT_EQ(fromSprites->getDuration(), 0.3f);
    EXPECT_EQ(fromSprites->getLoops(), 1u);

    Vector<AnimationFrame*> frames{AnimationFrame::create(animationTestFrame(0), 1, ValueMap()),
                                   AnimationFrame::create(animationTestFrame(1), 2, ValueMap()),
                                   AnimationFrame::create(animationTestFrame(2), 0.5f, ValueMap())};
    Animation* fromFrames = Animation::create(frames, 0.2f, 4);
    EXPECT_EQ(fromFrames->getTotalDelayUnits(), 3.5f);
    // getDuration covers a single loop: (1 + 2 + 0.5) * 0.2 = 0.7, although loops is 4. Animate
    // multiplies the loops in when it works out its own duration.
    EXPECT_FLOAT_EQ(fromFrames->getDuration(), 0.7f);
    EXPECT_EQ(fromFrames->getLoops(), 4u);
    EXPECT_EQ(fromFrames->getFrames().at(1), frames.at(1)) << "frame objects are shared";
}

TEST_F(AnimationModelTest, SetFramesKeepsTheUnitTotalAndAddAlwaysAddsOne) {
    Animation* animation = Animation::createWithSpriteFrames(
        Vector<SpriteFrame*>{animationTestFrame(0), animationTestFrame(1), animationTestFrame(2)}, 0.1f);
    // The new frames add up to 4 units, but setFrames replaces only the list and leaves the total
    // at 3. The additions below count on from that 3.
    animation->setFrames(Vector<AnimationFrame*>{AnimationFrame::create(animationTestFrame(5), 2, ValueMap()),
                                                 AnimationFrame::create(animationTestFrame(6), 2, ValueMap())});
    EXPECT_EQ(animation->getFrames().size(), 2u);
    EXPECT_EQ(animation->getTotalDelayUnits(), 3.0f);

    animation->addSpriteFrame(animationTestFrame(7));
    EXPECT_EQ(animation->getTotalDelayUnits(), 4.0f);
    EXPECT_EQ(animation->getFrames().back()->getDelayUnits(), 1.0f);

    animation->addSpriteFrameWithTexture(nullptr, Rect(0, 0, 2, 2));
    EXPECT_EQ(animation->getTotalDelayUnits(), 5.0f);
    animation->addSpriteFrameWithFile("no/such/image.png");
    EXPECT_EQ(animation->getTotalDelayUnits(), 5.0f) << "an image that does not load adds nothing";
}

TEST_F(AnimationModelTest, CloneSharesFramesAndFrameCloneCopiesTheSpriteFrame) {
    ValueMap info;
    info["k"] = Value(3);
    AnimationFrame* frame = AnimationFrame::create(animationTestFrame(0), 2.5f, info);
    Animation* animation = Animation::create(Vector<AnimationFrame*>{frame}, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    // Taken while the first animation already holds the frame, so the one extra reference after
    // clone belongs to the copy's list.
    const unsigned refs = frame->getReferenceCount();

    Animation* copy = animation->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFrames().at(0), frame);
    EXPECT_EQ(frame->getReferenceCount(), refs + 1);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    EXPECT_EQ(copy->getLoops(), 2u);
    EXPECT_EQ(copy->getTotalDelayUnits(), 2.5f);

    // Cloning a single frame goes deeper than cloning an animation: it gets its own SpriteFrame
    // with the same rectangle, units and user info.
    AnimationFrame* frameCopy = frame->clone();
    ASSERT_NE(frameCopy, nullptr);
    EXPECT_NE(frameCopy->getSpriteFrame(), frame->getSpriteFrame());
    EXPECT_EQ(frameCopy->getSpriteFrame()->getRect(), frame->getSpriteFrame()->getRect());
    EXPECT_EQ(frameCopy->getDelayUnits(), 2.5f);
    EXPECT_EQ(frameCopy->getUserInfo().at("k").asInt(), 3);
}

TEST_F(AnimationModelTest, SettingTheHeldSpriteFrameAgainKeepsItAlive) {
    AnimationFrame* kept = AnimationFrame::create(animationTestFrame(9), 1, ValueMap());
    // Without this reference, clearing the pool would destroy the AnimationFrame itself.
    kept->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();  // the frame now holds the only reference
    SpriteFrame* held = kept->getSpriteFrame();
    ASSERT_EQ(held->getReferenceCount(), 1u);
    // With a count of 1, releasing the old value before retaining the new one would destroy the
    // very object being set; the count and the rectangle show that it survived.
    kept->setSpriteFrame(held);
    EXPECT_EQ(kept->getSpriteFrame(), held);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(held->getRect().origin.x, 9.0f);
    kept->release();
}

// The cache and its property-list reader.

class AnimationCacheTest : public ::testing::Test {
protected:
    // Each test gets its own directory named after it, so files do not mix. Names of parameterized
    // tests contain a slash, so theirs is nested one level deeper.
    void SetUp() override {
        Director::getInstance();
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/animation-cache-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        FileUtils::getInstance()->createDirectory(dir);
        // B is not registered, and the files below use it as a frame that cannot be found. The
        // character code becomes the x coordinate, 65 for A.
        for (const char* name : {"A", "C", "D"}) {
            SpriteFrame* frame = animationTestFrame(static_cast<float>(name[0]));
            SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
            frameNames[frame] = name;
        }
    }
    // Destroying both caches keeps the animations and frames of one test out of the next, as they
    // are singletons.
    void TearDown() override {
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir + name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(FileUtils::getInstance()->writeStringToFile(text, path));
        return path;
    }

    // "A,C|units 1,1|delay 0.1|loops 1|restore 0|info 0,1" or "absent".
    std::string summary(const std::string& name) {
        // Reduces a stored animation to text so that a table row can hold the whole expectation.
        // Frames are found by pointer in frameNames, and the info part gives the number of
        // user-info entries per frame, not their content.
        Animation* animation = AnimationCache::getInstance()->getAnimation(name);
        if (!animation) return "absent";
        std::string names, units, info;
        for (AnimationFrame* frame : animation->getFrames()) {
            // names is non-empty from the second frame on, since a frame adds at least a ? to it,
            // so the three lists get their commas together.
            if (!names.empty()) {
                names += ",";
                units += ",";
                info += ",";
            }
            names += frameNames.count(frame->getSpriteFrame()) ? frameNames[frame->getSpriteFrame()] : "?";
            units += StringUtils::format("%g", frame->getDelayUnits());
            info += std::to_string(frame->getUserInfo().size());
        }
        // %g prints six significant digits, so the float 0.1 appears as 0.1 and not with its
        // rounding error.
        return StringUtils::format("%s|units %s|delay %g|loops %u|restore %d|info %s", names.c_str(), units.c_str(),
                                   animation->getDelayPerUnit(), animation->getLoops(),
                                   animation->getRestoreOriginalFrame() ? 1 : 0, info.c_str());
    }

    std::string dir;
    std::map<SpriteFrame*, std::string> frameNames;
};

TEST_F(AnimationCacheTest, ReplacingANameReleasesTheOldAnimationOnce) {
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* a = Animation::create();
    Animation* b = Animation::create();
    a->retain();
    cache->addAnimation(a, "run");
    const unsigned aRefs = a->getReferenceCount();
    cache->addAnimation(b, "run");
    EXPECT_EQ(cache->getAnimation("run"), b);
    EXPECT_EQ(a->getReferenceCount(), aRefs - 1);

    // Storing the animation already held must not drop it first. After the pool is cleared the
    // cache has the only reference, hence the count of exactly 1.
    cache->addAnimation(b, "run");
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(cache->getAnimation("run"), b) << "adding the held animation again keeps it alive";
    EXPECT_EQ(b->getReferenceCount(), 1u);

    // An empty name removes nothing, and adding null below leaves the name absent.
    cache->removeAnimation("");
    EXPECT_EQ(cache->getAnimation("run"), b);
    cache->removeAnimation("run");
    EXPECT_EQ(cache->getAnimation("run"), nullptr);
    cache->addAnimation(nullptr, "run");
    EXPECT_EQ(cache->getAnimation("run"), nullptr);
    a->release();
}

TEST_F(AnimationCacheTest, DestroyingTheCacheReleasesItsAnimations) {
    Animation* a = Animation::create();
    a->retain();
    AnimationCache::getInstance()->addAnimation(a, "x");
    // Includes the cache's reference, which is the one that destruction gives back.
    const unsigned refs = a->getReferenceCount();
    AnimationCache::destroyInstance();
    EXPECT_EQ(a->getReferenceCount(), refs - 1);
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("x"), nullptr);
    a->release();
}

// Puts the body directly into the top-level dictionary, so it must be a series of key and value
// elements.
std::string animationPlist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

struct AnimationFileCase {
    // Becomes part of the test name, so it has to be unique and may contain only letters, digits
    // and underscores.
    const char* name;
    std::string body;  // inside the top-level dictionary
    // Maps an animation name to its summary() text; absent means that the file must not have
    // stored it.
    std::map<std::string, std::string> expected;
};

class AnimationFileTest : public AnimationCacheTest, public ::testing::WithParamInterface<AnimationFileCase> {};

TEST_P(AnimationFileTest, LoadsWhatTheFileDescribes) {
    const AnimationFileCase& c = GetParam();
    const std::string path = write("animations.plist", animationPlist(c.body));
    AnimationCache::getInstance()->addAnimationsWithFile(path);
    for (const auto& [name, expected] : c.expected) EXPECT_EQ(summary(name), expected) << name;
}

// A format 1 animation with B in the middle, which is unknown. Once loaded it gives A,C with units
// 1,1, so the gap closes up. Several rows put different properties in front of it to test the
// header alone.
const char* const kWalkV1 =
    "<key>animations</key><dict><key>walk</key><dict>"
    "<key>frames</key><array><string>A</string><string>B</string><string>C</string></array>"
    "<key>delay</key><real>0.1</real></dict></dict>";

// Without properties a file is read as format 1, but once properties exist they must be a
// dictionary with a known format, or nothing is added. The formats differ when no frame is known:
// format 1 stores no animation, format 2 an empty one. In the loose-types row, the string 3 is
// read as 3 loops, a missing delayUnits gives 0, a notification that is no dictionary gives empty
// info, and a frame entry that is a string is skipped, which leaves A,C with units 0,0.5.
INSTANTIATE_TEST_SUITE_P(
    Files, AnimationFileTest,
    mosaic_params::Values(
        AnimationFileCase{"Format1LeavesOutMissingFrames", kWalkV1,
                          {{"walk", "A,C|units 1,1|delay 0.1|loops 1|restore 0|info 0,0"}}},
        AnimationFileCase{"Format1WithoutAnyKnownFrameIsNotStored",
                          "<key>animations</key><dict><key>walk</key><dict>"
                          "<key>frames</key><array><string>X</string><string>Y</string></array>"
                          "<key>delay</key><real>0.1</real></dict></dict>",
                          {{"walk", "absent"}}},
        AnimationFileCase{"Format1ExplicitProperties",
                          std::string("<key>properties</key><dict><key>format</key><integer>1</integer>"
                                      "<key>spritesheets</key><array/></dict>") +
                              kWalkV1,
                          {{"walk", "A,C|units 1,1|delay 0.1|loops 1|restore 0|info 0,0"}}},
        AnimationFileCase{"Format2",
                          "<key>properties</key><dict><key>format</key><integer>2</integer>"
                          "<key>spritesheets</key><array/></dict>"
                          "<key>animations</key><dict><key>jump</key><dict>"
                          "<key>delayPerUnit</key><real>0.05</real>"
                          "<key>frames</key><array>"
                          "<dict><key>spriteframe</key><string>D</string><key>delayUnits</key><real>2</real>"
                          "<key>notification</key><dict><key>n</key><integer>1</integer></dict></dict>"
                          "<dict><key>spriteframe</key><string>Q</string><key>delayUnits</key><real>1</real></dict>"
                          "</array></dict></dict>",
                          {{"jump", "D|units 2|delay 0.05|loops 1|restore 0|info 1"}}},
        AnimationFileCase{"Format2KeysAndLooseTypes",
                          "<key>properties</key><dict><key>format</key><string>2</string></dict>"
                          "<key>animations</key><dict><key>spin</key><dict>"
                          "<key>delayPerUnit</key><string>1.5</string><key>loops</key><string>3</string>"
                          "<key>restoreOriginalFrame</key><true/>"
                          "<key>frames</key><array>"
                          "<dict><key>spriteframe</key><string>A</string>"
                          "<key>notification</key><string>not a dictionary</string></dict>"
                          "<string>not a frame dictionary</string>"
                          "<dict><key>spriteframe</key><string>C</string><key>delayUnits</key>"
                          "<string>0.5</string></dict>"
                          "</array></dict></dict>",
                          {{"spin", "A,C|units 0,0.5|delay 1.5|loops 3|restore 1|info 0,0"}}},
        AnimationFileCase{"Format2WithoutKnownFramesStoresAnEmptyAnimation",
                          "<key>properties</key><dict><key>format</key><integer>2</integer>"
                          "<key>spritesheets</key><array/></dict>"
                          "<key>animations</key><dict><key>none</key><dict>"
                          "<key>frames</key><array><dict><key>spriteframe</key><string>Z</string></dict></array>"
                          "</dict></dict>",
                          {{"none", "|units |delay 0|loops 1|restore 0|info "}}},
        AnimationFileCase{"UnknownFormatAddsNothing",
                          std::string("<key>properties</key><dict><key>format</key><integer>3</integer>"
                                      "<key>spritesheets</key><array/></dict>") +
                              kWalkV1,
                          {{"walk", "absent"}}},
        AnimationFileCase{"NoAnimationsKey", "<key>other</key><dict/>", {{"walk", "absent"}}},
        AnimationFileCase{"AnimationsNotADictionary", "<key>animations</key><array><string>walk</string></array>",
                          {{"walk", "absent"}}},
        AnimationFileCase{"PropertiesNotADictionary", std::string("<key>properties</key><string>1</string>") + kWalkV1,
                          {{"walk", "absent"}}},
        AnimationFileCase{"PropertiesWithoutFormat",
                          std::string("<key>properties</key><dict><key>spritesheets</key><array/></dict>") + kWalkV1,
                          {{"walk", "absent"}}},
        AnimationFileCase{"SpritesheetsNotAnArray",
                          std::string("<key>properties</key><dict><key>format</key><integer>1</integer>"
                                      "<key>spritesheets</key><string>sheet.plist</string></dict>") +
                              kWalkV1,
                          {{"walk", "absent"}}},
        AnimationFileCase{"Format1EntriesMissingKeysAreSkippedAlone",
                          "<key>animations</key><dict>"
                          "<key>nodelay</key><dict><key>frames</key><array><string>A</string></array></dict>"
                          "<key>noframes</key><dict><key>delay</key><real>0.1</real></dict>"
                          "<key>framesnotarray</key><dict><key>frames</key><string>A</string>"
                          "<key>delay</key><real>0.1</real></dict>"
                          "<key>notadict</key><string>A</string>"
                          "<key>good</key><dict><key>frames</key><array><string>D</string><integer>4</integer>"
                          "</array><key>delay</key><string>0.25</string></dict>"
                          "</dict>",
                          {{"nodelay", "absent"},
                           {"noframes", "absent"},
                           {"framesnotarray", "absent"},
                           {"notadict", "absent"},
                           {"good", "D|units 1|delay 0.25|loops 1|restore 0|info 0"}}},
        AnimationFileCase{"Format2EntryWithWrongTypedNumbersIsSkipped",
                          "<key>properties</key><dict><key>format</key><integer>2</integer></dict>"
                          "<key>animations</key><dict><key>bad</key><dict>"
                          "<key>loops</key><array/>"
                          "<key>frames</key><array><dict><key>spriteframe</key><string>A</string></dict></array>"
                          "</dict></dict>",
                          {{"bad", "absent"}}}),
    [](const ::testing::TestParamInfo<AnimationFileCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationCacheTest, FilesThatAreMissingOrNoPropertyListAddNothing) {
    AnimationCache* cache = AnimationCache::getInstance();
    cache->addAnimationsWithFile(dir + "missing.plist");
    cache->addAnimationsWithFile("");
    const std::string whole = animationPlist(kWalkV1);
    // Half of a valid file breaks off inside the XML; walk must not appear even in part.
    cache->addAnimationsWithFile(write("truncated.plist", whole.substr(0, whole.size() / 2)));
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end: 3 bytes plus 12 characters make 15.
    cache->addAnimationsWithFile(write("garbage.plist", std::string("\x00\x01\x02 not a plist", 15)));
    // Starts with the signature of a binary property list but has no valid content after it.
    cache->addAnimationsWithFile(write("binary-header.plist", "bplist00\xff\xff\xff\xff"));
    EXPECT_EQ(summary("walk"), "absent");
}

TEST_F(AnimationCacheTest, BothFormatsReplaceAnAnimationOfTheSameName) {
    // An empty animation, whose summary would start with |units, so the text below shows that the
    // file's version took its place.
    Animation* old = Animation::create();
    AnimationCache::getInstance()->addAnimation(old, "walk");
    AnimationCache::getInstance()->addAnimationsWithFile(write("a.plist", animationPlist(kWalkV1)));
    EXPECT_EQ(summary("walk"), "A,C|units 1,1|delay 0.1|loops 1|restore 0|info 0,0");
}

// Passes the parsed form directly: without properties it counts as format 1, and frames keep the
// order of the array, C before A. No file is written at the given path, so the content comes from
// the dictionary alone.
TEST_F(AnimationCacheTest, DictionaryFormIsTheSameReader) {
    ValueMap walk;
    walk["frames"] = Value(ValueVector{Value("C"), Value("A")});
    walk["delay"] = Value(0.5f);
    ValueMap animations;
    animations["walk"] = Value(walk);
    ValueMap root;
    root["animations"] = Value(animations);
    AnimationCache::getInstance()->addAnimationsWithDictionary(root, dir + "none.plist");
    EXPECT_EQ(summary("walk"), "C,A|units 1,1|delay 0.5|loops 1|restore 0|info 0,0");
}

}  // namespace animation_test
}  // namespace mosaic
