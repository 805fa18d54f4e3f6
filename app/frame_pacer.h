// The main loop's pace: one frame per display refresh, also where the
// buffer swap does not wait for the display (software OpenGL such as Mesa's
// llvmpipe, or a driver with vertical sync turned off), plus an optional
// fixed wait after each frame (the Linux program's --delay).
//
// After each swap the loop calls FinishFrame(). The next frame is due one
// period after the last one was due (a steady schedule). When the swap
// returns before that, the pacer waits for the rest through the injected
// wait, which handles events; where the swap itself waited for the display,
// it returns about when the frame is due and the pacer does not wait.
// A frame that ended after its due time (an overrun, or a frame slower than
// the refresh) restarts the schedule from now: the frames after it are never
// hurried to catch up.
//
// The clock and the wait are injected, so the schedule is tested with a
// stand-in clock (tests/unit/frame_pacer_test.cpp); the main loop gives it
// glfwGetTime and glfwWaitEventsTimeout.
#pragma once

#include <functional>

class FramePacer {
public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    // Waits up to `seconds`, handling events meanwhile; may return sooner
    // (an event came). Answers false when the loop is to end: the pacer then
    // stops waiting at once.
    using Wait = std::function<bool(double seconds)>;

    // Told true before the pacer waits for a frame's due time (the swap did
    // not wait), and false once no frame has needed such a wait for
    // kFineTimerLinger: short waits need a finer system timer than the
    // default, which costs power, so it is held only while the pacer really
    // waits. The linger keeps a frame that overran now and then (and so
    // needed no wait) from giving it back and asking again. Called after
    // every frame; where the swap always waits for the display, it is never
    // told true.
    using FineTimer = std::function<void(bool fine)>;

    // The refresh rate in Hz, as the primary monitor's video mode gives it;
    // 0 (unknown) or anything below kLowestRefreshRate counts as 60 Hz. `delaySeconds` is waited after
    // every frame on top of the pace (0: none). Made just before the first
    // frame begins: that frame is the schedule's start.
    FramePacer(int refreshRate, double delaySeconds, Clock monotonicClock, Wait waitWithEvents,
               FineTimer fineTimer = nullptr);

    // Called once after each buffer swap; returns when the next frame may
    // begin, or false as soon as the wait said the loop is to end.
    bool FinishFrame();

    double Period() const { return period; }

    // A swap that returns less than this before the frame is due counts as
    // one that waited for the display: no wait, and the schedule follows
    // the display (whose true rate may differ a little from the whole number
    // of Hz that the video mode gives). An eighth of the period.
    double Tolerance() const { return period / 8.0; }

    // The longest single call of the wait, so that the loop's own checks
    // (a preview's host that disabled its window, a termination request)
    // run at least this often during a long --delay.
    static constexpr double kLongestWait = 0.1;

    // How long the fine timer stays after the last frame that waited.
    static constexpr double kFineTimerLinger = 1.0;

private:
    bool WaitUntil(double time);

    double period;
    double delay;
    Clock clock;
    Wait wait;
    FineTimer fineTimer;
    double due;
    double lastPacedFrame;  // when a frame last waited for its due time  // when the next frame is due
};

// Rates below the lowest count as unknown, which counts as 60 Hz.
const int kLowestRefreshRate = 20;
const int kUnknownRefreshRate = 60;

// The refresh period in seconds for a video mode's refresh rate (60 Hz for
// an unknown rate: 0, or anything below kLowestRefreshRate).
double RefreshPeriod(int refreshRate);
