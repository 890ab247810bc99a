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
uniform float musicLoudness;    // the song's loudness now (RMS, about 0.05 to 0.35 here)

const float stepLength = 0.003;  // texture coordinates per frame at full speed

// The targets repeat at their edges, so a read past one side would bring back light from the
// other. Reads stay half a texel inside; the feedback pairs are the size of the target written,
// whose texel is one step of the quad's coordinates.
vec2 inside(vec2 p) {
    vec2 halfTexel = 0.5 * abs(vec2(dFdx(gl_TexCoord[0].s), dFdy(gl_TexCoord[0].t)));
    return clamp(p, halfTexel, 1.0 - halfTexel);
}

void main() {
    vec2 uv = gl_TexCoord[0].st;
    // The currents run with the music: slower in its quiet passages, up to half as fast again
    // where it swells, so the snow's trails lengthen with the song.
    float surge = 0.8 + 0.5 * clamp(musicLoudness * 4.0, 0.0, 1.0);
    vec2 flow = (texture2D(flowmap, uv).rg - 0.5) * 2.0 * stepLength * surge;
    vec3 carried = texture2D(sourcefeed, inside(uv - flow)).rgb;
    carried = mix(carried, carried.gbr, 0.06 * coloramount);
    // The constant keeps faint trails from sticking: in 8 bits a pure product rounds back up.
    vec3 trail = max(carried * feedbackamount - 1.0 / 255.0, 0.0);
    vec4 image = texture2D(sourceimage, uv);
    gl_FragColor = vec4(max(image.rgb, trail), 1.0);
}
