#pragma once
// GLSL ES 1.00 sources of the built-in programs. Each is compiled behind the
// precision header and the built-in uniform header of GLProgram, so the
// sources use "CC_" uniforms without declaring them.

namespace mosaic {
namespace shaders {

// Sprites and 2D primitives.
extern const char* const positionTextureColorVert;       // CC_MVPMatrix × a_position
extern const char* const positionTextureColorNoMVPVert;  // CC_PMatrix × a_position
extern const char* const positionTextureColorFrag;
extern const char* const positionTextureColorAlphaTestFrag;
extern const char* const positionTextureA8ColorFrag;
extern const char* const positionGrayScaleFrag;
extern const char* const positionColorVert;
extern const char* const positionColorTexAsPointsizeVert;
extern const char* const positionColorFrag;
extern const char* const positionTextureVert;
extern const char* const positionTextureFrag;
extern const char* const positionTextureUColorFrag;
extern const char* const positionUColorVert;
extern const char* const positionUColorFrag;
extern const char* const positionLengthTextureColorVert;
extern const char* const positionLengthTextureColorFrag;

// Labels (uniforms u_textColor and u_effectColor).
extern const char* const labelDistanceFieldNormalFrag;
extern const char* const labelDistanceFieldGlowFrag;
extern const char* const labelNormalFrag;
extern const char* const labelOutlineFrag;

// 3D meshes.
extern const char* const mesh3DPositionVert;
extern const char* const mesh3DSkinPositionVert;
extern const char* const mesh3DColorFrag;
extern const char* const mesh3DColorTextureFrag;
// Lit meshes; compiled behind the light-count defines (and the normal-mapping
// define for the bumped variants).
extern const char* const mesh3DPositionNormalVert;
extern const char* const mesh3DSkinPositionNormalVert;
extern const char* const mesh3DColorNormalFrag;
extern const char* const mesh3DColorNormalTextureFrag;

// 3D particles.
extern const char* const particle3DVert;
extern const char* const particle3DColorFrag;
extern const char* const particle3DTextureFrag;

// Skybox, terrain, camera background.
extern const char* const skyboxVert;
extern const char* const skyboxFrag;
extern const char* const terrainVert;
extern const char* const terrainFrag;
extern const char* const cameraClearVert;
extern const char* const cameraClearFrag;

}  // namespace shaders
}  // namespace mosaic
