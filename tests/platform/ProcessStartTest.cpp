// The room the test main gives every binary, as the shell gives itself: the
// main stack raised, other threads and the programs it starts keeping the
// stacks they would have had.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/platform/linux/ProcessStart.h"

namespace mosaic {
namespace process_start_test {

size_t softStackLimit() {
    struct rlimit limit {};
    getrlimit(RLIMIT_STACK, &limit);
    return limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : size_t(limit.rlim_cur);
}

// What a shell started now says its soft stack limit is, in KiB.
std::string childStackLimit() {
    FILE* child = popen("ulimit -S -s", "r");
    if (!child) return "";
    char line[64] = {0};
    if (!std::fgets(line, sizeof line, child)) line[0] = 0;
    pclose(child);
    std::string out = line;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

TEST(ProcessStart, TheMainStackIsRaisedAndThreadsAndChildrenKeepTheirs) {
    if (softStackLimit() != ContentLimits::kMainStackBytes)
        GTEST_SKIP() << "started without a stack limit below the raised one, or under a hard one";
    const std::string raised = std::to_string(ContentLimits::kMainStackBytes >> 10);
    EXPECT_EQ(childStackLimit(), raised) << "a child started directly inherits the raised limit";
    std::string started;
    withStartingStackLimit([&] { started = childStackLimit(); });
    EXPECT_NE(started, raised);
    EXPECT_FALSE(started.empty());
    EXPECT_EQ(softStackLimit(), ContentLimits::kMainStackBytes) << "raised again after the spawn";

    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_default_np(&attr), 0);
    size_t threadStack = 0;
    pthread_attr_getstacksize(&attr, &threadStack);
    pthread_attr_destroy(&attr);
    EXPECT_LE(threadStack, ContentLimits::kThreadStackBytes);
}

}  // namespace process_start_test
}  // namespace mosaic
