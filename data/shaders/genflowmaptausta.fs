#version 120
// Flow field for the background: wide, slow currents that drift the pictures and the snow.
// The field is the curl of a sum of travelling waves, so it swirls without sources or sinks and
// the advected picture neither piles up nor thins out. Red and green hold the direction around
// 0.5 (full speed at 0 and 1), blue the speed.
uniform float effecttime;

float potential(vec2 p, float t) {
    return sin(p.x * 3.1 + t * 0.7) * cos(p.y * 2.3 - t * 0.5)
         + 0.5 * sin(p.y * 5.3 + t * 1.1 + sin(p.x * 1.7 + t * 0.3))
         + 0.25 * cos((p.x + p.y) * 7.1 - t * 1.3);
}

void main() {
    const float scale = 1.2;
    const float speed = 0.35;
    const float h = 0.002;
    vec2 p = gl_TexCoord[0].st * scale;
    float t = effecttime * speed;
    float dx = potential(p + vec2(h, 0.0), t) - potential(p - vec2(h, 0.0), t);
    float dy = potential(p + vec2(0.0, h), t) - potential(p - vec2(0.0, h), t);
    vec2 flow = vec2(dy, -dx) / (2.0 * h) / 6.0;
    // A gentle sideways current underneath, so the background smears along the camera's pan.
    flow += vec2(0.25, 0.05 * sin(effecttime * 0.2));
    flow = clamp(flow, -1.0, 1.0);
    gl_FragColor = vec4(flow * 0.5 + 0.5, length(flow), 1.0);
}
