// Materials, vertex buffers and frustum extraction against a real GL context.
#include <gtest/gtest.h>

#include "gfx/frustum.h"
#include "gfx/material.h"
#include "gfx/render_statistics.h"
#include "gfx/vertex_buffer.h"
#include "support/gl_test_context.h"
#include "support/log_capture.h"

using democore::Frustum;
using democore::Material;
using democore::RenderStatistics;
using democore::VertexBuffer;

namespace {

TEST(MaterialGL, AppliesOnlyTheChosenPartsAndCountsEachApply) {
    REQUIRE_GL_CONTEXT();
    // Grey ambient and diffuse are set on both faces first, so an unchanged value can be told
    // apart from a written one.
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
    RenderStatistics::reset();

    Material material;
    material.diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
    material.emission = {0.1f, 0.2f, 0.3f, 1.0f};
    material.shininess = 32.0f;
    // This choice includes diffuse, emission and shininess but not ambient. The second call
    // chooses nothing yet is still counted, which gives two materials bound.
    material.apply(true, false, false, true, true);
    material.apply(false, false, false, false, false);

    float value[4] = {};
    // The back face is read to show that apply writes both faces.
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, value);
    EXPECT_FLOAT_EQ(value[2], 0.75f);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, value);
    EXPECT_FLOAT_EQ(value[1], 0.2f);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, value);
    EXPECT_FLOAT_EQ(value[0], 0.5f);  // not chosen: unchanged
    glGetMaterialfv(GL_FRONT, GL_SHININESS, value);
    EXPECT_FLOAT_EQ(value[0], 32.0f);
    EXPECT_EQ(RenderStatistics::materialsBound(), 2);
    EXPECT_EQ(RenderStatistics::texturesBound(), 0);
    RenderStatistics::reset();
    EXPECT_EQ(RenderStatistics::materialsBound(), 0);
}

TEST(VertexBufferGL, DrawsItsTrianglesOnlyAfterBeingFilled) {
    REQUIRE_GL_CONTEXT();
    LogCapture log;
    VertexBuffer buffer;
    // Drawing a buffer that has no vertices logs a line and draws nothing.
    buffer.draw();
    EXPECT_FALSE(buffer.drawn());

    // Two triangles over the left half of the view.
    const std::vector<float> positions = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, -1, 1, 0};
    const std::vector<float> texCoords(12, 0.0f);
    // 18 position values make six vertices, which need 12 texture coordinates. 10 do not fit, so
    // setData refuses and the buffer stays empty.
    EXPECT_FALSE(buffer.setData(positions, std::vector<float>(10, 0.0f), {}));
    EXPECT_FALSE(buffer.hasVertices());
    ASSERT_TRUE(buffer.setData(positions, texCoords, {}));
    EXPECT_EQ(buffer.vertexCount(), 6);

    glColor3f(1, 1, 1);
    buffer.draw();
    EXPECT_TRUE(buffer.drawn());
    // draw leaves depth testing enabled and the vertex array disabled.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    // Inside the left half, the white triangles set red to 255; at x = 200 nothing was drawn.
    EXPECT_EQ(GLTestContext::pixel(32, 128)[0], 255);
    EXPECT_EQ(GLTestContext::pixel(200, 128)[0], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    buffer.release();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    buffer.draw();  // released: logs instead of drawing from deleted buffers
    EXPECT_EQ(GLTestContext::pixel(32, 128)[0], 0);
    // draw enabled depth testing, and turning it off here keeps it from leaking into later tests.
    glDisable(GL_DEPTH_TEST);

    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "trying to render a VBO that has no vertices");
    EXPECT_EQ(lines[1],
              "VertexBuffer::setData - 18 position, 10 texture coordinate and 0 normal values do not make "
              "whole vertices");
    EXPECT_EQ(lines[2], "trying to render a VBO that has no vertices");
}

TEST(VertexBufferGL, NormalsAreUsedWhenGiven) {
    REQUIRE_GL_CONTEXT();
    const std::vector<float> positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0};
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    VertexBuffer buffer;
    // Three positions need six texture coordinates and nine normal values.
    ASSERT_TRUE(buffer.setData(positions, std::vector<float>(6, 0.0f), normals));
    EXPECT_TRUE(buffer.hasNormals());
    // Lit from the front with a red light: only the normals make the triangle red.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float red[4] = {1, 0, 0, 1};
    const float black[4] = {0, 0, 0, 1};
    const float front[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, red);
    // With w = 0 this is a directional light on the +z side, facing the normals.
    glLightfv(GL_LIGHT0, GL_POSITION, front);
    // Black global ambient, so all colour comes from the red diffuse light.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    Material().apply(true, true, true, true, true);
    buffer.draw();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    const auto rgba = GLTestContext::pixel(200, 40);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 0);
    buffer.release();
}

TEST(FrustumGL, ExtractReadsTheCurrentMatrices) {
    REQUIRE_GL_CONTEXT();
    glMatrixMode(GL_PROJECTION);
    // Starting from the identity, the projection sees -2 to 2 on each axis. The modelview shifts
    // points by +1 in x, so points from x = -3 to 1 are inside.
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 0, 0);
    Frustum frustum;
    frustum.extract();
    // -2.5 moves to -1.5, which is inside. 1.5 moves to 2.5, which is outside, but its sphere
    // reaches 2.5 - 0.6 = 1.9, inside the edge at 2.
    EXPECT_TRUE(frustum.containsPoint({-2.5f, 0, 0}));
    EXPECT_FALSE(frustum.containsPoint({1.5f, 0, 0}));
    EXPECT_TRUE(frustum.containsSphere({1.5f, 0, 0}, 0.6f));
}

}  // namespace
