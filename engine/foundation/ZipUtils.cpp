#include "engine/foundation/ZipUtils.h"

#include "engine/foundation/MemoryRanOut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace mosaic {

namespace {

constexpr size_t kZipUtilsCCZHeaderSize = 16;
constexpr size_t kZipUtilsKeyStreamWords = 1024;
// Bytes handed to zlib per call; avail_in is only 32 bits wide.
constexpr size_t kZipUtilsInputChunk = size_t(1) << 30;

struct ZipUtilsCipherState {
    std::mutex mutex;
    uint32_t key[4] = {0, 0, 0, 0};
    bool keySet[4] = {false, false, false, false};
    bool streamBuilt = false;
    uint32_t stream[kZipUtilsKeyStreamWords] = {};
};

ZipUtilsCipherState& zipUtilsCipher() {
    static ZipUtilsCipherState state;
    return state;
}

// The key stream is a fixed counter sequence run through XXTEA under the
// key: cheap to build once, and a different key gives an unrelated stream.
void zipUtilsBuildKeyStream(const uint32_t key[4], uint32_t* v) {
    const uint32_t delta = 0x9E3779B9u;
    const size_t n = kZipUtilsKeyStreamWords;
    for (size_t i = 0; i < n; ++i) v[i] = uint32_t(i) * delta ^ 0xA5A5A5A5u;
    unsigned rounds = 6 + 52 / unsigned(n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    do {
        sum += delta;
        uint32_t e = (sum >> 2) & 3;
        for (size_t p = 0; p < n; ++p) {
            uint32_t y = v[(p + 1) % n];
            uint32_t mx = (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^
                          ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
            v[p] += mx;
            z = v[p];
        }
    } while (--rounds);
}

uint32_t zipUtilsReadBE32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t zipUtilsReadBE16(const unsigned char* p) {
    return uint16_t((p[0] << 8) | p[1]);
}

// Feeds the next slice of input to zlib once the previous one is used up.
void zipUtilsRefill(z_stream& zs, const unsigned char*& next, size_t& remaining) {
    if (zs.avail_in != 0 || remaining == 0) return;
    size_t chunk = std::min(remaining, kZipUtilsInputChunk);
    zs.next_in = const_cast<Bytef*>(next);
    zs.avail_in = uInt(chunk);
    next += chunk;
    remaining -= chunk;
}

}  // namespace

ssize_t ZipUtils::inflateMemoryWithHint(const unsigned char* in, ssize_t inLength,
                                        unsigned char** out, ssize_t outLengthHint) {
    if (!out) return 0;
    *out = nullptr;
    if (!in || inLength <= 0) return 0;

    // A zero or negative hint could never grow by doubling.
    size_t bufferSize = outLengthHint > 0 ? size_t(outLengthHint) : 1;
    bufferSize = std::min(bufferSize, kMaxUncompressedLength);
    auto* buffer = static_cast<unsigned char*>(MemoryRanOut::allocate(bufferSize));
    if (!buffer) return 0;

    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        free(buffer);
        return 0;
    }

    const unsigned char* next = in;
    size_t remaining = size_t(inLength);
    size_t written = 0;
    bool ok = false;
    for (;;) {
        zipUtilsRefill(zs, next, remaining);
        zs.next_out = buffer + written;
        zs.avail_out = uInt(std::min(bufferSize - written, size_t(UINT_MAX)));
        uInt before = zs.avail_out;
        int err = inflate(&zs, Z_NO_FLUSH);
        written += before - zs.avail_out;
        if (err == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (err == Z_NEED_DICT || err == Z_DATA_ERROR || err == Z_MEM_ERROR || err == Z_STREAM_ERROR) break;
        if (written < bufferSize) {
            // Output room is left: progress needs more input.
            if (zs.avail_in == 0 && remaining == 0) break;  // truncated stream
            continue;
        }
        if (bufferSize >= kMaxUncompressedLength) break;
        size_t grown = std::min(bufferSize * 2, kMaxUncompressedLength);
        auto* bigger = static_cast<unsigned char*>(MemoryRanOut::reallocate(buffer, grown));
        if (!bigger) break;
        buffer = bigger;
        bufferSize = grown;
    }
    inflateEnd(&zs);

    if (!ok) {
        free(buffer);
        return 0;
    }
    *out = buffer;
    return ssize_t(written);
}

ssize_t ZipUtils::inflateMemory(const unsigned char* in, ssize_t inLength, unsigned char** out) {
    return inflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

bool ZipUtils::isGZipBuffer(const unsigned char* buffer, ssize_t len) {
    return buffer && len >= 2 && buffer[0] == 0x1F && buffer[1] == 0x8B;
}

bool ZipUtils::isCCZBuffer(const unsigned char* buffer, ssize_t len) {
    if (!buffer || len < ssize_t(kZipUtilsCCZHeaderSize)) return false;
    return std::memcmp(buffer, "CCZ!", 4) == 0 || std::memcmp(buffer, "CCZp", 4) == 0;
}

void ZipUtils::setPvrEncryptionKeyPart(int index, unsigned int value) {
    if (index < 0 || index > 3) return;
    ZipUtilsCipherState& state = zipUtilsCipher();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.keySet[index] && state.key[index] == value) return;
    state.key[index] = value;
    state.keySet[index] = true;
    state.streamBuilt = false;
}

void ZipUtils::setPvrEncryptionKey(unsigned int keyPart1, unsigned int keyPart2,
                                   unsigned int keyPart3, unsigned int keyPart4) {
    setPvrEncryptionKeyPart(0, keyPart1);
    setPvrEncryptionKeyPart(1, keyPart2);
    setPvrEncryptionKeyPart(2, keyPart3);
    setPvrEncryptionKeyPart(3, keyPart4);
}

bool ZipUtils::cipherCCZBuffer(unsigned char* buffer, ssize_t len) {
    if (!buffer || len < ssize_t(kZipUtilsCCZHeaderSize)) return false;
    ZipUtilsCipherState& state = zipUtilsCipher();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (bool set : state.keySet) {
        if (!set) return false;
    }
    if (!state.streamBuilt) {
        zipUtilsBuildKeyStream(state.key, state.stream);
        state.streamBuilt = true;
    }
    const size_t start = 12;
    for (size_t i = start; i < size_t(len); ++i) {
        size_t k = i - start;
        uint32_t word = state.stream[(k / 4) % kZipUtilsKeyStreamWords];
        buffer[i] ^= static_cast<unsigned char>(word >> (8 * (k % 4)));
    }
    return true;
}

int ZipUtils::inflateCCZBuffer(const unsigned char* buffer, ssize_t len, unsigned char** out) {
    if (!out) return -1;
    *out = nullptr;
    if (!buffer || len < ssize_t(kZipUtilsCCZHeaderSize)) return -1;

    const uint16_t compressionType = zipUtilsReadBE16(buffer + 4);
    const uint16_t version = zipUtilsReadBE16(buffer + 6);
    const unsigned char* data = buffer;
    unsigned char* deciphered = nullptr;
    if (std::memcmp(buffer, "CCZ!", 4) == 0) {
        if (version > 2 || compressionType != 0) return -1;
    } else if (std::memcmp(buffer, "CCZp", 4) == 0) {
        if (version != 0 || compressionType != 0) return -1;
        // Deciphered in a private copy so the caller's bytes stay as read
        // (a second call on the same buffer must see the same input).
        deciphered = static_cast<unsigned char*>(MemoryRanOut::allocate(size_t(len)));
        if (!deciphered) return -1;
        std::memcpy(deciphered, buffer, size_t(len));
        if (!cipherCCZBuffer(deciphered, len)) {
            free(deciphered);
            return -1;
        }
        data = deciphered;
    } else {
        return -1;
    }

    const uint32_t expected = zipUtilsReadBE32(data + 12);
    // The header's length is only a claim; refuse absurd ones before
    // allocating, and below insist the stream produces exactly that much.
    if (expected > kMaxUncompressedLength || expected > uint32_t(INT_MAX)) {
        free(deciphered);
        return -1;
    }
    auto* result = static_cast<unsigned char*>(MemoryRanOut::allocate(expected > 0 ? expected : 1));
    if (!result) {
        free(deciphered);
        return -1;
    }

    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    bool ok = false;
    if (inflateInit(&zs) == Z_OK) {
        const unsigned char* next = data + kZipUtilsCCZHeaderSize;
        size_t remaining = size_t(len) - kZipUtilsCCZHeaderSize;
        zs.next_out = result;
        zs.avail_out = expected;
        for (;;) {
            zipUtilsRefill(zs, next, remaining);
            int err = inflate(&zs, Z_NO_FLUSH);
            if (err == Z_STREAM_END) {
                ok = zs.total_out == expected;
                break;
            }
            if (err != Z_OK) break;  // data error, or output longer than declared
            if (zs.avail_in == 0 && remaining == 0) break;  // truncated
        }
        inflateEnd(&zs);
    }
    free(deciphered);
    if (!ok) {
        free(result);
        return -1;
    }
    *out = result;
    return int(expected);
}

unsigned char* ZipUtils::getFileDataFromZip(const std::string& zipFilePath,
                                            const std::string& filename, ssize_t* size) {
    if (size) *size = 0;
    if (zipFilePath.empty() || filename.empty()) return nullptr;

    // The archive library opens the file by its name: it must first be a
    // regular file, looked at without blocking, so a FIFO never holds the
    // open (the files' door stands above this library).
    const int fd = ::open(zipFilePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    const bool regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (fd >= 0) ::close(fd);
    if (!regular) return nullptr;
    unzFile zip = unzOpen(zipFilePath.c_str());
    if (!zip) return nullptr;

    unsigned char* result = nullptr;
    do {
        if (unzLocateFile(zip, filename.c_str(), 1) != UNZ_OK) break;
        char entryName[260];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, entryName, sizeof(entryName), nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        if (info.uncompressed_size > kMaxUncompressedLength) break;
        if (unzOpenCurrentFile(zip) != UNZ_OK) break;

        const size_t expected = size_t(info.uncompressed_size);
        auto* buffer =
            static_cast<unsigned char*>(MemoryRanOut::allocate(expected > 0 ? expected : 1));
        size_t got = 0;
        bool readOk = buffer != nullptr;
        while (readOk && got < expected) {
            unsigned chunk = unsigned(std::min(expected - got, size_t(1) << 30));
            int n = unzReadCurrentFile(zip, buffer + got, chunk);
            if (n <= 0) {
                readOk = false;
                break;
            }
            got += size_t(n);
        }
        // Closing checks the CRC once the whole entry was read.
        int closeErr = unzCloseCurrentFile(zip);
        if (!readOk || got != expected || closeErr != UNZ_OK) {
            free(buffer);
            break;
        }
        result = buffer;
        if (size) *size = ssize_t(expected);
    } while (false);
    unzClose(zip);
    return result;
}

}  // namespace mosaic
