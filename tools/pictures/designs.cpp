// The designs of the four background pictures: one palette, four moods.
#include "landscape.h"

namespace datatools {

std::vector<LandscapeDesign> backgroundDesigns() {
    std::vector<LandscapeDesign> designs(4);

    // image1: a valley at dawn, ridge after ridge into the haze, the sun low on the left.
    LandscapeDesign& dawn = designs[0];
    dawn.seed = 101;
    dawn.sunU = 0.27f, dawn.sunV = 0.40f, dawn.sunRadius = 0.035f, dawn.sunStrength = 1.0f;
    dawn.horizonV = 0.55f, dawn.clouds = 0.45f;
    dawn.layers = {
        {0.50f, 0.16f, 2.5f, 0.8f, 0.05f, 0.5f, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 11},
        {0.56f, 0.10f, 3.5f, 0.4f, 0.25f, 0.7f, 0.4f, 0.0f, 6.0f, 7.0f, 0.03f, 12},
        {0.64f, 0.09f, 4.0f, 0.1f, 0.45f, 0.75f, 0.0f, 0.0f, 8.0f, 14.0f, 0.05f, 13},
        {0.74f, 0.10f, 3.0f, 0.0f, 0.65f, 0.7f, 0.0f, 0.3f, 6.0f, 32.0f, 0.06f, 14},
        {0.93f, 0.16f, 2.0f, 0.0f, 0.9f, 0.3f, 0.0f, 0.85f, 3.0f, 120.0f, 0.08f, 15},
    };
    dawn.fogBands = {{0, 0.55f, 0.04f, 0.5f}, {2, 0.70f, 0.05f, 0.5f}, {3, 0.83f, 0.05f, 0.35f}};

    // image2: a frozen lake under a high, veiled sun; the far shore a dark line of spruce.
    LandscapeDesign& lake = designs[1];
    lake.seed = 202;
    lake.sunU = 0.62f, lake.sunV = 0.26f, lake.sunRadius = 0.03f, lake.sunStrength = 0.85f;
    lake.horizonV = 0.56f, lake.clouds = 0.6f;
    lake.layers = {
        {0.50f, 0.12f, 2.0f, 0.6f, 0.1f, 0.6f, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 21},
        {0.585f, 0.03f, 6.0f, 0.0f, 0.4f, 0.3f, 0.0f, 0.0f, 30.0f, 16.0f, 0.01f, 22},
        {0.96f, 0.10f, 1.5f, 0.0f, 0.95f, 0.1f, 0.0f, 1.0f, 0.12f, 340.0f, 0.04f, 23},
    };
    lake.fogBands = {{0, 0.53f, 0.04f, 0.45f}, {1, 0.585f, 0.015f, 0.5f}};
    lake.lake = true, lake.lakeV = 0.6f, lake.lakeAfterLayer = 2;

    // image3: high peaks, snow in their gullies, mist pooled in the valleys between them.
    LandscapeDesign& peaks = designs[2];
    peaks.seed = 303;
    peaks.sunU = 0.80f, peaks.sunV = 0.20f, peaks.sunRadius = 0.028f, peaks.sunStrength = 0.9f;
    peaks.horizonV = 0.6f, peaks.clouds = 0.35f;
    peaks.layers = {
        {0.45f, 0.25f, 2.2f, 1.0f, 0.0f, 0.6f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 31},
        {0.55f, 0.22f, 3.0f, 0.9f, 0.2f, 0.8f, 0.8f, 0.0f, 4.0f, 8.0f, 0.1f, 32},
        {0.68f, 0.12f, 3.5f, 0.5f, 0.45f, 0.8f, 0.5f, 0.0f, 10.0f, 16.0f, 0.06f, 33},
        {0.86f, 0.10f, 1.6f, 0.0f, 0.85f, 0.3f, 0.0f, 0.9f, 1.2f, 60.0f, 0.05f, 34},
    };
    peaks.fogBands = {{0, 0.50f, 0.06f, 0.6f}, {1, 0.62f, 0.05f, 0.6f}, {2, 0.77f, 0.04f, 0.4f}};

    // image4: the forest edge at dusk, birches bare against a sinking sun.
    LandscapeDesign& dusk = designs[3];
    dusk.seed = 404;
    dusk.sunU = 0.42f, dusk.sunV = 0.50f, dusk.sunRadius = 0.04f, dusk.sunStrength = 1.1f;
    dusk.horizonV = 0.52f, dusk.clouds = 0.7f, dusk.skyDarkness = 0.55f;
    dusk.layers = {
        {0.52f, 0.06f, 2.0f, 0.2f, 0.15f, 0.4f, 0.0f, 0.0f, 20.0f, 6.0f, 0.02f, 41},
        {0.62f, 0.08f, 2.5f, 0.0f, 0.4f, 0.7f, 0.0f, 0.3f, 14.0f, 14.0f, 0.05f, 42},
        {0.78f, 0.08f, 2.0f, 0.0f, 0.7f, 0.6f, 0.0f, 0.7f, 2.0f, 50.0f, 0.05f, 43},
        {1.0f, 0.12f, 1.2f, 0.0f, 1.0f, 0.15f, 0.0f, 1.0f, 0.25f, 520.0f, 0.02f, 44},
    };
    dusk.fogBands = {{0, 0.55f, 0.03f, 0.5f}, {1, 0.70f, 0.05f, 0.45f}};
    dusk.bareTrees = {{0.8f, 0.98f, 0.9f, 0.92f, 45}};

    // The poem's lines pass over the middle of every picture, wherever it has travelled; the
    // evening shadow lies there, and the top of the sky keeps its light.
    for (LandscapeDesign& design : designs) design.shade = {0.2f, 0.95f, 0.12f, 0.55f};
    return designs;
}

}  // namespace datatools
