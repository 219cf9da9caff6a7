#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/DataVisitor.h"
#include "engine/foundation/LegacyArray.h"
#include "engine/foundation/LegacyDictionary.h"
#include "engine/foundation/LegacyString.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/ccCArray.h"

namespace mosaic {
namespace legacy_containers_test {

std::vector<std::string>* g_legacyTestDeaths = nullptr;

// A plain object that records its destruction.
struct LegacyTestObject : Ref {
    explicit LegacyTestObject(std::string name = "") : name(std::move(name)) {}
    ~LegacyTestObject() override {
        if (g_legacyTestDeaths) g_legacyTestDeaths->push_back(name);
    }
    std::string name;
};

// A clonable object; clones are autoreleased like the engine's own.
struct LegacyTestClonable : Ref, Clonable {
    explicit LegacyTestClonable(int value) : value(value) {}
    LegacyTestClonable* clone() const override {
        auto* copy = new LegacyTestClonable(value);
        copy->autorelease();
        return copy;
    }
    int value;
};

struct LegacyTestVisitor : DataVisitor {
    void visit(const __String* value) override { seen.push_back("string:" + value->getString()); }
    void visit(const __Array*) override { seen.push_back("array"); }
    void visit(const __Dictionary*) override { seen.push_back("dictionary"); }
    std::vector<std::string> seen;
};

// Each test runs inside its own autorelease pool and records which objects
// die, so releases can be checked by name.
class LegacyContainersTest : public ::testing::Test {
protected:
    LegacyContainersTest() : pool("legacy containers test") { g_legacyTestDeaths = &deaths; }
    ~LegacyContainersTest() override {
        pool.clear();
        g_legacyTestDeaths = nullptr;
    }

    AutoreleasePool pool;
    std::vector<std::string> deaths;
};

// ---------------------------------------------------------------------------
// __String

TEST_F(LegacyContainersTest, StringComparesAndFormats) {
    __String* s = __String::create("abc");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(pool.contains(s));
    EXPECT_STREQ(s->getCString(), "abc");
    EXPECT_EQ(s->compare("abc"), 0);
    EXPECT_LT(s->compare("abd"), 0);
    EXPECT_GT(s->compare(nullptr), 0);

    EXPECT_EQ(__String::createWithFormat("%d-%s", 7, "x")->getString(), "7-x");
}

TEST_F(LegacyContainersTest, StringFormatIsCutAtTheBufferSize) {
    const std::string longText(150000, 'q');
    __String* s = __String::createWithFormat("%s", longText.c_str());
    EXPECT_EQ(s->length(), 102399u);
}

TEST_F(LegacyContainersTest, StringEquality) {
    __String* s = __String::create("same");
    EXPECT_TRUE(s->isEqual(__String::create("same")));
    EXPECT_FALSE(s->isEqual(__String::create("other")));
    EXPECT_FALSE(s->isEqual(__String::create("sam")));
    EXPECT_FALSE(s->isEqual(__Array::create()));
    EXPECT_FALSE(s->isEqual(nullptr));
}

TEST_F(LegacyContainersTest, StringCloneIsAnIndependentCopy) {
    __String* s = __String::create("text");
    __String* copy = s->clone();
    ASSERT_NE(copy, s);
    EXPECT_TRUE(copy->isEqual(s));
    EXPECT_EQ(copy->getReferenceCount(), 1u);
    EXPECT_TRUE(pool.contains(copy));
    copy->_string = "changed";
    EXPECT_EQ(s->getString(), "text");
}

TEST_F(LegacyContainersTest, VisitorsReachTheRightOperation) {
    LegacyTestVisitor visitor;
    __String::create("v")->acceptVisitor(visitor);
    __Array::create()->acceptVisitor(visitor);
    __Dictionary::create()->acceptVisitor(visitor);
    EXPECT_EQ(visitor.seen, (std::vector<std::string>{"string:v", "array", "dictionary"}));
}

// ---------------------------------------------------------------------------
// __Array

TEST_F(LegacyContainersTest, ArrayRetainsWhatItHolds) {
    __Array* array = __Array::create();
    EXPECT_EQ(array->capacity(), 7);
    auto* a = new LegacyTestObject("a");
    auto* b = new LegacyTestObject("b");
    array->addObject(a);
    array->addObject(b);
    array->addObject(nullptr);
    EXPECT_EQ(array->count(), 2);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_TRUE(array->containsObject(b));
    EXPECT_EQ(array->getObjectAtIndex(1), b);
    EXPECT_EQ(array->getObjectAtIndex(2), nullptr);
    EXPECT_EQ(array->getObjectAtIndex(-1), nullptr);

    array->removeObject(a);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_FALSE(array->containsObject(a));

    // Without release the array's reference passes to the caller.
    array->removeObject(b, false);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    b->release();

    array->addObject(a);
    a->release();
    EXPECT_TRUE(deaths.empty());
    array->removeAllObjects();
    EXPECT_EQ(deaths, (std::vector<std::string>{"a"}));
    b->release();
}

TEST_F(LegacyContainersTest, ArrayBuiltByConstructorWorksBeforeInit) {
    auto* array = new __Array();
    EXPECT_EQ(array->count(), 0);
    EXPECT_FALSE(array->containsObject(nullptr));
    array->removeAllObjects();
    auto* a = new LegacyTestObject("a");
    array->addObject(a);
    a->release();
    EXPECT_EQ(array->count(), 1);
    EXPECT_TRUE(array->init());  // starts over, releasing what it held
    EXPECT_EQ(array->count(), 0);
    EXPECT_EQ(deaths, (std::vector<std::string>{"a"}));
    array->release();
}

TEST_F(LegacyContainersTest, ArrayDestructorReleasesLastToFirst) {
    auto* array = new __Array();
    array->init();
    for (const char* name : {"1", "2", "3"}) {
        auto* o = new LegacyTestObject(name);
        array->addObject(o);
        o->release();
    }
    array->release();
    EXPECT_EQ(deaths, (std::vector<std::string>{"3", "2", "1"}));
}

TEST_F(LegacyContainersTest, ArrayCloneKeepsOnlyClonables) {
    __Array* array = __Array::create();
    auto* plain = new LegacyTestObject("plain");
    auto* clonable = new LegacyTestClonable(42);
    array->addObject(plain);
    array->addObject(clonable);
    plain->release();
    clonable->release();

    __Array* copy = array->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(pool.contains(copy));
    ASSERT_EQ(copy->count(), 1);
    auto* cloned = dynamic_cast<LegacyTestClonable*>(copy->getObjectAtIndex(0));
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, clonable);
    EXPECT_EQ(cloned->value, 42);
    EXPECT_EQ(cloned->getReferenceCount(), 2u);  // the pool's and the array's

    EXPECT_EQ(__Array::create()->clone()->capacity(), 1);
}

// ---------------------------------------------------------------------------
// __Dictionary

std::vector<std::string> legacyTestKeys(const __Dictionary* d) {
    std::vector<std::string> keys;
    for (const DictElement& e : *d) keys.push_back(e.getStrKey());
    return keys;
}

TEST_F(LegacyContainersTest, DictionaryIteratesInInsertionOrder) {
    __Dictionary* d = __Dictionary::create();
    for (const char* key : {"zeta", "alpha", "mid", "beta"}) {
        d->setObject(__String::create(key), key);
    }
    EXPECT_EQ(legacyTestKeys(d), (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
    EXPECT_EQ(d->getType(), __Dictionary::DictType::STRING_KEY);

    EXPECT_TRUE(d->removeObjectForKey("alpha"));
    EXPECT_FALSE(d->removeObjectForKey("alpha"));
    EXPECT_EQ(legacyTestKeys(d), (std::vector<std::string>{"zeta", "mid", "beta"}));
}

TEST_F(LegacyContainersTest, DictionaryReplacingMovesTheKeyToTheEnd) {
    __Dictionary* d = __Dictionary::create();
    auto* first = new LegacyTestObject("first");
    auto* second = new LegacyTestObject("second");
    d->setObject(first, "k");
    d->setObject(__String::create("other"), "other");
    first->release();

    // The same object again: nothing changes.
    EXPECT_TRUE(d->setObject(first, "k"));
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(legacyTestKeys(d), (std::vector<std::string>{"k", "other"}));

    d->setObject(second, "k");
    second->release();
    EXPECT_EQ(deaths, (std::vector<std::string>{"first"}));
    EXPECT_EQ(d->objectForKey("k"), second);
    EXPECT_EQ(d->count(), 2u);
    EXPECT_EQ(legacyTestKeys(d), (std::vector<std::string>{"other", "k"}));
}

TEST_F(LegacyContainersTest, DictionaryReplacementSurvivesAKeyTakenFromTheElement) {
    __Dictionary* d = __Dictionary::create();
    d->setObject(__String::create("a"), "the key");
    // The key argument refers into the element that the replacement removes.
    d->setObject(__String::create("b"), d->begin()->getStrKey());
    EXPECT_EQ(d->count(), 1u);
    EXPECT_EQ(static_cast<__String*>(d->objectForKey("the key"))->getString(), "b");
}

// Long keys are kept whole, so a key always finds what was stored under it.
TEST_F(LegacyContainersTest, DictionaryKeepsLongKeysWhole) {
    __Dictionary* d = __Dictionary::create();
    const std::string tail(256, 't');
    const std::string longKey = std::string(44, 'a') + tail;
    const std::string otherLongKey = std::string(44, 'b') + tail;

    d->setObject(__String::create("1"), longKey);
    d->setObject(__String::create("2"), longKey);
    EXPECT_EQ(d->count(), 1u);
    ASSERT_NE(d->objectForKey(longKey), nullptr);
    EXPECT_EQ(static_cast<__String*>(d->objectForKey(longKey))->getString(), "2");
    EXPECT_EQ(d->begin()->getStrKey(), longKey);

    d->setObject(__String::create("3"), otherLongKey);
    EXPECT_EQ(d->count(), 2u);
    EXPECT_EQ(d->objectForKey(tail), nullptr);
    EXPECT_EQ(static_cast<__String*>(d->objectForKey(otherLongKey))->getString(), "3");
}

TEST_F(LegacyContainersTest, DictionaryKeyKindIsDecidedOnce) {
    __Dictionary* d = __Dictionary::create();
    EXPECT_EQ(d->getType(), __Dictionary::DictType::UNDECIDED);
    EXPECT_TRUE(d->setObject(__String::create("x"), static_cast<intptr_t>(5)));
    EXPECT_EQ(d->getType(), __Dictionary::DictType::INT_KEY);
    EXPECT_FALSE(d->setObject(__String::create("y"), "text"));
    EXPECT_EQ(d->count(), 1u);
    EXPECT_EQ(d->begin()->getIntKey(), 5);
    EXPECT_EQ(d->begin()->getStrKey(), "");

    d->removeAllObjects();
    EXPECT_EQ(d->count(), 0u);
    EXPECT_EQ(d->getType(), __Dictionary::DictType::INT_KEY);
    EXPECT_FALSE(d->setObject(__String::create("y"), "text"));
    EXPECT_FALSE(d->setObject(nullptr, static_cast<intptr_t>(1)));
    EXPECT_EQ(d->count(), 0u);
}

TEST_F(LegacyContainersTest, DictionaryIntegerKeys) {
    __Dictionary* d = __Dictionary::create();
    auto* o = new LegacyTestObject("seven");
    d->setObject(o, static_cast<intptr_t>(-7));
    o->release();
    d->setObject(__String::create("big"), static_cast<intptr_t>(INTPTR_MAX));
    EXPECT_EQ(d->objectForKey(static_cast<intptr_t>(-7)), o);
    EXPECT_EQ(d->objectForKey(static_cast<intptr_t>(7)), nullptr);
    EXPECT_TRUE(d->removeObjectForKey(static_cast<intptr_t>(-7)));
    EXPECT_EQ(deaths, (std::vector<std::string>{"seven"}));
}

TEST_F(LegacyContainersTest, DictionaryReleasesInInsertionOrder) {
    auto* d = new __Dictionary();
    for (const char* name : {"c", "a", "b"}) {
        auto* o = new LegacyTestObject(name);
        d->setObject(o, name);
        o->release();
    }
    d->release();
    EXPECT_EQ(deaths, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(LegacyContainersTest, DictionaryCloneKeepsOnlyClonables) {
    __Dictionary* d = __Dictionary::create();
    auto* plain = new LegacyTestObject("plain");
    d->setObject(plain, "plain");
    plain->release();
    d->setObject(__String::create("s"), "text");
    d->setObject(new LegacyTestClonable(3), "number");
    static_cast<LegacyTestClonable*>(d->objectForKey("number"))->release();

    __Dictionary* copy = d->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getType(), __Dictionary::DictType::STRING_KEY);
    EXPECT_EQ(legacyTestKeys(copy), (std::vector<std::string>{"text", "number"}));
    EXPECT_NE(copy->objectForKey("text"), d->objectForKey("text"));
    EXPECT_EQ(static_cast<LegacyTestClonable*>(copy->objectForKey("number"))->value, 3);

    // A dictionary with only non-clonable values keeps its key kind.
    __Dictionary* ints = __Dictionary::create();
    auto* o = new LegacyTestObject("o");
    ints->setObject(o, static_cast<intptr_t>(1));
    o->release();
    __Dictionary* intsCopy = ints->clone();
    EXPECT_EQ(intsCopy->count(), 0u);
    EXPECT_EQ(intsCopy->getType(), __Dictionary::DictType::INT_KEY);

    __Dictionary* undecided = __Dictionary::create()->clone();
    EXPECT_EQ(undecided->count(), 0u);
    EXPECT_EQ(undecided->getType(), __Dictionary::DictType::UNDECIDED);
}

// ---------------------------------------------------------------------------
// ccArray and ccCArray

TEST_F(LegacyContainersTest, CcArrayGrowsByDoubling) {
    ccArray* array = ccArrayNew(0);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->max, 7);
    for (ssize_t i = 0; i < array->max; ++i) EXPECT_EQ(array->arr[i], nullptr);

    std::vector<LegacyTestObject*> objects;
    for (int i = 0; i < 8; ++i) {
        objects.push_back(new LegacyTestObject(std::to_string(i)));
        ccArrayAppendObjectWithResize(array, objects.back());
        objects.back()->release();
    }
    EXPECT_EQ(array->num, 8);
    EXPECT_EQ(array->max, 14);
    EXPECT_EQ(ccArrayGetIndexOfObject(array, objects[5]), 5);

    ccArrayEnsureExtraCapacity(array, 30);
    EXPECT_EQ(array->max, 56);
    EXPECT_EQ(array->arr[7], objects[7]);

    ccArrayFree(array);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(deaths, (std::vector<std::string>{"7", "6", "5", "4", "3", "2", "1", "0"}));
}

TEST_F(LegacyContainersTest, CcArrayAppendWithoutResizeStillGrows) {
    ccArray* array = ccArrayNew(1);
    auto* a = new LegacyTestObject("a");
    ccArrayAppendObject(array, a);
    ccArrayAppendObject(array, a);  // past the one slot: grows instead of overflowing
    ccArrayAppendObject(array, nullptr);
    EXPECT_EQ(array->num, 2);
    EXPECT_GE(array->max, 2);
    EXPECT_EQ(a->getReferenceCount(), 3u);
    ccArrayFree(array);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
}

TEST_F(LegacyContainersTest, CcArrayRemovesAtAnIndex) {
    ccArray* array = ccArrayNew(3);
    auto* a = new LegacyTestObject("a");
    auto* b = new LegacyTestObject("b");
    auto* c = new LegacyTestObject("c");
    for (LegacyTestObject* o : {a, b, c}) {
        ccArrayAppendObject(array, o);
        o->release();
    }
    ccArrayRemoveObjectAtIndex(array, 0, true);
    EXPECT_EQ(deaths, (std::vector<std::string>{"a"}));
    ASSERT_EQ(array->num, 2);
    EXPECT_EQ(array->arr[0], b);
    EXPECT_EQ(array->arr[1], c);
    EXPECT_EQ(array->arr[2], nullptr);

    // Out of range and absent objects are ignored.
    ccArrayRemoveObjectAtIndex(array, 2, true);
    ccArrayRemoveObjectAtIndex(array, -1, true);
    ccArrayRemoveObject(array, a, true);
    EXPECT_EQ(array->num, 2);
    EXPECT_FALSE(ccArrayContainsObject(array, a));

    ccArrayRemoveObject(array, c, false);
    EXPECT_EQ(array->num, 1);
    EXPECT_EQ(c->getReferenceCount(), 1u);
    c->release();

    ccArrayRemoveAllObjects(array);
    EXPECT_EQ(array->num, 0);
    EXPECT_EQ(deaths, (std::vector<std::string>{"a", "c", "b"}));
    ccArrayFree(array);
    ccArrayFree(array);  // already null: nothing happens
}

TEST(CcCArray, GrowsOneInsertionBeforeFull) {
    ccCArray* array = ccCArrayNew(7);
    ASSERT_NE(array, nullptr);
    std::vector<intptr_t> expected;
    for (intptr_t i = 0; i < 6; ++i) {
        ccCArrayInsertValueAtIndex(array, reinterpret_cast<void*>(i * 10), array->num);
        expected.push_back(i * 10);
    }
    EXPECT_EQ(array->max, 7);
    // The seventh insertion, with six values held, grows the array.
    ccCArrayInsertValueAtIndex(array, reinterpret_cast<void*>(intptr_t{-1}), 0);
    expected.insert(expected.begin(), -1);
    EXPECT_EQ(array->max, 14);
    ASSERT_EQ(array->num, 7);
    for (ssize_t i = 0; i < array->num; ++i) {
        EXPECT_EQ(reinterpret_cast<intptr_t>(array->arr[i]), expected[static_cast<size_t>(i)]);
    }
    ccCArrayFree(array);
    EXPECT_EQ(array, nullptr);
}

TEST(CcCArray, InsertsAndRemovesInTheMiddle) {
    ccCArray* array = ccCArrayNew(0);
    EXPECT_EQ(array->max, 7);
    int values[4] = {0, 1, 2, 3};
    ccCArrayInsertValueAtIndex(array, &values[0], 0);
    ccCArrayInsertValueAtIndex(array, &values[2], 1);
    ccCArrayInsertValueAtIndex(array, &values[1], 1);
    ccCArrayInsertValueAtIndex(array, &values[3], 9);  // past the end: ignored
    ASSERT_EQ(array->num, 3);
    EXPECT_EQ(array->arr[0], &values[0]);
    EXPECT_EQ(array->arr[1], &values[1]);
    EXPECT_EQ(array->arr[2], &values[2]);

    ccCArrayRemoveValueAtIndex(array, 1);
    ccCArrayRemoveValueAtIndex(array, 5);  // out of range: ignored
    ASSERT_EQ(array->num, 2);
    EXPECT_EQ(array->arr[0], &values[0]);
    EXPECT_EQ(array->arr[1], &values[2]);
    ccCArrayFree(array);
}

}  // namespace legacy_containers_test
}  // namespace mosaic
