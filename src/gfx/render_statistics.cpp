/*
 * Counts meshes drawn and culled, and shader, texture and material binds, in one set of file-scope
 * counters that the static methods increment and read; reset zeroes all of them at once.
 */
#include "gfx/render_statistics.h"

namespace democore {

namespace {

struct Counters {
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int shadersBound = 0;
    int texturesBound = 0;
    int materialsBound = 0;
};

// A single global set, so every caller counts into, and reads from, the same values.
Counters counters;

}  // namespace

void RenderStatistics::reset() { counters = Counters{}; }

void RenderStatistics::countMeshDrawn() { ++counters.meshesDrawn; }
void RenderStatistics::countMeshCulled() { ++counters.meshesCulled; }
void RenderStatistics::countShaderBound() { ++counters.shadersBound; }
void RenderStatistics::countTextureBound() { ++counters.texturesBound; }
void RenderStatistics::countMaterialBound() { ++counters.materialsBound; }

int RenderStatistics::meshesDrawn() { return counters.meshesDrawn; }
int RenderStatistics::meshesCulled() { return counters.meshesCulled; }
int RenderStatistics::shadersBound() { return counters.shadersBound; }
int RenderStatistics::texturesBound() { return counters.texturesBound; }
int RenderStatistics::materialsBound() { return counters.materialsBound; }

}  // namespace democore
