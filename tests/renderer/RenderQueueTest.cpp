// Filing and ordering of render queues (no GL needed).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/RenderQueue.h"

namespace mosaic {
namespace render_queue_test {

// A custom command whose 3D flag, transparency and depth a test sets.
class RenderQueueTestCommand : public CustomCommand {
public:
    // The depth goes straight into the inherited _depth field, as the last step, so nothing that
    // init stores there can replace the value the test asked for.
    RenderQueueTestCommand(float z, bool is3D, bool transparent, float depth = 0.0f) {
        init(z);
        set3D(is3D);
        setTransparent(transparent);
        _depth = depth;
    }
};

// One row of the filing table. The name becomes the suffix of the gtest case, so it must be unique
// and hold only letters, digits or underscores.
struct RenderQueueFilingCase {
    const char* name;
    float z;
    bool is3D;
    bool transparent;
    RenderQueue::QUEUE_GROUP group;
};

class RenderQueueFilingTest : public ::testing::TestWithParam<RenderQueueFilingCase> {};

// Files a single command and then looks at all the groups, not just the expected one. A command
// filed twice, or in a neighbouring group, fails here even if the expected group also holds it.
TEST_P(RenderQueueFilingTest, FilesIntoTheGroupOfItsZAndFlags) {
    const RenderQueueFilingCase& c = GetParam();
    RenderQueueTestCommand command(c.z, c.is3D, c.transparent);
    RenderQueue queue;
    queue.push_back(&command);
    for (int g = 0; g < RenderQueue::QUEUE_COUNT; ++g) {
        const auto group = static_cast<RenderQueue::QUEUE_GROUP>(g);
        EXPECT_EQ(queue.getSubQueueSize(group), group == c.group ? 1 : 0) << "group " << g;
    }
    EXPECT_EQ(queue.size(), 1);
    EXPECT_EQ(queue[0], &command);
}

// The sign of z is decisive and the flags matter only when z is neither below nor above zero:
// negative3D goes to the negative group despite its 3D flag. There is no tolerance around zero, so
// 1e-6 counts as positive. Minus zero compares equal to zero, and NaN compares false both ways, so
// both are filed like zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderQueueFilingTest,
    mosaic_params::Values(
        RenderQueueFilingCase{"negative2D", -1.0f, false, true, RenderQueue::GROUP_Z_NEGATIVE},
        RenderQueueFilingCase{"negative3D", -0.5f, true, false, RenderQueue::GROUP_Z_NEGATIVE},
        RenderQueueFilingCase{"positive2D", 3.0f, false, true, RenderQueue::GROUP_Z_POSITIVE},
        RenderQueueFilingCase{"positive3D", 1e-6f, true, true, RenderQueue::GROUP_Z_POSITIVE},
        RenderQueueFilingCase{"zero2D", 0.0f, false, true, RenderQueue::GROUP_Z_ZERO},
        RenderQueueFilingCase{"minusZero2D", -0.0f, false, true, RenderQueue::GROUP_Z_ZERO},
        RenderQueueFilingCase{"nan2D", std::numeric_limits<float>::quiet_NaN(), false, true,
                              RenderQueue::GROUP_Z_ZERO},
        RenderQueueFilingCase{"nan3DOpaque", std::numeric_limits<float>::quiet_NaN(), true, false,
                              RenderQueue::GROUP_OPAQUE_3D},
        RenderQueueFilingCase{"zero3DOpaque", 0.0f, true, false, RenderQueue::GROUP_OPAQUE_3D},
        RenderQueueFilingCase{"zero3DTransparent", 0.0f, true, true, RenderQueue::GROUP_TRANSPARENT_3D}),
    [](const ::testing::TestParamInfo<RenderQueueFilingCase>& info) { return std::string(info.param.name); });

// The commands of a group after sorting, by their position in `commands`.
std::vector<int> renderQueueOrder(const RenderQueue& queue, RenderQueue::QUEUE_GROUP group,
                                  const std::vector<RenderQueueTestCommand*>& commands) {
    // A queued command that is missing from `commands` adds nothing, so the result comes out
    // shorter than expected and the caller's comparison fails.
    std::vector<int> order;
    for (RenderCommand* command : queue.getSubQueue(group)) {
        for (size_t i = 0; i < commands.size(); ++i) {
            if (commands[i] == command) order.push_back(static_cast<int>(i));
        }
    }
    return order;
}

TEST(RenderQueueSortTest, TransparentDepthsFiveNineOneDrawNineFiveOne) {
    RenderQueueTestCommand five(0.0f, true, true, 5.0f), nine(0.0f, true, true, 9.0f), one(0.0f, true, true, 1.0f);
    RenderQueue queue;
    queue.push_back(&five);
    queue.push_back(&nine);
    queue.push_back(&one);
    queue.sort();
    // The list gives five position 0, nine position 1 and one position 2, so drawing the farthest
    // first (9, 5, 1) reads as 1, 0, 2.
    EXPECT_EQ(renderQueueOrder(queue, RenderQueue::GROUP_TRANSPARENT_3D, {&five, &nine, &one}),
              (std::vector<int>{1, 0, 2}));
}

TEST(RenderQueueSortTest, NotANumberDepthGoesLastAndKeepsTheOthersOrdered) {
    // Enough commands that the sort leaves its small-list path.
    std::vector<RenderQueueTestCommand> storage;
    storage.reserve(40);
    for (int i = 0; i < 40; ++i) {
        // NaN compares false with everything, so a bare greater-than would call it equivalent to
        // numbers that differ among themselves. That breaks the strict weak ordering which sorting
        // algorithms rely on, and the numbers could end up out of order too.
        const float depth = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(i);
        storage.emplace_back(0.0f, true, true, depth);
    }
    RenderQueue queue;
    // Pointers are taken only after storage has its final size. Growing the vector past its
    // reserved 40 later would move the commands and leave the queue with dangling pointers.
    for (auto& command : storage) queue.push_back(&command);
    queue.sort();
    const auto& sorted = queue.getSubQueue(RenderQueue::GROUP_TRANSPARENT_3D);
    ASSERT_EQ(sorted.size(), storage.size());
    // The size stands for "no NaN seen yet", since it is not a valid index.
    size_t firstNaN = sorted.size();
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (std::isnan(sorted[i]->getDepth())) {
            if (firstNaN == sorted.size()) firstNaN = i;
        } else {
            EXPECT_EQ(firstNaN, sorted.size()) << "a number after a NaN at " << i;
            if (i > 0) {
                EXPECT_GE(sorted[i - 1]->getDepth(), sorted[i]->getDepth());
            }
        }
    }
    // The multiples of 3 from 0 to 39 are 14 values, so 14 NaNs must form the tail, behind 26
    // numbers.
    EXPECT_EQ(sorted.size() - firstNaN, 14u);
}

TEST(RenderQueueSortTest, GlobalZGroupsAscendAndZeroGroupsKeepVisitingOrder) {
    // The digit in a name is the size of z, and p, n, z and o tell the expected group: positive,
    // negative, zero and opaque 3D.
    RenderQueueTestCommand p3(3.0f, false, true), n1(-1.0f, false, true), p1(1.0f, false, true),
        n5(-5.0f, false, true), z0a(0.0f, false, true), z0b(0.0f, false, true), z0c(0.0f, false, true),
        o0a(0.0f, true, false), o0b(0.0f, true, false);
    const std::vector<RenderQueueTestCommand*> all = {&p3, &n1, &p1, &n5, &z0a, &z0b, &z0c, &o0a, &o0b};
    RenderQueue queue;
    // Z-zero and opaque commands in an order that a sort by Z would change.
    for (RenderQueueTestCommand* command : {&z0c, &p3, &o0b, &n1, &z0a, &p1, &o0a, &n5, &z0b}) queue.push_back(command);
    queue.sort();
    EXPECT_EQ(renderQueueOrder(queue, RenderQueue::GROUP_Z_NEGATIVE, all), (std::vector<int>{3, 1}));
    EXPECT_EQ(renderQueueOrder(queue, RenderQueue::GROUP_Z_POSITIVE, all), (std::vector<int>{2, 0}));
    // Visited as z0c, z0a, z0b, which are positions 6, 4 and 5 in `all`. Their z values are equal,
    // so only an order left untouched gives this result.
    EXPECT_EQ(renderQueueOrder(queue, RenderQueue::GROUP_Z_ZERO, all), (std::vector<int>{6, 4, 5}));
    EXPECT_EQ(renderQueueOrder(queue, RenderQueue::GROUP_OPAQUE_3D, all), (std::vector<int>{8, 7}));
    // Indexing walks the groups in drawing order.
    EXPECT_EQ(queue[0], &n5);
    // The two negative commands take indices 0 and 1, so index 2 is the first opaque one. The last
    // of the nine, index 8, is the largest positive z, and an index past the end gives null.
    EXPECT_EQ(queue[2], &o0b);
    EXPECT_EQ(queue[8], &p3);
    EXPECT_EQ(queue[9], nullptr);
    queue.clear();
    EXPECT_EQ(queue.size(), 0);
}

}  // namespace render_queue_test
}  // namespace mosaic
