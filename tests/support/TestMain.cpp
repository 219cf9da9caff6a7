// Every test binary's main: the process gets the room the shell gives
// itself (the stack, the malloc arenas), so that a test needs no more than
// the program it tests; the parameterized cases are registered once all
// files' static initialisers have named their patterns and tables, before
// GoogleTest reads its flags (as its own registry does in InitGoogleTest).
#include <gtest/gtest.h>

#include "engine/platform/linux/ProcessStart.h"
#include "support/ParameterizedTests.h"

int main(int argc, char** argv) {
    mosaic::raiseMainStack();
    mosaic::boundMallocArenas();
    mosaic_params::registry().registerAll();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
