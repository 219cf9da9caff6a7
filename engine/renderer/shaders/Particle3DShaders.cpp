// Sources of the 3D particle programs (vertices already in view space).
#include "engine/renderer/shaders/BuiltinShaders.h"
#include "engine/renderer/shaders/ShaderText.h"

namespace mosaic {
namespace shaders {

const char* const particle3DVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

varying vec2 TextureCoordOut;
varying vec4 ColorOut;

void main()
{
    ColorOut = a_color;
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = CC_PMatrix * a_position;
}
)";

// The particle's colour and texture coordinate, and the colour of the whole
// system.
constexpr char particle3DFragHead[] = R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
varying mediump vec4 ColorOut;
#else
varying vec4 ColorOut;
varying vec2 TextureCoordOut;
#endif
uniform vec4 u_color;
)";

constexpr auto particle3DColorFragText = shaderConcat(particle3DFragHead, R"(
void main(void)
{
    gl_FragColor = ColorOut * u_color;
}
)");
const char* const particle3DColorFrag = particle3DColorFragText.text;

constexpr auto particle3DTextureFragText = shaderConcat(particle3DFragHead, R"(
void main(void)
{
    gl_FragColor = texture2D(CC_Texture0, TextureCoordOut) * ColorOut * u_color;
}
)");
const char* const particle3DTextureFrag = particle3DTextureFragText.text;

}  // namespace shaders
}  // namespace mosaic
