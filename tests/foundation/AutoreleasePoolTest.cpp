/*
 * Checks when and in what order an autorelease pool gives up the references handed to it. Objects
 * append their name to a shared list as they are destroyed, so the list shows order and timing
 * after the objects are gone. A new object starts with one reference, autorelease hands one over,
 * and clearing the pool or ending its scope releases what it took.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Ref.h"

namespace mosaic {
namespace autorelease_pool_test {

std::vector<std::string> g_ended;

// Records its end; its destructor may run a step (autorelease another).
struct Counted : Ref {
    explicit Counted(std::string name, std::function<void()> onEnd = nullptr)
        : name(std::move(name)), onEnd(std::move(onEnd)) {}
    ~Counted() override {
        g_ended.push_back(name);
        // The name is recorded first, so whatever this step ends is listed after its owner.
        if (onEnd) onEnd();
    }
    std::string name;
    std::function<void()> onEnd;
};

class AutoreleasePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the pool can destroy leftovers that add their names, so the list is emptied
        // second.
        PoolManager::getInstance()->getCurrentPool()->clear();
        g_ended.clear();
    }
    AutoreleasePool& pool() { return *PoolManager::getInstance()->getCurrentPool(); }
};

TEST_F(AutoreleasePoolTest, ReleasesEachObjectOncePerAddFirstAddedFirst) {
    Counted* a = new Counted("a");
    Counted* b = new Counted("b");
    Counted* c = new Counted("c");
    b->retain();  // b is handed over twice
    a->autorelease();
    b->autorelease();
    c->autorelease();
    b->autorelease();
    // The size counts hand-overs, not objects: three objects, four adds.
    EXPECT_EQ(pool().size(), 4u);
    EXPECT_TRUE(pool().contains(b));
    pool().clear();
    // Both releases of b happen at the place of its first add. Released strictly add by add, the
    // order would be a, c, b.
    EXPECT_EQ(g_ended, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(pool().size(), 0u);
    EXPECT_FALSE(pool().contains(b));
}

TEST_F(AutoreleasePoolTest, AnObjectKeptPastAClearCanBeHandedOverAgain) {
    Counted* a = new Counted("a");
    a->retain();
    a->autorelease();
    // Two references less one leaves the object alive. It must also stop counting as waiting, or
    // the next autorelease could not enter it afresh.
    pool().clear();
    EXPECT_TRUE(g_ended.empty());
    a->autorelease();
    EXPECT_TRUE(pool().contains(a));
    pool().clear();
    EXPECT_EQ(g_ended, std::vector<std::string>{"a"});
}

TEST_F(AutoreleasePoolTest, WhatADestructorHandsOverDuringAClearWaitsForTheNext) {
    Counted* late = new Counted("late");
    // The pool is in the middle of its clear when this runs, so it has to accept an add while
    // releasing.
    Counted* first = new Counted("first", [late] { late->autorelease(); });
    first->autorelease();
    pool().clear();
    EXPECT_EQ(g_ended, std::vector<std::string>{"first"});
    EXPECT_TRUE(pool().contains(late));
    pool().clear();
    EXPECT_EQ(g_ended, (std::vector<std::string>{"first", "late"}));
}

TEST_F(AutoreleasePoolTest, ANestedPoolReleasesItsOwnAndAnOuterOneKeepsItsObjects) {
    Counted* outer = new Counted("outer");
    outer->retain();
    outer->autorelease();
    {
        // Becomes the current pool until the end of this block, where its destructor releases what
        // it holds.
        AutoreleasePool inner("inner");
        Counted* mine = new Counted("mine");
        mine->autorelease();
        // Already waiting in the outer pool: held once more there.
        outer->autorelease();
        EXPECT_TRUE(inner.contains(mine));
        EXPECT_FALSE(inner.contains(outer));
    }
    EXPECT_EQ(g_ended, std::vector<std::string>{"mine"});
    // One object handed over twice, matching its two references.
    EXPECT_EQ(pool().size(), 2u);
    pool().clear();
    EXPECT_EQ(g_ended, (std::vector<std::string>{"mine", "outer"}));
}

// A pool of many objects: each is taken and released without a list that
// must grow (the chain runs through the objects).
TEST_F(AutoreleasePoolTest, TakesAndReleasesEveryOneOfManyObjects) {
    constexpr int kObjects = 100000;
    for (int i = 0; i < kObjects; ++i) (new Counted(""))->autorelease();
    EXPECT_EQ(pool().size(), size_t(kObjects));
    pool().clear();
    // Empty names are recorded too, so the length of the list is the number of destroyed objects.
    EXPECT_EQ(g_ended.size(), size_t(kObjects));
}

}  // namespace autorelease_pool_test
}  // namespace mosaic
