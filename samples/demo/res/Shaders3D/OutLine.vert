// Inverted hull: the mesh pushed out along its normals by the outline width.
attribute vec4 a_position;
attribute vec3 a_normal;
uniform float OutlineWidth;

void main()
{
    vec4 pos = vec4(a_position.xyz + normalize(a_normal) * OutlineWidth, 1.0);
    gl_Position = CC_MVPMatrix * pos;
}
