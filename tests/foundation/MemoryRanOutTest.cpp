#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "engine/foundation/MemoryRanOut.h"

namespace mosaic {
namespace memory_ran_out_test {

// The test's failure: the next block finds no memory when armed.
bool memoryTestArmed = false;
bool memoryTestFails() {
    return memoryTestArmed;
}

// Each of the block functions, as it makes a block of `bytes`.
struct BlockMaker {
    const char* name;
    std::function<void*(size_t bytes)> make;
};

void PrintTo(const BlockMaker& maker, std::ostream* out) {
    *out << maker.name;
}

const BlockMaker kBlockMakers[] = {
    {"allocate", [](size_t bytes) { return MemoryRanOut::allocate(bytes); }},
    {"allocateZeroed", [](size_t bytes) { return MemoryRanOut::allocateZeroed(bytes, 1); }},
    {"reallocate", [](size_t bytes) { return MemoryRanOut::reallocate(nullptr, bytes); }},
};

// Cases whose blocks fail while memoryTestArmed is set.
class ArmedBlockFailures : public ::testing::Test {
protected:
    void SetUp() override {
        memoryTestArmed = false;
        MemoryRanOut::failBlocksForTesting(memoryTestFails);
    }
    void TearDown() override {
        memoryTestArmed = false;
        MemoryRanOut::failBlocksForTesting(nullptr);
    }
};

class MemoryBlocks : public ArmedBlockFailures, public ::testing::WithParamInterface<BlockMaker> {};

TEST_P(MemoryBlocks, ABlockMadeIsNotCounted) {
    const size_t before = MemoryRanOut::count();
    void* block = GetParam().make(64);
    ASSERT_NE(block, nullptr);
    std::memset(block, 7, 64);
    std::free(block);
    EXPECT_EQ(MemoryRanOut::count(), before);
}

TEST_P(MemoryBlocks, ABlockThatFindsNoMemoryIsCountedAsRanOut) {
    const size_t before = MemoryRanOut::count();
    memoryTestArmed = true;
    EXPECT_EQ(GetParam().make(64), nullptr);
    EXPECT_EQ(MemoryRanOut::count(), before + 1);
}

TEST_P(MemoryBlocks, ANullForNoBytesLacksNothing) {
    const size_t before = MemoryRanOut::count();
    memoryTestArmed = true;
    EXPECT_EQ(GetParam().make(0), nullptr);
    EXPECT_EQ(MemoryRanOut::count(), before);
}

// What the allocator itself cannot give (more than the address space holds)
// is counted as the test's failures are. (The sanitizers' allocator ends
// the process at such a size instead of answering null.)
TEST_P(MemoryBlocks, TheAllocatorsOwnNullIsCounted) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' allocator does not answer null";
#endif
    MemoryRanOut::failBlocksForTesting(nullptr);
    const size_t before = MemoryRanOut::count();
    EXPECT_EQ(GetParam().make(SIZE_MAX / 2), nullptr);
    EXPECT_EQ(MemoryRanOut::count(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(EachBlockFunction, MemoryBlocks, ::testing::ValuesIn(kBlockMakers),
                         [](const ::testing::TestParamInfo<BlockMaker>& info) {
                             return std::string(info.param.name);
                         });

// A block grown in place keeps its bytes; one that cannot grow is kept as it
// was, for the caller to free.
TEST(MemoryBlockGrowth, AFailedGrowthKeepsTheBlock) {
    MemoryRanOut::failBlocksForTesting(memoryTestFails);
    auto* block = static_cast<char*>(MemoryRanOut::allocate(4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abc", 4);
    memoryTestArmed = true;
    EXPECT_EQ(MemoryRanOut::reallocate(block, 1 << 20), nullptr);
    memoryTestArmed = false;
    EXPECT_STREQ(block, "abc");
    auto* grown = static_cast<char*>(MemoryRanOut::reallocate(block, 1 << 20));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "abc");
    std::free(grown);
    MemoryRanOut::failBlocksForTesting(nullptr);
}

// A block that grows large holds pages of its own: the heap neither holds it
// nor keeps its old blocks (a buffer grown by doubling left them resident
// beside it), and its bytes are kept across every move. A move that finds
// no memory leaves the block as it was.
struct PagedStep {
    const char* name;
    size_t from;
    size_t to;
};

void PrintTo(const PagedStep& step, std::ostream* out) {
    *out << step.name;
}

constexpr size_t kPaged = MemoryRanOut::kPagedBlockBytes;

const PagedStep kPagedSteps[] = {
    {"withinTheHeap", 4096, 64 << 10},
    {"fromTheHeapToPages", 64 << 10, kPaged},
    {"pagesGrown", kPaged, 16 * kPaged},
    {"pagesShrunk", 16 * kPaged, 2 * kPaged},
    {"pagesBackToTheHeap", 2 * kPaged, kPaged / 2},
};

// What the heap holds: its arenas and the blocks it mapped for itself.
size_t heapHeld() {
    const struct mallinfo2 info = mallinfo2();
    return info.arena + info.hblkhd;
}

class MemoryBlockPagedMoves : public ArmedBlockFailures,
                              public ::testing::WithParamInterface<PagedStep> {};

TEST_P(MemoryBlockPagedMoves, KeepsItsBytesAndLivesWhereItsSizeSays) {
    const PagedStep& step = GetParam();
    auto* block = static_cast<unsigned char*>(MemoryRanOut::reallocatePaged(nullptr, 0, step.from));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < step.from; ++i) block[i] = static_cast<unsigned char>(i * 7 + 1);
    memoryTestArmed = true;
    const size_t ranOut = MemoryRanOut::count();
    EXPECT_EQ(MemoryRanOut::reallocatePaged(block, step.from, step.to), nullptr);
    EXPECT_EQ(MemoryRanOut::count(), ranOut + 1);
    memoryTestArmed = false;

#if !defined(__SANITIZE_ADDRESS__)
    // (The sanitizers' allocator keeps its own books.)
    const size_t heapBefore = heapHeld();
#endif
    auto* moved =
        static_cast<unsigned char*>(MemoryRanOut::reallocatePaged(block, step.from, step.to));
    ASSERT_NE(moved, nullptr);
    size_t wrong = 0;
    for (size_t i = 0; i < std::min(step.from, step.to); ++i)
        if (moved[i] != static_cast<unsigned char>(i * 7 + 1)) ++wrong;
    EXPECT_EQ(wrong, 0u) << "bytes lost in the move";
    std::memset(moved, 3, step.to);
#if !defined(__SANITIZE_ADDRESS__)
    if (step.to >= kPaged)
        EXPECT_LT(heapHeld(), heapBefore + kPaged / 4) << "a large block is the heap's";
#endif
    MemoryRanOut::freePaged(moved, step.to);
}

INSTANTIATE_TEST_SUITE_P(EachMove, MemoryBlockPagedMoves, ::testing::ValuesIn(kPagedSteps),
                         [](const ::testing::TestParamInfo<PagedStep>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace memory_ran_out_test
}  // namespace mosaic
