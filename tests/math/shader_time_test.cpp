// The shader's time made from the seconds since start: the wrap to the
// picture's period, against the picture's own motion worked out in double
// precision from the shader's numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "math/shader_time.h"

namespace {

const double kTwoPi = 6.283185307179586;
const double kFrame = 1.0 / 60.0;
// Seconds since start at which the tests look: from the first seconds to a
// year of running (10 s, 18 h, 3 days, 7 days, 30 days, 365 days).
const double kAges[] = {10.0, 18.0 * 3600, 3.0 * 86400, 7.0 * 86400, 30.0 * 86400, 365.0 * 86400};

// The picture's motion at shader time w (seconds), as the shader makes it
// with t = 0.3 w: the heights' phase fract(-0.2 t) in 0..1 and the two turn
// angles 6.2831 * t * (0.12, 0.18) in radians.
struct Motion {
    double height, turnX, turnY;
};
Motion MotionAt(double w) {
    const double t = 0.3 * w;
    return {-0.2 * t, 6.2831 * 0.12 * t, 6.2831 * 0.18 * t};
}
// A difference of two phases, brought to the range -period/2..period/2.
double PhaseDifference(double a, double b, double period) { return std::remainder(a - b, period); }

TEST(ShaderTimeTest, ExactBelowOnePeriod) {
    const double cases[] = {0.0, 1e-9, 0.25, 16.9, 100.0 / 3.0, 120.0, 166.0,
                            std::nextafter(kPicturePeriodSeconds, 0.0)};
    for (double seconds : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(WrapToPicturePeriod(seconds), seconds);
        EXPECT_EQ(ShaderTime(seconds), static_cast<float>(seconds));
    }
    EXPECT_EQ(WrapToPicturePeriod(kPicturePeriodSeconds), 0.0);
}

TEST(ShaderTimeTest, StaysWithinOnePeriod) {
    for (double age : kAges)
        for (double seconds : {age, age + 0.5, age + kPicturePeriodSeconds / 2}) {
            SCOPED_TRACE(seconds);
            const double wrapped = WrapToPicturePeriod(seconds);
            EXPECT_GE(wrapped, 0.0);
            EXPECT_LT(wrapped, kPicturePeriodSeconds);
            const double periods = (seconds - wrapped) / kPicturePeriodSeconds;
            EXPECT_NEAR(periods, std::round(periods), 1e-9) << "not whole periods taken away";
        }
}

// Frame after frame through a whole period at each age: the wrapped time
// grows by one frame each time, except at the one wrap.
TEST(ShaderTimeTest, GrowsEvenlyWithinAPeriod) {
    for (double age : kAges) {
        SCOPED_TRACE(age);
        int wraps = 0;
        double previous = WrapToPicturePeriod(age);
        for (int frame = 1; frame <= 10001; ++frame) {
            const double wrapped = WrapToPicturePeriod(age + frame * kFrame);
            if (wrapped < previous) {
                ++wraps;
            } else {
                // The seconds' own rounding at this age: 2^-52 of the age.
                EXPECT_NEAR(wrapped - previous, kFrame, 1e-7) << "frame " << frame;
            }
            previous = wrapped;
        }
        EXPECT_EQ(wraps, 1) << "10001 frames span one period: one wrap";
    }
}

// The narrowed float moves in even steps at every age: one frame apart, the
// shader's times differ by one frame within the float's rounding near the
// period (2^-16 s).
TEST(ShaderTimeTest, FloatStepsStayEven) {
    for (double age : kAges) {
        SCOPED_TRACE(age);
        for (int frame = 0; frame < 600; ++frame) {
            const double now = age + frame * kFrame;
            if (WrapToPicturePeriod(now + kFrame) < WrapToPicturePeriod(now)) continue;  // a wrap
            const double step = static_cast<double>(ShaderTime(now + kFrame)) - ShaderTime(now);
            EXPECT_NEAR(step, kFrame, 2.0 / 65536.0) << "frame " << frame;
        }
    }
}

// Across a wrap the heights go on exactly and the turns jump ahead by the
// stated error, far below one frame's turning.
TEST(ShaderTimeTest, ContinuousAcrossAWrapWithinTheStatedError) {
    const double turnRateX = 6.2831 * 0.12 * 0.3, turnRateY = 6.2831 * 0.18 * 0.3;  // radians a second
    EXPECT_LT(kPicturePeriodErrorSeconds, kFrame / 4);
    for (double age : kAges) {
        const double wrapAt = std::ceil(age / kPicturePeriodSeconds) * kPicturePeriodSeconds;
        SCOPED_TRACE(wrapAt);
        const double before = wrapAt - kFrame / 2, after = wrapAt + kFrame / 2;
        ASSERT_LT(WrapToPicturePeriod(after), WrapToPicturePeriod(before)) << "no wrap between them";
        const Motion a = MotionAt(WrapToPicturePeriod(before)), b = MotionAt(WrapToPicturePeriod(after));
        // What one frame moves them, without a wrap.
        const Motion u = MotionAt(0.0), v = MotionAt(kFrame);
        EXPECT_NEAR(PhaseDifference(b.height, a.height, 1.0), v.height - u.height, 1e-9);
        // The jump beyond one frame's turning, in seconds of turning: the
        // stated error (to 1 %), not more, not less.
        const double jumpX = (PhaseDifference(b.turnX, a.turnX, kTwoPi) - (v.turnX - u.turnX)) / turnRateX;
        const double jumpY = (PhaseDifference(b.turnY, a.turnY, kTwoPi) - (v.turnY - u.turnY)) / turnRateY;
        EXPECT_NEAR(jumpX, kPicturePeriodErrorSeconds, kPicturePeriodErrorSeconds / 100);
        EXPECT_NEAR(jumpY, kPicturePeriodErrorSeconds, kPicturePeriodErrorSeconds / 100);
    }
}

// The period is worked out from these lines of the shader; when one of them
// changes, the period has to be worked out again.
TEST(ShaderTimeTest, ShaderStillMovesAsThePeriodAssumes) {
    std::ifstream file(CORVELLE_HEARTS_SHADER, std::ios::binary);
    ASSERT_TRUE(file) << CORVELLE_HEARTS_SHADER;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* line : {"float t = 0.3 * iTime;", "vec2 rot = t * vec2(0.12, 0.18);", "rot = rot * 6.2831;",
                             "fract(-0.2 * t + 7.64 * i)", "float T = -0.2 * t;", "fract(T + 7.64 * I)"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
