#version 120
// Colour flow: last frame's result is carried one step along the flow map and fades a little;
// the new frame is laid over it. Each channel travels a little further than the one before, so
// the trails break into colour fringes.
uniform sampler2D flowmap;      // direction around 0.5 in red and green
uniform sampler2D sourcefeed;   // last frame's flow result
uniform sampler2D sourceimage;  // this frame

const float stepLength = 0.004;  // texture coordinates per frame at full speed
const float decay = 0.965;

// The targets repeat at their edges, so a read past one side would bring back light from the
// other. Reads stay half a texel inside; the feedback pairs are the size of the target written,
// whose texel is one step of the quad's coordinates.
vec2 inside(vec2 p) {
    vec2 halfTexel = 0.5 * abs(vec2(dFdx(gl_TexCoord[0].s), dFdy(gl_TexCoord[0].t)));
    return clamp(p, halfTexel, 1.0 - halfTexel);
}

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec2 flow = (texture2D(flowmap, uv).rg - 0.5) * 2.0 * stepLength;
    vec3 trail = vec3(texture2D(sourcefeed, inside(uv - flow)).r,
                      texture2D(sourcefeed, inside(uv - flow * 1.2)).g,
                      texture2D(sourcefeed, inside(uv - flow * 1.4)).b);
    // The constant keeps faint trails from sticking: in 8 bits a pure product rounds back up.
    trail = max(trail * decay - 1.0 / 255.0, 0.0);
    vec4 image = texture2D(sourceimage, uv);
    gl_FragColor = vec4(max(image.rgb, trail), 1.0);
}
