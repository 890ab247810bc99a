#include "gfx/shader_manager.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "base/log.h"
#include "core/asset_use.h"
#include "gfx/shader_problems.h"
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

// The name a listed file gives its program: the lower-cased file name without ".vs" or ".fs".
std::string stemOf(const platform::ListedFile& file) {
    return file.key.size() > 3 ? file.key.substr(0, file.key.size() - 3) : std::string();
}

// Each vertex shader with the fragment shader of the same name. A file without its partner is
// reported and left out, so one missing or misnamed file costs only its own program.
std::vector<std::pair<platform::ListedFile, platform::ListedFile>> pairByName(
    const std::vector<platform::ListedFile>& vertexFiles, const std::vector<platform::ListedFile>& fragmentFiles) {
    std::map<std::string, platform::ListedFile> fragments;
    for (const auto& file : fragmentFiles) fragments.emplace(stemOf(file), file);
    std::vector<std::pair<platform::ListedFile, platform::ListedFile>> pairs;
    for (const auto& vertex : vertexFiles) {
        const auto fragment = fragments.find(stemOf(vertex));
        if (fragment == fragments.end()) {
            Log::line("Error! vertex shader ", vertex.realName, " has no fragment shader, skipped");
            continue;
        }
        pairs.emplace_back(vertex, fragment->second);
        fragments.erase(fragment);
    }
    for (const auto& [stem, fragment] : fragments) {
        Log::line("Error! fragment shader ", fragment.realName, " has no vertex shader, skipped");
    }
    return pairs;
}

// Shader scenes are written for "#version 410 core" and newer; a driver below that refuses them
// with a message about the version only, so the reason is said once in plain words.
void explainOldShadingLanguage() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    int major = 0, minor = 0;
    if (text == nullptr || std::sscanf(text, "%d.%d", &major, &minor) != 2 || major * 100 + minor >= 410) return;
    Log::line("this driver's GL shading language is ", text, ": shader scenes written for #version 410 core "
              "or newer will not compile here (GL 4.1 or newer is needed)");
}

}  // namespace

ShaderManager& ShaderManager::instance() {
    static ShaderManager manager;
    return manager;
}

void ShaderManager::loadShaders() {
    const auto vertexFiles = platform::withoutEditorBackups(platform::listFiles(kShaderFolder + "*.vs", true));
    const auto fragmentFiles = platform::withoutEditorBackups(platform::listFiles(kShaderFolder + "*.fs", true));
    Log::line("");
    Log::line("loadShaders()");
    Log::line("-------------");
    const auto pairs = pairByName(vertexFiles, fragmentFiles);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [vertexFile, fragmentFile] = pairs[i];
        const std::string name = stemOf(vertexFile);
        Log::line("shader #", i, ": ", name);
        const auto vertexSource = readSource(kShaderFolder + vertexFile.realName);
        const auto fragmentSource = readSource(kShaderFolder + fragmentFile.realName);
        if (!vertexSource || !fragmentSource) {
            Log::line("can't load ", name, ", not compiled, will not work, sky will fall etc");
            continue;
        }
        auto shader = std::make_unique<Shader>(name);
        shader->build(*vertexSource, *fragmentSource);
        store(std::move(shader));
    }
    loadFullScreenShaders(pairs.size());
    Log::line("");
}

// Each ".glsl" file: one fragment shader of a shader scene, drawn over the whole target.
void ShaderManager::loadFullScreenShaders(std::size_t number) {
    const auto files = platform::withoutEditorBackups(platform::listFiles(kShaderFolder + "*.glsl", true));
    if (!files.empty()) explainOldShadingLanguage();
    for (const platform::ListedFile& file : files) {
        const std::string name = file.key.substr(0, file.key.size() - kFullScreenExtension.size());
        if (shaders_.count(name) != 0 && !shaders_.at(name)->isFullScreen()) {
            Log::line("Error! shader ", file.realName, " has the name of a vertex and fragment pair, skipped");
            continue;
        }
        Log::line("shader #", number++, ": ", name, " (", file.realName, ")");
        const auto source = readSource(kShaderFolder + file.realName);
        if (!source) continue;
        auto shader = std::make_unique<Shader>(name);
        shader->buildFullScreen(*source);
        if (!shader->isLinked()) Log::line("shader ", file.realName, " does not work: ", shaderFailure(*shader));
        store(std::move(shader));
    }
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
        AssetUse::instance().missing(AssetKind::Shader, name);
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
