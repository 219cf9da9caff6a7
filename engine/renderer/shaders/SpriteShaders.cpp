// Sources of the sprite and 2D primitive programs.
#include "engine/renderer/shaders/BuiltinShaders.h"
#include "engine/renderer/shaders/ShaderText.h"

namespace mosaic {
namespace shaders {

// The attributes and varyings of the textured, vertex-coloured sprites.
constexpr char spriteTextureColorVertHead[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
)";

// CC_MVPMatrix is used here but not declared, so its declaration has to be put in front before
// this text can compile. The varyings must keep the names and types that the fragment texts read,
// or the program does not link.
constexpr auto positionTextureColorVertText = shaderConcat(spriteTextureColorVertHead, R"(
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)");
// Points into the array above instead of copying it, so that object has to keep static storage.
const char* const positionTextureColorVert = positionTextureColorVertText.text;

// For vertices already in view space.
constexpr auto positionTextureColorNoMVPVertText = shaderConcat(spriteTextureColorVertHead, R"(
void main()
{
    gl_Position = CC_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)");
const char* const positionTextureColorNoMVPVert = positionTextureColorNoMVPVertText.text;

constexpr auto positionTextureColorFragText = shaderConcat(colorTexCoordLowpFragHead, R"(
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)");
const char* const positionTextureColorFrag = positionTextureColorFragText.text;

// The test looks at the texel's alpha before the vertex colour is applied, so fading a sprite does
// not change which fragments survive: with a threshold of 0.5, a texel alpha of 0.9 is kept even
// at a vertex alpha of 0.1.
constexpr auto positionTextureColorAlphaTestFragText = shaderConcat(colorTexCoordLowpFragHead, R"(
uniform float CC_alpha_value;

void main()
{
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    // Fragments at or below the threshold leave the depth buffer alone.
    if (texColor.a <= CC_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)");
const char* const positionTextureColorAlphaTestFrag = positionTextureColorAlphaTestFragText.text;

// The texture gives only coverage; the colour comes from the vertex and is not scaled by that
// coverage. The blend function therefore has to multiply by the source alpha, or partly covered
// edges come out too strong.
constexpr auto positionTextureA8ColorFragText = shaderConcat(colorTexCoordLowpFragHead, R"(
void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb,
                        v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)");
const char* const positionTextureA8ColorFrag = positionTextureA8ColorFragText.text;

// The weights add up to 1, so white stays 1.0 and pure green turns into a grey of 0.7152. They are
// applied after the vertex colour, so a tint changes the brightness but leaves no hue.
const char* const positionGrayScaleFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    gl_FragColor.xyz = vec3(0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b);
    gl_FragColor.w = c.w;
}
)";

const char* const positionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// The x of the texture coordinate is the point size in pixels, so 8.0 gives a point 8 pixels wide;
// y is not read. No v_texCoord is written, so the fragment side must not ask for one.
const char* const positionColorTexAsPointsizeVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = a_texCoord.x;
    v_fragmentColor = a_color;
}
)";

// The vertex colour as it is; the per-vertex and the uniform colour programs
// both end in it.
constexpr char spriteVertexColorFrag[] = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";
const char* const positionColorFrag = spriteVertexColorFrag;

const char* const positionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTextureFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;

void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

const char* const positionTextureUColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

uniform vec4 u_color;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

// The uniform colour goes through the varying, equal at each vertex and so unchanged by
// interpolation, which lets spriteVertexColorFrag serve here too. u_pointSize has an effect only
// when points are drawn.
const char* const positionUColorVert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

const char* const positionUColorFrag = spriteVertexColorFrag;

// Antialiased lines: the texture coordinate runs across the line, and only
// the part inside the unit circle is drawn. The colour is premultiplied here.
const char* const positionLengthTextureColorVert = R"(
#ifdef GL_ES
attribute mediump vec4 a_position;
attribute mediump vec2 a_texCoord;
attribute mediump vec4 a_color;

varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

varying vec4 v_color;
varying vec2 v_texcoord;
#endif

void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texCoord;
    gl_Position = CC_MVPMatrix * a_position;
}
)";

// A coordinate of length exactly 1 is still drawn, because step gives 1 from 0.0 upwards; one of
// length 1.2 is multiplied by 0. Such fragments are written as zeros, not discarded, which leaves
// the target unchanged under a premultiplied blend.
const char* const positionLengthTextureColorFrag = R"(
#ifdef GL_ES
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
varying vec4 v_color;
varying vec2 v_texcoord;
#endif

void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

}  // namespace shaders
}  // namespace mosaic
