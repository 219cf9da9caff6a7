/*
 * Reads the bound frame buffer back as RGBA bytes and writes such bytes to a PNG file. A capture
 * passes through in order: the read turns GL's bottom-up rows top-down, makeOpaque can then
 * overwrite the alpha in place, and writePNGFile checks the size and encodes. The pixels travel as
 * a tightly packed vector of width * height * 4 bytes, which both ends rely on. No state is kept
 * between calls, but reading needs a current GL context.
 */
#include "engine/platform/linux/FrameCapture.h"

#include "engine/platform/GLCalls.h"
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace mosaic {

namespace {

// libpng reports through longjmp; nothing with a destructor may live in the
// frame that calls setjmp, so the writing happens in this plain function.
bool frameCaptureWritePNG(FILE* file, int width, int height, const uint8_t* rgba, const char** why) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        *why = "cannot create the PNG writer";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *why = "cannot create the PNG header";
        return false;
    }
    // Control comes back here with a non-zero value when a later libpng call fails. Both pointers
    // were set before setjmp and don't change until then, so they are still valid to destroy.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *why = "libpng failed while writing";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgba + stride * static_cast<size_t>(y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> readFramebufferRGBA(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(stride * static_cast<size_t>(height));
    // Rows must be unpadded to fit the buffer. With an alignment of 8 left set, a width of 3 would
    // pad its 12-byte rows to 16 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // With a height of 640, row 0 is copied from row 639.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&topDown[stride * static_cast<size_t>(y)],
                    &bottomUp[stride * static_cast<size_t>(height - 1 - y)], stride);
    }
    return topDown;
}

void makeOpaque(std::vector<uint8_t>* rgba) {
    for (size_t i = 3; i < rgba->size(); i += 4) (*rgba)[i] = 255;
}

bool writePNGFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty()) return fail("empty file name");
    if (width <= 0 || height <= 0) return fail("bad image size");
    // The encoder indexes rows by width and height alone, so a short buffer would be read past its
    // end. A 2 x 2 image needs exactly 16 bytes.
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return fail("pixel buffer does not match the image size");
    }
    // Staying in the target's directory keeps the rename within one file system, and the process
    // id keeps two processes from sharing a temporary file.
    const std::string temporary = path + ".tmp" + std::to_string(static_cast<long>(getpid()));
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return fail("cannot create " + temporary + ": " + std::strerror(errno));
    const char* why = nullptr;
    bool ok = frameCaptureWritePNG(file, width, height, rgba.data(), &why);
    // Buffered data may fail to reach the disk only now. An earlier encoder error keeps its own
    // message.
    if (std::fflush(file) != 0 && ok) {
        ok = false;
        why = "write failed";
    }
    // The close comes first in the condition so that it runs even after a failure.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        why = "close failed";
    }
    if (!ok) {
        std::remove(temporary.c_str());
        return fail(why ? why : "write failed");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The reason is taken before std::remove, which may change errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return fail("cannot rename into " + path + ": " + reason);
    }
    return true;
}

}  // namespace mosaic
