#version 120
// Raises the colour to a power before the glow is blurred: above 1 the dim parts fall away
// faster than the bright ones, so only highlights glow.
uniform sampler2D tex0;
uniform float expfactor;

void main() {
    vec4 c = texture2D(tex0, gl_TexCoord[0].st);
    gl_FragColor = vec4(pow(max(c.rgb, vec3(0.0)), vec3(expfactor)), c.a);
}
