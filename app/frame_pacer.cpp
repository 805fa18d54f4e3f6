#include "app/frame_pacer.h"

#include <algorithm>
#include <utility>

// A rate below kLowestRefreshRate is no display's real rate but a driver's
// placeholder: trusted, a 1 Hz mode would turn the hearts into a slideshow.
double RefreshPeriod(int refreshRate) {
    return 1.0 / (refreshRate >= kLowestRefreshRate ? refreshRate : kUnknownRefreshRate);
}

FramePacer::FramePacer(int refreshRate, double delaySeconds, Clock monotonicClock, Wait waitWithEvents,
                       FineTimer fineTimerSwitch)
    : period(RefreshPeriod(refreshRate)),
      delay(std::max(0.0, delaySeconds)),
      clock(std::move(monotonicClock)),
      wait(std::move(waitWithEvents)),
      fineTimer(std::move(fineTimerSwitch)),
      due(0.0),
      lastPacedFrame(-kFineTimerLinger) {
    due = clock() + period;  // made just before the first frame begins
}

bool FramePacer::WaitUntil(double time) {
    for (double now = clock(); now < time; now = clock()) {
        if (!wait(std::min(time - now, kLongestWait))) return false;
    }
    return true;
}

bool FramePacer::FinishFrame() {
    const double now = clock();
    // Early by more than the tolerance: the swap did not wait, so wait for
    // the frame's due time. Otherwise the swap waited for the display, or the
    // frame overran: the next frame begins now and the schedule restarts here.
    const bool swapDidNotWait = due - now > Tolerance();
    double begin = swapDidNotWait ? due : now;
    if (swapDidNotWait) lastPacedFrame = now;
    if (fineTimer) fineTimer(now - lastPacedFrame < kFineTimerLinger);
    // The --delay wait comes after the frame, as a stock hack's does; when it
    // ends after the due time, the schedule starts again from its end.
    if (delay > 0.0) begin = std::max(begin, now + delay);
    if (begin > now && !WaitUntil(begin)) return false;
    due = begin + period;
    return true;
}
