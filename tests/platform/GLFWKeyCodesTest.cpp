/*
 * Checks the translation from GLFW key constants to the engine's key codes, one row of a table per
 * test. Escape arrives as KEY_BACK, and keys without a counterpart in the table, such as F13,
 * become KEY_NONE.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "engine/platform/linux/GLFWKeyCodes.h"

namespace mosaic {
namespace glfw_key_codes_test {

using GLFWKeyCodesTestKey = EventKeyboard::KeyCode;

// One row: a GLFW key and the engine code expected for it. The GLFW side is an int because GLFW
// defines its keys as macros, not as an enum.
struct GLFWKeyCodesCase {
    int glfwKey;
    GLFWKeyCodesTestKey expected;
};

class GLFWKeyCodesTest : public ::testing::TestWithParam<GLFWKeyCodesCase> {};

// F13 directly follows F12 in GLFW's numbering, so the function-key run has to stop there.
// GLFW_KEY_UNKNOWN is -1, which must not be used as an index.
TEST_P(GLFWKeyCodesTest, Maps) { EXPECT_EQ(keyCodeFromGLFW(GetParam().glfwKey), GetParam().expected); }

// The ends of each run catch an offset that is one off; the rest are keys
// a game is likely to bind.
INSTANTIATE_TEST_SUITE_P(Keys, GLFWKeyCodesTest,
                         mosaic_params::Values(GLFWKeyCodesCase{GLFW_KEY_A, GLFWKeyCodesTestKey::KEY_A},
                                           GLFWKeyCodesCase{GLFW_KEY_Z, GLFWKeyCodesTestKey::KEY_Z},
                                           GLFWKeyCodesCase{GLFW_KEY_0, GLFWKeyCodesTestKey::KEY_0},
                                           GLFWKeyCodesCase{GLFW_KEY_9, GLFWKeyCodesTestKey::KEY_9},
                                           GLFWKeyCodesCase{GLFW_KEY_F1, GLFWKeyCodesTestKey::KEY_F1},
                                           GLFWKeyCodesCase{GLFW_KEY_F12, GLFWKeyCodesTestKey::KEY_F12},
                                           GLFWKeyCodesCase{GLFW_KEY_ESCAPE, GLFWKeyCodesTestKey::KEY_BACK},
                                           GLFWKeyCodesCase{GLFW_KEY_ENTER, GLFWKeyCodesTestKey::KEY_ENTER},
                                           GLFWKeyCodesCase{GLFW_KEY_LEFT, GLFWKeyCodesTestKey::KEY_LEFT_ARROW},
                                           GLFWKeyCodesCase{GLFW_KEY_KP_5, GLFWKeyCodesTestKey::KEY_KP_FIVE},
                                           GLFWKeyCodesCase{GLFW_KEY_F13, GLFWKeyCodesTestKey::KEY_NONE},
                                           GLFWKeyCodesCase{GLFW_KEY_UNKNOWN, GLFWKeyCodesTestKey::KEY_NONE}));

}  // namespace glfw_key_codes_test
}  // namespace mosaic
