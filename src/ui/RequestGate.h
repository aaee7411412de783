// A request that must not be sent twice at once: the gate closes when its
// request is sent and opens again on the answer, whatever the answer is
// (failed, refused, unreadable, accepted). The screen's answer entry
// (Screen::deliverAnswer) opens it before the screen's call runs, so no early
// return in call can leave it shut.
//
// Usage, as a member of a screen (or dialog):
//
//     RequestGate orderGate{this, "GetRechargeMoney.ashx"};
//
//     // a press: ignored while the last order request is out
//     orderGate.send([&](NetHander& net) { net.getOrderNum(productId); });
//
//     // latest wins (a search, a guide column): while a request is out the
//     // newest one waits and goes out when the answer comes; that answer is
//     // then stale and the screen drops it
//     searchGate.sendLatest([keyword](NetHander& net) { net.getSearchList(keyword); });
//
//     void call(const std::string& data, const std::string& tag) override
//     {
//         Screen::call(data, tag);              // the gate is open again here
//         if (!searchGate.isCurrentAnswer(tag))  // stale, or another tag
//             return;
//         ...
//     }
//
// Every request of the gate's endpoint must go through the gate: an answer is
// told apart from another of the same endpoint only by the tag. The transfer's
// time-outs end a silent request with an empty answer; a service that keeps a
// request alive by trickling bytes is caught only by a deadline
// (setDeadline), after which the gate opens and the late answer is Stale.
//
// User-interface thread only. A gate never outlives its screen: it is a member.
#pragma once

#include <functional>
#include <string>

class NetHander;
class Screen;

class RequestGate {
public:
    // What an answer of the gate's endpoint is to the screen, during its call.
    enum class Answer {
        None,     // another tag, no answer in hand, or one the gate did not ask for
        Current,  // the answer to the latest request sent through the gate
        Stale,    // a newer request went out since, or the screen dropped it
    };
    // Builds and sends one request through the screen's NetHander.
    using Request = std::function<void(NetHander&)>;

    RequestGate(Screen* owner, std::string tag);
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    const std::string& getTag() const { return tag; }
    bool isOpen() const { return !closed; }
    // Seconds after which a request without an answer opens the gate again
    // (a waiting request goes out then); 0, the default, waits for the answer.
    void setDeadline(float seconds) { deadline = seconds > 0 ? seconds : 0; }

    // Sends `request` and closes when the gate is open; returns whether it
    // was sent. A request that sends nothing of the gate's endpoint leaves
    // the gate open (with a log line): it would never be answered.
    bool send(const Request& request);
    // As send when open. When closed, `request` waits (in place of an older
    // waiting one) and goes out as soon as the answer in flight has come,
    // unless that answer is a failure (the network-error dialog reloads the
    // screen anyway). Returns whether it was sent now.
    bool sendLatest(Request request);
    // The answer in flight is not wanted any more (the keyword was cleared):
    // it still opens the gate, and reaches call as Stale. A waiting request
    // is forgotten.
    void dropAnswer();
    bool hasWaitingRequest() const { return static_cast<bool>(waiting); }

    // During the screen's call: what the answer in hand is, for `tag`.
    Answer answerFor(const std::string& tag) const;
    bool isCurrentAnswer(const std::string& tag) const { return answerFor(tag) == Answer::Current; }

private:
    friend class Screen;
    // Screen::deliverAnswer: before and after the screen's call.
    void answerArrived(const std::string& answerTag, bool hasData);
    void answerHandled();
    bool sendNow(const Request& request);
    void expire();
    std::string timerKey() const;
    // The screen is going away before the gate (it should not: the gate is
    // its member); the gate stops using it.
    void forgetOwner() { owner = nullptr; }

    Screen* owner;
    std::string tag;
    bool closed = false;
    // The answer in flight is unwanted.
    bool stale = false;
    Request waiting;
    Answer inHand = Answer::None;
    float deadline = 0;
    // Answers still to come for requests whose deadline passed.
    int expired = 0;
};
