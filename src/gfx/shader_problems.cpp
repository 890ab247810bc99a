#include "gfx/shader_problems.h"

#include <GL/glew.h>

#include <set>

#include "gfx/shader_manager.h"
#include "platform/file_listing.h"

namespace democore {
namespace {

constexpr GLsizei kInfoLogSize = 4096;

// The first line of a compiler's or linker's message that says something: it names the fault
// and its place ("0:3(5): error: syntax error, ..."); the rest is in the log.
std::string firstMessageLine(const std::vector<GLchar>& text, GLsizei length) {
    const std::string all(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos) return line;
        start = end + 1;
    }
    return "no message";
}

// The first message line when the object's status (compile or link) is false, else nothing.
// Shaders and programs are asked the same way, through their own pair of GL calls.
std::string failure(GLuint object, GLenum status, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog) {
    GLint ok = GL_FALSE;
    getStatus(object, status, &ok);
    if (ok == GL_TRUE) return {};
    std::vector<GLchar> text(kInfoLogSize, '\0');
    GLsizei length = 0;
    getLog(object, kInfoLogSize, &length, text.data());
    return firstMessageLine(text, length);
}

std::string compileFailure(GLuint shader) {
    if (!glIsShader(shader)) return "missing";
    return failure(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog);
}

std::string linkFailure(GLuint program) { return failure(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog); }

// The names a shader file would give its program: the file name less its extension.
std::set<std::string> programNames(const std::string& pattern, std::size_t extensionSize) {
    std::set<std::string> names;
    for (const auto& file : platform::withoutEditorBackups(platform::listFiles(pattern, true))) {
        if (file.key.size() > extensionSize) names.insert(file.key.substr(0, file.key.size() - extensionSize));
    }
    return names;
}

}  // namespace

std::string shaderFailure(const Shader& shader) {
    const std::string vertex = compileFailure(shader.vertexShader());
    const std::string fragment = compileFailure(shader.fragmentShader());
    if (!vertex.empty()) return "the vertex shader: " + vertex;
    if (!fragment.empty()) return fragment;
    return linkFailure(shader.program());
}

std::vector<std::string> shaderProblems(const std::string& folder) {
    std::vector<std::string> problems;
    const auto& shaders = ShaderManager::instance().shaders();
    for (const auto& [name, shader] : shaders) {
        if (shader->isFullScreen()) {
            const std::string failure = shaderFailure(*shader);
            if (!failure.empty())
                problems.push_back("shader " + name + std::string(ShaderManager::kFullScreenExtension) + ": " + failure);
            continue;
        }
        const std::string vertex = compileFailure(shader->vertexShader());
        const std::string fragment = compileFailure(shader->fragmentShader());
        if (!vertex.empty()) problems.push_back("shader " + name + ".vs: " + vertex);
        if (!fragment.empty()) problems.push_back("shader " + name + ".fs: " + fragment);
        if (vertex.empty() && fragment.empty()) {
            const std::string link = linkFailure(shader->program());
            if (!link.empty()) problems.push_back("shader " + name + " does not link: " + link);
        }
    }
    std::set<std::string> files = programNames(folder + "*.vs", 3);
    files.merge(programNames(folder + "*.fs", 3));
    files.merge(programNames(folder + "*.glsl", ShaderManager::kFullScreenExtension.size()));
    for (const std::string& name : files) {
        if (shaders.find(name) == shaders.end()) problems.push_back("shader " + name + " not loaded (see log.txt)");
    }
    return problems;
}

}  // namespace democore
