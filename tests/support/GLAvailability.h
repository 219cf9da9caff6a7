#pragma once
// What a test does when it cannot get a GL context. On a developer's machine
// without EGL it skips with its reason; in CI (CI=true) it fails, so a broken
// EGL cannot turn the rendering checks into a run of silent skips.
//
//   if (!gl.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << gl.error();
//
// Like GTEST_SKIP it returns from the function (a test body or SetUp).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace mosaic {
namespace testing {

inline bool glRequiredByCI() {
    const char* ci = std::getenv("CI");
    return ci && (std::strcmp(ci, "true") == 0 || std::strcmp(ci, "1") == 0);
}

inline ::testing::TestPartResult::Type glUnavailableOutcome() {
    return glRequiredByCI() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

inline const char* glUnavailablePrefix() {
    return glRequiredByCI() ? "CI=true: this test needs a GL context" : "";
}

}  // namespace testing
}  // namespace mosaic

#define MOSAIC_GL_UNAVAILABLE()                                                                              \
    return ::testing::internal::AssertHelper(::mosaic::testing::glUnavailableOutcome(), __FILE__, __LINE__, \
                                             ::mosaic::testing::glUnavailablePrefix()) = ::testing::Message()
