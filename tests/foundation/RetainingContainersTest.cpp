/*
 * Checks through reference counts that the vector and the map hold one reference for each place an
 * object occupies, and give it up on removal, replacement or destruction. The tests keep the
 * reference each item was created with, so a balanced container leaves a count of 1, and the
 * closing releases bring the fixture's live counter to 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {
namespace retaining_containers_test {

struct Item : Ref {
    explicit Item(int* alive) : alive(alive) { ++*alive; }
    ~Item() override { --*alive; }
    // Points into the fixture, so an item must die before its fixture does.
    int* alive;
};

class RetainingContainersTest : public ::testing::Test {
protected:
    Item* make() { return new Item(&alive); }
    int alive = 0;
};

TEST_F(RetainingContainersTest, VectorRetainsOnInsertAndReleasesOnRemoval) {
    Item* a = make();
    Item* b = make();
    {
        Vector<Item*> list;
        list.pushBack(a);
        list.insert(0, b);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(list.getIndex(b), 0);
        EXPECT_EQ(list.getIndex(a), 1);
        list.eraseObject(b);
        EXPECT_EQ(b->getReferenceCount(), 1u);
        EXPECT_EQ(list.getIndex(b), -1);
        list.pushBack(nullptr);  // ignored
        EXPECT_EQ(list.size(), 1u);
    }
    // Nothing erased a, so the list's destructor took its count from 2 to 1.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(alive, 0);
}

TEST_F(RetainingContainersTest, VectorCopyRetainsAndMoveTransfers) {
    Item* a = make();
    Vector<Item*> first{a};
    Vector<Item*> copy(first);
    EXPECT_EQ(a->getReferenceCount(), 3u);
    Vector<Item*> moved(std::move(copy));
    // Still the test's reference plus one each for first and moved: the move passes copy's
    // reference on without a second retain.
    EXPECT_EQ(a->getReferenceCount(), 3u);
    const Vector<Item*>& same = first;
    first = same;  // self-assignment keeps counts
    EXPECT_EQ(a->getReferenceCount(), 3u);
    moved.clear();
    first.clear();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    EXPECT_EQ(alive, 0);
}

TEST_F(RetainingContainersTest, VectorReplaceAndEraseAllOccurrences) {
    Item* a = make();
    Item* b = make();
    Vector<Item*> list;
    list.pushBack(a);
    list.pushBack(a);
    list.pushBack(b);
    list.replace(2, a);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    // Three places in the list plus the test's own reference make 4. Erasing all occurrences below
    // must drop three at once.
    EXPECT_EQ(a->getReferenceCount(), 4u);
    list.eraseObject(a, true);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(alive, 0);
}

TEST_F(RetainingContainersTest, MapReplacingRetainsNewReleasesOld) {
    Item* a = make();
    Item* b = make();
    {
        Map<std::string, Item*> map;
        map.insert("k", a);
        map.insert("k", a);
        // Inserting the same object under its key again adds nothing: one reference for the test,
        // one for the map.
        EXPECT_EQ(a->getReferenceCount(), 2u);
        map.insert("k", b);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(map.at("k"), b);
        // A missing key gives null here, where std::map::at would throw.
        EXPECT_EQ(map.at("missing"), nullptr);
        EXPECT_EQ(map.erase("missing"), 0u);
    }
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(alive, 0);
}

}  // namespace retaining_containers_test
}  // namespace mosaic
