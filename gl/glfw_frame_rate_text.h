// The frame-rate line of --fps: a few lines of text in the tiny bitmap font
// (CBitmapFont), light on a dark box in the window's lower left corner, where
// xscreensaver's own savers put theirs. The text is drawn into a small
// texture when it changes (about once a second); each frame then costs one
// small blit of that texture into the window, scaled by a whole number so
// that the glyphs stay sharp and grow with the window.
#pragma once

#include <string>

#include "gl/gl_loader.h"

class GLFWFrameRateText {
public:
    // Room for the text: 12 columns ("Load: 100.0%") and 2 lines.
    static const int kColumns = 12;
    static const int kLines = 2;

    // Where the box lands in a window of that size, in pixels from the lower
    // left corner, and how many window pixels a font pixel takes.
    struct Placement {
        int x;
        int y;
        int width;
        int height;
        int scale;
    };
    static Placement PlaceIn(int windowWidth, int windowHeight);

    // Makes the texture and the framebuffer it is read through; the context
    // is current. Starts with an empty text.
    GLFWFrameRateText();
    ~GLFWFrameRateText();
    GLFWFrameRateText(const GLFWFrameRateText&) = delete;
    GLFWFrameRateText& operator=(const GLFWFrameRateText&) = delete;

    // Draws the text ('\n' between lines) into the texture.
    void SetText(const std::string& text);

    // Copies the box into the window's framebuffer (framebuffer 0), over
    // what the frame drew there; leaves framebuffer 0 bound.
    void Draw(int windowWidth, int windowHeight) const;

private:
    GLuint texture = 0;
    GLuint framebuffer = 0;
};
