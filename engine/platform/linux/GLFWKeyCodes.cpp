/*
 * Translates GLFW key numbers into the engine's key codes by searching two constant tables.
 * Letters, digits and F1 to F12 are computed as an offset into a run, while the remaining
 * supported keys are listed pair by pair. The mapping can't be reversed, since both super keys
 * give KEY_HYPER. Keypad digits give their navigation codes whatever the state of Num Lock,
 * because only the key number is looked at. GLViewImpl::injectKey sends no keyboard event for a
 * key that ends up as KEY_NONE.
 */
#include "engine/platform/linux/GLFWKeyCodes.h"

#include <GLFW/glfw3.h>

#include <utility>

namespace mosaic {

namespace {

using GLFWKeyCodesKey = EventKeyboard::KeyCode;

// Keys that are not part of a contiguous run.
constexpr std::pair<int, GLFWKeyCodesKey> glfwKeyCodesSingles[] = {
    {GLFW_KEY_SPACE, GLFWKeyCodesKey::KEY_SPACE},
    {GLFW_KEY_APOSTROPHE, GLFWKeyCodesKey::KEY_APOSTROPHE},
    {GLFW_KEY_COMMA, GLFWKeyCodesKey::KEY_COMMA},
    {GLFW_KEY_MINUS, GLFWKeyCodesKey::KEY_MINUS},
    {GLFW_KEY_PERIOD, GLFWKeyCodesKey::KEY_PERIOD},
    {GLFW_KEY_SLASH, GLFWKeyCodesKey::KEY_SLASH},
    {GLFW_KEY_SEMICOLON, GLFWKeyCodesKey::KEY_SEMICOLON},
    {GLFW_KEY_EQUAL, GLFWKeyCodesKey::KEY_EQUAL},
    {GLFW_KEY_LEFT_BRACKET, GLFWKeyCodesKey::KEY_LEFT_BRACKET},
    {GLFW_KEY_BACKSLASH, GLFWKeyCodesKey::KEY_BACK_SLASH},
    {GLFW_KEY_RIGHT_BRACKET, GLFWKeyCodesKey::KEY_RIGHT_BRACKET},
    {GLFW_KEY_GRAVE_ACCENT, GLFWKeyCodesKey::KEY_GRAVE},
    {GLFW_KEY_ESCAPE, GLFWKeyCodesKey::KEY_ESCAPE},
    {GLFW_KEY_ENTER, GLFWKeyCodesKey::KEY_ENTER},
    {GLFW_KEY_TAB, GLFWKeyCodesKey::KEY_TAB},
    {GLFW_KEY_BACKSPACE, GLFWKeyCodesKey::KEY_BACKSPACE},
    {GLFW_KEY_INSERT, GLFWKeyCodesKey::KEY_INSERT},
    {GLFW_KEY_DELETE, GLFWKeyCodesKey::KEY_DELETE},
    {GLFW_KEY_RIGHT, GLFWKeyCodesKey::KEY_RIGHT_ARROW},
    {GLFW_KEY_LEFT, GLFWKeyCodesKey::KEY_LEFT_ARROW},
    {GLFW_KEY_DOWN, GLFWKeyCodesKey::KEY_DOWN_ARROW},
    {GLFW_KEY_UP, GLFWKeyCodesKey::KEY_UP_ARROW},
    {GLFW_KEY_PAGE_UP, GLFWKeyCodesKey::KEY_PG_UP},
    {GLFW_KEY_PAGE_DOWN, GLFWKeyCodesKey::KEY_PG_DOWN},
    {GLFW_KEY_HOME, GLFWKeyCodesKey::KEY_HOME},
    {GLFW_KEY_END, GLFWKeyCodesKey::KEY_END},
    {GLFW_KEY_CAPS_LOCK, GLFWKeyCodesKey::KEY_CAPS_LOCK},
    {GLFW_KEY_SCROLL_LOCK, GLFWKeyCodesKey::KEY_SCROLL_LOCK},
    {GLFW_KEY_NUM_LOCK, GLFWKeyCodesKey::KEY_NUM_LOCK},
    {GLFW_KEY_PRINT_SCREEN, GLFWKeyCodesKey::KEY_PRINT},
    {GLFW_KEY_PAUSE, GLFWKeyCodesKey::KEY_PAUSE},
    {GLFW_KEY_KP_DIVIDE, GLFWKeyCodesKey::KEY_KP_DIVIDE},
    {GLFW_KEY_KP_MULTIPLY, GLFWKeyCodesKey::KEY_KP_MULTIPLY},
    {GLFW_KEY_KP_SUBTRACT, GLFWKeyCodesKey::KEY_KP_MINUS},
    {GLFW_KEY_KP_ADD, GLFWKeyCodesKey::KEY_KP_PLUS},
    {GLFW_KEY_KP_ENTER, GLFWKeyCodesKey::KEY_KP_ENTER},
    {GLFW_KEY_KP_DECIMAL, GLFWKeyCodesKey::KEY_KP_DELETE},
    {GLFW_KEY_KP_0, GLFWKeyCodesKey::KEY_KP_INSERT},
    {GLFW_KEY_KP_1, GLFWKeyCodesKey::KEY_KP_END},
    {GLFW_KEY_KP_2, GLFWKeyCodesKey::KEY_KP_DOWN},
    {GLFW_KEY_KP_3, GLFWKeyCodesKey::KEY_KP_PG_DOWN},
    {GLFW_KEY_KP_4, GLFWKeyCodesKey::KEY_KP_LEFT},
    {GLFW_KEY_KP_5, GLFWKeyCodesKey::KEY_KP_FIVE},
    {GLFW_KEY_KP_6, GLFWKeyCodesKey::KEY_KP_RIGHT},
    {GLFW_KEY_KP_7, GLFWKeyCodesKey::KEY_KP_HOME},
    {GLFW_KEY_KP_8, GLFWKeyCodesKey::KEY_KP_UP},
    {GLFW_KEY_KP_9, GLFWKeyCodesKey::KEY_KP_PG_UP},
    {GLFW_KEY_LEFT_SHIFT, GLFWKeyCodesKey::KEY_LEFT_SHIFT},
    {GLFW_KEY_RIGHT_SHIFT, GLFWKeyCodesKey::KEY_RIGHT_SHIFT},
    {GLFW_KEY_LEFT_CONTROL, GLFWKeyCodesKey::KEY_LEFT_CTRL},
    {GLFW_KEY_RIGHT_CONTROL, GLFWKeyCodesKey::KEY_RIGHT_CTRL},
    {GLFW_KEY_LEFT_ALT, GLFWKeyCodesKey::KEY_LEFT_ALT},
    {GLFW_KEY_RIGHT_ALT, GLFWKeyCodesKey::KEY_RIGHT_ALT},
    {GLFW_KEY_LEFT_SUPER, GLFWKeyCodesKey::KEY_HYPER},
    {GLFW_KEY_RIGHT_SUPER, GLFWKeyCodesKey::KEY_HYPER},
    {GLFW_KEY_MENU, GLFWKeyCodesKey::KEY_MENU},
};

// Contiguous runs on both sides: first GLFW key, last GLFW key, first code.
struct GLFWKeyCodesRun {
    // Both ends are inclusive GLFW key numbers.
    int first;
    int last;
    // The code for `first`; later keys in the run add their distance from it.
    GLFWKeyCodesKey code;
};

// Each run needs the engine's enumerators to be consecutive and in the same order as GLFW's.
// Inserting a code in the middle of one would silently shift the keys after it, and such a key
// would have to move to the singles table.
constexpr GLFWKeyCodesRun glfwKeyCodesRuns[] = {
    {GLFW_KEY_0, GLFW_KEY_9, GLFWKeyCodesKey::KEY_0},
    {GLFW_KEY_A, GLFW_KEY_Z, GLFWKeyCodesKey::KEY_A},
    {GLFW_KEY_F1, GLFW_KEY_F12, GLFWKeyCodesKey::KEY_F1},
};

}  // namespace

EventKeyboard::KeyCode keyCodeFromGLFW(int glfwKey) {
    // GLFW_KEY_F5 lies 4 past GLFW_KEY_F1, so it becomes KEY_F1 + 4; GLFW_KEY_A itself has offset
    // 0 and gives KEY_A. No key of the singles table falls inside a run, so searching the runs
    // first hides none of them.
    for (const GLFWKeyCodesRun& run : glfwKeyCodesRuns)
        if (glfwKey >= run.first && glfwKey <= run.last)
            return static_cast<GLFWKeyCodesKey>(static_cast<int>(run.code) + (glfwKey - run.first));
    // The first match wins, so a second entry for the same GLFW key would have no effect.
    for (const auto& single : glfwKeyCodesSingles)
        if (single.first == glfwKey) return single.second;
    // Reached by GLFW_KEY_UNKNOWN, which is -1, and by keys in neither table, such as F13.
    return GLFWKeyCodesKey::KEY_NONE;
}

}  // namespace mosaic
