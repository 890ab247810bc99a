#version 120
// Background flow: the pictures and the snow smear into slow currents.
// Last frame's result is carried one step along the flow map and kept by feedbackamount;
// coloramount turns the hue of what is carried a little each frame, so long trails shift colour.
// The new frame is laid over it.
uniform sampler2D flowmap;      // direction around 0.5 in red and green
uniform sampler2D sourcefeed;   // last result
uniform sampler2D sourceimage;  // this frame
uniform float coloramount;      // 0..1
uniform float feedbackamount;   // share of the last result that survives a frame

const float stepLength = 0.003;  // texture coordinates per frame at full speed

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec2 flow = (texture2D(flowmap, uv).rg - 0.5) * 2.0 * stepLength;
    vec3 carried = texture2D(sourcefeed, uv - flow).rgb;
    carried = mix(carried, carried.gbr, 0.06 * coloramount);
    // The constant keeps faint trails from sticking: in 8 bits a pure product rounds back up.
    vec3 trail = max(carried * feedbackamount - 1.0 / 255.0, 0.0);
    vec4 image = texture2D(sourceimage, uv);
    gl_FragColor = vec4(max(image.rgb, trail), 1.0);
}
