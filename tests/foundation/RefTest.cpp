/*
 * Exercises reference counting, the autorelease pool and the script engine's death notices through
 * objects that write their name to a log when destroyed. The fixture points a global at its own
 * log, and clearing the current pool plays the end of a frame, after which the log shows what died
 * and in which order. A new object starts with one reference, so a test has to balance that one
 * and each retain with a release or an autorelease. The last tests cover the helpers that run an
 * init step on a new object or hold it until it is handed on.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "support/StandInScriptHost.h"

namespace mosaic {
namespace ref_test {

// Null outside a running test, so an object destroyed then logs nothing instead of writing to a
// fixture that is gone.
std::vector<std::string>* g_refTestLog = nullptr;

struct Logged : Ref {
    explicit Logged(std::string name) : name(std::move(name)) {}
    ~Logged() override {
        if (g_refTestLog) g_refTestLog->push_back(name);
    }
    std::string name;
};

// Autoreleases a new object from its destructor, as a cache flush might.
struct AutoreleasesOnDeath : Ref {
    explicit AutoreleasesOnDeath(Ref** spawned) : spawned(spawned) {}
    ~AutoreleasesOnDeath() override {
        *spawned = new Logged("spawned");
        (*spawned)->autorelease();
    }
    Ref** spawned;
};

struct CountingEngine : testing::StandInScriptHost {
    int scriptType = kScriptTypeJavascript;
    // Kept for counting and comparing addresses only: the objects are already destroyed when a
    // test reads this list.
    std::vector<Ref*> removed;
    int getScriptType() override { return scriptType; }
    void removeScriptObjectByObject(Ref* object) override { removed.push_back(object); }
};

class RefTest : public ::testing::Test {
protected:
    void SetUp() override { g_refTestLog = &log; }
    // The pool is emptied while the log is still reachable, because objects dying here write to
    // it. The global is reset before the log member itself goes away.
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        ScriptEngineManager::getInstance()->setScriptEngine(nullptr);
        g_refTestLog = nullptr;
    }
    void endFrame() { PoolManager::getInstance()->getCurrentPool()->clear(); }
    std::vector<std::string> log;
};

TEST_F(RefTest, UnretainedObjectDiesAtFrameEnd) {
    (new Logged("a"))->autorelease();
    EXPECT_TRUE(log.empty());
    endFrame();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(RefTest, RetainedObjectSurvivesWithOwnersCount) {
    auto* object = new Logged("kept");
    object->autorelease();
    // The count is now 2, one reference for the pool to drop and one for the parent, which leaves
    // the 1 checked after the frame.
    object->retain();  // a parent keeps it
    endFrame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
}

TEST_F(RefTest, DoubleAutoreleaseReleasesTwice) {
    auto* object = new Logged("twice");
    object->retain();
    object->autorelease();
    // The pool has to keep one entry for each call: the clear then takes the count from 2 to 0. If
    // it merged duplicates, the count would stop at 1 and the log would stay empty.
    object->autorelease();
    endFrame();
    EXPECT_EQ(log, std::vector<std::string>{"twice"});
}

TEST_F(RefTest, ReleaseOrderIsAutoreleaseOrder) {
    (new Logged("first"))->autorelease();
    (new Logged("second"))->autorelease();
    (new Logged("third"))->autorelease();
    endFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(RefTest, AutoreleaseDuringClearWaitsForNextClear) {
    Ref* spawned = nullptr;
    (new AutoreleasesOnDeath(&spawned))->autorelease();
    endFrame();
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(log.empty());
    // The pointer is still valid only because the running clear left the newcomer for the next
    // one.
    EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(spawned));
    endFrame();
    EXPECT_EQ(log, std::vector<std::string>{"spawned"});
}

TEST_F(RefTest, ObjectIdsIncreaseByOneAcrossClasses) {
    auto* a = new Logged("a");
    Ref* spawned = nullptr;
    auto* b = new AutoreleasesOnDeath(&spawned);
    // Copied now because b is destroyed before the last check. Its destructor creates the next
    // object, which therefore gets idB + 1.
    const unsigned int idB = b->_id;
    EXPECT_EQ(idB, a->_id + 1);
    a->release();
    b->release();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->_id, idB + 1);
}

TEST_F(RefTest, ScriptEngineToldOfEachDeathExactlyOnce) {
    auto* engine = new CountingEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    auto* object = new Logged("scripted");
    object->release();
    ASSERT_EQ(engine->removed.size(), 1u);
    EXPECT_EQ(engine->removed[0], object);
}

TEST_F(RefTest, NonScriptEngineToldOnlyOfObjectsWithScriptId) {
    auto* engine = new CountingEngine();
    engine->scriptType = kScriptTypeLua;
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    (new Logged("plain"))->release();
    EXPECT_TRUE(engine->removed.empty());
    auto* tracked = new Logged("tracked");
    // The id is the only difference from the plain object above, and it is enough for the Lua
    // engine to be told.
    tracked->_scriptId = 7;
    tracked->release();
    EXPECT_EQ(engine->removed.size(), 1u);
}

TEST_F(RefTest, SetRetainedRetainsNewBeforeReleasingOld) {
    auto* a = new Logged("a");
    auto* b = new Logged("b");
    Logged* slot = nullptr;
    setRetained(slot, a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // Storing the object already held leaves the count at 2. The order matters when the slot has
    // the last reference: releasing first would destroy the very object about to be stored.
    setRetained(slot, a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    setRetained(slot, b);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    safeRelease(slot);
    EXPECT_EQ(slot, nullptr);
    a->release();
    b->release();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// How a creation function's init ends, and whether it let another owner
// take the object first (a parent, a dispatcher).
enum class InitEnd { Made, Refused, RanOut };
struct CreationCase {
    const char* name;
    InitEnd end;
    // When true, the init callback retains the object before it returns or throws.
    bool heldElsewhere;
};

class InitAutoreleasedTest : public RefTest, public ::testing::WithParamInterface<CreationCase> {};

// Only the maker's reference goes with a failed making, however the init
// failed; a made object is the frame's until someone keeps it.
TEST_P(InitAutoreleasedTest, GivesBackTheMakersReferenceHoweverInitEnds) {
    const CreationCase& c = GetParam();
    Logged* other = nullptr;
    Logged* made = nullptr;
    bool threw = false;
    try {
        // If the init throws, this assignment never happens and made stays null, so a refusal and
        // an exception meet the same check below.
        made = initAutoreleased(new Logged("made"), [&](Logged& object) {
            if (c.heldElsewhere) setRetained(other, &object);
            if (c.end == InitEnd::RanOut) throw std::bad_alloc();
            return c.end == InitEnd::Made;
        });
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    EXPECT_EQ(threw, c.end == InitEnd::RanOut);
    EXPECT_EQ(made != nullptr, c.end == InitEnd::Made);
    // Gone at once when it failed and nobody else holds it.
    const bool goneAtOnce = c.end != InitEnd::Made && !c.heldElsewhere;
    EXPECT_EQ(log, goneAtOnce ? std::vector<std::string>{"made"} : std::vector<std::string>{});
    if (c.heldElsewhere) {
        // A made object counts the pool's reference and the other owner's, 2 in all. After a
        // failure the maker's is gone and only the other owner's 1 is left.
        EXPECT_EQ(other->getReferenceCount(), c.end == InitEnd::Made ? 2u : 1u);
    }
    endFrame();
    // Null in the cases without another owner, which safeRelease has to accept. With the frame
    // ended and this reference dropped, all six cases finish with exactly one death.
    safeRelease(other);
    EXPECT_EQ(log, std::vector<std::string>{"made"});
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    RefTest, InitAutoreleasedTest,
    mosaic_params::Values(CreationCase{"made", InitEnd::Made, false},
                          CreationCase{"refused", InitEnd::Refused, false},
                          CreationCase{"ranOut", InitEnd::RanOut, false},
                          CreationCase{"madeAndHeld", InitEnd::Made, true},
                          CreationCase{"refusedAndHeld", InitEnd::Refused, true},
                          CreationCase{"ranOutAndHeld", InitEnd::RanOut, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefTest, MadeRefReleasesUnlessHandedOn) {
    try {
        // The exception unwinds past this holder, and its destructor drops the reference.
        MadeRef<Logged> made(new Logged("dropped"));
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(log, std::vector<std::string>{"dropped"});
    MadeRef<Logged> kept(new Logged("kept"));
    // This release gives up ownership without touching the count, so nothing is logged. The
    // release called on the object itself is what destroys it.
    Logged* owner = kept.release();
    EXPECT_EQ(log, std::vector<std::string>{"dropped"});
    owner->release();
    EXPECT_EQ(log, (std::vector<std::string>{"dropped", "kept"}));
}

}  // namespace ref_test
}  // namespace mosaic
