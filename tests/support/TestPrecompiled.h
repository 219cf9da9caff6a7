#pragma once
// Precompiled once and reused by every test binary: the scratch-folder
// macro, GoogleTest and the standard and engine headers that most test files
// include.

#include "support/TestTmpDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// After GoogleTest: it replaces TEST_P and INSTANTIATE_TEST_SUITE_P.
#include "support/ParameterizedTests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
