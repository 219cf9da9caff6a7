/*
 * Checks how MOSAIC_GL_UNAVAILABLE reports a missing context, as a skip or as a fatal failure, for
 * several values of the CI variable. Each case sets the variable, lets a helper raise the macro
 * while gtest's fake reporter catches the result, then examines that one result.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/GLAvailability.h"

namespace gl_availability_test {

// Sets CI for one case and puts the caller's value back.
class GLAvailabilityCIVariable {
public:
    // The old value is copied because setenv may invalidate the pointer from getenv. _had tells a
    // variable that was unset from one that was set but empty.
    explicit GLAvailabilityCIVariable(const char* value) {
        const char* old = std::getenv("CI");
        _had = old != nullptr;
        if (_had) _old = old;
        if (value)
            setenv("CI", value, 1);
        else
            unsetenv("CI");
    }
    ~GLAvailabilityCIVariable() {
        if (_had)
            setenv("CI", _old.c_str(), 1);
        else
            unsetenv("CI");
    }

private:
    bool _had = false;
    std::string _old;
};

// What a GL test does when its context could not be made.
void glAvailabilityGiveUp() { MOSAIC_GL_UNAVAILABLE() << "no headless GL: probe"; }

struct GLAvailabilityCase {
    const char* name;
    const char* ci;  // null: not set
    ::testing::TestPartResult::Type outcome;
};

class GLAvailabilityTest : public ::testing::TestWithParam<GLAvailabilityCase> {};

TEST_P(GLAvailabilityTest, MissingContextSkipsExceptInCI) {
    ::testing::TestPartResultArray results;
    {
        // Both objects end with this block. The reporter has to be gone before the assertions
        // below, or their results would land in the array as well.
        GLAvailabilityCIVariable ci(GetParam().ci);
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // gtest's skip and fatal failure return from the function that raises them, so a helper
        // takes that return and the checks still run.
        glAvailabilityGiveUp();
    }
    ASSERT_EQ(results.size(), 1);
    const ::testing::TestPartResult& result = results.GetTestPartResult(0);
    EXPECT_EQ(result.type(), GetParam().outcome);
    EXPECT_NE(std::string(result.message()).find("no headless GL: probe"), std::string::npos) << result.message();
    // The text is the same for each failing value: the case with CI set to 1 must also mention
    // CI=true.
    if (GetParam().outcome == ::testing::TestPartResult::kFatalFailure) {
        EXPECT_NE(std::string(result.message()).find("CI=true"), std::string::npos) << result.message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, GLAvailabilityTest,
    mosaic_params::Values(GLAvailabilityCase{"Unset", nullptr, ::testing::TestPartResult::kSkip},
                      GLAvailabilityCase{"Empty", "", ::testing::TestPartResult::kSkip},
                      GLAvailabilityCase{"False", "false", ::testing::TestPartResult::kSkip},
                      GLAvailabilityCase{"Zero", "0", ::testing::TestPartResult::kSkip},
                      GLAvailabilityCase{"True", "true", ::testing::TestPartResult::kFatalFailure},
                      GLAvailabilityCase{"One", "1", ::testing::TestPartResult::kFatalFailure}),
    [](const ::testing::TestParamInfo<GLAvailabilityCase>& info) { return std::string(info.param.name); });

}  // namespace gl_availability_test
