/*
 * Paints one landscape from a LandscapeDesign onto an RGB canvas, back to front: sky with sun glow
 * and stratus, then each ridge layer with its spruces, the lake and fog bands placed between
 * layers as the design asks, then bare trees and a final shade band. Crest lines for every layer
 * are computed before any ground is painted, so each layer can stop at the rows that nearer layers
 * or the ice will cover. Positions move between pixels and u, v fractions of width and height,
 * with aspect_ keeping distances round the sun circular. Spruces are composed in a TreeSprite
 * first and blended once, so overlapping strokes merge their coverage before touching the canvas.
 * All noise and random draws are seeded from the design and layer seeds, so a design paints
 * identically on every run.
 */
#include "landscape.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "rng.h"

namespace datatools {
namespace {

// The shared palette: cold blue-grey light, a pale warm sun, slate hills and snow.
constexpr Rgb kSkyTop{0.40f, 0.48f, 0.58f};
// Target that skyDarkness pulls towards: it darkens the zenith, and more weakly the mist and the
// clouds.
constexpr Rgb kSkyTopDusk{0.20f, 0.25f, 0.35f};
constexpr Rgb kSkyHorizon{0.86f, 0.87f, 0.88f};
constexpr Rgb kSunGlow{1.00f, 0.90f, 0.76f};
constexpr Rgb kSunDisc{1.00f, 0.98f, 0.92f};
constexpr Rgb kCloud{0.64f, 0.68f, 0.75f};
constexpr Rgb kMist{0.78f, 0.81f, 0.86f};
constexpr Rgb kRidge{0.16f, 0.20f, 0.26f};
constexpr Rgb kSpruce{0.08f, 0.11f, 0.13f};
constexpr Rgb kBark{0.10f, 0.11f, 0.13f};
constexpr Rgb kSnow{0.93f, 0.95f, 0.97f};
constexpr Rgb kSnowShadow{0.66f, 0.73f, 0.84f};
constexpr Rgb kIce{0.72f, 0.79f, 0.86f};

// Everything in pixels; the radius is interpolated linearly along the segment.
struct Segment {
    float x0, y0, x1, y1, r0, r1;  // pixels; radius at each end
};

// A tree composed on its own before it is painted: coverage plus the share of it that is snow.
class TreeSprite {
public:
    // Local box at canvas position (x0, y0); alpha_ and snow_ are row-major and start empty.
    TreeSprite(int x0, int y0, int width, int height)
        : x0_(x0),
          y0_(y0),
          width_(width),
          height_(height),
          alpha_(static_cast<std::size_t>(width) * height, 0.0f),
          snow_(alpha_.size(), 0.0f) {}

    // Paints a tapered stroke of needles over what is there. Where `snowy`, the upper side of the
    // stroke is covered with snow in clumps.
    void stroke(const Segment& s, float opacity, float snowy, std::uint32_t seed) {
        // The 1.3 factor and the extra pixel leave room for the noise fuzz that widens the radius
        // and for the half-pixel soft edge.
        const float reach = std::max(s.r0, s.r1) * 1.3f + 1.0f;
        // The box is shifted into sprite coordinates and clipped to the sprite, so strokes
        // reaching past it are cut off.
        const int xa = std::max(0, static_cast<int>(std::min(s.x0, s.x1) - reach) - x0_);
        const int xb = std::min(width_ - 1, static_cast<int>(std::max(s.x0, s.x1) + reach) - x0_);
        const int ya = std::max(0, static_cast<int>(std::min(s.y0, s.y1) - reach) - y0_);
        const int yb = std::min(height_ - 1, static_cast<int>(std::max(s.y0, s.y1) + reach) - y0_);
        const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
        for (int y = ya; y <= yb; ++y) {
            for (int x = xa; x <= xb; ++x) {
                const float wx = static_cast<float>(x + x0_) + 0.5f, wy = static_cast<float>(y + y0_) + 0.5f;
                const float px = wx - s.x0, py = wy - s.y0;
                // Projection onto the segment, clamped so ends are round caps; (ex, ey) is the
                // offset from the nearest point.
                const float t = clamp01((px * dx + py * dy) / lengthSquared);
                const float ex = px - t * dx, ey = py - t * dy;
                const float fuzz = 0.8f + 0.4f * gradientNoise(wx * 0.45f, wy * 0.45f, seed);
                const float radius = (s.r0 + (s.r1 - s.r0) * t) * fuzz;
                const float distance = std::sqrt(ex * ex + ey * ey);
                // A one-pixel ramp centred on the edge: radius 3 at distance 3 gives 0.5, at 2.5
                // gives 1, at 3.5 gives 0.
                const float a = clamp01(radius - distance + 0.5f) * opacity;
                if (a <= 0.0f) continue;
                float snow = 0.0f;
                // With y growing downwards, ey < 0 means the pixel lies above the stroke's axis,
                // so snow settles only on top; strokes of radius 0.8 px or less stay bare.
                if (snowy > 0.0f && ey < 0.0f && radius > 0.8f) {
                    const float clump = smoothstep(-0.05f, 0.35f, gradientNoise(wx * 0.3f, wy * 0.3f, seed + 31U));
                    // -ey / radius is how far up the stroke's thickness the pixel lies: no snow
                    // below 15 %, full snow from 70 % up.
                    snow = snowy * smoothstep(0.15f, 0.7f, -ey / radius) * clump;
                }
                const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
                // Snow is kept premultiplied by coverage and composited with the same "over" rule
                // as alpha, so get can divide it back out.
                snow_[i] = a * snow + snow_[i] * (1.0f - a);
                // "Over" compositing: two strokes of 0.5 give 0.75, not 1, so overlaps never
                // exceed full coverage.
                alpha_[i] = a + alpha_[i] * (1.0f - a);
            }
        }
    }

    // x and y are canvas coordinates and must lie inside the sprite's box.
    void get(int x, int y, float& alpha, float& snow) const {
        const std::size_t i = static_cast<std::size_t>(y - y0_) * width_ + (x - x0_);
        alpha = alpha_[i];
        // Undoes the premultiplication, giving the snow share of the covered part; uncovered
        // pixels report none.
        snow = alpha_[i] > 0.0f ? snow_[i] / alpha_[i] : 0.0f;
    }

private:
    int x0_, y0_, width_, height_;
    std::vector<float> alpha_, snow_;
};

class LandscapePainter {
public:
    // Only a reference to the design is held, so it must outlive the painter.
    LandscapePainter(const LandscapeDesign& design, int width, int height)
        : d_(design), w_(width), h_(height), aspect_(static_cast<float>(width) / height), canvas_(width, height, 3) {}

    Canvas paint() {
        paintSky();
        std::vector<std::vector<float>> crests;
        // All crests first: hiddenBelow for a layer needs the crests of the layers painted after
        // it.
        for (const RidgeLayer& layer : d_.layers) crests.push_back(crestLine(layer));
        for (std::size_t i = 0; i < d_.layers.size(); ++i) {
            // The ice is painted just before layer lakeAfterLayer, so it mirrors everything
            // already on the canvas and that layer and later ones stand over it.
            if (d_.lake && static_cast<int>(i) == d_.lakeAfterLayer) paintLake();
            paintLayer(d_.layers[i], crests[i], hiddenBelow(crests, i));
            for (const FogBand& band : d_.fogBands) {
                if (band.afterLayer == static_cast<int>(i)) paintFogBand(band);
            }
        }
        // A lakeAfterLayer at or beyond the layer count puts the ice after every layer.
        if (d_.lake && d_.lakeAfterLayer >= static_cast<int>(d_.layers.size())) paintLake();
        for (const BareTree& tree : d_.bareTrees) paintBareTree(tree);
        paintShade();
        // The canvas is moved out, so paint is meant to be called once per painter.
        return std::move(canvas_);
    }

private:
    // u and v sample pixel centres as fractions of width and height, both in (0, 1).
    float u(float x) const { return (x + 0.5f) / w_; }
    float v(float y) const { return (y + 0.5f) / h_; }
    // Pixel sizes in this file are tuned for a picture 1024 pixels high and scale with the height.
    float pixelScale() const { return h_ / 1024.0f; }

    // Horizontal offset is multiplied by the aspect so distance is in units of picture height and
    // the sun stays round.
    float sunDistance(float pu, float pv) const {
        const float du = (pu - d_.sunU) * aspect_;
        const float dv = pv - d_.sunV;
        return std::sqrt(du * du + dv * dv);
    }
    float glow(float pu, float pv) const {
        const float dist = sunDistance(pu, pv);
        // A tight core falling to 1/e at 0.08 of the height plus a wide halo at 0.38: at the sun's
        // centre glow is 0.9 × sunStrength.
        return d_.sunStrength * (0.55f * std::exp(-dist / 0.08f) + 0.35f * std::exp(-dist / 0.38f));
    }
    Rgb mistAt(float pu, float pv) const {
        // At full dusk the mist moves 35 % of the way to the dusk sky colour before the sun warms
        // it.
        const Rgb mist = mix(kMist, kSkyTopDusk, d_.skyDarkness * 0.35f);
        return mix(mist, kSunGlow, clamp01(glow(pu, pv) * 0.6f));
    }

    void paintSky() {
        // skyDarkness 0 keeps the day zenith, 1 gives the dusk zenith; the horizon only warms by a
        // quarter of that.
        const Rgb top = mix(kSkyTop, kSkyTopDusk, d_.skyDarkness);
        const Rgb horizon = mix(kSkyHorizon, kSunGlow, d_.skyDarkness * 0.25f);
        const FractalSettings cloudNoise{6, 2.0f, 0.55f};
        for (int y = 0; y < h_; ++y) {
            const float pv = v(static_cast<float>(y));
            // t reaches 1 at the horizon and stays there; the 0.75 power brings the horizon colour
            // in sooner, t = 0.5 becoming about 0.59.
            const float t = clamp01(pv / d_.horizonV);
            const Rgb gradient = mix(top, horizon, std::pow(t, 0.75f));
            // Clouds thin out over the last quarter of the sky above the horizon and are gone
            // below it.
            const float cloudFade = 1.0f - smoothstep(d_.horizonV * 0.75f, d_.horizonV, pv);
            for (int x = 0; x < w_; ++x) {
                const float pu = u(static_cast<float>(x));
                const float g = glow(pu, pv);
                Rgb sky = mix(gradient, kSunGlow, clamp01(g));
                // Thin stratus: stretched wide, lit warm near the sun.
                const float n = fractalNoise(pu * aspect_ * 2.2f, pv * 10.0f, d_.seed + 11U, cloudNoise);
                // clouds shifts the noise threshold (0.5 is neutral, 0.7 adds 0.12) and also caps
                // density at 0.35 + 0.4 × clouds.
                const float density =
                    smoothstep(0.0f, 0.5f, n + (d_.clouds - 0.5f) * 0.6f) * cloudFade * (0.35f + 0.4f * d_.clouds);
                // Clouds darken at dusk by half as much as the zenith and turn warm near the sun,
                // a little less than the open sky does.
                const Rgb cloud = mix(mix(kCloud, kSkyTopDusk, d_.skyDarkness * 0.5f), kSunGlow, clamp01(g * 0.9f));
                sky = mix(sky, cloud, density);
                const float dist = sunDistance(pu, pv);
                // The disc has a soft edge, solid inside 0.8 of sunRadius and gone beyond 1.1.
                const float disc = 1.0f - smoothstep(d_.sunRadius * 0.8f, d_.sunRadius * 1.1f, dist);
                // A sunStrength above 1 does not brighten the disc further, and a full cloud veils
                // up to 70 % of it.
                sky = mix(sky, kSunDisc, disc * clamp01(d_.sunStrength) * 0.85f * (1.0f - density * 0.7f));
                canvas_.setRgb(x, y, sky);
            }
        }
    }

    // Crest line of a layer per column, in pixels from the top.
    std::vector<float> crestLine(const RidgeLayer& layer) const {
        // One crest row per column, returned as a float so edges can be antialiased.
        std::vector<float> profile(static_cast<std::size_t>(w_));
        const FractalSettings hills{6, 2.0f, 0.5f};
        const FractalSettings peaks{5, 2.05f, 0.42f};
        for (int x = 0; x < w_; ++x) {
            const float pu = u(static_cast<float>(x));
            // sharpness blends the rounded fractal hills (0) towards ridged peaks (1).
            const float rounded = 0.5f + 0.5f * fractalNoise(pu * layer.frequency, 0.37f, layer.seed, hills);
            const float sharp = ridgedNoise(pu * layer.frequency * 0.8f, 0.71f, layer.seed + 5U, peaks);
            profile[static_cast<std::size_t>(x)] = rounded + (sharp - rounded) * layer.sharpness;
        }
        // A light blur keeps single-column spikes from standing up like needles.
        std::vector<float> smooth(profile.size());
        // Blur radius grows with width: 1 below 1400 columns, 2 from 1400 to 2099.
        const int radius = std::max(1, w_ / 700);
        for (int x = 0; x < w_; ++x) {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k)
                sum += profile[static_cast<std::size_t>(std::clamp(x + k, 0, w_ - 1))];
            smooth[static_cast<std::size_t>(x)] = sum / (2 * radius + 1);
        }
        // Min and max of the smoothed profile stretch it to 0 … 1, so each layer always spans its
        // whole amplitude; the 1e-4 floor avoids dividing by zero on a flat line.
        const auto [low, high] = std::minmax_element(smooth.begin(), smooth.end());
        const float lo = *low, range = std::max(*high - *low, 1e-4f);
        // The highest point lands at baseV - amplitude, the lowest at baseV: baseV 0.5, amplitude
        // 0.16 and h_ 1000 give crest rows from 340 to 500.
        for (float& p : smooth) p = (layer.baseV - layer.amplitude * (p - lo) / range) * h_;
        return smooth;
    }

    // How squarely the slope under each column of the crest faces the sun: 0 away, 1 towards.
    std::vector<float> sunFacing(const std::vector<float>& crest) const {
        std::vector<float> facing(crest.size());
        // The slope is measured across 2 × reach columns, at least 4, clamped at the picture's
        // edges.
        const int reach = std::max(2, w_ / 300);
        for (int x = 0; x < w_; ++x) {
            const float left = crest[static_cast<std::size_t>(std::max(0, x - reach))];
            const float right = crest[static_cast<std::size_t>(std::min(w_ - 1, x + reach))];
            const float slope = (right - left) / (2.0f * reach);  // > 0: the ground falls to the right
            // If the sun lies left of the column, ground falling to the right faces away and
            // darkens; a flat crest gives 0.5, and a slope of about 0.42 already saturates at 0 or
            // 1.
            const float towardsSun = d_.sunU < u(static_cast<float>(x)) ? -slope : slope;
            facing[static_cast<std::size_t>(x)] = clamp01(0.5f + 1.2f * towardsSun);
        }
        return facing;
    }

    // Haze over distant layers and mist rising from the foot of every layer.
    Rgb fogged(const RidgeLayer& layer, const Rgb& colour, float pu, float pv, float belowCrest) const {
        const Rgb mist = mistAt(pu, pv);
        // depth 1 means nearest: it gets no haze, depth 0 gets 88 % mist, depth 0.5 about 38 %.
        const float haze = 0.88f * std::pow(1.0f - layer.depth, 1.2f);
        Rgb c = mix(colour, mist, haze);
        // Foot mist thickens with distance below the crest, reaching full strength 0.05 to 0.17 of
        // the height down, deeper for nearer layers.
        const float depthOfFog = 0.05f + 0.12f * layer.depth;
        const float wisps = 0.65f + 0.35f * fractalNoise(pu * aspect_ * 3.0f, pv * 22.0f, layer.seed + 91U);
        const float foot = layer.fog * smoothstep(0.0f, depthOfFog, belowCrest) * wisps;
        return mix(c, mist, clamp01(foot));
    }

    Rgb groundColour(const RidgeLayer& layer, float pu, float pv, float belowCrest, float facing) const {
        const float texture = 0.5f + 0.5f * fractalNoise(pu * aspect_ * 24.0f, pv * 24.0f, layer.seed + 3U);
        // Slopes near the crest are lit or shaded by the sun; deeper down the shape is lost in mist.
        const float nearCrest = std::exp(-belowCrest / 0.06f);
        // sharpness also weights the shading, so rounded hills with sharpness 0 stay evenly lit at
        // 0.5.
        const float light = 0.5f + (facing - 0.5f) * nearCrest * layer.sharpness;
        Rgb c = scale(kRidge, (0.8f + 0.45f * texture) * (0.8f + 0.4f * light));
        // The crest catches the sky's light.
        c = mix(c, kMist, 0.25f * (1.0f - smoothstep(0.0f, 0.006f, belowCrest)));
        if (layer.crestSnow > 0.0f) {
            // Snow covers the heights and reaches down the gullies in ragged tongues.
            const float patches = fractalNoise(pu * aspect_ * 9.0f, pv * 11.0f, layer.seed + 17U);
            const float depthOfSnow = 0.03f + 0.12f * layer.crestSnow;
            // cover starts at 1.2 × crestSnow on the crest and falls with depth; the noise term
            // pushes it over or under the 0.45 … 0.6 threshold in ragged tongues.
            const float cover = layer.crestSnow * (1.2f - belowCrest / depthOfSnow) + 0.55f * patches;
            const float snow = smoothstep(0.45f, 0.6f, cover);
            const Rgb lit = mix(kSnowShadow, kSnow, clamp01(0.25f + 0.75f * light + 0.15f * (texture - 0.5f)));
            c = mix(c, lit, snow);
        }
        if (layer.groundSnow > 0.0f) {
            const float drift = 0.5f + 0.5f * fractalNoise(pu * aspect_ * 5.0f, pv * 18.0f, layer.seed + 23U);
            const Rgb snow = mix(kSnowShadow, kSnow, smoothstep(0.25f, 0.75f, drift));
            // groundSnow 1 nearly buries the ground, drift still leaving up to 20 % of its own
            // shade.
            c = mix(c, snow, clamp01(layer.groundSnow * (0.8f + 0.2f * drift)));
        }
        return c;
    }

    // Per column, the row from which nearer layers (or the ice of the lake) cover layer `index`
    // completely, so its ground need not be painted there.
    std::vector<int> hiddenBelow(const std::vector<std::vector<float>>& crests, std::size_t index) const {
        // h_ means the column is painted to the bottom.
        std::vector<int> limit(static_cast<std::size_t>(w_), h_);
        // Only layers painted before the ice can be hidden by it.
        const bool lakeCovers = d_.lake && static_cast<int>(index) < d_.lakeAfterLayer;
        // The loop runs one step past the last crest so the lake limit is still applied to the
        // nearest layer, which has no later crest.
        for (std::size_t later = index + 1; later <= crests.size(); ++later) {
            for (int x = 0; x < w_; ++x) {
                int& row = limit[static_cast<std::size_t>(x)];
                if (later < crests.size())
                    row = std::min(row, static_cast<int>(crests[later][static_cast<std::size_t>(x)]) + 2);
                if (lakeCovers) row = std::min(row, static_cast<int>(d_.lakeV * h_) + 1);
            }
        }
        return limit;
    }

    void paintLayer(const RidgeLayer& layer, const std::vector<float>& crest, const std::vector<int>& hidden) {
        const std::vector<float> facing = sunFacing(crest);
        for (int x = 0; x < w_; ++x) {
            const float top = crest[static_cast<std::size_t>(x)];
            const float pu = u(static_cast<float>(x));
            // Starting one row above the crest catches the partly covered edge row.
            for (int y = std::max(0, static_cast<int>(top) - 1); y < hidden[static_cast<std::size_t>(x)]; ++y) {
                // Coverage is y + 1 - top: a crest at 100.3 gives row 99 nothing, row 100 0.7 and
                // row 101 full.
                const float coverage = clamp01(static_cast<float>(y) + 0.5f - top + 0.5f);
                if (coverage <= 0.0f) continue;
                const float pv = v(static_cast<float>(y));
                // belowCrest is in fractions of the picture height, 0 at the crest.
                const float belowCrest = pv - top / h_;
                const Rgb ground = groundColour(layer, pu, pv, belowCrest, facing[static_cast<std::size_t>(x)]);
                canvas_.blendRgb(x, y, fogged(layer, ground, pu, pv, belowCrest), coverage);
            }
        }
        paintSpruces(layer, crest);
    }

    void paintSpruces(const RidgeLayer& layer, const std::vector<float>& crest) {
        // treeDensity is trees per 100 columns: 6 on a picture 1920 wide gives 115 trees.
        const int count = static_cast<int>(layer.treeDensity * w_ / 100.0f);
        if (count <= 0) return;
        struct Tree {
            float x, baseY, height;
            std::uint32_t seed;
        };
        std::vector<Tree> trees;
        // Seeded from the layer seed, so the same design grows the same forest.
        Rng rng(layer.seed * 7919ULL + 3);
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(rng.unit() * w_);
            const float drop = static_cast<float>(rng.unit());
            const float crestY = crest[static_cast<std::size_t>(std::clamp(static_cast<int>(x), 0, w_ - 1))];
            // Squaring drop crowds trees near the crest; each base sits at least two scaled pixels
            // below it, down to treeSpread of the height.
            const float baseY = crestY + 2.0f * pixelScale() + drop * drop * layer.treeSpread * h_;
            const float height = layer.treeHeight * pixelScale() * static_cast<float>(0.6 + 0.8 * rng.unit());
            // The draw order x, drop, height, seed fixes every tree; reordering the draws changes
            // the whole forest.
            trees.push_back({x, baseY, height, static_cast<std::uint32_t>(rng.next())});
        }
        // Trees lower on the slope stand nearer: paint them last.
        std::stable_sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.baseY < b.baseY; });
        for (const Tree& tree : trees) {
            const float crestY = crest[static_cast<std::size_t>(std::clamp(static_cast<int>(tree.x), 0, w_ - 1))];
            paintSpruce(layer, tree.x, tree.baseY, tree.height, tree.seed, crestY);
        }
    }

    // A spruce, built from its branches: whorls of drooping, needle-fuzzy boughs around a thin
    // leader, narrowing to a spire, with snow lying on the upper side of the boughs. The tree is
    // composed in its own small buffer first, so overlapping boughs do not darken each other's edges.
    void paintSpruce(const RidgeLayer& layer, float cx, float baseY, float height, std::uint32_t seed, float crestY) {
        const float topY = baseY - height;
        // The crown is 0.17 to 0.22 of the height wide on each side.
        const float halfWidth = height * (0.17f + 0.05f * hashUnit(3, 4, seed));
        // The margin of 1.25 × halfWidth covers boughs drawn up to 1.15 × halfWidth long plus
        // their thickness.
        const int x0 = std::max(0, static_cast<int>(cx - halfWidth * 1.25f) - 2);
        const int x1 = std::min(w_ - 1, static_cast<int>(cx + halfWidth * 1.25f) + 2);
        const int y0 = std::max(0, static_cast<int>(topY) - 2);
        const int y1 = std::min(h_ - 1, static_cast<int>(baseY) + 1);
        // A tree wholly outside the canvas has an empty box and is skipped.
        if (x1 < x0 || y1 < y0) return;
        TreeSprite sprite(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        // Only trees taller than 18 px carry snow; smaller ones would show it as noise.
        const bool snowy = height > 18.0f;
        // About one whorl per 7 px, between 5 and 22: a 70 px tree gets 10 whorls, so 20 bough
        // levels.
        const int whorls = std::clamp(static_cast<int>(height / 7.0f), 5, 22);
        Rng rng(seed);
        // The leader, from the tip to the ground.
        sprite.stroke({cx, topY, cx, baseY, 0.5f + height * 0.006f, 0.6f + height * 0.014f}, 1.0f, 0.0f, seed);
        // Twice as many levels as whorls, odd ones a shorter, thinner minor whorl between the full
        // ones.
        for (int k = 0; k < whorls * 2; ++k) {
            const float f = (k + 1.0f) / (whorls * 2.0f);
            const float y =
                topY + height * (0.04f + 0.9f * f) + static_cast<float>(rng.between(-0.25, 0.25)) * height / whorls;
            const bool minor = k % 2 == 1;
            const float spacing = height * 0.9f / whorls;
            for (int side = -1; side <= 1; side += 2) {
                const float length =
                    halfWidth * std::pow(f, 0.9f) * static_cast<float>(rng.between(0.8, 1.15)) * (minor ? 0.75f : 1.0f);
                const float droop = static_cast<float>(rng.between(0.25, 0.45));
                const float thickness = spacing * (minor ? 0.35f : 0.5f) + 0.4f;
                float px = cx, py = y;
                constexpr int kPieces = 4;
                for (int p = 1; p <= kPieces; ++p) {
                    const float t = static_cast<float>(p) / kPieces;
                    const float nx = cx + side * length * t;
                    // The bough first rises slightly, then droops: at its end it has dropped
                    // (droop - 0.12) × length.
                    const float ny = y + length * (-0.12f * t + droop * t * t);
                    // Each piece's start radius equals the previous piece's end, tapering from the
                    // full thickness at the leader to 0.4 of it at the tip.
                    const float r0 = thickness * (1.0f - 0.6f * (t - 1.0f / kPieces));
                    const float r1 = thickness * (1.0f - 0.6f * t);
                    // seed + k gives each level its own needle fuzz and snow clumps.
                    sprite.stroke({px, py, nx, ny, r0, r1}, 1.0f, snowy ? 1.0f : 0.0f, seed + k);
                    px = nx;
                    py = ny;
                }
            }
        }
        const Rgb snowTone = mix(kSnowShadow, kSnow, 0.3f);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float alpha = 0.0f, snow = 0.0f;
                sprite.get(x, y, alpha, snow);
                if (alpha <= 0.0f) continue;
                const Rgb colour = mix(kSpruce, snowTone, snow);
                // Pixels above the crest count as on it, so tree tops get only haze and no foot
                // mist.
                const float belowCrest = (static_cast<float>(y) - crestY) / h_;
                canvas_.blendRgb(x, y,
                                 fogged(layer, colour, u(static_cast<float>(x)), v(static_cast<float>(y)),
                                        std::max(belowCrest, 0.0f)),
                                 alpha);
            }
        }
    }

    void paintFogBand(const FogBand& band) {
        for (int y = 0; y < h_; ++y) {
            const float pv = v(static_cast<float>(y));
            // The band is Gaussian in v, falling to 1/e of amount at one width from its centre.
            const float z = (pv - band.v) / band.width;
            const float profile = band.amount * std::exp(-z * z);
            // Rows where the band is under 0.002 are skipped whole.
            if (profile < 0.002f) continue;
            for (int x = 0; x < w_; ++x) {
                const float pu = u(static_cast<float>(x));
                // afterLayer is mixed into the seed so bands share no pattern.
                const float n = fractalNoise(pu * aspect_ * 1.6f, pv * 16.0f, d_.seed + 77U + band.afterLayer);
                const float a = profile * (0.55f + 0.45f * n);
                canvas_.blendRgb(x, y, mistAt(pu, pv), a);
            }
        }
    }

    // Ice below lakeV mirrors what stands above it, blurred by frost and streaked with snow.
    void paintLake() {
        const int lakeY = static_cast<int>(d_.lakeV * h_);
        // A copy, so the reflection reads the picture as it was above the shore while rows below
        // are overwritten.
        const Canvas above = canvas_;
        for (int y = lakeY; y < h_; ++y) {
            const float pv = v(static_cast<float>(y));
            // 0 at the shore, 1 at the bottom edge; the floor avoids dividing by zero for a shore
            // at the very bottom.
            const float fromShore = (pv - d_.lakeV) / std::max(1.0f - d_.lakeV, 0.01f);
            for (int x = 0; x < w_; ++x) {
                const float pu = u(static_cast<float>(x));
                const float ripple = fractalNoise(pu * aspect_ * 2.0f, pv * 90.0f, d_.seed + 5U);
                const int sx = std::clamp(x + static_cast<int>(ripple * 6.0f * pixelScale()), 0, w_ - 1);
                // Mirrored about the shore: row lakeY reads lakeY - 1, row lakeY + 5 reads lakeY -
                // 6, shifted by the ripple and kept above the shore.
                const int sy = std::clamp(2 * lakeY - y - 1 + static_cast<int>(ripple * 3.0f), 0, lakeY - 1);
                Rgb c = scale(above.rgb(sx, sy), 0.92f);
                // Ice tint rises from 30 % at the shore to 65 % at the bottom.
                c = mix(c, kIce, 0.3f + 0.35f * fromShore);
                const float streak =
                    smoothstep(0.15f, 0.6f, fractalNoise(pu * aspect_ * 3.0f, pv * 60.0f, d_.seed + 9U));
                c = mix(c, kSnow, streak * (0.25f + 0.35f * fromShore));
                canvas_.setRgb(x, y, c);
            }
        }
    }

    void paintShade() {
        const ShadeBand& band = d_.shade;
        if (band.darkness <= 0.0f) return;
        // The floor keeps the smoothstep edges from collapsing to zero width.
        const float feather = std::max(band.feather, 1e-4f);
        for (int y = 0; y < h_; ++y) {
            const float pv = v(static_cast<float>(y));
            // Strength rises over the feather above top, holds between top and bottom, and fades
            // over the feather below bottom.
            const float strength = band.darkness * smoothstep(band.top - feather, band.top, pv) *
                                   (1.0f - smoothstep(band.bottom, band.bottom + feather, pv));
            if (strength <= 0.0f) continue;
            // Red is darkened most and blue least, so the shadow turns cool: strength 0.5 keeps
            // (0.5, 0.525, 0.575).
            const Rgb keep{1.0f - strength, 1.0f - strength * 0.95f, 1.0f - strength * 0.85f};
            for (int x = 0; x < w_; ++x) {
                const Rgb c = canvas_.rgb(x, y);
                canvas_.setRgb(x, y, {c.r * keep.r, c.g * keep.g, c.b * keep.b});
            }
        }
    }

    // A bare birch: a leader that bends as it grows and sends off thinner side branches, which
    // do the same, down to twigs finer than a pixel.
    void growBranch(std::vector<Segment>& segments, Rng& rng, float x, float y, float angle, float length, float radius,
                    int depth) const {
        // Four pieces per branch, the radius tapering to 55 % over them.
        constexpr int kPieces = 4;
        const float piece = length / kPieces;
        const float endRadius = radius * 0.55f;
        // Side branches alternate sides, starting on a random one.
        int side = rng.index(2) == 0 ? -1 : 1;
        for (int k = 0; k < kPieces; ++k) {
            const float r0 = radius + (endRadius - radius) * k / kPieces;
            const float r1 = radius + (endRadius - radius) * (k + 1) / kPieces;
            angle += static_cast<float>(rng.between(-0.14, 0.14));
            // Outer branches sag under their own weight.
            angle += 0.05f * (angle > 0.0f ? 1.0f : -1.0f) * (6 - depth) / 6.0f;
            const float nx = x + std::sin(angle) * piece;
            const float ny = y - std::cos(angle) * piece;
            segments.push_back({x, y, nx, ny, r0, r1});
            x = nx;
            y = ny;
            // Side shoots leave only after the first piece and while the radius exceeds 0.25 px,
            // which with depth bounds the recursion.
            if (depth > 0 && k >= 1 && r1 > 0.25f) {
                const float branchAngle = angle + side * static_cast<float>(rng.between(0.5, 1.05));
                growBranch(segments, rng, x, y, branchAngle, length * static_cast<float>(rng.between(0.4, 0.6)),
                           r1 * 0.65f, depth - 1);
                side = -side;
            }
        }
        // The branch continues past its end at 70 % of its length, so a leader keeps growing.
        if (depth > 0 && endRadius > 0.25f) {
            growBranch(segments, rng, x, y, angle + static_cast<float>(rng.between(-0.2, 0.2)), length * 0.7f,
                       endRadius, depth - 1);
        }
    }

    void paintBareTree(const BareTree& tree) {
        std::vector<Segment> segments;
        Rng rng(tree.seed);
        // The trunk is 0.42 of the tree's height fraction times h_ long, its base radius 2.8 % of
        // that.
        const float trunkLength = tree.height * h_ * 0.42f;
        growBranch(segments, rng, tree.u * w_, tree.v * h_, static_cast<float>(rng.between(-0.06, 0.06)), trunkLength,
                   trunkLength * 0.028f, 5);
        // fogged reads only depth, fog and seed from a layer; here belowCrest is passed as 0
        // below, so only the depth haze applies.
        const RidgeLayer air{0.0f, 0.0f, 1.0f, 0.0f, tree.depth, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, tree.seed};
        for (const Segment& s : segments) {
            // r0 bounds the box because radii only taper along a branch.
            const int x0 = std::max(0, static_cast<int>(std::min(s.x0, s.x1) - s.r0 - 2));
            const int x1 = std::min(w_ - 1, static_cast<int>(std::max(s.x0, s.x1) + s.r0 + 2));
            const int y0 = std::max(0, static_cast<int>(std::min(s.y0, s.y1) - s.r0 - 2));
            const int y1 = std::min(h_ - 1, static_cast<int>(std::max(s.y0, s.y1) + s.r0 + 2));
            const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
            const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f - s.x0, py = static_cast<float>(y) + 0.5f - s.y0;
                    const float t = clamp01((px * dx + py * dy) / lengthSquared);
                    const float ex = px - t * dx, ey = py - t * dy;
                    const float radius = s.r0 + (s.r1 - s.r0) * t;
                    const float coverage = clamp01(radius - std::sqrt(ex * ex + ey * ey) + 0.5f);
                    if (coverage <= 0.0f) continue;
                    const float pu = u(static_cast<float>(x)), pv = v(static_cast<float>(y));
                    canvas_.blendRgb(x, y, fogged(air, kBark, pu, pv, 0.0f), coverage);
                }
            }
        }
    }

    const LandscapeDesign& d_;
    int w_;
    int h_;
    float aspect_;
    Canvas canvas_;
};

}  // namespace

// Builds a painter and paints once, returning a three-channel RGB canvas of the given size.
Canvas renderLandscape(const LandscapeDesign& design, int width, int height) {
    return LandscapePainter(design, width, height).paint();
}

}  // namespace datatools
