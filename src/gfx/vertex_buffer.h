// A textured triangle list kept in GL buffer objects.
#pragma once

#include <GL/glew.h>

#include <vector>

namespace democore {

class VertexBuffer {
public:
    static constexpr GLuint kNoBuffer = static_cast<GLuint>(-1);

    VertexBuffer() = default;
    // Gives the GL buffers back; one that was never filled makes no GL call.
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Uploads a triangle list: 3 floats of position and 2 of texture coordinate per vertex, and
    // 3 floats of normal per vertex or none. Replaces earlier contents. Logs and returns false
    // (keeping what was there) when the arrays do not describe the same whole vertices.
    [[nodiscard]] bool setData(const std::vector<float>& positions, const std::vector<float>& texCoords,
                               const std::vector<float>& normals);
    void draw();
    // Deletes the buffers; the buffer is then empty (drawing it logs) until filled again.
    void release();

    bool hasVertices() const { return hasVertices_; }
    bool hasNormals() const { return hasNormals_; }
    bool drawn() const { return drawn_; }
    int vertexCount() const { return vertexCount_; }
    // The GL name of the position buffer, kNoBuffer when there is none.
    GLuint positionBufferName() const { return positionBuffer_; }

private:
    static void upload(GLuint& buffer, const std::vector<float>& values);
    static void deleteBuffer(GLuint& buffer);

    bool hasVertices_ = false;
    bool drawn_ = false;
    bool hasNormals_ = false;
    int vertexCount_ = 0;
    GLuint positionBuffer_ = kNoBuffer;
    GLuint texCoordBuffer_ = kNoBuffer;
    GLuint normalBuffer_ = kNoBuffer;
};

}  // namespace democore
