#pragma once

// Fixture making for the image tests: scratch folders, running the real image
// tools (ImageMagick as /usr/bin/convert, cwebp, tiffcp, etc1tool), a
// python3 PNG writer that emits exactly the bytes asked for, and little-endian
// builders for the containers no tool on Debian writes (PVR, KTX).

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "support/PythonTool.h"

namespace mosaic {
namespace imagetest {

using Bytes = std::vector<unsigned char>;

// The real ImageMagick; /usr/local/bin/convert is a stand-in.
constexpr const char* kConvert = "/usr/bin/convert";
constexpr const char* kCwebp = "/usr/bin/cwebp";
constexpr const char* kTiffcp = "/usr/bin/tiffcp";
constexpr const char* kEtc1tool = "/usr/bin/etc1tool";

inline bool haveTool(const char* path) { return access(path, X_OK) == 0; }

#define MOSAIC_REQUIRE_TOOL(path) \
    if (!::mosaic::imagetest::haveTool(path)) GTEST_SKIP() << (path) << " is not installed (make deps)"

// A fresh folder (ending with "/") for the running test.
inline std::string scratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const std::filesystem::path dir =
        std::filesystem::path(MOSAIC_TEST_TMP_DIR) / ("images-" + name + "-" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

// Runs a shell command line; answers its exit status (-1 when it could not run).
inline int run(const std::string& command) {
    const int rc = std::system((command + " >/dev/null 2>&1").c_str());
    return (rc != -1 && WIFEXITED(rc)) ? WEXITSTATUS(rc) : -1;
}

inline std::string quote(const std::string& s) { return "'" + s + "'"; }

inline std::string hex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out.empty() ? "-" : out;
}

// Writes a PNG of exactly these samples: `samples` are the packed scanlines
// without filter bytes (bitDepth bits per sample, rows padded to whole
// bytes); plte and trns are the chunk payloads, empty for none.
inline void makePng(const std::string& dir, const std::string& path, int width, int height, int colorType,
                    int bitDepth, const Bytes& samples, const Bytes& plte = {}, const Bytes& trns = {}) {
    static const char* script = R"PY(
import struct, sys, zlib
out, w, h, ct, bd, raw, plte, trns = sys.argv[1:9]
w, h, ct, bd = int(w), int(h), int(ct), int(bd)
raw = b"" if raw == "-" else bytes.fromhex(raw)
channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ct]
row = (w * channels * bd + 7) // 8
assert len(raw) == row * h, (len(raw), row * h)
body = b"".join(b"\x00" + raw[y * row:(y + 1) * row] for y in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, bd, ct, 0, 0, 0))
if plte != "-": png += chunk(b"PLTE", bytes.fromhex(plte))
if trns != "-": png += chunk(b"tRNS", bytes.fromhex(trns))
png += chunk(b"IDAT", zlib.compress(body)) + chunk(b"IEND", b"")
open(out, "wb").write(png)
)PY";
    const std::string scriptPath = dir + "make_png.py";
    writeText(scriptPath, script);
    const std::string command = test_python::shell() + " " + quote(scriptPath) + " " + quote(path) + " " +
                                std::to_string(width) + " " + std::to_string(height) + " " +
                                std::to_string(colorType) + " " + std::to_string(bitDepth) + " " + hex(samples) +
                                " " + hex(plte) + " " + hex(trns);
    ASSERT_EQ(run(command), 0) << command;
}

// Runs a python3 snippet that transforms one file into another (argv[1] in,
// argv[2] out).
inline void pythonTransform(const std::string& dir, const std::string& code, const std::string& in,
                            const std::string& out) {
    const std::string scriptPath = dir + "transform.py";
    writeText(scriptPath, "import sys, gzip, zlib, struct\nsrc, dst = sys.argv[1], sys.argv[2]\n" + code + "\n");
    const std::string command = test_python::shell() + " " + quote(scriptPath) + " " + quote(in) + " " + quote(out);
    ASSERT_EQ(run(command), 0) << code;
}

// Raw RGBA bytes of any image, read by ImageMagick (top row first).
inline Bytes decodeWithImageMagick(const std::string& dir, const std::string& path) {
    const std::string out = dir + "imagemagick.rgba";
    std::remove(out.c_str());
    const int rc = run(std::string(kConvert) + " " + quote(path) + " -depth 8 rgba:" + quote(out));
    EXPECT_EQ(rc, 0) << path;
    return readBytes(out);
}

// Little-endian writer for hand-built containers.
class LEWriter {
public:
    LEWriter& u8(unsigned v) {
        bytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    LEWriter& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    LEWriter& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    LEWriter& u64(uint64_t v) { return u32(uint32_t(v)).u32(uint32_t(v >> 32)); }
    LEWriter& text(const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) u8(static_cast<unsigned char>(s[i]));
        return *this;
    }
    LEWriter& append(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    LEWriter& zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    Bytes bytes;
};

}  // namespace imagetest
}  // namespace mosaic
