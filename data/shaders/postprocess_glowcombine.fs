#version 120
// The sharp frame plus its blurred highlights; drawn additively over what is already there.
uniform sampler2D tex0;  // the frame
uniform sampler2D tex1;  // the blurred glow, 128x128

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec4 frame = texture2D(tex0, uv);
    vec4 glow = texture2D(tex1, uv);
    gl_FragColor = vec4(frame.rgb + glow.rgb, max(frame.a, glow.a)) * gl_Color;
}
