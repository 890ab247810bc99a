// One GLSL program built from a vertex and a fragment source, with typed setters that look
// uniform and attribute locations up by name. A setter returns false when the name is not in the
// program; that miss is already in the log, so callers usually ignore the result.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

namespace democore {

class Shader {
public:
    explicit Shader(std::string name);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links, logging GL errors and the compilers' messages. A program that does not
    // compile is still kept: GL refuses it later, and the log says why.
    void build(const std::string& vertexSource, const std::string& fragmentSource);
    // A program of one fragment source (a ".glsl" file) drawn over the whole target by
    // drawFullScreen(), with the engine's vertex shader.
    void buildFullScreen(const std::string& fragmentSource);
    bool isFullScreen() const { return fullScreen_; }
    // Deletes the GL objects.
    void release();

    // True when the program linked and is now in use; a pass that needs the program must not
    // draw otherwise (fixed-function drawing of a full-window quad would cover the frame).
    bool bind();
    bool isLinked() const { return linked_; }

    bool setUniform1f(const std::string& name, float v0);
    bool setUniform2f(const std::string& name, float v0, float v1);
    bool setUniform3f(const std::string& name, float v0, float v1, float v2);
    bool setUniform4f(const std::string& name, float v0, float v1, float v2, float v3);
    bool setUniform1i(const std::string& name, int v0);
    bool setUniform2i(const std::string& name, int v0, int v1);
    bool setUniform3i(const std::string& name, int v0, int v1, int v2);
    bool setUniform4i(const std::string& name, int v0, int v1, int v2, int v3);
    bool setUniform1fv(const std::string& name, int count, const float* values);
    bool setUniform2fv(const std::string& name, int count, const float* values);
    bool setUniform3fv(const std::string& name, int count, const float* values);
    bool setUniform4fv(const std::string& name, int count, const float* values);
    bool setUniform1iv(const std::string& name, int count, const int* values);
    bool setUniform2iv(const std::string& name, int count, const int* values);
    bool setUniform3iv(const std::string& name, int count, const int* values);
    bool setUniform4iv(const std::string& name, int count, const int* values);
    bool setUniformMatrix2fv(const std::string& name, int count, bool transpose, const float* values);
    bool setUniformMatrix3fv(const std::string& name, int count, bool transpose, const float* values);
    bool setUniformMatrix4fv(const std::string& name, int count, bool transpose, const float* values);
    bool setVertexAttrib1f(const std::string& name, float v0);
    bool setVertexAttrib2f(const std::string& name, float v0, float v1);
    bool setVertexAttrib3f(const std::string& name, float v0, float v1, float v2);
    bool setVertexAttrib4f(const std::string& name, float v0, float v1, float v2, float v3);

    const std::string& name() const { return name_; }
    bool isBound() const { return bound_; }
    bool isUsed() const { return used_; }
    GLuint program() const { return program_; }
    GLuint vertexShader() const { return vertexShader_; }
    GLuint fragmentShader() const { return fragmentShader_; }

private:
    friend class ShaderManager;

    GLuint compile(GLenum kind, const std::string& source, const char* labelPrefix, const char* outputLabel);
    static void logInfo(GLuint object, const char* label);
    void logLinkFailure();

    GLint uniformLocation(const std::string& name);
    GLint attribLocation(const std::string& name);
    void warnIfNotBound() const;
    template <typename Apply>
    bool setUniform(const std::string& name, Apply apply);
    template <typename Apply>
    bool setAttrib(const std::string& name, Apply apply);

    // Where the program reads the music (gfx/music_inputs.h); set on every bind.
    void findMusicInputs();
    void applyMusicInputs() const;

    bool bound_ = false;
    bool used_ = false;
    bool linked_ = false;
    bool fullScreen_ = false;
    std::vector<GLint> musicLocations_;
    std::string name_;
    GLuint vertexShader_ = 0;
    GLuint fragmentShader_ = 0;
    GLuint program_ = 0;
};

}  // namespace democore
