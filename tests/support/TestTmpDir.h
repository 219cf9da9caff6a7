#pragma once
// The scratch folder of this test process. CTest runs shards of one binary
// side by side, and the scene and UI binaries share helpers that write
// fixtures by name: each binary and shard gets a folder of its own below the
// build's tmp folder, so no process reads a file another is writing.

const char* mosaicTestTmpDir();

#define MOSAIC_TEST_TMP_DIR (mosaicTestTmpDir())
