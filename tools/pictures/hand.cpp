#include "hand.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"

namespace datatools {
namespace {

struct Point {
    float x, y;
};

// A limb piece: a capsule from a to b whose radius tapers from ra to rb.
struct Capsule {
    Point a, b;
    float ra, rb;
};

float capsuleDistance(const Capsule& c, Point p, float* along = nullptr) {
    const float dx = c.b.x - c.a.x, dy = c.b.y - c.a.y;
    const float t = clamp01(((p.x - c.a.x) * dx + (p.y - c.a.y) * dy) / std::max(dx * dx + dy * dy, 1e-9f));
    if (along) *along = t;
    const float ex = p.x - c.a.x - t * dx, ey = p.y - c.a.y - t * dy;
    return std::sqrt(ex * ex + ey * ey) - (c.ra + (c.rb - c.ra) * t);
}

// Polynomial smooth minimum: joins shapes with a fillet of width k, like flesh between bones.
float smoothMin(float a, float b, float k) {
    const float h = clamp01(0.5f + 0.5f * (b - a) / k);
    return b + (a - b) * h - k * h * (1.0f - h);
}

struct Finger {
    Point base;
    float angle;  // radians from straight up, positive leaning left
    float length;
    float radius;
    float curl;  // extra lean per joint
};

// The hand in a frame where the picture spans -1 … 1, y up.
class HandShape {
public:
    HandShape() {
        const Finger fingers[] = {
            {{-0.205f, 0.16f}, 0.17f, 0.50f, 0.074f, 0.05f},   // index
            {{-0.07f, 0.20f}, 0.04f, 0.57f, 0.078f, 0.03f},    // middle
            {{0.07f, 0.18f}, -0.09f, 0.53f, 0.074f, -0.02f},   // ring
            {{0.195f, 0.12f}, -0.26f, 0.41f, 0.064f, -0.05f},  // little
        };
        for (const Finger& f : fingers) addFinger(f);
        // The thumb reaches out to the left from the heel of the hand.
        Point p{-0.2f, -0.28f};
        float angle = 1.0f;
        const float lengths[] = {0.24f, 0.2f, 0.17f};
        const float radii[] = {0.1f, 0.085f, 0.075f, 0.062f};
        for (int k = 0; k < 3; ++k) {
            const Point q{p.x - std::sin(angle) * lengths[k], p.y + std::cos(angle) * lengths[k]};
            bones_.push_back({p, q, radii[k], radii[k + 1]});
            if (k > 0) joints_.push_back({q, angle});
            p = q;
            angle -= 0.28f;
        }
        palm_ = {{0.0f, -0.05f}, {0.0f, -0.3f}, 0.27f, 0.24f};
        wrist_ = {{0.0f, -0.35f}, {0.0f, -1.2f}, 0.2f, 0.19f};
    }

    // Signed distance to the outline: negative inside.
    float distance(Point p) const {
        float d = capsuleDistance(palm_, p);
        d = smoothMin(d, capsuleDistance(wrist_, p), 0.12f);
        for (const Capsule& bone : bones_) d = smoothMin(d, capsuleDistance(bone, p), 0.035f);
        return d;
    }

    // Distance to the nearest crease line: across each finger joint, and the palm's three lines.
    float creaseDistance(Point p) const {
        float best = 1e9f;
        for (const Joint& joint : joints_) {
            // A short arc across the finger, perpendicular to it.
            const float cx = std::cos(joint.angle), sx = std::sin(joint.angle);
            const float across = (p.x - joint.at.x) * cx + (p.y - joint.at.y) * sx;
            const float alongFinger = -(p.x - joint.at.x) * sx + (p.y - joint.at.y) * cx;
            const float halfWidth = 0.045f;
            if (std::fabs(across) > halfWidth) continue;
            const float bow = 0.25f * across * across / halfWidth;
            best = std::min(best, std::fabs(alongFinger - bow));
        }
        for (const Capsule& line : palmLines_) best = std::min(best, capsuleDistance(line, p));
        return best;
    }

private:
    struct Joint {
        Point at;
        float angle;
    };

    void addFinger(const Finger& f) {
        const float share[] = {0.45f, 0.31f, 0.24f};
        Point p = f.base;
        float angle = f.angle;
        float radius = f.radius;
        for (int k = 0; k < 3; ++k) {
            const float length = f.length * share[k];
            const Point q{p.x - std::sin(angle) * length, p.y + std::cos(angle) * length};
            const float next = radius * 0.9f;
            bones_.push_back({p, q, radius, next});
            if (k < 2) joints_.push_back({q, angle});
            p = q;
            radius = next;
            angle += f.curl;
        }
        joints_.push_back({{f.base.x - std::sin(f.angle) * 0.02f, f.base.y + 0.02f}, f.angle});
    }

    Capsule palm_{};
    Capsule wrist_{};
    std::vector<Capsule> bones_;
    std::vector<Joint> joints_;
    // Heart, head and life lines: curves traced as chains of short strokes of zero width.
    std::vector<Capsule> palmLines_ = [] {
        std::vector<Capsule> lines;
        const Point curves[][3] = {
            {{0.24f, 0.03f}, {0.05f, 0.02f}, {-0.16f, 0.11f}},       // heart line, rising to the index finger
            {{0.22f, -0.09f}, {0.0f, -0.08f}, {-0.2f, -0.01f}},      // head line
            {{-0.19f, -0.01f}, {-0.07f, -0.16f}, {-0.06f, -0.37f}},  // life line, round the heel of the thumb
        };
        for (const auto& c : curves) {
            constexpr int kSteps = 12;
            Point previous = c[0];
            for (int i = 1; i <= kSteps; ++i) {
                const float t = static_cast<float>(i) / kSteps, r = 1.0f - t;
                const Point next{r * r * c[0].x + 2 * r * t * c[1].x + t * t * c[2].x,
                                 r * r * c[0].y + 2 * r * t * c[1].y + t * t * c[2].y};
                lines.push_back({previous, next, 0.0f, 0.0f});
                previous = next;
            }
        }
        return lines;
    }();
};

}  // namespace

Canvas handDrawing(int size, std::uint32_t seed) {
    Canvas canvas(size, size, 4);
    const HandShape hand;
    constexpr float kZoom = 1.12f;
    const float step = 2.0f / size;
    const float pixel = step / kZoom;  // one pixel in the hand's own units
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The hand fills the frame a little more than the -1 … 1 frame it is described in.
            const float frameY = 1.0f - (static_cast<float>(y) + 0.5f) * step;
            const Point p{((static_cast<float>(x) + 0.5f) * step - 1.0f) / kZoom, frameY / kZoom + 0.04f};
            const float d = hand.distance(p);
            // Fades out over the forearm so the hand seems to come out of nothing.
            const float wrist = smoothstep(-0.97f, -0.4f, frameY);
            // A translucent body, lit a little more towards its rim.
            const float inside = 1.0f - smoothstep(-pixel, pixel, d);
            const float body = inside * (0.28f + 0.22f * smoothstep(-0.12f, 0.0f, d));
            // Two wobbling strokes along the outline, as if drawn twice by hand with chalk.
            float line = 0.0f;
            for (int stroke = 0; stroke < 2; ++stroke) {
                const float wobble = 0.007f * fractalNoise(p.x * 5.0f + stroke * 17.0f, p.y * 5.0f, seed + stroke);
                const float pressure = 0.65f + 0.35f * fractalNoise(p.x * 3.0f, p.y * 3.0f + stroke * 9.0f, seed + 7U);
                const float width = 2.2f * pixel * pressure;
                line = std::max(
                    line,
                    (1.0f - smoothstep(width * 0.5f, width * 0.5f + 1.5f * pixel, std::fabs(d + wobble))) * pressure);
            }
            // Creases, fainter than the outline.
            const float crease = inside * 0.45f *
                                 (1.0f - smoothstep(0.6f * pixel, 2.0f * pixel, hand.creaseDistance(p))) *
                                 (0.6f + 0.4f * fractalNoise(p.x * 9.0f, p.y * 9.0f, seed + 3U));
            // Hatching on the shaded side, the little-finger edge.
            const float hatch = inside * smoothstep(0.0f, 0.3f, p.x) * smoothstep(-0.2f, -0.02f, d) *
                                smoothstep(0.8f, 0.95f, std::sin((p.x + p.y) * 180.0f)) * 0.35f;
            const float strokes = std::max({line, crease, hatch});
            const float alpha = (strokes + body * (1.0f - strokes)) * wrist;
            canvas.setRgb(x, y, {1.0f, 0.97f, 0.93f});
            canvas.at(x, y, 3) = clamp01(alpha);
        }
    }
    return canvas;
}

}  // namespace datatools
