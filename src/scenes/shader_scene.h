// A scene that is one fragment shader drawn over the whole frame: the timeline entry
// "shader:NAME START END" draws data/shaders/NAME.glsl. The shader is written as live-coded
// shaders are: fGlobalTime, fFrameTime, v2Resolution, the spectrum textures, texPreviousFrame,
// texNoise, texChecker, texTex1 to texTex4 and any picture of data/graphics/ by its name. The
// script's namespace NAME sets the rest (see docs/authoring.md, "Shader scenes").
#pragma once

#include <GL/glew.h>

#include <map>
#include <string>

#include "core/scene.h"

namespace democore {

class Shader;

class ShaderScene : public Scene {
public:
    static constexpr const char* kPrefix = "shader:";

    explicit ShaderScene(std::string name);
    ~ShaderScene() override;
    // Forgets the last frame and which pictures were looked for.
    void init() override;
    void release() override;
    void update() override {}
    void draw() override;

    const std::string& name() const { return name_; }

private:
    void setTimes(Shader& shader);
    void setParameters(Shader& shader);
    void bindTextures(Shader& shader);
    GLuint pictureFor(const std::string& sampler, const std::string& picture);
    void keepFrame();

    std::string name_;
    GLuint previousFrame_ = 0;
    int previousWidth_ = 0;
    int previousHeight_ = 0;
    int lastTimeMs_ = -1;
    std::map<std::string, bool> reported_;  // pictures asked for and not there, said once
};

}  // namespace democore
