#include "app/main_loop.h"

#include <vector>

#include <GLFW/glfw3.h>

#include "app/command_line.h"
#include "app/frame_pacer.h"
#include "app/glfw_monitor_covers.h"
#include "app/glfw_screensaver.h"
#include "app/scene.h"
#include "app/screensaver_main.h"
#include "math/glfw_frame_info.h"

void UpdateFrame() {
    const float time = static_cast<float>(glfwGetTime());
    g_frameInfo->SetTime(time);
    RenderScene();
}

// The loop's own checks, after every frame and between the pacer's waits.
static bool ShouldStop(GLFWwindow* window) {
    // Kept on purpose, though it cannot fire while the key callback ends the
    // process at every key press: the loop's own stop on Escape does not
    // depend on which callbacks are installed.
    if (glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS) return true;
    if (glfwWindowShouldClose(window)) return true;
    return g_commandLine->mode == Preview && !platform::IsPreviewWindowEnabled(g_commandLine->parentWindow);
}

// Full screen: covers for the monitors that came, went or moved since the
// last look.
static void FollowMonitorChanges() {
    if (g_monitorCovers != nullptr) g_monitorCovers->ApplyMonitorChanges();
}

// Full screen ends when another program's window takes the focus, as
// Windows' own screensaver library ends a saver that loses activation; the
// focus moving between our own windows does not end it.
static void EndIfFocusTaken(GLFWwindow* window) {
    if (!g_screensaver->focusLeftOurWindow) return;
    g_screensaver->focusLeftOurWindow = false;
    std::vector<GLFWwindow*> ours = {window};
    if (g_monitorCovers != nullptr) g_monitorCovers->AddWindows(&ours);
    if (platform::FocusIsWithAnotherProgram(ours)) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

// What the loop does after every event poll, also between the pacer's waits.
static void AfterEvents(GLFWwindow* window) {
    FollowMonitorChanges();
    EndIfFocusTaken(window);
}

// The primary monitor's refresh rate; 0 when unknown (the pacer takes 60 Hz).
static int PrimaryRefreshRate() {
    const GLFWvidmode* mode = GLFWScreensaver::PrimaryVideoMode();
    return mode != nullptr ? mode->refreshRate : 0;
}

// No frame is drawn that nobody would see: a window smaller than 2 x 2 (a
// daemon's 1 x 1 window; an iconified one reports 0 x 0), an iconified one,
// or one fully covered by other windows. The loop then only waits for events.
static bool FrameWouldBeSeen(GLFWwindow* window) {
    if (windowWidth < 2 || windowHeight < 2) return false;
    return !glfwGetWindowAttrib(window, GLFW_ICONIFIED) && !platform::WindowIsObscured(window);
}

void RunMainLoop() {
    InitScene();
    GLFWwindow* window = g_screensaver->window;
    // Waits handle events, so a key or a mouse button ends the process at
    // once (in the callbacks) while the pacer waits.
    platform::UseFineTimer();
    FramePacer pacer(PrimaryRefreshRate(), g_commandLine->frameDelaySeconds, glfwGetTime, [window](double seconds) {
        glfwWaitEventsTimeout(seconds);
        AfterEvents(window);
        return !ShouldStop(window);
    });
    do {
        if (FrameWouldBeSeen(window)) {
            UpdateFrame();
            glfwSwapBuffers(window);
            glfwPollEvents();  // key and mouse-button events end the process in here
        } else {
            glfwWaitEventsTimeout(FramePacer::kLongestWait);  // the loop's checks still run
        }
        AfterEvents(window);
    } while (!ShouldStop(window) && pacer.FinishFrame());
}
