// Linked into every test binary. Only does anything under the sanitizers.

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>

// Fontconfig links the parts of its patterns by encoded offsets instead of
// pointers, so LeakSanitizer cannot follow them: the pattern caches that
// fontconfig, Pango and Cairo keep for the whole process look like leaks.
// Only allocations made inside fontconfig are excused.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Mesa unloads its driver when the last EGL display is terminated; the
// allocations the driver keeps for the process then sit in code without a
// module name, and the Mesa suppressions no longer match them. Holding the
// software driver loaded keeps their stacks named.
struct SanitizerSupportKeepDriverLoaded {
    SanitizerSupportKeepDriverLoaded() {
        const char* drivers[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                 "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
        for (const char* driver : drivers) dlopen(driver, RTLD_NOW | RTLD_NODELETE);
    }
} sanitizerSupportKeepDriverLoaded;

}  // namespace

#endif
