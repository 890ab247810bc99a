// Loading shader pairs from data/shaders/, binding them, setting uniforms and drawing with them.
#include "gfx/shader_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gfx/render_statistics.h"
#include "support/gl_test_context.h"
#include "support/log_capture.h"

using democore::RenderStatistics;
using democore::Shader;
using democore::ShaderManager;

namespace {

// Passes gl_Vertex straight through, so vertices given in clip space land where they are given.
const char* kPassVertex = "void main() { gl_Position = gl_Vertex; }\n";
const char* kColourFragment = "uniform vec4 colour;\nvoid main() { gl_FragColor = colour; }\n";
// Uses an undeclared name, so the fragment stage fails to compile.
const char* kBrokenFragment = "void main() { gl_FragColor = nonsense; }\n";

// Binary and truncate modes make the file hold exactly the given text, even when a test rewrites a
// path.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A quad with corners at clip-space -1 and 1 covers the whole viewport under the pass-through
// vertex shader.
void fullQuad() {
    glBegin(GL_QUADS);
    glVertex2f(-1, -1), glVertex2f(1, -1), glVertex2f(1, 1), glVertex2f(-1, 1);
    glEnd();
}

class ShaderManagerTest : public ::testing::Test {
protected:
    // Skips without a GL context, then recreates data/shaders under the working directory so each
    // test loads only the files it writes, and clears the manager so no program from an earlier
    // test can be found.
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        std::filesystem::remove_all("data");
        std::filesystem::create_directories("data/shaders");
        ShaderManager::instance().clear();
    }
    void TearDown() override {
        // Unbinds before clearing, then removes the files so the next test starts from an empty
        // directory.
        ShaderManager::instance().unbind();
        ShaderManager::instance().clear();
        std::filesystem::remove_all("data");
    }
    // Writes a pass-through vertex shader together with the given fragment shader under two file
    // names.
    void addPair(const std::string& vertexFile, const std::string& fragmentFile, const std::string& fragment) {
        writeFile("data/shaders/" + vertexFile, kPassVertex);
        writeFile("data/shaders/" + fragmentFile, fragment);
    }

    LogCapture log;
};

// The files are written b, Blur, a, but shaders are numbered in sorted name order, and "Blur.VS"
// is named by its lower-case stem "blur". The report opens and closes with blank lines.
TEST_F(ShaderManagerTest, PairsAreMatchedByNameAndNamedByTheirLowerCaseStem) {
    addPair("b.vs", "b.fs", kColourFragment);
    addPair("Blur.VS", "Blur.FS", kColourFragment);
    addPair("a.vs", "a.fs", kColourFragment);
    ShaderManager::instance().loadShaders();

    const auto lines = log.messages();
    const std::vector<std::string> expected = {
        "", "loadShaders()", "-------------", "shader #0: a", "shader #1: b", "shader #2: blur", ""};
    EXPECT_EQ(lines, expected) << log.text();
    for (const char* name : {"a", "b", "blur"}) {
        Shader* shader = ShaderManager::instance().getShader(name);
        ASSERT_NE(shader, nullptr) << name;
        GLint linked = 0;
        // Each loaded pair must have produced a linked program.
        glGetProgramiv(shader->program(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << name;
    }
}

TEST_F(ShaderManagerTest, BoundShaderDrawsTheColourItsUniformSets) {
    addPair("flat.vs", "flat.fs", kColourFragment);
    ShaderManager::instance().loadShaders();
    Shader* shader = ShaderManager::instance().getShader("flat");
    ASSERT_NE(shader, nullptr);
    log.clear();
    // Statistics are reset here, so the count checked below covers only the two binds in this
    // test.
    RenderStatistics::reset();
    shader->bind();
    EXPECT_TRUE(shader->setUniform4f("colour", 0.0f, 1.0f, 0.0f, 1.0f));
    fullQuad();
    auto rgba = GLTestContext::pixel(100, 100);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[1], 255);

    // Unbinding goes back to fixed function: the current colour draws.
    ShaderManager::instance().unbind();
    EXPECT_FALSE(shader->isBound());
    glColor3f(0, 0, 1);
    fullQuad();
    rgba = GLTestContext::pixel(100, 100);
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[2], 255);
    shader->bind();
    // Binding again counts as a second bind.
    EXPECT_EQ(RenderStatistics::shadersBound(), 2);
    EXPECT_TRUE(log.messages().empty()) << log.text();
}

TEST_F(ShaderManagerTest, EverySetterReachesItsUniformOrAttribute) {
    // Every attribute and uniform feeds gl_FragColor, so the GLSL compiler keeps them all and each
    // one has a location to set.
    writeFile("data/shaders/all.vs",
              "attribute float a1; attribute vec2 a2; attribute vec3 a3; attribute vec4 a4;\n"
              "varying vec4 v;\n"
              "void main() { v = vec4(a1) + vec4(a2, 0, 0) + vec4(a3, 0) + a4; gl_Position = gl_Vertex; }\n");
    writeFile("data/shaders/all.fs",
              "uniform float f1; uniform vec2 f2; uniform vec3 f3; uniform vec4 f4;\n"
              "uniform int i1; uniform ivec2 i2; uniform ivec3 i3; uniform ivec4 i4;\n"
              "uniform float fa[2]; uniform vec4 va[2]; uniform ivec2 ia[2];\n"
              "uniform mat2 m2; uniform mat3 m3; uniform mat4 m4;\n"
              "varying vec4 v;\n"
              "void main() { gl_FragColor = v + vec4(f1) + f2.xyxy + f3.xyzx + f4 + vec4(i1) + vec4(i2.xyxy)\n"
              "  + vec4(i3.xyzx) + vec4(i4) + vec4(fa[1]) + va[1] + vec4(ia[1].xyxy) + m2[1].xyxy + m3[2].xyzx\n"
              "  + m4[3]; }\n");
    ShaderManager::instance().loadShaders();
    Shader* shader = ShaderManager::instance().getShader("all");
    ASSERT_NE(shader, nullptr);
    shader->bind();
    const GLuint program = shader->program();
    // Sixteen floats are enough to read back a mat4; smaller uniforms fill only the leading
    // entries.
    auto uniformFloats = [&](const char* name) {
        std::array<float, 16> values{};
        glGetUniformfv(program, glGetUniformLocation(program, name), values.data());
        return values;
    };
    auto uniformInts = [&](const char* name) {
        std::array<int, 4> values{};
        glGetUniformiv(program, glGetUniformLocation(program, name), values.data());
        return values;
    };

    // Shared source data: fa, va and m2..m4 take successive values from floats, and ia takes pairs
    // from ints.
    const float floats[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const int ints[4] = {5, 6, 7, 8};
    EXPECT_TRUE(shader->setUniform1f("f1", 0.5f));
    EXPECT_TRUE(shader->setUniform2f("f2", 1, 2));
    EXPECT_TRUE(shader->setUniform3f("f3", 1, 2, 3));
    EXPECT_TRUE(shader->setUniform4f("f4", 1, 2, 3, 4));
    EXPECT_TRUE(shader->setUniform1i("i1", 7));
    EXPECT_TRUE(shader->setUniform2i("i2", 1, 2));
    EXPECT_TRUE(shader->setUniform3i("i3", 1, 2, 3));
    EXPECT_TRUE(shader->setUniform4i("i4", 1, 2, 3, 4));
    EXPECT_TRUE(shader->setUniform1fv("fa", 2, floats));
    EXPECT_TRUE(shader->setUniform4fv("va", 2, floats));
    EXPECT_TRUE(shader->setUniform2iv("ia", 2, ints));
    EXPECT_TRUE(shader->setUniformMatrix2fv("m2", 1, false, floats));
    EXPECT_TRUE(shader->setUniformMatrix3fv("m3", 1, true, floats));
    EXPECT_TRUE(shader->setUniformMatrix4fv("m4", 1, false, floats));
    EXPECT_TRUE(shader->setVertexAttrib4f("a4", 1, 2, 3, 4));
    // None of the setters may leave a GL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(uniformFloats("f1")[0], 0.5f);
    EXPECT_EQ(uniformFloats("f3")[2], 3.0f);
    EXPECT_EQ(uniformFloats("f4")[3], 4.0f);
    EXPECT_EQ(uniformInts("i1")[0], 7);
    EXPECT_EQ(uniformInts("i4")[3], 4);
    // fa[1] is floats[1] = 2; va[1] starts at floats[4] = 5; ia[1] is ints[2..3], so its y is 8.
    EXPECT_EQ(uniformFloats("fa[1]")[0], 2.0f);
    EXPECT_EQ(uniformFloats("va[1]")[0], 5.0f);
    EXPECT_EQ(uniformInts("ia[1]")[1], 8);
    // m2 takes 1..4 and its last entry is 4; m4 takes 1..16 and its last entry is 16.
    EXPECT_EQ(uniformFloats("m2")[3], 4.0f);
    // With transpose on, floats 1..9 are read row by row, so stored element 1 (row 1, column 0) is
    // floats[3] = 4.
    EXPECT_EQ(uniformFloats("m3")[1], 4.0f);  // transposed
    EXPECT_EQ(uniformFloats("m4")[15], 16.0f);
    float attribute[4] = {};
    // The attribute's current value is read through its location; z was set to 3.
    glGetVertexAttribfv(static_cast<GLuint>(glGetAttribLocation(program, "a4")), GL_CURRENT_VERTEX_ATTRIB, attribute);
    EXPECT_EQ(attribute[2], 3.0f);
}

// Misses return false and log; setting a uniform on a shader that is not bound still returns true
// but logs that it is not bound; an unknown shader name returns null and logs.
TEST_F(ShaderManagerTest, MissesAndUnboundSetsAreLogged) {
    addPair("flat.vs", "flat.fs", kColourFragment);
    addPair("other.vs", "other.fs", kColourFragment);
    ShaderManager::instance().loadShaders();
    Shader* flat = ShaderManager::instance().getShader("flat");
    Shader* other = ShaderManager::instance().getShader("other");
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(other, nullptr);
    log.clear();

    flat->bind();
    EXPECT_FALSE(flat->setUniform1f("missing", 1.0f));
    EXPECT_FALSE(flat->setVertexAttrib2f("missing", 1.0f, 2.0f));
    other->bind();  // flat is no longer the program in use
    EXPECT_FALSE(flat->isBound());
    EXPECT_TRUE(flat->setUniform4f("colour", 1, 0, 0, 1));
    ShaderManager::instance().unbind();
    EXPECT_EQ(ShaderManager::instance().getShader("nope"), nullptr);

    const std::vector<std::string> expected = {
        "Cannot find uniform variable missing in shader flat",
        "Cannot find attrib missing in shader flat",
        "trying to set uniforms or vertex attributes but shader flat is not bound",
        "Cannot find shader nope!",
    };
    EXPECT_EQ(log.messages(), expected);
    // Clears the GL error flag left by these calls so it cannot leak into a later test.
    GLTestContext::clearErrors();
}

TEST_F(ShaderManagerTest, ShaderThatDoesNotCompileIsStillListedAndFound) {
    addPair("bad.vs", "bad.fs", kBrokenFragment);
    ShaderManager::instance().loadShaders();
    // Compiler output for the failing stage follows the shader's report line, and link output
    // appears later in the log.
    const auto lines = log.messages();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3], "shader #0: bad");
    EXPECT_EQ(lines[4], "output from fragment shader:");
    EXPECT_NE(log.text().find("output from shader program:"), std::string::npos);
    Shader* bad = ShaderManager::instance().getShader("bad");
    ASSERT_NE(bad, nullptr);
    bad->bind();  // GL refuses the program; nothing else happens
    // Setting a uniform on the unlinked program fails and returns false.
    EXPECT_FALSE(bad->setUniform1f("colour", 1.0f));
    GLTestContext::clearErrors();
}

// After clear, names from the earlier load are gone; after a reload only the bound program counts
// as used, so the report lists just idle.
TEST_F(ShaderManagerTest, ReloadReplacesEveryProgramAndTheReportListsUnusedOnes) {
    addPair("used.vs", "used.fs", kColourFragment);
    addPair("idle.vs", "idle.fs", kColourFragment);
    ShaderManager::instance().loadShaders();
    ShaderManager::instance().getShader("used")->bind();
    ShaderManager::instance().clear();
    ShaderManager::instance().unbind();  // the current program went with clear: must not be touched
    EXPECT_EQ(ShaderManager::instance().getShader("used"), nullptr);

    ShaderManager::instance().loadShaders();
    ShaderManager::instance().getShader("used")->bind();
    log.clear();
    ShaderManager::instance().dumpUnusedShaders();
    const std::vector<std::string> expected = {"", "ShaderManager::dumpUnusedShaders()", "-------------------",
                                               "  unused shader: idle", ""};
    EXPECT_EQ(log.messages(), expected);
}

TEST_F(ShaderManagerTest, FilesArePairedByNameAndAnUnpairedOneCostsOnlyItself) {
    // b.vs lost its partner and z.fs has none: a still pairs with a, not with z.
    writeFile("data/shaders/a.vs", kPassVertex);
    writeFile("data/shaders/b.vs", kPassVertex);
    writeFile("data/shaders/a.fs", kColourFragment);
    writeFile("data/shaders/z.fs", kColourFragment);
    ShaderManager::instance().loadShaders();
    // Skipped vertex files are reported before skipped fragment files, and both before the shader
    // list.
    const std::vector<std::string> expected = {"",
                                               "loadShaders()",
                                               "-------------",
                                               "Error! vertex shader b.vs has no fragment shader, skipped",
                                               "Error! fragment shader z.fs has no vertex shader, skipped",
                                               "shader #0: a",
                                               ""};
    EXPECT_EQ(log.messages(), expected);
    ASSERT_NE(ShaderManager::instance().getShader("a"), nullptr);
    EXPECT_TRUE(ShaderManager::instance().getShader("a")->isLinked());
    EXPECT_EQ(ShaderManager::instance().getShader("b"), nullptr);
    EXPECT_EQ(ShaderManager::instance().getShader("z"), nullptr);
}

}  // namespace
