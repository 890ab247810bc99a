#include "gfx/shader_manager.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "core/log.h"
#include "platform/file_listing.h"

namespace democore {

namespace {

const std::string kShaderFolder = "data/shaders/";

std::optional<std::string> readSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::line("Cannot open shader source file ", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void reportCountMismatch(const std::vector<platform::ListedFile>& vertexFiles,
                         const std::vector<platform::ListedFile>& fragmentFiles) {
    Log::line("Error! Vertex and fragment shader counts do not match!");
    Log::line("    ", vertexFiles.size(), " vertex and ", fragmentFiles.size(), " fragment shaders");
    for (const auto& file : vertexFiles) std::cout << "   vertex shader filename: " << file.key << '\n';
    for (const auto& file : fragmentFiles) std::cout << "   fragment shader filename: " << file.key << '\n';
    std::cout.flush();
}

}  // namespace

ShaderManager& ShaderManager::instance() {
    static ShaderManager manager;
    return manager;
}

void ShaderManager::loadShaders() {
    // Both listings are sorted, so x.vs and x.fs sit at the same position. An editor's backup
    // ("x.fs~") would match the pattern and throw the counts off.
    const auto vertexFiles = platform::withoutEditorBackups(platform::listFiles(kShaderFolder + "*.vs", true));
    const auto fragmentFiles = platform::withoutEditorBackups(platform::listFiles(kShaderFolder + "*.fs", true));
    if (vertexFiles.size() != fragmentFiles.size()) {
        reportCountMismatch(vertexFiles, fragmentFiles);
        return;
    }
    Log::line("");
    Log::line("loadShaders()");
    Log::line("-------------");
    for (std::size_t i = 0; i < vertexFiles.size(); ++i) {
        const std::string& key = vertexFiles[i].key;
        const std::string name = key.size() > 3 ? key.substr(0, key.size() - 3) : std::string();
        Log::line("shader #", i, ": ", name);
        const auto vertexSource = readSource(kShaderFolder + vertexFiles[i].realName);
        const auto fragmentSource = readSource(kShaderFolder + fragmentFiles[i].realName);
        if (!vertexSource || !fragmentSource) {
            Log::line("can't load ", name, ", not compiled, will not work, sky will fall etc");
            continue;
        }
        auto shader = std::make_unique<Shader>(name);
        shader->build(*vertexSource, *fragmentSource);
        store(std::move(shader));
    }
    Log::line("");
}

void ShaderManager::store(std::unique_ptr<Shader> shader) {
    auto& slot = shaders_[shader->name()];
    if (slot) {
        if (current_ == slot.get()) current_ = nullptr;
        slot->release();
    }
    slot = std::move(shader);
}

void ShaderManager::clear() {
    for (auto& [name, shader] : shaders_) shader->release();
    shaders_.clear();
    // The current shader is gone with the others; unbind must not touch it.
    current_ = nullptr;
}

Shader* ShaderManager::getShader(const std::string& name) {
    auto it = shaders_.find(name);
    if (it == shaders_.end()) {
        Log::line("Cannot find shader ", name, "!");
        return nullptr;
    }
    return it->second.get();
}

void ShaderManager::makeCurrent(Shader* shader) {
    // Only one program is in use at a time: the one bound before no longer is.
    if (current_ && current_ != shader) current_->bound_ = false;
    current_ = shader;
}

void ShaderManager::unbind() {
    if (current_) {
        current_->bound_ = false;
        current_ = nullptr;
    }
    glUseProgram(0);
}

void ShaderManager::dumpUnusedShaders() const {
    Log::line("");
    Log::line("ShaderManager::dumpUnusedShaders()");
    Log::line("-------------------");
    for (const auto& [name, shader] : shaders_) {
        if (!shader->isUsed()) Log::line("  unused shader: ", name);
    }
    Log::line("");
}

}  // namespace democore
