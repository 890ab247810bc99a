#version 120
// The hand picture, tinted by the current colour; its quad's edges are feathered so the hand
// floats without a visible frame.
uniform sampler2D handtexture;  // unit 0

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec4 c = texture2D(handtexture, uv) * gl_Color;
    vec2 d = abs(uv - 0.5) * 2.0;
    float edge = 1.0 - smoothstep(0.85, 1.0, max(d.x, d.y));
    gl_FragColor = vec4(c.rgb, c.a * edge);
}
