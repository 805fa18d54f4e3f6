// Frames one per display refresh (app/frame_pacer.h: the buffer swap paces
// them where it waits for the display, the pacer where it does not) until
// the screensaver stops.
#pragma once

void RunMainLoop();
void UpdateFrame();
