#pragma once

#include <sys/types.h>

#include <string>

#include "engine/foundation/Ref.h"
#include "engine/renderer/PixelFormat.h"

namespace mosaic {

struct TgaImage;

// Decoded pixels, or compressed mipmap levels, ready for a texture upload.
// The format is recognised from the content (PNG, JPEG, TIFF, WebP, PVR v2/v3,
// ETC1 in PKM, S3TC in DDS, ATITC in KTX, TGA), inside optional gzip or CCZ
// wrappers. Compressed formats the GPU cannot sample are decoded in software
// into plain pixels. An Image is used by one thread at a time.
class Image : public Ref {
public:
    // At most this many levels are kept; further levels of a file are ignored.
    static constexpr int MIPMAP_MAX = 16;

    enum class Format {
        JPG,
        PNG,
        TIFF,
        WEBP,
        PVR,
        ETC,
        S3TC,
        ATITC,
        TGA,
        RAW_DATA,
        UNKNOWN,
    };

    Image();
    virtual ~Image();

    // Resolves path through FileUtils, reads it and decodes it.
    bool initWithImageFile(const std::string& path);
    // The same for a path already resolved (the texture loader thread).
    bool initWithImageFileThreadSafe(const std::string& fullpath);
    // Decodes a buffer the caller keeps.
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // Copies width × height RGBA8888 pixels; dataLen must cover them.
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);

    unsigned char* getData() const { return _data; }
    ssize_t getDataLen() const { return _dataLen; }
    Format getFileType() const { return _fileType; }
    PixelFormat getRenderFormat() const { return _renderFormat; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    int getNumberOfMipmaps() const { return _numberOfMipmaps; }
    MipmapInfo* getMipmaps() { return _mipmaps; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    std::string getFilePath() const { return _filePath; }

    // Read from the texture pixel-format table for the render format; 0 or
    // false for formats without an entry.
    int getBitPerPixel() const;
    bool hasAlpha() const;
    bool isCompressed() const;

    // Saves RGBA8888 or RGB888 data as PNG when the name contains ".png" (in
    // any case), else as JPEG. PNG keeps alpha only when isToRGB is false.
    // The file is replaced atomically; false when nothing was written.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    // The premultiplied flag every PVR version 2 image gets (false at start).
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

    // The format the content of a buffer shows (no unwrapping).
    static Format detectFormat(const unsigned char* data, ssize_t dataLen);

    // Largest width or height a decoder accepts: the GPU's maximum texture
    // size once known, else 16384. Header sizes beyond it fail before any
    // allocation.
    static int getMaxDecodeDimension();
    // Largest width x height a decoder allocates for (default 8192 x 8192,
    // 256 MiB as RGBA); a header claiming more fails before any allocation.
    // Values below 1 restore the default.
    static void setMaxDecodePixels(long long pixels);
    static long long getMaxDecodePixels();

protected:
    bool initWithJpgData(const unsigned char* data, ssize_t dataLen);
    bool initWithPngData(const unsigned char* data, ssize_t dataLen);
    bool initWithTiffData(const unsigned char* data, ssize_t dataLen);
    bool initWithWebpData(const unsigned char* data, ssize_t dataLen);
    bool initWithPVRData(const unsigned char* data, ssize_t dataLen);
    bool initWithPVRv2Data(const unsigned char* data, ssize_t dataLen);
    bool initWithPVRv3Data(const unsigned char* data, ssize_t dataLen);
    bool initWithETCData(const unsigned char* data, ssize_t dataLen);
    bool initWithS3TCData(const unsigned char* data, ssize_t dataLen);
    bool initWithATITCData(const unsigned char* data, ssize_t dataLen);
    // Takes the record's pixels (frees them on failure); the record stays the
    // caller's.
    bool initWithTGAData(TgaImage* tgaData);

    bool saveImageToPNG(const std::string& filePath, bool isToRGB);
    bool saveImageToJPG(const std::string& filePath);

private:
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // initWithImageData's decoding, which says nothing itself.
    bool decodeImageData(const unsigned char* data, ssize_t dataLen);

    // Frees whatever is decoded and returns to the state of a new image
    // (the file path stays).
    void releaseDecoded();
    // Adopts a set of levels: one block (unpack false, levels inside it) or
    // one buffer per level (unpack true, data is level 0).
    void adoptLevels(unsigned char* block, ssize_t blockLen, const MipmapInfo* levels, int count, bool unpack);

    unsigned char* _data = nullptr;
    ssize_t _dataLen = 0;
    int _width = 0;
    int _height = 0;
    bool _unpack = false;
    Format _fileType = Format::UNKNOWN;
    PixelFormat _renderFormat = PixelFormat::NONE;
    MipmapInfo _mipmaps[MIPMAP_MAX];
    int _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = true;
    std::string _filePath;
};

}  // namespace mosaic
