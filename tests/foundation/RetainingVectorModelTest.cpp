// The retaining list against std::vector: random pushes, insertions,
// erasures (front, back, middle, by value, ranges), clears, sorts, copies,
// moves and swaps, the contents, order and every object's reference count
// compared after each step; and what its erasures cost, counted in slots
// moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {
namespace retaining_vector_model_test {

struct Item : Ref {
    explicit Item(int key) : key(key) {}
    int key;
};

bool byKey(const Item* a, const Item* b) {
    return a->key < b->key;
}

using List = Vector<Item*>;
using Model = std::vector<Item*>;

// A fixed set of objects the lists hold, each kept alive by the test's own
// reference, so a count the lists got wrong shows as a number, not a crash.
class Objects {
public:
    explicit Objects(int count) {
        for (int i = 0; i < count; ++i) _items.push_back(new Item(i));
    }
    ~Objects() {
        for (Item* item : _items) item->release();
    }
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;
    Item* pick(std::mt19937& random) const {
        return _items[std::uniform_int_distribution<std::size_t>(0, _items.size() - 1)(random)];
    }
    const std::vector<Item*>& all() const { return _items; }

private:
    std::vector<Item*> _items;
};

// Why the list differs from its model, or "" when it does not.
std::string listDiffers(const List& list, const Model& model) {
    if (list.size() != model.size())
        return "size " + std::to_string(list.size()) + ", model " + std::to_string(model.size());
    if (list.empty() != model.empty()) return "empty() disagrees";
    std::size_t i = 0;
    for (Item* item : list) {
        if (item != model[i]) return "iteration differs at " + std::to_string(i);
        ++i;
    }
    if (!std::equal(list.rbegin(), list.rend(), model.rbegin(), model.rend()))
        return "reverse iteration differs";
    for (i = 0; i < model.size(); ++i) {
        if (list.at(i) != model[i]) return "at(" + std::to_string(i) + ") differs";
    }
    if (!model.empty() && (list.front() != model.front() || list.back() != model.back()))
        return "front or back differs";
    if (list.capacity() < list.size()) return "capacity below size";
    if (!model.empty() &&
        std::find(model.begin(), model.end(), list.getRandomObject()) == model.end())
        return "getRandomObject gave what the list does not hold";
    return "";
}

// Why a count differs from one (the test's) plus the places the lists hold it.
std::string countsDiffer(const Objects& objects, const std::vector<const Model*>& models) {
    for (Item* item : objects.all()) {
        unsigned expected = 1;
        for (const Model* model : models)
            expected += static_cast<unsigned>(std::count(model->begin(), model->end(), item));
        if (item->getReferenceCount() != expected)
            return "item " + std::to_string(item->key) + " count " +
                   std::to_string(item->getReferenceCount()) + ", expected " +
                   std::to_string(expected);
    }
    return "";
}

// Where each element of the list lies, in order.
std::vector<Item* const*> slotsOf(const List& list) {
    std::vector<Item* const*> slots;
    for (auto it = list.begin(); it != list.end(); ++it) slots.push_back(&*it);
    return slots;
}

constexpr std::size_t kNothingErased = SIZE_MAX;

// The elements that lie elsewhere than before the one at `erased` went (or,
// with kNothingErased, before some were added at the back).
std::size_t slotsMoved(const std::vector<Item* const*>& before, std::size_t erased,
                       const List& list) {
    std::size_t moved = 0;
    std::size_t i = 0;
    for (auto it = list.begin(); it != list.end(); ++it, ++i) {
        const std::size_t was = i < erased ? i : i + 1;
        if (was < before.size() && before[was] != &*it) ++moved;
    }
    return moved;
}

// Two lists and their models; each step is one of the list's operations,
// done on both, a list picked at random.
class ModelRun {
public:
    explicit ModelRun(unsigned seed) : _random(seed), _objects(24) {}

    std::string step(int number) {
        const bool second = coin(4);
        List& list = second ? _b : _a;
        Model& model = second ? _mb : _ma;
        List& other = second ? _a : _b;
        Model& otherModel = second ? _ma : _mb;
        _failure.clear();
        const std::string done = apply(list, model, other, otherModel);
        std::string why = _failure;
        if (why.empty()) why = listDiffers(_a, _ma);
        if (why.empty()) why = listDiffers(_b, _mb);
        if (why.empty()) why = countsDiffer(_objects, {&_ma, &_mb});
        if (why.empty()) return "";
        return "step " + std::to_string(number) + " (" + done + "): " + why;
    }

    void finish() {
        _a.clear();
        _b.clear();
        _ma.clear();
        _mb.clear();
    }
    std::string countsLeft() const { return countsDiffer(_objects, {}); }

private:
    // Notes a check of the step's own that failed; answers the step's name.
    std::string failed(const char* why) {
        _failure = why;
        return why;
    }
    bool coin(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(_random) == 0; }
    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(_random);
    }
    // An index near the front, near the back or anywhere, the ends weighed
    // up: a list emptied from its front is the case that keeps a gap.
    std::size_t place(std::size_t size) {
        const std::size_t near = std::min<std::size_t>(size, 3);
        switch (below(3)) {
            case 0:
                return below(near);
            case 1:
                return size - 1 - below(near);
            default:
                return below(size);
        }
    }

    std::string apply(List& list, Model& model, List& other, Model& otherModel) {
        const std::size_t size = model.size();
        // Grow more than shrink below a few dozen, so the gap gets room.
        const int op = static_cast<int>(below(size < 40 ? 22 : 26));
        if (op < 7) {
            Item* item = _objects.pick(_random);
            list.pushBack(item);
            model.push_back(item);
            return "pushBack";
        }
        if (op < 9) {
            Item* item = _objects.pick(_random);
            const std::size_t index = below(size + 2);  // one past the end is refused
            list.insert(index, item);
            if (index <= size)
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(index), item);
            return "insert at " + std::to_string(index);
        }
        if (size == 0) return "nothing";
        switch (op) {
            case 9:
            case 22:
            case 23: {
                const std::size_t index = place(size);
                list.erase(index);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
                return "erase at " + std::to_string(index);
            }
            case 10:
            case 24: {
                const std::size_t index = place(size);
                auto next = list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
                auto modelNext = model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
                if (next - list.begin() != modelNext - model.begin())
                    return failed("erase's next differs");
                return "erase iterator at " + std::to_string(index);
            }
            case 11:
            case 25: {
                const std::size_t first = place(size);
                const std::size_t last = first + below(size - first + 1);
                auto next = list.erase(list.begin() + static_cast<std::ptrdiff_t>(first),
                                       list.begin() + static_cast<std::ptrdiff_t>(last));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                            model.begin() + static_cast<std::ptrdiff_t>(last));
                if (next - list.begin() != static_cast<std::ptrdiff_t>(first))
                    return failed("range erase's next differs");
                return "erase [" + std::to_string(first) + ", " + std::to_string(last) + ")";
            }
            case 12: {
                Item* item = coin(2) ? model[place(size)] : _objects.pick(_random);
                if (list.getIndex(item) != modelIndex(model, item))
                    return failed("getIndex differs");
                list.eraseObject(item);
                auto it = std::find(model.begin(), model.end(), item);
                if (it != model.end()) model.erase(it);
                return "eraseObject " + std::to_string(item->key);
            }
            case 13: {
                Item* item = model[place(size)];
                list.eraseObject(item, true);
                model.erase(std::remove(model.begin(), model.end(), item), model.end());
                return "eraseObject all " + std::to_string(item->key);
            }
            case 14:
                list.popBack();
                model.pop_back();
                return "popBack";
            case 15:
                if (coin(6)) {
                    list.clear();
                    model.clear();
                    return "clear";
                }
                if (coin(2)) {
                    // What fits in the room asked for is added without moving a
                    // thing; asked for about the room it says it has.
                    const std::size_t around = list.capacity() + below(9);
                    const std::size_t wanted = std::max(size, around < 4 ? 0 : around - 4);
                    list.reserve(wanted);
                    if (list.capacity() < wanted) return failed("reserve left less room");
                    const std::vector<Item* const*> before = slotsOf(list);
                    while (model.size() < wanted) {
                        Item* item = _objects.pick(_random);
                        list.pushBack(item);
                        model.push_back(item);
                    }
                    if (slotsMoved(before, kNothingErased, list) != 0)
                        return failed("filling the reserved room moved elements");
                    return "reserve and fill";
                }
                list.shrinkToFit();
                return "shrinkToFit";
            case 16:
                std::stable_sort(list.begin(), list.end(), byKey);
                std::stable_sort(model.begin(), model.end(), byKey);
                return "sort";
            case 17:
                if (coin(2)) {
                    other = list;
                    otherModel = model;
                    return "copy assign";
                }
                other = List(list);
                otherModel = model;
                return "copy construct, move assign";
            case 18:
                if (coin(2)) {
                    std::swap(list, other);
                    std::swap(model, otherModel);
                    return "swap lists";
                }
                other = std::move(list);
                otherModel = std::move(model);
                model.clear();
                return "move assign";
            case 19: {
                const std::size_t a = place(size), b = below(size);
                if (coin(2)) {
                    list.swap(a, b);
                    std::swap(model[a], model[b]);
                    return "swap indexes";
                }
                Item* x = model[a];
                Item* y = model[b];
                list.swap(x, y);
                std::swap(model[modelIndex(model, x)], model[modelIndex(model, y)]);
                return "swap objects";
            }
            case 20: {
                const std::size_t index = place(size);
                Item* item = _objects.pick(_random);
                list.replace(index, item);
                model[index] = item;
                return "replace at " + std::to_string(index);
            }
            default: {
                // Erase while walking, as callers do with the iterator erase gives back.
                const int key = static_cast<int>(below(24));
                for (auto it = list.begin(); it != list.end();)
                    it = (*it)->key % 5 == key % 5 ? list.erase(it) : it + 1;
                model.erase(std::remove_if(model.begin(), model.end(),
                                           [&](Item* i) { return i->key % 5 == key % 5; }),
                            model.end());
                if (coin(2)) {
                    list.reverse();
                    std::reverse(model.begin(), model.end());
                }
                // A copy (which has no gap) is equal to what it copied; the direct
                // vector holds the live elements alone.
                if (!list.equals(List(list))) return failed("equals differs");
                if (!std::equal(list.data().begin(), list.data().end(), model.begin(), model.end()))
                    return failed("data() differs");
                return "erase while walking, reverse, data";
            }
        }
    }

    static long modelIndex(const Model& model, Item* item) {
        auto it = std::find(model.begin(), model.end(), item);
        return it == model.end() ? -1 : static_cast<long>(it - model.begin());
    }

    std::mt19937 _random;
    std::string _failure;
    Objects _objects;
    List _a, _b;
    Model _ma, _mb;
};

class RetainingVectorModelTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(RetainingVectorModelTest, MatchesTheModelAndBalancesCountsAfterEveryStep) {
    constexpr int kSteps = 4000;
    ModelRun run(GetParam());
    for (int i = 0; i < kSteps; ++i) {
        const std::string why = run.step(i);
        ASSERT_EQ(why, "") << "seed " << GetParam();
    }
    run.finish();
    EXPECT_EQ(run.countsLeft(), "") << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RetainingVectorModelTest, ::testing::Range(1u, 17u));

// Orders of taking n elements out one by one: each gives the index of the
// next erase among `left` elements.
struct EraseOrder {
    const char* name;
    std::function<std::size_t(std::size_t left, std::mt19937& random)> next;
};

class RetainingVectorEraseCostTest : public ::testing::TestWithParam<EraseOrder> {};

// The sum of every erase's shorter side, compacting the gap included, stays
// within a small multiple of that: first-first and last-first cost a constant
// each, and nowhere does an erase move the longer side.
TEST_P(RetainingVectorEraseCostTest, MovesTheShorterSideOfEachErase) {
    constexpr std::size_t kCount = 1500;
    Objects objects(static_cast<int>(kCount));
    List list;
    for (Item* item : objects.all()) list.pushBack(item);
    std::mt19937 random(11);
    std::size_t moved = 0;
    std::size_t shorterSides = 0;
    for (std::size_t left = kCount; left > 0; --left) {
        const std::size_t index = GetParam().next(left, random);
        const std::vector<Item* const*> before = slotsOf(list);
        list.erase(index);
        moved += slotsMoved(before, index, list);
        shorterSides += std::min(index, left - 1 - index);
    }
    EXPECT_TRUE(list.empty());
    // Compacting moves each element at most once per halving of the list.
    EXPECT_LE(moved, shorterSides + 2 * kCount) << GetParam().name;
    for (Item* item : objects.all()) EXPECT_EQ(item->getReferenceCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RetainingVectorEraseCostTest,
    ::testing::Values(
        EraseOrder{"FirstFirst", [](std::size_t, std::mt19937&) { return std::size_t{0}; }},
        EraseOrder{"LastFirst", [](std::size_t left, std::mt19937&) { return left - 1; }},
        EraseOrder{"SecondFirst",
                   [](std::size_t left, std::mt19937&) { return left > 1 ? std::size_t{1} : 0; }},
        EraseOrder{"Random",
                   [](std::size_t left, std::mt19937& random) {
                       return std::uniform_int_distribution<std::size_t>(0, left - 1)(random);
                   }}),
    [](const ::testing::TestParamInfo<EraseOrder>& info) { return std::string(info.param.name); });

// A list used as a queue (one added at the back, one taken from the front)
// moves a constant a step, whatever room it was given: the gap its front
// leaves is not closed at every push.
TEST(RetainingVectorQueueTest, MovesAConstantAStep) {
    constexpr std::size_t kHeld = 100;
    constexpr std::size_t kSteps = 50 * kHeld;
    for (const std::size_t room : {kHeld, kHeld + 1, 2 * kHeld}) {
        Objects objects(static_cast<int>(kHeld));
        List list(room);
        for (Item* item : objects.all()) list.pushBack(item);
        std::size_t moved = 0;
        for (std::size_t step = 0; step < kSteps; ++step) {
            const std::vector<Item* const*> before = slotsOf(list);
            Item* item = list.front();
            list.erase(std::size_t{0});
            moved += slotsMoved(before, 0, list);
            const std::vector<Item* const*> kept = slotsOf(list);
            list.pushBack(item);
            moved += slotsMoved(kept, kNothingErased, list);
        }
        EXPECT_LE(moved, 4 * kSteps) << "room " << room;
        EXPECT_EQ(list.size(), kHeld);
        list.clear();
        for (Item* item : objects.all()) EXPECT_EQ(item->getReferenceCount(), 1u);
    }
}

// The gap a list's front erasures leave never outgrows what it holds: the
// room it reports stays within what it holds of the room it had.
TEST(RetainingVectorQueueTest, KeepsItsGapWithinWhatItHolds) {
    constexpr std::size_t kHeld = 1000;
    Objects objects(static_cast<int>(kHeld));
    std::mt19937 random(5);
    List list;
    for (Item* item : objects.all()) list.pushBack(item);
    const std::size_t room = list.capacity();
    while (!list.empty()) {
        // Mostly from the front, now and then from the back.
        const bool back = std::uniform_int_distribution<int>(0, 4)(random) == 0;
        list.erase(back ? list.size() - 1 : 0);
        ASSERT_LE(room - list.capacity(), list.size()) << "holding " << list.size();
    }
    EXPECT_EQ(list.capacity(), room);
}

// A full list whose front erasures left a gap: a push closes a gap of at
// least half of what it holds in the room it has (the erasures paid for
// it), and grows past a smaller one, copying what it holds.
struct FullGapCase {
    const char* name;
    std::size_t erased;  // of a room of 100, from the front one by one
    bool closes;
};

void PrintTo(const FullGapCase& c, std::ostream* os) { *os << c.name; }

class RetainingVectorFullGapTest : public ::testing::TestWithParam<FullGapCase> {};

TEST_P(RetainingVectorFullGapTest, APushClosesAGapOfHalfWhatItHolds) {
    constexpr std::size_t kRoom = 100;
    const FullGapCase& c = GetParam();
    Objects objects(static_cast<int>(kRoom + 1));
    List list(kRoom);
    for (int i = 0; i < static_cast<int>(kRoom); ++i) list.pushBack(objects.all()[i]);
    ASSERT_EQ(list.capacity(), kRoom);
    Item* const* base = &*list.begin();
    for (std::size_t i = 0; i < c.erased; ++i) list.erase(std::size_t{0});
    list.pushBack(objects.all()[kRoom]);
    const std::size_t held = kRoom - c.erased + 1;
    ASSERT_EQ(list.size(), held);
    if (c.closes) {
        EXPECT_EQ(list.capacity(), kRoom) << "the room unchanged";
        EXPECT_EQ(&*list.begin(), base) << "the gap closed";
    } else {
        EXPECT_GE(list.capacity(), 2 * (held - 1)) << "grown past the gap";
    }
    std::size_t i = c.erased;
    for (Item* item : list) EXPECT_EQ(item, objects.all()[i++]);
    list.clear();
    for (Item* item : objects.all()) EXPECT_EQ(item->getReferenceCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, RetainingVectorFullGapTest,
    ::testing::Values(FullGapCase{"AFifthOfTheRoom", 20, false},
                      FullGapCase{"HalfWhatItHolds", 34, true},
                      FullGapCase{"TwoThirdsOfWhatItHolds", 40, true},
                      FullGapCase{"AllItHolds", 50, true}),
    [](const ::testing::TestParamInfo<FullGapCase>& info) { return std::string(info.param.name); });

}  // namespace retaining_vector_model_test
}  // namespace mosaic
