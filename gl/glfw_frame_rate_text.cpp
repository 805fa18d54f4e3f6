#include "gl/glfw_frame_rate_text.h"

#include <algorithm>
#include <vector>

#include "gl/bitmap_font.h"

namespace {

const std::uint32_t kLight = 0xFFFFFFFFu;  // white, opaque
const std::uint32_t kDark = 0x000000FFu;   // black, opaque

// One font pixel per window pixel up to 240 rows (a preview), then one more
// for every 240 rows: the two lines take about a tenth of the height at most.
const int kRowsPerScale = 240;

}  // namespace

GLFWFrameRateText::Placement GLFWFrameRateText::PlaceIn(int windowWidth, int windowHeight) {
    Placement placement;
    placement.scale = std::max(1, std::min(windowHeight, windowWidth) / kRowsPerScale);
    placement.x = 2 * placement.scale;
    placement.y = 2 * placement.scale;
    placement.width = CBitmapFont::PictureWidth(kColumns) * placement.scale;
    placement.height = CBitmapFont::PictureHeight(kLines) * placement.scale;
    return placement;
}

GLFWFrameRateText::GLFWFrameRateText() {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, CBitmapFont::PictureWidth(kColumns), CBitmapFont::PictureHeight(kLines));
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SetText(std::string());
}

GLFWFrameRateText::~GLFWFrameRateText() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

void GLFWFrameRateText::SetText(const std::string& text) {
    const std::vector<std::uint8_t> picture = CBitmapFont::Draw(text, kColumns, kLines, kLight, kDark);
    // The unit the scene's textures use is left as it was; only its 2D
    // binding changes for the upload, and comes back.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, CBitmapFont::PictureWidth(kColumns), CBitmapFont::PictureHeight(kLines),
                    GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void GLFWFrameRateText::Draw(int windowWidth, int windowHeight) const {
    const Placement box = PlaceIn(windowWidth, windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, CBitmapFont::PictureWidth(kColumns), CBitmapFont::PictureHeight(kLines), box.x, box.y,
                      box.x + box.width, box.y + box.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
