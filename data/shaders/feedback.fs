#version 120
// Video feedback: the target's last contents, pulled along a field steered by the feed picture
// and turned around the centre by vorticity, mixed with the feed itself and a little noise.
uniform sampler2D sourcetexture;       // the target, read where the field carries it from
uniform sampler2D destinationtexture;  // the target, read in place
uniform sampler2D feedtexture;         // picture or caustics loop that steers and feeds
uniform sampler2D randomtexture;       // one of the noise pictures
uniform float effecttime;
uniform float effectspeed;
uniform float feedpower;
uniform float noisepower;
uniform float vorticity;

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec4 feed = texture2D(feedtexture, uv);
    vec2 steer = (feed.rg - 0.5) * 2.0;
    vec2 fromCentre = uv - 0.5;
    vec2 swirl = vec2(-fromCentre.y, fromCentre.x) * vorticity;
    // A slow breathing of the speed keeps the pattern from settling into a fixed picture.
    float pulse = 0.75 + 0.25 * sin(effecttime);
    vec2 offset = (steer * 0.01 + swirl * 0.05) * effectspeed * pulse;
    vec3 carried = texture2D(sourcetexture, uv - offset).rgb;
    vec3 here = texture2D(destinationtexture, uv).rgb;
    vec2 noiseUv = fract(uv * 3.0 + vec2(effecttime * 0.37, effecttime * 0.61));
    vec3 noise = texture2D(randomtexture, noiseUv).rgb - 0.5;
    vec3 c = mix(here, carried, 0.9) + feed.rgb * feedpower + noise * noisepower;
    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
