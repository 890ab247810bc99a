#version 120
// Pulls the three colour channels apart by small random offsets that change every frame and
// lays film grain over the result.
uniform sampler2D tex0;      // the frame
uniform sampler2D noisetex;  // one of the noise pictures
uniform vec2 noise_r;        // per-channel offsets in texture coordinates
uniform vec2 noise_g;
uniform vec2 noise_b;
uniform float noisepower;

void main() {
    vec2 uv = gl_TexCoord[0].st;
    // The offsets are all positive; mirror them so the channels drift apart in three directions.
    float r = texture2D(tex0, uv + noise_r).r;
    float g = texture2D(tex0, uv - noise_g).g;
    float b = texture2D(tex0, uv + vec2(noise_b.x, -noise_b.y)).b;
    float a = texture2D(tex0, uv).a;
    // The noise picture is sampled at a jittered offset so the grain never stands still.
    float grain = texture2D(noisetex, fract(uv * 3.0 + (noise_r + noise_g + noise_b) * 37.0)).r - 0.5;
    gl_FragColor = vec4(vec3(r, g, b) + grain * noisepower, a);
}
