#version 120
// The background frame over its smeared trails. Drawn additively at half strength: the sun pass
// runs the same flow on the same feedback, and the two halves add up to the whole background.
uniform sampler2D tex0;  // the frame
uniform sampler2D tex1;  // the flow result

void main() {
    vec2 uv = gl_TexCoord[0].st;
    gl_FragColor = vec4(max(texture2D(tex0, uv).rgb, texture2D(tex1, uv).rgb), gl_Color.a);
}
