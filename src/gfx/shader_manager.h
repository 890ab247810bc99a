// Every vertex/fragment pair of "data/shaders/" as programs by name; reloaded with the script.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/shader.h"

namespace democore {

class ShaderManager {
public:
    // A shader scene's source: "spectrum.glsl" is the program "spectrum".
    static constexpr std::string_view kFullScreenExtension = ".glsl";

    static ShaderManager& instance();

    // Start-up hook; nothing needs preparing.
    void init() {}
    void loadShaders();
    // Deletes every program; shaders looked up before are gone.
    void clear();
    // The shader, or null after a log line. Look it up each frame: a reload replaces them all.
    Shader* getShader(const std::string& name);
    void unbind();
    void dumpUnusedShaders() const;

    Shader* current() const { return current_; }
    // Every loaded program by name.
    const std::map<std::string, std::unique_ptr<Shader>>& shaders() const { return shaders_; }

private:
    friend class Shader;

    void loadFullScreenShaders(std::size_t number);
    void store(std::unique_ptr<Shader> shader);
    void makeCurrent(Shader* shader);

    Shader* current_ = nullptr;
    std::map<std::string, std::unique_ptr<Shader>> shaders_;
};

}  // namespace democore
