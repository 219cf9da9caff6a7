#pragma once

#include "engine/foundation/EventKeyboard.h"

namespace mosaic {

// The engine's key code of a GLFW key (physical key, so letters are the
// lower-case codes); KEY_NONE for keys the engine has no code for.
EventKeyboard::KeyCode keyCodeFromGLFW(int glfwKey);

}  // namespace mosaic
