// The frame-rate line of --fps over a real frame of the hearts: at every
// window size it puts its text, light on a dark box, in the lower left corner,
// and leaves every other pixel of the frame as the plain frame has it.
#include <GLFW/glfw3.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/glfw_screensaver.h"
#include "app/scene.h"
#include "gl/bitmap_font.h"
#include "gl/gl_loader.h"
#include "gl/glfw_frame_rate_text.h"
#include "math/glfw_frame_info.h"
#include "tools/scene-window/scene_window.h"

namespace {

// The back buffer is this big; each case draws into its lower left part, as
// a window of the case's size would.
const int kBufferWidth = 640;
const int kBufferHeight = 480;
const char kText[] = "FPS:  60.0\nLoad: 12.5%";

struct SizeCase {
    int width;
    int height;
    int scale;  // window pixels per font pixel
};

const SizeCase kSizeCases[] = {
    {96, 72, 1},     // a small preview
    {320, 240, 1},
    {640, 360, 1},   // wide: the shorter side decides
    {640, 480, 2},
};

bool IsLight(const std::uint8_t* rgba) { return rgba[0] > 200 && rgba[1] > 200 && rgba[2] > 200; }

class FrameRateTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string problem;
        window = OpenSceneWindow(kBufferWidth, kBufferHeight, "frame rate text test", &problem);
        ASSERT_NE(window, nullptr) << problem;
        InitScene();
        g_frameInfo->SetTime(21.5f);
    }

    static std::vector<std::uint8_t> Frame(const GLFWFrameRateText* line) {
        RenderScene();
        if (line != nullptr) line->Draw(windowWidth, windowHeight);
        return ReadSceneFrame();
    }

    static GLFWwindow* window;
};

GLFWwindow* FrameRateTextTest::window = nullptr;

TEST_F(FrameRateTextTest, TheTextIsInTheLowerLeftCornerAndTheRestOfTheFrameStays) {
    GLFWFrameRateText line;
    line.SetText(kText);
    const int pictureWidth = CBitmapFont::PictureWidth(GLFWFrameRateText::kColumns);
    const std::vector<std::uint8_t> picture =
        CBitmapFont::Draw(kText, GLFWFrameRateText::kColumns, GLFWFrameRateText::kLines, 0xFFFFFFFFu, 0x000000FFu);
    for (const SizeCase& c : kSizeCases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SetWindowSize(c.width, c.height);
        const std::vector<std::uint8_t> plain = Frame(nullptr);
        const std::vector<std::uint8_t> shown = Frame(&line);
        const GLFWFrameRateText::Placement box = GLFWFrameRateText::PlaceIn(c.width, c.height);
        EXPECT_EQ(box.scale, c.scale);
        // Legible: the whole box is inside the window, in its lower left tenth or so.
        EXPECT_LE(box.x + box.width, c.width / 2 + 40);
        EXPECT_LE(box.y + box.height, c.height / 3);

        int changedOutside = 0, plainLight = 0, shownLight = 0, wrongInside = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * c.width + x) * 4;
                const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                if (!inside) {
                    changedOutside += std::vector<std::uint8_t>(plain.begin() + at, plain.begin() + at + 3) !=
                                      std::vector<std::uint8_t>(shown.begin() + at, shown.begin() + at + 3);
                    continue;
                }
                plainLight += IsLight(&plain[at]);
                shownLight += IsLight(&shown[at]);
                // Each font pixel covers scale x scale window pixels.
                const int fx = (x - box.x) / box.scale;
                const int fy = (y - box.y) / box.scale;
                const std::uint8_t* font = &picture[(static_cast<std::size_t>(fy) * pictureWidth + fx) * 4];
                wrongInside += IsLight(font) != IsLight(&shown[at]) || (!IsLight(font) && shown[at] > 0);
            }
        }
        EXPECT_EQ(changedOutside, 0) << "pixels outside the box changed";
        EXPECT_EQ(plainLight, 0) << "the plain frame has light pixels where the text goes";
        EXPECT_GT(shownLight, 60 * box.scale * box.scale) << "too few light text pixels";
        EXPECT_EQ(wrongInside, 0) << "pixels of the box that are not the text as the font draws it";
    }
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) ADD_FAILURE() << "GL error " << error;
}

}  // namespace
