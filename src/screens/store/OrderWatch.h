// Follows one order after its payment was handed to the host: one poll of
// the order's stage at a time, once a second, until the service reports the
// order paid or failed, or until the deadline passes.
//
// A real payment (a QR code scanned with a phone, a password typed there)
// takes tens of seconds, so the deadline is a minute rather than the few
// seconds a quick network answers in. When it passes, the outcome is simply
// not known yet: the service still grants a late payment, and the next
// account refresh shows it.
//
// Each order is settled once: only the answer to the poll in flight counts,
// and only while the order it was sent for is still the one being waited
// for. A second answer, or one for an order that was replaced, is stale.
//
// Plain logic with no clock of its own: the owner calls tick() every
// kPollSeconds. User-interface thread only.
#pragma once

#include <string>

class OrderWatch {
public:
    static constexpr float kPollSeconds = 1.0f;
    static constexpr float kDeadlineSeconds = 60.0f;

    enum class State {
        Idle,         // no order yet
        Waiting,      // paid for at the host, outcome not known
        Paid,
        Failed,
        Unconfirmed,  // the deadline passed without an outcome
        Abandoned,    // a poll was refused: the order cannot be followed
    };
    // What the owner does after a tick.
    enum class Tick {
        Nothing,         // not waiting, or the poll in flight has not come back
        Poll,            // send one poll for orderCode() now
        DeadlinePassed,  // tell the user the outcome is not known yet
    };
    // What a poll's answer ("Description" of the order-stage answer) means.
    enum class Answer {
        Paid,     // "0": grant and say so, once
        Failed,   // "1"
        Open,     // anything else: the next tick polls again
        Stale,    // not the answer to the current order's poll in flight
    };

    // Starts waiting for `orderCode`; a poll still in flight for an earlier
    // order becomes stale.
    void start(const std::string& orderCode);
    Tick tick();
    Answer onStage(const std::string& description);
    // The poll in flight was refused: stop following the order. False when
    // there was no such poll (the answer is stale).
    bool onPollRefused();

    State getState() const { return state; }
    bool isWaiting() const { return state == State::Waiting; }
    bool isPollInFlight() const { return !pollFor.empty(); }
    const std::string& orderCode() const { return code; }
    float secondsWaited() const { return waited; }

private:
    // True (and the poll no longer in flight) when the answer in hand is the
    // one the current order waits for.
    bool takeAnswer();

    State state = State::Idle;
    std::string code;
    // The order the poll in flight was sent for; empty when none is.
    std::string pollFor;
    float waited = 0;
};
