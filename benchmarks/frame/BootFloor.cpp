// The floor of boot to first frame: what any engine on this stack must do
// before it can show a frame. A surfaceless EGL display with an 800 × 600
// RGBA8 D24S8 pbuffer and a GLES2 context (as the headless view makes), the
// SpiderMonkey engine with a context and a global object (as the script host
// makes), then one cleared frame, presented and finished.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>

#include <js/Initialization.h>
#include <jsapi.h>

namespace {

const JSClass bootFloorGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr,
                                      nullptr};

bool bootFloorFrame() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) return false;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 800, EGL_HEIGHT, 600, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE ||
        !eglMakeCurrent(display, surface, surface, context))
        return false;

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
        eglSwapBuffers(display, surface);
        glFinish();
    }
    JS_DestroyContext(cx);
    JS_ShutDown();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, surface);
    eglDestroyContext(display, context);
    eglTerminate(display);
    return true;
}

}  // namespace

int main() {
    if (bootFloorFrame()) return 0;
    std::fprintf(stderr, "bench_boot_floor: no frame (EGL 0x%04X)\n", static_cast<unsigned>(eglGetError()));
    return 1;
}
