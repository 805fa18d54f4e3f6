#include "app/frame_pacer.h"

#include <algorithm>
#include <utility>

double RefreshPeriod(int refreshRate) { return 1.0 / (refreshRate > 0 ? refreshRate : 60); }

FramePacer::FramePacer(int refreshRate, double delaySeconds, Clock clock, Wait wait)
    : period_(RefreshPeriod(refreshRate)),
      delay_(std::max(0.0, delaySeconds)),
      clock_(std::move(clock)),
      wait_(std::move(wait)),
      due_(0.0) {
    due_ = clock_() + period_;  // made just before the first frame begins
}

bool FramePacer::WaitUntil(double time) {
    for (double now = clock_(); now < time; now = clock_()) {
        if (!wait_(std::min(time - now, kLongestWait))) return false;
    }
    return true;
}

bool FramePacer::FinishFrame() {
    const double now = clock_();
    // Early by more than the tolerance: the swap did not wait, so wait for
    // the frame's due time. Otherwise the swap waited for the display, or the
    // frame overran: the next frame begins now and the schedule restarts here.
    double begin = due_ - now > Tolerance() ? due_ : now;
    // The --delay wait comes after the frame, as a stock hack's does; when it
    // ends after the due time, the schedule starts again from its end.
    if (delay_ > 0.0) begin = std::max(begin, now + delay_);
    if (begin > now && !WaitUntil(begin)) return false;
    due_ = begin + period_;
    return true;
}
