/*
 * Turns a BITMAP resource into an immutable square float RGBA texture. It allocates the texture's
 * levels and converts the bitmap's BGRA bytes to RGBA floats. It then uploads level 0, generates
 * the other levels, and sets repeat wrapping with linear filtering.
 */
#include "gl/glfw_texture.h"

#include <cstddef>
#include <vector>

#include "platform/platform.h"

GLFWTexture::GLFWTexture(int resourceId, int size) : texture(0) {
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // glTexStorage2D fixes the size, format and level count for good. Later calls may only fill
    // these levels.
    glTexStorage2D(GL_TEXTURE_2D, LevelCount(size), GL_RGBA32F, size, size);

    std::vector<float> texels(static_cast<std::size_t>(size) * size * 4);
    LoadBitmapTexels(texels.data(), resourceId, size, size);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RGBA, GL_FLOAT, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

GLFWTexture::~GLFWTexture() { glDeleteTextures(1, &texture); }

GLuint GLFWTexture::GetTextureId() const { return texture; }

int GLFWTexture::LevelCount(int size) {
    int levels = 0;
    while (levels < 30 && (2 << levels) <= size) ++levels;
    // For size 256 the loop stops at 8, when 2 << 8 = 512 exceeds 256. Size 1 never enters the
    // loop and is raised to 1. The cap of 30 keeps the shift within an int.
    return levels > 0 ? levels : 1;
}

void GLFWTexture::LoadBitmapTexels(float* buffer, int resourceId, int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<unsigned char> bgra;
    // A failed read or a short buffer is replaced by zeros, so the loop below never reads past the
    // end of bgra.
    if (!platform::LoadBitmapPixels(resourceId, width, height, bgra) || bgra.size() < count * 4) {
        bgra.assign(count * 4, 0);
    }
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const std::size_t k = static_cast<std::size_t>(i) * width + j;
            // Bytes 2 and 0 trade places to turn BGRA into RGBA. For example, bytes (0, 128, 255,
            // 255) become (1.0, about 0.502, 0.0, 1.0).
            buffer[4 * k + 0] = static_cast<float>(bgra[4 * k + 2]) / 255.0f;
            buffer[4 * k + 1] = static_cast<float>(bgra[4 * k + 1]) / 255.0f;
            buffer[4 * k + 2] = static_cast<float>(bgra[4 * k + 0]) / 255.0f;
            buffer[4 * k + 3] = static_cast<float>(bgra[4 * k + 3]) / 255.0f;
        }
    }
}
