// GL objects and programs: a vertex buffer gives its buffers back when it goes, and a program
// that failed to link is not used for drawing.
#include <gtest/gtest.h>

#include "gfx/shader.h"
#include "gfx/shader_manager.h"
#include "gfx/vertex_buffer.h"
#include "support/gl_test_context.h"
#include "support/log_capture.h"

using democore::Shader;
using democore::VertexBuffer;

namespace {

TEST(GLResources, VertexBufferReleasesItsBuffersWhenDestroyed) {
    REQUIRE_GL_CONTEXT();
    GLuint name = VertexBuffer::kNoBuffer;
    {
        VertexBuffer buffer;
        ASSERT_TRUE(buffer.setData(std::vector<float>(9, 0.5f), std::vector<float>(6, 0.0f), std::vector<float>(9, 1.0f)));
        name = buffer.positionBufferName();
        ASSERT_TRUE(glIsBuffer(name));
    }
    EXPECT_FALSE(glIsBuffer(name));
    VertexBuffer neverFilled;  // makes no GL call when it goes
}

TEST(GLResources, ProgramThatDidNotLinkIsNotUsed) {
    REQUIRE_GL_CONTEXT();
    LogCapture log;
    Shader good("good");
    good.build("void main() { gl_Position = gl_Vertex; }\n", "void main() { gl_FragColor = vec4(1.0); }\n");
    ASSERT_TRUE(good.isLinked());
    EXPECT_TRUE(good.bind());
    Shader broken("broken");
    broken.build("void main() { gl_Position = gl_Vertex; }\n", "this is not a shader\n");
    EXPECT_FALSE(broken.isLinked());
    EXPECT_FALSE(broken.bind());
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);  // neither the broken program nor the one before it
    GLTestContext::clearErrors();
    democore::ShaderManager::instance().unbind();
    good.release();
    broken.release();
}

}  // namespace
