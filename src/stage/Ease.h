// Wraps a timed action and runs it along an easing curve (see Easing.h).
#pragma once

#include "stage/ActionInterval.h"
#include "stage/Easing.h"

namespace stage {

// Holds a reference to the inner action, not a copy, and starts, updates and stops it from here.
// The same action object must therefore not be run elsewhere at the same time, or two drivers
// would set its progress.
class Ease : public ActionInterval {
public:
    // Each value needs its own case in apply; one without a case would run linearly.
    enum class Curve {
        SineIn,
        SineOut,
        SineInOut,
        ExponentialIn,
        ExponentialOut,
        ExponentialInOut,
        ElasticIn,
        ElasticOut,
        ElasticInOut,
        BackIn,
        BackOut,
        BackInOut,
    };

    // None when `action` is null. `period` is read by the elastic curves only.
    static RefPtr<Ease> create(Curve curve, FiniteTimeAction* action, float period = easing::kDefaultElasticPeriod);
    // The shorthands without a period leave the default in place, which their curves do not read.
    static RefPtr<Ease> sineIn(FiniteTimeAction* action) { return create(Curve::SineIn, action); }
    static RefPtr<Ease> sineOut(FiniteTimeAction* action) { return create(Curve::SineOut, action); }
    static RefPtr<Ease> sineInOut(FiniteTimeAction* action) { return create(Curve::SineInOut, action); }
    static RefPtr<Ease> exponentialIn(FiniteTimeAction* action) { return create(Curve::ExponentialIn, action); }
    static RefPtr<Ease> exponentialOut(FiniteTimeAction* action) { return create(Curve::ExponentialOut, action); }
    static RefPtr<Ease> exponentialInOut(FiniteTimeAction* action)
    {
        return create(Curve::ExponentialInOut, action);
    }
    // The period is a share of the whole duration: with 0.3, one full swing takes 0.3 of the
    // action's time.
    static RefPtr<Ease> elasticIn(FiniteTimeAction* action, float period = easing::kDefaultElasticPeriod)
    {
        return create(Curve::ElasticIn, action, period);
    }
    static RefPtr<Ease> elasticOut(FiniteTimeAction* action, float period = easing::kDefaultElasticPeriod)
    {
        return create(Curve::ElasticOut, action, period);
    }
    static RefPtr<Ease> elasticInOut(FiniteTimeAction* action, float period = easing::kDefaultElasticPeriod)
    {
        return create(Curve::ElasticInOut, action, period);
    }
    static RefPtr<Ease> backIn(FiniteTimeAction* action) { return create(Curve::BackIn, action); }
    static RefPtr<Ease> backOut(FiniteTimeAction* action) { return create(Curve::BackOut, action); }
    static RefPtr<Ease> backInOut(FiniteTimeAction* action) { return create(Curve::BackInOut, action); }

    // The curve's value at t.
    static float apply(Curve curve, float t, float period = easing::kDefaultElasticPeriod);

    Curve getCurve() const { return m_curve; }
    // The value as given to create. An unusable one, such as 0, is replaced only while the curve
    // is computed, so it can still be returned here.
    float getPeriod() const { return m_period; }
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

    void startWithTarget(Node* target) override;
    // Elastic and back curves pass the inner action values below 0 or above 1 on the way, so it
    // has to cope with progress outside that range.
    void update(float t) override;
    void stop() override;

private:
    Curve m_curve = Curve::SineIn;
    float m_period = easing::kDefaultElasticPeriod;
    RefPtr<FiniteTimeAction> m_inner;
};

}  // namespace stage
