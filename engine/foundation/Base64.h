#pragma once

namespace mosaic {

// Decodes standard base64 (RFC 4648 alphabet). Characters outside the
// alphabet (line breaks, blanks) are skipped; a "=" ends the text. Stores a
// malloc'd buffer in *out (free it with free) and returns the number of bytes
// decoded. Trailing characters short of a full group with no padding are
// dropped. Returns 0 with *out null when the buffer cannot be allocated or the
// padding leaves a lone character (at least 2 bits missing).
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace mosaic
