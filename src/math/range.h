// An interval of floats; min need not be below max.
#pragma once

struct Range {
    float min = 0.0f, max = 0.0f;

    Range() = default;
    Range(float min_, float max_) : min(min_), max(max_) {}

    float lerp(float t) const { return min + (max - min) * t; }
    float lerpClamped(float t) const { return t < 0.0f ? min : (t > 1.0f ? max : lerp(t)); }
    float normalize(float x) const { return x < min ? 0.0f : (x > max ? 1.0f : (x - min) / (max - min)); }
    // A uniform draw from the process-wide generator.
    float random() const;
    Range blend(const Range& other, float t) const {
        return {min + (other.min - min) * t, max + (other.max - max) * t};
    }
    bool operator==(const Range&) const = default;
};
