/*
 * Keeps a triangle list in up to three GL array buffers. setData checks that the three arrays
 * describe the same whole vertices, then releases the old buffers and uploads new ones. draw
 * points the fixed-function client arrays at them and issues one glDrawArrays call. release and
 * the destructor delete them, with kNoBuffer marking an empty slot so that deleteBuffer deletes
 * each name at most once.
 */
#include "gfx/vertex_buffer.h"

#include "base/log.h"

namespace democore {

VertexBuffer::~VertexBuffer() {
    if (positionBuffer_ != kNoBuffer || texCoordBuffer_ != kNoBuffer || normalBuffer_ != kNoBuffer) release();
}

bool VertexBuffer::setData(const std::vector<float>& positions, const std::vector<float>& texCoords,
                           const std::vector<float>& normals) {
    const std::size_t count = positions.size() / 3;
    // For example, 9 positions give a count of 3, so texCoords must hold 6 values and normals 0 or
    // 9; 10 positions fail on the remainder.
    const bool whole =
        positions.size() % 3 == 0 && texCoords.size() == count * 2 && (normals.empty() || normals.size() == count * 3);
    if (!whole) {
        Log::line("VertexBuffer::setData - ", positions.size(), " position, ", texCoords.size(),
                  " texture coordinate and ", normals.size(), " normal values do not make whole vertices");
        return false;
    }
    // Releasing only after the check keeps the old contents when the input is rejected; release
    // also zeroes the counts that the lines below set again.
    release();
    upload(positionBuffer_, positions);
    upload(texCoordBuffer_, texCoords);
    if (!normals.empty()) upload(normalBuffer_, normals);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    vertexCount_ = static_cast<int>(count);
    // Empty arrays pass the check but leave hasVertices_ false, so draw logs instead of drawing.
    hasVertices_ = count > 0;
    hasNormals_ = !normals.empty();
    return true;
}

void VertexBuffer::upload(GLuint& buffer, const std::vector<float>& values) {
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size() * sizeof(float)), values.data(),
                 GL_STATIC_DRAW);
}

void VertexBuffer::draw() {
    if (!hasVertices_) {
        Log::line("trying to render a VBO that has no vertices");
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer_);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    drawn_ = true;
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer_);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    if (hasNormals_) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, normalBuffer_);
        glNormalPointer(GL_FLOAT, 0, nullptr);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    // Depth testing is switched on and blending off here, and neither is restored, so later
    // drawing inherits this state.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
    // Normals are disabled on both paths so that no enabled normal array is left reading from this
    // buffer.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Client-side arrays elsewhere would otherwise be read as offsets into this buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBuffer::deleteBuffer(GLuint& buffer) {
    if (buffer != kNoBuffer) glDeleteBuffers(1, &buffer);
    buffer = kNoBuffer;
}

void VertexBuffer::release() {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    deleteBuffer(positionBuffer_);
    deleteBuffer(texCoordBuffer_);
    deleteBuffer(normalBuffer_);
    hasVertices_ = false;
    hasNormals_ = false;
    vertexCount_ = 0;
}

}  // namespace democore
