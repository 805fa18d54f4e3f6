// What platform_x11.cpp gives the Linux entry point beyond platform.h.
#pragma once

namespace platform {

// Makes the preview window 0 stand for the root window of the display that
// GLFW opens, so that display is the only one opened.
void DrawPreviewOnRootWindow();

}  // namespace platform
