// Preloaded into tessaro by the malloc arena check: as the process ends it
// says how many malloc arenas its threads made (the heaps malloc_info
// lists), what the shell's bound on them leaves observable.
#define _GNU_SOURCE
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

__attribute__((destructor)) static void sayMallocArenas(void) {
    char* text = NULL;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return;
    malloc_info(0, out);
    fclose(out);
    int arenas = 0;
    for (const char* at = text; (at = strstr(at, "<heap nr=")) != NULL; ++at) ++arenas;
    fprintf(stderr, "malloc arenas: %d\n", arenas);
    free(text);
}
