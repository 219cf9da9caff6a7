// seeds: fixtures/3d/models
// Feeds arbitrary bytes to the ".c3t" bundle reader and every request it answers.
#include "tests/fuzz/Bundle3DFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzBundle3D(data, size, ".c3t"); }
