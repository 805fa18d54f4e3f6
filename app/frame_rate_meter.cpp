#include "app/frame_rate_meter.h"

#include <algorithm>
#include <cstdio>

CFrameRateMeter::CFrameRateMeter(double now) : since(now), text("FPS:  ...\nLoad: ...") {}

void CFrameRateMeter::AddWait(double seconds) {
    if (seconds > 0.0) waited += seconds;
}

bool CFrameRateMeter::FrameDone(double now) {
    ++frames;
    const double elapsed = now - since;
    if (elapsed < kUpdatePeriod) return false;
    // Waits measured a little longer than the time gone by would give a
    // load below 0: it is 0.
    const double load = std::min(100.0, std::max(0.0, 100.0 * (1.0 - waited / elapsed)));
    text = Describe(frames / elapsed, load);
    since = now;
    waited = 0.0;
    frames = 0;
    return true;
}

std::string CFrameRateMeter::Describe(double framesPerSecond, double loadPercent) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "FPS:  %.1f\nLoad: %.1f%%", framesPerSecond, loadPercent);
    return buffer;
}
