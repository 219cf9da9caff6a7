// Every test binary's main: the process gets the room the shell gives
// itself (the stack, the malloc arenas), so that a test needs no more than
// the program it tests; the parameterized cases are registered once all
// files' static initialisers have named their patterns and tables, before
// GoogleTest reads its flags (as its own registry does in InitGoogleTest);
// each table's rows run under a time bound (RowTimeBound.h).
#include <gtest/gtest.h>

#include "engine/platform/linux/ProcessStart.h"
#include "support/ParameterizedTests.h"
#include "support/RowTimeBound.h"

int main(int argc, char** argv) {
    mosaic::raiseMainStack();
    mosaic::boundMallocArenas();
    mosaic_params::registry().registerAll();
    ::testing::InitGoogleTest(&argc, argv);
    mosaic_test::installRowTimeBound();
    return RUN_ALL_TESTS();
}
