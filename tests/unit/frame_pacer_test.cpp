// The main loop's pace (app/frame_pacer.h) with a stand-in clock: the test
// moves the time itself, for the frame's work, for a swap that waits for the
// display, and in the waits the pacer asks for.
#include "app/frame_pacer.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

const double kPeriod60 = 1.0 / 60.0;
const double kSlack = 1e-9;

// A clock that only moves when told, and a record of every frame's start.
struct StandIn {
    double now = 100.0;
    std::vector<double> waits;       // each wait the pacer asked for
    std::vector<double> frameStarts;
    bool stop = false;               // what the wait answers: the loop is to end
    bool fineTimer = false;          // what the pacer last told the fine timer
    int fineTimerRaised = 0;         // how often it went from off to on
    std::vector<bool> fineDuringWaits;

    FramePacer Pacer(int refreshRate, double delay = 0.0) {
        return FramePacer(
            refreshRate, delay, [this] { return now; },
            [this](double seconds) {
                waits.push_back(seconds);
                fineDuringWaits.push_back(fineTimer);
                now += seconds;
                return !stop;
            },
            [this](bool fine) {
                if (fine && !fineTimer) ++fineTimerRaised;
                fineTimer = fine;
            });
    }

    // One frame of `work` seconds; a swap that waits for the display returns
    // at the next multiple of `vsyncPeriod` (0: a swap that does not wait).
    void Frame(FramePacer& pacer, double work, double vsyncPeriod = 0.0) {
        frameStarts.push_back(now);
        now += work;
        if (vsyncPeriod > 0.0) now = std::ceil(now / vsyncPeriod - 1e-9) * vsyncPeriod;
        ASSERT_TRUE(pacer.FinishFrame());
    }

    // Every frame from `first` on started `interval` after the one before.
    void ExpectIntervals(std::size_t first, double interval, double tolerance) const {
        for (std::size_t i = first; i < frameStarts.size(); ++i) {
            EXPECT_NEAR(frameStarts[i] - frameStarts[i - 1], interval, tolerance) << "frame " << i;
        }
    }

    double TotalWait() const {
        double total = 0.0;
        for (double w : waits) total += w;
        return total;
    }
};

TEST(FramePacer, RefreshRateZeroOrUnknownCountsAs60Hz) {
    EXPECT_DOUBLE_EQ(RefreshPeriod(0), kPeriod60);
    EXPECT_DOUBLE_EQ(RefreshPeriod(-1), kPeriod60);
    EXPECT_DOUBLE_EQ(RefreshPeriod(75), 1.0 / 75);
    // Below 20 Hz no display really refreshes: a placeholder rate, unknown.
    EXPECT_DOUBLE_EQ(RefreshPeriod(1), kPeriod60);
    EXPECT_DOUBLE_EQ(RefreshPeriod(19), kPeriod60);
    EXPECT_DOUBLE_EQ(RefreshPeriod(20), 1.0 / 20);
    StandIn standIn;
    FramePacer pacer = standIn.Pacer(0);
    EXPECT_DOUBLE_EQ(pacer.Period(), kPeriod60);
    for (int i = 0; i < 61; ++i) standIn.Frame(pacer, 0.002);
    // 60 frame intervals of 1/60 s: one second, one frame per refresh of 60 Hz.
    EXPECT_NEAR(standIn.frameStarts.back() - standIn.frameStarts.front(), 1.0, 1e-6);
}

TEST(FramePacer, SwapThatDoesNotWaitGetsOneFramePerRefresh) {
    StandIn standIn;
    FramePacer pacer = standIn.Pacer(60);
    for (int i = 0; i < 121; ++i) standIn.Frame(pacer, 0.003);
    // A steady schedule: every frame starts exactly one period after the last
    // was due, whatever the wait's own steps.
    standIn.ExpectIntervals(1, kPeriod60, kSlack);
    EXPECT_NEAR(standIn.frameStarts.back() - standIn.frameStarts.front(), 2.0, 1e-6);
    EXPECT_NEAR(standIn.TotalWait(), 121 * (kPeriod60 - 0.003), 1e-6);
}

// The schedule keeps nothing that grows with the clock: after a month or a
// year of running, frames are as evenly one refresh apart, and the pacer
// waits as long per frame, as in the first minutes.
TEST(FramePacer, ScheduleIsTheSameAfterDaysOfRunning) {
    for (double age : {100.0, 3.0 * 86400, 30.0 * 86400, 365.0 * 86400}) {
        SCOPED_TRACE(age);
        StandIn standIn;
        standIn.now = age;
        FramePacer pacer = standIn.Pacer(60);
        for (int i = 0; i < 121; ++i) standIn.Frame(pacer, 0.003);
        // The clock's own rounding at a year is 2^-28 s.
        standIn.ExpectIntervals(1, kPeriod60, 1e-7);
        EXPECT_NEAR(standIn.TotalWait(), 121 * (kPeriod60 - 0.003), 1e-5);
    }
}

TEST(FramePacer, SwapThatWaitsForTheDisplayIsLeftAlone) {
    // The swap waits for the display: no wait at all, and a frame at every
    // refresh (not every other one). A 60.4 Hz display that the video mode
    // calls 60 Hz has the swap come back a little before the nominal due time
    // every frame; the pacer follows the display instead of letting the
    // difference add up into a missed refresh.
    struct Display {
        const char* name;
        double period;
        int frames;
        std::size_t steadyFrom;  // the first frame whose interval is the display's
    };
    const Display displays[] = {
        {"60 Hz", kPeriod60, 120, 1},
        {"60.4 Hz, called 60 Hz by its video mode", 1.0 / 60.4, 600, 2},
    };
    for (const Display& display : displays) {
        SCOPED_TRACE(display.name);
        StandIn standIn;
        FramePacer pacer = standIn.Pacer(60);
        for (int i = 0; i < display.frames; ++i) standIn.Frame(pacer, 0.004, display.period);
        EXPECT_TRUE(standIn.waits.empty());
        standIn.ExpectIntervals(display.steadyFrom, display.period, 1e-6);
    }
}

TEST(FramePacer, AnOverrunRestartsTheScheduleWithoutABurst) {
    StandIn standIn;
    FramePacer pacer = standIn.Pacer(60);
    for (int i = 0; i < 5; ++i) standIn.Frame(pacer, 0.002);
    const double slowStart = standIn.now;
    const std::size_t waitsBefore = standIn.waits.size();
    standIn.Frame(pacer, 0.1);  // six periods late
    const double slowEnd = slowStart + 0.1;
    // The next frame begins at once (no wait after an overrun) ...
    EXPECT_EQ(standIn.waits.size(), waitsBefore);
    standIn.Frame(pacer, 0.002);
    EXPECT_DOUBLE_EQ(standIn.frameStarts.back(), slowEnd);
    // ... and the ones after it are one period apart again, counted from the
    // end of the slow frame: none is hurried to make up the lost time.
    for (int i = 0; i < 5; ++i) standIn.Frame(pacer, 0.002);
    standIn.ExpectIntervals(standIn.frameStarts.size() - 5, kPeriod60, kSlack);
}

TEST(FramePacer, FramesSlowerThanTheRefreshRunBackToBack) {
    StandIn standIn;
    FramePacer pacer = standIn.Pacer(60);
    for (int i = 0; i < 20; ++i) standIn.Frame(pacer, 0.05);
    EXPECT_TRUE(standIn.waits.empty());
}

TEST(FramePacer, DelayIsWaitedAfterEachFrame) {
    StandIn standIn;
    FramePacer pacer = standIn.Pacer(60, 0.030);
    for (int i = 0; i < 11; ++i) standIn.Frame(pacer, 0.002);
    standIn.ExpectIntervals(1, 0.032, kSlack);
    // A delay shorter than what is left of the period adds nothing.
    StandIn shortDelay;
    FramePacer paced = shortDelay.Pacer(60, 0.001);
    for (int i = 0; i < 11; ++i) shortDelay.Frame(paced, 0.002);
    EXPECT_NEAR(shortDelay.frameStarts.back() - shortDelay.frameStarts.front(), 10 * kPeriod60, 1e-6);
}

TEST(FramePacer, DelayAfterASwapThatWaits) {
    // As a stock hack on a synchronised display: 30 ms after the swap, then
    // the swap waits for the next refresh: every other refresh.
    StandIn standIn;
    FramePacer pacer = standIn.Pacer(60, 0.030);
    for (int i = 0; i < 11; ++i) standIn.Frame(pacer, 0.002, kPeriod60);
    standIn.ExpectIntervals(2, 2 * kPeriod60, 1e-6);
}

TEST(FramePacer, LongWaitsComeInShortStepsAndStopWhenTheLoopEnds) {
    StandIn standIn;
    FramePacer pacer = standIn.Pacer(60, 2.0);
    standIn.Frame(pacer, 0.002);  // the first frame's delay: 2 s in steps
    for (double w : standIn.waits) EXPECT_LE(w, FramePacer::kLongestWait + kSlack);
    EXPECT_GE(standIn.waits.size(), 20u);

    // The wait says the loop is to end (a host disabled its window): the
    // pacer returns at once instead of waiting out the rest.
    standIn.stop = true;
    standIn.waits.clear();
    standIn.now += 0.002;
    EXPECT_FALSE(pacer.FinishFrame());
    EXPECT_EQ(standIn.waits.size(), 1u);
}

// The fine timer costs power: held only while the pacer waits for swaps
// that did not wait, never where the swap waits for the display.
TEST(FramePacer, FineTimerOnlyWhileThePacerWaits) {
    StandIn vsync;
    FramePacer waitsForDisplay = vsync.Pacer(60);
    for (int i = 0; i < 120; ++i) vsync.Frame(waitsForDisplay, 0.003, kPeriod60);
    EXPECT_TRUE(vsync.waits.empty());
    EXPECT_EQ(vsync.fineTimerRaised, 0);

    StandIn noVsync;
    FramePacer doesNotWait = noVsync.Pacer(60);
    for (int i = 0; i < 60; ++i) noVsync.Frame(doesNotWait, 0.003);
    ASSERT_FALSE(noVsync.waits.empty());
    for (bool fine : noVsync.fineDuringWaits) EXPECT_TRUE(fine);
    EXPECT_EQ(noVsync.fineTimerRaised, 1);  // raised once and kept, not once a frame

    // The driver turns vertical sync on: the swap waits, the pacer does not,
    // and the timer is given back once no frame has waited for a second.
    const std::size_t waitsBefore = noVsync.waits.size();
    for (int i = 0; i < 30; ++i) noVsync.Frame(doesNotWait, 0.003, kPeriod60);
    EXPECT_TRUE(noVsync.fineTimer);  // half a second: still held
    for (int i = 0; i < 45; ++i) noVsync.Frame(doesNotWait, 0.003, kPeriod60);
    EXPECT_FALSE(noVsync.fineTimer);
    EXPECT_LE(noVsync.waits.size(), waitsBefore + 1);

    // Frames slower than the refresh never wait either.
    StandIn slow;
    FramePacer overruns = slow.Pacer(60);
    for (int i = 0; i < 30; ++i) slow.Frame(overruns, 0.05);
    EXPECT_EQ(slow.fineTimerRaised, 0);

    // A frame that overruns now and then between paced ones keeps the timer:
    // it is asked for once, not after every overrun.
    StandIn mixed;
    FramePacer sometimesLate = mixed.Pacer(60);
    for (int i = 0; i < 120; ++i) mixed.Frame(sometimesLate, i % 5 == 4 ? 0.03 : 0.003);
    EXPECT_EQ(mixed.fineTimerRaised, 1);
    for (bool fine : mixed.fineDuringWaits) EXPECT_TRUE(fine);
}

}  // namespace
