#version 120
// The sharp frame with its colour trails added underneath.
uniform sampler2D tex0;  // the frame
uniform sampler2D tex1;  // the colour flow result

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec4 frame = texture2D(tex0, uv);
    vec3 trails = texture2D(tex1, uv).rgb;
    gl_FragColor = vec4(frame.rgb + trails * 0.75, gl_Color.a);
}
