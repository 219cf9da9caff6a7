#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/linux/FrameHeap.h"
#include "support/AddressSpaceLeft.h"
#include "support/ChildOfThisBinary.h"

namespace mosaic {
namespace frame_heap_test {

long threadMinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Writes a byte to every page, as a frame filling its buffers does.
void touchPages(char* block, size_t bytes, size_t page) {
    volatile char* p = block;
    for (size_t at = 0; at < bytes; at += page) p[at] = static_cast<char>(at);
}

// One frame's worth of large blocks, allocated, filled and freed.
void frameOfBlocks(size_t blockBytes, int blocks, size_t page) {
    std::vector<char*> frame;
    for (int i = 0; i < blocks; ++i) {
        frame.push_back(static_cast<char*>(std::malloc(blockBytes)));
        ASSERT_NE(frame.back(), nullptr);
        touchPages(frame.back(), blockBytes, page);
    }
    for (char* block : frame) std::free(block);
}

// Three blocks just under the mapping threshold: by default glibc maps each
// one, or trims the heap's free top once it passes twice the (adaptive)
// threshold, so every frame faults all its pages in again.
TEST(FrameHeapTest, LaterFramesReuseEarlierFramesPages) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator stands in for glibc's";
#endif
    ASSERT_TRUE(keepFreedMemoryForFrames());
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t blockBytes = kFrameHeapMmapThreshold - (1u << 20);
    constexpr int kBlocks = 3;
    // The heap reaches its size over the first frames.
    frameOfBlocks(blockBytes, kBlocks, page);
    frameOfBlocks(blockBytes, kBlocks, page);
    const long before = threadMinorFaults();
    frameOfBlocks(blockBytes, kBlocks, page);
    const long faults = threadMinorFaults() - before;
    const long pages = static_cast<long>(blockBytes / page) * kBlocks;
    EXPECT_LT(faults, pages / 20) << faults << " page faults for " << pages << " pages reused";
}

// What the frame heap keeps at its free top is mapped already, so a step
// given room beyond what is mapped must not find it there as well: the
// network tests' reads past their room passed or failed with the blocks
// earlier tests had freed (seeds 10 and 31 of test_network's shuffle). In a
// process of its own, whose main thread allocates from the heap's top (one
// that met a failed allocation may have moved to another arena).
TEST(FrameHeapTest, DISABLED_KeptFreeTopBesideTheRoom) {
    ASSERT_TRUE(keepFreedMemoryForFrames());
    // Two blocks under the mapping threshold come from the heap's top and,
    // freed, stay there untrimmed.
    const size_t blockBytes = kFrameHeapMmapThreshold - (12u << 20);
    void* first = std::malloc(blockBytes);
    void* second = std::malloc(blockBytes);
    ASSERT_TRUE(first && second);
    std::free(second);
    std::free(first);
    const size_t room = size_t(16) << 20;
    void* past =
        testing::withAddressSpaceLeft(room, [&] { return std::malloc(2 * blockBytes + room / 2); });
    EXPECT_EQ(past, nullptr) << "a block past the room was made of the heap's kept top";
    std::free(past);
}

TEST(FrameHeapTest, TheKeptFreeTopIsNoRoomForAStepInASmallProcess) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator stands in for glibc's";
#endif
    int status = -1;
    // One arena: the arenas made at the start hold address space mapped
    // already too, from which a block past the room would be made instead.
    const std::string out = testing::runInAChildOfThisBinary(
        "FrameHeapTest.DISABLED_KeptFreeTopBesideTheRoom", "MALLOC_ARENA_MAX=1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

TEST(FrameHeapTest, SecondCallKeepsTheFirstOutcome) {
    const bool first = keepFreedMemoryForFrames();
    EXPECT_EQ(keepFreedMemoryForFrames(), first);
}

}  // namespace frame_heap_test
}  // namespace mosaic
