#include "app/main_loop.h"

#include <GLFW/glfw3.h>

#include "app/command_line.h"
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

void RunMainLoop() {
    InitScene();
    GLFWwindow* window = g_screensaver->window;
    bool keepRunning = true;
    do {
        UpdateFrame();
        glfwSwapBuffers(window);
        glfwPollEvents();  // key and mouse-button events end the process in here
        if (g_monitorCovers) g_monitorCovers->ApplyMonitorChanges();  // full screen: monitors that came or went
        // Kept on purpose, though it cannot fire while the key callback ends the
        // process at every key press: the loop's own stop on Escape does not
        // depend on which callbacks are installed.
        if (glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS) keepRunning = false;
        if (glfwWindowShouldClose(window)) keepRunning = false;
        if (g_commandLine->mode == Preview && !platform::IsPreviewWindowEnabled(g_commandLine->parentWindow)) break;
    } while (keepRunning);
}
