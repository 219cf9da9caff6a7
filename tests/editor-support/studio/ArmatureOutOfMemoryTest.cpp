// An armature that memory runs out for while it is made is refused with the
// account's line, as one past the account's limit is: the process goes on,
// no exception leaves the maker. Played in a child process whose address
// space is held to a little more than it has mapped.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/ContentBudget.h"

namespace mosaic {
namespace armature_out_of_memory_test {

size_t mappedBytes() {
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * size_t(sysconf(_SC_PAGESIZE));
}

void storeBones(const std::string& name, int bones) {
    auto* armature = new studio::ArmatureData();
    armature->name = name;
    for (int i = 0; i < bones; ++i) {
        auto* bone = new studio::BoneData();
        bone->name = "b" + std::to_string(i);
        armature->addBoneData(bone);
        bone->release();
    }
    auto* animation = new studio::AnimationData();
    animation->name = name;
    studio::ArmatureDataManager::getInstance()->addArmatureData(name, armature);
    studio::ArmatureDataManager::getInstance()->addAnimationData(name, animation);
    armature->release();
    animation->release();
}

TEST(ArmatureOutOfMemory, IsRefusedWithTheAccountsLineAndThePlayGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    const std::string name = "out_of_memory_2000";
    storeBones(name, 2000);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        // The account would hold it all: memory runs out first.
        ContentAccount::process().setLimitForTesting(SIZE_MAX / 2);
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = mappedBytes() + (size_t(96) << 20);
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(4);
        int made = 0;
        bool refused = false;
        for (int i = 0; i < 100000 && !refused; ++i) {
            if (studio::Armature::create(name))
                ++made;
            else
                refused = true;
        }
        // Made again once one is refused: the maker still works.
        std::printf("\nmade %d, refused %d\n", made, refused ? 1 : 0);
        std::fflush(stdout);
        ::_exit(refused && made > 0 ? 0 : 3);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status) << "\n"
                                   << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("armature 'out_of_memory_2000': an instance ran out of memory"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("for all content"), std::string::npos) << out;
    studio::ArmatureDataManager::getInstance()->removeArmatureData(name);
    studio::ArmatureDataManager::getInstance()->removeAnimationData(name);
}

}  // namespace armature_out_of_memory_test
}  // namespace mosaic
