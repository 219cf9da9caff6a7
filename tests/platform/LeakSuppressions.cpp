// Fontconfig links the parts of its patterns by encoded offsets instead of
// pointers, so LeakSanitizer cannot follow them: the pattern caches that
// fontconfig, Pango and Cairo keep for the whole process look like leaks.
// Only allocations made inside fontconfig are excused.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
