// Black covers over the monitors other than the hearts' own, in the
// full-screen modes: the hearts' window stays on the primary monitor
// as it always was; each other monitor gets a plain black window of its
// own (undecorated, above others, pointer hidden, never focused, its own
// small GL context cleared to black when made and when its content is lost)
// that ends the screensaver as the hearts' window does: a key or a mouse
// button ends the process with 0, a close request ends the main loop.
//
// A monitor whose area overlaps the hearts' monitor (a mirrored head, or
// one placed over it) gets no cover: the hearts stay in sight.
//
// Monitors that come, go, move or change their size while it runs are
// followed: a new one is covered, a cover whose monitor left or now overlaps
// the hearts' is destroyed, and the others move and resize with their
// monitor. Only the hearts' own monitor leaving ends the screensaver (exit
// code 0). GLFW's errors about a cover are never shown.
#pragma once

#include <vector>

struct GLFWmonitor;
struct GLFWwindow;

class GLFWMonitorCovers {
public:
    // Covers every monitor but the one the hearts' window is full screen on,
    // and follows monitors that come or go from then on (GLFW's monitor
    // callback). No cover takes the focus, and the hearts' context is current
    // again whenever a cover has drawn. With one monitor it makes no window
    // and leaves the hearts' window as it is.
    explicit GLFWMonitorCovers(GLFWwindow* hearts);
    // Stops following the monitors and removes the covers.
    ~GLFWMonitorCovers();

    GLFWMonitorCovers(const GLFWMonitorCovers&) = delete;
    GLFWMonitorCovers& operator=(const GLFWMonitorCovers&) = delete;

    // Called after every event poll: makes the covers match the monitors
    // once a monitor came, went, moved or changed its size (GLFW does not
    // allow windows to be made or destroyed inside its callbacks). When the
    // hearts' own monitor has left, it asks the screensaver to end (the
    // hearts' window's close flag).
    void ApplyMonitorChanges();

    // Adds the covers' windows to the list (the windows that are ours when
    // the focus moves).
    void AddWindows(std::vector<GLFWwindow*>* windows) const;

    // A monitor's place and size on the desktop, in screen coordinates.
    struct Area {
        int x, y, width, height;
    };

private:
    struct Cover {
        GLFWmonitor* monitor;  // null once GLFW has reported it gone
        GLFWwindow* window;
    };

    void CoverUncoveredMonitors();
    bool OverlapsHearts(const Area& area) const;
    void FitCover(GLFWwindow* cover, const Area& area);
    void OpenCover(GLFWmonitor* monitor, const Area& area);
    void PaintBlack(GLFWwindow* cover);

    static void OnMonitor(GLFWmonitor* monitor, int event);
    static void OnCoverRefresh(GLFWwindow* cover);
    static void OnCoverClose(GLFWwindow* cover);

    GLFWwindow* hearts;
    GLFWmonitor* heartsMonitor;
    std::vector<Cover> covers;
    bool monitorsChanged;
    bool heartsMonitorLeft;
};

// The covers of this run, while there are any to follow (full-screen modes
// only); null otherwise.
extern GLFWMonitorCovers* g_monitorCovers;
