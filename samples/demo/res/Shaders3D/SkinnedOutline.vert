// Inverted hull of a skinned mesh: skinned first, then pushed out along the
// skinned normal by the outline width.
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
uniform float OutlineWidth;

const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];

void main()
{
    vec4 row0 = vec4(0.0);
    vec4 row1 = vec4(0.0);
    vec4 row2 = vec4(0.0);
    for (int k = 0; k < 4; ++k) {
        float w = a_blendWeight[k];
        if (w > 0.0) {
            int m = int(a_blendIndex[k]) * 3;
            row0 += u_matrixPalette[m] * w;
            row1 += u_matrixPalette[m + 1] * w;
            row2 += u_matrixPalette[m + 2] * w;
        }
    }
    vec4 p = vec4(a_position, 1.0);
    vec4 skinned = vec4(dot(p, row0), dot(p, row1), dot(p, row2), 1.0);
    vec4 n = vec4(a_normal, 0.0);
    vec3 normal = normalize(vec3(dot(n, row0), dot(n, row1), dot(n, row2)));
    gl_Position = CC_MVPMatrix * vec4(skinned.xyz + normal * OutlineWidth, 1.0);
}
