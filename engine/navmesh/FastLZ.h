#pragma once

namespace mosaic {

// The FastLZ block format. Compression writes level 1; decompression reads
// levels 1 and 2 (the level is in the top three bits of the first byte).

// The output size that always suffices for `length` input bytes.
int fastlzCompressBound(int length);

// Compresses `length` bytes of `input` into at most `maxout` bytes of
// `output`. Returns the compressed size, or 0 when the input is empty or
// negative in size or the result would not fit (output is never written past
// `maxout`; fastlzCompressBound(length) always fits).
int fastlzCompress(const void* input, int length, void* output, int maxout);

// Decompresses `length` bytes of `input` into at most `maxout` bytes of
// `output`. Every literal run and back reference is checked against both
// buffers: a truncated or corrupt stream, an unknown level or an output that
// does not fit returns 0 and never reads or writes out of range. Empty input
// returns 0 as well. Otherwise returns the decompressed size.
int fastlzDecompress(const void* input, int length, void* output, int maxout);

}  // namespace mosaic
