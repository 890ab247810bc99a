// Storage for a render target's texture, made on the GPU and filled with transparent black
// without a surface-sized buffer on the CPU.
#pragma once

namespace democore {

// Into the texture bound to GL_TEXTURE_2D on the active unit: level 0 of width x height, and
// with mipmapped every smaller level down to 1x1, all RGBA and all zero.
void allocateBlankTexture(int width, int height, bool mipmapped);

}  // namespace democore
