// The floor of boot to first frame: what any engine on this stack must do
// before it can show a frame. A surfaceless EGL display with an 800 × 600
// RGBA8 D24S8 pbuffer and a GLES2 context (as the headless view makes), the
// SpiderMonkey engine with a context and a global object (as the script host
// makes), then one cleared frame, presented and finished.

#include <GLES2/gl2.h>

#include <cstdio>

#include <js/Initialization.h>
#include <jsapi.h>

#include <string>

#include "tests/support/SurfacelessPbufferContext.h"

namespace {

const JSClass bootFloorGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr,
                                      nullptr};

bool bootFloorFrame() {
    mosaic::testing::SurfacelessPbufferContext gl;
    std::string error;
    if (!gl.make(800, 600, &error)) return false;

    if (!JS_Init()) return false;
    JSContext* cx = JS_NewContext(32L * 1024 * 1024);
    if (!cx || !JS::InitSelfHostedCode(cx)) return false;
    {
        JS::RealmOptions options;
        JS::RootedObject global(cx, JS_NewGlobalObject(cx, &bootFloorGlobalClass, nullptr, JS::FireOnNewGlobalHook,
                                                       options));
        if (!global) return false;
        JSAutoRealm realm(cx, global);

        glViewport(0, 0, 800, 600);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gl.swap();
        glFinish();
    }
    JS_DestroyContext(cx);
    JS_ShutDown();
    return true;
}

}  // namespace

int main() {
    if (bootFloorFrame()) return 0;
    std::fprintf(stderr, "bench_boot_floor: no frame (EGL 0x%04X)\n", static_cast<unsigned>(eglGetError()));
    return 1;
}
