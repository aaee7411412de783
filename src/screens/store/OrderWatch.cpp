#include "screens/store/OrderWatch.h"

void OrderWatch::start(const std::string& orderCode)
{
    state = State::Waiting;
    code = orderCode;
    waited = 0;
    // An answer still coming for an earlier order names that order; it is
    // told apart by pollFor no longer matching code.
}

OrderWatch::Tick OrderWatch::tick()
{
    if (state != State::Waiting)
        return Tick::Nothing;
    waited += kPollSeconds;
    // One poll at a time: the next waits for the answer of the last, even
    // past the deadline, so that an outcome on its way is not thrown away.
    if (!pollFor.empty())
        return Tick::Nothing;
    if (waited >= kDeadlineSeconds) {
        state = State::Unconfirmed;
        return Tick::DeadlinePassed;
    }
    pollFor = code;
    return Tick::Poll;
}

bool OrderWatch::takeAnswer()
{
    if (pollFor.empty())
        return false;
    const bool current = pollFor == code && state == State::Waiting;
    pollFor.clear();
    return current;
}

OrderWatch::Answer OrderWatch::onStage(const std::string& description)
{
    if (!takeAnswer())
        return Answer::Stale;
    if (description == "0") {
        state = State::Paid;
        return Answer::Paid;
    }
    if (description == "1") {
        state = State::Failed;
        return Answer::Failed;
    }
    return Answer::Open;
}

bool OrderWatch::onPollRefused()
{
    if (!takeAnswer())
        return false;
    state = State::Abandoned;
    return true;
}
