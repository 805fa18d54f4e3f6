#include "math/shader_time.h"

#include <cmath>

double WrapToPicturePeriod(double secondsSinceStart) {
    if (!(secondsSinceStart >= kPicturePeriodSeconds)) return secondsSinceStart;
    // fmod is exact: the result is secondsSinceStart - n * period with no
    // rounding, so it grows with the seconds between two wraps.
    return std::fmod(secondsSinceStart, kPicturePeriodSeconds);
}

float ShaderTime(double secondsSinceStart) { return static_cast<float>(WrapToPicturePeriod(secondsSinceStart)); }
