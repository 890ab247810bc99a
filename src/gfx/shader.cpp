/*
 * Wraps one GL program built from a vertex and a fragment source. build compiles both, links them
 * and logs every compile and link message. bind makes the program current through the shader
 * manager, counts the bind and sends the music inputs. Each uniform and attribute setter looks its
 * location up anew, logs a missing name or an unbound shader, and reports whether the value was
 * sent.
 */
#include "gfx/shader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/demo_system.h"
#include "base/log.h"
#include "gfx/full_screen.h"
#include "gfx/music_inputs.h"
#include "gfx/render_statistics.h"
#include "gfx/shader_manager.h"

namespace democore {

namespace {

// Size of the buffers that the compile and link logs are copied into; longer logs are cut to this
// size.
constexpr GLsizei kInfoLogSize = 4096;

void checkGLError(const std::string& label) { DemoSystem::instance().checkGLError(label); }

}  // namespace

Shader::Shader(std::string name) : name_(std::move(name)) {}

// Each step is followed by an error check labelled with the prefix plus 1 to 4, naming the step
// after which a GL error was seen. The shader is returned even when compilation fails; its log is
// printed and the link then fails.
GLuint Shader::compile(GLenum kind, const std::string& source, const char* labelPrefix, const char* outputLabel) {
    const std::string prefix = labelPrefix;
    checkGLError(prefix + "1");
    const GLuint shader = glCreateShader(kind);
    checkGLError(prefix + "2");
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    checkGLError(prefix + "3");
    glCompileShader(shader);
    checkGLError(prefix + "4");
    logInfo(shader, outputLabel);
    return shader;
}

void Shader::build(const std::string& vertexSource, const std::string& fragmentSource) {
    // A rebuilt shader counts as unused until its next bind.
    used_ = false;
    vertexShader_ = compile(GL_VERTEX_SHADER, vertexSource, "vertex", "output from vertex shader:");
    fragmentShader_ = compile(GL_FRAGMENT_SHADER, fragmentSource, "fragment", "output from fragment shader:");
    checkGLError("program1");
    program_ = glCreateProgram();
    checkGLError("program2");
    glAttachShader(program_, vertexShader_);
    checkGLError("program3");
    glAttachShader(program_, fragmentShader_);
    checkGLError("program4");
    glLinkProgram(program_);
    checkGLError("program5");
    // This sets linked_, which findMusicInputs below and every later bind depend on, so it must
    // run before them.
    logLinkFailure();
    bound_ = false;
    // Cleared here so that build alone makes an ordinary shader; buildFullScreen sets the flag
    // after build returns.
    fullScreen_ = false;
    findMusicInputs();
}

void Shader::buildFullScreen(const std::string& fragmentSource) {
    build(kFullScreenVertexSource, fragmentSource);
    fullScreen_ = true;
}

void Shader::findMusicInputs() {
    musicLocations_.clear();
    if (!linked_) return;
    // One location per name, in the order of kMusicInputNames, with -1 for names the program
    // lacks; an unlinked program gets an empty list.
    for (const char* name : kMusicInputNames) musicLocations_.push_back(glGetUniformLocation(program_, name));
}

void Shader::applyMusicInputs() const {
    // Nothing is sent when no input is used, including an empty list, since all_of over an empty
    // range is true.
    if (std::all_of(musicLocations_.begin(), musicLocations_.end(), [](GLint at) { return at == -1; })) return;
    setMusicInputs(musicLocations_);
}

void Shader::logInfo(GLuint object, const char* label) {
    if (!glIsShader(object)) return;
    std::vector<GLchar> text(kInfoLogSize, '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(object, kInfoLogSize, &length, text.data());
    // The length excludes the terminating null; an empty log prints nothing, not even the label.
    if (length > 0) {
        Log::line(label);
        Log::line(std::string(text.data(), static_cast<std::size_t>(length)));
    }
}

// Sources that compile can still fail to link (a varying that does not match, say); without the
// program's log that failure would only show as unexplained GL errors when binding.
void Shader::logLinkFailure() {
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    linked_ = linked == GL_TRUE;
    if (linked_) return;
    std::vector<GLchar> text(kInfoLogSize, '\0');
    GLsizei length = 0;
    glGetProgramInfoLog(program_, kInfoLogSize, &length, text.data());
    Log::line("output from shader program:");
    // A failed link with an empty log still leaves a line that says so.
    Log::line(length > 0 ? std::string(text.data(), static_cast<std::size_t>(length)) : "link failed");
}

void Shader::release() {
    // GL ignores the name 0, so release before build, or a second release, deletes nothing.
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    glDeleteProgram(program_);
    vertexShader_ = fragmentShader_ = program_ = 0;
    // Once unlinked, a later bind uses program 0 and sends no music inputs.
    linked_ = false;
}

bool Shader::bind() {
    RenderStatistics::countShaderBound();
    bound_ = true;
    used_ = true;
    ShaderManager::instance().makeCurrent(this);
    // GL refuses a program that did not link and keeps the previous one; fixed function is the
    // predictable alternative, and the caller learns that its pass has no program.
    glUseProgram(linked_ ? program_ : 0);
    if (linked_) applyMusicInputs();
    // True only when the program linked and is now in use.
    return linked_;
}

void Shader::warnIfNotBound() const {
    // bound_ is set by bind and cleared by build; the setters carry on after this warning.
    if (!bound_) Log::line("trying to set uniforms or vertex attributes but shader ", name_, " is not bound");
}

GLint Shader::uniformLocation(const std::string& name) {
    // Looked up on every call, never cached; -1 means the name is not an active uniform or the
    // program did not link.
    const GLint location = glGetUniformLocation(program_, name.c_str());
    if (location == -1) Log::line("Cannot find uniform variable ", name, " in shader ", name_);
    return location;
}

GLint Shader::attribLocation(const std::string& name) {
    const GLint location = glGetAttribLocation(program_, name.c_str());
    if (location == -1) Log::line("Cannot find attrib ", name, " in shader ", name_);
    return location;
}

// Shared by all the uniform setters, and apply runs only on a found location. glUniform writes to
// the program in use, which is why an unbound shader is warned about.
template <typename Apply>
bool Shader::setUniform(const std::string& name, Apply apply) {
    warnIfNotBound();
    const GLint location = uniformLocation(name);
    if (location == -1) return false;
    apply(location);
    return true;
}

template <typename Apply>
bool Shader::setAttrib(const std::string& name, Apply apply) {
    warnIfNotBound();
    const GLint location = attribLocation(name);
    if (location == -1) return false;
    apply(static_cast<GLuint>(location));
    return true;
}

bool Shader::setUniform1f(const std::string& name, float v0) {
    // Example: a name the program lacks is logged, and false comes back without any GL uniform
    // call.
    return setUniform(name, [&](GLint at) { glUniform1f(at, v0); });
}
bool Shader::setUniform2f(const std::string& name, float v0, float v1) {
    return setUniform(name, [&](GLint at) { glUniform2f(at, v0, v1); });
}
bool Shader::setUniform3f(const std::string& name, float v0, float v1, float v2) {
    return setUniform(name, [&](GLint at) { glUniform3f(at, v0, v1, v2); });
}
bool Shader::setUniform4f(const std::string& name, float v0, float v1, float v2, float v3) {
    return setUniform(name, [&](GLint at) { glUniform4f(at, v0, v1, v2, v3); });
}
bool Shader::setUniform1i(const std::string& name, int v0) {
    return setUniform(name, [&](GLint at) { glUniform1i(at, v0); });
}
bool Shader::setUniform2i(const std::string& name, int v0, int v1) {
    return setUniform(name, [&](GLint at) { glUniform2i(at, v0, v1); });
}
bool Shader::setUniform3i(const std::string& name, int v0, int v1, int v2) {
    return setUniform(name, [&](GLint at) { glUniform3i(at, v0, v1, v2); });
}
bool Shader::setUniform4i(const std::string& name, int v0, int v1, int v2, int v3) {
    return setUniform(name, [&](GLint at) { glUniform4i(at, v0, v1, v2, v3); });
}
bool Shader::setUniform1fv(const std::string& name, int count, const float* values) {
    return setUniform(name, [&](GLint at) { glUniform1fv(at, count, values); });
}
bool Shader::setUniform2fv(const std::string& name, int count, const float* values) {
    return setUniform(name, [&](GLint at) { glUniform2fv(at, count, values); });
}
// values holds 3 * count floats, one vec3 per array element.
bool Shader::setUniform3fv(const std::string& name, int count, const float* values) {
    return setUniform(name, [&](GLint at) { glUniform3fv(at, count, values); });
}
bool Shader::setUniform4fv(const std::string& name, int count, const float* values) {
    return setUniform(name, [&](GLint at) { glUniform4fv(at, count, values); });
}
bool Shader::setUniform1iv(const std::string& name, int count, const int* values) {
    return setUniform(name, [&](GLint at) { glUniform1iv(at, count, values); });
}
bool Shader::setUniform2iv(const std::string& name, int count, const int* values) {
    return setUniform(name, [&](GLint at) { glUniform2iv(at, count, values); });
}
bool Shader::setUniform3iv(const std::string& name, int count, const int* values) {
    return setUniform(name, [&](GLint at) { glUniform3iv(at, count, values); });
}
bool Shader::setUniform4iv(const std::string& name, int count, const int* values) {
    return setUniform(name, [&](GLint at) { glUniform4iv(at, count, values); });
}
// count matrices of 2 by 2 floats; transpose true reads values in row-major order.
bool Shader::setUniformMatrix2fv(const std::string& name, int count, bool transpose, const float* values) {
    return setUniform(name, [&](GLint at) { glUniformMatrix2fv(at, count, transpose, values); });
}
bool Shader::setUniformMatrix3fv(const std::string& name, int count, bool transpose, const float* values) {
    return setUniform(name, [&](GLint at) { glUniformMatrix3fv(at, count, transpose, values); });
}
bool Shader::setUniformMatrix4fv(const std::string& name, int count, bool transpose, const float* values) {
    return setUniform(name, [&](GLint at) { glUniformMatrix4fv(at, count, transpose, values); });
}
// Sets the attribute's current generic value, which is used when no enabled array feeds that
// attribute.
bool Shader::setVertexAttrib1f(const std::string& name, float v0) {
    return setAttrib(name, [&](GLuint at) { glVertexAttrib1f(at, v0); });
}
bool Shader::setVertexAttrib2f(const std::string& name, float v0, float v1) {
    return setAttrib(name, [&](GLuint at) { glVertexAttrib2f(at, v0, v1); });
}
bool Shader::setVertexAttrib3f(const std::string& name, float v0, float v1, float v2) {
    return setAttrib(name, [&](GLuint at) { glVertexAttrib3f(at, v0, v1, v2); });
}
bool Shader::setVertexAttrib4f(const std::string& name, float v0, float v1, float v2, float v3) {
    return setAttrib(name, [&](GLuint at) { glVertexAttrib4f(at, v0, v1, v2, v3); });
}

}  // namespace democore
