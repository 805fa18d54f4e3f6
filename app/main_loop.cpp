#include "app/main_loop.h"

#include <memory>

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

// Full screen: covers for the monitors that came or went since the last look.
static void FollowMonitorChanges() {
    if (g_monitorCovers != nullptr) g_monitorCovers->ApplyMonitorChanges();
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
            FollowMonitorChanges();
            return !ShouldStop(window);
        },
        platform::UseFineTimer);
    do {
        UpdateFrame();
        if (shown != nullptr) shown->DrawOverFrame();
        glfwSwapBuffers(window);
        glfwPollEvents();  // key and mouse-button events end the process in here
        FollowMonitorChanges();
    } while (!ShouldStop(window) && pacer.FinishFrame());
    platform::UseFineTimer(false);
}
