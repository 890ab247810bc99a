// Every effect program in data/shaders compiles and links as GLSL 1.20, and every uniform the
// drawing code sets is live in it (a uniform the shader ignores is optimised away and would
// make the engine log a lookup miss every frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/effects_fixture.h"

namespace {

// One effect program, named by the stem of its .vs and .fs files in data/shaders, with the
// uniforms that must still be live after linking; an empty list, as for "hand", checks only that
// the pair compiles and links.
struct ProgramUniforms {
    const char* name;
    std::vector<const char*> uniforms;
};

// The test walks these in order, and the pairing test uses their count as a lower bound on the
// pairs on disk, so each entry here needs both files to exist.
const std::vector<ProgramUniforms> kPrograms = {
    {"postprocess_colorsplit", {"tex0", "noisetex", "noise_r", "noise_g", "noise_b", "noisepower"}},
    {"postprocess_invert", {"blendfactor", "tex0"}},
    {"postprocess_noise", {"power", "tex0", "noisetex", "noiseoffset"}},
    {"postprocess_exp", {"expfactor", "tex0"}},
    {"postprocess_blurx", {"blurscale", "bluralpha", "tex"}},
    {"postprocess_blury", {"blurscale", "bluralpha", "tex"}},
    {"postprocess_glowcombine", {"tex0", "tex1"}},
    {"genflowmap", {"effecttime"}},
    {"rgbflow", {"flowmap", "sourcefeed", "sourceimage"}},
    {"postprocess_rgbcombine", {"tex0", "tex1"}},
    {"genflowmaptausta", {"effecttime"}},
    {"taustaflow", {"flowmap", "sourcefeed", "sourceimage", "coloramount", "feedbackamount"}},
    {"taustaflow_combine", {"tex0", "tex1"}},
    {"genflowmaphand", {"effecttime"}},
    {"handflow", {"flowmap", "sourcefeed", "sourceimage", "coloramount", "feedbackamount"}},
    {"handflow_combine", {"tex0", "tex1"}},
    {"noise", {"noiseoffset", "noisepower"}},
    {"hand", {}},
    {"feedback",
     {"sourcetexture", "destinationtexture", "feedtexture", "randomtexture", "effecttime", "effectspeed", "feedpower",
      "noisepower", "vorticity"}},
};

// With an empty name this gives the shaders folder itself, which the pairing test lists.
std::string shaderPath(const std::string& file) { return std::string(ENGINE_SOURCE_DIR) + "/data/shaders/" + file; }

// A file that cannot be opened yields an empty string, which the ASSERT_FALSE checks in the test
// turn into a failure.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compiles one stage; returns the object, or 0 with the info log in `log`.
GLuint compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint object = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(object, 1, &text, nullptr);
    glCompileShader(object);
    GLint ok = GL_FALSE;
    glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok) return object;
    // A longer info log is cut to fit the buffer.
    char buffer[4096] = {};
    glGetShaderInfoLog(object, sizeof buffer, nullptr, buffer);
    log = buffer;
    // A failed object is deleted here, so the caller owns only the objects it gets back as
    // nonzero.
    glDeleteShader(object);
    return 0;
}

using ShaderSources = democore::EffectsTest;

TEST_F(ShaderSources, EveryProgramCompilesLinksAndUsesItsUniforms) {
    for (const ProgramUniforms& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::string vertexSource = readFile(shaderPath(std::string(program.name) + ".vs"));
        const std::string fragmentSource = readFile(shaderPath(std::string(program.name) + ".fs"));
        ASSERT_FALSE(vertexSource.empty());
        ASSERT_FALSE(fragmentSource.empty());
        // rfind at position 0 is a prefix test: the fragment source must begin with the directive;
        // the vertex source is not checked.
        EXPECT_EQ(fragmentSource.rfind("#version 120", 0), 0u) << "fragment stage must target GLSL 1.20";

        std::string log;
        GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, log);
        // An ASSERT inside the loop ends the whole test, so the first program that fails to
        // compile hides the ones listed after it.
        ASSERT_NE(vertex, 0u) << log;
        GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
        ASSERT_NE(fragment, 0u) << log;

        GLuint linked = glCreateProgram();
        glAttachShader(linked, vertex);
        glAttachShader(linked, fragment);
        glLinkProgram(linked);
        GLint ok = GL_FALSE;
        glGetProgramiv(linked, GL_LINK_STATUS, &ok);
        // A link failure is only an EXPECT, so the uniforms are still looked up and reported for
        // that program.
        EXPECT_TRUE(ok);
        for (const char* uniform : program.uniforms) {
            // -1 means the name is not an active uniform of the linked program, which is what
            // happens when the shader never reads it.
            EXPECT_NE(glGetUniformLocation(linked, uniform), -1) << "uniform " << uniform << " is not live";
        }
        // Each program and its two stages are freed on every pass.
        glDeleteProgram(linked);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
    }
}

// The shader manager pairs the sorted .vs and .fs listings by position, so a stray file of one
// kind would shift every pair after it.
TEST_F(ShaderSources, EveryVertexFileHasItsFragmentFile) {
    // Index 0 holds the .vs stems and index 1 the .fs stems; once both are sorted, equal vectors
    // mean every stem has exactly one file of each kind.
    std::vector<std::string> stems[2];
    for (const auto& entry : std::filesystem::directory_iterator(shaderPath(""))) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".vs") stems[0].push_back(entry.path().stem().string());
        if (extension == ".fs") stems[1].push_back(entry.path().stem().string());
    }
    std::sort(stems[0].begin(), stems[0].end());
    std::sort(stems[1].begin(), stems[1].end());
    EXPECT_EQ(stems[0], stems[1]);
    // GE rather than EQ, since the folder may hold programs this test does not list.
    EXPECT_GE(stems[0].size(), kPrograms.size());
}

}  // namespace
