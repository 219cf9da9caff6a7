#include "engine/scripting/js-bindings/manual/builder/JSLayerLoader.h"

#include <new>

#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/builder/CCBScriptCallbackProxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {

JSLayerLoader* JSLayerLoader::loader() {
    auto* made = new (std::nothrow) JSLayerLoader();
    if (made) made->autorelease();
    return made;
}

Node* JSLayerLoader::createNode(Node*, builder::CCBReader*) {
    CCBScriptCallbackProxy* proxy = CCBScriptCallbackProxy::create();
    // The proxy has no script class of its own: its script object is made
    // now as a cc.Layer, so every list that hands it out gives a layer.
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (proxy && cx && core->getGlobalObject()) {
        JS::RootedObject global(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, global);
        js_get_or_create_jsobject<Layer>(cx, proxy);
    }
    return proxy;
}

}  // namespace mosaic
