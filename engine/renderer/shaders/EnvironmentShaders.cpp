// Sources of the skybox, terrain and camera-background programs.
#include "engine/renderer/shaders/BuiltinShaders.h"

namespace mosaic {
namespace shaders {

// The sky sits on the far plane; the camera's rotation picks the direction
// looked up in the cube map.
const char* const skyboxVert = R"(
uniform mat4 u_cameraRot;
attribute vec3 a_position;
varying vec3 v_reflect;

void main(void)
{
    vec4 reflect = u_cameraRot * vec4(a_position, 1.0);
    v_reflect = reflect.xyz;
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

const char* const skyboxFrag = R"(
#ifdef GL_ES
varying mediump vec3 v_reflect;
#else
varying vec3 v_reflect;
#endif
uniform samplerCube u_Env;
uniform vec4 u_color;

void main(void)
{
    gl_FragColor = textureCube(u_Env, v_reflect) * u_color;
}
)";

const char* const terrainVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_normal;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
varying mediump vec3 v_normal;
#else
varying vec2 v_texCoord;
varying vec3 v_normal;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_normal = a_normal;
}
)";

// Without an alpha map the first detail texture is drawn alone; with one,
// its channels blend the four detail textures.
const char* const terrainFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif

uniform vec3 u_color;
varying vec2 v_texCoord;
varying vec3 v_normal;
uniform lowp int u_has_alpha;
uniform lowp int u_has_light_map;
uniform sampler2D u_alphaMap;
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform sampler2D u_texture2;
uniform sampler2D u_texture3;
uniform sampler2D u_lightMap;
uniform float u_detailSize[4];
uniform vec3 u_lightDir;

void main()
{
    vec4 lightColor;
    if (u_has_light_map <= 0) {
        lightColor = vec4(1.0, 1.0, 1.0, 1.0);
    } else {
        lightColor = texture2D(u_lightMap, v_texCoord);
    }
    float lightFactor = dot(-u_lightDir, v_normal);
    if (u_has_alpha <= 0) {
        gl_FragColor = texture2D(u_texture0, v_texCoord) * lightColor * lightFactor;
    } else {
        vec4 blendFactor = texture2D(u_alphaMap, v_texCoord);
        vec4 color = texture2D(u_texture0, v_texCoord * u_detailSize[0]) * blendFactor.r +
                     texture2D(u_texture1, v_texCoord * u_detailSize[1]) * blendFactor.g +
                     texture2D(u_texture2, v_texCoord * u_detailSize[2]) * blendFactor.b +
                     texture2D(u_texture3, v_texCoord * u_detailSize[3]) * (1.0 - blendFactor.a);
        gl_FragColor = vec4(color.rgb * lightColor.rgb * lightFactor, 1.0);
    }
}
)";

// A full-screen quad given in clip space at the requested depth.
const char* const cameraClearVert = R"(
uniform float depth;

attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_color;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
varying mediump vec3 v_color;
#else
varying vec2 v_texCoord;
varying vec3 v_color;
#endif

void main()
{
    gl_Position = a_position;
    gl_Position.z = depth;
    gl_Position.w = 1.0;
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

const char* const cameraClearFrag = R"(
#ifdef GL_ES
precision lowp float;
varying mediump vec2 v_texCoord;
varying mediump vec3 v_color;
#else
varying vec2 v_texCoord;
varying vec3 v_color;
#endif

void main()
{
    gl_FragColor = vec4(v_color, 1.0);
}
)";

}  // namespace shaders
}  // namespace mosaic
