// Each table row runs under a time bound (support/RowTimeBound.h): a row
// that blocks on outside state fails by its name within the bound and ends
// its binary; a row that ends in time is not touched. The blocking rows run
// in a child of this binary, where they are found by their disabled name.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildOfThisBinary.h"
#include "support/ParameterizedTests.h"
#include "support/RowTimeBound.h"

namespace mosaic {
namespace row_time_bound_test {

struct Plant {
    const char* name;
    void (*run)();
    bool blocks;
};

void PrintTo(const Plant& plant, std::ostream* out) {
    *out << plant.name;
}

// A journal opened without O_NONBLOCK that is a named pipe no one writes.
void opensANamedPipe() {
    const std::string path =
        std::string(MOSAIC_TEST_TMP_DIR) + "/row-bound-fifo-" + std::to_string(getpid());
    ::unlink(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::close(fd);
}

void readsASilentSocket() {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    char byte = 0;
    (void)!::read(ends[0], &byte, 1);
}

// A child that ends only when this process does (its pipe's write end closes).
void waitsOnAChild() {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ends[1]);
        char byte = 0;
        (void)!::read(ends[0], &byte, 1);
        ::_exit(0);
    }
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
}

void endsInTime() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

const std::vector<Plant>& plants() {
    static const std::vector<Plant> rows = {{"OpensANamedPipe", &opensANamedPipe, true},
                                            {"ReadsASilentSocket", &readsASilentSocket, true},
                                            {"WaitsOnAChild", &waitsOnAChild, true},
                                            {"EndsInTime", &endsInTime, false}};
    return rows;
}

std::string plantName(const ::testing::TestParamInfo<Plant>& info) {
    return info.param.name;
}

class RowTimeBoundPlant : public ::testing::TestWithParam<Plant> {};

TEST_P(RowTimeBoundPlant, DISABLED_Blocks) {
    mosaic_test::boundThisRow(std::chrono::seconds(1));
    GetParam().run();
}

INSTANTIATE_TEST_SUITE_P(Plants, RowTimeBoundPlant, mosaic_params::ValuesIn(plants()), plantName);

class RowTimeBound : public ::testing::TestWithParam<Plant> {};

TEST_P(RowTimeBound, ARowPastItsBoundFailsByItsName) {
    const Plant& plant = GetParam();
    const std::string row = std::string("Plants/RowTimeBoundPlant.DISABLED_Blocks/") + plant.name;
    const auto start = std::chrono::steady_clock::now();
    int status = -1;
    // timeout's own bound (30 s) stands behind the row's, should it fail to hold.
    const std::string out = testing::runInAChildOfThisBinary(row, "", &status, 30);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string said = "[  FAILED  ] " + row + ": the row ran past its time bound of 1 s";
    if (!plant.blocks) {
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("ran past"), std::string::npos) << out;
        return;
    }
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(said), std::string::npos) << out;
    EXPECT_LT(seconds, 15.0) << "ended by the row's bound, not by timeout's: " << out;
}

INSTANTIATE_TEST_SUITE_P(Plants, RowTimeBound, mosaic_params::ValuesIn(plants()), plantName);

}  // namespace row_time_bound_test
}  // namespace mosaic
