// Easing curves: maps of normalised time t in [0, 1] with f(0) = 0 and f(1) = 1.
// Elastic and back curves overshoot on the way.
#pragma once

namespace stage::easing {

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
constexpr float kDefaultElasticPeriod = 0.3f;
float elasticIn(float t, float period = kDefaultElasticPeriod);
float elasticOut(float t, float period = kDefaultElasticPeriod);
float elasticInOut(float t, float period = kDefaultElasticPeriod);
float backIn(float t);
float backOut(float t);
float backInOut(float t);

}  // namespace stage::easing
