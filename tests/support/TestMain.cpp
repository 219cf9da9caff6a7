// Every test binary's main: the parameterized cases are registered once all
// files' static initialisers have named their patterns and tables, before
// GoogleTest reads its flags (as its own registry does in InitGoogleTest).
#include <gtest/gtest.h>

#include "support/ParameterizedTests.h"

int main(int argc, char** argv) {
    mosaic_params::registry().registerAll();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
