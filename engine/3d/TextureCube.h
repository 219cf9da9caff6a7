#pragma once

#include "engine/platform/GLCalls.h"

#include <array>
#include <string>

#include "engine/renderer/Texture2D.h"

namespace mosaic {

class Image;

// A cube-map texture made from six image files, one per face, in the order
// +X, -X, +Y, -Y, +Z, -Z. It is a Texture2D so that it can go wherever a
// texture goes (a sampler uniform, a sky box); only the base's GL name is
// used, the size and format fields keep their initial values.
//
// The faces must be square, all of one size, and decodable to 8-bit RGB or
// RGBA (grey images are widened); anything else makes the cube fail, since GL
// would reject the upload or sample an incomplete cube map as black.
class TextureCube : public Texture2D {
public:
    static constexpr int FACE_COUNT = 6;

    // Null when a face is missing, unreadable or unfit (see above).
    static TextureCube* create(const std::string& positiveX, const std::string& negativeX,
                               const std::string& positiveY, const std::string& negativeY,
                               const std::string& positiveZ, const std::string& negativeZ);

    ~TextureCube() override;

    // Builds the cube map from the six files. On failure the texture keeps
    // the GL texture it had (none for a new one).
    bool init(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
              const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ);

    // Binds the cube map on unit 0 and sets minification, magnification and
    // the S and T wrap modes, then unbinds it.
    void setTexParameters(const TexParams& params);

    // Builds the cube map again from the stored paths into a new GL texture,
    // for after the GL context was lost (the old name died with it).
    bool reloadTexture();

    const std::array<std::string, FACE_COUNT>& getImagePaths() const { return _imagePaths; }

protected:
    TextureCube();

private:
    // Null when the file is not found or does not decode; otherwise a new
    // image the caller releases.
    static Image* loadFaceImage(const std::string& path);

    bool buildFromPaths();

    std::array<std::string, FACE_COUNT> _imagePaths;
};

}  // namespace mosaic
