// Facts about the hearts picture, checked on the CPU reference. The expected
// numbers are worked out by hand from the shader's formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picture/hearts_reference.h"

namespace picture {
namespace {

// Rounded pi, used for quarter and half turns. The 1e-5 tolerances in the quaternion cases absorb
// its rounding, along with that of sin and cos.
constexpr float kPi = 3.14159265f;

// ---- Building blocks -------------------------------------------------------

TEST(HeartsReference, SmoothStepRisesAndFallsWithTheOrderOfItsEdges) {
    // Each case checks S(e0, e1, x) against a value worked by hand. For x = 0.25 on edges 0 and 1,
    // t = 0.25 gives 0.0625 * (3 - 0.5) = 0.15625. The four cases with e0 > e1 mirror the first
    // four, so S falls from 1 at x ≤ 0.5 to 0 at x ≥ 1. There, x = 0.875 sits at t = 0.25 measured
    // from e0 = 1 and gives 0.15625 again.
    struct Case {
        float e0, e1, x, want;
    } cases[] = {
        {0.0f, 1.0f, -0.5f, 0.0f}, {0.0f, 1.0f, 0.5f, 0.5f},  {0.0f, 1.0f, 0.25f, 0.15625f},
        {0.0f, 1.0f, 2.0f, 1.0f},  {1.0f, 0.5f, 0.4f, 1.0f},  {1.0f, 0.5f, 0.75f, 0.5f},
        {1.0f, 0.5f, 0.875f, 0.15625f}, {1.0f, 0.5f, 1.1f, 0.0f},
    };
    // The streamed edges and x name the failing entry, which the loop would otherwise hide.
    for (const Case& c : cases)
        EXPECT_NEAR(S(c.e0, c.e1, c.x), c.want, 1e-6f) << c.e0 << " " << c.e1 << " " << c.x;
}

// k is the width of the blend zone. Once |a - b| reaches k, the weight clamps and the result is
// exactly the larger value. Inside the zone the result is lifted above the plain maximum: by k / 4
// at a == b, and by less farther apart.
TEST(HeartsReference, SmoothMaximumIsTheMaximumAwayFromTheCrossing) {
    struct Case {
        float a, b, k, want;
    } cases[] = {
        {1.0f, 0.0f, 0.3f, 1.0f},       // far apart: the larger
        {0.0f, 1.0f, 0.3f, 1.0f},       //
        {0.5f, 0.5f, 0.2f, 0.55f},      // equal: raised by k / 4
        {0.45f, 0.55f, 0.2f, 0.5625f},  // h = 0.75: 0.525 + 0.2 * 0.1875
    };
    for (const Case& c : cases) EXPECT_NEAR(smax(c.a, c.b, c.k), c.want, 1e-6f) << c.a << " " << c.b;
}

// The ray starts at the origin and balls have radius 1, so a centre at z = 5 is entered at 4 and
// left at 6. A miss gives (-1, -1), but a ball behind the camera still returns its negative
// distances. A caller must therefore test x > 0 rather than x != -1 to know a ball is in front, as
// the coverage test below does.
TEST(HeartsReference, RaySphereGivesTheNearAndFarHitOrMinusOne) {
    const CHeartsReference shader;
    struct Case {
        vec3 rd, c;
        vec2 want;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 5}, {4, 6}},
        {{0, 0, 1}, {0, 0.6f, 5}, {4.2f, 5.8f}},  // sqrt(1 - 0.36) = 0.8
        {{0, 0, 1}, {0, 1.5f, 5}, {-1, -1}},      // passes 1.5 from the centre
        {{0, 0, 1}, {0, 0, -5}, {-6, -4}},        // behind the camera
    };
    for (const Case& c : cases) {
        const vec2 got = shader.RaySphere(c.rd, c.c);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f);
        EXPECT_NEAR(got.y, c.want.y, 1e-5f);
    }
}

// Each case rotates p with the quaternion that aa2q builds from axis and angle. A quarter turn
// about +z takes +x to +y, and about +x takes +y to +z, so positive angles turn right-handed. The
// zero-angle case leaves any point in place, even with an axis that is not unit length.
TEST(HeartsReference, QuaternionsTurnCounterClockwiseAboutTheirAxis) {
    const CHeartsReference shader;
    struct Case {
        vec3 axis;
        float angle;
        vec3 p, want;
    } cases[] = {
        {{0, 0, 1}, kPi / 2, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 2}, kPi / 2, {0, 1, 0}, {-1, 0, 0}},  // the axis is normalised
        {{1, 0, 0}, kPi / 2, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, kPi, {1, 0, 0}, {-1, 0, 0}},
        {{1, 1, 0}, 0.0f, {0.3f, -2, 5}, {0.3f, -2, 5}},
    };
    for (const Case& c : cases) {
        const vec3 got = shader.qmulv(shader.aa2q(c.axis, c.angle), c.p);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f);
        EXPECT_NEAR(got.y, c.want.y, 1e-5f);
        EXPECT_NEAR(got.z, c.want.z, 1e-5f);
    }
    // q is not unit length (its squared norm is 0.95). The product comes out as the identity (0,
    // 0, 0, 1), w being the real part, only if qinv divides the conjugate by the squared norm. A
    // bare conjugate would give w = 0.95.
    const vec4 q{0.1f, 0.2f, 0.3f, 0.9f};
    const vec4 one = shader.qmulq(q, shader.qinv(q));
    EXPECT_NEAR(one.x, 0.0f, 1e-6f);
    EXPECT_NEAR(one.y, 0.0f, 1e-6f);
    EXPECT_NEAR(one.z, 0.0f, 1e-6f);
    EXPECT_NEAR(one.w, 1.0f, 1e-6f);
}

// Exact equality holds because the mask's smooth steps clamp away from the edge, so inside points
// give exactly 1 and outside points exactly 0. A larger blur widens only the soft band: (0, -0.9)
// stays out even at b = 0.35, while the origin stays in.
TEST(HeartsReference, HeartMaskIsOneInsideAndZeroOutside) {
    const CHeartsReference shader;
    struct Case {
        vec2 uv;
        float b, want;
    } cases[] = {
        {{0.0f, 0.0f}, 0.03f, 1.0f},   {{0.0f, 0.2f}, 0.03f, 1.0f},  {{0.6f, 0.3f}, 0.03f, 1.0f},
        {{0.0f, 1.0f}, 0.03f, 0.0f},   {{1.5f, 0.0f}, 0.03f, 0.0f},  {{0.0f, -0.6f}, 0.03f, 0.0f},
        {{0.0f, -0.9f}, 0.35f, 0.0f},  {{0.0f, 0.0f}, 0.35f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shader.Heart(c.uv, c.b), c.want) << c.uv.x << " " << c.uv.y << " blur " << c.b;
    // The edge is 2b wide: soft at |uv| - 0.5 between -b and b.
    const float middle = shader.Heart({0.0f, -0.5f}, 0.35f);
    // The bounds are loose because only the partial value matters here, not the exact curve of the
    // step.
    EXPECT_GT(middle, 0.1f);
    EXPECT_LT(middle, 0.9f);
}

// A ball straight ahead, not turned: the front side shows no heart, the back
// side's heart shows through the ball with the back light, opaque.
// Turned half way about the x axis, the heart comes to the front.
TEST(HeartsReference, HeartBallShowsTheHeartOnTheSideItFaces) {
    const CHeartsReference shader;
    const vec3 rd{0, 0, 1}, c{0, 0, 5};
    // Every expected colour below is this light times the heart colour (1, 0.01, 0.01); the back
    // side gets 0.9 of it.
    const float frontLight = 0.8f * 0.577f + 0.2f;  // LIGHT_DIR . (0, 0, -1)
    const float backLight = 0.9f * frontLight;

    // With rot (0, 0), the ray through the centre sees no front heart, so the colour and the full
    // alpha come from the back-side heart alone.
    const vec4 unturned = shader.HeartBall(rd, c, {0.0f, 0.0f}, 0.03f);
    EXPECT_NEAR(unturned.x, backLight * 1.0f, 1e-5f);
    EXPECT_NEAR(unturned.y, backLight * 0.01f, 1e-6f);
    EXPECT_NEAR(unturned.z, backLight * 0.01f, 1e-6f);
    EXPECT_NEAR(unturned.w, 1.0f, 1e-6f);

    // rot.y = 0.5 is the half turn about x described above. The looser 1e-4 leaves room for
    // rounding in the turned path.
    const vec4 halfTurn = shader.HeartBall(rd, c, {0.0f, 0.5f}, 0.03f);
    EXPECT_NEAR(halfTurn.x, frontLight * 1.0f, 1e-4f);
    EXPECT_NEAR(halfTurn.w, 1.0f, 1e-4f);

    // This centre lies 1.5 from the ray, the RaySphere miss case. A missed ball must contribute
    // exactly nothing, in colour and alpha alike.
    const vec4 missed = shader.HeartBall(rd, {0, 1.5f, 5}, {0.0f, 0.0f}, 0.03f);
    EXPECT_EQ(missed.x, 0.0f);
    EXPECT_EQ(missed.w, 0.0f);
}

// ---- Main ------------------------------------------------------------------

TEST(HeartsReference, PixelUvCentresTheViewportAndScalesByItsHeight) {
    // uv = (fragCoord - viewport / 2) / viewport.y. For the top-right pixel of 1920x1080 this is
    // (1919.5 - 960) / 1080 = 0.888 and (1079.5 - 540) / 1080 = 0.4995. The tall case also divides
    // by its height, 1920, so x spans less than y there. A unit of uv covers the same number of
    // pixels both ways.
    const CHeartsReference shader;
    struct Case {
        vec2 fragCoord, viewport, want;
    } cases[] = {
        {{80.5f, 45.5f}, {161, 91}, {0.0f, 0.0f}},                      // centre pixel
        {{1919.5f, 1079.5f}, {1920, 1080}, {959.5f / 1080, 539.5f / 1080}},  // top right: ~(0.889, 0.5)
        {{0.5f, 0.5f}, {1920, 1080}, {-959.5f / 1080, -539.5f / 1080}},  // bottom left
        {{1079.5f, 1919.5f}, {1080, 1920}, {539.5f / 1920, 959.5f / 1920}},  // tall: top right
        {{0.5f, 89.5f}, {160, 90}, {-79.5f / 90, 44.5f / 90}},         // top left
    };
    for (const Case& c : cases) {
        const vec2 got = shader.PixelUv(c.fragCoord, c.viewport);
        EXPECT_NEAR(got.x, c.want.x, 1e-6f) << c.fragCoord.x << " " << c.fragCoord.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-6f) << c.fragCoord.x << " " << c.fragCoord.y;
    }
    // The same pixel again with rounded numbers: uv is about (aspect / 2, 1 / 2) at 16:9.
    const vec2 topRight = shader.PixelUv({1919.5f, 1079.5f}, {1920, 1080});
    EXPECT_NEAR(topRight.x, 0.889f, 1e-3f);
    EXPECT_NEAR(topRight.y, 0.5f, 1e-3f);
}

TEST(HeartsReference, CentrePixelLooksStraightAhead) {
    const CHeartsReference shader;
    // An odd-sized viewport puts the centre pixel's centre exactly at the middle (80.5 = 161 / 2),
    // so uv and the ray come out exact, not just near.
    const vec2 uv = shader.PixelUv({80.5f, 45.5f}, {161, 91});
    EXPECT_EQ(uv.x, 0.0f);
    EXPECT_EQ(uv.y, 0.0f);
    const vec3 rd = shader.RayDirection(uv);
    EXPECT_EQ(rd.x, 0.0f);
    EXPECT_EQ(rd.y, 0.0f);
    EXPECT_EQ(rd.z, 1.0f);

    // Ray directions are (uv.x, uv.y, 1) normalised. For uv (0.5, 0.5) the length is sqrt(1.5), so
    // each component is divided by about 1.2247.
    const vec3 upRight = shader.RayDirection({0.5f, 0.5f});
    EXPECT_NEAR(upRight.x, 0.5f / std::sqrt(1.5f), 1e-6f);
    EXPECT_NEAR(upRight.y, 0.5f / std::sqrt(1.5f), 1e-6f);
    EXPECT_NEAR(upRight.z, 1.0f / std::sqrt(1.5f), 1e-6f);
}

// Pixel (x, y) of the rendered picture, y from the bottom, is the shader at
// gl_FragCoord (x + 0.5, y + 0.5).
TEST(HeartsReference, RenderEvaluatesPixelCentresCountedFromTheBottom) {
    const CHeartsReference shader;
    const int width = 64, height = 36;
    const float time = 16.9f;
    // Render and FragmentColour are compared bit for bit. Render must therefore use the placements
    // for the same time and the same arithmetic as a single fragment.
    const CRgbaImage picture = shader.Render(width, height, time);
    const std::vector<HeartPlacement> placements = shader.Placements(time);
    int lit = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const vec4 want = shader.FragmentColour({x + 0.5f, y + 0.5f}, {width, height}, placements);
            // At(x, 0) is the bottom row, matching the origin of gl_FragCoord.
            const vec4 got = picture.At(x, y);
            ASSERT_EQ(got.x, want.x) << x << " " << y;
            ASSERT_EQ(got.w, want.w) << x << " " << y;
            lit += want.w > 0.0f;
        }
    // Requiring some lit and some unlit pixels stops the comparison from passing on a picture that
    // is all empty or all covered.
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, width * height);
}

// Depth runs linearly from 14 at i = 0 to 2 at i = 1, so i = 0.4 sits at 14 - 12 * 0.4 = 9.2. The
// blur is 0.03 at that focus and 0.35 at both ends.
TEST(HeartsReference, FiftyOnePassesFromFarToNear) {
    const std::vector<HeartPlacement> placements = CHeartsReference().Placements(10.0f);
    ASSERT_EQ(placements.size(), 51u);
    EXPECT_EQ(placements.front().i, 0.0f);
    EXPECT_EQ(placements.front().centre.z, 14.0f);
    const HeartPlacement& last = placements.back();
    EXPECT_LT(last.i, 1.0f);
    // i is accumulated in floats, so the last pass lands just below 1. The exact value pins down
    // that summation.
    EXPECT_NEAR(last.i, 0.9999996f, 1e-7f);
    EXPECT_GT(last.centre.z, 2.0f);
    EXPECT_NEAR(last.centre.z, 2.0f, 1e-5f);
    EXPECT_NEAR(last.blur, 0.35f, 1e-6f);  // the nearest is strongly blurred
    EXPECT_NEAR(placements.front().blur, 0.35f, 1e-6f);
    EXPECT_NEAR(placements[20].blur, 0.03f, 1e-4f);  // i = 0.4: depth 9.2, sharp
    EXPECT_NEAR(placements[20].centre.z, 9.2f, 1e-4f);
    // Strictly falling depth means the passes are drawn far to near. x lies in [-7.5, 7.5) and y
    // in (-7.5, 7.5], so the two ranges are open at opposite ends.
    for (size_t n = 0; n < placements.size(); ++n) {
        if (n > 0) {
            EXPECT_LT(placements[n].centre.z, placements[n - 1].centre.z) << n;
        }
        EXPECT_GE(placements[n].centre.x, -7.5f);
        EXPECT_LT(placements[n].centre.x, 7.5f);
        EXPECT_GT(placements[n].centre.y, -7.5f);
        EXPECT_LE(placements[n].centre.y, 7.5f);
    }
}

// Heights are equal modulo the 15 units a heart travels (a value at one end of
// the range and one at the other are the same place after the restart).
float HeightDistance(float a, float b) {
    // Example: heights 7.4 and -7.4 are 14.8 apart directly but 0.2 apart across the wrap, and 0.2
    // is returned.
    const float d = std::fabs(a - b);
    return std::fmin(d, 15.0f - d);
}

// Heights must repeat after 50 / 3 s and lie half the 15-unit range apart at half that time. The
// 2e-3 tolerance leaves room for float rounding at times as large as 500 s.
TEST(HeartsReference, HeightsRepeatAfterFiftyThirdsOfASecond) {
    const CHeartsReference shader;
    const float period = 50.0f / 3.0f;
    for (float time : {0.0f, 3.3f, 41.7f, 500.0f}) {
        const std::vector<HeartPlacement> now = shader.Placements(time);
        const std::vector<HeartPlacement> later = shader.Placements(time + period);
        const std::vector<HeartPlacement> halfway = shader.Placements(time + period / 2);
        bool turned = false;
        for (size_t n = 0; n < now.size(); ++n) {
            EXPECT_LT(HeightDistance(later[n].centre.y, now[n].centre.y), 2e-3f) << time << " pass " << n;
            // x does not move with time, so it must match exactly.
            EXPECT_EQ(later[n].centre.x, now[n].centre.x);
            EXPECT_NEAR(HeightDistance(halfway[n].centre.y, now[n].centre.y), 7.5f, 2e-3f);
            // Rotation runs on its own clock: over the same period, at least one pass's rot.x must
            // change by more than 0.1.
            turned = turned || std::fabs(later[n].rot.x - now[n].rot.x) > 0.1f;
        }
        EXPECT_TRUE(turned) << "the rotations are not periodic with the heights";
    }
}

TEST(HeartsReference, PixelsNoBallCoversAreExactlyZero) {
    const CHeartsReference shader;
    for (float time : {16.9f, 75.2f}) {
        const int width = 160, height = 90;
        const CRgbaImage picture = shader.Render(width, height, time);
        const std::vector<HeartPlacement> placements = shader.Placements(time);
        int uncovered = 0, lit = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Each pixel's ray is rebuilt here. A pixel counts as covered when any ball is hit
                // in front of the camera (near distance above 0). An uncovered pixel must be
                // exactly (0, 0, 0, 0), not merely dark.
                const vec3 rd = shader.RayDirection(shader.PixelUv({x + 0.5f, y + 0.5f}, {160, 90}));
                bool covered = false;
                for (const HeartPlacement& p : placements) covered = covered || shader.RaySphere(rd, p.centre).x > 0.0f;
                const vec4 c = picture.At(x, y);
                lit += c.w > 0.0f;
                if (covered) continue;
                ++uncovered;
                ASSERT_TRUE(c.x == 0.0f && c.y == 0.0f && c.z == 0.0f && c.w == 0.0f) << x << " " << y;
            }
        // Both counts guard against a time at which the check would be vacuous.
        EXPECT_GT(uncovered, 0);
        EXPECT_GT(lit, 0);
    }
}

// The colour is mix(col, heart, a) and the alpha is col.w (1 - a) + a * a, with a = heart.w. In
// the third case, rgb is 0.5 + 0.25 * 0.4 = 0.6 and alpha is 0.4 * 0.75 + 0.0625 = 0.3625. a = 0
// leaves col unchanged, and a = 1 replaces it, alpha included.
TEST(HeartsReference, EachHeartIsBlendedOverWhatIsThereAlphaIncluded) {
    const CHeartsReference shader;
    struct Case {
        vec4 col, heart, want;
    } cases[] = {
        {{0, 0, 0, 0}, {0.8f, 0.008f, 0.008f, 0.5f}, {0.4f, 0.004f, 0.004f, 0.25f}},
        {{0.6f, 0.006f, 0.006f, 1}, {0.2f, 0.002f, 0.002f, 0.5f}, {0.4f, 0.004f, 0.004f, 0.75f}},
        {{0.5f, 0.005f, 0.005f, 0.4f}, {0.9f, 0.009f, 0.009f, 0.25f}, {0.6f, 0.006f, 0.006f, 0.3625f}},
        {{0.3f, 0.003f, 0.003f, 0.4f}, {0.9f, 0.009f, 0.009f, 0}, {0.3f, 0.003f, 0.003f, 0.4f}},
        {{0.3f, 0.003f, 0.003f, 0.4f}, {0.9f, 0.009f, 0.009f, 1}, {0.9f, 0.009f, 0.009f, 1}},
    };
    for (const Case& c : cases) {
        const vec4 got = shader.Blend(c.col, c.heart);
        EXPECT_NEAR(got.x, c.want.x, 1e-6f);
        EXPECT_NEAR(got.y, c.want.y, 1e-6f);
        EXPECT_NEAR(got.z, c.want.z, 1e-6f);
        // new alpha = old (1 - a) + a a
        EXPECT_NEAR(got.w, c.want.w, 1e-6f) << c.col.w << " under " << c.heart.w;
    }
}

// Twice the width at the same height widens the view without stretching:
// the middle of the wide picture is the narrow picture.
TEST(HeartsReference, WiderViewportShowsMoreWithoutStretching) {
    const CHeartsReference shader;
    const int width = 80, height = 90;
    // Both renders use the same time, so they hold the same placements.
    const CRgbaImage narrow = shader.Render(width, height, 32.8f);
    const CRgbaImage wide = shader.Render(2 * width, height, 32.8f);
    int lit = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // An offset of width / 2 = 40 aligns the pixel centres. The narrow uv x is (x + 0.5 -
            // 40) / 90 and the wide one is (x + 40.5 - 80) / 90. Both are exact in float for these
            // small values, so equality is exact.
            const vec4 a = narrow.At(x, y), b = wide.At(x + width / 2, y);
            ASSERT_EQ(a.x, b.x) << x << " " << y;
            ASSERT_EQ(a.w, b.w) << x << " " << y;
            lit += a.w > 0.0f;
        }
    EXPECT_GT(lit, 0);
}

}  // namespace
}  // namespace picture
