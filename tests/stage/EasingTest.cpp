// Easing curves against values worked out by hand from their closed forms,
// and against the symmetries that tie the in, out and in-out forms together.
#include "stage/Ease.h"
#include "stage/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace stage;
using Curve = Ease::Curve;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct CurveValue {
    const char* name;
    Curve curve;
    float t;
    double expected;
};

}  // namespace

class EasingValue : public ::testing::TestWithParam<CurveValue> {};

TEST_P(EasingValue, MatchesClosedForm)
{
    const CurveValue& c = GetParam();
    EXPECT_NEAR(Ease::apply(c.curve, c.t), c.expected, 1e-5) << "t = " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EasingValue,
    ::testing::Values(
        CurveValue{"SineInHalf", Curve::SineIn, 0.5f, 1 - std::sqrt(0.5)},
        CurveValue{"SineOutHalf", Curve::SineOut, 0.5f, std::sqrt(0.5)},
        CurveValue{"SineOutThird", Curve::SineOut, 1.0f / 3, 0.5},  // sin(pi / 6)
        CurveValue{"SineInOutQuarter", Curve::SineInOut, 0.25f, (1 - std::sqrt(0.5)) / 2},
        CurveValue{"SineInOutHalf", Curve::SineInOut, 0.5f, 0.5},
        CurveValue{"ExponentialInHalf", Curve::ExponentialIn, 0.5f, 1.0 / 32},
        CurveValue{"ExponentialInTenth", Curve::ExponentialIn, 0.9f, 0.5},
        CurveValue{"ExponentialOutTenth", Curve::ExponentialOut, 0.1f, 0.5},
        CurveValue{"ExponentialOutEnd", Curve::ExponentialOut, 1.0f, 1},
        CurveValue{"ExponentialInOutQuarter", Curve::ExponentialInOut, 0.25f, 1.0 / 64},
        CurveValue{"ExponentialInOutHalf", Curve::ExponentialInOut, 0.5f, 0.5},
        // Elastic out, period 0.3: the sine term is 0 at t = p/4 and 1 at t = p/2.
        CurveValue{"ElasticOutZeroCrossing", Curve::ElasticOut, 0.075f, 1},
        CurveValue{"ElasticOutFirstPeak", Curve::ElasticOut, 0.15f, 1 + std::pow(2.0, -1.5)},
        CurveValue{"ElasticInMirrorsPeak", Curve::ElasticIn, 0.85f, -std::pow(2.0, -1.5)},
        // At the middle the sine term is sin(-p/4 * 2pi/p) = -1.
        CurveValue{"ElasticInOutHalf", Curve::ElasticInOut, 0.5f, 0.5 * std::sin(-kPi / 2) + 1},
        // Back: s = 1.70158 gives a 10 % overshoot; (s+1)t^3 - st^2 at t = 0.5.
        CurveValue{"BackInHalf", Curve::BackIn, 0.5f, 2.70158 * 0.125 - 1.70158 * 0.25},
        CurveValue{"BackOutHalf", Curve::BackOut, 0.5f, 1 - (2.70158 * 0.125 - 1.70158 * 0.25)},
        CurveValue{"BackInOutHalf", Curve::BackInOut, 0.5f, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

struct CurveFamily {
    const char* name;
    Curve in, out, inOut;
};

class EasingFamily : public ::testing::TestWithParam<CurveFamily> {};

TEST_P(EasingFamily, StartsAtZeroEndsAtOne)
{
    for (Curve c : {GetParam().in, GetParam().out, GetParam().inOut}) {
        EXPECT_NEAR(Ease::apply(c, 0), 0, 1e-6);
        EXPECT_NEAR(Ease::apply(c, 1), 1, 1e-6);
    }
}

TEST_P(EasingFamily, OutIsInTurnedAround)
{
    for (float t = 0; t <= 1.0001f; t += 0.05f)
        EXPECT_NEAR(Ease::apply(GetParam().out, t), 1 - Ease::apply(GetParam().in, 1 - t), 1e-5) << t;
}

TEST_P(EasingFamily, InOutIsPointSymmetric)
{
    for (float t = 0; t <= 1.0001f; t += 0.05f)
        EXPECT_NEAR(Ease::apply(GetParam().inOut, t), 1 - Ease::apply(GetParam().inOut, 1 - t), 1e-5) << t;
}

INSTANTIATE_TEST_SUITE_P(Families, EasingFamily,
                         ::testing::Values(CurveFamily{"Sine", Curve::SineIn, Curve::SineOut, Curve::SineInOut},
                                           CurveFamily{"Exponential", Curve::ExponentialIn, Curve::ExponentialOut,
                                                       Curve::ExponentialInOut},
                                           CurveFamily{"Elastic", Curve::ElasticIn, Curve::ElasticOut,
                                                       Curve::ElasticInOut},
                                           CurveFamily{"Back", Curve::BackIn, Curve::BackOut, Curve::BackInOut}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, BackOvershootsByAboutTenPercent)
{
    float lowest = 0;
    for (int i = 0; i <= 1000; ++i)
        lowest = std::min(lowest, easing::backIn(i / 1000.0f));
    EXPECT_NEAR(lowest, -0.1, 0.001);
}

TEST(Easing, ElasticPeriodSetsTheWobble)
{
    // With period 0.6 the first peak of elastic out moves to t = 0.3.
    EXPECT_NEAR(easing::elasticOut(0.3f, 0.6f), 1 + std::pow(2.0, -3.0), 1e-5);
    // A period that is not positive falls back to the default instead of dividing by zero.
    EXPECT_NEAR(easing::elasticOut(0.15f, 0), easing::elasticOut(0.15f), 1e-6);
    EXPECT_TRUE(std::isfinite(easing::elasticInOut(0.3f, -1)));
}
