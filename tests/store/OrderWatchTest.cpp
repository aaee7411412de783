// Following an order: one poll at a time, each order settled once, and the
// deadline a real payment fits in.
#include "screens/store/OrderWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tick = OrderWatch::Tick;
using Answer = OrderWatch::Answer;
using State = OrderWatch::State;

// One step of a case: a tick (what it must ask for) or a poll's answer.
struct Step {
    enum Kind { TickStep, StageAnswer, Refusal, NewOrder } kind;
    std::string text;  // the stage answer, or the new order's code
    Tick tick = Tick::Nothing;
    Answer answer = Answer::Stale;
};

Step tick(Tick expected) { return {Step::TickStep, "", expected, Answer::Stale}; }
Step stage(const std::string& text, Answer expected) { return {Step::StageAnswer, text, Tick::Nothing, expected}; }
Step refusal() { return {Step::Refusal, "", Tick::Nothing, Answer::Stale}; }
Step newOrder(const std::string& code) { return {Step::NewOrder, code, Tick::Nothing, Answer::Stale}; }

struct WatchCase {
    const char* name;
    std::vector<Step> steps;
    State end;
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class OrderWatchCases : public ::testing::TestWithParam<WatchCase> {};

TEST_P(OrderWatchCases, FollowsTheOrder)
{
    OrderWatch watch;
    watch.start("A");
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        switch (step.kind) {
        case Step::TickStep:
            EXPECT_EQ(watch.tick(), step.tick);
            break;
        case Step::StageAnswer:
            EXPECT_EQ(watch.onStage(step.text), step.answer);
            break;
        case Step::Refusal:
            watch.onPollRefused();
            break;
        case Step::NewOrder:
            watch.start(step.text);
            break;
        }
    }
    EXPECT_EQ(watch.getState(), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, OrderWatchCases,
    ::testing::Values(
        WatchCase{"PaidAtTheSecondPoll",
                  {tick(Tick::Poll), stage("2", Answer::Open), tick(Tick::Poll), stage("0", Answer::Paid),
                   tick(Tick::Nothing)},
                  State::Paid},
        WatchCase{"FailedAtTheFirstPoll", {tick(Tick::Poll), stage("1", Answer::Failed), tick(Tick::Nothing)},
                  State::Failed},
        // Two "0" answers: only the first settles the order.
        WatchCase{"ASecondPaidAnswerIsStale",
                  {tick(Tick::Poll), stage("0", Answer::Paid), stage("0", Answer::Stale)}, State::Paid},
        // An answer nobody asked for (no poll in flight) changes nothing.
        WatchCase{"AnUnaskedAnswerIsStale", {stage("0", Answer::Stale), tick(Tick::Poll)}, State::Waiting},
        // The next poll waits for the answer of the last one.
        WatchCase{"OnePollAtATime",
                  {tick(Tick::Poll), tick(Tick::Nothing), tick(Tick::Nothing), stage("2", Answer::Open),
                   tick(Tick::Poll)},
                  State::Waiting},
        // The poll in flight was for the replaced order: its "0" is not the new one's.
        WatchCase{"AnAnswerForAReplacedOrderIsStale",
                  {tick(Tick::Poll), newOrder("B"), stage("0", Answer::Stale), tick(Tick::Poll),
                   stage("2", Answer::Open)},
                  State::Waiting},
        WatchCase{"ARefusedPollEndsTheWatch", {tick(Tick::Poll), refusal(), tick(Tick::Nothing)}, State::Abandoned},
        WatchCase{"AnyOtherTextKeepsPolling",
                  {tick(Tick::Poll), stage("", Answer::Open), tick(Tick::Poll), stage("00", Answer::Open),
                   tick(Tick::Poll), stage("paid", Answer::Open)},
                  State::Waiting}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

TEST(OrderWatch, PollsOnceASecondUntilTheDeadlineAndThenSaysTheOutcomeIsUnknown)
{
    OrderWatch watch;
    watch.start("A");
    int polls = 0;
    int ticks = 0;
    Tick last = Tick::Nothing;
    while (watch.isWaiting() && ticks < 1000) {
        ++ticks;
        last = watch.tick();
        if (last == Tick::Poll) {
            ++polls;
            EXPECT_EQ(watch.onStage("2"), Answer::Open);
        }
    }
    EXPECT_EQ(last, Tick::DeadlinePassed);
    EXPECT_EQ(watch.getState(), State::Unconfirmed);
    // A minute of one-second ticks: a poll at each but the last.
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(polls, 59);
    EXPECT_FLOAT_EQ(watch.secondsWaited(), OrderWatch::kDeadlineSeconds);
    EXPECT_EQ(watch.tick(), Tick::Nothing);
}

TEST(OrderWatch, APollInFlightAtTheDeadlineIsWaitedFor)
{
    OrderWatch watch;
    watch.start("A");
    for (int i = 0; i < 58; ++i) {
        ASSERT_EQ(watch.tick(), Tick::Poll);
        ASSERT_EQ(watch.onStage("2"), Answer::Open);
    }
    ASSERT_EQ(watch.tick(), Tick::Poll);
    // The deadline comes while this poll's answer is on its way.
    EXPECT_EQ(watch.tick(), Tick::Nothing);
    EXPECT_EQ(watch.onStage("0"), Answer::Paid);
    EXPECT_EQ(watch.getState(), State::Paid);
}

}  // namespace
