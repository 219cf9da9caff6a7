#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace mosaic {

// Whole-buffer decompression: zlib and gzip streams, the engine's CCZ
// container ("CCZ!" plain, "CCZp" enciphered), and single entries of ZIP
// archives. Every output buffer comes from the C allocator and belongs to the
// caller (free it with free()). Failures are reported through return values
// only and never leave a buffer behind.
class ZipUtils {
public:
    // Upper bound of any single decompressed result. A few bytes of deflate
    // data can claim or produce gigabytes; beyond this the call fails instead
    // of exhausting memory.
    static constexpr size_t kMaxUncompressedLength = size_t(256) * 1024 * 1024;
    // The output buffer inflateMemory starts with.
    static constexpr ssize_t kDefaultInflateHint = 0x40000;

    // Inflates a zlib or gzip stream (the header kind is detected) into a new
    // buffer that starts at the hint's size and doubles as needed. Returns the
    // inflated length; 0 with *out == nullptr on any failure.
    static ssize_t inflateMemoryWithHint(const unsigned char* in, ssize_t inLength,
                                         unsigned char** out, ssize_t outLengthHint);
    static ssize_t inflateMemory(const unsigned char* in, ssize_t inLength, unsigned char** out);

    static bool isGZipBuffer(const unsigned char* buffer, ssize_t len);
    static bool isCCZBuffer(const unsigned char* buffer, ssize_t len);

    // Inflates a CCZ container. Returns the uncompressed length from its header
    // with the data in *out, or -1 with *out == nullptr. The input is left
    // untouched, also for the enciphered form.
    static int inflateCCZBuffer(const unsigned char* buffer, ssize_t len, unsigned char** out);

    // The 128-bit key of "CCZp" containers, set by the application at run
    // time. Setting any part discards the key stream derived from the old key.
    static void setPvrEncryptionKeyPart(int index, unsigned int value);
    static void setPvrEncryptionKey(unsigned int keyPart1, unsigned int keyPart2,
                                    unsigned int keyPart3, unsigned int keyPart4);
    // Applies the key stream to every byte of a CCZ container from offset 12
    // on. The cipher is its own inverse, so this both enciphers a "CCZp"
    // container being written and deciphers one being read. False (buffer
    // unchanged) when no key is set or the buffer is shorter than a header.
    static bool cipherCCZBuffer(unsigned char* buffer, ssize_t len);

    // Reads one entry of a ZIP archive whole. The entry name is compared
    // case-sensitively; the archive path is used as given. Returns the bytes
    // (size in *size) or nullptr with *size == 0 when the archive or entry
    // cannot be read, the entry is corrupt, or it is larger than
    // kMaxUncompressedLength.
    static unsigned char* getFileDataFromZip(const std::string& zipFilePath,
                                             const std::string& filename, ssize_t* size);
};

}  // namespace mosaic
