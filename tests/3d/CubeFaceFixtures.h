#pragma once

// Face images for cube-texture tests, written at test time into a scratch
// folder of this process: solid-colour PNG and JPEG files through the
// engine's own encoder, and grey PNG and 16-bit TGA files (formats the
// encoder does not write) through a small python3 script.

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/Color.h"
#include "engine/platform/Image.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace testing {

// One distinct colour per face (+X, -X, +Y, -Y, +Z, -Z), every channel far
// from its neighbours so that a shifted or misread upload cannot match.
inline const std::array<Color4B, 6>& cubeFaceColours() {
    static const std::array<Color4B, 6> colours = {
        Color4B(230, 40, 40, 255),  Color4B(40, 230, 40, 255),  Color4B(40, 40, 230, 255),
        Color4B(230, 230, 40, 255), Color4B(230, 40, 230, 255), Color4B(40, 230, 230, 255),
    };
    return colours;
}

class CubeFaceFiles {
public:
    explicit CubeFaceFiles(const std::string& tag) {
        _dir = std::string(MOSAIC_TEST_TMP_DIR) + "/" + tag + "-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(_dir);
    }
    ~CubeFaceFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    CubeFaceFiles(const CubeFaceFiles&) = delete;
    CubeFaceFiles& operator=(const CubeFaceFiles&) = delete;

    const std::string& dir() const { return _dir; }

    // A solid w x h image; ".png" names keep alpha when withAlpha, other
    // names become JPEG.
    std::string solid(const std::string& name, int w, int h, const Color4B& c, bool withAlpha = true) {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = c.r;
            pixels[i + 1] = c.g;
            pixels[i + 2] = c.b;
            pixels[i + 3] = c.a;
        }
        Image* image = new Image();
        const std::string path = _dir + name;
        const bool ok = image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), w, h, 8) &&
                        image->saveToFile(path, !withAlpha);
        image->release();
        return ok ? path : std::string();
    }

    // Six solid square faces of one size in the face colours.
    std::array<std::string, 6> six(const std::string& prefix, int size, const std::string& ext = ".png",
                                   bool withAlpha = true) {
        std::array<std::string, 6> paths;
        for (int i = 0; i < 6; ++i)
            paths[i] = solid(prefix + std::to_string(i) + ext, size, size, cubeFaceColours()[i], withAlpha);
        return paths;
    }

    // The scripted files are written together (one interpreter start) by
    // flush(); these only queue them and answer the path they will have.

    // An 8-bit PNG of colour type 0 (grey) or 4 (grey + alpha), every pixel
    // the given channel values.
    std::string greyPng(const std::string& name, int w, int h, int colourType, std::vector<int> channels) {
        std::string job = "png " + _dir + name + " " + std::to_string(w) + " " + std::to_string(h) + " " +
                          std::to_string(colourType);
        for (int v : channels) job += " " + std::to_string(v);
        _jobs.push_back(job);
        return _dir + name;
    }

    // A 16-bit true-colour TGA (decoded as RGB5A1).
    std::string tga16(const std::string& name, int w, int h) {
        _jobs.push_back("tga16 " + _dir + name + " " + std::to_string(w) + " " + std::to_string(h));
        return _dir + name;
    }

    // Writes the queued files; false when the script failed.
    bool flush() {
        if (_jobs.empty()) return true;
        const bool ok = runScript();
        _jobs.clear();
        return ok;
    }

    std::string text(const std::string& name, const std::string& content) {
        std::ofstream(_dir + name, std::ios::binary) << content;
        return _dir + name;
    }

private:
    // One job per line: kind, path (no spaces), width, height, values.
    bool runScript() {
        const std::string script = _dir + "make_face.py";
        const std::string jobs = _dir + "jobs.txt";
        {
            std::ofstream out(script);
            out << R"PY(import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
for line in open(sys.argv[1]):
    fields = line.split()
    if not fields:
        continue
    kind, path, w, h = fields[0], fields[1], int(fields[2]), int(fields[3])
    rest = [int(v) for v in fields[4:]]
    if kind == 'png':
        ctype, px = rest[0], bytes(rest[1:])
        raw = b''.join(b'\x00' + px * w for _ in range(h))
        data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, ctype, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
    else:
        data = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, w, h, 16, 0) + b'\x1f\x7c' * (w * h)
    open(path, 'wb').write(data)
)PY";
        }
        {
            std::ofstream out(jobs);
            for (const std::string& job : _jobs) out << job << "\n";
        }
        const std::string command = test_python::shell() + " '" + script + "' '" + jobs + "'";
        return std::system(command.c_str()) == 0;
    }

    std::string _dir;
    std::vector<std::string> _jobs;
};

}  // namespace testing
}  // namespace mosaic
