// Per-frame counters of the renderer: the frame loop zeroes them before drawing, the managers
// count their binds while the frame is drawn, and the statistics window shows them afterwards.
#pragma once

namespace democore {

class RenderStatistics {
public:
    static void reset();

    static void countMeshDrawn();
    static void countMeshCulled();
    static void countShaderBound();
    static void countTextureBound();
    static void countMaterialBound();

    static int meshesDrawn();
    static int meshesCulled();
    static int shadersBound();
    static int texturesBound();
    static int materialsBound();
};

}  // namespace democore
