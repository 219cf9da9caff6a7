#include "engine/3d/TextureCube.h"

#include <cstdlib>
#include <new>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/PixelFormat.h"

namespace mosaic {

namespace {

// One face ready for glTexImage2D: tightly packed 8-bit RGB or RGBA rows.
struct TextureCubeFace {
    Image* image = nullptr;          // retained until the upload is done
    GLenum format = 0;               // GL_RGB or GL_RGBA; 0 when unfit
    const unsigned char* pixels = nullptr;
    unsigned char* converted = nullptr;  // malloc'd widening of a grey image
    TextureCubeFace() = default;
    TextureCubeFace(const TextureCubeFace&) = delete;
    TextureCubeFace& operator=(const TextureCubeFace&) = delete;
    // Given back however the build ends (a later face may run out of memory).
    ~TextureCubeFace() {
        std::free(converted);
        safeRelease(image);
    }
};

// The upload format and pixels of a face. Faces already in RGBA8888 or RGB888
// go up unchanged; grey and grey-alpha faces are widened, because GL would
// otherwise read 3 or 4 bytes per pixel from a 1- or 2-byte buffer. Anything
// else (16-bit packed or compressed formats) is unfit: false.
bool textureCubeFaceData(TextureCubeFace& face) {
    Image* image = face.image;
    if (!image || image->isCompressed() || !image->getData() || image->getWidth() <= 0 ||
        image->getHeight() <= 0)
        return false;

    PixelFormat format = image->getRenderFormat();
    const unsigned char* pixels = image->getData();
    ssize_t length = image->getDataLen();
    if (format == PixelFormat::I8 || format == PixelFormat::AI88) {
        const PixelFormat wide = format == PixelFormat::I8 ? PixelFormat::RGB888 : PixelFormat::RGBA8888;
        unsigned char* out = nullptr;
        ssize_t outLength = 0;
        if (Texture2D::convertDataToFormat(pixels, length, format, wide, &out, &outLength) != wide) return false;
        face.converted = out;
        pixels = out;
        length = outLength;
        format = wide;
    }

    int bytesPerPixel = 0;
    if (format == PixelFormat::RGBA8888) {
        face.format = GL_RGBA;
        bytesPerPixel = 4;
    } else if (format == PixelFormat::RGB888) {
        face.format = GL_RGB;
        bytesPerPixel = 3;
    } else {
        return false;
    }

    const long long needed = static_cast<long long>(image->getWidth()) * image->getHeight() * bytesPerPixel;
    if (static_cast<long long>(length) < needed) {
        face.format = 0;
        return false;
    }
    face.pixels = pixels;
    return true;
}

void textureCubeReleaseFaces(TextureCubeFace (&faces)[TextureCube::FACE_COUNT]) {
    for (TextureCubeFace& face : faces) {
        std::free(face.converted);
        face.converted = nullptr;
        safeRelease(face.image);
    }
}

// The state cache skips a bind it believes done without making the unit
// active; going through 0 first makes sure the bind reaches GL on unit 0,
// so the parameter calls that follow hit this cube map.
void textureCubeBindOnUnit0(GLuint name) {
    GL::bindTextureN(0, 0, GL_TEXTURE_CUBE_MAP);
    GL::bindTextureN(0, name, GL_TEXTURE_CUBE_MAP);
}

}  // namespace

TextureCube::TextureCube() {}

TextureCube::~TextureCube() {}

TextureCube* TextureCube::create(const std::string& positiveX, const std::string& negativeX,
                                 const std::string& positiveY, const std::string& negativeY,
                                 const std::string& positiveZ, const std::string& negativeZ) {
    return initAutoreleased(new (std::nothrow) TextureCube(), [&](TextureCube& cube) {
        return cube.init(positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ);
    });
}

bool TextureCube::init(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
                       const std::string& negativeY, const std::string& positiveZ,
                       const std::string& negativeZ) {
    _imagePaths = {positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ};
    return buildFromPaths();
}

bool TextureCube::reloadTexture() { return buildFromPaths(); }

Image* TextureCube::loadFaceImage(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files ? files->fullPathForLoading(path) : std::string();
    if (fullPath.empty()) return nullptr;
    MadeRef<Image> image(new (std::nothrow) Image());
    if (!image || !image->initWithImageFile(fullPath)) return nullptr;
    return image.release();
}

bool TextureCube::buildFromPaths() {
    // Everything is read and checked before GL is touched, so a bad face
    // leaves no half-built cube map behind.
    TextureCubeFace faces[FACE_COUNT];
    for (int i = 0; i < FACE_COUNT; ++i) {
        faces[i].image = loadFaceImage(_imagePaths[i]);
        if (!faces[i].image || !textureCubeFaceData(faces[i])) {
            textureCubeReleaseFaces(faces);
            return false;
        }
    }
    // A cube map is complete only with square faces of one size; GL refuses
    // a non-square face outright.
    const int size = faces[0].image->getWidth();
    for (const TextureCubeFace& face : faces) {
        if (face.image->getWidth() != size || face.image->getHeight() != size) {
            textureCubeReleaseFaces(faces);
            return false;
        }
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    textureCubeBindOnUnit0(name);
    // Rows are tightly packed: 3-byte rows of odd widths are not 4-aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < FACE_COUNT; ++i) {
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, static_cast<GLint>(faces[i].format),
                     size, size, 0, faces[i].format, GL_UNSIGNED_BYTE, faces[i].pixels);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    setGLName(name);
    GL::bindTextureN(0, 0, GL_TEXTURE_CUBE_MAP);
    textureCubeReleaseFaces(faces);
    return true;
}

void TextureCube::setTexParameters(const TexParams& params) {
    if (getName() == 0) return;
    textureCubeBindOnUnit0(getName());
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
    GL::bindTextureN(0, 0, GL_TEXTURE_CUBE_MAP);
}

}  // namespace mosaic
