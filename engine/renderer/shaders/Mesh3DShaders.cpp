// Sources of the 3D mesh programs: unlit, skinned, and lit with directional,
// point and spot lights (their counts come as MAX_*_LIGHT_NUM defines; code
// for a light kind exists only when its count is above 0), optionally with
// normal mapping (USE_NORMAL_MAPPING). Texture coordinates are flipped in y.
#include "engine/renderer/shaders/BuiltinShaders.h"
#include "engine/renderer/shaders/ShaderText.h"

namespace mosaic {
namespace shaders {

// The unlit, unskinned vertex stage. a_position is a vec4, so when the buffer supplies three
// components GL fills w with 1 and the translation in CC_MVPMatrix takes effect. The flip maps a v
// of 0.25 to 0.75, and the fragment stage samples with the flipped value as it is.
const char* const mesh3DPositionVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying vec2 TextureCoordOut;

void main(void)
{
    gl_Position = CC_MVPMatrix * a_position;
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
}
)";

namespace {

// Up to four influences per vertex; the palette holds three rows of a 3×4
// matrix per joint, and blendedPalette gives the rows of the vertex's
// weighted joint matrix.
constexpr char mesh3DSkinPalette[] = R"(
const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];

void blendedPalette(out vec4 matrixPalette1, out vec4 matrixPalette2, out vec4 matrixPalette3)
{
    float blendWeight = a_blendWeight[0];
    int matrixIndex = int(a_blendIndex[0]) * 3;
    matrixPalette1 = u_matrixPalette[matrixIndex] * blendWeight;
    matrixPalette2 = u_matrixPalette[matrixIndex + 1] * blendWeight;
    matrixPalette3 = u_matrixPalette[matrixIndex + 2] * blendWeight;

    blendWeight = a_blendWeight[1];
    if (blendWeight > 0.0) {
        matrixIndex = int(a_blendIndex[1]) * 3;
        matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
        matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
        matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

        blendWeight = a_blendWeight[2];
        if (blendWeight > 0.0) {
            matrixIndex = int(a_blendIndex[2]) * 3;
            matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
            matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
            matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

            blendWeight = a_blendWeight[3];
            if (blendWeight > 0.0) {
                matrixIndex = int(a_blendIndex[3]) * 3;
                matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
                matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
                matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;
            }
        }
    }
}
)";

constexpr char mesh3DSkinPositionVertHead[] = R"(
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
attribute vec2 a_texCoord;

varying vec2 TextureCoordOut;
)";

// Each dot product with a blended row gives one coordinate, and the w of 1 brings in the
// translation held in the row's fourth component. With one joint of weight 1 and a first row of
// (1, 0, 0, 5), x = 2 becomes 7. The rows are not divided by the weight sum, so the weights must
// add up to 1 to keep the scale. They must also be packed from the front, because blendedPalette
// stops at the first zero after weight 0: (0.5, 0, 0.5, 0) uses just the first joint, at half
// strength.
constexpr char mesh3DSkinPositionVertMain[] = R"(
vec4 getPosition()
{
    vec4 matrixPalette1;
    vec4 matrixPalette2;
    vec4 matrixPalette3;
    blendedPalette(matrixPalette1, matrixPalette2, matrixPalette3);

    vec4 position = vec4(a_position, 1.0);
    vec4 skinnedPosition;
    skinnedPosition.x = dot(position, matrixPalette1);
    skinnedPosition.y = dot(position, matrixPalette2);
    skinnedPosition.z = dot(position, matrixPalette3);
    skinnedPosition.w = position.w;
    return skinnedPosition;
}

void main()
{
    vec4 position = getPosition();
    gl_Position = CC_MVPMatrix * position;
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
}
)";

// GLSL needs a name declared before its use, which fixes this order: the attributes, then
// blendedPalette that reads them, then the main piece that calls it.
constexpr auto mesh3DSkinPositionVertText =
    shaderConcat(mesh3DSkinPositionVertHead, mesh3DSkinPalette, mesh3DSkinPositionVertMain);

}  // namespace

// Defined outside the unnamed namespace so that it is the variable declared in BuiltinShaders.h.
// That extern declaration also gives it external linkage, which a namespace-scope const would
// otherwise lack. The initialiser is a constant expression, so the pointer is already set when
// static initialisers in other files run.
const char* const mesh3DSkinPositionVert = mesh3DSkinPositionVertText.text;

// Shared by the two unlit fragment stages. u_color carries no precision qualifier, and a GLSL ES
// fragment shader has no default one for floats, so this text depends on the precision header
// placed in front of it. TextureCoordOut must keep the type it has in the vertex stages or the
// program will not link.
constexpr char mesh3DUnlitFragHead[] = R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
#else
varying vec2 TextureCoordOut;
#endif
uniform vec4 u_color;
)";

constexpr auto mesh3DColorFragText = shaderConcat(mesh3DUnlitFragHead, R"(
void main(void)
{
    gl_FragColor = u_color;
}
)");
const char* const mesh3DColorFrag = mesh3DColorFragText.text;

// The texel is tinted component by component, alpha included: a texel of (1, 0.5, 0, 1) with
// u_color (0.5, 1, 1, 0.5) gives (0.5, 0.5, 0, 0.5).
constexpr auto mesh3DColorTextureFragText = shaderConcat(mesh3DUnlitFragHead, R"(
void main(void)
{
    gl_FragColor = texture2D(CC_Texture0, TextureCoordOut) * u_color;
}
)");
const char* const mesh3DColorTextureFrag = mesh3DColorTextureFragText.text;

namespace {

// The light vectors the lit fragment shaders need, computed per vertex; in
// eye space, or in tangent space with normal mapping.
constexpr char mesh3DLitVaryings[] = R"(
#define MOSAIC_ANY_LIGHT ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))

varying vec2 TextureCoordOut;

#ifdef USE_NORMAL_MAPPING
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
varying vec3 v_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#endif
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];
#ifdef USE_NORMAL_MAPPING
varying vec3 v_spotLightDirection[MAX_SPOT_LIGHT_NUM];
#endif
#endif

#ifndef USE_NORMAL_MAPPING
#if MOSAIC_ANY_LIGHT
varying vec3 v_normal;
#endif
#endif
)";

// The light directions are declared here just for normal mapping, where computeLightVaryings turns
// them into tangent space. Without it the fragment stage reads them directly, and
// mesh3DLitFragmentLighting declares them under the opposite condition, so the two guards must
// change together. Positions are subtracted from the eye-space vertex and so must be given in eye
// space. The count guards are needed because GLSL does not allow an array of size 0.
constexpr char mesh3DLitVertexUniforms[] = R"(
#ifdef USE_NORMAL_MAPPING
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#endif
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourcePosition[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
uniform vec3 u_SpotLightSourcePosition[MAX_SPOT_LIGHT_NUM];
#ifdef USE_NORMAL_MAPPING
uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];
#endif
#endif
)";

// Fills the light varyings from the eye position (and, with normal mapping,
// the eye-space tangent frame eTangent, eBinormal, eNormal).
constexpr char mesh3DLitVertexLights[] = R"(
void computeLightVaryings(vec4 ePosition, vec3 eTangent, vec3 eBinormal, vec3 eNormal)
{
#ifdef USE_NORMAL_MAPPING
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i) {
        v_dirLightDirection[i].x = dot(eTangent, u_DirLightSourceDirection[i]);
        v_dirLightDirection[i].y = dot(eBinormal, u_DirLightSourceDirection[i]);
        v_dirLightDirection[i].z = dot(eNormal, u_DirLightSourceDirection[i]);
    }
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i) {
        vec3 pointLightDir = u_PointLightSourcePosition[i].xyz - ePosition.xyz;
        v_vertexToPointLightDirection[i].x = dot(eTangent, pointLightDir);
        v_vertexToPointLightDirection[i].y = dot(eBinormal, pointLightDir);
        v_vertexToPointLightDirection[i].z = dot(eNormal, pointLightDir);
    }
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i) {
        vec3 spotLightDir = u_SpotLightSourcePosition[i] - ePosition.xyz;
        v_vertexToSpotLightDirection[i].x = dot(eTangent, spotLightDir);
        v_vertexToSpotLightDirection[i].y = dot(eBinormal, spotLightDir);
        v_vertexToSpotLightDirection[i].z = dot(eNormal, spotLightDir);

        v_spotLightDirection[i].x = dot(eTangent, u_SpotLightSourceDirection[i]);
        v_spotLightDirection[i].y = dot(eBinormal, u_SpotLightSourceDirection[i]);
        v_spotLightDirection[i].z = dot(eNormal, u_SpotLightSourceDirection[i]);
    }
#endif
#else
#if (MAX_POINT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i) {
        v_vertexToPointLightDirection[i] = u_PointLightSourcePosition[i].xyz - ePosition.xyz;
    }
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i) {
        v_vertexToSpotLightDirection[i] = u_SpotLightSourcePosition[i] - ePosition.xyz;
    }
#endif
#if MOSAIC_ANY_LIGHT
    v_normal = eNormal;
#endif
#endif
}
)";

// The attributes of a lit vertex after its position (and blend weights).
constexpr char mesh3DLitAttributes[] = R"(
attribute vec2 a_texCoord;
attribute vec3 a_normal;
#ifdef USE_NORMAL_MAPPING
attribute vec3 a_tangent;
attribute vec3 a_binormal;
#endif
)";

// Eye-space frame, light varyings, texture coordinate and clip position of
// a vertex from its model-space position and frame.
constexpr char mesh3DLitVertexOut[] = R"(
void emitLitVertex(vec4 position, vec3 normal, vec3 tangent, vec3 binormal)
{
    vec4 ePosition = CC_MVMatrix * position;
    vec3 eTangent = vec3(0.0);
    vec3 eBinormal = vec3(0.0);
    vec3 eNormal = vec3(0.0);
#if MOSAIC_ANY_LIGHT
#ifdef USE_NORMAL_MAPPING
    eTangent = normalize(CC_NormalMatrix * tangent);
    eBinormal = normalize(CC_NormalMatrix * binormal);
    eNormal = normalize(CC_NormalMatrix * normal);
#else
    eNormal = CC_NormalMatrix * normal;
#endif
#endif
    computeLightVaryings(ePosition, eTangent, eBinormal, eNormal);

    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = CC_PMatrix * ePosition;
}
)";

// Kept apart from mesh3DLitAttributes because the position is what differs from the skinned
// variant: here it is a vec4 handed to emitLitVertex unchanged, with w filled in as 1 for
// three-component data.
constexpr char mesh3DPositionNormalVertHead[] = R"(
attribute vec4 a_position;
)";

// The vertex's frame is read only where the lights need it.
constexpr char mesh3DPositionNormalVertMain[] = R"(
void main(void)
{
    vec3 normal = vec3(0.0);
    vec3 tangent = vec3(0.0);
    vec3 binormal = vec3(0.0);
#if MOSAIC_ANY_LIGHT
    normal = a_normal;
#ifdef USE_NORMAL_MAPPING
    tangent = a_tangent;
    binormal = a_binormal;
#endif
#endif
    emitLitVertex(a_position, normal, tangent, binormal);
}
)";

// The position is a vec3 here, as getPositionAndNormal appends the w of 1 itself before blending.
// The weights and indices follow the same packing and range rules as in the unlit skinned program,
// since both use the same palette code.
constexpr char mesh3DSkinPositionNormalVertHead[] = R"(
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
)";

// Position, normal, tangent and binormal are blended by the same palette
// rows (directions with w = 0).
constexpr char mesh3DSkinPositionNormalVertMain[] = R"(
void getPositionAndNormal(out vec4 position, out vec3 normal, out vec3 tangent, out vec3 binormal)
{
    vec4 matrixPalette1;
    vec4 matrixPalette2;
    vec4 matrixPalette3;
    blendedPalette(matrixPalette1, matrixPalette2, matrixPalette3);

    vec4 p = vec4(a_position, 1.0);
    position.x = dot(p, matrixPalette1);
    position.y = dot(p, matrixPalette2);
    position.z = dot(p, matrixPalette3);
    position.w = p.w;

    normal = vec3(0.0);
    tangent = vec3(0.0);
    binormal = vec3(0.0);
#if MOSAIC_ANY_LIGHT
    vec4 n = vec4(a_normal, 0.0);
    normal.x = dot(n, matrixPalette1);
    normal.y = dot(n, matrixPalette2);
    normal.z = dot(n, matrixPalette3);
#ifdef USE_NORMAL_MAPPING
    vec4 t = vec4(a_tangent, 0.0);
    tangent.x = dot(t, matrixPalette1);
    tangent.y = dot(t, matrixPalette2);
    tangent.z = dot(t, matrixPalette3);

    vec4 b = vec4(a_binormal, 0.0);
    binormal.x = dot(b, matrixPalette1);
    binormal.y = dot(b, matrixPalette2);
    binormal.z = dot(b, matrixPalette3);
#endif
#endif
}

void main()
{
    vec4 position;
    vec3 normal;
    vec3 tangent;
    vec3 binormal;
    getPositionAndNormal(position, normal, tangent, binormal);
    emitLitVertex(position, normal, tangent, binormal);
}
)";

// Directional lights are given by the way they travel, hence the negation before the diffuse term.
// Point and spot lights fade with 1 - (distance / range)²: at distance 5 with an inverse range of
// 0.1 that is 0.75, and from 10 on it is 0. A spot also fades between its cones: with cosines of
// 0.5 outer and 0.9 inner, an angle cosine of 0.7 gives 0.5, so 0.375 in all. The outer cosine
// must be below the inner one, as smoothstep is undefined otherwise. Normals are renormalised
// because interpolation changes their length.
constexpr char mesh3DLitFragmentLighting[] = R"(
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
uniform vec3 u_DirLightSourceColor[MAX_DIRECTIONAL_LIGHT_NUM];
#ifndef USE_NORMAL_MAPPING
uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#endif
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourceColor[MAX_POINT_LIGHT_NUM];
uniform float u_PointLightSourceRangeInverse[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
uniform vec3 u_SpotLightSourceColor[MAX_SPOT_LIGHT_NUM];
#ifndef USE_NORMAL_MAPPING
uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];
#endif
uniform float u_SpotLightSourceInnerAngleCos[MAX_SPOT_LIGHT_NUM];
uniform float u_SpotLightSourceOuterAngleCos[MAX_SPOT_LIGHT_NUM];
uniform float u_SpotLightSourceRangeInverse[MAX_SPOT_LIGHT_NUM];
#endif
uniform vec3 u_AmbientLightSourceColor;
uniform vec4 u_color;

#ifdef USE_NORMAL_MAPPING
uniform sampler2D u_normalTex;
#endif

vec3 computeLighting(vec3 normalVector, vec3 lightDirection, vec3 lightColor, float attenuation)
{
    float diffuse = max(dot(normalVector, lightDirection), 0.0);
    return lightColor * diffuse * attenuation;
}

// The ambient colour plus every light's diffuse contribution.
vec4 combinedLight()
{
    vec4 combinedColor = vec4(u_AmbientLightSourceColor, 1.0);
#if MOSAIC_ANY_LIGHT
#ifdef USE_NORMAL_MAPPING
    vec3 normal = normalize(2.0 * texture2D(u_normalTex, TextureCoordOut).xyz - 1.0);
#else
    vec3 normal = normalize(v_normal);
#endif
#endif

#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i) {
#ifdef USE_NORMAL_MAPPING
        vec3 lightDirection = normalize(v_dirLightDirection[i] * 2.0);
#else
        vec3 lightDirection = normalize(u_DirLightSourceDirection[i] * 2.0);
#endif
        combinedColor.xyz += computeLighting(normal, -lightDirection, u_DirLightSourceColor[i], 1.0);
    }
#endif

#if (MAX_POINT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i) {
        vec3 dir = v_vertexToPointLightDirection[i] * u_PointLightSourceRangeInverse[i];
        float attenuation = clamp(1.0 - dot(dir, dir), 0.0, 1.0);
        combinedColor.xyz += computeLighting(normal, normalize(v_vertexToPointLightDirection[i]),
                                             u_PointLightSourceColor[i], attenuation);
    }
#endif

#if (MAX_SPOT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i) {
        vec3 dir = v_vertexToSpotLightDirection[i] * u_SpotLightSourceRangeInverse[i];
        float attenuation = clamp(1.0 - dot(dir, dir), 0.0, 1.0);
        vec3 vertexToSpotLightDirection = normalize(v_vertexToSpotLightDirection[i]);
#ifdef USE_NORMAL_MAPPING
        vec3 spotLightDirection = normalize(v_spotLightDirection[i] * 2.0);
#else
        vec3 spotLightDirection = normalize(u_SpotLightSourceDirection[i] * 2.0);
#endif
        float spotCutoff = smoothstep(u_SpotLightSourceOuterAngleCos[i], u_SpotLightSourceInnerAngleCos[i],
                                      dot(spotLightDirection, -vertexToSpotLightDirection));
        attenuation = clamp(attenuation * spotCutoff, 0.0, 1.0);
        combinedColor.xyz += computeLighting(normal, vertexToSpotLightDirection, u_SpotLightSourceColor[i],
                                             attenuation);
    }
#endif
    return combinedColor;
}
)";

// The ambient colour counts only when some light kind is compiled in; with all counts at 0 the
// mesh shows plain u_color. The light sum is not clamped here: ambient 0.2 plus a white
// directional light met head-on gives 1.2, which turns a u_color channel of 0.5 into 0.6. The
// sum's alpha stays 1, so opacity comes from u_color alone.
constexpr char mesh3DColorNormalFragMain[] = R"(
void main(void)
{
#if MOSAIC_ANY_LIGHT
    gl_FragColor = u_color * combinedLight();
#else
    gl_FragColor = u_color;
#endif
}
)";

// As in the untextured variant, but the texel multiplies in as well, so opacity is the texel's
// alpha times that of u_color. With normal mapping, combinedLight samples the normal map at the
// same flipped coordinate, so both images must share one layout.
constexpr char mesh3DColorNormalTextureFragMain[] = R"(
void main(void)
{
#if MOSAIC_ANY_LIGHT
    gl_FragColor = texture2D(CC_Texture0, TextureCoordOut) * u_color * combinedLight();
#else
    gl_FragColor = texture2D(CC_Texture0, TextureCoordOut) * u_color;
#endif
}
)";

// The lit sources, assembled at compile time from their shared pieces.
constexpr auto mesh3DPositionNormalVertText =
    shaderConcat(mesh3DLitVaryings, mesh3DLitVertexUniforms, mesh3DLitVertexLights, mesh3DPositionNormalVertHead,
                 mesh3DLitAttributes, mesh3DLitVertexOut, mesh3DPositionNormalVertMain);
// mesh3DLitVaryings comes first because it defines MOSAIC_ANY_LIGHT, which later pieces test. The
// attributes precede emitLitVertex, which reads a_texCoord, and the palette and emitLitVertex
// precede the main piece that calls them. Joint matrices act in model space, before emitLitVertex
// applies CC_MVMatrix.
constexpr auto mesh3DSkinPositionNormalVertText =
    shaderConcat(mesh3DLitVaryings, mesh3DLitVertexUniforms, mesh3DLitVertexLights, mesh3DSkinPositionNormalVertHead,
                 mesh3DLitAttributes, mesh3DLitVertexOut, mesh3DSkinPalette, mesh3DSkinPositionNormalVertMain);
// Starts with the same varyings piece as the vertex stages, so the two sides agree as long as both
// are compiled with the same light counts and the same USE_NORMAL_MAPPING setting; a difference
// would change array sizes or drop varyings.
constexpr auto mesh3DColorNormalFragText =
    shaderConcat(mesh3DLitVaryings, mesh3DLitFragmentLighting, mesh3DColorNormalFragMain);
// Differs from the untextured source in its last piece alone, so a change to the lighting code
// reaches both.
constexpr auto mesh3DColorNormalTextureFragText =
    shaderConcat(mesh3DLitVaryings, mesh3DLitFragmentLighting, mesh3DColorNormalTextureFragMain);

}  // namespace

const char* const mesh3DPositionNormalVert = mesh3DPositionNormalVertText.text;
const char* const mesh3DSkinPositionNormalVert = mesh3DSkinPositionNormalVertText.text;
// Either lit fragment stage can be linked with the plain or the skinned lit vertex stage, since
// skinning ends before the varyings are written.
const char* const mesh3DColorNormalFrag = mesh3DColorNormalFragText.text;
const char* const mesh3DColorNormalTextureFrag = mesh3DColorNormalTextureFragText.text;

}  // namespace shaders
}  // namespace mosaic
