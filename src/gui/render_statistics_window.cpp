/*
 * Builds the statistics window's text as one labelled line per renderer counter, each read afresh
 * from the static RenderStatistics accessors whenever lines() is called.
 */
#include "gui/render_statistics_window.h"

#include "gfx/render_statistics.h"
#include "gui/gui_draw.h"

namespace demogui {

std::vector<std::string> RenderStatisticsWindow::lines() const {
    using democore::RenderStatistics;
    return {
        labelNumber("meshes drawn = ", RenderStatistics::meshesDrawn()),
        labelNumber("meshes culled = ", RenderStatistics::meshesCulled()),
        labelNumber("shaders bound = ", RenderStatistics::shadersBound()),
        labelNumber("textures bound = ", RenderStatistics::texturesBound()),
        labelNumber("materials bound = ", RenderStatistics::materialsBound()),
    };
}

}  // namespace demogui
