#version 120
// Blends the frame towards its negative: 0 keeps it, 1 inverts it fully.
uniform sampler2D tex0;
uniform float blendfactor;

void main() {
    vec4 c = texture2D(tex0, gl_TexCoord[0].st);
    gl_FragColor = vec4(mix(c.rgb, vec3(1.0) - c.rgb, blendfactor), c.a);
}
