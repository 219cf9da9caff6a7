// The check every test binary runs after each case (see SharedState.h), and
// the reset fixtures use. Compiled on its own into every binary.

#include "support/SharedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/DirectorTeardown.h"

namespace mosaic {
namespace testing {

// The members the engine keeps to itself, reached through pointers to
// members named through a derived class (which is how protected access
// allows them).
struct SharedStateDirectorPeek : Director {
    static constexpr AnimationIntervalHandler Director::*intervalHandler =
        &SharedStateDirectorPeek::_animationIntervalHandler;
    static constexpr Clock Director::*clock = &SharedStateDirectorPeek::_clock;
    static constexpr Clock Director::*statsClock = &SharedStateDirectorPeek::_statsClock;
};

struct SharedStateFileUtilsPeek : FileUtils {
    static FileUtils* peek() { return s_sharedFileUtils; }
    static constexpr std::vector<std::string> FileUtils::*searchPaths =
        &SharedStateFileUtilsPeek::_searchPathArray;
    static constexpr std::vector<std::string> FileUtils::*resolutionsOrder =
        &SharedStateFileUtilsPeek::_searchResolutionsOrderArray;
    static constexpr std::string FileUtils::*writablePath =
        &SharedStateFileUtilsPeek::_writablePath;
    static constexpr std::string FileUtils::*resourceRoot =
        &SharedStateFileUtilsPeek::_defaultResRootPath;
    static constexpr ValueMap FileUtils::*filenameLookup =
        &SharedStateFileUtilsPeek::_filenameLookupDict;
    static constexpr std::unordered_map<std::string, std::string> FileUtils::*fullPathCache =
        &SharedStateFileUtilsPeek::_fullPathCache;
};

struct SharedStateSpriteFramesPeek : SpriteFrameCache {
    static constexpr Map<std::string, SpriteFrame*> SpriteFrameCache::*frames =
        &SharedStateSpriteFramesPeek::_spriteFrames;
};

struct SharedStateAnimationsPeek : AnimationCache {
    static constexpr Map<std::string, Animation*> AnimationCache::*animations =
        &SharedStateAnimationsPeek::_animations;
};

namespace {

template <typename V>
std::vector<std::string> sharedStateSortedKeys(const Map<std::string, V>& map) {
    std::vector<std::string> keys = map.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

SharedState SharedState::capture() {
    SharedState state;
    if (Director* director = Director::peekInstance()) {
        using Peek = SharedStateDirectorPeek;
        state.director = true;
        state.animationIntervalHandler = director->*Peek::intervalHandler;
        state.clock = director->*Peek::clock;
        state.statsClock = director->*Peek::statsClock;
        state.animationInterval = director->getAnimationInterval();
        state.view = director->getOpenGLView();
        state.runningScene = director->getRunningScene();
        state.sceneStack = director->getSceneStackSize();
        state.paused = director->isPaused();
        state.displayStats = director->isDisplayStats();
        if (TextureCache* textures = director->getTextureCache())
            state.textures = textures->getTextureCount();
    }
    if (FileUtils* files = SharedStateFileUtilsPeek::peek()) {
        using Peek = SharedStateFileUtilsPeek;
        state.fileUtils = true;
        state.searchPaths = files->*Peek::searchPaths;
        state.resolutionsOrder = files->*Peek::resolutionsOrder;
        state.resourceRoot = files->*Peek::resourceRoot;
        state.writablePath = files->getWritablePath();
        state.writablePathSet = files->*Peek::writablePath;
        state.filenameLookup = files->*Peek::filenameLookup;
    }
    if (SpriteFrameCache* frames = SpriteFrameCache::peekInstance())
        state.spriteFrames = sharedStateSortedKeys(frames->*SharedStateSpriteFramesPeek::frames);
    if (AnimationCache* animations = AnimationCache::peekInstance())
        state.animations =
            sharedStateSortedKeys(animations->*SharedStateAnimationsPeek::animations);
    return state;
}

namespace {

std::string sharedStateList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out + "]";
}

// Which function a handler or clock calls: its type, and the function when
// it is a plain function (the director's own system clock is one).
template <typename R, typename... A>
std::pair<const std::type_info*, R (*)(A...)> sharedStateCallee(const std::function<R(A...)>& f) {
    if (!f) return {nullptr, nullptr};
    R (*const* plain)(A...) = f.template target<R (*)(A...)>();
    return {&f.target_type(), plain ? *plain : nullptr};
}

template <typename F>
bool sharedStateSameCallee(const F& a, const F& b) {
    const auto x = sharedStateCallee(a);
    const auto y = sharedStateCallee(b);
    return x.second == y.second &&
           (x.first == y.first || (x.first && y.first && *x.first == *y.first));
}

template <typename F>
std::string sharedStateCalleeName(const F& f, const F& fresh) {
    if (!f) return "none";
    return sharedStateSameCallee(f, fresh) ? "the director's own" : "the case's";
}

// A new director's state, read once before the first case.
SharedState& sharedStateFreshDirector() {
    static SharedState fresh;
    return fresh;
}

}  // namespace

std::vector<std::string> SharedState::changesSince(const SharedState& before, bool scenes) const {
    std::vector<std::string> changes;
    auto note = [&changes](const std::string& what, const auto& was, const auto& now) {
        std::ostringstream line;
        line << what << ": was " << was << ", now " << now;
        changes.push_back(line.str());
    };
    // A director the case made (any node makes one) may stay, held to a new
    // one's state: no handlers, clocks, interval, statistics, view, scenes or
    // textures of the case's. A case may end a director it found.
    if (director) {
        const SharedState& fresh = sharedStateFreshDirector();
        const bool made = !before.director;
        const SharedState& was = made ? fresh : before;
        if (!sharedStateSameCallee(animationIntervalHandler, was.animationIntervalHandler))
            note(
                "the director's animation-interval handler",
                sharedStateCalleeName(was.animationIntervalHandler, fresh.animationIntervalHandler),
                sharedStateCalleeName(animationIntervalHandler, fresh.animationIntervalHandler));
        if (!sharedStateSameCallee(clock, was.clock))
            note("the director's clock", sharedStateCalleeName(was.clock, fresh.clock),
                 sharedStateCalleeName(clock, fresh.clock));
        if (!sharedStateSameCallee(statsClock, was.statsClock))
            note("the director's statistics clock",
                 sharedStateCalleeName(was.statsClock, fresh.statsClock),
                 sharedStateCalleeName(statsClock, fresh.statsClock));
        if (view != was.view) note("the director's view", was.view, view);
        if (paused != was.paused) note("the director paused", was.paused, paused);
        if ((scenes || made) && runningScene != was.runningScene)
            note("the running scene", was.runningScene, runningScene);
        if ((scenes || made) && sceneStack != was.sceneStack)
            note("the scene stack's size", was.sceneStack, sceneStack);
        if (animationInterval != was.animationInterval)
            note("the animation interval", was.animationInterval, animationInterval);
        if (displayStats != was.displayStats)
            note("the statistics shown", was.displayStats, displayStats);
        if ((scenes || made) && textures != was.textures)
            note("the cached textures", was.textures, textures);
    }
    // File utilities the case made (ending a director ends them) are held
    // to new ones' paths.
    const SharedState& files = before.fileUtils ? before : sharedStateFreshDirector();
    if (fileUtils && files.fileUtils) {
        if (searchPaths != files.searchPaths)
            note("the search paths", sharedStateList(files.searchPaths),
                 sharedStateList(searchPaths));
        if (resolutionsOrder != files.resolutionsOrder)
            note("the resolution order", sharedStateList(files.resolutionsOrder),
                 sharedStateList(resolutionsOrder));
        if (resourceRoot != files.resourceRoot)
            note("the resource root", files.resourceRoot, resourceRoot);
        if (writablePath != files.writablePath)
            note("the writable path", files.writablePath, writablePath);
        if (filenameLookup != files.filenameLookup)
            note("the file name lookup's entries", files.filenameLookup.size(),
                 filenameLookup.size());
    }
    if (spriteFrames != before.spriteFrames)
        note("the cached sprite frames", before.spriteFrames.size(), spriteFrames.size());
    if (animations != before.animations)
        note("the cached animations", before.animations.size(), animations.size());
    return changes;
}

void restoreSharedState(const SharedState& before) {
    if (Director* director = Director::peekInstance()) {
        using Peek = SharedStateDirectorPeek;
        // The view a director had cannot be set back (it may be gone, and
        // none is not a view it takes): a case may end a director it found.
        if (!before.director || director->getOpenGLView() != before.view) {
            // Nothing may call back into the case while the director ends.
            director->*Peek::intervalHandler = nullptr;
            director->*Peek::clock = nullptr;
            director->*Peek::statsClock = nullptr;
            endSharedDirector();
        } else {
            // The handler first: pausing and the interval call it.
            director->*Peek::intervalHandler = before.animationIntervalHandler;
            director->*Peek::clock = before.clock;
            director->*Peek::statsClock = before.statsClock;
            if (director->isPaused() != before.paused) {
                if (before.paused)
                    director->pause();
                else
                    director->resume();
            }
            if (director->getAnimationInterval() != before.animationInterval)
                director->setAnimationInterval(before.animationInterval);
            director->setDisplayStats(before.displayStats);
            // What the case's nodes no longer hold (the case's frame is
            // over: its pool too); which textures it cached the cache does
            // not say.
            if (TextureCache* textures = director->getTextureCache();
                textures && textures->getTextureCount() > before.textures) {
                PoolManager::getInstance()->getCurrentPool()->clear();
                textures->removeUnusedTextures();
            }
        }
    }
    const SharedState& was = before.fileUtils ? before : sharedStateFreshDirector();
    if (FileUtils* files = SharedStateFileUtilsPeek::peek(); files && was.fileUtils) {
        using Peek = SharedStateFileUtilsPeek;
        if (files->*Peek::searchPaths != was.searchPaths ||
            files->*Peek::resolutionsOrder != was.resolutionsOrder ||
            files->*Peek::writablePath != was.writablePathSet ||
            files->*Peek::resourceRoot != was.resourceRoot ||
            files->*Peek::filenameLookup != was.filenameLookup) {
            files->*Peek::searchPaths = was.searchPaths;
            files->*Peek::resolutionsOrder = was.resolutionsOrder;
            files->*Peek::writablePath = was.writablePathSet;
            files->*Peek::resourceRoot = was.resourceRoot;
            files->*Peek::filenameLookup = was.filenameLookup;
            (files->*Peek::fullPathCache).clear();
        }
    }
    // The frames and animations cached since; those the case removed are
    // gone with it.
    if (SpriteFrameCache* frames = SpriteFrameCache::peekInstance()) {
        if (before.spriteFrames.empty()) {
            frames->removeSpriteFrames();
        } else {
            for (const std::string& name : sharedStateSortedKeys(frames->*SharedStateSpriteFramesPeek::frames))
                if (!std::binary_search(before.spriteFrames.begin(), before.spriteFrames.end(), name))
                    frames->removeSpriteFrameByName(name);
        }
    }
    if (AnimationCache* animations = AnimationCache::peekInstance();
        animations && animations->getAnimationCount()) {
        if (before.animations.empty()) {
            AnimationCache::destroyInstance();
        } else {
            for (const std::string& name :
                 sharedStateSortedKeys(animations->*SharedStateAnimationsPeek::animations))
                if (!std::binary_search(before.animations.begin(), before.animations.end(), name))
                    animations->removeAnimation(name);
        }
    }
}

void SharedStateReset::restore() {
    restoreSharedState(_before);
}

// Fails the case that left the shared state changed; then gives back what a
// case may change (and ends a director it made), so that the cases after a
// faulty one start from the state it found and are not failed for it too.
class SharedStateListener : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        if (!Director::peekInstance()) {
            Director::getInstance();
            sharedStateFreshDirector() = SharedState::capture();
            endSharedDirector();  // ends the file utilities too
        }
        // The search paths every case finds are checked from the first one.
        FileUtils::getInstance();
        const SharedState files = SharedState::capture();
        SharedState& fresh = sharedStateFreshDirector();
        fresh.fileUtils = true;
        fresh.searchPaths = files.searchPaths;
        fresh.resolutionsOrder = files.resolutionsOrder;
        fresh.resourceRoot = files.resourceRoot;
        fresh.writablePath = files.writablePath;
        fresh.writablePathSet = files.writablePathSet;
        fresh.filenameLookup = files.filenameLookup;
    }
    void OnTestSuiteStart(const ::testing::TestSuite&) override {
        _suiteBefore = SharedState::capture();
    }
    void OnTestStart(const ::testing::TestInfo&) override { _before = SharedState::capture(); }
    void OnTestEnd(const ::testing::TestInfo&) override { check(_before, false, "case"); }
    // After TearDownTestSuite: a suite may share its scenes and view
    // between its cases, and gives them back at its end.
    void OnTestSuiteEnd(const ::testing::TestSuite&) override {
        check(_suiteBefore, true, "suite");
    }

    static void check(const SharedState& before, bool scenes, const char* what) {
        const std::vector<std::string> changes =
            SharedState::capture().changesSince(before, scenes);
        if (changes.empty()) return;
        std::string message = std::string("the ") + what +
                              " left the shared engine state changed (a fixture holding a "
                              "testing::SharedStateReset gives it back):";
        for (const std::string& change : changes) message += "\n  " + change;
        ADD_FAILURE() << message;
        restoreSharedState(before);
    }

    SharedState _suiteBefore;
    SharedState _before;
};

struct SharedStateListenerInstall {
    SharedStateListenerInstall() {
        ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateListener);
    }
};
SharedStateListenerInstall sharedStateListenerInstall;

}  // namespace testing
}  // namespace mosaic
