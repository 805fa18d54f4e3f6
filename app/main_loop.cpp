#include "app/main_loop.h"

#include <memory>
#include <vector>

#include <GLFW/glfw3.h>

#include "app/command_line.h"
#include "app/frame_pacer.h"
#include "app/frame_rate_meter.h"
#include "app/glfw_monitor_covers.h"
#include "app/glfw_screensaver.h"
#include "app/scene.h"
#include "gl/glfw_frame_rate_text.h"
#include "app/screensaver_main.h"
#include "math/glfw_frame_info.h"
#include "math/shader_time.h"

void UpdateFrame() {
    g_frameInfo->SetTime(ShaderTime(glfwGetTime()));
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

// --fps: the figures and the line that shows them over each frame. Made only
// when asked; without it the loop asks nothing of either.
struct FrameRateDisplay {
    explicit FrameRateDisplay(double now) : meter(now) { text.SetText(meter.Text()); }

    void DrawOverFrame() {
        if (meter.FrameDone(glfwGetTime())) text.SetText(meter.Text());
        text.Draw(windowWidth, windowHeight);
    }

    CFrameRateMeter meter;
    GLFWFrameRateText text;
};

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
    std::unique_ptr<FrameRateDisplay> frameRate;
    if (g_commandLine->showFrameRate) frameRate = std::make_unique<FrameRateDisplay>(glfwGetTime());
    FrameRateDisplay* const shown = frameRate.get();
    // Waits handle events, so a key or a mouse button ends the process at
    // once (in the callbacks) while the pacer waits. The fine timer is held
    // only while the pacer waits for swaps that do not wait themselves.
    FramePacer pacer(
        PrimaryRefreshRate(), g_commandLine->frameDelaySeconds, glfwGetTime,
        [window, shown](double seconds) {
            const double start = shown != nullptr ? glfwGetTime() : 0.0;
            glfwWaitEventsTimeout(seconds);
            if (shown != nullptr) shown->meter.AddWait(glfwGetTime() - start);
            AfterEvents(window);
            return !ShouldStop(window);
        },
        platform::UseFineTimer);
    do {
        if (FrameWouldBeSeen(window)) {
            UpdateFrame();
            if (shown != nullptr) shown->DrawOverFrame();
            glfwSwapBuffers(window);
            glfwPollEvents();  // key and mouse-button events end the process in here
        } else {
            glfwWaitEventsTimeout(FramePacer::kLongestWait);  // the loop's checks still run
        }
        AfterEvents(window);
    } while (!ShouldStop(window) && pacer.FinishFrame());
    platform::UseFineTimer(false);
}
