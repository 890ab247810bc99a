#version 120
// One vertical gaussian blur pass of the glow. blurscale is the distance between its nine taps
// in texture coordinates; bluralpha scales the result, so repeated passes can fade or build up.
uniform sampler2D tex;
uniform float blurscale;
uniform float bluralpha;

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec2 stepSize = vec2(0.0, blurscale);
    vec4 sum = texture2D(tex, uv) * 0.2270270270;
    sum += (texture2D(tex, uv + stepSize) + texture2D(tex, uv - stepSize)) * 0.1945945946;
    sum += (texture2D(tex, uv + 2.0 * stepSize) + texture2D(tex, uv - 2.0 * stepSize)) * 0.1216216216;
    sum += (texture2D(tex, uv + 3.0 * stepSize) + texture2D(tex, uv - 3.0 * stepSize)) * 0.0540540541;
    sum += (texture2D(tex, uv + 4.0 * stepSize) + texture2D(tex, uv - 4.0 * stepSize)) * 0.0162162162;
    gl_FragColor = sum * bluralpha;
}
