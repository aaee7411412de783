#include "ui/RequestGate.h"

#include "net/NetHander.h"
#include "ui/Screen.h"

#include "stage/Log.h"

#include <cstdio>

RequestGate::RequestGate(Screen* screen, std::string endpoint) : owner(screen), tag(std::move(endpoint))
{
    if (owner)
        owner->requestGates.push_back(this);
}

RequestGate::~RequestGate()
{
    if (!owner)
        return;
    owner->unschedule(timerKey());
    owner->forgetRequestGate(this);
}

std::string RequestGate::timerKey() const
{
    // Two gates may guard the same endpoint; the address tells them apart.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "RequestGate " + tag + " " + address;
}

bool RequestGate::send(const Request& request)
{
    if (closed)
        return false;
    return sendNow(request);
}

bool RequestGate::sendLatest(Request request)
{
    if (!closed)
        return sendNow(request);
    waiting = std::move(request);
    stale = true;
    return false;
}

void RequestGate::dropAnswer()
{
    waiting = nullptr;
    if (closed)
        stale = true;
}

bool RequestGate::sendNow(const Request& request)
{
    NetHander* hander = owner ? owner->getNetHander() : nullptr;
    // A closed NetHander drops its answers: the gate would never open again.
    if (!request || !hander || hander->isClosed()) {
        stage::log("RequestGate: %s cannot be sent: %s", tag.c_str(),
                   request ? "the screen is going away" : "there is no request");
        return false;
    }
    // The request building names its endpoint here; cleared first, so a
    // request that sends nothing is not taken for the last one sent.
    hander->requestTag.clear();
    request(*hander);
    if (hander->requestTag != tag) {
        stage::log("RequestGate: the request for %s sent %s", tag.c_str(),
                   hander->requestTag.empty() ? "nothing" : hander->requestTag.c_str());
        return false;
    }
    closed = true;
    stale = false;
    if (deadline > 0)
        owner->scheduleOnce([this](float) { expire(); }, deadline, timerKey());
    return true;
}

void RequestGate::expire()
{
    if (!closed)
        return;
    stage::log("RequestGate: no answer to %s within %g s", tag.c_str(), double(deadline));
    closed = false;
    stale = false;
    ++expired;
    Request next = std::move(waiting);
    waiting = nullptr;
    if (next)
        sendNow(next);
}

void RequestGate::answerArrived(const std::string& answerTag, bool hasData)
{
    inHand = Answer::None;
    if (answerTag != tag)
        return;
    if (expired > 0) {
        // Taken for the oldest request out, the one given up on.
        --expired;
        inHand = Answer::Stale;
        return;
    }
    if (!closed)
        return;
    if (owner)
        owner->unschedule(timerKey());
    closed = false;
    inHand = stale ? Answer::Stale : Answer::Current;
    stale = false;
    Request next = std::move(waiting);
    waiting = nullptr;
    if (next && hasData)
        sendNow(next);
}

void RequestGate::answerHandled() { inHand = Answer::None; }

RequestGate::Answer RequestGate::answerFor(const std::string& answerTag) const
{
    return answerTag == tag ? inHand : Answer::None;
}
