/*
 * Checks how Animate maps progress to sprite frames, and how it restores frames, announces them,
 * reverses and copes with edited animations. The fixture sets up a GL context, six one-pixel
 * frames and a sprite that shows the last of them, so an index from shown() tells at once which
 * frame is on display. Some tests call startWithTarget and update directly to pick an exact
 * progress; others step the private manager until the action has run out. The last two load
 * animation files from disk and run an animation through the director.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace animate_test {

// Sprites need GL: a real director on a headless view, with a private action
// manager stepped by hand so frames can be chosen exactly.
class AnimateWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness comes first because the texture and sprite below need its GL context.
        harness = std::make_unique<testing::SceneRenderHarness>(32, 32);
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        manager = new ActionManager();
        Image* image = new Image();
        std::vector<unsigned char> pixels(8 * 8 * 4, 0xFF);
        ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 8, 8, 8));
        texture = Director::getInstance()->getTextureCache()->addImage(image, "animate-test-texture");
        image->release();
        ASSERT_NE(texture, nullptr);
        // Each frame covers a different column, so its rectangle identifies it too.
        // createWithTexture returns an autoreleased object, and the list holds raw pointers, hence
        // the extra reference.
        for (int i = 0; i < 6; ++i) {
            SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(float(i), 0, 1, 1));
            frame->retain();
            frames.push_back(frame);
        }
        // Frame 5 is kept for the sprite itself; animationOf hands out frames from index 0, and no
        // animation here uses all six, so 5 means the original picture.
        sprite = Sprite::createWithSpriteFrame(frames[5]);
        ASSERT_NE(sprite, nullptr);
        sprite->retain();
    }

    void TearDown() override {
        // The manager is still null if SetUp stopped before creating it. Actions go while their
        // target is held, and the harness goes last, after the sprite, frames and caches have
        // dropped their references.
        if (manager) {
            manager->removeAllActions();
            safeRelease(manager);
        }
        safeRelease(sprite);
        for (SpriteFrame* frame : frames) frame->release();
        frames.clear();
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
    }

    // Frames 0..n-1 with the given delay units.
    Animation* animationOf(const std::vector<float>& units, float delayPerUnit, unsigned loops = 1,
                           const std::vector<ValueMap>& infos = {}) {
        // An entry of infos belongs to the frame with the same index, and frames beyond its end
        // get an empty map. units may have at most six entries, because frames is indexed without
        // a check.
        Vector<AnimationFrame*> list;
        for (std::size_t i = 0; i < units.size(); ++i) {
            list.pushBack(AnimationFrame::create(frames[i], units[i], i < infos.size() ? infos[i] : ValueMap()));
        }
        return Animation::create(list, delayPerUnit, loops);
    }

    // Index of the frame the sprite shows (5 is the sprite's own).
    int shown() const {
        // Compares pointers, so an equal rectangle in another SpriteFrame object does not count
        // and yields -1.
        SpriteFrame* current = sprite->getSpriteFrame();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i] == current) return static_cast<int>(i);
        }
        return -1;
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
    ActionManager* manager = nullptr;
    Texture2D* texture = nullptr;
    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;
};

// Frames with delay units 1, 2, 1 begin at 0, 0.25 and 0.75 of the loop.
struct AnimateFrameSample {
    float progress;
    int frame;
};

class AnimateFrameChoiceTest : public AnimateWorld, public ::testing::WithParamInterface<AnimateFrameSample> {};

TEST_P(AnimateFrameChoiceTest, ShowsTheFrameWhoseMomentHasCome) {
    Animate* animate = Animate::create(animationOf({1, 2, 1}, 0.25f));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.0f);
    animate->startWithTarget(sprite);
    animate->update(GetParam().progress);
    EXPECT_EQ(shown(), GetParam().frame);
    EXPECT_EQ(animate->getCurrentFrameIndex(), GetParam().frame);
}

// The values sit on and just before each boundary: with 4 units in all, the second frame starts at
// 1/4 = 0.25 and the third at 3/4 = 0.75, and a frame is shown from its boundary on.
INSTANTIATE_TEST_SUITE_P(SplitTimes, AnimateFrameChoiceTest,
                         mosaic_params::Values(AnimateFrameSample{0.0f, 0}, AnimateFrameSample{0.24f, 0},
                                           AnimateFrameSample{0.25f, 1}, AnimateFrameSample{0.74f, 1},
                                           AnimateFrameSample{0.75f, 2}, AnimateFrameSample{1.0f, 2}));

// Four frames of 0.1 s played twice last 0.8 s. Progress 0.45 is 0.9 of the first loop, and 0.9 *
// 4 = 3.6 selects frame 3; 0.55 is 0.1 of the second loop, which is still frame 0.
TEST_F(AnimateWorld, LoopsShowTheFirstFrameAgainAndTheLastUpdateFinishesTheLoop) {
    Animate* animate = Animate::create(animationOf({1, 1, 1, 1}, 0.1f, 2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    animate->startWithTarget(sprite);
    animate->update(0.0f);
    EXPECT_EQ(shown(), 0);
    animate->update(0.45f);
    EXPECT_EQ(shown(), 3);
    animate->update(0.5f);
    EXPECT_EQ(shown(), 0) << "the second loop begins at 0.5";
    animate->update(0.55f);
    EXPECT_EQ(shown(), 0);
    // Jumps from frame 0 of the second loop straight to the end; progress 1 must finish that loop
    // on frame 3 and not wrap round to frame 0.
    animate->update(1.0f);
    EXPECT_EQ(shown(), 3) << "the final update shows the rest of the second loop";
}

TEST_F(AnimateWorld, RunThroughTheManagerShowsEveryFrameInOrder) {
    std::vector<int> seen;
    Animate* animate = Animate::create(animationOf({1, 1, 1}, 0.1f, 2));
    manager->addAction(animate, sprite, false);
    // The action lasts 2 * 3 * 0.1 = 0.6 s, about 24 steps; the limit of 40 ends the loop if the
    // action never finishes.
    for (int i = 0; i < 40 && manager->getNumberOfRunningActionsInTarget(sprite) > 0; ++i) {
        manager->update(0.025f);
        if (seen.empty() || seen.back() != shown()) seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(AnimateWorld, RestoreOriginalFrameGivesTheSpritesFrameBack) {
    Animation* restoring = animationOf({1, 1}, 0.1f);
    restoring->setRestoreOriginalFrame(true);
    manager->addAction(Animate::create(restoring), sprite, false);
    for (int i = 0; i < 20; ++i) manager->update(0.05f);
    EXPECT_EQ(shown(), 5);

    Animation* keeping = animationOf({1, 1}, 0.1f);
    manager->addAction(Animate::create(keeping), sprite, false);
    for (int i = 0; i < 20; ++i) manager->update(0.05f);
    EXPECT_EQ(shown(), 1);

    // Stopped half way: the frame shown at that start comes back.
    Animate* stopped = Animate::create(restoring);
    stopped->startWithTarget(sprite);
    stopped->update(0.0f);
    EXPECT_EQ(shown(), 0);
    stopped->stop();
    // Frame 1 and not 5 returns, because the run before left the sprite on frame 1 and the
    // original is captured at each start.
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateWorld, RestartingReleasesTheHeldOriginalFrameOnce) {
    Animation* restoring = animationOf({1, 1}, 0.1f);
    restoring->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(restoring);
    const unsigned refs = frames[5]->getReferenceCount();
    animate->startWithTarget(sprite);
    EXPECT_EQ(frames[5]->getReferenceCount(), refs + 1);
    animate->startWithTarget(sprite);
    EXPECT_EQ(frames[5]->getReferenceCount(), refs + 1);
    // The action reads the flag from the shared Animation at start. This start must drop the
    // earlier reference although it takes no new one, which brings the count back to the baseline.
    restoring->setRestoreOriginalFrame(false);
    animate->startWithTarget(sprite);
    EXPECT_EQ(frames[5]->getReferenceCount(), refs) << "released even when frames are no longer restored";
}

TEST_F(AnimateWorld, FramesWithUserInfoAreAnnouncedEachTimeTheyAreShown) {
    ValueMap info;
    info["step"] = Value(7);
    struct Seen {
        Node* target;
        int step;
    };
    std::vector<Seen> seen;
    EventListenerCustom* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        Animate::FRAME_DISPLAYED_NOTIFICATION, [&](EventCustom* event) {
            auto* data = static_cast<FrameDisplayedEventData*>(event->getUserData());
            seen.push_back({data->target, data->userInfo->at("step").asInt()});
        });
    // Only the second frame carries info, so three loops give three events and the first frame
    // gives none.
    manager->addAction(Animate::create(animationOf({1, 1}, 0.1f, 3, {ValueMap(), info})), sprite, false);
    for (int i = 0; i < 40; ++i) manager->update(0.05f);
    // The callback refers to the local seen, so it has to be removed before the test returns,
    // including an early return from the ASSERT below.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.target, sprite);
        EXPECT_EQ(s.step, 7);
    }
}

TEST_F(AnimateWorld, ReversePlaysTheFramesBackwardsWithTheSameTiming) {
    Animation* animation = animationOf({1, 2, 1}, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    Animate* reversed = Animate::create(animation)->reverse();
    ASSERT_NE(reversed, nullptr);
    Animation* back = reversed->getAnimation();
    EXPECT_EQ(back->getLoops(), 2u);
    EXPECT_EQ(back->getDelayPerUnit(), 0.1f);
    EXPECT_TRUE(back->getRestoreOriginalFrame());
    ASSERT_EQ(back->getFrames().size(), 3u);
    EXPECT_EQ(back->getFrames().at(0)->getDelayUnits(), 1.0f);
    EXPECT_EQ(back->getFrames().at(1)->getDelayUnits(), 2.0f);
    EXPECT_EQ(back->getFrames().at(0)->getSpriteFrame()->getRect(), frames[2]->getRect());
    EXPECT_EQ(back->getFrames().at(2)->getSpriteFrame()->getRect(), frames[0]->getRect());
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.8f);

    Animate* copy = Animate::create(animation)->clone();
    ASSERT_NE(copy, nullptr);
    // clone makes a new Animation, yet its list refers to the same AnimationFrame objects.
    EXPECT_NE(copy->getAnimation(), animation);
    EXPECT_EQ(copy->getAnimation()->getFrames().at(1), animation->getFrames().at(1));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateWorld, ZeroLoopsShowsTheRestAtTheSecondStep) {
    Animate* animate = Animate::create(animationOf({1, 1, 1}, 0.1f, 0));
    // 3 * 0.1 * 0 loops would be 0, so the duration is the minimum for intervals.
    EXPECT_EQ(animate->getDuration(), ActionInterval::MIN_DURATION);
    manager->addAction(animate, sprite, false);
    // The first step only brings progress 0; the second exceeds the minimal duration, jumps to
    // progress 1 and ends on the last frame.
    manager->update(0.1f);
    EXPECT_EQ(shown(), 0);
    manager->update(0.1f);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(sprite), 0);
}

TEST_F(AnimateWorld, ChangingTheAnimationsFramesNeverIndexesPastThem) {
    // Frames changed after the Animate was made: more frames than moments,
    // then fewer.
    Animation* animation = animationOf({1, 1}, 0.1f);
    Animate* animate = Animate::create(animation);
    animation->setFrames(Vector<AnimationFrame*>{AnimationFrame::create(frames[3], 1, ValueMap()),
                                                 AnimationFrame::create(frames[4], 1, ValueMap()),
                                                 AnimationFrame::create(frames[2], 1, ValueMap())});
    // The Animate still has the two moments computed for the old list, so at the end it has
    // reached index 1 of the new list, which is frames[4]; the third entry is never reached.
    animate->startWithTarget(sprite);
    animate->update(1.0f);
    EXPECT_EQ(shown(), 4);

    animation->setFrames(Vector<AnimationFrame*>{AnimationFrame::create(frames[1], 1, ValueMap())});
    // Now there are two moments but one frame, so the index has to stop at 0.
    animate->startWithTarget(sprite);
    animate->update(1.0f);
    EXPECT_EQ(shown(), 1);

    // A new animation with more frames brings its own moments.
    animate->setAnimation(animationOf({1, 1, 1, 1, 1}, 0.1f));
    animate->startWithTarget(sprite);
    animate->update(1.0f);
    EXPECT_EQ(shown(), 4);
    // Starting again resets the run before a lower progress is used: 0.5 of five equal frames is
    // 2.5, hence index 2.
    animate->startWithTarget(sprite);
    animate->update(0.5f);
    EXPECT_EQ(shown(), 2);
}

TEST_F(AnimateWorld, TargetsThatAreNoSpriteAreLeftAlone) {
    Node* node = Node::create();
    Animation* restoring = animationOf({1, 1}, 0.1f);
    restoring->setRestoreOriginalFrame(true);
    manager->addAction(Animate::create(restoring), node, false);
    for (int i = 0; i < 10; ++i) manager->update(0.05f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

TEST_F(AnimateWorld, FlipActionsFlipSprites) {
    manager->addAction(Sequence::create(FlipX::create(true), FlipY::create(true), nullptr), sprite, false);
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    manager->addAction(FlipX::create(true)->reverse(), sprite, false);
    manager->update(0.1f);
    EXPECT_FALSE(sprite->isFlippedX());
}

TEST_F(AnimateWorld, DisplayFrameWithAnimationNameUsesTheCache) {
    AnimationCache::getInstance()->addAnimation(animationOf({1, 1, 1}, 0.1f), "walk");
    sprite->setDisplayFrameWithAnimationName("walk", 2);
    EXPECT_EQ(shown(), 2);
    // An unknown name, an index past the three frames and an empty name each leave the shown frame
    // as it is.
    sprite->setDisplayFrameWithAnimationName("missing", 0);
    sprite->setDisplayFrameWithAnimationName("walk", 9);
    sprite->setDisplayFrameWithAnimationName("", 0);
    EXPECT_EQ(shown(), 2);
}

TEST_F(AnimateWorld, AnimationFilesLoadTheirSpriteSheetsRelativeToThemselves) {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/animate-sheets/";
    FileUtils* files = FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(dir + "sheets"));
    Image* image = new Image();
    std::vector<unsigned char> pixels(4 * 4 * 4, 0x80);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 4, 8));
    ASSERT_TRUE(image->saveToFile(dir + "sheets/hero.png", false));
    image->release();
    const std::string frame = "<dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                              "<key>width</key><integer>2</integer><key>height</key><integer>2</integer>"
                              "<key>offsetX</key><integer>0</integer><key>offsetY</key><integer>0</integer>"
                              "<key>originalWidth</key><integer>2</integer>"
                              "<key>originalHeight</key><integer>2</integer></dict>";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
    ASSERT_TRUE(files->writeStringToFile(head + "<key>frames</key><dict><key>hero-1</key>" + frame +
                                             "<key>hero-2</key>" + frame +
                                             "</dict><key>metadata</key><dict><key>format</key><integer>0</integer>"
                                             "</dict></dict></plist>",
                                         dir + "sheets/hero.plist"));
    // The sheet path is relative to the directory of the animation file, which is where the reader
    // has to look for it.
    auto animations = [&](int format) {
        return head + "<key>properties</key><dict><key>format</key><integer>" + std::to_string(format) +
               "</integer><key>spritesheets</key><array><string>sheets/hero.plist</string></array></dict>"
               "<key>animations</key><dict><key>run</key><dict><key>frames</key><array>"
               "<string>hero-1</string><string>hero-2</string></array><key>delay</key><real>0.2</real>"
               "</dict></dict></dict></plist>";
    };

    // Format 3 is unknown, so the animation is not added. This check has to come before the known
    // file, since both use the name run in one cache.
    ASSERT_TRUE(files->writeStringToFile(animations(3), dir + "unknown.plist"));
    AnimationCache::getInstance()->addAnimationsWithFile(dir + "unknown.plist");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("run"), nullptr);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("hero-2"), nullptr)
        << "the sheets are loaded whatever the format";

    ASSERT_TRUE(files->writeStringToFile(animations(1), dir + "known.plist"));
    AnimationCache::getInstance()->addAnimationsWithFile(dir + "known.plist");
    Animation* run = AnimationCache::getInstance()->getAnimation("run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getFrames().size(), 2u);
    EXPECT_FLOAT_EQ(run->getDuration(), 0.4f);
}

TEST_F(AnimateWorld, TheDirectorRunsAnAnimationOnASpriteInTheScene) {
    // A clock that moves 1/60 s per reading keeps the run independent of
    // how fast frames are drawn here.
    auto now = std::make_shared<long long>(1000000000LL);
    // The counter is shared with the lambda by value, so it outlives this function for as long as
    // the director keeps the clock. It counts microseconds: the first reading turns 1000016667
    // into 1000 s and 16667 us.
    Director::getInstance()->setClock([now](struct timeval* tv) {
        *now += 16667;
        tv->tv_sec = static_cast<time_t>(*now / 1000000);
        tv->tv_usec = static_cast<suseconds_t>(*now % 1000000);
        return true;
    });
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    Animate* animate = Animate::create(animationOf({1, 1, 1}, 1.0f / 30));
    animate->retain();
    sprite->runAction(animate);
    // Three frames of 1/30 s last 0.1 s, or six steps of 1/60 s, so twelve frames are enough.
    harness->run(scene, 12);
    EXPECT_TRUE(animate->isDone());
    EXPECT_EQ(shown(), 2);
    animate->release();
}

}  // namespace animate_test
}  // namespace mosaic
