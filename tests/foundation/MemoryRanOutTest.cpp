#include <gtest/gtest.h>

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

class MemoryBlocks : public ::testing::TestWithParam<BlockMaker> {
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

}  // namespace memory_ran_out_test
}  // namespace mosaic
