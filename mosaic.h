#pragma once
// Umbrella header: the public engine API built so far.

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/ScriptEngineProtocol.h"
