#version 120
// Film grain: a noise picture, moved to a random place every frame, added around zero.
uniform sampler2D tex0;      // the frame
uniform sampler2D noisetex;  // one of the noise pictures
uniform vec2 noiseoffset;    // in [0, 1], new every frame
uniform float power;

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec4 c = texture2D(tex0, uv);
    // fract keeps the tiling independent of the picture's wrap mode.
    vec3 grain = texture2D(noisetex, fract(uv * 2.0 + noiseoffset)).rgb - 0.5;
    gl_FragColor = vec4(c.rgb + grain * power, c.a);
}
