// Must not compile: a third argument to INSTANTIATE_TEST_SUITE_P is refused,
// as GoogleTest's own macro refuses it (tests/CMakeLists.txt compiles this
// and looks for the refusal).
#include "support/ParameterizedTests.h"

namespace too_many_instantiation_arguments {

class Numbers : public ::testing::TestWithParam<int> {};
TEST_P(Numbers, Case) { EXPECT_GT(GetParam(), 0); }
INSTANTIATE_TEST_SUITE_P(Rows, Numbers, mosaic_params::Values(1, 2),
                         ::testing::PrintToStringParamName(), 3);

}  // namespace too_many_instantiation_arguments
