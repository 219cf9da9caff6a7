/*
 * Counts references to engine objects, deletes each when its count reaches zero, and has the
 * destructor tell the script engine, if there is one, to forget the object.
 */
#include "engine/foundation/Ref.h"

#include <atomic>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ScriptEngineProtocol.h"

namespace mosaic {

namespace {
// Objects are also made on worker threads (decoded armature records).
std::atomic<unsigned int> g_lastObjectId{0};
}

Ref::Ref() : _id(++g_lastObjectId) {}

Ref::~Ref() {
    auto* manager = ScriptEngineManager::peekInstance();
    ScriptEngineProtocol* engine = manager ? manager->getScriptEngine() : nullptr;
    if (!engine) return;
    // A JavaScript engine is told of every object, others only of objects with a script id.
    if (_scriptId != 0 || engine->getScriptType() == kScriptTypeJavascript) {
        engine->removeScriptObjectByObject(this);
    }
}

void Ref::release() {
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace mosaic
