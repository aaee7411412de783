/*
 * Computes the curves in double precision and returns floats. In curves hold the movement back at
 * the start, Out curves at the end, and InOut curves do both and pass through 0.5 at half time.
 * The sine and back curves do not clamp t, so callers keep it in [0, 1].
 */
#include "stage/Easing.h"

#include <cmath>

namespace stage::easing {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The customary back overshoot: about 10 % past the end.
constexpr double kBackOvershoot = 1.70158;

// The period is a divisor in the elastic curves, so zero, negative and non-finite values fall back
// to the default.
double usablePeriod(float period) { return std::isfinite(period) && period > 0 ? period : kDefaultElasticPeriod; }

}  // namespace

float sineIn(float t) { return static_cast<float>(1 - std::cos(t * kPi / 2)); }

float sineOut(float t) { return static_cast<float>(std::sin(t * kPi / 2)); }

float sineInOut(float t) { return static_cast<float>(-0.5 * (std::cos(kPi * t) - 1)); }

// At t = 0 the power is 2^-10, about 0.001, so the exact 0 has to be returned separately.
float exponentialIn(float t) { return t <= 0 ? 0.0f : static_cast<float>(std::pow(2.0, 10.0 * (t - 1))); }

float exponentialOut(float t) { return t >= 1 ? 1.0f : static_cast<float>(1 - std::pow(2.0, -10.0 * t)); }

float exponentialInOut(float t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // Each half of the time covers half of the height: t = 0.25 gives u = 0.5 and 0.5 * 2^-5,
    // about 0.016.
    double u = 2.0 * t;
    if (u < 1)
        return static_cast<float>(0.5 * std::pow(2.0, 10.0 * (u - 1)));
    return static_cast<float>(0.5 * (2 - std::pow(2.0, -10.0 * (u - 1))));
}

float elasticIn(float t, float period)
{
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    double p = usablePeriod(period);
    // A quarter of a period shifts the sine to -1 at u = 0, which makes the curve arrive at 1.
    double s = p / 4;
    double u = t - 1.0;
    return static_cast<float>(-std::pow(2.0, 10 * u) * std::sin((u - s) * 2 * kPi / p));
}

float elasticOut(float t, float period)
{
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    double p = usablePeriod(period);
    double s = p / 4;
    return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2 * kPi / p) + 1);
}

float elasticInOut(float t, float period)
{
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    double p = usablePeriod(period);
    double s = p / 4;
    double u = 2.0 * t - 1;
    if (u < 0)
        return static_cast<float>(-0.5 * std::pow(2.0, 10 * u) * std::sin((u - s) * 2 * kPi / p));
    return static_cast<float>(0.5 * std::pow(2.0, -10 * u) * std::sin((u - s) * 2 * kPi / p) + 1);
}

float backIn(float t)
{
    double s = kBackOvershoot;
    // Dips below 0 first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return static_cast<float>(t * t * ((s + 1) * t - s));
}

float backOut(float t)
{
    double s = kBackOvershoot;
    // Time counted back from the end makes this the mirror image of backIn: t = 0.5 gives about
    // 1.088.
    double u = t - 1.0;
    return static_cast<float>(u * u * ((s + 1) * u + s) + 1);
}

float backInOut(float t)
{
    // About 2.59. Each half is drawn at half height, so it needs a dip of about 20 % to keep 10 %
    // overall.
    double s = kBackOvershoot * 1.525;
    double u = 2.0 * t;
    if (u < 1)
        return static_cast<float>(0.5 * u * u * ((s + 1) * u - s));
    u -= 2;
    return static_cast<float>(0.5 * (u * u * ((s + 1) * u + s) + 2));
}

}  // namespace stage::easing
