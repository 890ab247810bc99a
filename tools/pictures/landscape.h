// Wintry, misty landscapes: sky and pale sun, layered ridges fading into mist, spruce forests,
// an optional frozen lake and bare trees. All four background pictures share one palette and
// differ in their design.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace datatools {

// One ridge of hills or mountains, filling everything below its crest line.
// Positions are fractions of the picture: u across (0 left), v down (0 top).
struct RidgeLayer {
    float baseV = 0.5f;        // lowest points of the crest line
    float amplitude = 0.1f;    // how far the highest crest rises above baseV
    float frequency = 3.0f;    // hills across the picture
    float sharpness = 0.0f;    // 0 rounded hills … 1 sharp peaks
    float depth = 0.5f;        // 0 farthest, lost in haze … 1 nearest, darkest
    float fog = 0.5f;          // how much the foot of the layer dissolves into mist
    float crestSnow = 0.0f;    // snow streaking down from the crest
    float groundSnow = 0.0f;   // snow lying over the whole layer
    float treeDensity = 0.0f;  // spruces per 100 pixels of width
    float treeHeight = 20.0f;  // typical spruce height, pixels at a 1024-pixel-high picture
    float treeSpread = 0.05f;  // how far below the crest the forest reaches, in v
    std::uint32_t seed = 1;
};

struct FogBand {
    int afterLayer = 0;  // drawn over this layer and everything behind it
    float v = 0.5f;
    float width = 0.05f;
    float amount = 0.5f;
};

struct BareTree {
    float u = 0.5f, v = 1.0f;  // foot of the trunk
    float height = 0.5f;       // in v
    float depth = 1.0f;        // as for ridges: how little mist lies over it
    std::uint32_t seed = 1;
};

// A band of evening shadow across the picture, where the poem's lines pass over it: the lines are
// drawn as light, so what lies under them must stay dim enough for them to read. Colours in the
// band are scaled down, blue a little less than red, as in cold dusk light.
struct ShadeBand {
    float top = 0.0f, bottom = 1.0f;  // v of the band's full strength
    float feather = 0.1f;             // v over which it fades in above and out below
    float darkness = 0.0f;            // 0 none … 1 black at full strength
};

struct LandscapeDesign {
    std::uint32_t seed = 1;
    float sunU = 0.5f, sunV = 0.3f;
    float sunRadius = 0.03f;  // in v
    float sunStrength = 1.0f;
    float horizonV = 0.6f;           // where the sky is palest
    float clouds = 0.5f;             // 0 clear … 1 overcast
    float skyDarkness = 0.0f;        // 0 day … 1 deep dusk
    std::vector<RidgeLayer> layers;  // farthest first
    std::vector<FogBand> fogBands;
    bool lake = false;
    float lakeV = 0.7f;
    int lakeAfterLayer = 0;  // layers from this index on are drawn over the lake
    std::vector<BareTree> bareTrees;
    ShadeBand shade;
};

Canvas renderLandscape(const LandscapeDesign& design, int width, int height);

// The four background pictures, image1 … image4.
std::vector<LandscapeDesign> backgroundDesigns();

}  // namespace datatools
