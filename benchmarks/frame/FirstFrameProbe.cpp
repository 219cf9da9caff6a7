// Loaded with LD_PRELOAD by bench_boot: the end of the process's first
// eglSwapBuffers (with the frame finished) is its first frame. The time, in
// CLOCK_MONOTONIC nanoseconds, goes to the file named by
// MOSAIC_FIRST_FRAME_FILE.

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    using SwapFn = EGLBoolean (*)(EGLDisplay, EGLSurface);
    static SwapFn next = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    static bool seen = false;
    const EGLBoolean swapped = next ? next(display, surface) : EGL_FALSE;
    if (seen) return swapped;
    seen = true;
    glFinish();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* path = std::getenv("MOSAIC_FIRST_FRAME_FILE")) {
        if (FILE* out = std::fopen(path, "w")) {
            std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(out);
        }
    }
    return swapped;
}
