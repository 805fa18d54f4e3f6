// What the frame-rate line of --fps says, worked out as xscreensaver's own
// savers do: about once a second, the frames drawn since the last look
// divided by the seconds gone by, and the load, the share of that time not
// spent waiting between frames (the pace and --delay), in percent. The
// clock is the caller's, so the sums are tested with a stand-in clock.
#pragma once

#include <string>

class CFrameRateMeter {
public:
    // The shortest time between two updates of the text.
    static constexpr double kUpdatePeriod = 1.0;

    // `now`, in seconds on a monotonic clock: the start of the first frame.
    explicit CFrameRateMeter(double now);

    // Adds time spent waiting between frames.
    void AddWait(double seconds);

    // Counts a frame that ended at `now`; true when the text changed.
    bool FrameDone(double now);

    // "FPS:  59.9\nLoad: 12.3%"; "FPS:  ...\nLoad: ..." until the first
    // second is over.
    const std::string& Text() const { return text; }

    // The text for these figures.
    static std::string Describe(double framesPerSecond, double loadPercent);

private:
    double since;
    double waited = 0.0;
    int frames = 0;
    std::string text;
};
