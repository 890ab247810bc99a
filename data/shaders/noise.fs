#version 120
// A thin film of grain over the whole frame: one random grey per window pixel, moved every frame
// by noiseoffset, blended at noisepower.
uniform vec2 noiseoffset;  // in [0, 1], new every frame
uniform float noisepower;

float hash(vec2 p) {
    // Arithmetic rather than the usual sine trick: it stays even at large pixel coordinates.
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x * 43.7585453);
}

void main() {
    vec2 cell = floor(gl_FragCoord.xy) + floor(noiseoffset * 4096.0);
    float grain = (hash(cell) + hash(cell + 17.0)) * 0.5;
    gl_FragColor = vec4(vec3(grain), noisepower);
}
