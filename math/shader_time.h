// The time the hearts shader sees ("iTime", a float), made from the seconds
// since the screensaver started (a double). The main loop and corvelle-still
// both make it here, so a still at any age shows what the screensaver shows.
//
// Why it wraps. A float near t seconds has steps of 2^(floor(log2 t) - 23)
// seconds: after 18 hours of running (2^16 s) they are 1/128 s and the hearts
// move in uneven steps, after three days every other frame repeats, after a
// month the hearts stand still for a quarter of a second at a time. The
// picture repeats, so the seconds are wrapped to its period while still a
// double and only then narrowed.
//
// The period, from the shader (resources/shaders/hearts.frag), t = 0.3 iTime:
// - the heights are fract(-0.2 t + a fixed value per ball): period 5 in t;
// - the turns are angles (0.12 t, 0.18 t) plus a fixed offset per ball,
//   times 6.2831 before cos and sin, so with k = 6.2831 / 2pi they make
//   0.12 k and 0.18 k turns per unit of t. Both turn a whole number of times
//   when 0.6 n and 0.9 n are whole for n periods of the heights: n = 10.
// So the picture repeats after 50 units of t, 500/3 s (166.67 s) of iTime:
// the heights exactly, the turns up to k != 1 (1 - k = 1.3577e-5). At a wrap
// the turns jump ahead by 50 (1 - k) units of t, the turning of 2.263 ms
// (5.12e-4 and 7.68e-4 radians), about 0.14 of a 60 Hz frame's turning; the
// heights do not jump. A longer period does not help: the turns' error grows
// with each repeat until n (1 - k) comes near a whole number, some 10^7 s on.
#pragma once

// The period of the picture in seconds of iTime.
constexpr double kPicturePeriodSeconds = 500.0 / 3.0;

// How far the turns jump ahead at a wrap, in seconds of their motion.
constexpr double kPicturePeriodErrorSeconds = 0.0022628;

// The seconds since start, wrapped into [0, kPicturePeriodSeconds): the
// seconds themselves (exactly) below one period, else what is left after
// whole periods. Increases with the seconds within each period. Negative
// seconds are left as they are.
double WrapToPicturePeriod(double secondsSinceStart);

// The shader's time: the wrapped seconds narrowed to float.
float ShaderTime(double secondsSinceStart);
