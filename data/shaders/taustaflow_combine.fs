#version 120
// The background frame and its smeared trails, added together; drawn additively at the alpha
// of the current colour, so two flow passes in one frame share the light.
uniform sampler2D tex0;  // the frame
uniform sampler2D tex1;  // the flow result

void main() {
    vec2 uv = gl_TexCoord[0].st;
    gl_FragColor = vec4(texture2D(tex0, uv).rgb + texture2D(tex1, uv).rgb, gl_Color.a);
}
