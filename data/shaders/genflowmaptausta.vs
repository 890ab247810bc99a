#version 120
// Passes the quad through the fixed-function transform; texture coordinates and colour go on
// to the fragment stage unchanged.
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
