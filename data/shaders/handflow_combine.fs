#version 120
// The hand with its smoke; blended over the frame at the alpha of the current colour, and only
// where there is something to show, so the black around the hand leaves the frame alone.
uniform sampler2D tex0;  // the frame
uniform sampler2D tex1;  // the flow result

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec3 c = max(texture2D(tex0, uv).rgb, texture2D(tex1, uv).rgb);
    float coverage = clamp(max(c.r, max(c.g, c.b)) * 4.0, 0.0, 1.0);
    gl_FragColor = vec4(c, gl_Color.a * coverage);
}
